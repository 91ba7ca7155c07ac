#include "shell/centering.h"

#include <algorithm>

#include <QWidget>

void CenterOnOwner(const QWidget* owner, QWidget* dialog) {
  if (owner == nullptr) return;
  const QRect outer = owner->window()->frameGeometry();
  // The frame's extra size is the platform's; frameGeometry includes it once shown.
  const QSize frame = dialog->frameGeometry().size() - dialog->geometry().size();
  const int top = (outer.height() - (dialog->height() + frame.height())) / 2 + outer.top();
  const int left = (outer.width() - (dialog->width() + frame.width())) / 2 + outer.left();
  dialog->move(std::max(left, 0), std::max(top, 0));
}
