/*
 * Moves child windows back into the area's viewport when the viewport shrinks. The filter watches
 * each viewport resize. Each shown, normal child window that fitted the old size but not the new
 * one gets a clamped size and place. The event always passes on to the area.
 */
#include "shell/keepinside.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>

TKeepWindowsInside::TKeepWindowsInside(QMdiArea& area) : QObject(&area), Area(area), Viewport(area.viewport()) {
  // The viewport is the room the windows have; its filter runs before the
  // area's own, which then sees the windows already inside.
  Viewport->installEventFilter(this);
}

bool TKeepWindowsInside::eventFilter(QObject* watched, QEvent* event) {
  if (watched != Viewport || event->type() != QEvent::Resize) return false;
  const auto* resize = static_cast<QResizeEvent*>(event);
  const QRect before(QPoint(0, 0), resize->oldSize());
  const QRect now(QPoint(0, 0), resize->size());
  if (!before.isValid() || !now.isValid()) return false;
  if (now.width() >= before.width() && now.height() >= before.height()) return false;
  for (QMdiSubWindow* window : Area.subWindowList()) {
    if (window->isHidden() || window->isMinimized() || window->isMaximized()) continue;
    const QRect placed = window->geometry();
    // Windows that already reached outside before, or still fit now, keep their geometry.
    if (!before.contains(placed) || now.contains(placed)) continue;
    const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    const int width = std::max(std::min(placed.width(), now.width()), least.width());
    const int height = std::max(std::min(placed.height(), now.height()), least.height());
    // For example, a viewport now 500x300 and a 200x100 window at (400,50) give left = min(400,
    // 300) = 300, and the top stays 50.
    const int left = std::max(0, std::min(placed.left(), now.width() - width));
    const int top = std::max(0, std::min(placed.top(), now.height() - height));
    window->setGeometry(left, top, width, height);
  }
  return false;
}
