/*
 * Lets waiting events through, either once or for a timed pause inside a nested loop.
 */
#include "dialogs/pendingevents.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

void ProcessPendingMessages() { QCoreApplication::processEvents(); }

void PauseWithEvents(int milliseconds) {
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec();
}
