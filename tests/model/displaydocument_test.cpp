// Display documents and text output: the flat, fully revealed form of a tree
// that decoding and printing use, its clean-up, and the text writer that wraps
// at 75 columns with CR LF line ends.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "authoring/hintwriter.h"
#include "model/datahunks.h"
#include "model/displaydocument.h"
#include "model/hunk.h"
#include "model/loader.h"
#include "model/metatexthunk.h"
#include "model/pngobject.h"
#include "model/texthunk.h"
#include "support/fixtures.h"
#include "support/itemobjects.h"

namespace {

// Fixed texts of nodes that have no text of their own: NotRecognized for an unknown kind,
// UnsupportedImage for Gifa data, and SoundData for sound; CannotConvert is what such a node
// writes when written by itself.
constexpr const char* NotRecognized =
    "This data type was not recognized.  You may need to upgrade your ZEB reader.";
constexpr const char* UnsupportedImage =
    "This section contains image data in an unsupported format.  You will need to get a newer version of "
    "this hint file to display the image.";
constexpr const char* SoundData =
    "This section contains sound data.  You will need to open it from within the reader to play the sound.";
constexpr const char* CannotConvert = "This section contains graphics or sounds that cannot be converted to text.";

// Each line followed by CR LF.
std::string Lines(const std::vector<std::string>& lines) {
  // An empty list gives an empty string; otherwise each line gets its own CR LF, the last one
  // included.
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Loads the writer's file; the root node, or none (with a failure) when it did not load.
THunk* LoadRoot(THintFileWriter& writer, TLoaded& loaded, bool inlineImages = false) {
  // The inlineImages flag is passed straight to the loader; the root is taken from the loaded list
  // even when the load code check fails, so callers still assert it is not null.
  LoadBytes(writer.Build(), loaded, inlineImages);
  EXPECT_EQ(loaded.Code, TLoadCode::Loaded);
  return ListRootNode(loaded.List);
}

// Wraps a single root hunk in a fresh writer as its only hunk and loads it like any other file.
THunk* LoadRoot(TWHunkPtr root, TLoaded& loaded, bool inlineImages = false) {
  THintFileWriter writer;
  writer.Hunks = {std::move(root)};
  return LoadRoot(writer, loaded, inlineImages);
}

// A display document of a tree, built the way decoding builds it and freed
// the way decoding frees it.
class TBuiltDocument {
 public:
  // Labels are assigned from an empty prefix before the tree appends itself, which gives the
  // headings their outline numbers; the document title is "Hints for " followed by the root's
  // text.
  explicit TBuiltDocument(THunk& root) : Document(std::make_unique<TDisplayDocument>("Hints for " + root.GetText())) {
    root.AssignLabels("");
    root.AppendDisplay(*Document);
  }

  std::string Written() const {
    std::ostringstream out;
    // A count of -1 writes every item of the document.
    Document->WriteText(out, -1);
    return out.str();
  }

  std::unique_ptr<TDisplayDocument> Document;
};

// One item of a document: made while building (owned by the document) or borrowed.
struct TDocItem {
  // Text of the item as it stands in the document.
  std::string Text;
  // 1 when the item ends an output line; bullets use 0 so the hint text follows on the same line.
  int EndsLine;
  // True when the document owns the item, false when it points at an item of the tree.
  bool Made;
  // The defaulted comparison covers all three fields, so whole vectors of items compare with
  // EXPECT_EQ.
  bool operator==(const TDocItem&) const = default;
};

// Lets gtest print a failing item as made or borrowed, with its quoted text and its EndsLine.
void PrintTo(const TDocItem& item, std::ostream* out) {
  *out << (item.Made ? "made" : "borrowed") << " \"" << item.Text << "\" EndsLine " << item.EndsLine;
}

// Checks for each item that Made() agrees with the item's Owner being the document, and then
// records its text, flag and ownership in order.
std::vector<TDocItem> Describe(const TDisplayDocument& document) {
  std::vector<TDocItem> items;
  for (const TZEBObject* item : MaterializedItems(document.Items)) {
    EXPECT_EQ(document.Made(item), item->Owner == &document) << item->Text;
    items.push_back({item->Text, item->EndsLine, document.Made(item)});
  }
  return items;
}

// Both helpers default EndsLine to 1, the value of every heading and blank line; only bullets pass
// 0.
TDocItem Made(std::string text, int endsLine = 1) { return {std::move(text), endsLine, true}; }
TDocItem Borrowed(std::string text, int endsLine = 1) { return {std::move(text), endsLine, false}; }

// A snapshot of everything in a tree except the outline numbers, which
// building a document is allowed to change.
void Snapshot(const TZEBObject& object, std::ostream& out, int depth = 0) {
  // The owner pointer and the object's own address are part of the snapshot, so an item that is
  // replaced, re-owned or copied while a document is built changes the text even when its words do
  // not.
  out << std::string(depth * 2, ' ') << object.ClassName() << " kind " << int(object.KindCode()) << " \""
      << object.Text << "\" flags " << int(object.EndsLine) << int(object.IsRule) << int(object.Wraps)
      << int(object.UseFixedFont) << int(object.SpaceAfter) << " owner " << object.Owner << " at " << &object;
  // Only nodes carry line numbers, window and revealed-hint count; these are exactly what building
  // or decoding must leave alone.
  if (object.IsNode()) {
    const auto& node = static_cast<const THunk&>(object);
    out << " line " << node.LineNumber << " count " << node.LineCount << " window " << node.Window << " shown "
        << node.GetHintsShown();
  }
  out << "\n";
  // Item lists also record their three modes and whether the list is a display document, then
  // recurse one level deeper, indented two spaces per level.
  if (const auto* items = dynamic_cast<const TItemsHunk*>(&object)) {
    out << std::string(depth * 2, ' ') << " modes " << int(items->LineMode) << int(items->BreakMode)
        << int(items->FontMode) << " borrows " << (dynamic_cast<const TDisplayDocument*>(items) != nullptr) << "\n";
    for (const TZEBObject* item : MaterializedItems(items->Items)) Snapshot(*item, out, depth + 1);
  }
}

// Snapshots a whole tree from its top object, starting at depth 0.
std::string Snapshot(const TZEBObject& object) {
  std::ostringstream out;
  Snapshot(object, out);
  return out.str();
}

// Records the object and, through materialized items, every object below it, so items a document
// borrows can be checked against the tree.
void CollectTree(TZEBObject* object, std::set<const TZEBObject*>& found) {
  found.insert(object);
  if (auto* items = dynamic_cast<TItemsHunk*>(object))
    for (TZEBObject* item : MaterializedItems(items->Items)) CollectTree(item, found);
}

// ---------------------------------------------------------------------------
// Headings

struct TTreeCase {
  // Names the case and its test.
  const char* Name;
  // Builds a fresh root for each run, so every test gets its own writer hunks.
  std::function<TWHunkPtr()> Root;
  std::string Body;  // the document written as text
};

// Prints only the case name in gtest output.
void PrintTo(const TTreeCase& c, std::ostream* out) { *out << c.Name; }

class DisplayDocumentText : public ::testing::TestWithParam<TTreeCase> {};

// Loads the case's tree, builds its document and compares the written text byte for byte.
TEST_P(DisplayDocumentText, WrittenDocument) {
  TLoaded loaded;
  THunk* root = LoadRoot(GetParam().Root(), loaded);
  ASSERT_NE(root, nullptr);
  TBuiltDocument built(*root);
  EXPECT_EQ(built.Written(), GetParam().Body);
}

// A heading is followed by two blank lines under a subject and by one under other nodes; every
// sibling after the first gets two blank lines before it. BLANK and Link items neither take a
// number nor write anything, which is why Second is 2.
const TTreeCase HeadingCases[] = {
    {"FirstSubjectUnderASubjectHasNoBlankLinesTheSecondHasTwo",
     [] {
       // Alpha is the first subject, so it gets no blank lines before it; Beta gets two.
       return Subject("Game", {Subject("Alpha", {Hint("Question", {"Short line"})}),
                               Subject("Beta", {PlainHunk("COMMENT", "Gamma", {"Note"})})});
     },
     Lines({"1. Alpha", "", "", "1.1. Question", "", "Short line", "", "", "2. Beta", "", "", "2.1. Gamma", "",
            "Note"})},
    {"NodesOtherThanSubjectsGetOneBlankLineAfterTheHeading",
     [] { return Subject("Game", {Hint("First", {"One"}), PlainHunk("CREDIT", "Second", {"Two"})}); },
     Lines({"1. First", "", "One", "", "", "2. Second", "", "Two"})},
    {"LabelOneUnderANodeThatIsNoSubjectGetsTwoBlankLines",
     [] { return NestHint("Game", {"Intro", Hint("Inner", {"Deep"})}); },
     Lines({"Intro", "Inner [see 1.]", "", "", "1. Inner", "", "Deep"})},
    {"BlankAndLinkTakeNoNumberAndShowNothing",
     [] {
       // The same hint is both a child and the target of the link.
       auto first = Hint("First", {"One"});
       return Subject("Game", {PlainHunk("BLANK", "ignored"), first, Link("Back", first), Hint("Second", {"Two"})});
     },
     Lines({"1. First", "", "One", "", "", "2. Second", "", "Two"})},
};

// Each instance is named by the case's Name field.
INSTANTIATE_TEST_SUITE_P(Headings, DisplayDocumentText, ::testing::ValuesIn(HeadingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---------------------------------------------------------------------------
// Hint lists: bullets and cross references

const TTreeCase HintListCases[] = {
    {"HintsWithASeparatorGetBullets", [] { return Subject("Game", {Hint("Q", {"Alpha", "-", "Beta"})}); },
     Lines({"1. Q", "", "* Alpha", "* Beta"})},
    {"HintsWithoutSeparatorGetNoBullet", [] { return Subject("Game", {Hint("Q", {"Alpha", "Beta"})}); },
     Lines({"1. Q", "", "Alpha", "Beta"})},
    {"NestHintGetsBulletsToo", [] { return Subject("Game", {NestHint("Q", {"Alpha", "-", "Beta"})}); },
     Lines({"1. Q", "", "* Alpha", "* Beta"})},
    {"DashInACommentIsABulletButTheFirstLineHasNone",
     [] { return Subject("Game", {PlainHunk("COMMENT", "C", {"Alpha", "-", "Beta"})}); },
     Lines({"1. C", "", "Alpha", "* Beta"})},
    {"LastHintThatFlowsIsEndedByAnEmptyItem",
     [] { return Subject("Game", {Hint("Q", {"Alpha", "-", "A long last hint that flows on"})}); },
     Lines({"1. Q", "", "* Alpha", "* A long last hint that flows on "})},
    {"NestedNodeIsReferencedAmongTheHintsAndShownAfterThem",
     [] {
       // Deep stands among the hints of Three after Second, with no separator before it, so its
       // reference gets no bullet; its own heading 3.1. follows after the last hint.
       return Subject("Game", {PlainHunk("COMMENT", "One", {"x"}), PlainHunk("COMMENT", "Two", {"y"}),
                               NestHint("Three", {"First", "-", "Second", Hint("Deep", {"Down"}), "-", "Last"})});
     },
     Lines({"1. One", "", "x", "", "", "2. Two", "", "y", "", "", "3. Three", "", "* First", "* Second",
            "Deep [see 3.1.]", "* Last", "", "", "3.1. Deep", "", "Down"})},
};

// The hint list cases share the same written-document test.
INSTANTIATE_TEST_SUITE_P(HintLists, DisplayDocumentText, ::testing::ValuesIn(HintListCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Headings, blank lines and bullets are new items owned by the document, while Alpha and Beta are
// the tree's own lines. A bullet has EndsLine 0 so that its hint follows on the same line.
TEST(DisplayDocument, BulletsAreMadeItemsAndHintLinesAreBorrowed) {
  TLoaded loaded;
  THunk* root = LoadRoot(Subject("Game", {Hint("Q", {"Alpha", "-", "Beta"})}), loaded);
  ASSERT_NE(root, nullptr);
  TBuiltDocument built(*root);
  const std::vector<TDocItem> expected = {Made("1. Q"), Made(""),    Made("* ", 0),
                                          Borrowed("Alpha"), Made("* ", 0), Borrowed("Beta")};
  EXPECT_EQ(Describe(*built.Document), expected);

  // Made items carry the flags of construction.
  for (const TZEBObject* item : MaterializedItems(built.Document->Items)) {
    if (item->Owner != built.Document.get()) continue;
    EXPECT_EQ(item->IsRule, 0) << item->Text;
    EXPECT_EQ(item->Wraps, 1) << item->Text;
    EXPECT_EQ(item->UseFixedFont, 0) << item->Text;
    EXPECT_EQ(item->SpaceAfter, 0) << item->Text;
  }
}

TEST(DisplayDocument, CrossReferenceKeepsTheNestedNodesEndsLineAndNamesALinksTarget) {
  TLoaded loaded;
  auto first = Hint("First", {"One"});
  THunk* root = LoadRoot(
      Subject("Game", {first, NestHint("Second", {"Alpha", "-", Hint("Deep", {"Down"}), Link("Back", first)})}),
      loaded);
  ASSERT_NE(root, nullptr);
  // The nest's four items are Alpha, the separator, the Deep node and the link; index 2 is Deep.
  auto* nest = static_cast<TMetaTextHunk*>(root->FindByTitle("Second"));
  ASSERT_NE(nest, nullptr);
  ASSERT_EQ(nest->Items.size(), 4u);
  // With Deep's EndsLine cleared, its reference ends no line and runs on into "Back [see 1.]",
  // which names the link target's label.
  nest->Items.Materialize(2)->EndsLine = 0;  // the reference takes the node's own flag

  TBuiltDocument built(*root);
  // Nested nodes come after all the hints, each preceded by two blank lines, so 2.1. Deep is last.
  const std::vector<TDocItem> expected = {
      Made("1. First"), Made(""), Borrowed("One"),                                  // 1.
      Made(""), Made(""), Made("2. Second"), Made(""), Made("* ", 0),               // 2. and its first bullet
      Borrowed("Alpha"), Made("* ", 0), Made("Deep [see 2.1.]", 0), Made("Back [see 1.]"),
      Made(""), Made(""), Made("2.1. Deep"), Made(""), Borrowed("Down")};           // the nested node after the hints
  EXPECT_EQ(Describe(*built.Document), expected);
}

// With images loaded inline, the nest's items are the text, the picture, the separator and Second.
// The document's seven items are the heading, a blank line, a bullet, the text, the picture, a
// bullet and Second; the picture is the tree's own object, and it is not shown again after the
// hints.
TEST(DisplayDocument, PictureAmongHintsStandsInPlaceAndIsNotRepeated) {
  THintFileWriter writer;
  writer.Hunks = {Subject("Game", {NestHint("Q", {"Look at this.", writer.HyperPng("Map", TinyPng(2, 2)),
                                                  "-", "Second"})})};
  TLoaded loaded;
  THunk* root = LoadRoot(writer, loaded, /*inlineImages=*/true);
  ASSERT_NE(root, nullptr);
  auto* nest = static_cast<TMetaTextHunk*>(root->FindByTitle("Q"));
  ASSERT_NE(nest, nullptr);
  ASSERT_EQ(nest->Items.size(), 4u);
  const TZEBObject* picture = nest->Items.Materialize(1);
  ASSERT_EQ(picture->KindCode(), Kind::PngObject);

  TBuiltDocument built(*root);
  const auto& items = built.Document->Items;
  ASSERT_EQ(items.size(), 7u);
  EXPECT_EQ(items.Materialize(3)->Text, "Look at this.");
  EXPECT_EQ(items.Materialize(4), picture);  // the picture itself, where it stands
  EXPECT_EQ(items.Materialize(5)->Text, "* ");
  EXPECT_EQ(items.Materialize(6)->Text, "Second");
}

// ---------------------------------------------------------------------------
// Nodes without text of their own

TEST(DisplayDocument, DataNodesAppendTheirHeadingAndFixedTexts) {
  // Each case builds one node under a Game subject and lists the document items expected for it.
  struct TCase {
    const char* Name;
    std::function<TWHunkPtr(THintFileWriter&)> Node;
    std::vector<TDocItem> Expected;
  };
  const std::string png = TinyPng(2, 2);
  // Link and Blank nodes add no items. An overlay writes only its heading, between two blank lines
  // before it and one after it; a text node's lines are borrowed from the tree.
  const TCase cases[] = {
      {"Unknown", [](THintFileWriter&) { return PlainHunk("ODDITY", "Odd", {"whatever"}); },
       {Made("1. Odd"), Made(""), Made(NotRecognized)}},
      {"Gifa", [](THintFileWriter& w) { return w.Gifa("Moon", "GIF89a-not-really"); },
       {Made("1. Moon"), Made(""), Made(UnsupportedImage)}},
      {"Sound", [](THintFileWriter& w) { return w.Sound("Bell", "RIFF-not-really"); },
       {Made("1. Bell"), Made(""), Made(SoundData)}},
      // An overlay takes the number of the counted node before it: 0. when first.
      {"OverlayHeadingOnly", [&](THintFileWriter& w) { return w.Overlay("Panel", png, 1, 1); },
       {Made(""), Made(""), Made("0. Panel"), Made("")}},
      {"Link", [](THintFileWriter&) { return LinkToLine("Nowhere", 1); }, {}},
      {"Blank", [](THintFileWriter&) { return PlainHunk("BLANK", "Not shown"); }, {}},
      {"TextLinesThemselves", [](THintFileWriter& w) { return w.Text("Rota", 1, {"MON  Cook", "TUE  Maid"}); },
       {Made("1. Rota"), Made(""), Borrowed("MON  Cook"), Borrowed("TUE  Maid")}},
  };
  // Each case gets a fresh writer, since Gifa, Sound, Overlay and Text are made through it.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    THintFileWriter writer;
    writer.Hunks = {Subject("Game", {c.Node(writer)})};
    TLoaded loaded;
    THunk* root = LoadRoot(writer, loaded);
    ASSERT_NE(root, nullptr);
    TBuiltDocument built(*root);
    EXPECT_EQ(Describe(*built.Document), c.Expected);
  }
}

// The picture stands in the document as itself, an item with empty text, right under its heading.
// Its Throne region is numbered 1.1.1., shown after two blank lines. The overlay region and the
// link region add nothing.
TEST(DisplayDocument, PictureAppendsItselfAndTheDisplayOfItsRegionsButNotOverlays) {
  THintFileWriter writer;
  const std::string png = TinyPng(4, 4);
  writer.Hunks = {Subject("Game", {writer.HyperPng("Hall", png,
                                                   {{0, 0, 1, 1, Hint("Throne", {"Crown"})},
                                                    {2, 2, 3, 3, writer.Overlay("Panel", png, 1, 1)},
                                                    {0, 2, 1, 3, LinkToLine("Away", 1)}})})};
  TLoaded loaded;
  THunk* root = LoadRoot(writer, loaded);
  ASSERT_NE(root, nullptr);
  // The cast checks that the Hall node really loaded as a picture node with an image.
  auto* hyper = dynamic_cast<THyperPNGHunk*>(root->FindByTitle("Hall"));
  ASSERT_NE(hyper, nullptr);
  ASSERT_NE(hyper->Image(), nullptr);

  TBuiltDocument built(*root);
  const auto& items = built.Document->Items;
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items.Materialize(2), hyper->Image());  // borrowed: the picture itself
  const std::vector<TDocItem> expected = {Made("1. Hall"), Made(""),         Borrowed(""), Made(""),
                                          Made(""),        Made("1.1.1. Throne"), Made(""), Borrowed("Crown")};
  EXPECT_EQ(Describe(*built.Document), expected);
  EXPECT_EQ(built.Written(), Lines({"1. Hall", "", "", "", "", "1.1.1. Throne", "", "Crown"}));
}

// Written by itself, each of the first six nodes writes one line: the unknown kind writes
// NotRecognized, and Gifa, Sound, Overlay, Link and BLANK all write CannotConvert.
TEST(WriteTextOfANode, NodesWithoutItemsWriteOneFixedLine) {
  THintFileWriter writer;
  const std::string png = TinyPng(2, 2);
  auto target = Hint("Q", {"a"});
  writer.Hunks = {Subject("Game", {PlainHunk("ODDITY", "Odd"), writer.Gifa("Moon", "gif"),
                                   writer.Sound("Bell", "wav"), writer.Overlay("Panel", png, 0, 0),
                                   Link("Go", target), PlainHunk("BLANK", "b"), target})};
  TLoaded loaded;
  THunk* root = LoadRoot(writer, loaded);
  ASSERT_NE(root, nullptr);
  auto* game = static_cast<TItemsHunk*>(root);
  // The seventh item is the link's target Q, which has text and is left out of the loop.
  ASSERT_EQ(game->Items.size(), 7u);
  for (std::size_t i = 0; i < 6; ++i) {
    const auto* node = static_cast<const THunk*>(game->Items.Materialize(i));
    std::ostringstream out;
    node->WriteText(out, -1);
    EXPECT_EQ(out.str(), std::string(i == 0 ? NotRecognized : CannotConvert) + "\r\n") << node->ClassName();
  }
}

// The count counts items, separators included: with 1 only Alpha is written, with no bullet since
// no separator is reached; with 3 both hints get bullets; a comment writes its dash literally.
TEST(WriteTextOfANode, HintListWritesBulletsForTheFirstCountItems) {
  TLoaded loaded;
  THunk* root =
      LoadRoot(Subject("Game", {Hint("Q", {"Alpha", "-", "Beta", "-", "Gamma"}),
                                PlainHunk("COMMENT", "C", {"Alpha", "-", "Beta"})}),
               loaded);
  ASSERT_NE(root, nullptr);
  const THunk* hint = root->FindByTitle("Q");
  const THunk* comment = root->FindByTitle("C");
  ASSERT_NE(hint, nullptr);
  ASSERT_NE(comment, nullptr);
  const struct {
    const THunk* Node;
    int Count;
    std::string Expected;
  } cases[] = {
      {hint, 1, Lines({"Alpha"})},  // no separator among the first item: no bullet
      {hint, 3, Lines({"* Alpha", "* Beta"})},
      {hint, -1, Lines({"* Alpha", "* Beta", "* Gamma"})},
      {comment, -1, Lines({"Alpha", "-", "Beta"})},  // only hint lists write bullets
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    c.Node->WriteText(out, c.Count);
    EXPECT_EQ(out.str(), c.Expected) << c.Node->Text << " count " << c.Count;
  }
}

// ---------------------------------------------------------------------------
// Clean-up and the tree left as it was

// Items of a hand-made tree that count their deletions.
int DeletedTreeItems = 0;
// Counts its own destruction, so the test can tell which side deletes the tree's lines.
class TCountedLine : public THunkLine {
 public:
  using THunkLine::THunkLine;
  ~TCountedLine() override { ++DeletedTreeItems; }
};
// Same for a picture item.
class TCountedPicture : public TPNGObject {
 public:
  using TPNGObject::TPNGObject;
  ~TCountedPicture() override { ++DeletedTreeItems; }
};

// A tree built by hand: AddLine hands raw items to the nodes, and the separator is not counted.
// Deleting the document must delete none of the counted items, and deleting the root must delete
// all three.
TEST(DisplayDocument, DeletingTheDocumentDeletesOnlyTheItemsItMade) {
  DeletedTreeItems = 0;
  auto root = std::make_unique<TMetaTextHunk>("Game", nullptr, Kind::Subject);
  auto* nest = new TMetaTextHunk("Question", root.get(), Kind::NestHint);
  root->AddLine(nest);
  nest->AddLine(new TCountedLine("Alpha", nullptr));
  nest->AddLine(MakeSeparator());
  nest->AddLine(new TCountedPicture("", nest));
  nest->AddLine(new TCountedLine("A second hint that flows on", nullptr));
  // The snapshot and the set of tree objects are taken before any document exists.
  const std::string before = Snapshot(*root);
  std::set<const TZEBObject*> tree;
  CollectTree(root.get(), tree);

  auto document = std::make_unique<TDisplayDocument>("Hints for Game");
  root->AssignLabels("");
  root->AppendDisplay(*document);
  int made = 0;
  int borrowed = 0;
  // Each item is either owned by the document or one of the tree's own objects.
  for (const TZEBObject* item : MaterializedItems(document->Items)) {
    EXPECT_EQ(document->Made(item), item->Owner == document.get()) << item->Text;
    if (item->Owner == document.get()) {
      ++made;
    } else {
      ++borrowed;
      EXPECT_TRUE(tree.count(item)) << "\"" << item->Text << "\" is neither made nor a tree item";
    }
  }
  // Alpha, the picture and the second hint.
  EXPECT_EQ(borrowed, 3);  // Alpha, the picture, the second hint
  EXPECT_GT(made, 0);

  // Freeing the document deletes no tree item and leaves every field, owner and address of the
  // tree as it was.
  document.reset();
  EXPECT_EQ(DeletedTreeItems, 0);
  EXPECT_EQ(Snapshot(*root), before);  // a fresh walk finds every item as it was
  // The three counted items go only when their tree does.
  root.reset();
  EXPECT_EQ(DeletedTreeItems, 3);
}

// A tree with every kind of node that a document shows.
void RichFile(THintFileWriter& writer) {
  // A 4 by 4 picture is used both as the Hall picture and as its overlay. Moat is both a child and
  // the Link target, and its last hint is long enough to wrap.
  const std::string png = TinyPng(4, 4);
  auto moat = Hint("How do I cross the moat?", {"Is there anything that floats nearby?", "-",
                                                "Push the barrel into the water and ride it across the moat "
                                                "before the guards come back from their very long lunch."});
  writer.Hunks = {Subject(
      "Moonfall",
      {PlainHunk("COMMENT", "Before You Start", {"Words to type look like #p-OPEN GATE#p+.", " ", "Enjoy."}),
       Subject("Outside",
               {moat,
                NestHint("How do I open the portcullis?",
                         {"The winch is on the other side.", "-", Hint("Something small?", {"The kitten."}), "-",
                          "Send the kitten."}),
                Link("Back to the moat", moat), PlainHunk("BLANK", "")}),
       Subject("Inside", {writer.Text("Rota", 3, {"MON  Cook", "TUE  Maid"}),
                          writer.HyperPng("Hall", png,
                                          {{0, 0, 1, 1, Hint("Throne?", {"Crown"})},
                                           {2, 2, 3, 3, writer.Overlay("Panel", png, 2, 2)}}),
                          writer.Gifa("Moon", "gif"), writer.Sound("Bell", "wav"), PlainHunk("ODDITY", "Odd")}),
       PlainHunk("CREDIT", "Thanks", {"To everyone."})})};
}

// The output starts with "ZEB: " and the document title, then two empty lines, then the first
// heading; rfind at position 0 tests that prefix.
TEST(DecodeToText, HeaderThenTwoEmptyLinesThenTheFirstHeading) {
  THintFileWriter writer;
  RichFile(writer);
  TLoaded loaded;
  THunk* root = LoadRoot(writer, loaded);
  ASSERT_NE(root, nullptr);
  std::ostringstream out;
  DecodeToText(*root, out);
  EXPECT_EQ(out.str().rfind("ZEB: Hints for Moonfall\r\n\r\n\r\n1. Before You Start\r\n\r\n", 0), 0u)
      << out.str().substr(0, 80);
}

// Decoding twice gives the same bytes, and the tree's snapshot, revealed-hint counts included, is
// unchanged afterwards.
TEST(DecodeToText, TwiceGivesTheSameBytesAndLeavesTheTreeAsItWas) {
  THintFileWriter writer;
  RichFile(writer);
  TLoaded loaded;
  THunk* root = LoadRoot(writer, loaded);
  ASSERT_NE(root, nullptr);
  // Revealed-hint counts of open windows must survive decoding.
  root->FindByTitle("How do I cross the moat?")->SetHintsShown(2);
  root->FindByTitle("How do I open the portcullis?")->SetHintsShown(1);
  std::string before;
  for (const auto& object : loaded.List) before += Snapshot(*object);

  std::ostringstream first;
  std::ostringstream second;
  DecodeToText(*root, first);
  DecodeToText(*root, second);
  EXPECT_EQ(first.str(), second.str());
  // Checks a bullet from a nested hint list and the sound node's fixed text.
  EXPECT_NE(first.str().find("* Send the kitten."), std::string::npos);
  EXPECT_NE(first.str().find(std::string(SoundData).substr(0, 30)), std::string::npos);

  std::string after;
  for (const auto& object : loaded.List) after += Snapshot(*object);
  EXPECT_EQ(after, before);
  EXPECT_EQ(root->FindByTitle("How do I cross the moat?")->GetHintsShown(), 2);
}

// Decoding writes the items while it builds the display, without holding the
// document: the bytes must be those of the document built whole and written,
// and the tree's compact lines must stay compact.
TEST(DecodeToText, WritesWhatTheWholeDocumentWritesAndMakesNoLineObjects) {
  // The rich file plus every heading and hint list case. The case arrays are namespace-level
  // constants, so capturing their elements by reference stays valid.
  std::vector<std::pair<std::string, std::function<void(THintFileWriter&)>>> files = {
      {"rich file", [](THintFileWriter& writer) { RichFile(writer); }}};
  const auto addCases = [&files](const auto& cases) {
    for (const TTreeCase& c : cases) files.emplace_back(c.Name, [&c](THintFileWriter& writer) { writer.Hunks = {c.Root()}; });
  };
  addCases(HeadingCases);
  addCases(HintListCases);
  for (const auto& [name, make] : files) {
    SCOPED_TRACE(name);
    THintFileWriter writer;
    make(writer);
    TLoaded loaded;
    THunk* root = LoadRoot(writer, loaded);
    ASSERT_NE(root, nullptr);
    std::ostringstream streamed;
    DecodeToText(*root, streamed);

    std::vector<const TItemsHunk*> nodes;
    // Walks the tree through ObjectAt, which gives null for a compact line; the walk therefore
    // only counts such lines and never makes objects of them.
    const std::function<void(const TZEBObject&)> collect = [&](const TZEBObject& object) {
      const auto* items = dynamic_cast<const TItemsHunk*>(&object);
      if (items == nullptr) return;
      nodes.push_back(items);
      for (std::size_t i = 0; i < items->Items.size(); ++i)
        if (const TZEBObject* child = items->Items.ObjectAt(i)) collect(*child);
    };
    collect(*root);
    std::size_t compact = 0;
    for (const TItemsHunk* node : nodes)
      for (std::size_t i = 0; i < node->Items.size(); ++i) compact += node->Items.ObjectAt(i) == nullptr ? 1 : 0;
    EXPECT_GT(compact, 0u) << "the file has plain lines";

    TBuiltDocument built(*root);
    // The streamed bytes must equal the header, two empty lines and the text of the whole document
    // built afterwards.
    EXPECT_EQ(streamed.str(), "ZEB: " + built.Document->Text + "\r\n\r\n\r\n" + built.Written());
  }
}

// ---------------------------------------------------------------------------
// Text output of a document

struct TLine {
  // An item's text and the two flags that drive wrapping: EndsLine ends the output line after the
  // item, and SpaceAfter writes one space after it.
  std::string Text;
  int EndsLine;
  int SpaceAfter;
};

// A document of hand-made items, written with WriteText.
std::string WriteItems(const std::vector<TLine>& lines, std::ostream* sink = nullptr) {
  // Writes to the given sink when there is one, and then returns an empty string; otherwise it
  // returns what was written.
  auto document = std::make_unique<TDisplayDocument>("Test");
  for (const TLine& line : lines) {
    auto item = std::make_unique<THunkLine>(line.Text, nullptr);
    item->EndsLine = static_cast<std::uint8_t>(line.EndsLine);
    item->SpaceAfter = static_cast<std::uint8_t>(line.SpaceAfter);
    document->AppendMade(std::move(item));
  }
  std::ostringstream out;
  document->WriteText(sink != nullptr ? *sink : out, -1);
  return out.str();
}

// A run of n copies of c, used for words longer than the 75 columns.
std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

struct TWrapCase {
  const char* Name;
  std::vector<TLine> Items;
  std::string Expected;
};

void PrintTo(const TWrapCase& c, std::ostream* out) { *out << c.Name; }

class WriteTextWrapping : public ::testing::TestWithParam<TWrapCase> {};

// Each case writes its made items and compares the whole output.
TEST_P(WriteTextWrapping, Output) { EXPECT_EQ(WriteItems(GetParam().Items), GetParam().Expected); }

// Width 75: 70 a's, a space and bbbb are exactly 75 columns and fit, while bbbbb makes 76, so the
// break moves to the space before it. 60 a's and a space leave 14 columns, enough for "one two
// three" but not " four". A space after a full line is still written.
const TWrapCase WrapCases[] = {
    {"LongWordAtLineStartIsWrittenWhole", {{Repeat('x', 80), 1, 0}}, Lines({Repeat('x', 80)})},
    {"LongWordInMidLineFirstEndsTheLine",
     {{"Look:", 0, 1}, {Repeat('x', 80), 1, 0}},
     Lines({"Look: ", Repeat('x', 80)})},
    {"BreaksAtTheLastSpaceWithinSeventyFiveColumns",
     {{Repeat('a', 70) + " bbbb cc", 1, 0}},
     Lines({Repeat('a', 70) + " bbbb", "cc"})},
    {"SpaceJustPastTheWidthBreaksAtTheOneBefore",
     {{Repeat('a', 70) + " bbbbb cc", 1, 0}},
     Lines({Repeat('a', 70), "bbbbb cc"})},
    {"ColumnCarriesIntoTheNextItem",
     {{Repeat('a', 60), 0, 1}, {"one two three four", 1, 0}},
     Lines({Repeat('a', 60) + " one two three", "four"})},
    {"SpaceOnlyWhereSpaceAfterIsSet",
     {{"Alpha", 0, 1}, {"beta", 0, 0}, {"gamma", 1, 0}},
     Lines({"Alpha betagamma"})},
    {"EmptyItemThatEndsTheLineWritesAnEmptyLine",
     {{"Alpha", 1, 0}, {"", 1, 0}, {"Beta", 1, 0}},
     Lines({"Alpha", "", "Beta"})},
    {"LastItemEndsTheLineWithoutTrailingSpace", {{"Alpha", 0, 1}}, Lines({"Alpha"})},
    {"FullLineThenSpaceThenTheNextItemOnANewLine",
     {{Repeat('a', 75), 0, 1}, {"next", 1, 0}},
     Lines({Repeat('a', 75) + " ", "next"})},
    {"LongTextWrapsOverSeveralLines",
     {{"The quick brown fox jumps over the lazy dog and then it runs far away into the woods where "
       "nobody can find it ever again until the very end of the story.",
       1, 0}},
     Lines({"The quick brown fox jumps over the lazy dog and then it runs far away into",
            "the woods where nobody can find it ever again until the very end of the", "story."})},
};

// Each instance is named by the case's Name.
INSTANTIATE_TEST_SUITE_P(Cases, WriteTextWrapping, ::testing::ValuesIn(WrapCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stream buffer that refuses to take more than a limit, so that a writer
// that makes no progress stops with an error instead of running forever.
class TLimitedBuffer : public std::stringbuf {
 protected:
  // Counts single characters, in addition to the runs counted in xsputn.
  int_type overflow(int_type c) override {
    Take(1);
    return std::stringbuf::overflow(c);
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Take(n);
    return std::stringbuf::xsputn(s, n);
  }

 private:
  // Throws once more than 65536 bytes have gone through. Since the test stream sets badbit
  // exceptions, the throw reaches ASSERT_NO_THROW instead of being swallowed by the stream.
  void Take(std::streamsize n) {
    Written += n;
    if (Written > (1 << 16)) throw std::length_error("the writer makes no progress");
  }
  std::streamsize Written = 0;
};

// Keeps every character except spaces, CR and LF, so output can be compared with its input
// whatever the wrapping.
std::string WithoutSpacesAndLineEnds(const std::string& text) {
  std::string kept;
  for (char c : text)
    if (c != ' ' && c != '\r' && c != '\n') kept += c;
  return kept;
}

// A leading space before an 80-character word gives no useful break inside the width. The writer
// must still finish within the limit, keep every other character in order and the word whole, and
// end with CR LF.
TEST(WriteText, TextStartingWithASpaceAndNoOtherBreakStillFinishes) {
  const std::string word = Repeat('x', 80);
  const std::vector<std::vector<TLine>> cases = {
      {{" " + word, 1, 0}},                       // at the start of a line
      {{" " + word + " and more", 1, 0}},         // with a later space
      {{"Hi", 0, 1}, {" " + word + " tail", 1, 0}},  // in mid-line
      {{"Hi", 0, 0}, {"  " + word, 1, 0}},
  };
  for (const auto& items : cases) {
    std::string input;
    for (const TLine& line : items) input += line.Text;
    SCOPED_TRACE(input);
    TLimitedBuffer buffer;
    std::ostream out(&buffer);
    out.exceptions(std::ios::badbit);
    ASSERT_NO_THROW(WriteItems(items, &out));
    const std::string written = buffer.str();
    EXPECT_EQ(WithoutSpacesAndLineEnds(written), WithoutSpacesAndLineEnds(input));
    EXPECT_NE(written.find(word), std::string::npos);  // the long word stays whole
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written.substr(written.size() - 2), "\r\n");
  }
}

// ---------------------------------------------------------------------------
// WrapPiece

TEST(WrapPiece, TakesOnePieceOffTheFront) {
  // WrapPiece returns the piece and leaves the rest in text. A width of zero or less takes
  // nothing. The space at the break is dropped, and a space right at the width counts as within
  // reach. Mid-line with no space in reach it takes nothing, while at line start it takes the
  // whole word up to its first space. In "one two three" with width 9, the spaces at 3 and 7 fit,
  // so the piece is "one two".
  const struct {
    const char* Text;
    int Width;
    bool AtLineStart;
    const char* Piece;
    const char* Rest;
  } cases[] = {
      {"hello world", 0, true, "", "hello world"},  // no room: nothing taken
      {"hello world", -4, false, "", "hello world"},
      {"hello", 5, false, "hello", ""},  // fits exactly
      {"", 5, true, "", ""},
      {"hello world", 8, false, "hello", "world"},  // the space is dropped
      {"hello world", 5, true, "hello", "world"},   // a space right at the width
      {"hello world", 4, false, "", "hello world"}, // no space in reach, mid-line
      {"helloworld more", 5, true, "helloworld", "more"},  // at line start: up to the first space
      {"helloworld", 5, true, "helloworld", ""},            // no space at all
      {"abcdef ", 6, false, "abcdef", ""},                  // the space at the end goes too
      {"one two three", 9, false, "one two", "three"},      // the last space within the width
  };
  for (const auto& c : cases) {
    std::string_view text = c.Text;
    const std::string_view piece = WrapPiece(text, c.Width, c.AtLineStart);
    EXPECT_EQ(piece, c.Piece) << '"' << c.Text << "\" width " << c.Width << " start " << c.AtLineStart;
    EXPECT_EQ(text, c.Rest) << '"' << c.Text << "\" width " << c.Width << " start " << c.AtLineStart;
  }
}

}  // namespace
