#pragma once
// The outline pane in its dock on the left of the main window: made when
// first shown, following the open file and the active hint window. Whether
// it shows, and its filter, are kept in the settings record.

#include <functional>

class QAction;
class QDockWidget;
class QMainWindow;
class QMdiArea;
class THunk;
class TObjectOpener;
class TOutlinePane;
struct TOptions;

class TOutlineDock {
 public:
  // fileRoot gives the open file's root (none when no file is open);
  // toggle is the menu item that shows and hides the outline.
  TOutlineDock(QMainWindow& window, QMdiArea& area, TOptions& options, TObjectOpener& opener,
               std::function<THunk*()> fileRoot);

  void SetToggle(QAction* toggle) { Toggle = toggle; }
  // Shows the outline (focused) or hides it.
  void Show(bool shown);
  bool Shown() const;
  // The outline shows the open file (while it is shown) and selects the
  // active window's node.
  void FollowFile();
  void FollowActiveWindow();
  // Lets go of the tree, which is about to go.
  void Release();
  // Keeps the filter and the width in the settings record.
  void RememberLayout();
  // Another file has opened: its outline starts unfiltered.
  void ClearFilter();
  // F6 and Shift+F6: the focus goes round the filter box, the tree and the
  // active child window, forward or back; nothing while the outline is hidden.
  void MoveFocus(bool forward);

  // None until the outline is first shown.
  TOutlinePane* Pane() const { return PaneWidget; }
  QDockWidget* Dock() const { return DockWidget; }

 private:
  void Ensure();
  void Check(bool shown);

  QMainWindow& Window;
  QMdiArea& Area;
  TOptions& Options;
  TObjectOpener& Opener;
  std::function<THunk*()> FileRoot;
  QAction* Toggle = nullptr;
  QDockWidget* DockWidget = nullptr;
  TOutlinePane* PaneWidget = nullptr;
};
