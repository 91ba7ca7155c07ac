#include "model/chunkeddocument.h"

#include <algorithm>
#include <utility>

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
  if (Items.size() >= ChunkItems) HandOn();
}

void TChunkedDocument::HandOn() {
  if (Take) Take(*this);
  Forget();
}
