#pragma once
// A node with an ordered item list: its text lines and child nodes in file
// order. A node owns every object in its list and deletes them with itself;
// a display document (TDisplayDocument) is the one kind that borrows.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/encodings.h"
#include "model/hunk.h"
#include "model/itemlist.h"

class TDisplayDocument;

// The modes a node lays its items out in, as the "#w" and "#p" commands and
// TEXT hunks set them; the numbers are the ones the tree dump prints.
enum class LineMode : std::uint8_t {
  Automatic = 0,      // short lines and nodes end their line, longer lines flow
  EveryLineEnds = 1,  // every item ends its display line
  Paragraphs = 2,     // items flow together into paragraphs
};
enum class BreakMode : std::uint8_t {
  Default = 0,   // lines may break at spaces
  AtSpaces = 1,  // the same, set by "#w+"
  Never = 2,     // lines never break
};
enum class FontMode : std::uint8_t {
  Default = 0,  // the proportional font
  Fixed = 1,
  Proportional = 2,
};
constexpr int CodeNumber(LineMode mode) { return static_cast<int>(mode); }
constexpr int CodeNumber(BreakMode mode) { return static_cast<int>(mode); }
constexpr int CodeNumber(FontMode mode) { return static_cast<int>(mode); }

class TItemsHunk : public THunk {
 public:
  TItemsHunk(std::string title, TZEBObject* owner);
  ~TItemsHunk() override;

  const char* ClassName() const override;
  THunk* FindByLine(std::int32_t number) override;
  THunk* FindByTitle(const std::string& title) override;
  void AssignLabels(const std::string& prefix) override;
  void AppendDisplay(TDisplayDocument& document) override;
  void WriteText(std::ostream& out, int count) const override;
  std::int64_t DataEnd() const override;
  void LoadDeferredData(TLoadContext& context) override;
  void RestoreHintsShown(std::string& record) override;
  void SaveHintsShown(std::string& record) const override;
  void ResetHintsShown() override;
  bool HintsShownValid() const override;
  void Search(const std::string& phrase, TItemsHunk& results) override;
  // The row of this node alone (not of the nodes it holds) when its own text
  // holds the phrase; reads the tree only, so threads may search apart.
  void SearchOwnText(const std::string& phrase, TItemsHunk& results) const;

  // Puts the item at the end, flags untouched; the node takes the item.
  void Append(TZEBObject* item);
  // Makes the node the item's owner (Owner points here) and appends it as Append does.
  void Adopt(std::unique_ptr<TZEBObject> item);
  // Deletes every item and empties the list.
  void ClearItems();
  // Sets the item's layout flags from the node's modes and appends it; the
  // node takes the item and deletes it when it adds nothing.
  void AddItem(TZEBObject* item, bool splitPiece, bool hadMarkup);
  // Adds a line read from the file, or a child node, applying the text
  // markup; the node takes the item.
  void AddLine(TZEBObject* item);
  // Removes the last occurrence of the item and deletes it.
  void RemoveItem(TZEBObject* item);
  // Removes the last occurrence of the item and hands it to the caller; none
  // when the item is not in the list.
  std::unique_ptr<TZEBObject> TakeOut(TZEBObject* item);
  // Decodes a line read from the file and adds it as AddLine does, keeping
  // it as a compact line of the load's text store when it holds no markup.
  void AddFileLine(TLoadContext& context, std::string_view raw, const TLineDecoder& decoder);
  // Adds a line of text that lives as long as the store (or longer) as a
  // compact line, with the flags AddItem would give it; false when it
  // cannot be kept compact, and nothing was added.
  bool AddCompactLine(std::string_view storedText, std::uint8_t isRule, const std::shared_ptr<TTextStore>& store);

  // The texts of the items joined in order, with a space after every item
  // that ends its line or carries a trailing space.
  std::string OwnText() const;

  // The item at the index as a persistent object, made of a compact line
  // the first time (see TItemList::Materialize); walks use Items.View.
  TZEBObject* MaterializeItem(std::size_t index) const { return Items.Materialize(index); }
  // How many items are nodes (0 for the many nodes of text lines only).
  std::size_t NodeItemCount() const { return NodeItems; }
  std::size_t ItemCount() const { return Items.size(); }

  ::LineMode LineMode = ::LineMode::Automatic;
  ::BreakMode BreakMode = ::BreakMode::Default;
  ::FontMode FontMode = ::FontMode::Default;
  TItemList Items;

 protected:
  // Keeps the item list in the load's text store, with room for the body's
  // lines (up to a bound, as a damaged count may be huge), so that loading a
  // hunk does not grow the list again and again.
  void ReserveLines(TLoadContext& context, bool oneItemPerLine);
  // How many items are nodes: walks over the tree pass over the many nodes
  // that hold text lines only. Kept by Append, AddItem and RemoveItem, the
  // only ways items come and go (TDisplayDocument keeps it too).
  std::size_t NodeItems = 0;

  // The item at the index when it is a node, else none; never makes an
  // object of a compact line.
  THunk* NodeAt(std::size_t index) const {
    TZEBObject* item = Items.ObjectAt(index);
    return item != nullptr && item->IsNode() ? static_cast<THunk*>(item) : nullptr;
  }

  void Counted(const TZEBObject* item);

  // Called by RemoveItem before the item leaves the list.
  virtual void ForgetItem(TZEBObject* item);
  // Checks of the own hints-shown count; children are checked by the caller.
  virtual bool OwnHintsShownValid() const;

 private:
  // The flags AddItem gives an item; endsPrevious tells whether the item
  // before it must end its line.
  TItemFlags AddedFlags(bool node, std::size_t textSize, bool splitPiece, bool hadMarkup, bool& endsPrevious) const;
  void AppendOwned(TZEBObject* item);
};
