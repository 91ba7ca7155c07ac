// Selecting the text of a hint window with the mouse: dragging across lines,
// pieces and fonts, Shift+click, double and triple click, the selection
// drawn in the highlight colours, copied, given to screen readers, links
// that still open with a click, and hints not revealed that stay out of it.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

#include <QAccessible>
#include <QClipboard>
#include <QTest>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "model/zebobject.h"
#include "windowfixture.h"

using namespace wintest;

namespace {

// LongLine is long enough to wrap at the width OpenCastle sets. MouseSelections checks that "way"
// and "again" fall on different rows, and two cases build their expected text from this string
// with Between.
const char* const LongLine =
    "The long way round goes through the cellar, the kitchen, the garden, the orchard and the old stables behind the "
    "house, then back again to the moat.";

// Mouse events with their own times, so that clicks count as double or
// triple only when a case means them to.
class TMouse {
 public:
  // The pointer is only stored. Each event goes to this widget by sendEvent, synchronously, so its
  // effect can be checked as soon as the call returns.
  explicit TMouse(QWidget* target) : Target(target) {}

  // The event is placed at a widget-local point, with its global position from mapToGlobal, and is
  // stamped with Time, so the control judges click timing by this object's clock. button is the
  // one that changed and buttons the set held after the event, which is why a release passes
  // NoButton and a move passes LeftButton.
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons,
            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF local(at);
    QMouseEvent event(type, local, local, QPointF(Target->mapToGlobal(at)), button, buttons, modifiers);
    event.setTimestamp(Time);
    QApplication::sendEvent(Target, &event);
  }
  // The same button is passed as the one that changed and as the only one held.
  void Press(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonPress, at, button, button, modifiers);
  }
  void Release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }
  // Because it pauses first, a click is never taken as the second click of an earlier one.
  void Click(QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Pause();
    Press(at, modifiers);
    Release(at);
  }
  // Moves go to the midpoint and then to the end with only the left button held, so the control
  // sees movement before the release at to.
  void Drag(QPoint from, QPoint to) {
    Pause();
    Press(from);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Release(to);
  }
  // As the platform reports a double click: the second press comes with a
  // double-click event.
  void DoubleClick(QPoint at) {
    // Both presses are 50 ms apart, against the 10000 ms of Pause. The double-click event comes
    // between the second press and its release, as the platform sends it.
    Pause();
    Press(at);
    Release(at);
    Time += 50;
    Press(at);
    Send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    Release(at);
  }
  void TripleClick(QPoint at) {
    // The third click follows 50 ms after the double click's last press, at the same point.
    DoubleClick(at);
    QuickClick(at);
  }
  // A click soon after the last one.
  void QuickClick(QPoint at) {
    // There is no Pause here, so the time since the previous press is only 50 ms.
    Time += 50;
    Press(at);
    Release(at);
  }

 private:
  // Long enough that the next press starts a gesture of its own.
  void Pause() { Time += 10000; }

  QWidget* Target;
  // The clock is in milliseconds, starts at 100000 and only ever grows.
  std::uint64_t Time = 100000;
};

// The point of the control at the boundary before character k of the first
// piece that shows needle.
QPoint At(const TStringControl& control, const QString& needle, int k = 0) {
  // The x is the piece's left edge plus the measured width of the piece's text up to p + k. For
  // example, with needle "Ride", k = 4 and a piece starting "Ride the barrel", p is 0 and the
  // width is that of "Ride", giving the boundary after the word.
  const TFontMeasure measure = control.TextMeasure();
  for (const TWrapInfo& piece : control.Pieces()) {
    // Rules and empty pieces hold no text to find.
    if (piece.Item->IsRule || piece.Length == 0) continue;
    // Only the part of the item this piece shows is searched. A wrapped line has several pieces
    // with different Start values, so a needle split by a wrap is never found.
    const QString text = ItemText(*piece.Item).mid(piece.Start, piece.Length);
    const qsizetype p = text.indexOf(needle);
    if (p < 0) continue;
    // When p + k is 0 nothing is measured. UseFixedFont picks the measure of the fixed font, so
    // points in "OPEN DOOR" are placed correctly.
    const int width = p + k > 0 ? measure.TextWidth(QStringView(text).first(p + k), piece.Item->UseFixedFont != 0) : 0;
    // y is the middle of the piece's row, by integer division.
    return QPoint(piece.Rect.Left + width, (piece.Rect.Top + piece.Rect.Bottom) / 2);
  }
  // The test is marked as failed but goes on with the point (0, 0).
  ADD_FAILURE() << "no piece shows \"" << needle.toStdString() << "\"";
  return {};
}

class TextSelection : public WindowTest {
 protected:
  // Two plain lines, a line of three pieces in two fonts, a link, and a
  // line long enough to wrap.
  THintForm* OpenCastle() {
    // The node starts with two plain lines.
    TMetaTextHunk& node = MakeNode("Castle", Kind::Subject);
    AddText(node, "Find a barrel by the gate.");
    AddText(node, "Ride the barrel across.");
    // These three items share one line. "OPEN DOOR" is in the fixed font, SpaceAfter puts a space
    // after each of the first two, and only the last one ends the line, which is why expected
    // texts read "Type OPEN DOOR at the gate." as one line.
    for (const auto& [text, fixed, ends] : {std::tuple{"Type", false, false}, std::tuple{"OPEN DOOR", true, false},
                                            std::tuple{"at the gate.", false, true}}) {
      auto* line = new THunkLine(text, &node);
      line->UseFixedFont = fixed;
      line->SpaceAfter = !ends;
      line->EndsLine = ends;
      node.Append(line);
    }
    // Alpha is the link's node; tests read its Window to learn whether the link was opened.
    Alpha = &AddChild(node, "Alpha");
    AddText(node, LongLine);
    THintForm* form = Open(node);
    // Resize is given the current height and 400, and at that size the long line wraps. A later
    // test calls Resize with 250 in the same way.
    if (form != nullptr) form->Control()->Resize(form->Control()->height(), 400);
    return form;
  }

  TMetaTextHunk* Alpha = nullptr;
};

// Name names the instantiated test, Gesture drives the mouse, and Selected is the expected text,
// where empty means no selection at all.
struct TGestureCase {
  const char* Name;
  std::function<void(TMouse&, const TStringControl&)> Gesture;
  QString Selected;
};

// This lets gtest print a case by its name, since the std::function member has no printable form.
void PrintTo(const TGestureCase& c, std::ostream* out) { *out << c.Name; }

class MouseSelections : public TextSelection, public ::testing::WithParamInterface<TGestureCase> {};

TEST_P(MouseSelections, SelectTheTextBetweenTheirEnds) {
  const TGestureCase& c = GetParam();
  THintForm* form = OpenCastle();
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  // This is a precondition for DragOverAWrappedLine and TripleClickSelectsAWrappedLineWhole; if it
  // fails, neither case tests a wrap.
  ASSERT_NE(At(*control, "way").y(), At(*control, "again").y()) << "the long line wraps between the two words";
  TMouse mouse(control);
  c.Gesture(mouse, *control);
  Settle();
  EXPECT_EQ(control->SelectedText(), c.Selected);
  // An empty selection must count as none.
  EXPECT_EQ(control->HasSelection(), !c.Selected.isEmpty());
  // DragFromALinkSelects presses on "Alpha" itself, so this also checks that a drag from a link
  // does not open it.
  EXPECT_EQ(Alpha->Window, nullptr) << "no gesture of these opens the link";
}

// Between returns the text from the first occurrence of first to the end of the first occurrence
// of last, for example "way round ... back again" from LongLine.
QString Between(const char* text, const char* first, const char* last) {
  const QString all = QString::fromLatin1(text);
  const qsizetype from = all.indexOf(QLatin1String(first));
  // to is one past the last character of last.
  const qsizetype to = all.indexOf(QLatin1String(last)) + qsizetype(std::strlen(last));
  return all.mid(from, to - from);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, MouseSelections,
    ::testing::Values(
        TGestureCase{"DragAcrossTwoLines",
                     [](TMouse& m, const TStringControl& c) { m.Drag(At(c, "barrel"), At(c, "Ride", 4)); },
                     "barrel by the gate.\nRide"},
        TGestureCase{"DragBackwards",
                     [](TMouse& m, const TStringControl& c) { m.Drag(At(c, "Ride", 4), At(c, "barrel")); },
                     "barrel by the gate.\nRide"},
        TGestureCase{"DragAcrossPiecesAndFonts",
                     [](TMouse& m, const TStringControl& c) { m.Drag(At(c, "Type", 1), At(c, "at the gate", 6)); },
                     "ype OPEN DOOR at the"},
        TGestureCase{"DragOverAWrappedLine",
                     [](TMouse& m, const TStringControl& c) { m.Drag(At(c, "way"), At(c, "again", 5)); },
                     Between(LongLine, "way", "again")},
        TGestureCase{"DragPastTheEndSelectsToTheEnd",
                     [](TMouse& m, const TStringControl& c) {
                       // The bottom-right corner is past all text, so the selection runs to the
                       // end, including the final line break.
                       m.Drag(At(c, "moat"), QPoint(c.width() - 1, c.height() - 1));
                     },
                     "moat.\n"},
        TGestureCase{"DragFromALinkSelects",
                     [](TMouse& m, const TStringControl& c) { m.Drag(At(c, "Alpha", 2), At(c, "across")); },
                     "across.\nType OPEN DOOR at the gate.\nAl"},
        TGestureCase{"ShiftClickExtends",
                     [](TMouse& m, const TStringControl& c) {
                       // The plain click sets the anchor at the start of "barrel".
                       m.Click(At(c, "barrel"));
                       // Shift moves the free end to after "Ride" and keeps the anchor.
                       m.Click(At(c, "Ride", 4), Qt::ShiftModifier);
                     },
                     "barrel by the gate.\nRide"},
        TGestureCase{"ShiftClickMovesOnlyTheFreeEnd",
                     [](TMouse& m, const TStringControl& c) {
                       m.Click(At(c, "barrel"));
                       m.Click(At(c, "Ride", 4), Qt::ShiftModifier);
                       // The anchor stays at "barrel", so moving the free end before it selects
                       // "Find a ", the text between the new end and the anchor.
                       m.Click(At(c, "Find"), Qt::ShiftModifier);
                     },
                     "Find a "},
        TGestureCase{"ShiftClickAfterADrag",
                     [](TMouse& m, const TStringControl& c) {
                       m.Drag(At(c, "Ride"), At(c, "the barrel across"));
                       // The anchor is where the drag began, at "Ride", not where it ended.
                       m.Click(At(c, "OPEN", 4), Qt::ShiftModifier);
                     },
                     "Ride the barrel across.\nType OPEN"},
        TGestureCase{"DoubleClickSelectsAWord",
                     [](TMouse& m, const TStringControl& c) { m.DoubleClick(At(c, "barrel", 3)); }, "barrel"},
        TGestureCase{"DoubleClickInTheFixedFont",
                     [](TMouse& m, const TStringControl& c) { m.DoubleClick(At(c, "DOOR", 1)); }, "DOOR"},
        TGestureCase{"TripleClickSelectsALine",
                     [](TMouse& m, const TStringControl& c) { m.TripleClick(At(c, "the barrel across", 5)); },
                     "Ride the barrel across."},
        TGestureCase{"TripleClickSelectsAWrappedLineWhole",
                     [](TMouse& m, const TStringControl& c) { m.TripleClick(At(c, "again")); },
                     QString::fromLatin1(LongLine)},
        TGestureCase{"AQuickClickElsewhereIsNoTripleClick",
                     [](TMouse& m, const TStringControl& c) {
                       m.DoubleClick(At(c, "barrel", 3));
                       // This press is only 50 ms after the double click but at another point, so
                       // it is taken as a plain click that clears the word.
                       m.QuickClick(At(c, "Ride", 1));
                     },
                     ""},
        TGestureCase{"ASlowThirdClickIsNoTripleClick",
                     [](TMouse& m, const TStringControl& c) {
                       m.DoubleClick(At(c, "barrel", 3));
                       // Click pauses first, so even at the same point this is a fresh click that
                       // clears the selection.
                       m.Click(At(c, "barrel", 3));
                     },
                     ""},
        TGestureCase{"AClickClearsTheSelection",
                     [](TMouse& m, const TStringControl& c) {
                       m.Drag(At(c, "barrel"), At(c, "Ride", 4));
                       // A plain click without a drag leaves nothing selected.
                       m.Click(At(c, "gate"));
                     },
                     ""}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TLinkPressCase {
  const char* Name;
  int MoveBy;  // pixels to the right between press and release; -1: the drag distance
  bool Opens;
};

void PrintTo(const TLinkPressCase& c, std::ostream* out) { *out << c.Name; }

class LinkPresses : public TextSelection, public ::testing::WithParamInterface<TLinkPressCase> {};

TEST_P(LinkPresses, OpenOnReleaseUnlessTheMouseMovedAway) {
  const TLinkPressCase& c = GetParam();
  THintForm* form = OpenCastle();
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  // A MoveBy of -1 takes the platform's start-drag distance at run time, so the case moves exactly
  // that far.
  const int move = c.MoveBy >= 0 ? c.MoveBy : QApplication::startDragDistance();
  // The press is inside the link, after its "A".
  const QPoint press = At(*control, "Alpha", 1);
  const QPoint release = press + QPoint(move, 0);
  TMouse mouse(control);
  mouse.Press(press);
  EXPECT_EQ(Alpha->Window, nullptr) << "a link opens on release, not on the press";
  // A single move takes the mouse to the release point with the left button held.
  mouse.Send(QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
  mouse.Release(release);
  Settle();
  EXPECT_EQ(Alpha->Window != nullptr, c.Opens);
  // Exactly one thing happens: either the link opens, or the move becomes a selection.
  EXPECT_EQ(control->HasSelection(), !c.Opens) << control->SelectedText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Moves, LinkPresses,
                         ::testing::Values(TLinkPressCase{"StillMouse", 0, true},
                                           TLinkPressCase{"WithinTheDragDistance", 2, true},
                                           TLinkPressCase{"BeyondTheDragDistance", -1, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TextSelection, CtrlCCopiesTheSelectedTextAsPlainText) {
  THintForm* form = OpenCastle();
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  // The clipboard is filled first, so that a copy that never happened can be told apart from one
  // that did.
  QApplication::clipboard()->setText("before");
  // The drag ends after "OPEN" in the fixed font. The copy joins lines with line breaks and pieces
  // with spaces, as plain text.
  TMouse(control).Drag(At(*control, "barrel"), At(*control, "OPEN DOOR", 4));
  QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "barrel by the gate.\nRide the barrel across.\nType OPEN");

  // Without a selection the key is left to the window's own Copy.
  TMouse(control).Click(At(*control, "gate"));
  // The clipboard is filled again, because the first part of the test replaced its text.
  QApplication::clipboard()->setText("before");
  QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(TextSelection, SelectionIsDrawnInTheHighlightColoursAndOnlyThere) {
  THintForm* form = OpenCastle();
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  QPalette palette = control->palette();
  // The two colours are distinct, so pixels can be counted by exact match.
  const QColor highlight(200, 0, 0);
  const QColor highlighted(0, 200, 0);
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, highlighted);
  control->setPalette(palette);
  const QPoint from = At(*control, "barrel");
  // Offset 6 is the boundary after "barrel", so only that word is selected.
  const QPoint to = At(*control, "barrel", 6);
  TMouse(control).Drag(from, to);
  ASSERT_EQ(control->SelectedText(), "barrel");
  const QImage image = control->grab().toImage();
  // count scans the columns from left up to but not including right, across an 11-pixel band
  // around the row's middle, and counts the pixels that exactly match colour.
  const auto count = [&](int left, int right, const QColor& colour) {
    int found = 0;
    for (int x = left; x < right; ++x)
      for (int y = from.y() - 5; y <= from.y() + 5; ++y) found += image.pixelColor(x, y) == colour ? 1 : 0;
    return found;
  };
  // area is the number of pixels in that band under the word. For a word 40 pixels wide it is 440,
  // so more than 110 must be in the highlight colour.
  const int area = (to.x() - from.x()) * 11;
  EXPECT_GT(count(from.x(), to.x(), highlight), area / 4) << "the background of the selected word, between its letters";
  EXPECT_GT(count(from.x(), to.x(), highlighted), 0) << "the selected word's letters";
  // The scan runs from column 8 and stops one column short of the word, then below checks 60
  // columns after it.
  EXPECT_EQ(count(8, from.x() - 1, highlight), 0) << "the words before it";
  EXPECT_EQ(count(to.x() + 1, to.x() + 60, highlight), 0) << "the words after it";
}

TEST_F(TextSelection, AHintNotRevealedCanNeverBeSelectedOrCopied) {
  TMetaTextHunk& node = MakeNode("Where is the key?", Kind::Hint);
  AddText(node, "Look behind the door.");
  AddSeparator(node);
  AddText(node, "The key is under the mat.");
  THintForm* form = Open(node);
  ASSERT_NE(form, nullptr);
  // Only the first hint is revealed, so the text after the separator is hidden.
  ASSERT_EQ(form->HintsRevealed, 1);
  TStringControl* control = form->Control();
  const QPoint end(control->width() - 1, control->height() - 1);

  TMouse(control).Drag(At(*control, "behind"), end);
  // The drag to the corner stops at the end of the revealed text, two line breaks and nothing of
  // the hidden hint.
  EXPECT_EQ(control->SelectedText(), "behind the door.\n\n");
  // Nor does a screen reader reach past the revealed text.
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(control)->textInterface();
  ASSERT_NE(text, nullptr);
  // The offsets asked for run far past the text, yet the selection is cut off at the end of what
  // is revealed.
  text->setSelection(0, 0, 100000);
  EXPECT_EQ(control->SelectedText(), "Look behind the door.\n\n");
  QTest::keyClick(control, Qt::Key_C, Qt::ControlModifier);
  // Ctrl+C then copies no part of the hidden hint.
  EXPECT_FALSE(QApplication::clipboard()->text().contains("mat"));

  // Revealed, the hint can be selected; what was selected stays.
  form->HintButtonClick();
  Settle();
  // Revealing a hint does not change the selection.
  EXPECT_EQ(control->SelectedText(), "Look behind the door.\n\n");
  TMouse(control).Drag(At(*control, "behind"), QPoint(control->width() - 1, control->height() - 1));
  EXPECT_EQ(control->SelectedText(), "behind the door.\n\nThe key is under the mat.\n");
}

TEST_F(TextSelection, ScreenReadersGetAndSetTheSelectionAndFindCharacters) {
  THintForm* form = OpenCastle();
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(control)->textInterface();
  ASSERT_NE(text, nullptr);
  // Before any gesture, no selection is reported.
  EXPECT_EQ(text->selectionCount(), 0);

  TMouse(control).Drag(At(*control, "barrel"), At(*control, "Ride", 4));
  ASSERT_EQ(text->selectionCount(), 1);
  int start = -1;
  int end = -1;
  // Selection 0 is the only one. Its offsets index into the same text that text() returns.
  text->selection(0, &start, &end);
  EXPECT_EQ(text->text(start, end), "barrel by the gate.\nRide");
  EXPECT_EQ(text->cursorPosition(), end) << "the caret is where the drag ended";

  // Offsets 0 to 4 are "Find", because the accessible text begins with the first line.
  text->setSelection(0, 0, 4);
  EXPECT_EQ(control->SelectedText(), "Find");
  // Removing the selection through the interface also clears it in the control.
  text->removeSelection(0);
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_FALSE(control->HasSelection());
  // The offset is found in the accessible text itself, so the test does not depend on how lines
  // and pieces are joined.
  const int ride = static_cast<int>(text->text(0, text->characterCount()).indexOf("Ride"));
  text->addSelection(ride, ride + 4);
  EXPECT_EQ(control->SelectedText(), "Ride");
  text->selection(0, &start, &end);
  EXPECT_EQ(std::pair(start, end), std::pair(ride, ride + 4));

  // Where the characters are, and which is under a point.
  const QRect box = text->characterRect(ride);
  const QPoint before = control->mapToGlobal(At(*control, "Ride"));
  EXPECT_EQ(box.left(), before.x());
  EXPECT_TRUE(box.contains(QPoint(box.left(), before.y()))) << "the box is on the character's row";
  // QRect's right() is inclusive, so right() + 1 is the boundary after "R".
  EXPECT_EQ(box.right() + 1, control->mapToGlobal(At(*control, "Ride", 1)).x());
  // The box's centre lies in the character's left half, which is taken to be before the character,
  // giving the offset of "R".
  EXPECT_EQ(text->offsetAtPoint(box.center()), ride) << "the left half of a character is before it";
  EXPECT_EQ(text->offsetAtPoint(control->mapToGlobal(At(*control, "Ride", 2))), ride + 2);
  // The character before "Ride" is the previous line's break, which has no box.
  EXPECT_TRUE(text->characterRect(ride - 1).isEmpty()) << "a line's end is not drawn";

  // A new layout (a narrower window) keeps the selection on its words.
  control->Resize(control->height(), 250);
  EXPECT_EQ(control->SelectedText(), "Ride");
}

}  // namespace
