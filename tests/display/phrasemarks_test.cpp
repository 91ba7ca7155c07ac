// The found phrase marked where a window shows it: the rectangles over its
// letters in laid-out text, across pieces and lines, in any letter case, and
// never in a hint that is not revealed.

#include <gtest/gtest.h>

#include <cctype>

#include "display/phrasemarks.h"
#include "display/textmeasure.h"
#include "model/datahunks.h"
#include "model/metatexthunk.h"
#include "model/search.h"
#include "support/flaggedlines.h"
#include "windowfixture.h"

namespace {

// Every character 7 px in the main font and 8 px in the fixed font.
class TSevenPixels : public TTextMeasure {
 public:
  int TextWidth(QStringView text, bool fixedFont) const override {
    return static_cast<int>(text.size()) * (fixedFont ? 8 : 7);
  }
  int AverageCharWidth(bool fixedFont) const override { return fixedFont ? 8 : 7; }
  int LineHeight() const override { return 16; }
};

struct TLine {
  const char* Text;
  unsigned Flags;
};

struct TMarkCase {
  const char* Why;
  std::vector<TLine> Lines;
  int Width;  // of the layout
  const char* Phrase;
  std::vector<TRect> Marks;
};

void PrintTo(const TMarkCase& c, std::ostream* out) { *out << c.Why; }

// Layout: margin 8, reserve 16, lines 16 px high from y 8.
const TMarkCase MarkCases[] = {
    {"one place in a line", {{"Pull the lever twice.", Wrap | Ends}}, 400, "lever",
     {{8 + 9 * 7, 8, 8 + 14 * 7, 24}}},
    {"letters a to z in any case, every place", {{"Lever, LEVER and lever.", Wrap | Ends}}, 400, "lEvEr",
     {{8, 8, 8 + 5 * 7, 24}, {8 + 7 * 7, 8, 8 + 12 * 7, 24}, {8 + 17 * 7, 8, 8 + 22 * 7, 24}}},
    // Room 76 px: "aaa bbb" on the first line, "ccc ddd" on the second.
    {"over a line break: one rectangle on each line", {{"aaa bbb ccc ddd", Wrap | Ends}}, 100, "bbb ccc",
     {{8 + 4 * 7, 8, 8 + 7 * 7, 24}, {8, 24, 8 + 3 * 7, 40}}},
    {"over two items on one line", {{"the golden", Wrap | Space}, {"key opens it", Wrap | Ends}}, 400, "golden key",
     {{8 + 4 * 7, 8, 8 + 10 * 7, 24}, {8 + 11 * 7, 8, 8 + 14 * 7, 24}}},
    {"two items that touch read as one word", {{"gold", Wrap}, {"en key", Wrap | Ends}}, 400, "golden",
     {{8, 8, 8 + 4 * 7, 24}, {8 + 4 * 7, 8, 8 + 6 * 7, 24}}},
    {"the fixed font's widths", {{"type XYZZY here", Fixed | Ends}}, 400, "xyzzy", {{8 + 5 * 8, 8, 8 + 10 * 8, 24}}},
    {"nothing found", {{"Pull the lever twice.", Wrap | Ends}}, 400, "gate", {}},
    {"a blank phrase marks nothing", {{"a b", Wrap | Ends}}, 400, " ", {}},
};

}  // namespace

class PhraseMarks : public ::testing::TestWithParam<TMarkCase> {};

TEST_P(PhraseMarks, CoverThePhrasesLetters) {
  const TMarkCase& c = GetParam();
  TMetaTextHunk document("Document", nullptr, Kind::Subject);
  for (const TLine& line : c.Lines) AppendFlaggedLine(document, line.Text, line.Flags);
  TSevenPixels measure;
  TTextLayout layout;
  layout.Document = &document;
  layout.ShownCount = static_cast<int>(document.ItemCount());
  layout.LayoutWidth = c.Width;
  layout.WrapText(measure, QSize(c.Width, 100));
  EXPECT_EQ(PhraseRects(layout.Pieces(), c.Phrase, measure), c.Marks);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhraseMarks, ::testing::ValuesIn(MarkCases),
                         [](const auto& info) {
                           std::string name;
                           for (const char* c = info.param.Why; *c != 0; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

// ---- through the windows --------------------------------------------------------

namespace {

class FoundPhraseWindows : public WindowTest {
 protected:
  // A game whose question has two hints, and a chapter of many questions
  // whose last one is far below the first screen.
  TItemsHunk* LoadGame() {
    std::vector<TWHunkPtr> many;
    for (int i = 1; i <= 80; ++i) many.push_back(Hint("Question number " + std::to_string(i), {"Answer."}));
    many.push_back(Hint("Where is the silver bell?", {"In the tower."}));
    THintFileWriter writer;
    writer.Hunks = {Subject("Game", {Subject("Chapter", {Hint("How do I open the gate?",
                                                                {"Look at the lever.", "-", "Pull the lever twice."})}),
                                     Subject("Long chapter", std::move(many))})};
    return Load(writer);
  }

  // Find in File's results window for the phrase, as the shell shows it.
  TStringForm* ShowResults(TItemsHunk& root, const std::string& phrase) {
    TFindResult found = FindInFile(root, phrase);
    EXPECT_TRUE(found.Found);
    TStringForm* results = ShowHintWindow(Context, *found.Results.release(), true);
    results->Control()->ListedPhrase = QString::fromStdString(phrase);
    return results;
  }

  // Opens the last link of the results' first row, as a click on it does.
  THintForm* OpenFirstRow(TStringForm& results, const THunk& expected) {
    const std::vector<TLinkInfo>& links = results.Control()->Links();
    TZEBObject* last = nullptr;
    for (const TLinkInfo& link : links)
      if (link.Rect.Top == links.front().Rect.Top) last = link.Target;
    EXPECT_NE(last, nullptr);
    if (last == nullptr) return nullptr;
    wintest::Click(results.Control(), wintest::Centre(wintest::LinksTo(*results.Control(), last).front().Rect));
    wintest::Settle();
    EXPECT_EQ(results.Control()->FocusTarget(), last) << "the row opened stays selected";
    return wintest::FormOf(expected);
  }

  // The game in a window area, searched for the phrase; the first row
  // opened, which names the node titled so.
  THintForm* OpenFound(const std::string& phrase, const std::string& title) {
    UseArea();
    Root = LoadGame();
    if (Root == nullptr) return nullptr;
    TStringForm* results = ShowResults(*Root, phrase);
    THunk* node = Root->FindByTitle(title);
    EXPECT_NE(node, nullptr) << title;
    return node != nullptr ? OpenFirstRow(*results, *node) : nullptr;
  }

  TItemsHunk* Root = nullptr;
  std::vector<std::string> Notes;
};

}  // namespace

TEST_F(FoundPhraseWindows, ARowOpensItsWindowWithThePhraseMarked) {
  THintForm* form = OpenFound("LEVER", "How do I open the gate?");
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  EXPECT_EQ(control->PhraseMarked(), "LEVER");
  // The first hint is shown: "Look at the lever." has one place.
  ASSERT_EQ(control->PhraseMarkRects().size(), 1u);
  const TRect mark = control->PhraseMarkRects()[0];
  ASSERT_FALSE(control->Pieces().empty());
  const TRect line = control->Pieces()[0].Rect;
  EXPECT_EQ(mark.Top, line.Top);
  EXPECT_GT(mark.Left, line.Left);
  EXPECT_LT(mark.Right, line.Right);
  EXPECT_GT(mark.Width(), 0);
  // The marks are painted under the text.
  const QImage shot = control->grab().toImage();
  EXPECT_EQ(shot.pixelColor(mark.Left + 1, mark.Bottom - 2), PhraseMarkColor());
  EXPECT_NE(shot.pixelColor(line.Left + 1, line.Bottom - 2), PhraseMarkColor());

  // Another window opened by hand marks nothing.
  THunk* other = Root->FindByTitle("Where is the silver bell?");
  ASSERT_NE(other, nullptr);
  other->Open(Context);
  ASSERT_NE(wintest::FormOf(*other), nullptr);
  EXPECT_TRUE(wintest::FormOf(*other)->Control()->PhraseMarkRects().empty());
}

TEST_F(FoundPhraseWindows, APhraseInAHintNotRevealedRevealsNothingAndShowsOnceRevealed) {
  Context.ShowStatus = [this](const std::string& text) { Notes.push_back(text); };
  THintForm* form = OpenFound("twice", "How do I open the gate?");
  ASSERT_NE(form, nullptr);
  // The row points at the question; its window shows the first hint only.
  EXPECT_EQ(form->HintsRevealed, 1);
  for (const TWrapInfo& piece : form->Control()->Pieces())
    EXPECT_EQ(ItemText(*piece.Item).indexOf("twice"), -1) << "a hidden hint was laid out";
  EXPECT_TRUE(form->Control()->PhraseMarkRects().empty());
  EXPECT_EQ(Notes, std::vector<std::string>{HiddenPhraseNote});

  // The user reveals the next hint: its place is marked then.
  form->HintButtonClick();
  wintest::Settle();
  EXPECT_EQ(form->HintsRevealed, 2);
  EXPECT_EQ(form->Control()->PhraseMarkRects().size(), 1u);
}

TEST_F(FoundPhraseWindows, TheFirstPlaceIsScrolledIntoView) {
  // The chapter holds the phrase in the title of its last question.
  THintForm* form = OpenFound("silver bell", "Long chapter");
  ASSERT_NE(form, nullptr);
  wintest::Settle();
  ASSERT_EQ(form->Control()->PhraseMarkRects().size(), 1u);
  const TRect mark = form->Control()->PhraseMarkRects()[0];
  QScrollBar* bar = wintest::VerticalBar(form);
  EXPECT_GT(bar->value(), 0);
  EXPECT_GE(mark.Top, bar->value());
  EXPECT_LE(mark.Bottom, bar->value() + form->ScrollBox()->viewport()->height());
}
