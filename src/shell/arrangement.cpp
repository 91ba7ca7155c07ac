/*
 * Arranges the visible subwindows of an MDI area for the Windows menu commands. CascadeWindows
 * lets Qt cascade, then moves back any normal window whose title band ended up outside the
 * viewport. TileWindows first calls ArrangeIcons so the minimised windows settle along the bottom,
 * then splits the space above the highest of them into a grid for the rest.
 */
#include "shell/arrangement.h"

#include <algorithm>
#include <cmath>

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
QList<QMdiSubWindow*> VisibleWindows(const QMdiArea& area) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area.subWindowList())
    if (!window->isHidden()) windows.push_back(window);
  return windows;
}
}  // namespace

void CascadeWindows(QMdiArea& area) {
  area.cascadeSubWindows();
  // A window whose top-left corner the cascade put beyond the area moves
  // back into view.
  const QRect room = area.viewport()->rect();
  for (QMdiSubWindow* window : VisibleWindows(area)) {
    // Minimised and maximised windows keep the geometry their state gives them.
    if (window->isMinimized() || window->isMaximized()) continue;
    QPoint at = window->pos();
    // The frame's height minus its content's height is the title band, at least 1; with a
    // 400-pixel room and a 24-pixel band, y is held to at most 376.
    const int titleHeight = std::max(window->height() - window->widget()->height(), 1);
    // A window wider than the room counts as the room's width, so it lands at x = 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - std::min(window->width(), room.width()))));
    at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - titleHeight)));
    if (at != window->pos()) window->move(at);
  }
}

void TileWindows(QMdiArea& area) {
  // The icons of minimised windows keep the bottom of the area; the other
  // windows share what is above them, in rows of equal height, the last
  // row's windows sharing its width.
  ArrangeIcons(area);
  const QRect room = area.viewport()->rect();
  int top = room.bottom() + 1;
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : VisibleWindows(area)) {
    if (window->isMinimized()) {
      top = std::min(top, window->y());
    } else {
      windows.push_back(window);
    }
  }
  if (windows.isEmpty()) return;
  const int count = static_cast<int>(windows.size());
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  const int rows = (count + columns - 1) / columns;
  // The space above the highest icon is shared by the rows (kept at least 1). With 5 windows:
  // columns = ceil(sqrt 5) = 3, rows = 2, and the last row's 2 windows each get half the width.
  const int height = std::max(top - room.top(), 1) / rows;
  for (int i = 0; i < count; ++i) {
    const int row = i / columns;
    const int inRow = row == rows - 1 ? count - row * columns : columns;
    const int width = room.width() / inRow;
    QMdiSubWindow* window = windows[i];
    if (window->isMaximized()) window->showNormal();
    window->setGeometry(room.left() + (i % columns) * width, room.top() + row * height, width, height);
  }
}

void ArrangeIcons(QMdiArea& area) {
  const int areaWidth = area.viewport()->width();
  const int areaHeight = area.viewport()->height();
  int x = 0;
  int bottom = areaHeight;
  int rowHeight = 0;
  for (QMdiSubWindow* window : VisibleWindows(area)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    // The row wraps only when it already holds an icon, so an icon wider than the area is still
    // placed at x = 0.
    if (x > 0 && x + size.width() > areaWidth) {
      x = 0;
      bottom -= rowHeight;
      rowHeight = 0;
    }
    window->move(x, bottom - size.height());
    x += size.width();
    rowHeight = std::max(rowHeight, size.height());
  }
}
