#include "shell/outlinedock.h"

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeView>

#include "display/outlinemodel.h"
#include "display/outlinepane.h"
#include "display/stringchild.h"
#include "model/hunk.h"
#include "model/itemshunk.h"
#include "settings/options.h"

namespace {
constexpr int FirstWidth = 220;

// The width kept in the settings, or the first width when there is none
// or it is no width a pane should have.
int RememberedWidth(const std::string& text) {
  bool ok = false;
  const int width = QString::fromStdString(text).toInt(&ok);
  return ok && width >= 40 && width <= 4000 ? width : FirstWidth;
}
}  // namespace

TOutlineDock::TOutlineDock(QMainWindow& window, QMdiArea& area, TOptions& options, TObjectOpener& opener,
                           std::function<THunk*()> fileRoot)
    : Window(window), Area(area), Options(options), Opener(opener), FileRoot(std::move(fileRoot)) {}

bool TOutlineDock::Shown() const { return DockWidget != nullptr && !DockWidget->isHidden(); }

void TOutlineDock::Show(bool shown) {
  if (shown) {
    Ensure();
    DockWidget->show();
    FollowFile();
    PaneWidget->setFocus(Qt::ShortcutFocusReason);
  } else if (DockWidget != nullptr) {
    DockWidget->hide();
  }
  Check(shown);
}

void TOutlineDock::Check(bool shown) {
  Options.ShowOutline = shown;
  if (Toggle != nullptr) Toggle->setChecked(shown);
}

void TOutlineDock::Ensure() {
  if (DockWidget != nullptr) return;
  DockWidget = new QDockWidget("Outline", &Window);
  DockWidget->setObjectName("OutlineDock");
  DockWidget->setAccessibleName("Outline");
  DockWidget->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
  DockWidget->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
  PaneWidget = new TOutlinePane(DockWidget);
  PaneWidget->SetFilter(QString::fromStdString(Options.OutlineFilter));
  // Activating an entry does what following a link to it does.
  PaneWidget->Activated = [this](THunk& node) { node.Open(Opener); };
  DockWidget->setWidget(PaneWidget);
  Window.addDockWidget(Qt::LeftDockWidgetArea, DockWidget);
  Window.resizeDocks({DockWidget}, {RememberedWidth(Options.OutlineWidth)}, Qt::Horizontal);
  // Closed with its own button: the menu and the settings follow.
  QObject::connect(DockWidget, &QDockWidget::visibilityChanged, &Window, [this] {
    const bool shown = !DockWidget->isHidden();
    Check(shown);
    if (shown) FollowFile();
  });
}

void TOutlineDock::FollowFile() {
  if (PaneWidget == nullptr) return;
  // A hidden outline lets go of the tree; it is built again when shown.
  THunk* root = DockWidget->isHidden() ? nullptr : FileRoot();
  if (PaneWidget->Model()->Root() != root) PaneWidget->SetRoot(root);
  FollowActiveWindow();
}

void TOutlineDock::FollowActiveWindow() {
  if (PaneWidget == nullptr || DockWidget->isHidden()) return;
  QMdiSubWindow* active = Area.activeSubWindow();
  auto* form = active != nullptr ? qobject_cast<TStringForm*>(active->widget()) : nullptr;
  PaneWidget->Select(form != nullptr ? form->Node() : nullptr);
}

void TOutlineDock::Release() {
  if (PaneWidget != nullptr) PaneWidget->SetRoot(nullptr);
}

void TOutlineDock::RememberLayout() {
  if (PaneWidget == nullptr) return;
  Options.OutlineFilter = PaneWidget->FilterBox()->text().toStdString();
  if (!DockWidget->isHidden()) Options.OutlineWidth = std::to_string(DockWidget->width());
}

void TOutlineDock::ClearFilter() {
  Options.OutlineFilter.clear();
  if (PaneWidget != nullptr) PaneWidget->SetFilter(QString());
}

void TOutlineDock::MoveFocus(bool forward) {
  if (!Shown()) return;
  QMdiSubWindow* active = Area.activeSubWindow();
  QWidget* child = nullptr;
  if (active != nullptr && active->widget() != nullptr) {
    // The widget of the window that had the focus last, else the window's own.
    child = active->widget()->focusWidget() != nullptr ? active->widget()->focusWidget() : active->widget();
  }
  // The ring: filter box, tree, child window (passed over when there is none).
  std::vector<QWidget*> ring{PaneWidget->FilterBox(), PaneWidget->Tree()};
  if (child != nullptr) ring.push_back(child);
  const QWidget* focus = QApplication::focusWidget();
  int at = -1;
  if (focus == ring[0]) at = 0;
  if (focus == ring[1] || PaneWidget->Tree()->isAncestorOf(focus)) at = 1;
  const int count = static_cast<int>(ring.size());
  // From outside the pane the ring starts at the child window's place.
  if (at < 0) at = count - 1;
  const int next = (at + (forward ? 1 : count - 1)) % count;
  ring[static_cast<std::size_t>(next)]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}
