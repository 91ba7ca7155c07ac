/*
 * Reads a TEXT node in two passes. ReadBody takes the flags, offset and length from the first body
 * line, skips the rest of the hunk and marks the context as holding deferred data.
 * LoadDeferredData later seeks to the offset and decodes lines with a mask from the root's title.
 * It then returns the reader to where it was.
 */
#include "model/texthunk.h"

#include <utility>

#include "model/encodings.h"
#include "model/loadcontext.h"

TTextHunk::TTextHunk(std::string title, TZEBObject* owner) : TItemsHunk(std::move(title), owner) {}

Kind TTextHunk::KindCode() const { return Kind::Text; }
const char* TTextHunk::ClassName() const { return "TTextHunk"; }

void TTextHunk::ReadBody(TLoadContext& context) {
  context.HasDeferredData = true;
  std::int32_t numbers[4] = {};
  if (context.ReadNumbers(numbers, 4)) {
    TextFlags = numbers[1];
    DataOffset = numbers[2];
    DataLength = numbers[3];
  }
  context.NextLine();
  context.SkipBodyLines(4, LineCount);
}

void TTextHunk::LoadDeferredData(TLoadContext& context) {
  THunk* root = RootNode();
  const std::string mask = TitleMask(root != nullptr ? root->Text : Text);
  THintReader& reader = context.Reader;
  if (reader.Failed()) return;
  const std::int64_t resume = reader.Tell();
  reader.Seek(DataOffset, false);
  LineMode = LineMode::EveryLineEnds;
  if (TextFlags & 2) BreakMode = BreakMode::Never;
  if (TextFlags & 1) FontMode = FontMode::Fixed;
  // Every line counts with two line-end bytes, as the data is written with CR LF.
  std::int64_t read = 0;
  const TLineDecoder decoder = TLineDecoder::MaskedWith(mask, TMaskVariant::TextData);
  ReserveLines(context, false);
  std::string scratch;
  std::string_view line;
  while (read < DataLength && reader.ReadLineView(line, scratch)) {
    // Reading stops once the counted bytes reach DataLength: with DataLength 12, the lines "abc"
    // (5) and "defgh" (7) are read and nothing after them.
    read += static_cast<std::int64_t>(line.size()) + 2;
    AddFileLine(context, line, decoder);
  }
  reader.Seek(resume, true);
}
