// The places where a long command lets events through: what waits is
// handled there, and a pause lasts its time while events still arrive.
#include <gtest/gtest.h>

#include <chrono>

#include <QObject>
#include <QTimer>

#include "dialogs/pendingevents.h"

namespace {
using TClock = std::chrono::steady_clock;

TEST(PendingEvents, AnEventWaitingIsHandledAtTheNextStep) {
  QObject receiver;
  int handled = 0;
  QTimer::singleShot(0, &receiver, [&] { ++handled; });
  EXPECT_EQ(handled, 0);  // queued: nothing runs before the step
  ProcessPendingMessages();
  EXPECT_EQ(handled, 1);
  ProcessPendingMessages();  // handled once only
  EXPECT_EQ(handled, 1);
}

TEST(PendingEvents, APauseLastsItsTimeAndLetsEventsThrough) {
  QObject receiver;
  bool stopped = false;
  TClock::duration stoppedAt{};
  const TClock::time_point start = TClock::now();
  // A Stop pressed during the pause arrives during it.
  QTimer::singleShot(20, &receiver, [&] {
    stopped = true;
    stoppedAt = TClock::now() - start;
  });
  PauseWithEvents(150);
  const auto elapsed = TClock::now() - start;
  ASSERT_TRUE(stopped);
  EXPECT_LT(stoppedAt, std::chrono::milliseconds(150));  // not after the pause
  // Qt's precise timers do not fire early; a millisecond of rounding is allowed.
  EXPECT_GE(elapsed, std::chrono::milliseconds(149));
  EXPECT_LT(elapsed, std::chrono::seconds(10));
}
}  // namespace
