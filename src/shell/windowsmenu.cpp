// The Windows menu: cascade, tile, arrange icons, close all, show top
// window, and the list of open windows.

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>

#include "dialogs/dialogs.h"
#include "display/displaycontext.h"
#include "model/hunk.h"
#include "shell/arrangement.h"
#include "shell/main.h"

namespace {
// Windows listed in the menu itself; the rest are reached through "More Windows...".
constexpr int MenuWindowCount = 9;

// Lone pictures' windows take the size the arrangement gives them.
class TArranging {
 public:
  explicit TArranging(TDisplayContext& display) : Display(display) { Display.Arranging = true; }
  ~TArranging() { Display.Arranging = false; }
  TArranging(const TArranging&) = delete;
  TArranging& operator=(const TArranging&) = delete;

 private:
  TDisplayContext& Display;
};
}  // namespace

void TZEBMain::ShowSubWindow(QMdiSubWindow* window) {
  if (!Area->subWindowList().contains(window)) return;
  if (window->isMinimized()) window->showNormal();
  Area->setActiveSubWindow(window);
}

void TZEBMain::ListWindowsIn(QMenu& menu) {
  for (QAction* action : menu.actions())
    if (action->property("windowEntry").toBool()) delete action;
  const QList<QMdiSubWindow*> windows = Area->subWindowList();
  if (windows.isEmpty()) return;
  QAction* separator = menu.addSeparator();
  separator->setProperty("windowEntry", true);
  // The active window is always listed and checked: beyond the first nine,
  // it takes the ninth place.
  QMdiSubWindow* active = Area->currentSubWindow();
  QList<QMdiSubWindow*> listed = windows.mid(0, MenuWindowCount);
  if (active != nullptr && !listed.contains(active)) listed.back() = active;
  for (int i = 0; i < listed.size(); ++i) {
    QMdiSubWindow* window = listed[i];
    QAction* entry = menu.addAction(QString("&%1 ").arg(i + 1) + window->windowTitle());
    entry->setProperty("windowEntry", true);
    entry->setCheckable(true);
    entry->setChecked(window == active);
    connect(entry, &QAction::triggered, this, [this, window] { ShowSubWindow(window); });
  }
  if (windows.size() > MenuWindowCount) {
    QAction* more = menu.addAction("&More Windows...");
    more->setObjectName("WindowsMore");
    more->setProperty("windowEntry", true);
    more->setStatusTip("Lists every open window");
    connect(more, &QAction::triggered, this, [this] { MoreWindowsClick(); });
  }
}

void TZEBMain::MoreWindowsClick() {
  const QList<QMdiSubWindow*> windows = Area->subWindowList();
  if (windows.isEmpty()) return;
  QStringList titles;
  for (const QMdiSubWindow* window : windows) titles.push_back(window->windowTitle());
  const auto chosen = Dialogs().ChooseFromList(this, "Select Window", "&Select a window:", titles,
                                               static_cast<int>(windows.indexOf(Area->currentSubWindow())));
  if (chosen && *chosen >= 0 && *chosen < windows.size()) ShowSubWindow(windows[*chosen]);
}

void TZEBMain::WindowsCascadeClick() {
  const TArranging arranging(Display);
  CascadeWindows(*Area);
}

void TZEBMain::WindowsTileClick() {
  const TArranging arranging(Display);
  TileWindows(*Area);
}

void TZEBMain::ArrangeIcons() {
  const TArranging arranging(Display);
  ::ArrangeIcons(*Area);
}

void TZEBMain::AddWindowKeys() {
  // The keys of the window actions the mouse has on a child window's title
  // bar (Ctrl+Tab and Ctrl+F4 come with the window area and the child's
  // own menu).
  const auto key = [this](const char* name, const QKeySequence& sequence, void (TZEBMain::*run)()) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(sequence);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
  };
  key("WindowsNext", QKeySequence(Qt::CTRL | Qt::Key_F6), &TZEBMain::NextWindowClick);
  key("WindowsPrevious", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F6), &TZEBMain::PreviousWindowClick);
  key("WindowsSystemMenu", QKeySequence(Qt::ALT | Qt::Key_Minus), &TZEBMain::WindowMenuClick);
  key("PaneNext", QKeySequence(Qt::Key_F6), &TZEBMain::NextPaneClick);
  key("PanePrevious", QKeySequence(Qt::SHIFT | Qt::Key_F6), &TZEBMain::PreviousPaneClick);
}

void TZEBMain::NextPaneClick() { Outline.MoveFocus(true); }
void TZEBMain::PreviousPaneClick() { Outline.MoveFocus(false); }

void TZEBMain::NextWindowClick() { Area->activateNextSubWindow(); }
void TZEBMain::PreviousWindowClick() { Area->activatePreviousSubWindow(); }

void TZEBMain::WindowMenuClick() {
  if (QMdiSubWindow* active = Area->activeSubWindow()) active->showSystemMenu();
}

void TZEBMain::WindowsCloseAllClick() {
  for (QMdiSubWindow* window : Area->subWindowList()) window->close();
}

void TZEBMain::WindowsShowTopClick() {
  if (THunk* root = FileRoot()) root->Open(Display);
}

void TZEBMain::WindowsOutlineClick() { Outline.Show(!Outline.Shown()); }
