// Adding lines and child nodes to a node: the "#" text markup and the layout
// flags that the display reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "model/itemshunk.h"
#include "model/metatexthunk.h"
#include "model/zebobject.h"

namespace {

// One thing added with AddLine: a text line, or a child node with that title.
struct TInput {
  // The line text, or the title of the child node when IsNode is set.
  std::string Text;
  bool IsNode = false;
  // Implicit on purpose, so a plain string in a Cases brace list becomes a text line; only Node()
  // makes a child.
  TInput(const char* text) : Text(text) {}
  TInput(std::string text, bool isNode = false) : Text(std::move(text)), IsNode(isNode) {}
};
TInput Node(const char* title) { return TInput(title, true); }

// The flags of one resulting item. Piece: split off before a command, so the
// node is its owner; the rest of a line keeps the owner it was read with.
struct TItem {
  std::string Text;
  // Brace order matters: a case gives Text, EndsLine and SpaceAfter, then optionally UseFixedFont,
  // Wraps and Piece. For example, {"LOOK", 0, 0, 1, 1, true} is a fixed-font piece that wraps,
  // does not end its line and has no space after it.
  int EndsLine;
  int SpaceAfter;
  int UseFixedFont = 0;
  int Wraps = 1;
  bool Piece = false;
};

// The modes by their numbers.
struct TModes {
  // Compared with CodeNumber of the node's three modes after all inputs; all zero is also what the
  // test sets when a case gives no Before.
  int Line = 0, Break = 0, Font = 0;
  // Defaulted equality lets a single EXPECT_EQ compare all three modes at once.
  bool operator==(const TModes&) const = default;
};

// One parameterized case: Inputs are added in order, and Items lists every item the node must then
// hold, in item order.
struct TMarkupCase {
  const char* Name;
  std::vector<TInput> Inputs;
  std::vector<TItem> Items;
  TModes After;
  // Cast into the node's three mode enums before the first input, so a case can start from modes
  // other than the defaults.
  TModes Before = {};
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const TMarkupCase& c) { return out << c.Name; }

// Long has 31 characters, so by length alone it never ends its line: in the cases a 19-character
// line gets EndsLine 1 and a 20-character line gets EndsLine 0, and only a later one-character
// line, child node or "#W-" makes Long end its line.
constexpr const char* Long = "A line that flows into the next";  // 31 characters

// Worked case: "Try the #p-LOOK#p+ command." splits at each command, so "Try the " and "LOOK" are
// pieces owned by the node with SpaceAfter 0. "#p-" sets Font to 1, which gives "LOOK" the fixed
// font. "#p+" then sets Font to 2, so the modes afterwards are {0, 0, 2}, and the rest " command."
// keeps no owner and gets SpaceAfter 1.
const TMarkupCase Cases[] = {
    {"TryTheLookCommand",
     {"Try the #p-LOOK#p+ command."},
     {{"Try the ", 0, 0, 0, 1, true}, {"LOOK", 0, 0, 1, 1, true}, {" command.", 0, 1, 0, 1}},
     {0, 0, 2}},
    {"EmptyLineAddsNothing", {""}, {}, {}},
    {"EmptyLineLeavesThePreviousItemAlone", {Long, ""}, {{Long, 0, 1}}, {}},
    {"LoneWMinusAddsNothingAndJoinsThePreviousItem",
     {Long, "#w-"},
     {{Long, 0, 0}},
     {1, 2, 0}},
    {"CommandsOnlyLineAddsNothing", {"#p-#W+"}, {}, {2, 1, 1}},
    {"TrailingCommandKeepsOnlyThePiece",
     {"Look here #p-"},
     {{"Look here ", 0, 0, 0, 1, true}},
     {0, 0, 1}},
    {"DoubleHashIsOneHash", {"Press ## to continue"}, {{"Press # to continue", 0, 1}}, {}},
    {"DoubleHashEscapesACommand", {"a##+b"}, {{"a#+b", 0, 1}}, {}},
    {"TripleHash", {"###"}, {{"##", 0, 1}}, {}},
    {"HashDigitStaysButCountsAsMarkup", {"Page #5 of the manual"}, {{"Page #5 of the manual", 0, 1}}, {}},
    {"ShortLineWithHashDigitNeverEndsByLength", {"Page #5"}, {{"Page #5", 0, 1}}, {}},
    {"HashCharHashStaysInTheText", {"a#x#b"}, {{"a#x#b", 0, 1}}, {}},
    {"TerminatorTooFarIsOrdinaryText", {"#ab+"}, {{"#ab+", 1, 1}}, {}},
    {"HashWithoutTerminatorIsOrdinaryText", {"end #"}, {{"end #", 1, 1}}, {}},
    {"NineteenCharactersEndTheLine", {"1234567890123456789"}, {{"1234567890123456789", 1, 1}}, {}},
    {"TwentyCharactersFlow", {"12345678901234567890"}, {{"12345678901234567890", 0, 1}}, {}},
    {"OneCharacterEndsItselfAndThePreviousItem",
     {Long, " "},
     {{Long, 1, 1}, {" ", 1, 1}},
     {}},
    {"ChildNodeInAutomaticModeEndsBothLines",
     {Long, Node("Child")},
     {{Long, 1, 1}, {"Child", 1, 1}},
     {}},
    {"ChildNodeWithALongTitleStillEndsItsLine",
     {Node("A child node with a long title")},
     {{"A child node with a long title", 1, 1}},
     {}},
    {"ChildNodeInParagraphModeFlows",
     {"#w+", Long, Node("Child")},
     {{Long, 0, 1}, {"Child", 0, 1}},
     {2, 1, 0}},
    {"ChildNodeTakesTheFontAndBreakModes",
     {"#W-", "#P-", Node("Child")},
     {{"Child", 1, 1, 1, 0}},
     {1, 2, 1}},
    {"LowerWPlusFlowsEvenOneCharacter",
     {"#w+", "short", "x"},
     {{"short", 0, 1}, {"x", 0, 1}},
     {2, 1, 0}},
    {"UpperWMinusEndsEveryLineAndStopsBreaking",
     {"#W-", Long, "short"},
     {{Long, 1, 1, 0, 0}, {"short", 1, 1, 0, 0}},
     {1, 2, 0}},
    {"UpperWPlus", {"#W+", "short"}, {{"short", 0, 1}}, {2, 1, 0}},
    {"LowerWMinus", {"#w-", "x"}, {{"x", 1, 1, 0, 0}}, {1, 2, 0}},
    {"LowerWDotBackToAutomatic", {"#w.", "short"}, {{"short", 1, 1}}, {0, 0, 2}, {1, 2, 2}},
    {"UpperWDotBackToAutomatic", {"#W.", Long}, {{Long, 0, 1, 1, 1}}, {0, 0, 1}, {2, 1, 1}},
    {"LowerPMinusFixedFont", {"#p-", "code"}, {{"code", 1, 1, 1, 1}}, {0, 0, 1}},
    {"UpperPMinusFixedFont", {"#P-", "code"}, {{"code", 1, 1, 1, 1}}, {0, 0, 1}},
    {"UpperPPlusProportional", {"#P+", "text"}, {{"text", 1, 1, 0, 1}}, {0, 0, 2}, {0, 0, 1}},
    {"LowerPPlusProportional", {"#p+", "text"}, {{"text", 0, 1, 0, 1}}, {2, 1, 2}, {2, 1, 1}},
    {"ModeAppliesToTheRestOfTheSameLine",
     {"abc#w-def"},
     {{"abc", 0, 0, 0, 1, true}, {"def", 1, 1, 0, 0}},
     {1, 2, 0}},
    {"OtherCommandsSplitButChangeNoMode",
     {"a#x.b#+c#q-d"},
     {{"a", 0, 0, 0, 1, true}, {"b", 0, 0, 0, 1, true}, {"c", 0, 0, 0, 1, true}, {"d", 0, 1}},
     {0, 0, 0}},
    {"OtherLettersAreNoModeCommands", {"#v+", "#q-"}, {}, {1, 2, 1}, {1, 2, 1}},
    // The commands-only line also joins "two" to what follows it.
    {"ModesHoldForLaterLines",
     {"#p-#w+", "one", "two", "#p+#w.", "three"},
     {{"one", 0, 1, 1, 1}, {"two", 0, 0, 1, 1}, {"three", 1, 1, 0, 1}},
     {0, 0, 2}},
};

// Holds no state of its own; each instance only reads its TMarkupCase through GetParam.
class Markup : public ::testing::TestWithParam<TMarkupCase> {};

TEST_P(Markup, AddLineGivesTheseItems) {
  const TMarkupCase& c = GetParam();
  // A fresh node per case, with no owner, so nothing carries over between cases.
  TMetaTextHunk node("node", nullptr, Kind::Hint);
  // Set before any AddLine, because the modes decide the flags of the very first item; see
  // LowerWDotBackToAutomatic, which starts from {1, 2, 2}.
  node.LineMode = static_cast<LineMode>(c.Before.Line);
  node.BreakMode = static_cast<BreakMode>(c.Before.Break);
  node.FontMode = static_cast<FontMode>(c.Before.Font);
  // Order matters, because modes set by one line hold for later lines and a later line can change
  // the flags of the item before it.
  for (const TInput& input : c.Inputs) {
    // A child is built with &node as its owner. Text lines start with no owner, so afterwards an
    // Owner of &node marks a piece split off before a command.
    if (input.IsNode)
      node.AddLine(new TMetaTextHunk(input.Text, &node, Kind::Subject));
    else
      node.AddLine(new THunkLine(input.Text, nullptr));
  }

  // ASSERT rather than EXPECT, so the loop below never indexes past the node's items.
  ASSERT_EQ(node.ItemCount(), c.Items.size());
  for (std::size_t i = 0; i < c.Items.size(); ++i) {
    SCOPED_TRACE("item " + std::to_string(i));
    const TZEBObject& item = *node.MaterializeItem(i);
    const TItem& want = c.Items[i];
    EXPECT_EQ(item.Text, want.Text);
    EXPECT_EQ(item.EndsLine, want.EndsLine);
    EXPECT_EQ(item.SpaceAfter, want.SpaceAfter);
    EXPECT_EQ(item.UseFixedFont, want.UseFixedFont);
    EXPECT_EQ(item.Wraps, want.Wraps);
    // No case here produces a rule, so every item must report IsRule 0.
    EXPECT_EQ(item.IsRule, 0);
    // Child nodes are skipped because they were constructed with &node as owner, so their Owner
    // says nothing about splitting.
    if (!item.IsNode()) {
      EXPECT_EQ(item.Owner, want.Piece ? &node : nullptr);
    }
  }
  // The extra parentheses keep the commas of the braced TModes from splitting the macro arguments.
  EXPECT_EQ((TModes{CodeNumber(node.LineMode), CodeNumber(node.BreakMode), CodeNumber(node.FontMode)}), c.After);
}

// Each instance is named after its case, so names in Cases must be unique and valid as test names.
INSTANTIATE_TEST_SUITE_P(Cases, Markup, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The rest of a line is the line object that was passed in; a line that held
// nothing but commands is deleted (checked under the sanitizers).
TEST(MarkupLines, RestOfALineIsTheObjectPassedIn) {
  TMetaTextHunk node("node", nullptr, Kind::Hint);
  // Splits into the piece "x" and the rest "rest".
  auto* line = new THunkLine("x#p-rest", nullptr);
  node.AddLine(line);
  ASSERT_EQ(node.ItemCount(), 2u);
  // The rest is the very object passed in, so AddLine rewrites its Text in place instead of making
  // a copy.
  EXPECT_EQ(node.MaterializeItem(1), line);
  EXPECT_EQ(line->Text, "rest");
  // A commands-only line adds no item, so the count stays at 2.
  node.AddLine(new THunkLine("#w-#p+", nullptr));
  EXPECT_EQ(node.ItemCount(), 2u);
}

// AddItem on its own: the split-piece and had-markup arguments.
TEST(MarkupAddItem, FlagsFromTheArguments) {
  struct TCase {
    const char* Name;
    std::string Text;
    bool SplitPiece, HadMarkup;
    bool Added;
    int EndsLine, SpaceAfter;
    // Expected EndsLine and SpaceAfter of the Long item added before the item under test.
    int PreviousEndsLine, PreviousSpaceAfter;
  };
  // Worked rows: "plain one character" adds "x" and also ends the line of Long (PreviousEndsLine
  // 1). "piece one character" adds "x" with no end or space and leaves Long at 0, 1. "empty piece
  // joins the previous item" adds nothing and clears Long's SpaceAfter. An empty rest after markup
  // or an empty line adds nothing and leaves Long as it was.
  const TCase cases[] = {
      {"plain short", "short", false, false, true, 1, 1, 0, 1},
      {"plain one character", "x", false, false, true, 1, 1, 1, 1},
      {"piece one character", "x", true, false, true, 0, 0, 0, 1},
      {"rest one character", "x", false, true, true, 0, 1, 0, 1},
      {"empty piece joins the previous item", "", true, false, false, 0, 0, 0, 0},
      {"empty piece after markup", "", true, true, false, 0, 0, 0, 1},
      {"empty line", "", false, false, false, 0, 0, 0, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TMetaTextHunk node("node", nullptr, Kind::Hint);
    // Baseline: a plain 31-character item gets EndsLine 0 and SpaceAfter 1.
    node.AddItem(new THunkLine(Long, nullptr), false, false);
    auto* item = new THunkLine(c.Text, nullptr);
    // Preset to the opposite of what the node's default modes give, so the checks below show that
    // AddItem overwrote both fields.
    item->Wraps = 0;
    item->UseFixedFont = 1;
    node.AddItem(item, c.SplitPiece, c.HadMarkup);
    ASSERT_EQ(node.ItemCount(), c.Added ? 2u : 1u);
    EXPECT_EQ(node.MaterializeItem(0)->EndsLine, c.PreviousEndsLine);
    EXPECT_EQ(node.MaterializeItem(0)->SpaceAfter, c.PreviousSpaceAfter);
    // A rejected item is not inspected any further.
    if (!c.Added) continue;
    EXPECT_EQ(item->EndsLine, c.EndsLine);
    EXPECT_EQ(item->SpaceAfter, c.SpaceAfter);
    EXPECT_EQ(item->Wraps, 1) << "set from the node's modes";
    EXPECT_EQ(item->UseFixedFont, 0) << "set from the node's modes";
  }
}

TEST(MarkupLongLines, ManyEscapesAndDigitsStayCorrect) {
  std::string line;
  std::string expected;
  // 20000 repetitions make a 140000-character line; each "a##b#5 " should come out as "a#b#5 ",
  // one character shorter.
  for (int i = 0; i < 20000; ++i) {
    line += "a##b#5 ";
    expected += "a#b#5 ";
  }
  TMetaTextHunk node("node", nullptr, Kind::Hint);
  node.AddLine(new THunkLine(line, nullptr));
  ASSERT_EQ(node.ItemCount(), 1u);
  EXPECT_EQ(node.MaterializeItem(0)->Text, expected);
  // Far longer than the short-line limit, so the single item flows instead of ending its line.
  EXPECT_EQ(node.MaterializeItem(0)->EndsLine, 0);
  EXPECT_EQ(node.MaterializeItem(0)->SpaceAfter, 1);
}

TEST(MarkupLongLines, ManyCommandsSplitIntoManyPieces) {
  const int pairs = 5000;
  std::string line;
  // Each pair "fN#p-pN#p+" yields the proportional piece "fN" and the fixed-font piece "pN", and
  // "end" is the final rest.
  for (int i = 0; i < pairs; ++i) line += "f" + std::to_string(i) + "#p-p" + std::to_string(i) + "#p+";
  line += "end";
  TMetaTextHunk node("node", nullptr, Kind::Hint);
  node.AddLine(new THunkLine(line, nullptr));
  // Two pieces per pair plus the rest: 2 * 5000 + 1 = 10001 items.
  ASSERT_EQ(node.ItemCount(), static_cast<std::size_t>(2 * pairs + 1));
  for (int i = 0; i < pairs; ++i) {
    const TZEBObject& fixedBefore = *node.MaterializeItem(2 * i);
    const TZEBObject& fixedAfter = *node.MaterializeItem(2 * i + 1);
    ASSERT_EQ(fixedBefore.Text, "f" + std::to_string(i));
    ASSERT_EQ(fixedBefore.UseFixedFont, 0);
    ASSERT_EQ(fixedAfter.Text, "p" + std::to_string(i));
    ASSERT_EQ(fixedAfter.UseFixedFont, 1);
  }
  // The final item is read through Items directly; "end" is the rest of the line and gets
  // SpaceAfter 1.
  EXPECT_EQ(node.Items.Materialize(node.Items.size() - 1)->Text, "end");
  EXPECT_EQ(node.Items.Materialize(node.Items.size() - 1)->SpaceAfter, 1);
  // The last command in the line is "#p+", so the node is left in the proportional font.
  EXPECT_EQ(node.FontMode, FontMode::Proportional);
}

}  // namespace
