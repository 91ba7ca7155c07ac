// Sets the environment every test executable expects, unless it is already
// set: the shared test data, the zebtool binary, and Qt's offscreen platform
// so that window tests run without a display. Linked into each test
// executable directly, so that it runs before main.
#include "support/platform.h"

namespace {
struct TTestEnvironment {
  TTestEnvironment() {
    SetEnvironment("ZEB_SHARED_DIR", ZEB_DEFAULT_SHARED_DIR, false);
    SetEnvironment("ZEBTOOL", ZEB_DEFAULT_ZEBTOOL, false);
    SetEnvironment("QT_QPA_PLATFORM", "offscreen", false);
  }
};
const TTestEnvironment Environment;
}  // namespace
