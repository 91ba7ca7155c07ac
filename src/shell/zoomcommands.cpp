// Zoom In, Zoom Out and Actual Size: the hint windows' text and pictures
// scaled together, every open window at once.

#include <cstdlib>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "display/stringchild.h"
#include "display/zoom.h"
#include "shell/main.h"

void TZEBMain::ZoomInClick() { StepZoom(1); }

void TZEBMain::ZoomOutClick() { StepZoom(-1); }

void TZEBMain::ActualSizeClick() { SetZoom(100); }

void TZEBMain::StepZoom(int steps) {
  int percent = Options.Zoom;
  for (int i = 0; i < std::abs(steps); ++i) percent = steps > 0 ? ZoomedIn(percent) : ZoomedOut(percent);
  SetZoom(percent);
}

void TZEBMain::SetZoom(int percent) {
  statusBar()->showMessage(QString("Zoom: %1%").arg(percent));
  if (percent == Options.Zoom) return;
  const int before = Options.Zoom;
  Options.Zoom = percent;
  for (QMdiSubWindow* window : Area->subWindowList())
    if (auto* form = qobject_cast<TStringForm*>(window->widget())) ApplyZoom(*form, before);
}
