/*
 * Keeps a node's items as 64-bit slots that are either object pointers or compact text lines
 * packing address, length and flags, and makes a THunkLine of a compact slot only when Materialize
 * asks. Slots grow on the heap, or in the shared text store once one is set and the list borrows
 * nothing. The Objects count lets DeleteAll and ForgetBorrowed stop once every object slot has
 * been seen. A compact line's text lives in Store, so a list holds one store at most and turns
 * lines of any other into objects it owns.
 */
#include "model/itemlist.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace {
constexpr std::uint64_t CompactBit = 1;
constexpr int FlagShift = 1;
constexpr int LengthShift = 6;
constexpr int AddressShift = 16;
constexpr std::uint64_t LengthMask = 0x3FF;
// Text addresses must fit in the 48 bits above the length.
constexpr std::uint64_t AddressLimit = std::uint64_t{1} << (64 - AddressShift);

constexpr std::uint64_t EndsLineBit = 1u << 0;
constexpr std::uint64_t IsRuleBit = 1u << 1;
constexpr std::uint64_t WrapsBit = 1u << 2;
constexpr std::uint64_t UseFixedFontBit = 1u << 3;
constexpr std::uint64_t SpaceAfterBit = 1u << 4;

// The five flags take bits 0 to 4 here and bits 1 to 5 of a slot: EndsLine and Wraps give 5,
// shifted to 10.
std::uint64_t PackFlags(const TItemFlags& f) {
  const std::uint64_t none = 0;
  return (f.EndsLine ? EndsLineBit : none) | (f.IsRule ? IsRuleBit : none) | (f.Wraps ? WrapsBit : none) |
         (f.UseFixedFont ? UseFixedFontBit : none) | (f.SpaceAfter ? SpaceAfterBit : none);
}

TItemFlags UnpackFlags(std::uint64_t slot) {
  const std::uint64_t bits = slot >> FlagShift;
  TItemFlags f;
  f.EndsLine = (bits & EndsLineBit) ? 1 : 0;
  f.IsRule = (bits & IsRuleBit) ? 1 : 0;
  f.Wraps = (bits & WrapsBit) ? 1 : 0;
  f.UseFixedFont = (bits & UseFixedFontBit) ? 1 : 0;
  f.SpaceAfter = (bits & SpaceAfterBit) ? 1 : 0;
  return f;
}

std::string_view TextOf(std::uint64_t slot) {
  // Text at 0x1000 of length 5 with only Wraps set is the slot 0x10000149: the address shifted by
  // 16, the length by 6, the flags by 1, then the compact bit.
  const auto* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(slot >> AddressShift));
  return {text, static_cast<std::size_t>((slot >> LengthShift) & LengthMask)};
}

// Counts for all lists; the relaxed order adds without ordering any other memory.
std::atomic<std::uint64_t> MaterializedObjects{0};

// Object pointers need both low bits clear, for the compact bit and MadeHereBit.
std::uint64_t AsSlot(const TZEBObject* item) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
}

void SetFlagBit(std::uint64_t& slot, std::uint64_t bit, std::uint8_t value) {
  const std::uint64_t shifted = bit << FlagShift;
  slot = value ? (slot | shifted) : (slot & ~shifted);
}
}  // namespace

TItemList::~TItemList() { FreeSlots(); }

void TItemList::FreeSlots() {
  // Slots in the store are not freed here; they go with the store.
  if (!SlotsInStore) delete[] Slots;
  Slots = nullptr;
  Count = 0;
  Capacity = 0;
  Objects = 0;
  SlotsInStore = false;
}

void TItemList::Grow(std::size_t count) {
  if (count <= Capacity) return;
  // Count and Capacity are 32-bit, so longer lists are refused.
  if (count > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("item list too long");
  // At least 4 slots, else double: capacity 0 grows to 4, and capacity 4 asked for 5 grows to 8.
  const std::size_t wanted = std::max<std::size_t>({count, 4, std::min<std::size_t>(2 * std::size_t{Capacity}, std::numeric_limits<std::uint32_t>::max())});
  std::uint64_t* grown = nullptr;
  // A list that borrows keeps its slots on the heap, since the store it shares belongs to another
  // file.
  const bool inStore = Store != nullptr && !Borrows;
  if (inStore) {
    grown = reinterpret_cast<std::uint64_t*>(Store->AllocateAligned(wanted * sizeof(std::uint64_t), alignof(std::uint64_t)));
  } else {
    grown = new std::uint64_t[wanted];
  }
  if (Count > 0) std::memcpy(grown, Slots, Count * sizeof(std::uint64_t));
  // Slots given up in the store stay there until the store goes.
  if (!SlotsInStore) delete[] Slots;
  Slots = grown;
  Capacity = static_cast<std::uint32_t>(wanted);
  SlotsInStore = inStore;
}

void TItemList::reserve(std::size_t count) { Grow(count); }

void TItemList::KeepSlotsIn(const std::shared_ptr<TTextStore>& store) {
  // A store already set is kept.
  if (store && !Store) Store = store;
}

void TItemList::Append(std::uint64_t slot) {
  if (Count == Capacity) Grow(std::size_t{Count} + 1);
  Slots[Count++] = slot;
}

TZEBObject* TItemList::Materialize(std::size_t index) const {
  const std::uint64_t slot = Slots[index];
  return IsCompact(slot) ? Make(index) : AsObject(slot);
}

std::uint64_t TItemList::MaterializedTotal() { return MaterializedObjects.load(std::memory_order_relaxed); }

// Makes a line with the slot's text and flags and puts it back in the slot marked made-here, so
// later calls return the same object and ForgetBorrowed frees it. Slots is a pointer member, so a
// const list can still change what it points to.
TZEBObject* TItemList::Make(std::size_t index) const {
  const std::uint64_t slot = Slots[index];
  auto* line = new THunkLine(std::string(TextOf(slot)), nullptr);
  const TItemFlags f = UnpackFlags(slot);
  line->EndsLine = f.EndsLine;
  line->IsRule = f.IsRule;
  line->Wraps = f.Wraps;
  line->UseFixedFont = f.UseFixedFont;
  line->SpaceAfter = f.SpaceAfter;
  Slots[index] = AsSlot(line) | MadeHereBit;
  ++Objects;
  MaterializedObjects.fetch_add(1, std::memory_order_relaxed);
  return line;
}

void TItemList::push_back(TZEBObject* item) {
  Append(AsSlot(item));
  // A null item takes a slot but counts as no object.
  if (item != nullptr) ++Objects;
}

void TItemList::erase(std::size_t index) {
  // The object is forgotten, not deleted; the slots after it move down one.
  if (!IsCompact(Slots[index]) && Slots[index] != 0) --Objects;
  std::memmove(Slots + index, Slots + index + 1, (Count - index - 1) * sizeof(std::uint64_t));
  --Count;
}

bool TItemList::PushLine(std::string_view storedText, const TItemFlags& flags,
                         const std::shared_ptr<TTextStore>& store) {
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(storedText.data()));
  // Over 1023 bytes does not fit the 10 length bits, and an address over 48 bits does not fit
  // either: the caller then makes an object.
  if (storedText.size() > MaxCompactLength || address >= AddressLimit) return false;
  // A list keeps one store alive: text of another cannot be held.
  if (store && Store && Store != store) return false;
  // The first store given is kept for good.
  if (store && !Store) Store = store;
  Append((address << AddressShift) | (static_cast<std::uint64_t>(storedText.size()) << LengthShift) |
         (PackFlags(flags) << FlagShift) | CompactBit);
  return true;
}

void TItemList::PushViewOf(const TItemList& from, std::size_t index) {
  const std::uint64_t slot = from.Slots[index];
  // An object slot goes in as its bare pointer, without the made-here mark, so ForgetBorrowed will
  // not free it here.
  if (!IsCompact(slot)) {
    push_back(AsObject(slot));
    return;
  }
  // Borrows is set before Append so that any growth puts the slots on the heap.
  Borrows = true;
  if (!Store) Store = from.Store;
  Append(slot);
  // A line of another file's store cannot be held compact: this list keeps
  // a copy of its own.
  if (Store != from.Store) Make(Count - 1);
}

TItemView TItemList::CompactView(std::uint64_t slot) { return {nullptr, TextOf(slot), UnpackFlags(slot)}; }

// A compact line's flag changes in the slot, an object's in the object.
void TItemList::SetEndsLine(std::size_t index, std::uint8_t value) {
  std::uint64_t& slot = Slots[index];
  if (IsCompact(slot)) SetFlagBit(slot, EndsLineBit, value);
  else AsObject(slot)->EndsLine = value;
}

void TItemList::SetSpaceAfter(std::size_t index, std::uint8_t value) {
  std::uint64_t& slot = Slots[index];
  if (IsCompact(slot)) SetFlagBit(slot, SpaceAfterBit, value);
  else AsObject(slot)->SpaceAfter = value;
}

std::size_t TItemList::LastIndexOf(const TZEBObject* item) const {
  // Compact slots never match; the search runs from the end.
  for (std::size_t i = Count; i-- > 0;)
    if (!IsCompact(Slots[i]) && AsObject(Slots[i]) == item) return i;
  return Count;
}

void TItemList::DeleteAll() {
  // The loop stops once as many object slots as Objects counts have been deleted, so a list of
  // compact lines alone ends at once.
  for (std::size_t i = 0; i < Count && Objects > 0; ++i) {
    if (!IsCompact(Slots[i]) && Slots[i] != 0) {
      --Objects;
      delete AsObject(Slots[i]);
    }
  }
  FreeSlots();
  // Dropping the store frees the compact lines' text and any slots kept there, unless another list
  // still shares it.
  Store.reset();
}

void TItemList::ForgetBorrowed() {
  // Only lines this list made are deleted; borrowed objects stay with their owners.
  for (std::size_t i = 0; i < Count && Objects > 0; ++i) {
    if (!IsCompact(Slots[i]) && Slots[i] != 0) {
      --Objects;
      if (MadeHere(Slots[i])) delete AsObject(Slots[i]);
    }
  }
  // The slot array and the store stay for the next items appended.
  Count = 0;
  Objects = 0;
}
