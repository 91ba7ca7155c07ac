// Loading a hint file into its top-level list: result codes, the 88a section,
// the newer section's list and line numbers, and damaged or hostile files.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/encoders.h"
#include "authoring/hintwriter.h"
#include "model/checksum.h"
#include "model/datahunks.h"
#include "model/displaydocument.h"
#include "model/hintreader.h"
#include "model/infohunk.h"
#include "model/loadcontext.h"
#include "model/loader.h"
#include "model/loadmessages.h"
#include "model/metatexthunk.h"
#include "model/pngobject.h"
#include "support/fixtures.h"
#include "support/itemobjects.h"
#include "support/treehelpers.h"

// ---- allocation watch ----------------------------------------------------
// The loader must turn a failed allocation into code 3, and must never ask
// for memory in proportion to a count it read from the file. Replacing the
// global allocator lets a test fail the n-th allocation of one load and see
// the largest single request. Outside a watch it is plain malloc.

namespace {
// State shared by the replacement operator new and the tests; TWatchScope resets it and switches
// it on, operator new reads and updates it on every allocation made while Active is true.
struct TAllocationWatch {
  bool Active = false;
  long FailAt = -1;  // the allocation (counted from 0) that throws; -1: none
  // Advances only when FailAt is 0 or more, because the increment sits after the && in operator
  // new; with FailAt at -1 it stays 0 for the whole scope.
  long Count = 0;
  // Set when the chosen allocation threw, so a test can tell a load that reached the failure point
  // from one that finished with fewer allocations.
  bool Failed = false;
  // The biggest size asked for while Active, recorded whether or not failures are planned; the
  // hostile-count test compares it against 1 MiB.
  std::size_t Largest = 0;
};
// One instance for the whole program, because the global allocator cannot be handed per-test
// state.
TAllocationWatch Watch;

// Watches the allocations of one scope.
class TWatchScope {
 public:
  // The whole watch is reset before FailAt and Active are set, so Count, Failed and Largest from
  // an earlier scope cannot carry into this one.
  explicit TWatchScope(long failAt = -1) {
    Watch = TAllocationWatch{};
    Watch.FailAt = failAt;
    Watch.Active = true;
  }
  // Only Active is cleared, so the counters stay readable after the scope ends, but allocations
  // after this point are neither counted nor failed.
  ~TWatchScope() { Watch.Active = false; }
  // Copying is deleted so that only one destructor switches the watch off.
  TWatchScope(const TWatchScope&) = delete;
  TWatchScope& operator=(const TWatchScope&) = delete;
};
}  // namespace

// For FailAt 2, calls 0 and 1 succeed, call 2 throws and sets Failed, and Count then moves past 2,
// so every later call in the scope succeeds: exactly one allocation fails per scope.
void* operator new(std::size_t size) {
  if (Watch.Active) {
    if (size > Watch.Largest) Watch.Largest = size;
    if (Watch.FailAt >= 0 && Watch.Count++ == Watch.FailAt) {
      Watch.Failed = true;
      throw std::bad_alloc();
    }
  }
  // A request for 0 bytes is turned into 1 because malloc(0) may return null, which would be taken
  // here as out of memory; operator new must return a non-null pointer.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
// Array requests go through the scalar form so they are counted and can be failed too.
void* operator new[](std::size_t size) { return ::operator new(size); }
// The compiler cannot see that these pair with the malloc above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// Every delete form frees with free to match the malloc in operator new; the size arguments of the
// sized forms are not needed.
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Yields nullptr when the object holds no item list, so callers check the result before using it.
TItemsHunk* ItemsOf(TZEBObject* object) { return dynamic_cast<TItemsHunk*>(object); }
// Yields nullptr for objects that are not nodes, such as text lines.
THunk* NodeOf(TZEBObject* object) { return dynamic_cast<THunk*>(object); }

// The tree as indented text: nodes with kind, title and line number; text
// lines quoted; hint separators as "---".
void Outline(const TZEBObject& object, int depth, std::string& out) {
  // Two spaces per level of depth.
  out += std::string(2 * depth, ' ');
  // A node prints as its kind name, looked up in KindNames by the numeric code of its kind, then
  // its quoted title and "@" with its line number.
  if (const auto* node = dynamic_cast<const THunk*>(&object)) {
    out += std::string(KindNames[CodeNumber(node->KindCode())]) + " \"" + node->Text + "\" @" +
           std::to_string(node->LineNumber);
  } else if (object.IsRule && object.Text == "-" && object.EndsLine) {
    out += "---";
  } else {
    out += "\"" + object.Text + "\"";
  }
  out += "\n";
  // Only item-holding nodes are descended into, one level deeper each time, so leaves print one
  // line each.
  if (const auto* items = dynamic_cast<const TItemsHunk*>(&object))
    for (const TZEBObject* item : MaterializedItems(items->Items)) Outline(*item, depth + 1, out);
}

// Starts at depth 0 so the given object has no indentation.
std::string Outline(const TZEBObject& object) {
  std::string out;
  Outline(object, 0, out);
  return out;
}

// Nodes are owned by the node whose item they are; lines read from the file have no owner.
void ExpectOwners(const TItemsHunk& node) {
  // Walks materialized items recursively: node items must name this node as owner, and line items
  // must have no owner at all.
  for (const TZEBObject* item : MaterializedItems(node.Items)) {
    if (item->IsNode()) {
      EXPECT_EQ(item->Owner, &node) << item->Text;
      if (const auto* items = dynamic_cast<const TItemsHunk*>(item)) ExpectOwners(*items);
    } else {
      EXPECT_EQ(item->Owner, nullptr) << item->Text;
    }
  }
}

// Follows the first item of the given kind downwards, without recursion.
int ChainLength(TZEBObject* start, Kind kind) {
  // A loop instead of recursion, so chains far deeper than the stack allows can be measured. For a
  // SUBJECT holding a HINT that holds a HINT, asking for Kind::Hint gives 2.
  int length = 0;
  for (TZEBObject* at = start; at != nullptr;) {
    if (at->KindCode() == kind) ++length;
    // At each level the walk moves to the first item that is a node; a level with no node item, or
    // an object without items, ends the walk.
    TItemsHunk* items = ItemsOf(at);
    TZEBObject* next = nullptr;
    if (items != nullptr)
      for (TZEBObject* item : MaterializedItems(items->Items))
        if (item->IsNode()) {
          next = item;
          break;
        }
    at = next;
  }
  return length;
}

// The text part of an empty newer file up to the end marker, for hand-made files.
std::string HeadOfNewerFile() {
  // No 0x1A and no checksum, so a test can append hand-written hunk text and then finish it with
  // WithChecksumAfterEndOfText.
  THintFileWriter w;
  w.EndOfTextByte = false;
  w.Checksum = THintFileWriter::TChecksum::None;
  return w.Build();
}

// Ends a hand-made text part: the 0x1A and the checksum right after it.
std::string WithChecksumAfterEndOfText(std::string text) {
  // The 0x1A is appended before the sum is taken, so the checksum covers it; the two bytes follow
  // low byte first, so a sum of 0x1234 is written as 0x34, 0x12.
  text += '\x1a';
  const std::uint16_t sum = HintChecksum(text);
  text += static_cast<char>(sum & 0xFF);
  text += static_cast<char>(sum >> 8);
  return text;
}

// A complete newer file: one 88a subject with one question and hint, one note line, and a newer
// root "Root" holding one hint. The 88a title is a parameter so a test can tell the 88a node apart
// from the root.
THintFileWriter SmallNewerFile(const std::string& title88a = "Hints") {
  THintFileWriter w;
  w.Title88a = title88a;
  w.Subjects = {{"Subject", {{"Question", {"Hint"}}}}};
  w.NoteLines = {"A note."};
  w.Hunks = {Subject("Root", {Hint("Question", {"Answer"})})};
  return w;
}

}  // namespace

// ---- result codes ----------------------------------------------------------

TEST(LoaderResult, CodesAndWhatTheyLeaveInTheList) {
  // The temporary directory holds every case file and is removed when the test ends.
  TTempDir dir;
  // The same small file, but with a checksum that does not match its text.
  THintFileWriter wrong = SmallNewerFile();
  wrong.Checksum = THintFileWriter::TChecksum::Wrong;
  struct TCase {
    const char* What;
    std::string Path;
    TLoadCode Code;
  } cases[] = {
      {"a hint file", dir.Write("ok.zeb", SmallNewerFile("Fresh").Build()), TLoadCode::Loaded},
      {"another first line", dir.Write("text.txt", "Hello\r\nWorld\r\n"), TLoadCode::NotHintFile},
      {"an empty file", dir.Write("empty.zeb", ""), TLoadCode::NotHintFile},
      {"a wrong checksum", dir.Write("wrong.zeb", wrong.Build()), TLoadCode::BadChecksum},
      {"a ZIP archive", dir.Write("a.zip", std::string("PK\x03\x04\x0a\x00\x00\x00", 8) + "rest"),
       TLoadCode::ZipArchive},
      {"a missing file", (dir.Path() / "missing.zeb").string(), TLoadCode::CannotOpen},
      {"a folder", dir.Path().string(), TLoadCode::CannotOpen},
  };
  // Each case is loaded with inline images off and checked for its code, message and what it
  // leaves in the list.
  for (const TCase& c : cases) {
    TLoadResult result = LoadHintFile(c.Path, false);
    TObjectList& list = result.Objects;
    EXPECT_EQ(result.Code, c.Code) << c.What;
    // The result carries the reader's message, naming the file by its path.
    EXPECT_EQ(result.Message, LoadErrorMessage(c.Code, c.Path)) << c.What;
    // The message is empty exactly when the file loaded.
    EXPECT_EQ(result.Message.empty(), c.Code == TLoadCode::Loaded) << c.What;
    if (c.Code == TLoadCode::CannotOpen) {
      // rfind with position 0 only matches at the start, so this checks that the message begins
      // with the path.
      EXPECT_EQ(result.Message.rfind(c.Path, 0), 0u) << c.What;
    }
    if (c.Code == TLoadCode::Loaded) {
      // A loaded newer file puts the 88a node first and the newer root second.
      ASSERT_GE(list.size(), 2u) << c.What;
      EXPECT_EQ(list[0]->Text, "Fresh") << c.What;
      EXPECT_EQ(list[1]->Text, "Root") << c.What;
    } else {
      // No failure code may leave objects behind.
      EXPECT_TRUE(list.empty()) << c.What;
    }
    // Frees the objects before the next case.
    ClearList(list);
  }
}

TEST(LoaderResult, FailedAllocationAnywhereGivesCode3AndAnEmptyList) {
  // The file touches many kinds of hunk, notes, markup, pictures, links and an incentive, so that
  // the sweep below reaches many different allocation sites in the loader.
  THintFileWriter w;
  w.Subjects = {{"Subject", {{"Question", {"Hint one", "Hint two"}}}}};
  w.NoteLines = {"A note #p-with#p+ markup."};
  auto question = Hint("Question", {"First", "-", "Second"});
  w.Hunks = {
      Subject("Root", {question, NestHint("Nested", {"Line", Hint("Inner", {"x"}), "-", "More"}),
                       w.Text("Notes", 3, {"Text data", "More data"}),
                       w.HyperPng("Picture", TinyPng(2, 2), {{0, 0, 1, 1, Link("To question", question)}}),
                       w.Gifa("Animation", "gif")}),
      PlainHunk("VERSION", "96a", {"compiler"}),
      PlainHunk("INFO", "Credits", {"AUTHOR=Someone", "COPYRIGHT=1999"}),
      Incentive("Incentive", {{{nullptr, 999, 'Y'}}}),
  };
  TTempDir dir;
  const std::string path = dir.Write("alloc.zeb", w.Build());

  // Allocation n fails, for n = 0, 1, 2, ... until a load needs fewer.
  std::vector<long> escaped, wrongCode, listLeft;
  bool completed = false;
  // Fails allocation 0 on the first load, 1 on the second, and so on; the first load that never
  // reaches its n-th allocation proves the sweep has covered them all. The 100000 cap only ends
  // the loop if that never happens.
  for (long n = 0; n < 100000 && !completed; ++n) {
    TObjectList list;
    TLoadCode code = TLoadCode::Loaded;
    bool thrown = false;
    bool failed = false;
    {
      // The watch is scoped to the load alone, so ClearList and the checks below run with it
      // switched off.
      TWatchScope scope(n);
      // Catches anything at all, so an escaping bad_alloc is recorded instead of ending the test.
      try {
        TLoadResult result = LoadHintFile(path, false);
        code = result.Code;
        list = std::move(result.Objects);
      } catch (...) {
        thrown = true;
      }
      // Read before the scope closes; it tells whether this load reached allocation n at all.
      failed = Watch.Failed;
    }
    // No failure happened, so this load needed fewer than n+1 allocations and must have loaded
    // normally.
    if (!failed) {
      EXPECT_EQ(code, TLoadCode::Loaded) << "a load without failed allocations";
      completed = true;
    } else {
      // A load that did hit the failure must return OutOfMemory with an empty list and must not
      // throw; each kind of breach is collected separately.
      if (thrown) escaped.push_back(n);
      if (!thrown && code != TLoadCode::OutOfMemory) wrongCode.push_back(n);
      if (!list.empty()) listLeft.push_back(n);
    }
    // Frees any objects left, so the next round starts clean.
    ClearList(list);
  }
  // Lists at most the first 20 failing numbers, then an ellipsis.
  const auto show = [](const std::vector<long>& numbers) {
    std::string text;
    for (std::size_t i = 0; i < numbers.size() && i < 20; ++i) text += " " + std::to_string(numbers[i]);
    return text + (numbers.size() > 20 ? " ..." : "");
  };
  // A false here means the cap was reached without a full load.
  EXPECT_TRUE(completed);
  EXPECT_TRUE(escaped.empty()) << "the exception left the loader when these allocations failed:" << show(escaped);
  EXPECT_TRUE(wrongCode.empty()) << "code other than 3 when these allocations failed:" << show(wrongCode);
  EXPECT_TRUE(listLeft.empty()) << "objects left in the list when these allocations failed:" << show(listLeft);
}

// ---- the 88a section ---------------------------------------------------------

namespace {
// The body of the example: first-hint 9, last-hint 12, two subjects, two questions.
THintFileWriter ExampleBody() {
  THintFileWriter w;
  w.Title88a = "Game Hints";
  w.Raw88aNumbers = "9 12";
  w.Raw88aBody = {Encode88a("First subject"),   "5", Encode88a("Second subject"),  "7",
                  Encode88a("First question"),  "9", Encode88a("Second question"), "11",
                  Encode88a("Hint one"),        Encode88a("Hint two"),             Encode88a("Hint three"),
                  Encode88a("Hint four")};
  w.NoteLines = {"Written by a fan.", "Second line"};
  return w;
}
}  // namespace

// Both 88a subjects, their questions and the four hints end up under one node titled with the 88a
// title.
TEST(Loader88a, BodyExampleBuildsSubjectsQuestionsHintsAndNote) {
  THintFileWriter w = ExampleBody();
  w.Hunks = {Subject("Root", {Hint("Q", {"A"})})};
  // A newer section is added so that the 88a part is followed by a valid end marker and later
  // data.
  auto loaded = LoadFile(w.Build());
  ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
  ASSERT_GE(loaded->List.size(), 2u);
  // The 88a node is always the first object of the list.
  const auto* top = ItemsOf(loaded->List[0].get());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Owner, nullptr);
  EXPECT_EQ(Outline(*top),
            "SUBJECT \"Game Hints\" @0\n"
            "  SUBJECT \"First subject\" @1\n"
            "    HINT \"First question?\" @5\n"
            "      \"Hint one\"\n"
            "      ---\n"
            "      \"Hint two\"\n"
            "  SUBJECT \"Second subject\" @3\n"
            "    HINT \"Second question?\" @7\n"
            "      \"Hint three\"\n"
            "      ---\n"
            "      \"Hint four\"\n"
            "  CREDIT \"A note from the author\" @13\n"
            "    \"Written by a fan.\"\n"
            "    \"Second line\"\n");
  // Every node under the 88a node must be owned by its parent.
  ExpectOwners(*top);
}

// A credit node exists only when the author's note yields at least one item.
TEST(Loader88a, NoteNodeOnlyWhenTheNoteHasLines) {
  struct TCase {
    const char* What;
    std::vector<std::string> Note;
    bool EndMarker;
    bool Credit;
  } cases[] = {
      {"note and end marker", {"note"}, true, true},
      {"end marker right after the last hint", {}, true, false},
      {"oldest generation with a note", {"note", "more"}, false, true},
      {"oldest generation ending with the last hint", {}, false, false},
      {"only empty note lines", {"", ""}, true, false},  // empty lines add no items
  };
  for (const TCase& c : cases) {
    THintFileWriter w = ExampleBody();
    // The same example body each time; only the note and the end marker change.
    w.NoteLines = c.Note;
    w.EndMarker = c.EndMarker;
    auto loaded = LoadFile(w.Build());
    ASSERT_EQ(loaded->Code, TLoadCode::Loaded) << c.What;
    ASSERT_FALSE(loaded->List.empty()) << c.What;
    const auto* top = ItemsOf(loaded->List[0].get());
    // Two subjects, plus one credit node when a note exists.
    ASSERT_EQ(top->ItemCount(), c.Credit ? 3u : 2u) << c.What;
    if (c.Credit) {
      const auto* note = dynamic_cast<const TMetaTextHunk*>(top->MaterializeItem(2));
      ASSERT_NE(note, nullptr) << c.What;
      EXPECT_EQ(note->KindCode(), Kind::Credit) << c.What;
      EXPECT_EQ(note->LineNumber, 13) << c.What;
      // One item per note line.
      EXPECT_EQ(note->ItemCount(), c.Note.size()) << c.What;
    }
    // Without the end marker the file is of the oldest generation and holds nothing but the 88a
    // node.
    if (!c.EndMarker) {
      EXPECT_EQ(loaded->List.size(), 1u) << c.What;
    }
  }
}

TEST(Loader88a, OldestGenerationIsOneObjectAndNeverChecked) {
  // No end marker, so there is no newer section and no checksum.
  THintFileWriter w = ExampleBody();
  w.EndMarker = false;
  // Bytes after a 0x1A that no checksum covers.
  auto loaded = LoadFile(w.Build() + "\x1a\x01\x02garbage");
  ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
  ASSERT_EQ(loaded->List.size(), 1u);
  // With no newer root, the 88a node itself serves as the root.
  EXPECT_EQ(ListRoot(loaded->List), loaded->List[0].get());
  // Files of the oldest generation get no default INFO node.
  EXPECT_EQ(FindByKind(loaded->List, Kind::Info), nullptr);
  EXPECT_EQ(loaded->List[0]->Text, "Game Hints");
}

TEST(Loader88a, DamagedBodiesStopWithWhatWasRead) {
  // Encoded hint lines "Hint from" to "Hint to", inclusive.
  const auto hints = [](int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i) lines.push_back(Encode88a("Hint " + std::to_string(i)));
    return lines;
  };
  struct TCase {
    const char* What;
    std::string Numbers;
    std::function<std::vector<std::string>()> Body;
    std::function<void(const TItemsHunk& top)> Check;
    bool TextEndsInBody = false;
  } cases[] = {
      {"a target of 1000", "5 6",
       [] { return std::vector<std::string>{Encode88a("Good"), "5", Encode88a("Bad"), "1000", Encode88a("h5"), Encode88a("h6")}; },
       [](const TItemsHunk& top) {
         // The entry with target 1000 is dropped whole; the entry before it survives.
         ASSERT_EQ(top.ItemCount(), 1u);
         EXPECT_EQ(top.MaterializeItem(0)->Text, "Good");
         EXPECT_EQ(Outline(top).find("Bad"), std::string::npos);
       }},
      {"a negative target", "5 6",
       [] { return std::vector<std::string>{Encode88a("Good"), "5", Encode88a("Bad"), "-3", Encode88a("h5"), Encode88a("h6")}; },
       [](const TItemsHunk& top) {
         // A negative target drops its entry in the same way as one that is too large.
         ASSERT_EQ(top.ItemCount(), 1u);
         EXPECT_EQ(Outline(top).find("Bad"), std::string::npos);
       }},
      {"hint lines past index 999", "3 1200",
       [&] {
         std::vector<std::string> body = {Encode88a("Question"), "3"};
         for (const std::string& line : hints(3, 1200)) body.push_back(line);
         return body;
       },
       [](const TItemsHunk& top) {
         ASSERT_EQ(top.ItemCount(), 1u);
         const auto* question = ItemsOf(top.MaterializeItem(0));
         ASSERT_NE(question, nullptr);
         // Hints 3 to 999 were read; index 1000 is where reading stopped.
         std::vector<std::string> texts;
         for (const TZEBObject* item : MaterializedItems(question->Items))
           if (!item->IsRule) texts.push_back(item->Text);
         ASSERT_EQ(texts.size(), 997u);
         EXPECT_EQ(texts.front(), "Hint 3");
         EXPECT_EQ(texts.back(), "Hint 999");
       }},
      {"entries past index 999", "1001 1002",
       [&] {
         std::vector<std::string> body;
         // Odd g from 1 to 1001 gives 501 entries, the last titled E1001 and placed past index
         // 999.
         for (int g = 1; g <= 1001; g += 2) {
           body.push_back(Encode88a("E" + std::to_string(g)));
           body.push_back(std::to_string(g));  // each entry under the one before
         }
         for (const std::string& line : hints(1001, 1002)) body.push_back(line);
         return body;
       },
       [](const TItemsHunk& top) {
         // 500 hint nodes along the chain, and E1001 nowhere in the tree.
         EXPECT_EQ(ChainLength(const_cast<TItemsHunk*>(&top), Kind::Hint), 500);
         EXPECT_EQ(Outline(top).find("E1001"), std::string::npos);
       }},
      {"the body ends before its last hint line", "9 12",
       [] {
         // The first nine body lines: the eight subject and question lines and "Hint one".
         std::vector<std::string> body = ExampleBody().Raw88aBody;
         body.resize(9);  // only the first hint line
         return body;
       },
       [](const TItemsHunk& top) {
         // Both subjects remain, and the first question still gets the one hint line that was
         // read.
         ASSERT_EQ(top.ItemCount(), 2u);
         const auto* question = ItemsOf(ItemsOf(top.MaterializeItem(0))->MaterializeItem(0));
         ASSERT_NE(question, nullptr);
         ASSERT_GE(question->ItemCount(), 1u);
         EXPECT_EQ(question->MaterializeItem(0)->Text, "Hint one");
       },
       true},
      {"first-hint and last-hint at the largest number", "2147483647 2147483647",
       [] { return std::vector<std::string>{Encode88a("A"), "5", Encode88a("B"), "7"}; },
       [](const TItemsHunk& top) { EXPECT_EQ(top.ItemCount(), 2u); }},
      {"no numbers on line 3", "nine twelve", [] { return ExampleBody().Raw88aBody; },
       [](const TItemsHunk& top) { EXPECT_EQ(top.ItemCount(), 0u); }},
  };
  for (const TCase& c : cases) {
    THintFileWriter w;
    w.Title88a = "Damaged";
    w.Raw88aNumbers = c.Numbers;
    w.Raw88aBody = c.Body();
    // With no end marker the damaged body runs to the end of the text; otherwise a note and a
    // newer section follow, so the damage sits in the middle of a valid file.
    if (c.TextEndsInBody) {
      w.EndMarker = false;
    } else {
      w.NoteLines = {"note"};
      w.Hunks = {Subject("Root", {Hint("Q", {"A"})})};
    }
    auto loaded = LoadFile(w.Build());
    // Names the case in any failure that follows.
    SCOPED_TRACE(c.What);
    ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
    ASSERT_FALSE(loaded->List.empty());
    const auto* top = ItemsOf(loaded->List[0].get());
    ASSERT_NE(top, nullptr);
    // The title line comes before the damaged numbers and body, so it is kept in every case.
    EXPECT_EQ(top->Text, "Damaged");
    c.Check(*top);
  }
}

// ---- the newer section -------------------------------------------------------

TEST(LoaderNewer, TopLevelListHoldsThe88aNodeTheRootAndLaterHunks) {
  // Five hunks at the top of the newer section, one of them INFO, so no default INFO node is
  // added.
  THintFileWriter w = SmallNewerFile();
  w.Hunks = {Subject("Root", {Hint("Question", {"Answer"})}), PlainHunk("VERSION", "96a", {"compiler"}),
             PlainHunk("COMMENT", "Later", {"c"}), PlainHunk("INFO", "Credits", {"AUTHOR=Jo"}),
             Subject("Second", {})};
  auto loaded = LoadFile(w.Build());
  ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
  const TObjectList& list = loaded->List;
  // The 88a node plus the five hunks.
  ASSERT_EQ(list.size(), 6u);
  const Kind kinds[] = {Kind::Subject, Kind::Subject, Kind::VerHunk, Kind::Comment, Kind::Info, Kind::Subject};
  for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i]->KindCode(), kinds[i]) << "object " << i;
  EXPECT_EQ(list[0]->Text, "Hints");
  EXPECT_EQ(list[1]->Text, "Root");
  EXPECT_EQ(list[5]->Text, "Second");
  // The newer root is the second object, not the 88a node.
  EXPECT_EQ(ListRoot(list), list[1].get());
  EXPECT_EQ(list[0]->Owner, nullptr);
  EXPECT_EQ(list[1]->Owner, nullptr);
  // Every later top-level object is owned by the root, though the root lists only its own items.
  for (std::size_t i = 2; i < list.size(); ++i) EXPECT_EQ(list[i]->Owner, list[1].get()) << "object " << i;
  // Later top-level hunks hang off the root without being its items.
  EXPECT_EQ(ItemsOf(list[1].get())->ItemCount(), 1u);
  // Look-ups by kind find top-level objects that are not items of the root.
  EXPECT_EQ(FindByKind(list, Kind::Info), list[4].get());
  EXPECT_EQ(FindByKind(list, Kind::VerHunk), list[2].get());
}

TEST(LoaderNewer, DefaultInfoNodeWhenTheFileHasNone) {
  THintFileWriter w = SmallNewerFile();
  w.Hunks.push_back(PlainHunk("COMMENT", "Later", {"c"}));
  auto loaded = LoadFile(w.Build());
  ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
  const TObjectList& list = loaded->List;
  // The 88a node, the root, the COMMENT and an INFO node appended at the end.
  ASSERT_EQ(list.size(), 4u);
  auto* info = dynamic_cast<TInfoHunk*>(list.back().get());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(FindByKind(list, Kind::Info), info);
  EXPECT_EQ(info->Owner, list[1].get());
  // The default INFO node starts with a file length of 0 and a fixed title.
  EXPECT_EQ(info->FileLength, 0);
  EXPECT_EQ(info->Text, "Root File Information");
}

TEST(LoaderNewer, LineNumbersAndCountsOfNestedHunks) {
  THintFileWriter w = SmallNewerFile();
  // Q1 is kept so that the link below can point at it and its numbering can be checked afterwards.
  auto q1 = Hint("Q1", {"a", "-", "b"});
  auto inner = Hint("Inner", {"y"});
  auto nested = NestHint("N", {"x", inner, "z"});
  auto a = Subject("A", {q1, nested});
  auto link = Link("L", q1);
  auto blank = PlainHunk("BLANK", "", {"ignored"});
  auto unknown = PlainHunk("MYSTERY", "M", {"1", "2"});
  auto root = Subject("Root", {a, link, blank, unknown});
  auto later = PlainHunk("COMMENT", "Later", {"c"});
  w.Hunks = {root, later};
  auto loaded = LoadFile(w.Build());
  ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
  ASSERT_EQ(loaded->List.size(), 4u);
  auto* loadedRoot = NewerRoot(*loaded);
  ASSERT_NE(loadedRoot, nullptr);

  // Header line numbers in the newer section, counted by hand:
  // Root 1-27, A 3-17, Q1 5-9, N 10-17 ("=" on 13), Inner 14-16, L 18-20,
  // the blank 21-23, M 24-27, Later 28-30.
  struct TExpected {
    std::string Title;
    ::Kind Kind;
    std::int32_t Line;
    std::int32_t Count;
  } expected[] = {
      {"Root", Kind::Subject, 1, 27}, {"A", Kind::Subject, 3, 15}, {"Q1", Kind::Hint, 5, 5},
      {"N", Kind::NestHint, 10, 8},   {"Inner", Kind::Hint, 14, 3}, {"L", Kind::Link, 18, 3},
      {"", Kind::Blank, 21, 3},       {"M", Kind::Unknown, 24, 4},
  };
  for (const TExpected& e : expected) {
    // Looked up by title in the loaded tree; the blank hunk is found by its empty title.
    THunk* node = loadedRoot->FindByTitle(e.Title);
    ASSERT_NE(node, nullptr) << e.Title;
    EXPECT_EQ(node->KindCode(), e.Kind) << e.Title;
    EXPECT_EQ(node->LineNumber, e.Line) << e.Title;
    EXPECT_EQ(node->LineCount, e.Count) << e.Title;
  }
  // The writer numbers its hunks the same way.
  EXPECT_EQ(q1->LineNumber, 5);
  EXPECT_EQ(inner->LineNumber, 14);
  // The first object after the 88a node and the root is the later COMMENT.
  const auto* loadedLater = NodeOf(loaded->List[2].get());
  EXPECT_EQ(loadedLater->Text, "Later");
  EXPECT_EQ(loadedLater->LineNumber, 28);
  EXPECT_EQ(loadedLater->LineCount, 3);
  // The link names Q1 by its line number.
  auto* loadedLink = dynamic_cast<TLinkHunk*>(loadedRoot->FindByTitle("L"));
  ASSERT_NE(loadedLink, nullptr);
  // The link resolves to the loaded Q1 node, not to the writer's object.
  EXPECT_EQ(loadedLink->Target(), loadedRoot->FindByTitle("Q1"));
  // The nested hint stands among the hint lines, at the place of its "=" line.
  EXPECT_EQ(Outline(*loadedRoot->FindByTitle("N")),
            "NESTHINT \"N\" @10\n"
            "  \"x\"\n"
            "  HINT \"Inner\" @14\n"
            "    \"y\"\n"
            "  \"z\"\n");
  // Owners hold through every level, nested hints included.
  ExpectOwners(*loadedRoot);
}

TEST(LoaderNewer, InlineImagesFlagMakesPicturesOfHyperPngHunks) {
  THintFileWriter w = SmallNewerFile();
  // A small PNG whose bytes are compared with the loaded data length.
  const std::string png = TinyPng(3, 2);
  auto picture = w.HyperPng("Picture", png, {{0, 0, 2, 1, Hint("Region hint", {"r"})}});
  auto after = PlainHunk("COMMENT", "After", {"x"});
  w.Hunks = {Subject("Root", {picture, after})};
  const std::string file = w.Build();

  {
    // With inline images off the HYPERPNG node stays, holding the picture as a separate object.
    auto loaded = LoadFile(file, false);
    ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
    TItemsHunk* root = NewerRoot(*loaded);
    ASSERT_EQ(root->ItemCount(), 2u);
    auto* hyper = dynamic_cast<THyperPNGHunk*>(root->MaterializeItem(0));
    ASSERT_NE(hyper, nullptr);
    EXPECT_EQ(hyper->KindCode(), Kind::HyperPng);
    EXPECT_EQ(hyper->Text, "Picture");
    EXPECT_EQ(hyper->LineNumber, picture->LineNumber);
    EXPECT_EQ(hyper->LineCount, picture->Lines());
    TPNGObject* image = hyper->Image();
    ASSERT_NE(image, nullptr);
    // The picture inside a HYPERPNG node has no title of its own and no line count.
    EXPECT_EQ(image->Text, "");
    EXPECT_EQ(image->Owner, hyper);
    EXPECT_EQ(image->LineNumber, picture->LineNumber + 1);  // the title line
    EXPECT_EQ(image->LineCount, 0);
    // The data length is the number of PNG bytes written.
    EXPECT_EQ(image->DataLength, static_cast<std::int32_t>(png.size()));
    ASSERT_EQ(image->Regions.size(), 1u);
    EXPECT_EQ(image->Regions[0].Target->Text, "Region hint");
    // The region's hint is owned by the picture, not by the HYPERPNG node.
    EXPECT_EQ(image->Regions[0].Target->Owner, image);
    // The item after the picture keeps the line number the writer gave it, so the picture's lines
    // were all used up.
    EXPECT_EQ(NodeOf(root->MaterializeItem(1))->LineNumber, after->LineNumber);
  }
  {
    // With inline images on, the picture replaces the HYPERPNG node, taking its title, line number
    // and line count and the root as owner.
    auto loaded = LoadFile(file, true);
    ASSERT_EQ(loaded->Code, TLoadCode::Loaded);
    TItemsHunk* root = NewerRoot(*loaded);
    ASSERT_EQ(root->ItemCount(), 2u);
    auto* image = dynamic_cast<TPNGObject*>(root->MaterializeItem(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->KindCode(), Kind::PngObject);
    EXPECT_EQ(image->Text, "Picture");
    EXPECT_EQ(image->Owner, root);
    EXPECT_EQ(image->LineNumber, picture->LineNumber);
    EXPECT_EQ(image->LineCount, picture->Lines());
    EXPECT_EQ(image->DataLength, static_cast<std::int32_t>(png.size()));
    ASSERT_EQ(image->Regions.size(), 1u);
    EXPECT_EQ(image->Regions[0].Target->Text, "Region hint");
    EXPECT_EQ(NodeOf(root->MaterializeItem(1))->LineNumber, after->LineNumber);
  }
}

TEST(LoaderNewer, SectionWithoutHunksKeepsOnlyThe88aNode) {
  THintFileWriter empty = SmallNewerFile();
  empty.Hunks.clear();
  // A hand-made section holding only blank lines, one of them two spaces, properly closed with
  // 0x1A and a checksum.
  const std::string blankLines = WithChecksumAfterEndOfText(HeadOfNewerFile() + "\r\n  \r\n\r\n");
  // Neither file gets a newer root or a default INFO node; the 88a node serves as root.
  for (const std::string& file : {empty.Build(), blankLines}) {
    auto loaded = LoadFile(file);
    EXPECT_EQ(loaded->Code, TLoadCode::Loaded);
    ASSERT_EQ(loaded->List.size(), 1u);
    EXPECT_EQ(ListRoot(loaded->List), loaded->List[0].get());
  }
}

// ---- damaged and hostile newer sections ---------------------------------------

TEST(LoaderHostile, BodyRunningPastTheEndOfTheText) {
  struct TCase {
    const char* What;
    std::function<void(THintFileWriter&)> Damage;
    TLoadCode Code;
    const char* RootOutline;
  } cases[] = {
      {"SUBJECT count too large",
       [](THintFileWriter& w) { w.Hunks.front()->CountOverride = 200; }, TLoadCode::Loaded,
       "SUBJECT \"Root\" @1\n  HINT \"Q\" @3\n    \"A\"\n  HINT \"R\" @6\n    \"B\"\n    ---\n    \"C\"\n"},
      {"SUBJECT count too large, wrong checksum",
       [](THintFileWriter& w) {
         // The same overlong count with a wrong checksum: the checksum verdict wins and nothing is
         // loaded.
         w.Hunks.front()->CountOverride = 200;
         w.Checksum = THintFileWriter::TChecksum::Wrong;
       },
       TLoadCode::BadChecksum, ""},
      {"text cut after the title of the last HINT",
       [](THintFileWriter& w) {
         const std::string whole = w.Build();
         // find gives the "\r\n" before R; adding 5 keeps "\r\nR\r\n", so the text ends right
         // after R's title and R loads with no lines.
         w.TextLimit = whole.find("\r\nR\r\n") + 5;
       },
       TLoadCode::Loaded, "SUBJECT \"Root\" @1\n  HINT \"Q\" @3\n    \"A\"\n  HINT \"R\" @6\n"},
      {"text cut inside a header",
       [](THintFileWriter& w) {
         const std::string whole = w.Build();
         // The 5 characters before that point are " HINT", so the kept text ends in the count "5"
         // of R's header and R is dropped whole.
         w.TextLimit = whole.find("\r\nR\r\n") - 5;  // after the count of "5 HINT"
       },
       TLoadCode::Loaded, "SUBJECT \"Root\" @1\n  HINT \"Q\" @3\n    \"A\"\n"},
      {"NESTHINT whose last \"=\" has no hunk after it",
       [](THintFileWriter& w) {
         // The trailing "=" promises a nested hunk that never comes; the count of 50 runs past the
         // end.
         auto nest = NestHint("N", {"x"});
         nest->Plain("=");
         nest->CountOverride = 50;
         w.Hunks = {Subject("Root", {nest})};
       },
       TLoadCode::Loaded, "SUBJECT \"Root\" @1\n  NESTHINT \"N\" @3\n    \"x\"\n"},
  };
  // Each case damages the same two-hint root.
  for (const TCase& c : cases) {
    THintFileWriter w = SmallNewerFile();
    w.Hunks = {Subject("Root", {Hint("Q", {"A"}), Hint("R", {"B", "-", "C"})})};
    c.Damage(w);
    auto loaded = LoadFile(w.Build());
    SCOPED_TRACE(c.What);
    ASSERT_EQ(loaded->Code, c.Code);
    // A failed load must leave the list empty.
    if (c.Code != TLoadCode::Loaded) {
      EXPECT_TRUE(loaded->List.empty());
      continue;
    }
    TItemsHunk* root = NewerRoot(*loaded);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Outline(*root), c.RootOutline);
    // Only the 88a node, the root and the default INFO node.
    EXPECT_EQ(loaded->List.size(), 3u);
  }
}

namespace {
// Loads bytes written to a temporary file, keeping the whole result.
TLoadResult LoadWhole(const std::string& bytes, bool inlineImages = false) {
  // The directory is removed on return; the result is already fully loaded by then.
  TTempDir dir;
  return LoadHintFile(dir.Write("file.zeb", bytes), inlineImages);
}

// A root SUBJECT with subjects nested `levels` deep below it, the deepest
// holding a HINT: every count right, the checksum right.
std::string NestedFile(int levels) {
  // Each level's count is its own two lines plus everything below it: with 1 level, depth 0 gets 3
  // + 2 = 5, its header and title plus the three lines of the HINT.
  std::string text = HeadOfNewerFile();
  for (int depth = 0; depth < levels; ++depth)
    text += std::to_string(3 + 2 * (levels - depth)) + " SUBJECT\r\nLevel " + std::to_string(depth) + "\r\n";
  text += "3 HINT\r\nDeepest question\r\n" + Encode88a("Deepest answer") + "\r\n";
  return WithChecksumAfterEndOfText(text);
}
}  // namespace

// The tree is walked by recursion (display, search, outline, web page,
// destructors): a file nested deeper than 255 levels below its root does
// not load, and says why, instead of loading with its depths cut off.
TEST(LoaderHostile, NestingDeeperThan255LevelsIsADamagedFile) {
  {
    // Exactly 255 levels still load, and decoding reaches the deepest hint.
    TLoadResult result = LoadWhole(NestedFile(255));
    TObjectList& list = result.Objects;
    ASSERT_EQ(result.Code, TLoadCode::Loaded);
    std::ostringstream text;
    DecodeToText(*ListRootNode(list), text);
    EXPECT_NE(text.str().find("Deepest answer"), std::string::npos);
    ClearList(list);
  }
  const std::string message =
      "The hint file you have tried to open is damaged: its hints are nested more than 255 levels deep.";
  // One level over the limit and far over it fail alike, with the damaged-file code rather than a
  // cut-down tree.
  for (const int levels : {256, 10000}) {
    TLoadResult result = LoadWhole(NestedFile(levels));
    TObjectList& list = result.Objects;
    SCOPED_TRACE(levels);
    EXPECT_EQ(result.Code, TLoadCode::BadChecksum);
    EXPECT_EQ(result.Damage, TDamage::NestedTooDeep);
    EXPECT_EQ(result.Message, message);
    EXPECT_TRUE(list.empty());
  }
  // Every way of nesting, far deeper than any stack would take.
  constexpr int Levels = 100000;
  struct TCase {
    const char* What;
    std::string Level;  // one level of nesting: the start of a hunk that holds the next
    bool InlineImages;
  } cases[] = {
      {"SUBJECT in SUBJECT", "3 SUBJECT\r\nS\r\n", false},
      {"NESTHINT after \"=\"", "4 NESTHINT\r\nN\r\n=\r\n", false},
      {"HYPERPNG regions", "5 HYPERPNG\r\nP\r\n0 0 0\r\n0 0 1 1\r\n", false},
      {"inline pictures", "5 HYPERPNG\r\nP\r\n0 0 0\r\n0 0 1 1\r\n", true},
  };
  for (const TCase& c : cases) {
    std::string text = HeadOfNewerFile();
    // Reserves once, because the text grows to several megabytes.
    text.reserve(text.size() + c.Level.size() * Levels);
    for (int i = 0; i < Levels; ++i) text += c.Level;
    // Each way of nesting must give the same damaged-file message and an empty list.
    TLoadResult result = LoadWhole(WithChecksumAfterEndOfText(text), c.InlineImages);
    TObjectList& list = result.Objects;
    SCOPED_TRACE(c.What);
    EXPECT_EQ(result.Code, TLoadCode::BadChecksum);
    EXPECT_EQ(result.Message, message);
    EXPECT_TRUE(list.empty());
  }
}

// A line longer than a line may be makes the file damaged wherever it
// stands, and says so; the longest allowed lines load. Only the first line
// is judged as before: it is no hint file (or a ZIP archive).
TEST(LoaderHostile, ALineLongerThan10239CharactersIsADamagedFile) {
  const std::string message =
      "The hint file you have tried to open is damaged: a line of its text is longer than 10,239 characters.";
  struct TCase {
    const char* What;
    std::function<void(THintFileWriter&, const std::string&)> Put;
  } cases[] = {
      {"the 88a title", [](THintFileWriter& w, const std::string& line) { w.Title88a = line; }},
      {"an 88a hint", [](THintFileWriter& w, const std::string& line) { w.Subjects[0].Questions[0].Hints = {line}; }},
      {"the author's note", [](THintFileWriter& w, const std::string& line) { w.NoteLines = {line}; }},
      {"a hunk title", [](THintFileWriter& w, const std::string& line) { w.Hunks = {Subject("Root", {Hint(line, {"a"})})}; }},
      {"a hint line", [](THintFileWriter& w, const std::string& line) { w.Hunks = {Subject("Root", {Hint("Q", {line})})}; }},
      {"a comment line",
       [](THintFileWriter& w, const std::string& line) { w.Hunks = {Subject("Root", {PlainHunk("COMMENT", "C", {line})})}; }},
      {"TEXT data", [](THintFileWriter& w, const std::string& line) { w.Hunks = {Subject("Root", {w.Text("T", 0, {line})})}; }},
  };
  for (const TCase& c : cases) {
    // The longest allowed length loads; one character more makes the file damaged.
    for (const std::size_t length : {THintReader::MaxLine, THintReader::MaxLine + 1}) {
      SCOPED_TRACE(std::string(c.What) + ", " + std::to_string(length) + " characters");
      THintFileWriter w = SmallNewerFile();
      // A line of only 'w', placed where the case puts it.
      c.Put(w, std::string(length, 'w'));
      TLoadResult result = LoadWhole(w.Build());
      TObjectList& list = result.Objects;
      if (length == THintReader::MaxLine) {
        EXPECT_EQ(result.Code, TLoadCode::Loaded);
      } else {
        EXPECT_EQ(result.Code, TLoadCode::BadChecksum);
        EXPECT_EQ(result.Damage, TDamage::LineTooLong);
        EXPECT_EQ(result.Message, message);
        EXPECT_TRUE(list.empty());
      }
      // Frees whatever either length left in the list.
      ClearList(list);
    }
  }
  // Blanks where a hunk header's count is expected.
  {
    // 20000 blanks with no line break before "3 HINT" form one line that is too long.
    const TLoadResult result =
        LoadWhole(WithChecksumAfterEndOfText(HeadOfNewerFile() + std::string(20000, ' ') + "3 HINT\r\nQ\r\nA\r\n"));
    EXPECT_EQ(result.Code, TLoadCode::BadChecksum);
    EXPECT_EQ(result.Message, message);
  }
  // The first line.
  for (const auto& [bytes, code] : {std::pair{std::string(20000, 'Z'), TLoadCode::NotHintFile},
                                    std::pair{"PK\x03\x04" + std::string(20000, '\0'), TLoadCode::ZipArchive}}) {
    EXPECT_EQ(LoadWhole(bytes).Code, code);
  }
}

// A large file (its checksum taken on a second thread) that is damaged by a
// long line near its start, before gigabytes of nothing: the load ends at
// once, and the checksum thread with it.
TEST(LoaderHostile, ALongLineEndsALargeLoadAtOnce) {
  TTempDir dir;
  const std::string path = (dir.Path() / "huge.zeb").string();
  {
    std::ofstream out(path, std::ios::binary);
    // The HINT has its header and question but no answer yet; the zeros added below become that
    // third line.
    out << HeadOfNewerFile() << "5 SUBJECT\r\nRoot\r\n3 HINT\r\nQ\r\n";
  }
  // 16 << 30 bytes is 16 GiB; extending with resize_file fills the rest with zero bytes without
  // writing them here.
  std::filesystem::resize_file(path, std::uintmax_t{16} << 30);
  const auto start = std::chrono::steady_clock::now();
  // Timed from just before the load to just after it.
  const TLoadResult result = LoadHintFile(path, false);
  const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(result.Code, TLoadCode::BadChecksum);
  EXPECT_EQ(result.Damage, TDamage::LineTooLong);
  // Reading 16 GB, even of a hole, takes far longer.
  EXPECT_LT(seconds, 3.0);
}

TEST(LoaderHostile, CountsAndDataFieldsFromTheFileAreNotTrusted) {
  struct TCase {
    const char* What;
    std::function<TWHunkPtr(THintFileWriter&)> Make;
  };
  // One probe per kind of hunk; each gets every count below, both as the root and as an item
  // followed by another hint.
  const std::vector<TCase> probes = {
      {"SUBJECT", [](THintFileWriter&) { return Subject("P", {Hint("Q", {"a"})}); }},
      {"HINT", [](THintFileWriter&) { return Hint("P", {"a", "-", "b"}); }},
      {"NESTHINT", [](THintFileWriter&) { return NestHint("P", {"a", Hint("I", {"i"}), "b"}); }},
      {"COMMENT", [](THintFileWriter&) { return PlainHunk("COMMENT", "P", {"a"}); }},
      {"unknown keyword", [](THintFileWriter&) { return PlainHunk("MYSTERY", "P", {"a"}); }},
      {"BLANK", [](THintFileWriter&) { return PlainHunk("BLANK", "P", {"a"}); }},
      {"INFO", [](THintFileWriter&) { return PlainHunk("INFO", "P", {"AUTHOR=x"}); }},
      {"INCENTIVE", [](THintFileWriter&) { return Incentive("P", {{{nullptr, 999, 'Y'}}}); }},
      {"LINK", [](THintFileWriter&) { return LinkToLine("P", 1); }},
      {"GIFA", [](THintFileWriter& w) { return w.Gifa("P", "gg"); }},
      {"TEXT", [](THintFileWriter& w) { return w.Text("P", 0, {"t"}); }},
      {"HYPERPNG", [](THintFileWriter& w) { return w.HyperPng("P", TinyPng(1, 1), {{0, 0, 1, 1, Hint("R", {"r"})}}); }},
  };
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

  std::vector<std::pair<std::string, std::function<void(THintFileWriter&)>>> files;
  for (const TCase& probe : probes) {
    // The largest and smallest 32-bit counts, -1, 0 and 1: 12 probes times 5 counts times 2 places
    // gives 120 files.
    for (const std::int32_t count : {Max, Min, -1, 0, 1}) {
      for (const bool asRoot : {false, true}) {
        files.emplace_back(std::string(probe.What) + " count " + std::to_string(count) + (asRoot ? " as root" : ""),
                           [&probe, count, asRoot](THintFileWriter& w) {
                             // A new hunk for every file, so an override never carries over to
                             // another file.
                             TWHunkPtr hunk = probe.Make(w);
                             hunk->CountOverride = count;
                             w.Hunks = {asRoot ? hunk : Subject("Root", {hunk, Hint("After", {"z"})}),
                                        PlainHunk("COMMENT", "Later", {"c"})};
                           });
      }
    }
  }
  // A count beyond 32 bits, written through the separator.
  files.emplace_back("count beyond 32 bits", [](THintFileWriter& w) {
    auto hunk = Subject("P", {Hint("Q", {"a"})});
    hunk->CountOverride = 9;
    // The separator puts a number above the 32-bit maximum of 2147483647 into the header.
    hunk->Separator = "9999999999 ";
    w.Hunks = {Subject("Root", {hunk})};
  });
  // Offsets and lengths of embedded data that the file does not hold.
  for (const char* line3 : {"0 2147483647 2147483647", "0 -2147483648 2147483647", "0 100 -200", "0 0 2147483647",
                            "-1 -1 -1"}) {
    for (const char* keyword : {"GIFA", "SOUND", "HYPERPNG", "OVERLAY"}) {
      files.emplace_back(std::string(keyword) + " " + line3, [keyword, line3](THintFileWriter& w) {
        auto hunk = MakeHunk(keyword, "P");
        // OVERLAY gets two extra numbers on its third line.
        hunk->Plain(std::string(line3) + (std::string(keyword) == "OVERLAY" ? " 5 5" : ""));
        w.Hunks = {Subject("Root", {hunk, Hint("After", {"z"})})};
      });
    }
  }
  // TEXT lines point at or past the end of real text data added by AddTextBlob.
  for (const char* line3 : {"0 3 2147483647 2147483647", "0 0 0 2147483647", "0 0 -5 -5", "0 0 2147483647 -1"}) {
    files.emplace_back(std::string("TEXT ") + line3, [line3](THintFileWriter& w) {
      w.AddTextBlob({"some text data", "and more"});
      auto hunk = MakeHunk("TEXT", "P");
      hunk->Plain(line3);
      w.Hunks = {Subject("Root", {hunk, Hint("After", {"z"})})};
    });
  }

  TTempDir dir;
  for (const auto& [what, make] : files) {
    THintFileWriter w = SmallNewerFile();
    make(w);
    const std::string bytes = w.Build();
    const std::string path = dir.Write("hostile.zeb", bytes);
    TObjectList list;
    // Starts at a code that a load returning Loaded has to overwrite.
    TLoadCode code = TLoadCode::CannotOpen;
    std::size_t largest = 0;
    {
      // No allocation fails here; the scope only records the largest request.
      TWatchScope scope;
      TLoadResult result = LoadHintFile(path, false);
      code = result.Code;
      list = std::move(result.Objects);
      // Read inside the scope, right after the load.
      largest = Watch.Largest;
    }
    SCOPED_TRACE(what);
    // The checksum is right, so what was read is loaded.
    EXPECT_EQ(code, TLoadCode::Loaded);
    EXPECT_GE(list.size(), 2u);
    // No request in proportion to a number read from the file.
    EXPECT_LT(largest, std::size_t{1} << 20);
    ClearList(list);
  }
}
