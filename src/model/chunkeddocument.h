#pragma once
// A display document handed on in chunks while it is built, so that the
// display of a large file is never held whole: once the document holds a
// chunk's worth of items, it hands them on, frees the ones it made and
// forgets the borrowed ones. The tree stays as it was loaded.

#include <cstddef>
#include <functional>
#include <string>

#include "model/displaydocument.h"

class TChunkedDocument : public TDisplayDocument {
 public:
  // Takes the items of one chunk (they live until it returns).
  using TTakeChunk = std::function<void(const TItemsHunk& chunk)>;

  TChunkedDocument(std::string title, std::size_t chunkItems, TTakeChunk take);

  // Numbers the root's subtree afresh and builds its whole display, handing
  // it on chunk by chunk; the last chunk may be shorter (or empty).
  void Build(THunk& root);

 protected:
  void Shown() override;

 private:
  void HandOn();

  std::size_t ChunkItems;
  TTakeChunk Take;
};
