/*
 * Zoom steps and scaling for hint windows. A sorted table of percentages drives ZoomedIn and
 * ZoomedOut. Zoomed and ZoomedFont scale pixel lengths and point sizes. ApplyZoom re-wraps a
 * form's control at the percent in its options, keeping both scroll positions in proportion.
 */
#include "display/zoom.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QScrollArea>
#include <QScrollBar>

#include "display/displaycontext.h"
#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "settings/options.h"
#include "settings/qtvalues.h"

namespace {
constexpr std::array<int, 13> Steps = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
static_assert(Steps.front() == MinZoom && Steps.back() == MaxZoom, "the steps span what the settings accept");

// The scroll bar's value for the same place after the content grew or
// shrank by the factor.
int ScaledPlace(const QScrollBar& bar, double factor) {
  return static_cast<int>(std::lround(bar.value() * factor));
}
}  // namespace

std::span<const int> ZoomSteps() { return Steps; }

int ZoomedIn(int percent) {
  // upper_bound gives the first step strictly above, so 100 and 105 both go to 110; at 300 or more
  // it stays at 300.
  const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent);
  return next == Steps.end() ? Steps.back() : *next;
}

int ZoomedOut(int percent) {
  // lower_bound finds the first step not below percent, so the one before it is strictly smaller:
  // 100 goes to 90, and 105 to 100.
  const auto first = std::lower_bound(Steps.begin(), Steps.end(), percent);
  return first == Steps.begin() ? Steps.front() : *(first - 1);
}

int Zoomed(int length, int percent) {
  if (percent == 100) return length;
  return static_cast<int>(std::lround(static_cast<double>(length) * percent / 100.0));
}

QSize Zoomed(QSize size, int percent) { return QSize(Zoomed(size.width(), percent), Zoomed(size.height(), percent)); }

QFont ZoomedFont(const TFontSpec& font, int percent) {
  QFont zoomed = MakeFont(font);
  if (percent != 100) zoomed.setPointSizeF(zoomed.pointSizeF() * percent / 100.0);
  return zoomed;
}

void ApplyZoom(TStringForm& form, int oldPercent) {
  const int percent = form.Context().Options().Zoom;
  QScrollArea* box = form.ScrollBox();
  TStringControl* control = form.Control();
  if (box == nullptr || control == nullptr) return;
  // Positions are scaled before the re-wrap changes the content size: going from 100 to 150 turns
  // a value of 200 into 300.
  const double factor = oldPercent > 0 ? static_cast<double>(percent) / oldPercent : 1.0;
  QScrollBar* vertical = box->verticalScrollBar();
  QScrollBar* horizontal = box->horizontalScrollBar();
  const int top = ScaledPlace(*vertical, factor);
  const int left = ScaledPlace(*horizontal, factor);
  control->WrapTextFrom(box->viewport()->size());
  vertical->setValue(top);
  horizontal->setValue(left);
  // A selected link stays in view.
  if (control->FocusTarget() != nullptr) control->DrawBoxes(true);
}
