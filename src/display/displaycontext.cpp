/*
 * Forwards the display's requests to callbacks the program sets, doing nothing where one is unset,
 * and gives default fonts when no settings record exists.
 */
#include "display/displaycontext.h"

#include "display/stringchild.h"
#include "model/zebobject.h"
#include "settings/options.h"

const TOptions& TDisplayContext::Options() const {
  // Built once, on first use, and kept for the rest of the run.
  static const TOptions defaults = [] {
    TOptions options;
    options.MainFont = TextToFont("Arial,10,400,0");
    options.FixedFont = TextToFont("Courier New,9,400,0");
    return options;
  }();
  return Record != nullptr ? *Record : defaults;
}

std::string TDisplayContext::RootFileName(const TZEBObject& node) const {
  if (!FileOfTree) return std::string();
  const TZEBObject* top = &node;
  while (top->Owner != nullptr) top = top->Owner;
  return FileOfTree(*top);
}

void TDisplayContext::ShowStatusNote(const std::string& text) const {
  if (ShowStatus) ShowStatus(text);
}

void TDisplayContext::OpenNode(THunk& node) { ::OpenNode(*this, node); }

void TDisplayContext::OpenHintFile(const std::string& path) {
  if (OpenFile) OpenFile(path);
}

void TDisplayContext::OpenHintFileAt(const std::string& path, std::int32_t line) {
  if (OpenFileAt) OpenFileAt(path, line);
}
