#include "shell/outlinedock.h"

#include <QAction>
#include <QDockWidget>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "display/outlinemodel.h"
#include "display/outlinepane.h"
#include "display/stringchild.h"
#include "model/hunk.h"
#include "model/itemshunk.h"
#include "settings/options.h"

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
  Window.resizeDocks({DockWidget}, {220}, Qt::Horizontal);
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

void TOutlineDock::RememberFilter() {
  if (PaneWidget != nullptr) Options.OutlineFilter = PaneWidget->FilterBox()->text().toStdString();
}
