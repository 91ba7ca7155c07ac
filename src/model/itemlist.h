#pragma once
// The item list of a node: its text lines and child nodes in order.
//
// Most items of a loaded file are plain text lines. The list keeps such a
// line as a compact slot of eight bytes: where its text lies in the file's
// text store, its length and its layout flags. Walking the list (iteration,
// View) gives a TItemView of each item and never makes an object. A caller
// that must keep a pointer to a line (the window layout, edits of the tree)
// calls Materialize, which makes a THunkLine of the slot the first time;
// from then on the slot holds that object. The list always owns the objects
// it materialised; whether it owns the other objects in it is its node's
// rule (see TItemsHunk and TDisplayDocument).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

#include "model/textstore.h"
#include "model/zebobject.h"

// The layout flags of an item (see TZEBObject).
struct TItemFlags {
  std::uint8_t EndsLine = 0;
  std::uint8_t IsRule = 0;
  std::uint8_t Wraps = 1;
  std::uint8_t UseFixedFont = 0;
  std::uint8_t SpaceAfter = 0;
};

// An item as read without making an object: the object when the slot holds
// one, else none, and the Text member and flags either way.
struct TItemView {
  const TZEBObject* Object = nullptr;
  std::string_view Text;
  TItemFlags Flags;

  bool IsNode() const { return Object != nullptr && Object->IsNode(); }
};

// The view of an object.
inline TItemView ViewOf(const TZEBObject& item) {
  return {&item, item.Text, {item.EndsLine, item.IsRule, item.Wraps, item.UseFixedFont, item.SpaceAfter}};
}

class TItemList {
 public:
  // Longest text a compact slot holds; longer lines are objects from the start.
  static constexpr std::size_t MaxCompactLength = 1023;

  // Walks the list as views: no object is made.
  class iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = TItemView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TItemView;

    iterator() = default;
    iterator(const TItemList* list, std::size_t index) : List(list), Index(index) {}
    TItemView operator*() const { return List->View(Index); }
    TItemView operator[](difference_type n) const { return List->View(Index + static_cast<std::size_t>(n)); }
    iterator& operator++() { ++Index; return *this; }
    iterator operator++(int) { iterator old = *this; ++Index; return old; }
    iterator& operator--() { --Index; return *this; }
    iterator operator--(int) { iterator old = *this; --Index; return old; }
    iterator& operator+=(difference_type n) { Index += static_cast<std::size_t>(n); return *this; }
    iterator& operator-=(difference_type n) { Index -= static_cast<std::size_t>(n); return *this; }
    iterator operator+(difference_type n) const { return {List, Index + static_cast<std::size_t>(n)}; }
    iterator operator-(difference_type n) const { return {List, Index - static_cast<std::size_t>(n)}; }
    difference_type operator-(const iterator& other) const {
      return static_cast<difference_type>(Index) - static_cast<difference_type>(other.Index);
    }
    bool operator==(const iterator& other) const { return Index == other.Index; }
    bool operator!=(const iterator& other) const { return Index != other.Index; }
    bool operator<(const iterator& other) const { return Index < other.Index; }
    std::size_t Position() const { return Index; }

   private:
    const TItemList* List = nullptr;
    std::size_t Index = 0;
  };
  using const_iterator = iterator;
  using value_type = TItemView;
  using size_type = std::size_t;

  TItemList() = default;
  ~TItemList();
  TItemList(const TItemList&) = delete;
  TItemList& operator=(const TItemList&) = delete;

  std::size_t size() const { return Count; }
  bool empty() const { return Count == 0; }
  void reserve(std::size_t count);
  // The item as a persistent object, made of a compact slot the first time
  // (the list owns what it made). Walks use View instead.
  TZEBObject* Materialize(std::size_t index) const;
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, Count}; }

  void push_back(TZEBObject* item);
  void erase(std::size_t index);
  // Appends the item at the index of the other list as it stands there,
  // without making an object: a compact line is copied as a compact line
  // (its text stays in the other list's store, which this list then keeps
  // alive), an object is appended as a pointer the caller does not own.
  void PushViewOf(const TItemList& from, std::size_t index);

  // Appends a text line of the store as a compact slot. False (and nothing
  // appended) when the line cannot be kept compact; the caller then appends
  // an object instead.
  bool PushLine(std::string_view storedText, const TItemFlags& flags, const std::shared_ptr<TTextStore>& store);
  // From now on the list keeps its slots in the store (the lists of a loaded
  // file: freeing a large tree then frees a few blocks, not a list per node).
  void KeepSlotsIn(const std::shared_ptr<TTextStore>& store);

  TItemView View(std::size_t index) const {
    const std::uint64_t slot = Slots[index];
    if (!IsCompact(slot)) return ViewOf(*AsObject(slot));
    return CompactView(slot);
  }
  void SetEndsLine(std::size_t index, std::uint8_t value);
  void SetSpaceAfter(std::size_t index, std::uint8_t value);
  // The object in the slot, or none for a compact line (which it does not make).
  TZEBObject* ObjectAt(std::size_t index) const {
    const std::uint64_t slot = Slots[index];
    return IsCompact(slot) ? nullptr : AsObject(slot);
  }
  // Index of the last slot that holds the object, or size() when none does.
  std::size_t LastIndexOf(const TZEBObject* item) const;
  // Deletes every object of the list (compact lines need no deleting) and empties it.
  void DeleteAll();
  // Deletes the objects the list materialised itself, forgets the others
  // and empties the list: the end of a list that borrows its items.
  void ForgetBorrowed();

  // How many objects Materialize has made of compact slots in this process:
  // a seam for tests that check a walk makes none.
  static std::uint64_t MaterializedTotal();

 private:
  static bool IsCompact(std::uint64_t slot) { return (slot & 1) != 0; }
  // An object slot with bit 1 set holds a line the list materialised.
  static constexpr std::uint64_t MadeHereBit = 2;
  static bool MadeHere(std::uint64_t slot) { return !IsCompact(slot) && (slot & MadeHereBit) != 0; }
  static TZEBObject* AsObject(std::uint64_t slot) {
    return reinterpret_cast<TZEBObject*>(static_cast<std::uintptr_t>(slot & ~MadeHereBit));
  }
  static TItemView CompactView(std::uint64_t slot);
  TZEBObject* Make(std::size_t index) const;
  void Append(std::uint64_t slot);
  // Room for at least `count` slots.
  void Grow(std::size_t count);
  void FreeSlots();

  // An object pointer (low bit 0; bit 1 set when the list materialised it),
  // or a compact line (low bit 1): bits 1 to 5
  // the flags, bits 6 to 15 the length, bits 16 to 63 the text's address.
  // On the heap, or in the store when SlotsInStore is set.
  std::uint64_t* Slots = nullptr;  // the list's own, also in const methods that make objects
  std::uint32_t Count = 0;
  std::uint32_t Capacity = 0;
  // How many slots hold an object: deleting a list of compact lines alone
  // then needs no pass over its slots.
  mutable std::uint32_t Objects = 0;
  bool SlotsInStore = false;
  // Set once the list holds copies of another list's lines: its slots then
  // stay on the heap, since the store belongs to the other list's file.
  bool Borrows = false;
  // Keeps the text of the compact lines (and the slots); shared by the nodes of one file.
  std::shared_ptr<TTextStore> Store;
};
