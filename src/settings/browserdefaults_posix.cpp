#include <cstdlib>

#include "settings/options.h"

// No registry here: the fixed colours, and the proxy the environment names.
TBrowserDefaults TBrowserDefaults::FromSystem() {
  const char* proxy = std::getenv("http_proxy");
  return WithProxy(proxy != nullptr ? proxy : "");
}
