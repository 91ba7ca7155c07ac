/*
 * Draws a node's document inside a hint window's scroll box and turns its pieces into links that
 * can be clicked, stepped through with Tab and opened. The constructor decodes each picture of the
 * node. WrapTextFrom lays the document out, then BuildLinks rebuilds the link list and the two row
 * indexes, PieceRows and LinkRows, which paintEvent and LinkAt search instead of every piece.
 * Focused holds the selected link's target; painting, Tab stepping and Enter all share it, and the
 * focus boxes follow it. An overlay is drawn into its picture's decoded image once, and the record
 * of it keeps a repeat request from drawing it again.
 */
#include "display/stringcontrol.h"

#include <algorithm>

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include "display/controlaccessible.h"
#include "display/focusbox.h"
#include "settings/qtvalues.h"
#include "display/displaycontext.h"
#include "display/phrasemarks.h"
#include "display/piecepainter.h"
#include "display/regiontip.h"
#include "display/pngdecode.h"
#include "display/stringchild.h"
#include "display/tabkeys.h"
#include "display/textmeasure.h"
#include "display/zoom.h"
#include "model/datahunks.h"
#include "model/itemshunk.h"
#include "model/pngobject.h"
#include "settings/options.h"

namespace {
// The overlays drawn into a picture, each with its decoded image.
struct TDIBInfo {
  // The overlay drawn, kept so that DisplayOverlay can tell it has already been drawn.
  TOverlayHunk* Overlay;
  QImage Bitmap;
};

// Held in a picture's Overlays, so the records go with the picture when DeleteBitmaps resets it.
class TOverlayList : public TPictureData {
 public:
  std::vector<TDIBInfo> Records;
};

// Both fonts at the current zoom, so wrapping measures text the same way paintEvent draws it.
TFontMeasure Measure(const TOptions& options) {
  return TFontMeasure(ZoomedFont(options.MainFont, options.Zoom), ZoomedFont(options.FixedFont, options.Zoom));
}

bool IsFileEntry(const TZEBObject& item) { return item.KindCode() == Kind::FileInfo; }
}  // namespace

// What painting one piece needs, set up once per paint.

void TRowIndex::Reset(std::size_t reserve) {
  // The order of calls is Reset, then Add for each row in order, then Finish. First and End are
  // only valid after Finish.
  RunningBottom.clear();
  LowestTopFrom.clear();
  RunningBottom.reserve(reserve);
  LowestTopFrom.reserve(reserve);
}

void TRowIndex::Add(int top, int bottom) {
  // RunningBottom holds the largest bottom so far. It never decreases, so First can binary-search
  // it even when rows overlap or come out of order.
  RunningBottom.push_back(RunningBottom.empty() ? bottom : std::max(RunningBottom.back(), bottom));
  LowestTopFrom.push_back(top);
}

void TRowIndex::Finish() {
  // Turns each entry into the smallest top from that entry to the end. For example, tops 0, 20, 5
  // become 0, 5, 5, so the list no longer decreases, as upper_bound in End needs.
  for (std::size_t i = LowestTopFrom.size(); i-- > 1;)
    LowestTopFrom[i - 1] = std::min(LowestTopFrom[i - 1], LowestTopFrom[i]);
}

// Returns the first row whose running bottom reaches top, since every row before it ends above
// top. With rows (0,10), (5,30), (12,20), (40,50), First(25) is 1.
std::size_t TRowIndex::First(int top) const {
  return static_cast<std::size_t>(std::lower_bound(RunningBottom.begin(), RunningBottom.end(), top) -
                                  RunningBottom.begin());
}

// Returns one past the last row that can start at or above bottom, since every later row starts
// below it. For the rows above, End(35) is 3, so rows 1 and 2 are searched.
std::size_t TRowIndex::End(int bottom) const {
  return static_cast<std::size_t>(std::upper_bound(LowestTopFrom.begin(), LowestTopFrom.end(), bottom) -
                                  LowestTopFrom.begin());
}

TStringControl::TStringControl(TDisplayContext& context, QScrollArea* scrollBox, TItemsHunk* node, TStringForm* form)
    : QWidget(scrollBox), Context(context), ScrollBox(scrollBox), Form(form), Node(node) {
  InstallControlAccessibility();
  setFocusPolicy(Qt::StrongFocus);
  // The frame of a focused view without a selected link stays on the
  // view's edges: scrolling would move it with the text.
  if (scrollBox != nullptr) {
    for (QScrollBar* bar : {scrollBox->verticalScrollBar(), scrollBox->horizontalScrollBar()})
      connect(bar, &QScrollBar::valueChanged, this, [this] {
        // Only that case repaints: a selected link's box moves with the text.
        if (hasFocus() && Focused == nullptr) update();
      });
  }
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  Layout.Document = node;
  // The layout asks this for each picture's size: the decoded image at the current zoom, or an
  // empty size when the picture did not decode.
  Layout.ImageSize = [this](const TZEBObject& item) {
    const QImage* image = Picture(item);
    return image != nullptr ? Zoomed(image->size(), Context.Options().Zoom) : QSize();
  };
  const QRgb background = ToQColor(Context.Options().WindowBackColor).rgb();
  if (node != nullptr) {
    for (std::size_t i = 0; i < node->Items.size(); ++i) {
      TZEBObject* item = node->Items.ObjectAt(i);
      if (item == nullptr || item->KindCode() != Kind::PngObject) continue;
      auto* picture = static_cast<TPNGObject*>(item);
      // Pictures are decoded onto the window's background colour. A failed decode leaves Bitmap
      // null, which PicturesShown reports. Every picture starts with an empty overlay list.
      const QImage image = CreateDIB(Context.RootFileName(*picture), picture->DataOffset, background);
      picture->Bitmap = image.isNull() ? nullptr : std::make_unique<TPictureImage>(image);
      picture->Overlays = std::make_unique<TOverlayList>();
    }
  }
}

TStringControl::~TStringControl() = default;

TFontMeasure TStringControl::TextMeasure() const { return Measure(Context.Options()); }

void TStringControl::ClearDocument() {
  Node = nullptr;
  Layout.Document = nullptr;
  Layout.ClearPieces();
  LinkList.clear();
  Focused = nullptr;
  TextSelection.Clear();
}

QImage* TStringControl::Picture(const TZEBObject& item) const { return DecodedPicture(item); }

bool TStringControl::IsJustAGraphic() const { return ::IsJustAGraphic(Node); }

double TStringControl::StretchScale() const {
  // 0 means no stretching; callers test for stretch > 0.
  if (!IsJustAGraphic() || !Context.Options().StretchGraphics) return 0;
  const QImage* image = Picture(*Node->Items.ObjectAt(0));
  if (image == nullptr || image->width() <= 0 || image->height() <= 0) return 0;
  // Fits the picture inside an 8-pixel margin on each side, keeping its proportions. A 416 by 316
  // view and a 200 by 100 picture give min(2, 3) = 2.
  return std::min(double(width() - 16) / image->width(), double(height() - 16) / image->height());
}

// The parameters come height first. The width also becomes the layout's wrapping width.
void TStringControl::Resize(int height, int width) {
  Layout.LayoutWidth = width;
  WrapTextFrom(QSize(width, height));
}

void TStringControl::WrapText() { WrapTextFrom(size()); }

void TStringControl::WrapTextFrom(QSize base) {
  ++Layouts;
  Layout.StretchGraphics = Context.Options().StretchGraphics;
  const TFontMeasure measure = TextMeasure();
  const QSize size = Layout.WrapText(measure, base);
  // The widget takes the size the layout needs, so the scroll box's bars match the document.
  if (size != this->size()) resize(size);
  // Links derive from the pieces alone; building them here keeps clicks
  // and keys right even before the next paint.
  BuildLinks();
  FindPhraseMarks(measure);
  update();
}

void TStringControl::BuildLinks() {
  LinkList.clear();
  PieceRows.Reset(Layout.Pieces().size());
  // A stretched picture's hot regions grow with it, so they stay on what
  // they mark.
  const double stretch = StretchScale();
  const int zoom = Context.Options().Zoom;
  const auto scaled = [stretch, zoom](int at, int origin) {
    // Region coordinates are in picture pixels. When stretched, a region edge at 10 with stretch 2
    // lands at 8 + 20 = 28, where paintEvent draws it. Otherwise the edge is zoomed and offset by
    // the piece's corner.
    return stretch > 0 ? 8 + static_cast<int>(at * stretch) : origin + Zoomed(at, zoom);
  };
  for (const TWrapInfo& piece : Layout.Pieces()) {
    // A stretched picture fills the view, so its row is taken to reach the widget's bottom.
    PieceRows.Add(piece.Rect.Top, stretch > 0 ? height() : piece.Rect.Bottom);
    TZEBObject* item = piece.Item;
    if (item->IsRule) continue;
    if (item->KindCode() == Kind::PngObject) {
      for (const TRegion& region : static_cast<TPNGObject*>(item)->Regions) {
        const TRect rect{scaled(region.Left, piece.Rect.Left), scaled(region.Top, piece.Rect.Top),
                         scaled(region.Right, piece.Rect.Left), scaled(region.Bottom, piece.Rect.Top)};
        // Each hot region becomes its own link, marked InPicture and carrying the region's target.
        LinkList.push_back({rect, region.Target, true});
      }
    } else if (item->IsNode() || IsFileEntry(*item)) {
      // Nodes and file entries give one link per piece, so a target wrapped over several pieces
      // has several rectangles.
      LinkList.push_back({piece.Rect, item});
    }
  }
  PieceRows.Finish();
  LinkRows.Reset(LinkList.size());
  // LinkRows indexes the link rectangles for LinkAt, as PieceRows indexes the pieces for painting.
  for (const TLinkInfo& link : LinkList) LinkRows.Add(link.Rect.Top, link.Rect.Bottom);
  LinkRows.Finish();
}

void TStringControl::paintEvent(QPaintEvent* event) {
  if (PaintSuspended) return;
  // Set again below when a focused link's box is drawn; ClearBoxes uses it to decide whether a
  // repaint is needed.
  BoxesDrawn = false;
  const TOptions& options = Context.Options();
  QPainter painter(this);
  TPieceStyle style;
  style.MainFont = ZoomedFont(options.MainFont, options.Zoom);
  style.FixedFont = ZoomedFont(options.FixedFont, options.Zoom);
  const QFontMetrics mainMetrics(style.MainFont);
  style.LineHeight = mainMetrics.height();
  style.Baseline = mainMetrics.ascent();
  style.LinkColor = ToQColor(options.TextColor);
  style.TextColor = ToQColor(options.FontColor);
  style.RuleRight = width() - 16;
  style.FileEntriesAreLinks = true;
  style.Picture = [](const TZEBObject& item) {
    const QImage* image = DecodedPicture(item);
    return image != nullptr ? *image : QImage();
  };
  // A lone picture stretched to the window, when the settings say so.
  const double stretch = StretchScale();
  const int zoom = options.Zoom;
  // This must agree with StretchScale and BuildLinks: a stretched picture sits at (8, 8) scaled by
  // stretch, otherwise at the piece's corner at its zoomed size.
  style.PictureRect = [stretch, zoom](const QImage& image, const TRect& r) {
    if (stretch > 0)
      return QRect(8, 8, static_cast<int>(image.width() * stretch), static_cast<int>(image.height() * stretch));
    return QRect(QPoint(r.Left, r.Top), Zoomed(image.size(), zoom));
  };
  // Any zoom other than 100 scales pictures, so smooth scaling is turned on.
  if (zoom != 100) painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setFont(style.MainFont);

  // Only the pieces that meet the area to repaint.
  const QRect exposed = event->rect();
  const std::vector<TWrapInfo>& pieces = Layout.Pieces();
  // A stretched picture paints every piece without the row index. Otherwise only the rows from
  // First to End of the exposed area are painted.
  const std::size_t first = stretch > 0 ? 0 : PieceRows.First(exposed.top());
  const std::size_t end = stretch > 0 ? pieces.size() : std::min(pieces.size(), PieceRows.End(exposed.bottom()));
  // Phrase marks are painted first, so the text is drawn over them.
  PaintPhraseMarks(painter, PhraseMarks, exposed);
  for (std::size_t i = first; i < end; ++i) PaintPiece(painter, pieces[i], style);
  PaintSelection(painter, style, first, end);

  if (!hasFocus()) return;
  // Every rectangle of the focused target gets a box, widened by 3 pixels on each side. Links
  // inside a picture use the region style.
  for (const TLinkInfo& link : LinkList) {
    if (link.Target != Focused || Focused == nullptr) continue;
    const QRect box(link.Rect.Left - 3, link.Rect.Top, link.Rect.Width() + 6, link.Rect.Height());
    link.InPicture ? DrawRegionFocusBox(painter, box) : DrawFocusBox(painter, box);
    BoxesDrawn = true;
  }
  // With no link selected (a new window, or one focused by a click), the
  // view itself shows that it has the keyboard.
  if (!BoxesDrawn) DrawFocusBox(painter, visibleRegion().boundingRect());
}

void TStringControl::DrawBoxes(bool scroll) {
  if (!hasFocus()) return;
  // Without scroll, this only repaints.
  if (scroll && ScrollBox != nullptr) {
    // The focused link's rectangles, if it has any: without one there is
    // nothing to bring into view.
    bool found = false;
    int top = 0;
    int bottom = 0;
    // The box's top and bottom span all rectangles of the focused target.
    for (const TLinkInfo& link : LinkList) {
      if (link.Target != Focused || Focused == nullptr) continue;
      top = found ? std::min(top, link.Rect.Top) : link.Rect.Top;
      bottom = found ? std::max(bottom, link.Rect.Bottom) : link.Rect.Bottom;
      found = true;
    }
    if (!found) {
      update();
      return;
    }
    QScrollBar* bar = ScrollBox->verticalScrollBar();
    // Scrolls up just enough to show the top, then down just enough to show the bottom, so a link
    // taller than the view ends with its bottom shown. With the bar at 100, a 200-high view and a
    // link from 250 to 320, the bar goes to 120.
    if (top < bar->value()) bar->setValue(top);
    const int clientHeight = ScrollBox->viewport()->height();
    if (bar->value() < bottom - clientHeight) bar->setValue(bottom - clientHeight);
  }
  update();
}

bool TStringControl::FocusedLinkInView() const {
  const QRect view = visibleRegion().boundingRect();
  // An empty QRect never intersects anything, so zero-sized links count as at least 1 pixel wide
  // and high.
  for (const TLinkInfo& link : LinkList)
    if (link.Target == Focused &&
        view.intersects(QRect(link.Rect.Left, link.Rect.Top, std::max(link.Rect.Width(), 1), std::max(link.Rect.Height(), 1))))
      return true;
  return false;
}

void TStringControl::ClearBoxes() {
  // A repaint is only needed while focus boxes are on screen.
  if (BoxesDrawn && hasFocus()) update();
}

void TStringControl::StepTab(bool back, bool fromTheEnds) {
  // i is the first link of the focused target, or 0 when none is focused.
  int i = 0;
  for (std::size_t k = 0; k < LinkList.size(); ++k)
    if (LinkList[k].Target == Focused) {
      i = static_cast<int>(k);
      break;
    }
  ClearBoxes();
  if (fromTheEnds) {
    // -2 tells LastTab to start at the last link without leaving for the hint button.
    back ? LastTab(-2) : NextTab(0);
  } else {
    back ? LastTab(i - 1) : NextTab(i + 1);
  }
  DrawBoxes(true);
}

TZEBObject* TStringControl::NextTab(int start) {
  TZEBObject* old = Focused;
  Focused = nullptr;
  // Links with the old target are skipped, so a target spread over several pieces is left in one
  // step.
  for (int i = std::max(start, 0); i < static_cast<int>(LinkList.size()); ++i) {
    if (LinkList[i].Target != old) {
      Focused = LinkList[i].Target;
      break;
    }
  }
  // Running past the last link moves the focus to the form's hint button, unless the search
  // started at 0. With no links, Tab reaches this as NextTab(1) and so goes to the button.
  if (Focused == nullptr && start != 0 && Form != nullptr) Form->FocusHintButton();
  return Focused;
}

TZEBObject* TStringControl::LastTab(int start) {
  TZEBObject* old = Focused;
  Focused = nullptr;
  const int last = static_cast<int>(LinkList.size()) - 1;
  // Running off the front goes to the hint button only when the search started below the last
  // link. From -2, or from -1 on an empty list, the focus stays.
  const bool fromLast = start == -2 || start == last;
  if (start == -2) start = last;
  for (int i = std::min(start, last); i >= 0; --i) {
    if (LinkList[i].Target != old) {
      Focused = LinkList[i].Target;
      break;
    }
  }
  if (Focused == nullptr && !fromLast && Form != nullptr) Form->FocusHintButton();
  return Focused;
}

void TStringControl::Activate(TZEBObject* target) {
  if (target == nullptr) return;
  // While a phrase list is shown, a link opens its listed row instead of the target itself.
  if (!ListedPhrase.isEmpty()) {
    OpenListedRow(*target);
    return;
  }
  target->Open(Context);
}

int TStringControl::LinkAt(int x, int y) const {
  // The row index narrows the search to links whose rows can hold y. The first rectangle
  // containing the point, edges included, wins.
  const std::size_t end = std::min(LinkList.size(), LinkRows.End(y));
  for (std::size_t i = LinkRows.First(y); i < end; ++i)
    if (LinkList[i].Rect.ContainsInclusive(x, y)) return static_cast<int>(i);
  return -1;
}

void TStringControl::ScrollBy(int dx, int dy) {
  if (ScrollBox == nullptr || (dx == 0 && dy == 0)) return;
  // Repaints around the scroll so the view frame is redrawn for the new visible area.
  // DrawBoxes(false) does not scroll again.
  ClearBoxes();
  ScrollBox->horizontalScrollBar()->setValue(ScrollBox->horizontalScrollBar()->value() + dx);
  ScrollBox->verticalScrollBar()->setValue(ScrollBox->verticalScrollBar()->value() + dy);
  DrawBoxes(false);
}

bool TStringControl::ScrollWithKey(int key) {
  const int page = ScrollBox != nullptr ? ScrollBox->viewport()->height() : 0;
  QScrollBar* vertical = ScrollBox != nullptr ? ScrollBox->verticalScrollBar() : nullptr;
  switch (key) {
    case Qt::Key_PageUp:
      ScrollBy(0, -page);
      break;
    case Qt::Key_PageDown:
      ScrollBy(0, page);
      break;
    case Qt::Key_Home:
      // Home scrolls back by the current value, to the top. End scrolls by the maximum, which the
      // scroll bar clamps to its end.
      if (vertical != nullptr) ScrollBy(0, -vertical->value());
      break;
    case Qt::Key_End:
      if (vertical != nullptr) ScrollBy(0, vertical->maximum());
      break;
    case Qt::Key_Up:
      // Arrow keys move 10 pixels. Other keys return false so that callers can pass them on.
      ScrollBy(0, -10);
      break;
    case Qt::Key_Down:
      ScrollBy(0, 10);
      break;
    case Qt::Key_Left:
      ScrollBy(-10, 0);
      break;
    case Qt::Key_Right:
      ScrollBy(10, 0);
      break;
    default:
      return false;
  }
  return true;
}

void TStringControl::keyPressEvent(QKeyEvent* event) {
  // Without a selection, Ctrl+C falls through to the default handler.
  if (event->matches(QKeySequence::Copy) && HasSelection()) {
    CopySelection();
    event->accept();
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Only a link whose focus box the user can see is opened; a selected
      // link scrolled out of view is first brought back into it.
      if (Focused != nullptr) {
        if (FocusedLinkInView()) {
          Activate(Focused);
        } else {
          DrawBoxes(true);
        }
      }
      break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Nothing selected yet (the focus came by a click or a new window):
      // Tab starts at the first link, Shift+Tab at the last.
      StepTab(IsBackTab(*event), Focused == nullptr && !LinkList.empty());
      break;
    case Qt::Key_Escape:
      if (Form != nullptr) Form->CloseWindow();
      break;
    case Qt::Key_Space:
      // Space works like a click on the hint button.
      if (Form != nullptr) Form->HintButtonClick();
      break;
    default:
      if (ScrollWithKey(event->key())) break;
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

bool TStringControl::event(QEvent* event) {
  // With a selection, Ctrl+C copies it here instead of the whole window.
  if (event->type() == QEvent::ShortcutOverride && HasSelection() &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
    // Accepting the override makes Qt deliver Ctrl+C here as a key press, so no shortcut elsewhere
    // takes it.
    event->accept();
    return true;
  }
  // Tab and Shift+Tab step through the links instead of moving the focus.
  if (QKeyEvent* tab = TabKeyPress(event)) {
    keyPressEvent(tab);
    return true;
  }
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    // The event counts as handled either way. Without a region tip, any tip already shown is
    // hidden.
    if (!ShowRegionTip(help->pos(), help->globalPos())) {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

// Qt's own Tab handling never moves the focus out; the links and the hint button decide where it
// goes.
bool TStringControl::focusNextPrevChild(bool) { return false; }

void TStringControl::focusInEvent(QFocusEvent* event) {
  // Repaints so the focus frame or box appears or disappears.
  update();
  QWidget::focusInEvent(event);
}

void TStringControl::focusOutEvent(QFocusEvent* event) {
  update();
  QWidget::focusOutEvent(event);
}

bool TStringControl::DisplayOverlay(TOverlayHunk& overlay) {
  if (overlay.Owner == nullptr || overlay.Owner->KindCode() != Kind::PngObject) return false;
  auto& picture = *static_cast<TPNGObject*>(overlay.Owner);
  // DeleteBitmaps drops the list, so it is made again here when missing.
  if (!picture.Overlays) picture.Overlays = std::make_unique<TOverlayList>();
  auto& records = static_cast<TOverlayList&>(*picture.Overlays).Records;
  // An overlay is drawn only once, because drawing changes the base picture itself.
  for (const TDIBInfo& record : records)
    if (record.Overlay == &overlay) return true;  // already drawn
  // Only an overlay drawn into a picture is recorded: one that could not be
  // decoded, or had no picture to go into, is tried again at the next
  // request and leaves no record behind.
  QImage* base = Picture(picture);
  if (base == nullptr) return false;
  const QRgb background = ToQColor(Context.Options().WindowBackColor).rgb();
  QImage image = CreateDIB(Context.RootFileName(overlay), overlay.DataOffset, background);
  if (image.isNull()) return false;
  DrawOverlay(*base, image, overlay.X, overlay.Y);
  records.push_back({&overlay, std::move(image)});
  update();
  return true;
}

bool TStringControl::PicturesShown() const {
  // A window with no node counts as showing its pictures.
  if (Node == nullptr) return true;
  for (const TItemView item : Node->Items)
    if (item.Object != nullptr && item.Object->KindCode() == Kind::PngObject && Picture(*item.Object) == nullptr)
      return false;
  return true;
}

void TStringControl::DeleteBitmaps() {
  if (Node == nullptr) return;
  for (std::size_t i = 0; i < Node->Items.size(); ++i) {
    TZEBObject* item = Node->Items.ObjectAt(i);
    if (item == nullptr || item->KindCode() != Kind::PngObject) continue;
    auto* picture = static_cast<TPNGObject*>(item);
    // The images and overlay records are gone until a new constructor decodes the pictures again
    // or DisplayOverlay makes a new list.
    picture->Bitmap.reset();
    picture->Overlays.reset();
  }
}

bool TStringControl::ShowRegionTip(const QPoint& at, const QPoint& globalAt) {
  const int link = LinkAt(at.x(), at.y());
  // Only regions inside a picture that have a target get a tip, and only when RegionTip finds text
  // for it.
  if (link < 0 || !LinkList[link].InPicture || LinkList[link].Target == nullptr) return false;
  const QString tip = RegionTip(*LinkList[link].Target);
  if (tip.isEmpty()) return false;
  // Passing the region's rectangle makes Qt hide the tip once the pointer leaves the region.
  QToolTip::showText(globalAt, tip, this, LinkList[link].Rect.ToQRect());
  return true;
}
