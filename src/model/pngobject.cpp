/*
 * Reads a picture hunk. Its first body line gives the image data's offset and length. Each later
 * region line gives four coordinates, followed by the nested hunk that the region leads to. A
 * HYPERPNG node wraps one TPNGObject as its first item, and that item reads with the wrapper's
 * line count. ForgetItem keeps Regions pointing only at items that are still held.
 */
#include "model/pngobject.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "model/loader.h"
#include "model/loadcontext.h"

TPNGObject::TPNGObject(std::string title, TZEBObject* owner) : TItemsHunk(std::move(title), owner) {}

Kind TPNGObject::KindCode() const { return Kind::PngObject; }
const char* TPNGObject::ClassName() const { return "TPNGObject"; }

void TPNGObject::ReadBody(TLoadContext& context) { ReadPicture(context, LineCount); }

void TPNGObject::ReadPicture(TLoadContext& context, std::int64_t lines) {
  std::int32_t numbers[4] = {};
  // Only the second and third of the three numbers are kept; when the line cannot be read, both
  // stay as they were.
  if (context.ReadNumbers(numbers, 3)) {
    DataOffset = numbers[1];
    DataLength = numbers[2];
  }
  context.NextLine();
  for (std::int64_t i = 4; i <= lines && !context.Stopped();) {
    if (!context.ReadNumbers(numbers, 4)) break;
    context.NextLine();
    ++i;
    THunk* target = ReadHunk(context, this);
    // A region line whose hunk cannot be read adds no region, and i has then moved past the
    // coordinate line only.
    if (target == nullptr) continue;
    i += target->LineCount;
    AddLine(target);
    Regions.push_back(TRegion{numbers[0], numbers[1], numbers[2], numbers[3], target});
  }
}

void TPNGObject::ForgetItem(TZEBObject* item) {
  std::erase_if(Regions, [item](const TRegion& region) { return region.Target == item; });
}

THyperPNGHunk::THyperPNGHunk(std::string title, TZEBObject* owner) : TItemsHunk(std::move(title), owner) {}

Kind THyperPNGHunk::KindCode() const { return Kind::HyperPng; }
const char* THyperPNGHunk::ClassName() const { return "THyperPNGHunk"; }

void THyperPNGHunk::ReadBody(TLoadContext& context) {
  auto picture = std::make_unique<TPNGObject>("", this);
  // The picture takes the line number the context is at before it reads, and the unique_ptr frees
  // it if reading throws before AddLine takes it.
  picture->LineNumber = context.LineCounter;
  picture->ReadPicture(context, LineCount);
  AddLine(picture.release());
}

TPNGObject* THyperPNGHunk::Image() const {
  TZEBObject* first = Items.empty() ? nullptr : Items.ObjectAt(0);
  if (first == nullptr || first->KindCode() != Kind::PngObject) return nullptr;
  return static_cast<TPNGObject*>(first);
}
