#pragma once
// Gives the keyboard back to where the user worked once a box or dialog
// over the main window has gone: the same child window in front, the same
// widget of it focused. A box that disables the main window clears its
// focus, and a window reactivated without a focus widget hands the focus to
// the first child window that takes it; this puts the user's place back
// first. A command that brought another window to the front meanwhile
// keeps it there.

#include <QPointer>

class QMdiSubWindow;
class QWidget;

class TFocusReturn {
 public:
  // Notes the focus widget and its child window as they are now.
  TFocusReturn();
  ~TFocusReturn() { GiveBack(); }
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;

  // Gives the focus back now (once); later calls and the end do nothing.
  void GiveBack();

 private:
  QPointer<QWidget> Focus;
  QPointer<QMdiSubWindow> Child;
  bool Done = false;
};
