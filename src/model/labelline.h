#pragma once
// Lines that belong to the line after them, which printing keeps on one
// page with what follows, as a heading stays with its paragraph.

#include <string>

#include "model/itemlist.h"
#include "model/zebobject.h"

// A heading of a display, or a label of a file's information ("ZEB
// Version:"): a printed page never ends after it.
class TLabelLine : public THunkLine {
 public:
  TLabelLine(std::string text, TZEBObject* owner, bool endsLine);
};

// A line that belongs to the line after it: a TLabelLine, or a label line,
// text ending in ":" that ends its line.
bool KeepsWithNext(const TItemView& item);
// An empty line: text of nothing but blanks that ends its line.
bool IsBlankLine(const TItemView& item);
