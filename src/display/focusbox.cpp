/*
 * Draws focus frames as dotted black-over-white rings with antialiasing off, saving and restoring
 * the painter around each so the caller's pen and brush survive.
 */
#include "display/focusbox.h"

#include <QPainter>
#include <QPen>

namespace {
// One ring along the inside of rect: black dots over white.
void DrawDottedRing(QPainter& painter, const QRect& rect) {
  // Shrunk by one so that a zero-width pen's outline falls inside the rect's right and bottom
  // edges.
  const QRect frame = rect.adjusted(0, 0, -1, -1);
  painter.setPen(QPen(Qt::white, 0));
  painter.drawRect(frame);
  QPen dotted(Qt::black, 0, Qt::CustomDashLine);
  dotted.setDashPattern({1, 1});
  painter.setPen(dotted);
  painter.drawRect(frame);
}
}  // namespace

void DrawFocusBox(QPainter& painter, const QRect& rect) {
  if (rect.width() < 2 || rect.height() < 2) return;
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawDottedRing(painter, rect);
  painter.restore();
}

void DrawRegionFocusBox(QPainter& painter, const QRect& rect) {
  // Too small for two rings: a 3 by 3 box, for example, gets the single frame.
  if (rect.width() < 4 || rect.height() < 4) {
    DrawFocusBox(painter, rect);
    return;
  }
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setRenderHint(QPainter::Antialiasing, false);
  DrawDottedRing(painter, rect);
  DrawDottedRing(painter, rect.adjusted(1, 1, -1, -1));
  painter.restore();
}
