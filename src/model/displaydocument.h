#pragma once
// Display documents: a whole subtree as one flat item list with every hint
// revealed, for printing and decoding to text.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/metatexthunk.h"
#include "model/textwriter.h"

// A document of kind SUBJECT that borrows the items of the tree it shows:
// its list holds pointers to the tree's objects and copies of the tree's
// compact lines, and the tree owns both. The few items the document makes
// itself (headings, blank lines, bullets, notes) it owns in a store of its
// own, freed with the document. Nothing of the tree is freed or changed.
class TDisplayDocument : public TMetaTextHunk {
 public:
  explicit TDisplayDocument(std::string title);
  ~TDisplayDocument() override;

  // Shows an item of the tree, borrowed.
  void Borrow(TZEBObject& item);
  // Shows the item at the index of the node's list, borrowed as it stands:
  // a compact line is copied as a compact line, making no object.
  void BorrowFrom(const TItemsHunk& node, std::size_t index);
  // Shows a text item the document makes and owns (its Owner is the document).
  void AppendMade(std::string text, bool endsLine);
  // Shows an item made for the document, which takes it and becomes its Owner.
  void AppendMade(std::unique_ptr<TZEBObject> item);
  // Whether the item is one the document made.
  bool Made(const TZEBObject* item) const;

  // Set while the document is written out as it is built (see DecodeToText):
  // each item is written instead of kept, and made items are never made.
  TTextWriter* Writer = nullptr;

  // A document's items are not its own: nothing may be added to it or taken
  // from it as to a node.
  void Append(TZEBObject*) = delete;
  void Adopt(std::unique_ptr<TZEBObject>) = delete;
  void AddLine(TZEBObject*) = delete;
  void RemoveItem(TZEBObject*) = delete;
  std::unique_ptr<TZEBObject> TakeOut(TZEBObject*) = delete;
  void ClearItems() = delete;

 protected:
  // Called after every item kept; a chunked document hands full chunks on here.
  virtual void Shown() {}
  // Frees the items made, forgets the borrowed ones and empties the list.
  void Forget();

 private:
  void Keep(TZEBObject* item);

  std::vector<std::unique_ptr<TZEBObject>> MadeItems;
};

// Writes the whole tree of the root as a text file's content: the header
// "ZEB: Hints for <title>", two empty lines, then the display document.
// Numbers the tree afresh; leaves it otherwise unchanged. The text is
// written while the display is built, so no copy of the tree is held.
void DecodeToText(THunk& root, std::ostream& out);
