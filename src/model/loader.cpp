/*
 * Loads a hint file into a top-level object list. Read88aSection turns the old numbered table of
 * subjects, hints and lines into a tree under object 0. Only when the end marker is followed by
 * more readable data does ReadNewerSection read hunks through ReadHunk, whose node bodies can read
 * child hunks through it again, with the context's Depth tracking the nesting. Damage found while
 * reading, or a failed checksum, empties the list, and allocation errors anywhere end in
 * OutOfMemory with the list cleared.
 */
#include "model/loader.h"

#include "model/loadmessages.h"

#include <array>
#include <memory>
#include <new>
#include <string_view>

#include "model/checksum.h"
#include "model/datahunks.h"
#include "model/encodings.h"
#include "model/hintreader.h"
#include "model/hunk.h"
#include "model/incentivehunk.h"
#include "model/infohunk.h"
#include "model/loadcontext.h"
#include "model/metatexthunk.h"
#include "model/pngobject.h"
#include "model/texthunk.h"
#include "model/textcase.h"

namespace {
// Keywords in the order of their kind codes.
constexpr std::array<std::string_view, 15> Keywords = {
    "COMMENT", "CREDIT", "GIFA",     "HINT", "SUBJECT", "VERSION", "BLANK",   "INCENTIVE",
    "INFO",    "LINK",   "NESTHINT", "TEXT", "HYPERPNG", "OVERLAY", "SOUND"};

constexpr std::size_t MaxKeyword = 79;
constexpr int TableSize = 1000;

// Upper-cases A to Z only and returns the matching index as the kind code, so "hint" gives kind 3;
// an empty or unlisted keyword gives Unknown.
Kind KeywordKind(const std::string& text) {
  const std::string keyword = UpperCaseAtoZ(text);
  for (std::size_t i = 0; i < Keywords.size(); ++i)
    if (keyword == Keywords[i]) return static_cast<Kind>(i);
  return Kind::Unknown;
}

// HYPERPNG becomes a picture object only with inlineImages; unknown kinds get a plain THunk.
std::unique_ptr<THunk> MakeNode(Kind kind, TZEBObject* owner, bool inlineImages) {
  switch (kind) {
    case Kind::Comment:
    case Kind::Credit:
    case Kind::VerHunk:
    case Kind::Hint:
    case Kind::Subject:
    case Kind::NestHint:
      return std::make_unique<TMetaTextHunk>("", owner, kind);
    case Kind::Gifa:
      return std::make_unique<TGIFaHunk>("", owner);
    case Kind::Blank:
      return std::make_unique<TBlankHunk>("", owner);
    case Kind::Incentive:
      return std::make_unique<TIncentiveHunk>("", owner);
    case Kind::Info:
      return std::make_unique<TInfoHunk>("", owner);
    case Kind::Link:
      return std::make_unique<TLinkHunk>("", owner);
    case Kind::Text:
      return std::make_unique<TTextHunk>("", owner);
    case Kind::HyperPng:
      if (inlineImages) return std::make_unique<TPNGObject>("", owner);
      return std::make_unique<THyperPNGHunk>("", owner);
    case Kind::Overlay:
      return std::make_unique<TOverlayHunk>("", owner);
    case Kind::Sound:
      return std::make_unique<TSoundHunk>("", owner);
    default:
      return std::make_unique<THunk>("", owner);
  }
}

// Result of reading the 88a section: a code, and whether the newer section follows.
struct T88aResult {
  TLoadCode Code = TLoadCode::Loaded;
  bool NewerSectionFollows = false;
};

// The node at the largest index not above `index` that holds one.
TMetaTextHunk* FindParent(const std::array<TMetaTextHunk*, TableSize>& table, int index) {
  while (table[index] == nullptr) --index;
  return table[index];
}

// Every "return {}" below keeps the Loaded code with no newer section, so a table cut short loads
// with what was read so far.
T88aResult Read88aSection(THintReader& reader, TObjectList& list) {
  std::string line;
  // A first line too long for a line is judged by its first bytes all the
  // same: a ZIP archive need hold no line feed for a long way.
  reader.ReadLine(line);
  // A first line other than "ZEB" is a ZIP archive when it starts with "PK", and otherwise not a
  // hint file.
  if (line != "ZEB") {
    const bool zip = line.size() >= 2 && line[0] == 'P' && line[1] == 'K';
    return {zip ? TLoadCode::ZipArchive : TLoadCode::NotHintFile, false};
  }
  reader.ReadLine(line);
  list.push_back(std::make_unique<TMetaTextHunk>(line, nullptr, Kind::Subject));
  auto* top = static_cast<TMetaTextHunk*>(list.back().get());

  std::int32_t firstHint = 0;
  std::int32_t lastHint = 0;
  if (!reader.ReadNumber(firstHint) || !reader.ReadNumber(lastHint)) return {};
  reader.ReadLine(line);

  // Indexes of 1000 or more are not an 88a body: reading stops there.
  std::array<TMetaTextHunk*, TableSize> table{};
  table[0] = top;
  bool haveSplit = false;
  std::int32_t split = 0;
  // Each entry takes a title line and a line with its target index, so g runs 1, 3, 5 and so on
  // below firstHint. The first target splits the entries: with firstHint 7 and a first target of
  // 4, entries 1 and 3 become subjects and entry 5 a hint with "?" appended. Each entry is
  // recorded at its target so that later indexes find it as their parent.
  for (std::int64_t g = 1; g < firstHint; g += 2) {
    if (g >= TableSize || reader.AtEnd()) return {};
    reader.ReadLine(line);
    Decode88a(line);
    std::int32_t target = 0;
    if (!reader.ReadNumber(target)) return {};
    std::string rest;
    reader.ReadLine(rest);
    if (target < 0 || target >= TableSize) return {};
    TMetaTextHunk* parent = FindParent(table, static_cast<int>(g));
    if (!haveSplit) {
      split = target;
      haveSplit = true;
    }
    auto entry = g < split ? std::make_unique<TMetaTextHunk>(line, parent, Kind::Subject)
                           : std::make_unique<TMetaTextHunk>(line + "?", parent, Kind::Hint);
    entry->LineNumber = static_cast<std::int32_t>(g);
    table[target] = entry.get();
    parent->AddLine(entry.release());
  }
  for (std::int64_t p = firstHint; p <= lastHint; ++p) {
    if (p < 0 || p >= TableSize || reader.AtEnd()) return {};
    reader.ReadLine(line);
    Decode88a(line);
    TMetaTextHunk* parent = FindParent(table, static_cast<int>(p));
    parent->AddLine(new THunkLine(line, nullptr));
    const bool nextIsNode = p + 1 < TableSize && table[p + 1] != nullptr;
    if (!nextIsNode && p != lastHint && !reader.AtEnd()) parent->AddLine(MakeSeparator());
  }
  if (reader.AtEnd()) return {};

  // The lines up to the marker form a credit node, which is attached after the hints only when it
  // holds something.
  auto note = std::make_unique<TMetaTextHunk>("A note from the author", top, Kind::Credit);
  bool markerFound = false;
  while (reader.ReadLine(line)) {
    if (line == EndOf88aMarker) {
      markerFound = true;
      break;
    }
    note->AddLine(new THunkLine(line, nullptr));
  }
  if (!note->Items.empty()) {
    note->LineNumber = lastHint + 1;
    top->AddLine(note.release());
  }
  // A newer section follows only when the marker was found and more data remains to be read.
  return {TLoadCode::Loaded, markerFound && !reader.AtEnd() && !reader.Failed()};
}

// Reads the hunks of the newer section into the list.
void ReadNewerSection(TLoadContext& context, TObjectList& list) {
  // Line numbers of the newer section start again from the beginning. The first hunk is the root;
  // later top-level hunks are owned by it but still kept in the list.
  context.LineCounter = 0;
  THunk* root = ReadHunk(context, nullptr);
  if (root == nullptr) return;  // no hunk at all: the list keeps only the 88a node
  list.push_back(std::unique_ptr<TZEBObject>(root));
  bool infoSeen = false;
  // Finish gets the first VERSION object in the list so far, so a VERSION hunk that comes after
  // INFO is not seen.
  const auto version = [&list] { return dynamic_cast<const TItemsHunk*>(FindByKind(list, Kind::VerHunk)); };
  while (!context.Reader.Failed() && !context.Reader.AtEnd()) {
    THunk* node = ReadHunk(context, root);
    if (node == nullptr) continue;
    list.push_back(std::unique_ptr<TZEBObject>(node));
    if (node->KindCode() == Kind::Incentive) {
      static_cast<TIncentiveHunk*>(node)->Apply();
    } else if (node->KindCode() == Kind::Info) {
      static_cast<TInfoHunk*>(node)->Finish(version());
      infoSeen = true;
    }
  }
  if (context.HasDeferredData) root->LoadDeferredData(context);
  // Without an INFO hunk, one is made and finished, so the list still ends with an INFO node.
  if (!infoSeen) {
    list.push_back(std::make_unique<TInfoHunk>("", root));
    static_cast<TInfoHunk*>(list.back().get())->Finish(version());
  }
}

TLoadResult Failure(TLoadCode code, TDamage damage = TDamage::None) {
  TLoadResult result;
  result.Code = code;
  result.Damage = damage;
  return result;
}

// Every kind of damage is reported with the bad-checksum code, and the damage kind tells which it
// was.
TLoadResult Damaged(TObjectList& list, TDamage damage) {
  ClearList(list);
  return Failure(TLoadCode::BadChecksum, damage);
}

TLoadResult LoadInto(const std::string& path, THintReader& reader, TObjectList& list, bool inlineImages) {
  const T88aResult first = Read88aSection(reader, list);
  if (first.Code != TLoadCode::Loaded) {
    ClearList(list);
    return Failure(first.Code);
  }
  if (reader.LineTooLong()) return Damaged(list, TDamage::LineTooLong);
  // A file with only the 88a section loads with no checksum check.
  if (!first.NewerSectionFollows) return {};

  TLoadContext context(reader, inlineImages);
  ReadNewerSection(context, list);
  // Not checked further: the checksum would wait for the whole file.
  if (context.Damage != TDamage::None) return Damaged(list, context.Damage);
  if (reader.LineTooLong()) return Damaged(list, TDamage::LineTooLong);

  // The check takes the file length from the INFO node, 0 when there is none, and the root's data
  // end only when the file embeds data.
  const TZEBObject* info = FindByKind(list, Kind::Info);
  const std::int32_t length = info != nullptr ? static_cast<const TInfoHunk*>(info)->FileLength : 0;
  const TZEBObject* root = list.size() >= 2 ? list[1].get() : nullptr;
  const std::int64_t dataEnd =
      root != nullptr && context.HasEmbeddedData ? static_cast<const THunk*>(root)->DataEnd() : 0;
  if (!VerifyFileChecksum(path, dataEnd, length, &reader.Trail())) return Damaged(list, TDamage::Checksum);
  return {};
}
}  // namespace

THunk* ReadHunk(TLoadContext& context, TZEBObject* owner) {
  THintReader& reader = context.Reader;
  // Depth is checked before anything is read, so nesting that is too deep fails the reader and
  // makes LoadInto report damage.
  if (context.Depth >= TLoadContext::MaxDepth) {
    context.Damage = TDamage::NestedTooDeep;
    reader.Fail();
    return nullptr;
  }
  std::int32_t count = 0;
  if (!reader.ReadNumber(count)) return nullptr;
  // Exactly one separator character, then the keyword up to the line end.
  std::string keyword;
  // A count that sits right at a line end leaves the keyword empty, which gives the Unknown kind.
  if (reader.AtLineEnd()) {
    reader.SkipChar();
  } else {
    if (!reader.SkipChar()) {
      reader.Fail();
      return nullptr;
    }
    reader.ReadLine(keyword);
    if (keyword.size() > MaxKeyword) keyword.resize(MaxKeyword);
  }
  ++context.LineCounter;

  const Kind kind = KeywordKind(keyword);
  std::unique_ptr<THunk> node = MakeNode(kind, owner, context.InlineImages);
  node->LineNumber = context.LineCounter;
  node->LineCount = count;
  node->Text = context.ReadLine();
  ++context.Depth;
  try {
    node->ReadBody(context);
  } catch (...) {
    --context.Depth;
    throw;
  }
  --context.Depth;
  return node.release();
}

namespace {
TLoadResult LoadCodeAndDamage(const std::string& path, bool inlineImages) {
  TObjectList list;
  try {
    THintReader reader;
    if (!reader.Open(path)) return Failure(TLoadCode::CannotOpen);
    if (reader.FileSize() >= TLoadContext::LargeFile) reader.TakeChecksumAside(path);
    TLoadResult result = LoadInto(path, reader, list, inlineImages);
    if (result.Loaded()) result.Objects = std::move(list);
    return result;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // Only allocation and length errors are caught; the partly built list is emptied before
  // OutOfMemory is reported.
  ClearList(list);
  return Failure(TLoadCode::OutOfMemory);
}
}  // namespace

TLoadResult LoadHintFile(const std::string& path, bool inlineImages) {
  TLoadResult result = LoadCodeAndDamage(path, inlineImages);
  result.Message = LoadErrorMessage(result.Code, path, result.Damage);
  return result;
}

void ClearList(TObjectList& list) {
  // Resetting each pointer first deletes the objects front to back, an order that vector::clear
  // does not promise.
  for (auto& object : list) object.reset();
  list.clear();
}

TZEBObject* ListRoot(const TObjectList& list) {
  if (list.size() >= 2) return list[1].get();
  if (list.size() == 1) return list[0].get();
  return nullptr;
}

THunk* ListRootNode(const TObjectList& list) {
  TZEBObject* root = ListRoot(list);
  return root != nullptr && root->IsNode() ? static_cast<THunk*>(root) : nullptr;
}

TZEBObject* FindByKind(const TObjectList& list, Kind kind) {
  for (const auto& object : list)
    if (object->KindCode() == kind) return object.get();
  return nullptr;
}
