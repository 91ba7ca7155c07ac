#pragma once
// Keeps the child windows in the window area when it narrows (the outline
// appears, the main window shrinks): a window that fitted in the area before
// is moved back in, and narrowed or shortened only when it is larger than
// the area now, as a window manager does when a panel appears. Windows that
// already reached outside are left where the user put them.

#include <QObject>

class QMdiArea;
class QWidget;

class TKeepWindowsInside : public QObject {
  Q_OBJECT

 public:
  // Watches the area for as long as the area lives (it owns this).
  explicit TKeepWindowsInside(QMdiArea& area);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QMdiArea& Area;
  // Kept from the start: while the area is destroyed it is no longer a
  // scroll area, and its viewport may not be asked of it then.
  QWidget* Viewport;
};
