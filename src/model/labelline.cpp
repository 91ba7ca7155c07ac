/*
 * Decides, for printing, which items hold to the line after them and which are blank. Only text
 * lines count, including an item with no object; rules, nodes and PNG objects never do.
 */
#include "model/labelline.h"

#include <string_view>
#include <utility>

TLabelLine::TLabelLine(std::string text, TZEBObject* owner, bool endsLine) : THunkLine(std::move(text), owner) {
  EndsLine = endsLine ? 1 : 0;
}

namespace {
bool IsTextLine(const TItemView& item) {
  if (item.Flags.IsRule) return false;
  return item.Object == nullptr || (!item.Object->IsNode() && item.Object->KindCode() != Kind::PngObject);
}
}  // namespace

bool KeepsWithNext(const TItemView& item) {
  if (!IsTextLine(item)) return false;
  if (dynamic_cast<const TLabelLine*>(item.Object) != nullptr) return true;
  if (!item.Flags.EndsLine) return false;
  const std::size_t last = item.Text.find_last_not_of(' ');
  // Trailing blanks are skipped, so "Version:  " counts, while text of blanks alone never does.
  return last != std::string_view::npos && item.Text[last] == ':';
}

bool IsBlankLine(const TItemView& item) {
  return IsTextLine(item) && item.Flags.EndsLine && item.Text.find_first_not_of(' ') == std::string_view::npos;
}
