// Hunks that carry text: SUBJECT, HINT, NESTHINT, COMMENT, CREDIT, VERSION,
// TEXT with its embedded data, and hunks with a keyword the reader does not know.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "authoring/encoders.h"
#include "authoring/hintwriter.h"
#include "model/encodings.h"
#include "model/loader.h"
#include "model/metatexthunk.h"
#include "model/texthunk.h"
#include "support/fixtures.h"
#include "support/itemobjects.h"
#include "support/treehelpers.h"

namespace {

// A file whose root is a SUBJECT with the given children.
THintFileWriter FileWith(std::vector<TWHunkPtr> children, const std::string& rootTitle = "Game") {
  // The root title also decides how NESTHINT and TEXT lines are decoded; the tests with an empty
  // title rely on that.
  THintFileWriter writer;
  writer.Hunks = {Subject(rootTitle, std::move(children))};
  return writer;
}

}  // namespace

// ---- SUBJECT ---------------------------------------------------------------

TEST(TextHunksSubject, ChildrenInFileOrderWithOwnersAndLineNumbers) {
  auto q1 = Hint("First question?", {"one"});
  auto q2 = Hint("Second question?", {"two"});
  auto inner = Subject("Chapter", {q1, q2});
  auto comment = PlainHunk("COMMENT", "A remark", {"plain"});
  THintFileWriter writer = FileWith({inner, comment});
  TLoaded loaded;
  LoadOk(writer, loaded);
  TItemsHunk* root = RootOf(loaded);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->KindCode(), Kind::Subject);
  EXPECT_EQ(root->Text, "Game");
  // The root is the first hunk after the 88a section's header, so its line number is 1.
  EXPECT_EQ(root->LineNumber, 1);
  ASSERT_EQ(root->ItemCount(), 2u);

  auto* chapter = ItemAs<TMetaTextHunk>(*root, 0);
  ASSERT_NE(chapter, nullptr);
  EXPECT_EQ(chapter->Kind, Kind::Subject);
  EXPECT_EQ(chapter->Text, "Chapter");
  EXPECT_EQ(chapter->Owner, root);
  EXPECT_EQ(chapter->LineNumber, inner->LineNumber);
  // LineCount counts every line of the hunk, nested children included, and must match what the
  // writer emitted.
  EXPECT_EQ(chapter->LineCount, inner->Lines());
  ASSERT_EQ(chapter->ItemCount(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    auto* question = ItemAs<TMetaTextHunk>(*chapter, i);
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->Kind, Kind::Hint);
    EXPECT_EQ(question->Owner, chapter);
    EXPECT_EQ(question->LineNumber, (i == 0 ? q1 : q2)->LineNumber);
    // A HINT with one hint line spans three lines: two of its own and one per hint line. The next
    // test's counts rest on this.
    EXPECT_EQ(question->LineCount, 3);
  }
  EXPECT_EQ(ItemTexts(*ItemAs(*chapter, 1)), std::vector<std::string>{"two"});

  auto* remark = ItemAs<TMetaTextHunk>(*root, 1);
  ASSERT_NE(remark, nullptr);
  EXPECT_EQ(remark->Kind, Kind::Comment);
  EXPECT_EQ(remark->LineNumber, comment->LineNumber);
}

// The body ends when the children have used up the count: i is checked
// before each child, so a count that ends inside a child still reads it whole.
TEST(TextHunksSubject, LineCountDecidesWhichHunksAreChildren) {
  // Count replaces the root's line count; nullopt keeps the one the writer computed.
  struct TCase {
    std::optional<std::int32_t> Count;
    std::vector<std::string> Children;
    std::vector<std::string> TopLevel;  // after the root, before the INFO node
  };
  // The root's own two lines take up counts up to 2, so 2 leaves the body empty; 5 stops right
  // after Q1's three lines; 6 is still below the end when Q2 starts.
  const TCase cases[] = {
      {std::nullopt, {"Q1", "Q2"}, {}},
      {2, {}, {"Q1", "Q2"}},
      {5, {"Q1"}, {"Q2"}},
      {6, {"Q1", "Q2"}, {}},
      // Runs past the end of the text: loaded with what was read.
      {99, {"Q1", "Q2"}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Count ? *c.Count : -1);
    THintFileWriter writer = FileWith({Hint("Q1", {"a"}), Hint("Q2", {"b"})});
    writer.Hunks[0]->CountOverride = c.Count;
    TLoaded loaded;
    LoadOk(writer, loaded);
    TItemsHunk* root = RootOf(loaded);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ItemTexts(*root), c.Children);
    // The list holds the 88a node, the root, the hunks that fell out of the root, and INFO last.
    ASSERT_EQ(loaded.List.size(), 3 + c.TopLevel.size());
    for (std::size_t i = 0; i < c.TopLevel.size(); ++i) {
      EXPECT_EQ(loaded.List[2 + i]->Text, c.TopLevel[i]);
      // A hunk left out of the root's body still gets the root as its owner.
      EXPECT_EQ(loaded.List[2 + i]->Owner, root);
    }
    EXPECT_EQ(loaded.List.back()->KindCode(), Kind::Info);
  }
}

// ---- HINT and NESTHINT ---------------------------------------------------------

namespace {
struct TExpectedItem {
  std::string Text;
  int IsRule;
  // -1 skips the EndsLine check for items whose value the case does not pin down.
  int EndsLine;  // -1: not checked
};

void ExpectItems(const TItemsHunk& node, const std::vector<TExpectedItem>& expected) {
  // The count is asserted first so that indexing below stays in range; on failure the actual texts
  // are printed.
  ASSERT_EQ(node.ItemCount(), expected.size()) << ::testing::PrintToString(ItemTexts(node));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const TZEBObject* item = node.MaterializeItem(i);
    // Hint lines load as plain items, never as nodes.
    EXPECT_FALSE(item->IsNode());
    EXPECT_EQ(item->Text, expected[i].Text);
    EXPECT_EQ(item->IsRule, expected[i].IsRule);
    if (expected[i].EndsLine >= 0) {
      EXPECT_EQ(item->EndsLine, expected[i].EndsLine);
    }
  }
}
}  // namespace

TEST(TextHunksHint, LinesDecodedAndSeparated) {
  const std::string flowing = "A long first hint that flows on";
  struct TCase {
    bool Nested;  // NESTHINT instead of HINT
    std::vector<std::string> Lines;
    std::vector<TExpectedItem> Items;
  };
  const TCase cases[] = {
      {false, {"A", "-", "B"}, {{"A", 0, 1}, {"-", 1, 1}, {"B", 0, 1}}},
      {false, {"-", "B"}, {{"-", 1, 1}, {"B", 0, 1}}},
      {false, {"A", "-", "-", "B"}, {{"A", 0, 1}, {"-", 1, 1}, {"-", 1, 1}, {"B", 0, 1}}},
      // In flowing paragraphs only the separator ends the hint before it.
      {false, {"#w+", flowing, "-", "B"}, {{flowing, 0, 1}, {"-", 1, -1}, {"B", 0, 0}}},
      {true, {"A", "-", "B"}, {{"A", 0, 1}, {"-", 1, 1}, {"B", 0, 1}}},
      // A NESTHINT drops a "-" on its first body line, but not on the second.
      {true, {"-", "B"}, {{"B", 0, 1}}},
      {true, {"-", "-", "B"}, {{"-", 1, 1}, {"B", 0, 1}}},
      {true, {"#w+", flowing, "-", "B"}, {{flowing, 0, 1}, {"-", 1, -1}, {"B", 0, 0}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Lines) + (c.Nested ? " NESTHINT" : " HINT"));
    // The same strings become NESTHINT items, so both kinds are fed identical lines.
    std::vector<TWNestItem> nestItems(c.Lines.begin(), c.Lines.end());
    THintFileWriter writer = FileWith({c.Nested ? NestHint("Question?", nestItems) : Hint("Question?", c.Lines)});
    TLoaded loaded;
    LoadOk(writer, loaded);
    ASSERT_NE(RootOf(loaded), nullptr);
    auto* node = ItemAs<TMetaTextHunk>(*RootOf(loaded), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Kind, c.Nested ? Kind::NestHint : Kind::Hint);
    ExpectItems(*node, c.Items);
  }
}

TEST(TextHunksHint, SeparatorLeavesOtherNodesAlone) {
  // The first HINT's only item flows (20 characters or more); a separator that
  // opens the next HINT must not end its line.
  const std::string flowing = "This line flows into the next";
  THintFileWriter writer = FileWith({Hint("Q1", {flowing}), Hint("Q2", {"-", "B"})});
  TLoaded loaded;
  LoadOk(writer, loaded);
  ASSERT_NE(RootOf(loaded), nullptr);
  auto* first = ItemAs(*RootOf(loaded), 0);
  auto* second = ItemAs(*RootOf(loaded), 1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Its single flowing item keeps EndsLine 0, because the separator at the start of Q2 belongs to
  // another node.
  ExpectItems(*first, {{flowing, 0, 0}});
  ExpectItems(*second, {{"-", 1, 1}, {"B", 0, 1}});
}

TEST(TextHunksHint, DecodesWith88aSubstitutionAndAppliesMarkup) {
  const std::string plain = "Look under the mat: {~} 42!";
  auto hint = Hint("Where is the key?", {plain, "Press ## twice"});
  // A scrambled line that decodes to "-" is text, not a separator.
  hint->Scrambled88a("-");
  THintFileWriter writer = FileWith({hint});
  TLoaded loaded;
  const std::string bytes = LoadOk(writer, loaded);
  // The plain text must not appear in the file, which proves that it was decoded on the way in.
  EXPECT_EQ(bytes.find(plain), std::string::npos) << "the writer did not scramble";
  ASSERT_NE(RootOf(loaded), nullptr);
  auto* node = ItemAs(*RootOf(loaded), 0);
  ASSERT_NE(node, nullptr);
  // The 27-character first line flows and so does not end its line. "##" loads as one "#". The
  // scrambled "-" stays text with IsRule 0.
  ExpectItems(*node, {{plain, 0, 0}, {"Press # twice", 0, 1}, {"-", 0, 1}});
}

TEST(TextHunksNestHint, DecodesWithTheRootTitleMask) {
  // The NESTHINT sits two levels below the root; its own title and its
  // parent's title must not enter the mask.
  const std::string plain = "Behind the painting: 42 {~} and more text";
  auto nest = NestHint("Where?", {plain, "Use #p-LOOK#p+ here"});
  THintFileWriter writer = FileWith({Subject("Chapter", {nest})}, "Masked Root Title");
  TLoaded loaded;
  const std::string bytes = LoadOk(writer, loaded);
  EXPECT_EQ(bytes.find(plain), std::string::npos) << "the writer did not scramble";
  ASSERT_NE(RootOf(loaded), nullptr);
  // The node sits two levels down, so it is found by title rather than by index.
  auto* node = dynamic_cast<TMetaTextHunk*>(RootOf(loaded)->FindByTitle("Where?"));
  ASSERT_NE(node, nullptr);
  // The #p- and #p+ markup splits the second line into three items, and the markers themselves are
  // removed.
  ASSERT_EQ(ItemTexts(*node), (std::vector<std::string>{plain, "Use ", "LOOK", " here"}));
  // Only the piece between #p- and #p+ uses the fixed font.
  EXPECT_EQ(node->MaterializeItem(2)->UseFixedFont, 1);
  EXPECT_EQ(node->MaterializeItem(3)->UseFixedFont, 0);
}

TEST(TextHunksNestHint, NestedHunkStandsAtItsPlace) {
  auto inner = Hint("Sub", {"x"});
  auto deeper = NestHint("Inner", {"deep text inside the nesting"});
  auto nest = NestHint("Q", {"A", inner, "B", deeper, "C"});
  auto after = Hint("After", {"y"});
  THintFileWriter writer = FileWith({nest, after});
  TLoaded loaded;
  LoadOk(writer, loaded);
  TItemsHunk* root = RootOf(loaded);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(ItemTexts(*root), (std::vector<std::string>{"Q", "After"}));
  auto* node = ItemAs(*root, 0);
  ASSERT_NE(node, nullptr);
  // Nested hunks stand among the hint lines in the order they were written.
  ASSERT_EQ(ItemTexts(*node), (std::vector<std::string>{"A", "Sub", "B", "Inner", "C"}));

  auto* sub = ItemAs<TMetaTextHunk>(*node, 1);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->Kind, Kind::Hint);
  EXPECT_EQ(sub->Owner, node);
  EXPECT_EQ(sub->LineNumber, inner->LineNumber);
  EXPECT_EQ(ItemTexts(*sub), std::vector<std::string>{"x"});

  // A NESTHINT inside a NESTHINT still decodes with the root's title.
  auto* innerNest = ItemAs<TMetaTextHunk>(*node, 3);
  ASSERT_NE(innerNest, nullptr);
  EXPECT_EQ(innerNest->Kind, Kind::NestHint);
  EXPECT_EQ(ItemTexts(*innerNest), std::vector<std::string>{"deep text inside the nesting"});

  // After has the line number the writer gave it, so the nested hunks used up exactly their own
  // lines.
  EXPECT_EQ(ItemLine(*root, 1), after->LineNumber);
}

TEST(TextHunksNestHint, NestMarkAtTheEndOfTheTextStopsTheBody) {
  auto nest = NestHint("Q", {"A"});
  // The last line of the text is a bare "=", with no hunk after it.
  nest->Plain("=");  // no hunk follows: the text ends here
  THintFileWriter writer = FileWith({Hint("Before", {"b"}), nest});
  TLoaded loaded;
  LoadOk(writer, loaded);
  ASSERT_NE(RootOf(loaded), nullptr);
  auto* node = ItemAs(*RootOf(loaded), 1);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ItemTexts(*node), std::vector<std::string>{"A"});
}

TEST(TextHunksNestHint, EmptyRootTitleLeavesLinesAsTheyAre) {
  // MakeHunk and Plain write the line exactly as given, with no scrambling.
  auto nest = MakeHunk("NESTHINT", "Q");
  nest->Plain("left as it is");
  THintFileWriter writer = FileWith({nest}, "");
  TLoaded loaded;
  LoadOk(writer, loaded);
  ASSERT_NE(RootOf(loaded), nullptr);
  auto* node = ItemAs(*RootOf(loaded), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ItemTexts(*node), std::vector<std::string>{"left as it is"});
}

// ---- COMMENT, CREDIT, VERSION -----------------------------------------------

TEST(TextHunksPlain, LinesStayUndecodedAndCarryMarkup) {
  const struct {
    const char* Keyword;
    ::Kind Kind;
  } kinds[] = {{"COMMENT", Kind::Comment}, {"CREDIT", Kind::Credit}, {"VERSION", Kind::VerHunk},
               {"comment", Kind::Comment}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Keyword);
    auto hunk = PlainHunk(k.Keyword, "96a", {"Plain words here.", "Use ## for a hash", "#w-", "one", "two  spaced"});
    THintFileWriter writer = FileWith({hunk});
    TLoaded loaded;
    LoadOk(writer, loaded);
    ASSERT_NE(RootOf(loaded), nullptr);
    auto* node = ItemAs<TMetaTextHunk>(*RootOf(loaded), 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Kind, k.Kind);
    EXPECT_EQ(node->Text, "96a");
    // Two lines of its own plus five body lines: 2 + 5 = 7.
    EXPECT_EQ(node->LineCount, 7);
    // "#w-" gives no item of its own. After it, each line ends its line.
    ASSERT_NO_FATAL_FAILURE(ExpectItems(*node, {{"Plain words here.", 0, 1}, {"Use # for a hash", 0, 0}, {"one", 0, 1}, {"two  spaced", 0, 1}}));
    // "#w-" made every later line a fixed line that never breaks.
    EXPECT_EQ(node->LineMode, LineMode::EveryLineEnds);
    // The item before "#w-" wraps; the ones after it do not.
    EXPECT_EQ(node->MaterializeItem(1)->Wraps, 1);
    EXPECT_EQ(node->MaterializeItem(2)->Wraps, 0);
    EXPECT_EQ(node->MaterializeItem(3)->Wraps, 0);
  }
}

// ---- TEXT ------------------------------------------------------------------------

TEST(TextHunksText, FlagsSetTheModesOfEveryLine) {
  // Longer than the root title, so that the text-data variant of the mask matters.
  const std::vector<std::string> lines = {"The quick brown fox jumps over the dog", "short", "  two  spaces  "};
  // Bit 1 selects the fixed font and bit 2 turns off line breaking; 0 to 3 cover every mix of the
  // two.
  for (const std::int32_t flags : {0, 1, 2, 3}) {
    SCOPED_TRACE(flags);
    THintFileWriter writer;
    auto text = writer.Text("Readme", flags, lines);
    // The lines come from the data block. This body line is counted in LineCount but never becomes
    // an item.
    text->Plain("a body line that is dropped");
    auto after = Hint("After", {"y"});
    writer.Hunks = {Subject("Game", {text, after})};
    TLoaded loaded;
    const std::string bytes = LoadOk(writer, loaded);
    TItemsHunk* root = RootOf(loaded);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(ItemTexts(*root), (std::vector<std::string>{"Readme", "After"}));
    // After keeps the line number the writer gave it, so the TEXT hunk took exactly its own four
    // lines.
    EXPECT_EQ(ItemLine(*root, 1), after->LineNumber);

    auto* node = ItemAs<TTextHunk>(*root, 0);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->KindCode(), Kind::Text);
    EXPECT_EQ(node->LineCount, 4);
    EXPECT_EQ(node->TextFlags, flags);
    std::int32_t length = 0;
    // Each line counts its bytes plus CR LF: 38 + 2, 5 + 2 and 15 + 2 give 64.
    for (const std::string& line : lines) length += static_cast<std::int32_t>(line.size()) + 2;
    EXPECT_EQ(node->DataLength, length);
    ASSERT_GE(node->DataOffset, 0);
    // The data block lies inside the file and ends in CR LF.
    ASSERT_LE(static_cast<std::size_t>(node->DataOffset) + length, bytes.size());
    EXPECT_EQ(bytes.substr(node->DataOffset + length - 2, 2), "\r\n");

    EXPECT_EQ(ItemTexts(*node), lines);
    EXPECT_EQ(node->LineMode, LineMode::EveryLineEnds);
    EXPECT_EQ(node->BreakMode, (flags & 2) ? BreakMode::Never : BreakMode::Default);
    EXPECT_EQ(node->FontMode, (flags & 1) ? FontMode::Fixed : FontMode::Default);
    for (const TZEBObject* item : MaterializedItems(node->Items)) {
      EXPECT_EQ(item->EndsLine, 1);
      EXPECT_EQ(item->UseFixedFont, (flags & 1) ? 1 : 0);
      EXPECT_EQ(item->Wraps, (flags & 2) ? 0 : 1);
    }
  }
}

TEST(TextHunksText, DataLengthBoundsTheLinesRead) {
  THintFileWriter writer;
  auto empty = writer.Text("Empty", 3, {});
  // Data is there, but the hunk gives it the length 0.
  const int blob = writer.AddTextBlob({"never read"});
  auto zero = MakeHunk("TEXT", "Zero");
  // A data line that points at the blob's offset but gives the length 0; its flags field is 3.
  zero->Pieces({TWPiece::Literal("0 3 "), TWPiece::OffsetOf(blob), TWPiece::Literal(" 0")});
  writer.Hunks = {Subject("Game", {empty, zero})};
  TLoaded loaded;
  LoadOk(writer, loaded);
  ASSERT_NE(RootOf(loaded), nullptr);
  for (std::size_t i = 0; i < 2; ++i) {
    auto* node = ItemAs<TTextHunk>(*RootOf(loaded), i);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->DataLength, 0);
    EXPECT_EQ(node->ItemCount(), 0u);
  }
}

TEST(TextHunksText, LineFeedOnlyDataLeavesTheLastLinesUnread) {
  // Each line counts two line-end bytes but has one: eight lines of one
  // character hold 16 bytes, and after six lines the count has reached 18.
  const std::vector<std::string> lines = {"a", "b", "c", "d", "e", "f", "g", "h"};
  const std::string mask = TitleMask("Game");
  std::string data;
  // The bytes are encoded with the mask of the root title "Game", text-data variant, and each line
  // ends in a bare LF.
  for (const std::string& line : lines) data += EncodeWithMask(line, mask, TMaskVariant::TextData) + "\n";
  THintFileWriter writer;
  const int blob = writer.AddBlob(data);
  auto text = MakeHunk("TEXT", "Unix text");
  // The length given is the blob's real size: 8 lines of 2 bytes, so 16.
  text->Pieces({TWPiece::Literal("0 0 "), TWPiece::OffsetOf(blob), TWPiece::Literal(" "), TWPiece::LengthOf(blob)});
  writer.Hunks = {Subject("Game", {text})};
  TLoaded loaded;
  LoadOk(writer, loaded);
  ASSERT_NE(RootOf(loaded), nullptr);
  auto* node = ItemAs<TTextHunk>(*RootOf(loaded), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->DataLength, 16);
  EXPECT_EQ(ItemTexts(*node), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
}

TEST(TextHunksText, OnlyTheRootsSubtreeGetsText) {
  THintFileWriter writer;
  auto deep = writer.Text("Deep", 0, {"deep line"});
  auto inPicture = writer.Text("In picture", 0, {"picture line"});
  auto picture = writer.HyperPng("Map", TinyPng(2, 2), {{0, 0, 1, 1, inPicture}});
  auto outside = writer.Text("Outside", 0, {"outside line"});
  // Outside is a top-level hunk after the root, outside the root's subtree.
  writer.Hunks = {Subject("Game", {Subject("Chapter", {deep}), picture}), outside};
  TLoaded loaded;
  LoadOk(writer, loaded);
  TItemsHunk* root = RootOf(loaded);
  ASSERT_NE(root, nullptr);

  auto* deepNode = dynamic_cast<TTextHunk*>(root->FindByTitle("Deep"));
  ASSERT_NE(deepNode, nullptr);
  EXPECT_EQ(ItemTexts(*deepNode), std::vector<std::string>{"deep line"});
  auto* pictureText = dynamic_cast<TTextHunk*>(root->FindByTitle("In picture"));
  ASSERT_NE(pictureText, nullptr);
  EXPECT_EQ(ItemTexts(*pictureText), std::vector<std::string>{"picture line"});

  ASSERT_EQ(loaded.List.size(), 4u);  // 88a node, root, TEXT, INFO
  auto* outsideNode = dynamic_cast<TTextHunk*>(loaded.List[2].get());
  ASSERT_NE(outsideNode, nullptr);
  EXPECT_EQ(outsideNode->Text, "Outside");
  // Its data line is still read, but its lines are not, so it has no items.
  EXPECT_GT(outsideNode->DataLength, 0);
  EXPECT_EQ(outsideNode->ItemCount(), 0u);
}

TEST(TextHunksText, EmptyRootTitleLeavesDataAsItIs) {
  THintFileWriter writer;
  // The data is stored unencoded; with an empty root title it loads unchanged, minus its CR LF.
  const int blob = writer.AddBlob("stored plain\r\n");
  auto text = MakeHunk("TEXT", "Plain data");
  text->Pieces({TWPiece::Literal("0 0 "), TWPiece::OffsetOf(blob), TWPiece::Literal(" "), TWPiece::LengthOf(blob)});
  writer.Hunks = {Subject("", {text})};
  TLoaded loaded;
  LoadOk(writer, loaded);
  ASSERT_NE(RootOf(loaded), nullptr);
  auto* node = ItemAs<TTextHunk>(*RootOf(loaded), 0);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(ItemTexts(*node), std::vector<std::string>{"stored plain"});
}

// ---- unknown keywords ---------------------------------------------------------------

TEST(TextHunksUnknown, KeepsItsPlaceAndItsLinesAreSkipped) {
  const struct {
    const char* Separator;
    const char* Keyword;
  } headers[] = {{" ", "FROB"}, {"  ", "HINT"}, {" ", "HINTS"}, {" ", "HINT "}, {" ", ""}};
  for (const auto& h : headers) {
    SCOPED_TRACE(std::string("[") + h.Separator + h.Keyword + "]");
    // Body lines that look like a hunk must not be read as one.
    auto odd = PlainHunk(h.Keyword, "Odd one", {"3 HINT", "fake", "x"});
    odd->Separator = h.Separator;
    auto after = Hint("After", {"b"});
    THintFileWriter writer = FileWith({Hint("Before", {"a"}), odd, after});
    TLoaded loaded;
    LoadOk(writer, loaded);
    TItemsHunk* root = RootOf(loaded);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(ItemTexts(*root), (std::vector<std::string>{"Before", "Odd one", "After"}));
    const TZEBObject* unknown = root->MaterializeItem(1);
    EXPECT_EQ(unknown->KindCode(), Kind::Unknown);
    EXPECT_TRUE(unknown->IsNode());
    // An unknown hunk is a node but holds no items.
    EXPECT_EQ(dynamic_cast<const TItemsHunk*>(unknown), nullptr);
    EXPECT_EQ(static_cast<const THunk*>(unknown)->LineNumber, odd->LineNumber);
    // Two lines of its own plus three body lines: 2 + 3 = 5, so "3 HINT" inside the body is
    // skipped as text.
    EXPECT_EQ(static_cast<const THunk*>(unknown)->LineCount, 5);
    auto* afterNode = ItemAs(*root, 2);
    ASSERT_NE(afterNode, nullptr);
    // After keeps its written line number and its own line, so the skip ended exactly where the
    // unknown hunk ended.
    EXPECT_EQ(afterNode->LineNumber, after->LineNumber);
    EXPECT_EQ(ItemTexts(*afterNode), std::vector<std::string>{"b"});
  }
}
