#include "shell/focusreturn.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
QMdiSubWindow* ChildWindowOf(QWidget* widget) {
  for (QWidget* up = widget; up != nullptr && !up->isWindow(); up = up->parentWidget())
    if (auto* child = qobject_cast<QMdiSubWindow*>(up)) return child;
  return nullptr;
}
}  // namespace

TFocusReturn::TFocusReturn() : Focus(QApplication::focusWidget()), Child(ChildWindowOf(Focus)) {}

void TFocusReturn::GiveBack() {
  if (Done) return;
  Done = true;
  if (!Focus || !Focus->isVisible() || !Focus->isEnabled()) return;
  QWidget* window = Focus->window();
  if (Child) {
    QMdiArea* area = Child->mdiArea();
    if (area == nullptr || Child->isHidden()) return;
    QMdiSubWindow* active = area->activeSubWindow();
    // Another window came forward meanwhile: the command meant it to.
    if (active != nullptr && active != Child) return;
    if (active == nullptr) area->setActiveSubWindow(Child);
  }
  window->activateWindow();
  // Set even while the window is not active yet: it is the widget that
  // gets the focus when the window manager activates the window.
  Focus->setFocus(Qt::ActiveWindowFocusReason);
}
