// Damaged hint files are normal input: every mutated version of a few valid
// files must load with a result code, and a tree that loads must hold only
// live objects (the sanitizer build catches dangling pointers in the walk).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/hintwriter.h"
#include "model/checksum.h"
#include "model/datahunks.h"
#include "model/infohunk.h"
#include "model/itemshunk.h"
#include "model/loader.h"
#include "model/pngobject.h"
#include "support/fixtures.h"
#include "support/itemobjects.h"

namespace {

// ---- fixtures --------------------------------------------------------------

std::string OldestGeneration() {
  THintFileWriter file;
  file.Title88a = "The Old House";
  file.Subjects = {
      {"The Garden", {{"How do I open the gate", {"Push it.", "Harder.", "#w+Really #p-hard#p+."}},
                      {"Where is the key", {"Under the pot."}}}},
      {"The Cellar", {{"It is dark", {"Light", "Find a lamp", "Page #5 of ## the manual"}}}},
  };
  file.NoteLines = {"Written long ago.", " ", "#w-Enjoy"};
  // Leaving out the end-of-88a marker makes this the fixture that FixturesLoadWithEveryKind
  // expects to load as one top-level object, with only the kinds of the old section.
  file.EndMarker = false;
  return file.Build();
}

// Each field changes one thing about EveryHunkKind. Fixtures() sets one field per fixture and
// leaves the other two at these defaults: CRLF line ends, no LENGTH line, checksum at the end of
// the file.
struct TNewerOptions {
  std::string LineEnd = "\r\n";
  bool LengthLine = false;
  THintFileWriter::TChecksumPlace Place = THintFileWriter::TChecksumPlace::FileEnd;
};

// A file with both sections and every hunk kind, pictures with regions,
// nested hints and an INCENTIVE list that removes some nodes.
std::string EveryHunkKind(const TNewerOptions& options) {
  THintFileWriter file;
  file.LineEnd = options.LineEnd;
  file.ChecksumPlace = options.Place;
  file.Title88a = "The Tower";
  file.Subjects = {{"Upstairs", {{"What is behind the door", {"A room.", "An empty room."}}}}};
  file.NoteLines = {"See the newer section."};

  // The door is used three times: as an item of Doors, as the target of a picture region's link,
  // and through that link's line; so the walk must reach it through its owner exactly once.
  auto door = Hint("How do I open the door?",
                   {"Look around.", "-", "Try the #p-OPEN#p+ command.", "-", "Press ## to continue", "x"});
  auto removed = Hint("Spoiler", {"Gone after the list is applied."});
  auto inner = NestHint("Deeper", {"Inner line", "-", Subject("Inside", {Hint("Leaf?", {"Leaf hint"})})});
  auto nest = NestHint("Why is the lamp dark?",
                       {"-", "Something is missing.", "-", "#w+Oil flows here", Hint("Where is the oil?", {"In the shed."}), "-",
                        inner, "Last."});
  auto regionSubject = Subject("Region subject", {Hint("Region hint", {"In the picture."})});
  auto map = file.HyperPng("Map", TinyPng(8, 6),
                           {{0, 0, 4, 3, regionSubject},
                            {4, 0, 8, 3, Hint("Corner", {"Top right."})},
                            {0, 3, 4, 6, file.Overlay("Shade", TinyPng(4, 3), 0, 3)},
                            {4, 3, 8, 6, Link("To the door", door)}});
  // The comment, and the removed hint, are targets of the INCENTIVE list below, so loading must
  // take them out of the tree without leaving pointers to them behind.
  auto comment = PlainHunk("COMMENT", "Comment", {"A plain comment", "#w-two lines"});
  auto root = Subject("The Tower",
                      {Subject("Doors", {door, removed, nest}), map,
                       file.Text("Notes", 3, {"First text line", "#w+ flowing", "", "Last"}),
                       file.Text("More notes", 0, {"Plain"}), comment,
                       PlainHunk("CREDIT", "Thanks", {"To everyone"}), PlainHunk("BLANK", "ignored", {"x"}),
                       Link("Back to the lamp", nest), LinkToLine("Nowhere", 9999),
                       file.Gifa("Old picture", "GIF89a-not-really"), file.Sound("Creak", std::string(40, '\x7f')),
                       PlainHunk("FUTURE", "Unknown kind", {"a", "b"})});

  auto info = PlainHunk("INFO", "", {"AUTHOR=Someone", "publisher=Games Inc", "DATE=01-Jan-99", "TIME=10:00",
                                     "COPYRIGHT=(c) 1999", "AUTHOR-NOTE=Hello", "GAME-NOTE=A game"});
  // With the LENGTH= line the file names its own size; TSeal::Length puts a fresh checksum into
  // the last two bytes of that size.
  if (options.LengthLine) info->Pieces({TWPiece::Literal("LENGTH="), TWPiece::LengthOfFile()});
  file.Hunks = {root,
                PlainHunk("VERSION", "96a", {"Writer 1.0"}),
                info,
                Incentive("List", {{{.Target = removed, .Class = 'Y'}, {.Target = regionSubject, .Class = 'Z'}},
                                   {{.Target = comment, .Class = 'N'}, {.Target = nullptr, .Line = 9999, .Class = 'Y'}}}),
                Subject("Outside the root", {Hint("Unreachable", {"Only at the top level."})})};
  return file.Build();
}

// ---- the walk --------------------------------------------------------------

struct TWalk {
  // Each object reached is inserted here, so a second visit of the same address fails the walk.
  std::set<const TZEBObject*> Seen;
  // The walk adds up the sizes of the strings it reads, so each string is actually read. A freed
  // object then shows up in the sanitizer build.
  std::size_t Texts = 0;
};

// Touches every member a display or a search would read, and checks that the
// tree is a tree: each object once, owners and region targets in place.
void Walk(const TZEBObject& object, const TZEBObject* container, TWalk& walk) {
  // insert returns false as its second member when the address is already in the set; that is the
  // "twice in the tree" case.
  ASSERT_TRUE(walk.Seen.insert(&object).second) << "an object appears twice in the tree";
  walk.Texts += object.GetText().size() + object.Text.size();
  // Kind::Abstract is the highest kind code; FixturesLoadWithEveryKind counts from 0 up to it.
  ASSERT_LE(object.KindCode(), Kind::Abstract);
  ASSERT_NE(object.ClassName(), nullptr);
  // Each of these flags is stored as a number and must be 0 or 1.
  for (const std::uint8_t flag : {object.EndsLine, object.IsRule, object.Wraps, object.UseFixedFont,
                                  object.SpaceAfter})
    ASSERT_LE(flag, 1);
  // Reading through Owner touches the owning object, so an owner that was freed while items still
  // point at it is caught here.
  if (object.Owner != nullptr) walk.Texts += object.Owner->Text.size() + CodeNumber(object.Owner->KindCode());
  // A plain item is a leaf: its owner is either unset or the node whose list holds it, and it has
  // no children to walk.
  if (!object.IsNode()) {
    ASSERT_TRUE(object.Owner == nullptr || object.Owner == container);
    return;
  }
  // Top-level nodes arrive with a null container; their owner is checked in LoadAndWalk instead.
  if (container != nullptr) {
    ASSERT_EQ(object.Owner, container);
  }

  // IsNode() was true above, so the object is read as a THunk. The three calls below only read
  // members and throw their results away.
  const auto& node = static_cast<const THunk&>(object);
  walk.Texts += node.GetLabel().size() + node.Label.size();
  (void)node.DataEnd();
  (void)node.HintsShownValid();
  (void)node.GetHintsShown();
  if (const auto* items = dynamic_cast<const TItemsHunk*>(&node)) {
    for (const TZEBObject* item : MaterializedItems(items->Items)) {
      ASSERT_NE(item, nullptr);
      Walk(*item, &node, walk);
      // ASSERT in a void function returns only from that call. Without this check a failure deep
      // in the tree would let the loops above go on walking.
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  if (const auto* png = dynamic_cast<const TPNGObject*>(&node)) {
    for (const TRegion& region : png->Regions) {
      ASSERT_NE(region.Target, nullptr);
      // LastIndexOf returns size() when the target is not found, so a region must point at one of
      // the picture's own items.
      ASSERT_NE(png->Items.LastIndexOf(region.Target), png->Items.size())
          << "a region refers to a node that is not among the picture's items";
      walk.Texts += region.Target->Text.size();
    }
  }
  if (const auto* hyper = dynamic_cast<const THyperPNGHunk*>(&node)) {
    if (const TPNGObject* image = hyper->Image()) {
      // When a HyperPNG has an image, the image must be its first item.
      ASSERT_EQ(image, hyper->Items.Materialize(0));
    }
  }
  if (const auto* info = dynamic_cast<const TInfoHunk*>(&node)) {
    for (const auto* lines : {&info->CopyrightLines, &info->AuthorNotes, &info->GameNotes})
      for (const auto& line : *lines) walk.Texts += line->Text.size();
  }
}

// Loads the bytes and checks the result; returns the code.
TLoadCode LoadAndWalk(const TTempDir& dir, const std::string& bytes, bool inlineImages, const std::string& what) {
  // Every mutant is written to the same name in the directory and overwrites the one before it.
  const std::string path = dir.Write("mutant.zeb", bytes);
  TLoaded loaded;
  LoadPath(path, loaded, inlineImages);
  // A load must always end with one of the six result codes, 0 to 5, whatever the bytes are.
  EXPECT_GE(CodeNumber(loaded.Code), 0) << what;
  EXPECT_LE(CodeNumber(loaded.Code), 5) << what;
  if (loaded.Code != TLoadCode::Loaded) {
    EXPECT_TRUE(loaded.List.empty()) << what << ": a failed load must leave the list empty";
    return loaded.Code;
  }
  // Labels make links resolve their targets during the walk.
  if (auto* root = ListRootNode(loaded.List)) root->AssignLabels("");
  TWalk walk;
  for (std::size_t i = 0; i < loaded.List.size(); ++i) {
    const TZEBObject& object = *loaded.List[i];
    SCOPED_TRACE(what + ", top-level object " + std::to_string(i));
    // Objects 0 and 1, the 88a node and the root, have no owner; every later top-level object is
    // owned by the root in List[1].
    EXPECT_EQ(object.Owner, i < 2 ? nullptr : loaded.List[1].get());
    Walk(object, nullptr, walk);
    if (testing::Test::HasFatalFailure()) break;
  }
  return loaded.Code;
}

// ---- mutations -------------------------------------------------------------

// Deterministic random numbers: mt19937's sequence is fixed by the standard.
class TDice {
 public:
  explicit TDice(std::uint32_t seed) : Engine(seed) {}
  // Below(0) returns 0 instead of dividing by zero.
  std::size_t Below(std::size_t n) { return n == 0 ? 0 : Engine() % n; }
  char Byte() {
    // Bytes that mean something to the reader come up often.
    static const std::string special = "\r\n\x1a#=-+. 0123456789";
    // One draw in three picks from the special bytes; the rest take the low eight bits of the next
    // engine value.
    return Below(3) == 0 ? special[Below(special.size())] : static_cast<char>(Engine() & 0xFF);
  }

 private:
  std::mt19937 Engine;
};

struct TMutant {
  std::string Bytes;
  std::string What;
};

// Decimal numbers of the text part (header counts, offsets, lengths, targets).
std::vector<std::pair<std::size_t, std::size_t>> NumbersOfTextPart(const std::string& bytes) {
  // The scan stops at the first 0x1A; when there is none, find gives npos and min turns it into
  // the end of the string.
  const std::size_t end = std::min(bytes.find('\x1a'), bytes.size());
  std::vector<std::pair<std::size_t, std::size_t>> numbers;
  // Runs of decimal digits, each kept as (start, length): for "12 HINT" this gives (0, 2). A minus
  // sign is not part of a run.
  for (std::size_t i = 0; i < end;) {
    if (bytes[i] < '0' || bytes[i] > '9') {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < end && bytes[j] >= '0' && bytes[j] <= '9') ++j;
    numbers.emplace_back(i, j - i);
    i = j;
  }
  return numbers;
}

// Every mutant starts from a fresh copy of the original, so the offsets of NumbersOfTextPart stay
// valid for each replacement. The same seed always gives the same list.
std::vector<TMutant> Mutants(const std::string& original, std::uint32_t seed) {
  std::vector<TMutant> mutants;
  TDice dice(seed);
  const std::size_t size = original.size();
  const auto add = [&](std::string bytes, std::string what) { mutants.push_back({std::move(bytes), std::move(what)}); };

  for (int n = 0; n < 40; ++n) {
    std::string bytes = original;
    // One to four flips per mutant; each XORs a single bit of a byte chosen at random.
    const std::size_t flips = 1 + dice.Below(4);
    for (std::size_t k = 0; k < flips; ++k) bytes[dice.Below(size)] ^= static_cast<char>(1 << dice.Below(8));
    add(std::move(bytes), "bit flips #" + std::to_string(n));
  }
  for (int n = 0; n < 40; ++n) {
    std::string bytes = original;
    const std::size_t count = 1 + dice.Below(8);
    for (std::size_t k = 0; k < count; ++k) bytes[dice.Below(size)] = dice.Byte();
    add(std::move(bytes), "random bytes #" + std::to_string(n));
  }
  for (int n = 0; n < 40; ++n) {
    std::string bytes = original;
    const std::size_t at = dice.Below(size);
    // erase clamps the count at the end of the string, so a range that starts near the end only
    // takes off what is there.
    bytes.erase(at, 1 + dice.Below(64));
    add(std::move(bytes), "deleted range #" + std::to_string(n));
  }
  for (int n = 0; n < 40; ++n) {
    std::string bytes = original;
    const std::size_t from = dice.Below(size);
    const std::string range = bytes.substr(from, 1 + dice.Below(80));
    // Half the time the copy goes straight in front of its source, doubling it in place; otherwise
    // it lands anywhere.
    bytes.insert(dice.Below(2) == 0 ? from : dice.Below(size), range);
    add(std::move(bytes), "duplicated range #" + std::to_string(n));
  }
  for (int n = 0; n < 40; ++n) {
    std::string bytes = original;
    std::string range(1 + dice.Below(24), '\0');
    for (char& c : range) c = dice.Byte();
    // size + 1 positions, so the new bytes can also go after the last byte.
    bytes.insert(dice.Below(size + 1), range);
    add(std::move(bytes), "inserted bytes #" + std::to_string(n));
  }
  // Lines that start hunks or nest them, put where they do not belong.
  static const char* const lines[] = {"=\r\n", "-\r\n", "3 SUBJECT\r\n", "2147483647 NESTHINT\r\n",
                                      "1 HYPERPNG\r\n", "\r\n", "5 LINK\r\n"};
  for (int n = 0; n < 30; ++n) {
    std::string bytes = original;
    // Each line goes in at the start of the line after a random position, or at the end of the
    // file when no line feed follows.
    std::size_t at = bytes.find('\n', dice.Below(size));
    at = at == std::string::npos ? bytes.size() : at + 1;
    bytes.insert(at, lines[dice.Below(std::size(lines))]);
    add(std::move(bytes), "inserted line #" + std::to_string(n));
  }

  // The values include 0, negatives, the limits of a 32-bit int and one past them, and a 20-digit
  // number that overflows 64 bits.
  static const char* const numbers[] = {"0",         "-1",          "-2147483648", "2147483647", "2147483648",
                                        "999999999", "-999999999",  "99999999999999999999", "1",          "3"};
  const auto found = NumbersOfTextPart(original);
  // Each number in the text part is replaced twice, each time with a value drawn at random.
  for (std::size_t k = 0; k < found.size(); ++k) {
    for (int r = 0; r < 2; ++r) {
      std::string bytes = original;
      const char* number = numbers[dice.Below(std::size(numbers))];
      bytes.replace(found[k].first, found[k].second, number);
      add(std::move(bytes), "number " + std::to_string(k) + " set to " + number);
    }
  }

  // About one hundred prefixes: for 2500 bytes the step is 25, giving the cuts 0, 25, ..., 2475.
  // Cut 0 is the empty file.
  const std::size_t step = std::max<std::size_t>(1, size / 100);
  for (std::size_t cut = 0; cut < size; cut += step) add(original.substr(0, cut), "cut at " + std::to_string(cut));
  return mutants;
}

// Where a fresh checksum over the mutated bytes goes, so that damage in the
// text part reaches the tree instead of stopping at the checksum.
enum class TSeal {
  None,           // the raw mutant only (files without a checksum)
  FileEnd,        // appended at the end
  AfterEndOfText, // the two bytes after the first 0x1A
  Length,         // at the place that the LENGTH= line of the original names
};

std::string Sealed(std::string bytes, TSeal seal, std::size_t length) {
  // The checksum of every byte before at is stored in two bytes at at, low byte first.
  const auto put = [&bytes](std::size_t at) {
    const std::uint16_t sum = HintChecksum(std::string_view(bytes).substr(0, at));
    bytes[at] = static_cast<char>(sum & 0xFF);
    bytes[at + 1] = static_cast<char>(sum >> 8);
  };
  switch (seal) {
    case TSeal::None:
      break;
    case TSeal::FileEnd:
      // Two placeholder bytes are added, then overwritten with the checksum of everything before
      // them.
      bytes += "cs";
      put(bytes.size() - 2);
      break;
    case TSeal::AfterEndOfText: {
      const std::size_t z = bytes.find('\x1a');
      if (z == std::string::npos) bytes += '\x1a';
      // When a 0x1A is found at z, at is z + 1. When none is found, one was just appended at size
      // - 1, so at falls right after it. The file is padded when it ends before two bytes follow.
      const std::size_t at = std::min(z, bytes.size() - 1) + 1;
      if (bytes.size() < at + 2) bytes.resize(at + 2);
      put(at);
      break;
    }
    case TSeal::Length:
      // length is the size of the unmutated fixture. A shorter mutant is padded with zeros and a
      // longer one is cut, so the checksum lands in the last two bytes that the LENGTH= line
      // names.
      bytes.resize(length, '\0');
      put(length - 2);
      break;
  }
  return bytes;
}

struct TFixture {
  const char* Name;
  std::string Bytes;
  TSeal Seal;
  std::uint32_t Seed;
};

std::vector<TFixture> Fixtures() {
  TNewerOptions lf;
  lf.LineEnd = "\n";
  TNewerOptions length;
  length.LengthLine = true;
  TNewerOptions afterText;
  afterText.Place = THintFileWriter::TChecksumPlace::AfterEndOfText;
  // Each fixture has its own seed, so the five mutant sets differ from each other but stay the
  // same from run to run. Only the 88a fixture, which has no checksum, goes unsealed.
  return {{"88a only", OldestGeneration(), TSeal::None, 11},
          {"every hunk kind", EveryHunkKind({}), TSeal::FileEnd, 22},
          {"LF line ends", EveryHunkKind(lf), TSeal::FileEnd, 33},
          {"LENGTH line", EveryHunkKind(length), TSeal::Length, 44},
          {"checksum after the text", EveryHunkKind(afterText), TSeal::AfterEndOfText, 55}};
}

// The kinds of the object and of every item below it, gathered by recursing through item lists.
std::set<Kind> KindsOf(const TZEBObject& object) {
  std::set<Kind> kinds{object.KindCode()};
  if (const auto* items = dynamic_cast<const TItemsHunk*>(&object))
    for (const TZEBObject* item : MaterializedItems(items->Items)) kinds.merge(KindsOf(*item));
  return kinds;
}

}  // namespace

TEST(Robustness, FixturesLoadWithEveryKind) {
  for (const TFixture& fixture : Fixtures()) {
    SCOPED_TRACE(fixture.Name);
    TLoaded loaded;
    LoadBytes(fixture.Bytes, loaded);
    ASSERT_EQ(loaded.Code, TLoadCode::Loaded);
    std::set<Kind> kinds;
    for (const auto& object : loaded.List) kinds.merge(KindsOf(*object));
    // A file without the end-of-88a marker has only the old section.
    if (fixture.Bytes.find(EndOf88aMarker) == std::string::npos) {
      EXPECT_EQ(loaded.List.size(), 1u);
      EXPECT_EQ(kinds, (std::set<Kind>{Kind::Credit, Kind::Hint, Kind::Subject, Kind::Abstract}));
      continue;
    }
    // A newer fixture must contain every kind code from 0 up to Kind::Abstract at least once.
    for (int code = 0; code <= CodeNumber(Kind::Abstract); ++code) EXPECT_TRUE(kinds.count(static_cast<Kind>(code))) << code;
    TLoaded inlined;
    // The same bytes must also load when images are inlined.
    LoadBytes(fixture.Bytes, inlined, true);
    EXPECT_EQ(inlined.Code, TLoadCode::Loaded);
  }
}

class RobustnessMutants : public testing::TestWithParam<std::size_t> {};

TEST_P(RobustnessMutants, GiveACodeAndALiveTree) {
  const TFixture fixture = Fixtures().at(GetParam());
  TTempDir dir;
  int loadedTrees = 0;
  int loads = 0;
  const std::vector<TMutant> mutants = Mutants(fixture.Bytes, fixture.Seed);
  for (std::size_t i = 0; i < mutants.size(); ++i) {
    const std::string what = std::string(fixture.Name) + ": " + mutants[i].What;
    // Every third mutant loads with inlined images, so both loading paths see damaged pictures.
    const bool inlineImages = i % 3 == 0;
    loadedTrees += LoadAndWalk(dir, mutants[i].Bytes, inlineImages, what) == TLoadCode::Loaded;
    ++loads;
    if (fixture.Seal != TSeal::None) {
      // Only TSeal::Length uses the size passed here; the other seals ignore it.
      const std::string sealed = Sealed(mutants[i].Bytes, fixture.Seal, fixture.Bytes.size());
      loadedTrees += LoadAndWalk(dir, sealed, inlineImages, what + " (sealed)") == TLoadCode::Loaded;
      ++loads;
    }
    // A fatal failure in LoadAndWalk stops this fixture at the first broken mutant.
    if (HasFatalFailure()) return;
  }
  // The mutations must reach the tree, not only the checksum.
  EXPECT_GT(loadedTrees, loads / 4);
}

// The range 0 to 5 matches the five entries of Fixtures().
INSTANTIATE_TEST_SUITE_P(Fixtures, RobustnessMutants, testing::Range<std::size_t>(0, 5),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                           std::string name = Fixtures().at(info.param).Name;
                           // Test names may contain only letters, digits and underscores, so "88a
                           // only" becomes "88a_only".
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
