#include "model/chunkeddocument.h"

#include <algorithm>
#include <utility>

#include "model/labelline.h"

TChunkedDocument::TChunkedDocument(std::string title, std::size_t chunkItems, TTakeChunk take)
    : TDisplayDocument(std::move(title)), ChunkItems(std::max<std::size_t>(chunkItems, 1)), Take(std::move(take)) {
  Items.reserve(ChunkItems);
}

void TChunkedDocument::Build(THunk& root) {
  root.AssignLabels("");
  root.AppendDisplay(*this);
  HandOn();
}

void TChunkedDocument::Shown() {
  if (Items.size() < ChunkItems) return;
  // A chunk ends on a line of content, never after a heading or a label and
  // the blank lines under it: the layout of the chunk sees what a heading
  // heads. A chunk of nothing else goes on at twice the size.
  const TItemView last = Items.View(Items.size() - 1);
  if ((KeepsWithNext(last) || IsBlankLine(last)) && Items.size() < 2 * ChunkItems) return;
  HandOn();
}

void TChunkedDocument::HandOn() {
  if (Take) Take(*this);
  Forget();
}
