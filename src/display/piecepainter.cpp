/*
 * Each piece is drawn by its item's kind. A rule is a stroked line at half the line height. A
 * picture comes from the style's two callbacks. Text is drawn on the baseline in the item's font
 * and colour, whole or in runs. PaintSelectedPart reuses PaintPiece with a copy of the style whose
 * text colours are the foreground, clipped to the selected span over a filled background.
 */
#include "display/piecepainter.h"

#include <QFontMetrics>
#include <QPainter>

#include "display/textlayout.h"
#include "display/textmeasure.h"
#include "model/zebobject.h"

void PaintPiece(QPainter& painter, const TWrapInfo& piece, const TPieceStyle& style) {
  const TZEBObject& item = *piece.Item;
  const TRect& r = piece.Rect;
  if (item.IsRule) {
    // A stroked line, not a filled band: viewers draw lines of one width
    // alike wherever they fall, where they round a band's edges apart.
    QPen pen(style.TextColor);
    // At width 0 the pen keeps its default width. A flat cap keeps a wide rule from reaching past
    // its two ends.
    if (style.RuleWidth > 0) {
      pen.setWidthF(style.RuleWidth);
      pen.setCapStyle(Qt::FlatCap);
    }
    painter.setPen(pen);
    // The rule runs from the piece's left edge to the style's right edge, not to the piece's own
    // right. Example: Top 100 and LineHeight 17 put it at y = 108.
    painter.drawLine(r.Left, r.Top + style.LineHeight / 2, style.RuleRight, r.Top + style.LineHeight / 2);
    return;
  }
  if (item.KindCode() == Kind::PngObject) {
    // Picture and PictureRect must both be set before picture pieces are painted, since calling an
    // empty std::function throws.
    const QImage image = style.Picture(item);
    if (!image.isNull()) painter.drawImage(style.PictureRect(image, r), image);
    return;
  }
  const QFont& font = item.UseFixedFont ? style.FixedFont : style.MainFont;
  painter.setFont(font);
  // Nodes always take the link colour; file entries take it only when the style asks.
  const bool link = item.IsNode() || (style.FileEntriesAreLinks && item.KindCode() == Kind::FileInfo);
  painter.setPen(link ? style.LinkColor : style.TextColor);
  const QString text = ItemText(item).mid(piece.Start, piece.Length);
  if (style.RunLength <= 0) {
    painter.drawText(QPoint(r.Left, r.Top + style.Baseline), text);
    return;
  }
  // The metrics follow the painter's device, so widths fit the printer's resolution as well as the
  // screen's.
  const QFontMetrics metrics(font, painter.device());
  const bool fixed = item.UseFixedFont != 0;
  int x = r.Left;
  // Example: 25 characters with RunLength 10 go out as runs of 10, 10 and 5, each starting where
  // the previous one's width ends.
  for (qsizetype at = 0; at < text.size(); at += style.RunLength) {
    const QString run = text.mid(at, style.RunLength);
    painter.drawText(QPoint(x, r.Top + style.Baseline), run);
    x += style.RunMeasure != nullptr ? style.RunMeasure->TextWidth(run, fixed) : metrics.horizontalAdvance(run);
  }
}

void PaintSelectedPart(QPainter& painter, const TWrapInfo& piece, const TPieceStyle& style, int left, int right,
                       const QColor& background, const QColor& foreground) {
  if (right <= left) return;
  const QRect part(left, piece.Rect.Top, right - left, piece.Rect.Height());
  painter.save();
  painter.fillRect(part, background);
  painter.setClipRect(part);
  TPieceStyle selected = style;
  selected.LinkColor = foreground;
  selected.TextColor = foreground;
  PaintPiece(painter, piece, selected);
  painter.restore();
}
