#pragma once
// Ctrl with the mouse wheel over a hint window's view zooms every hint
// window a step per notch (the context's ZoomBy), as document readers do;
// without Ctrl the wheel scrolls as before.

#include <QObject>

class TDisplayContext;

class TZoomWheel : public QObject {
  Q_OBJECT

 public:
  // Watches the widget (a hint window's text); the filter belongs to it.
  static void Install(QWidget& view, TDisplayContext& context);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TZoomWheel(QWidget& view, TDisplayContext& context);

  TDisplayContext& Context;
  // Eighths of a degree not yet used: touchpads send small steps.
  int Pending = 0;
};
