#include "shell/session.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStringList>

#include "display/stringchild.h"
#include "model/hunk.h"
#include "model/itemshunk.h"

QRect OnScreen(QRect placed, QSize frame) {
  // The screen that shows the most of it, or the primary screen when none
  // shows any (a screen that is gone, values made up by hand).
  const QScreen* target = QGuiApplication::primaryScreen();
  std::int64_t shown = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry().intersected(placed);
    const std::int64_t area = common.isEmpty() ? 0 : std::int64_t{common.width()} * common.height();
    if (area > shown) {
      shown = area;
      target = screen;
    }
  }
  if (target == nullptr) return placed;
  const QRect room = target->availableGeometry();
  const int width = std::max(1, std::min(placed.width(), room.width() - frame.width()));
  const int height = std::max(1, std::min(placed.height(), room.height() - frame.height()));
  // Moved on where it sticks out: left and top edges win on a small screen.
  const int left = std::max(room.left(), std::min(placed.left(), room.right() + 1 - width - frame.width()));
  const int top = std::max(room.top(), std::min(placed.top(), room.bottom() + 1 - height - frame.height()));
  return QRect(left, top, width, height);
}

namespace {
QSize FrameOf(const QWidget& window) { return window.frameGeometry().size() - window.geometry().size(); }
}  // namespace

void RestorePlacement(QMainWindow& window, const std::string& placement) {
  const QStringList parts = QString::fromStdString(placement).split(',');
  if (parts.size() != 5) return;
  bool ok[5] = {};
  // Bounded first, so that no sum of two overflows; the screen bounds them further.
  const auto number = [&parts, &ok](int i) { return std::clamp(parts[i].toInt(&ok[i]), -100000, 100000); };
  const int left = number(0);
  const int top = number(1);
  const int width = number(2);
  const int height = number(3);
  const bool maximised = parts[4].toInt(&ok[4]) != 0;
  for (const bool valid : ok)
    if (!valid) return;
  // A size no window should have leaves the first start's size.
  if (width < 200 || height < 150) return;
  const QRect placed = OnScreen(QRect(left, top, width, height), FrameOf(window));
  window.resize(placed.size());
  window.move(placed.topLeft());
  if (maximised) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void FitOnScreen(QMainWindow& window) {
  if (window.isMaximized() || window.isFullScreen()) return;
  const QRect placed(window.pos(), window.size());
  const QRect fitted = OnScreen(placed, FrameOf(window));
  if (fitted == placed) return;
  window.resize(fitted.size());
  window.move(fitted.topLeft());
}

std::string PlacementOf(const QMainWindow& window) {
  const bool maximised = window.isMaximized();
  const QRect placed = maximised ? window.normalGeometry() : window.geometry();
  // The frame's top-left corner, so that moving there puts it back.
  const QPoint corner = maximised ? placed.topLeft() : window.pos();
  return QString("%1,%2,%3,%4,%5")
      .arg(corner.x())
      .arg(corner.y())
      .arg(placed.width())
      .arg(placed.height())
      .arg(maximised ? 1 : 0)
      .toStdString();
}

namespace {
// The windows of the tree's nodes, back to front.
std::vector<std::pair<QMdiSubWindow*, THunk*>> TreeWindows(const QMdiArea& area, const THunk& root) {
  std::vector<std::pair<QMdiSubWindow*, THunk*>> windows;
  for (QMdiSubWindow* window : area.subWindowList(QMdiArea::StackingOrder)) {
    const auto* form = qobject_cast<TStringForm*>(window->widget());
    THunk* node = form != nullptr ? form->Node() : nullptr;
    if (node != nullptr && node->RootNode() == &root) windows.emplace_back(window, node);
  }
  return windows;
}

QMdiSubWindow* ChildWindowOf(const THunk& node) {
  const auto* form = dynamic_cast<const TStringForm*>(node.Window);
  return form != nullptr ? form->SubWindow() : nullptr;
}
}  // namespace

std::string OpenWindowLines(const QMdiArea& area, const THunk& root) {
  std::string lines;
  for (const auto& [window, node] : TreeWindows(area, root)) {
    if (!lines.empty()) lines += ',';
    lines += std::to_string(node->LineNumber);
  }
  return lines;
}

std::string OpenWindowStates(const QMdiArea& area, const THunk& root) {
  std::string states;
  for (const auto& [window, node] : TreeWindows(area, root)) {
    if (!states.empty()) states += ',';
    states += window->isMinimized() ? 'I' : window->isMaximized() ? 'M' : 'N';
  }
  return states;
}

void ReopenWindows(THunk& root, const std::string& lines, const std::string& states, TObjectOpener& opener) {
  const QStringList shown = QString::fromStdString(states).split(',');
  const QStringList numbers = QString::fromStdString(lines).split(',');
  std::vector<std::pair<THunk*, QString>> opened;
  for (qsizetype i = 0; i < numbers.size(); ++i) {
    bool ok = false;
    const int number = numbers[i].toInt(&ok);
    THunk* node = ok && number > 0 ? root.FindByLine(number) : nullptr;
    if (node == nullptr) continue;
    node->Open(opener);
    opened.emplace_back(node, i < shown.size() ? shown[i] : QString());
  }
  // The states once every window is open: a window opened after a
  // maximised one would take its place.
  for (const auto& [node, state] : opened) {
    QMdiSubWindow* window = ChildWindowOf(*node);
    if (window == nullptr) continue;
    if (state == "I") window->showMinimized();
    if (state == "M") window->showMaximized();
  }
  // The front window stays the one that was in front.
  if (!opened.empty())
    if (QMdiSubWindow* front = ChildWindowOf(*opened.back().first); front != nullptr && front->mdiArea() != nullptr)
      front->mdiArea()->setActiveSubWindow(front);
}
