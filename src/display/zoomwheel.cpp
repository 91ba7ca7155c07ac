/*
 * An event filter owned by the view turns Ctrl+wheel into ZoomBy calls, one per whole notch, and
 * keeps leftover eighths of a degree between events.
 */
#include "display/zoomwheel.h"

#include <QWheelEvent>
#include <QWidget>

#include "display/displaycontext.h"

namespace {
// One notch of a wheel, in eighths of a degree.
constexpr int Notch = 120;
}  // namespace

TZoomWheel::TZoomWheel(QWidget& view, TDisplayContext& context) : QObject(&view), Context(context) {}

void TZoomWheel::Install(QWidget& view, TDisplayContext& context) {
  view.installEventFilter(new TZoomWheel(view, context));
}

bool TZoomWheel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  auto* wheel = static_cast<QWheelEvent*>(event);
  if (!(wheel->modifiers() & Qt::ControlModifier) || !Context.ZoomBy) {
    Pending = 0;
    return false;
  }
  Pending += wheel->angleDelta().y();
  // Division truncates toward zero: 200 gives one step and keeps 80, and -50 gives none.
  const int steps = Pending / Notch;
  Pending -= steps * Notch;
  if (steps != 0) Context.ZoomBy(steps);
  wheel->accept();
  return true;
}
