#pragma once
// Text lines for layout tests, each with the flags a hint file gives a line:
// whether it ends its line, wraps, uses the fixed font, or has a space after.

#include <string>

#include "model/itemshunk.h"
#include "model/zebobject.h"

enum : unsigned { Ends = 1, Wrap = 2, Fixed = 4, Space = 8 };

// Appends a line of that text and those flags; the hunk owns it.
inline THunkLine* AppendFlaggedLine(TItemsHunk& hunk, const std::string& text, unsigned flags) {
  auto* line = new THunkLine(text, &hunk);
  line->EndsLine = (flags & Ends) != 0;
  line->Wraps = (flags & Wrap) != 0;
  line->UseFixedFont = (flags & Fixed) != 0;
  line->SpaceAfter = (flags & Space) != 0;
  hunk.Append(line);
  return line;
}
