/*
 * Keeps a node's ordered list of text lines and child nodes, and walks the tree through it. Lines
 * pass from AddFileLine or AddLine, which scan "#" markup, to AddItem, which takes layout flags
 * from AddedFlags, and then to AppendOwned, which stores and counts them. The "#w" and "#p"
 * commands change the node's modes for every item added after them, so lines must be added in file
 * order. Recursive walks visit only node items and return at once when NodeItems is zero, so that
 * count must match the list.
 */
#include "model/itemshunk.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "model/hintsrecord.h"
#include "model/loadcontext.h"

namespace {
constexpr const char* Terminators = "#+-.1234567890";
constexpr std::size_t ShortLine = 20;

// The '\0' test is needed because strchr also finds the string's closing null, which would make a
// line's end look like a terminator.
bool IsTerminator(char c) { return c != '\0' && std::strchr(Terminators, c) != nullptr; }
bool IsModeTerminator(char c) { return c == '+' || c == '-' || c == '.'; }

// Applies a mode command ("w+", "P-" ...) to the node's modes.
void ApplyModeCommand(TItemsHunk& node, const std::string& command) {
  // Only a letter followed by a sign counts: "#w+" arrives here as "w+", while "#+" gives just "+"
  // and changes nothing.
  if (command.size() != 2) return;
  const char letter = command[0];
  const char sign = command[1];
  if (letter == 'w' || letter == 'W') {
    if (sign == '+') {
      node.LineMode = LineMode::Paragraphs;
      node.BreakMode = BreakMode::AtSpaces;
    } else if (sign == '-') {
      node.LineMode = LineMode::EveryLineEnds;
      node.BreakMode = BreakMode::Never;
    } else {
      node.LineMode = LineMode::Automatic;
      node.BreakMode = BreakMode::Default;
    }
  } else if (letter == 'p' || letter == 'P') {
    if (sign == '+') node.FontMode = FontMode::Proportional;
    if (sign == '-') node.FontMode = FontMode::Fixed;
  }
}
}  // namespace

TItemsHunk::TItemsHunk(std::string title, TZEBObject* owner) : THunk(std::move(title), owner) {}

TItemsHunk::~TItemsHunk() {
  CloseWindow();
  Items.DeleteAll();
}

const char* TItemsHunk::ClassName() const { return "TItemsHunk"; }

// Searches depth first in list order and returns the first match, this node before its children;
// text lines are passed over because NodeAt gives none for them.
THunk* TItemsHunk::FindByLine(std::int32_t number) {
  if (LineNumber == number) return this;
  if (NodeItems == 0) return nullptr;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (THunk* node = NodeAt(i))
      if (THunk* found = node->FindByLine(number)) return found;
  }
  return nullptr;
}

THunk* TItemsHunk::FindByTitle(const std::string& title) {
  if (Text == title) return this;
  if (NodeItems == 0) return nullptr;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (THunk* node = NodeAt(i))
      if (THunk* found = node->FindByTitle(title)) return found;
  }
  return nullptr;
}

// Only child nodes get labels. BLANK, LINK and OVERLAY nodes do not advance the counter, so they
// share the number before them: with prefix "2.", children Hint, Blank, Hint get "2.1.", "2.1.",
// "2.2.", and a Blank that comes first gets "2.0.".
void TItemsHunk::AssignLabels(const std::string& prefix) {
  Label = prefix;
  int counter = 0;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    THunk* node = NodeAt(i);
    if (node == nullptr) continue;
    const Kind kind = node->KindCode();
    if (kind != Kind::Blank && kind != Kind::Link && kind != Kind::Overlay) ++counter;
    node->AssignLabels(prefix + std::to_string(counter) + ".");
  }
}

std::int64_t TItemsHunk::DataEnd() const {
  std::int64_t end = 0;
  if (NodeItems == 0) return end;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (const THunk* node = NodeAt(i)) end = std::max(end, node->DataEnd());
  return end;
}

void TItemsHunk::LoadDeferredData(TLoadContext& context) {
  if (NodeItems == 0) return;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (THunk* node = NodeAt(i)) node->LoadDeferredData(context);
}

void TItemsHunk::RestoreHintsShown(std::string& record) {
  if (NodeItems == 0) return;
  const THintsRecordReading reading(record);  // one reading for the whole walk
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (THunk* node = NodeAt(i)) node->RestoreHintsShown(record);
}

void TItemsHunk::SaveHintsShown(std::string& record) const {
  if (NodeItems == 0) return;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (const THunk* node = NodeAt(i)) node->SaveHintsShown(record);
}

void TItemsHunk::ResetHintsShown() {
  if (NodeItems == 0) return;
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (THunk* node = NodeAt(i)) node->ResetHintsShown();
}

// Unlike the other walks, this one has no NodeItems shortcut; any invalid child gives false before
// the node's own check, which subclasses supply by overriding it.
bool TItemsHunk::HintsShownValid() const {
  for (std::size_t i = 0; i < Items.size(); ++i)
    if (const THunk* node = NodeAt(i); node != nullptr && !node->HintsShownValid()) return false;
  return OwnHintsShownValid();
}

bool TItemsHunk::OwnHintsShownValid() const { return true; }

void TItemsHunk::Counted(const TZEBObject* item) {
  if (item->IsNode()) ++NodeItems;
}

void TItemsHunk::Append(TZEBObject* item) { AppendOwned(item); }

// The pointer is stored before release, so if push_back throws, the unique_ptr still deletes the
// item.
void TItemsHunk::Adopt(std::unique_ptr<TZEBObject> item) {
  item->Owner = this;
  Items.push_back(item.get());
  item.release();
  Counted(Items.ObjectAt(Items.size() - 1));
}

void TItemsHunk::ClearItems() {
  Items.DeleteAll();
  NodeItems = 0;
}

// A failed push_back deletes the item and rethrows, so the hand-over holds either way; NodeItems
// grows only once the item is in the list.
void TItemsHunk::AppendOwned(TZEBObject* item) {
  try {
    Items.push_back(item);
  } catch (...) {
    delete item;
    throw;
  }
  Counted(item);
}

// Split pieces get no trailing space, so a piece cut at a command joins the text after it.
// EveryLineEnds ends every item's line and Paragraphs none. In Automatic mode, with no split and
// no markup, a node or a one-character line ends its line and also ends the item before it, a
// 5-character line ends its line, and a 30-character line flows on; split or marked-up items never
// end their line. Only Fixed sets the fixed font, and only Never turns wrapping off.
TItemFlags TItemsHunk::AddedFlags(bool node, std::size_t textSize, bool splitPiece, bool hadMarkup,
                                  bool& endsPrevious) const {
  TItemFlags flags;
  flags.SpaceAfter = splitPiece ? 0 : 1;
  endsPrevious = false;
  if (LineMode == LineMode::EveryLineEnds) {
    flags.EndsLine = 1;
  } else if (LineMode == LineMode::Paragraphs) {
    flags.EndsLine = 0;
  } else {
    const bool forced = splitPiece || hadMarkup;
    if ((node || textSize == 1) && !forced) {
      flags.EndsLine = 1;
      endsPrevious = true;
    } else {
      flags.EndsLine = (textSize < ShortLine && !forced) ? 1 : 0;
    }
  }
  flags.UseFixedFont = FontMode == FontMode::Fixed ? 1 : 0;
  flags.Wraps = BreakMode == BreakMode::Never ? 0 : 1;
  return flags;
}

void TItemsHunk::AddItem(TZEBObject* item, bool splitPiece, bool hadMarkup) {
  const bool node = item->IsNode();
  if (!node && item->Text.empty()) {
    // Empty lines never become items; an empty piece before a command joins
    // the previous item to what follows.
    if (splitPiece && !hadMarkup && !Items.empty()) Items.SetSpaceAfter(Items.size() - 1, 0);
    delete item;
    return;
  }
  bool endsPrevious = false;
  const TItemFlags flags = AddedFlags(node, item->Text.size(), splitPiece, hadMarkup, endsPrevious);
  // The earlier item is flagged before the new one is appended, so size()-1 still names it.
  if (endsPrevious && !Items.empty()) Items.SetEndsLine(Items.size() - 1, 1);
  item->EndsLine = flags.EndsLine;
  item->SpaceAfter = flags.SpaceAfter;
  item->UseFixedFont = flags.UseFixedFont;
  item->Wraps = flags.Wraps;
  AppendOwned(item);
}

bool TItemsHunk::AddCompactLine(std::string_view storedText, std::uint8_t isRule,
                                const std::shared_ptr<TTextStore>& store) {
  if (storedText.empty()) return false;
  bool endsPrevious = false;
  // These are the flags of an unsplit line without markup, so here only a one-character line sets
  // endsPrevious.
  TItemFlags flags = AddedFlags(false, storedText.size(), false, false, endsPrevious);
  flags.IsRule = isRule;
  if (!Items.PushLine(storedText, flags, store)) return false;
  // The new line is already in the list, so the one before it is at size()-2; when PushLine
  // refuses, no flag changes.
  if (endsPrevious && Items.size() >= 2) Items.SetEndsLine(Items.size() - 2, 1);
  return true;
}

void TItemsHunk::ReserveLines(TLoadContext& context, bool oneItemPerLine) {
  Items.KeepSlotsIn(context.SharedTexts());
  if (oneItemPerLine && LineCount > 2) Items.reserve(static_cast<std::size_t>(std::min<std::int32_t>(LineCount - 2, 4096)));
}

void TItemsHunk::AddFileLine(TLoadContext& context, std::string_view raw, const TLineDecoder& decoder) {
  if (raw.empty()) return;  // empty lines never become items
  if (raw.size() <= TItemList::MaxCompactLength) {
    // Decoded straight into the store; kept there when it holds no markup,
    // the common case.
    const std::shared_ptr<TTextStore>& store = context.SharedTexts();
    char* text = store->Allocate(raw.size());
    // The decoded text has as many bytes as the raw line, which is why the view below is built
    // with raw.size().
    decoder.Decode(raw, text);
    const std::string_view line(text, raw.size());
    if (line.find('#') == std::string_view::npos && AddCompactLine(line, 0, store)) return;
    // The copy is taken before Rewind gives the just-allocated bytes back, so a line with "#", or
    // one PushLine refused, keeps no room in the store.
    std::string copy(line);
    store->Rewind(raw.size());
    AddLine(new THunkLine(std::move(copy), nullptr));
    return;
  }
  std::string line(raw);
  decoder.Decode(line, line.data());
  AddLine(new THunkLine(std::move(line), nullptr));
}

void TItemsHunk::AddLine(TZEBObject* item) {
  if (item->IsNode()) {
    AddItem(item, false, false);
    return;
  }
  std::unique_ptr<TZEBObject> line(item);
  if (line->Text.find('#') == std::string::npos) {
    AddItem(line.release(), false, false);  // no markup: the common case
    return;
  }
  const std::string source = std::move(line->Text);
  // The text of the current piece is `done` followed by the unscanned rest of
  // the source from `from`; building it this way keeps long lines linear.
  std::string done;
  std::size_t from = 0;
  bool found = false;
  // Traced: "ab#w+cd" adds "ab" as a split piece, switches to Paragraphs, then adds "cd" with
  // hadMarkup; "a##b" becomes "a#b"; "x#5y" stays as it is.
  for (;;) {
    const std::size_t a = source.find('#', from);
    if (a == std::string::npos) break;
    // The terminator must follow within two characters of the "#".
    std::size_t e = std::string::npos;
    if (a + 1 < source.size() && IsTerminator(source[a + 1])) {
      e = a + 1;
    } else if (a + 2 < source.size() && IsTerminator(source[a + 2])) {
      e = a + 2;
    }
    if (e == std::string::npos) {
      done.append(source, from, a + 1 - from);
      from = a + 1;
      continue;
    }
    found = true;
    const std::string command = source.substr(a + 1, e - a);
    if (IsModeTerminator(command.back())) {
      done.append(source, from, a - from);
      // The piece is added before ApplyModeCommand runs, so it keeps the modes that were in force
      // before the command.
      AddItem(new THunkLine(std::move(done), this), true, false);
      done.clear();
      from = e + 1;
      ApplyModeCommand(*this, command);
    } else if (command == "#") {
      // "##" leaves one "#", and scanning goes on after it.
      done.append(source, from, a + 1 - from);
      from = e + 1;
    } else {
      // Any other command stays in the text; scanning goes on after the "#".
      done.append(source, from, a + 1 - from);
      from = a + 1;
    }
  }
  done.append(source, from, std::string::npos);
  if (done.empty() && !source.empty()) return;  // the line held nothing but commands
  line->Text = std::move(done);
  AddItem(line.release(), false, found);
}

void TItemsHunk::RemoveItem(TZEBObject* item) { TakeOut(item); }

// LastIndexOf gives size() when the item is absent; then nothing changes and the item stays the
// caller's. ForgetItem runs while the item is still listed, and RemoveItem drops the returned
// pointer, which deletes the item.
std::unique_ptr<TZEBObject> TItemsHunk::TakeOut(TZEBObject* item) {
  const std::size_t last = Items.LastIndexOf(item);
  if (last == Items.size()) return nullptr;
  ForgetItem(item);
  Items.erase(last);
  if (item->IsNode()) --NodeItems;
  return std::unique_ptr<TZEBObject>(item);
}

void TItemsHunk::ForgetItem(TZEBObject*) {}
