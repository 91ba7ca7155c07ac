// The display control and the mouse: following links, and selecting text
// by dragging, Shift+click, double click (a word) and triple click (a
// line); the selection drawn in the palette's highlight colours and copied
// as plain text.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScrollArea>
#include <QStyleHints>

#include "display/piecepainter.h"
#include "display/stringcontrol.h"
#include "model/zebobject.h"

namespace {
// Whether two points lie closer than the platform's drag distance, measured as Manhattan length; a
// press that moves less than this stays a click.
bool Near(QPoint a, QPoint b) { return (a - b).manhattanLength() < QApplication::startDragDistance(); }
}  // namespace

// Follow is handed the control's current node, shown count, pieces and layouts each time before
// the selection is returned.
const TTextSelection& TStringControl::Selection() const {
  TextSelection.Follow(Node, ShownCount(), &Layout.Pieces(), Layouts);
  return TextSelection;
}

void TStringControl::SelectText(int anchor, int active) {
  // Called only for its Follow step, so that the old bounds read below match the present layout.
  Selection();
  const int oldStart = TextSelection.Start();
  const int oldEnd = TextSelection.End();
  TextSelection.Select(anchor, active);
  // An unchanged range repaints nothing and raises no event: reselecting 3..8 as 8..3 keeps Start
  // 3 and End 8, but moving a caret from 5,5 to 7,7 moves Start and counts as a change.
  if (TextSelection.Start() == oldStart && TextSelection.End() == oldEnd) return;
  update();
  // Screen readers are told the new start and end.
  QAccessibleTextSelectionEvent changed(this, TextSelection.Start(), TextSelection.End());
  QAccessible::updateAccessibility(&changed);
}

void TStringControl::CopySelection() {
  if (HasSelection()) QApplication::clipboard()->setText(SelectedText());
}

void TStringControl::PaintSelection(QPainter& painter, const TPieceStyle& style, std::size_t first, std::size_t end) {
  const TTextSelection& selection = Selection();
  if (selection.IsEmpty()) return;
  const TFontMeasure measure = TextMeasure();
  const QColor background = palette().color(QPalette::Highlight);
  const QColor foreground = palette().color(QPalette::HighlightedText);
  const std::vector<TWrapInfo>& pieces = Layout.Pieces();
  for (std::size_t i = first; i < end; ++i) {
    const TWrapInfo& piece = pieces[i];
    // Rules and pictures are never painted as selected.
    if (piece.Item->IsRule || piece.Item->KindCode() == Kind::PngObject) continue;
    const int start = selection.PieceStart(i);
    const int stop = start + static_cast<int>(piece.Length);
    // A piece whose end equals the selection's start, or whose start equals its end, holds no
    // selected character.
    if (stop <= selection.Start() || start >= selection.End()) continue;
    auto [left, right] = selection.PieceSpan(i, selection.Start(), selection.End(), measure);
    // The space to the next piece of the row is selected with it.
    if (selection.End() > stop && i + 1 < pieces.size() && pieces[i + 1].Rect.Top == piece.Rect.Top)
      right = std::max(right, pieces[i + 1].Rect.Left);
    PaintSelectedPart(painter, piece, style, left, right, background, foreground);
  }
}

void TStringControl::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Gesture.Pressed = true;
  Gesture.Dragged = false;
  Gesture.PressAt = at;
  // The link is remembered whatever the button; the release decides whether it opens.
  Gesture.PressedLink = LinkAt(at.x(), at.y());
  if (event->button() != Qt::LeftButton) return;  // the other buttons only follow links
  const int offset = Selection().OffsetAt(at, TextMeasure());
  // A third click is a press near the double click and within the double-click interval after it;
  // it selects the whole line.
  const bool third = Gesture.DoubleClicked && Near(at, Gesture.DoubleClickAt) &&
                     event->timestamp() - Gesture.DoubleClickTime <=
                         static_cast<std::uint64_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
  // Cleared at once, so a fourth press is treated as an ordinary one.
  Gesture.DoubleClicked = false;
  if (third) {
    const auto [start, stop] = TextSelection.LineAt(offset);
    SelectText(start, stop);
    // A line selection or a Shift+click does not also open the link it was pressed on.
    Gesture.PressedLink = -1;
  } else if (event->modifiers() & Qt::ShiftModifier) {
    // Shift keeps the anchor and moves only the active end to the press.
    SelectText(TextSelection.Anchor(), offset);
    Gesture.PressedLink = -1;
  } else {
    // A plain press collapses the selection to a caret, which becomes the anchor of any later drag
    // or Shift+click.
    SelectText(offset, offset);
  }
}

void TStringControl::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  Gesture.Pressed = true;
  Gesture.Dragged = false;
  // The first click of the two has followed the link already.
  Gesture.PressedLink = -1;
  if (event->button() != Qt::LeftButton) return;
  // The time and place are kept for the third-click test in mousePressEvent.
  Gesture.DoubleClicked = true;
  Gesture.DoubleClickTime = event->timestamp();
  Gesture.DoubleClickAt = at;
  const auto [start, stop] = Selection().WordAt(Selection().OffsetAt(at, TextMeasure()));
  SelectText(start, stop);
}

void TStringControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The cursor follows links on every move, whether or not a button is held.
  setCursor(LinkAt(at.x(), at.y()) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
  if (!Gesture.Pressed || !(event->buttons() & Qt::LeftButton)) return;
  // Moves within the drag distance of the press leave it a click; once Dragged is set, every move
  // extends the selection.
  if (!Gesture.Dragged && Near(at, Gesture.PressAt)) return;
  // Beyond the drag distance the press selects, a press on a link too.
  Gesture.Dragged = true;
  Gesture.PressedLink = -1;
  SelectText(TextSelection.Anchor(), Selection().OffsetAt(at, TextMeasure()));
  // Scrolls the enclosing area so that the point dragged to stays in view.
  if (ScrollBox != nullptr) ScrollBox->ensureVisible(at.x(), at.y(), 0, 0);
}

void TStringControl::mouseReleaseEvent(QMouseEvent* event) {
  const int link = Gesture.PressedLink;
  // Only a press that never became a drag can open a link.
  const bool click = Gesture.Pressed && !Gesture.Dragged;
  Gesture.Pressed = false;
  Gesture.PressedLink = -1;
  // The stored index is checked against the current link list, which a layout since the press may
  // have shortened.
  if (!click || link < 0 || link >= static_cast<int>(LinkList.size())) return;
  // A link opens where it was pressed and released.
  const QPoint at = event->position().toPoint();
  const int released = LinkAt(at.x(), at.y());
  TZEBObject* target = LinkList[static_cast<std::size_t>(link)].Target;
  // Compared by target, not by index: press and release on two link entries that lead to the same
  // node still open it.
  if (released >= 0 && LinkList[static_cast<std::size_t>(released)].Target == target) Activate(target);
}
