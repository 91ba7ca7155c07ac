/*
 * Reads the bodies and answers the kind queries of hunks that hold no items. Overlays and embedded
 * data take their numbers from one line and skip the rest of their body. Links read a target line
 * number and resolve it through their root node, following chains of links up to a hop limit.
 */
#include "model/datahunks.h"

#include <utility>

#include "model/loadcontext.h"

TOverlayHunk::TOverlayHunk(std::string title, TZEBObject* owner) : THunk(std::move(title), owner) {}
Kind TOverlayHunk::KindCode() const { return Kind::Overlay; }
const char* TOverlayHunk::ClassName() const { return "TOverlayHunk"; }

void TOverlayHunk::ReadBody(TLoadContext& context) {
  std::int32_t numbers[5] = {};
  // When the numbers cannot be read, the fields keep their zero defaults; the line is still passed
  // and the body skipped.
  if (context.ReadNumbers(numbers, 5)) {
    DataOffset = numbers[1];
    DataLength = numbers[2];
    X = numbers[3];
    Y = numbers[4];
  }
  context.NextLine();
  context.SkipBodyLines(4, LineCount);
}

TDataHunk::TDataHunk(std::string title, TZEBObject* owner) : THunk(std::move(title), owner) {}

std::int64_t TDataHunk::DataEnd() const {
  // Widened before adding: an offset of 2,000,000,000 plus a length of 500,000,000 gives
  // 2,500,000,000, which does not fit in int32.
  return static_cast<std::int64_t>(DataOffset) + DataLength;
}

void TDataHunk::ReadBody(TLoadContext& context) {
  // Set before the numbers are read, so the context knows about embedded data even when they fail.
  context.HasEmbeddedData = true;
  std::int32_t numbers[3] = {};
  if (context.ReadNumbers(numbers, 3)) {
    DataOffset = numbers[1];
    DataLength = numbers[2];
  }
  context.NextLine();
  context.SkipBodyLines(4, LineCount);
}

Kind TGIFaHunk::KindCode() const { return Kind::Gifa; }
const char* TGIFaHunk::ClassName() const { return "TGIFaHunk"; }
Kind TSoundHunk::KindCode() const { return Kind::Sound; }
const char* TSoundHunk::ClassName() const { return "TSoundHunk"; }

TLinkHunk::TLinkHunk(std::string title, TZEBObject* owner) : THunk(std::move(title), owner) {}
Kind TLinkHunk::KindCode() const { return Kind::Link; }
const char* TLinkHunk::ClassName() const { return "TLinkHunk"; }

void TLinkHunk::ReadBody(TLoadContext& context) {
  // A link has exactly three lines, whatever its count says.
  context.Reader.ReadNumber(TargetLine);
  context.ReadLine();
}

THunk* TLinkHunk::Target() const {
  // The const_cast is needed because RootNode is not const.
  THunk* root = const_cast<TLinkHunk*>(this)->RootNode();
  return root != nullptr ? root->FindByLine(TargetLine) : nullptr;
}

THunk* TLinkHunk::FinalTarget() const {
  // A chain that comes back on itself ends nowhere rather than without end.
  THunk* target = Target();
  // Up to 64 further links are followed. A link still met at hop 64 gives nullptr, which is how a
  // cycle such as a link to itself ends.
  for (int hops = 0; target != nullptr && target->KindCode() == Kind::Link; ++hops) {
    if (hops == MaxLinkHops) return nullptr;
    target = static_cast<const TLinkHunk*>(target)->Target();
  }
  return target;
}

std::string TLinkHunk::GetLabel() const {
  // A link to a link takes the label at the end of the chain.
  const THunk* target = FinalTarget();
  // No target, or a cycle, gives an empty label.
  return target != nullptr ? target->GetLabel() : std::string();
}

TBlankHunk::TBlankHunk(std::string title, TZEBObject* owner) : THunk(std::move(title), owner) {}
Kind TBlankHunk::KindCode() const { return Kind::Blank; }
const char* TBlankHunk::ClassName() const { return "TBlankHunk"; }
// Overrides the title, so a blank entry contributes no text.
std::string TBlankHunk::GetText() const { return std::string(); }
