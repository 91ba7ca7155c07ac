// Sets the environment every test executable expects, unless it is already
// set: the shared test data, the zebtool binary, and Qt's offscreen platform
// so that window tests run without a display. Linked into each test
// executable directly, so that it runs before main.
#include "support/platform.h"

#ifdef _WIN32
#include <windows.h>
#endif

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

bool UnderWine() {
#ifdef _WIN32
  // wine's own ntdll exports its version; Windows' does not.
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}
