/*
 * Builds the plain text of a node's shown items and keeps a lazily made map from each laid-out
 * piece to the offset where its characters start in that text. Follow records the document, shown
 * count, pieces and layout counter, and only marks the map stale; the first query after it (Text,
 * PieceStart, OffsetAt, PieceSpan, WordAt, LineAt, Select) rebuilds text and offsets once.
 * OffsetAt turns a point into an offset and PieceSpan turns offsets back into pixels, both by
 * measuring prefixes of a piece's item text. The selection itself is just two clamped offsets,
 * anchor and active.
 */
#include "display/textselection.h"

#include <algorithm>

#include "display/textmeasure.h"
#include "model/itemshunk.h"
#include "model/zebobject.h"

namespace {
bool IsWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'\'' || c == u'_'; }

// A rule and a picture have no characters of their own to select.
bool HasCharacters(const TWrapInfo& piece) {
  // A piece of length 0 counts as having none either, so its end offset equals its start.
  return !piece.Item->IsRule && piece.Item->KindCode() != Kind::PngObject && piece.Length > 0;
}
}  // namespace

// Each itemStarts entry is the text length just before that item is appended; with lineEnd "\n",
// an item "Hi" with SpaceAfter then a last item "you" give "Hi you\n" and starts {0, 3}.
QString ShownText(const TItemsHunk& node, int shown, QStringView lineEnd, std::vector<int>* itemStarts) {
  QString text;
  shown = std::clamp<int>(shown, 0, static_cast<int>(node.ItemCount()));
  if (itemStarts != nullptr) itemStarts->assign(static_cast<std::size_t>(shown), 0);
  for (int i = 0; i < shown; ++i) {
    if (itemStarts != nullptr) (*itemStarts)[static_cast<std::size_t>(i)] = static_cast<int>(text.size());
    const TItemView item = node.Items.View(static_cast<std::size_t>(i));
    if (item.Flags.IsRule) {
      text += lineEnd;
      continue;
    }
    text += ItemText(item);
    // The last shown item always gets lineEnd, so a non-empty result always ends in lineEnd.
    if (item.Flags.EndsLine || i + 1 == shown) {
      text += lineEnd;
    } else if (item.Flags.SpaceAfter) {
      text += u' ';
    }
  }
  return text;
}

void TTextSelection::Follow(const TItemsHunk* node, int shown, const std::vector<TWrapInfo>* pieces, int layoutCount) {
  // Another document, or fewer items shown: the selected words are gone.
  if (node != Node || shown < Shown) Clear();
  if (node != Node || shown != Shown || pieces != Pieces || layoutCount != LayoutCount) MapFor = -1;
  Node = node;
  Shown = shown;
  Pieces = pieces;
  LayoutCount = layoutCount;
}

void TTextSelection::MakeMap() const {
  if (MapFor != -1) return;
  // Set before the early return, so a missing node or pieces yields an empty cached text that is
  // not rebuilt on every query.
  MapFor = LayoutCount;
  TextCache.clear();
  Starts.clear();
  if (Node == nullptr || Pieces == nullptr) return;
  std::vector<int> itemStarts;
  TextCache = ShownText(*Node, Shown, u"\n", &itemStarts);
  // Pieces come in the order of their items: each is matched to the next
  // item that holds its object (the layout has made every shown item's).
  Starts.reserve(Pieces->size());
  std::size_t item = 0;
  for (const TWrapInfo& piece : *Pieces) {
    while (item < itemStarts.size() && Node->Items.ObjectAt(item) != piece.Item) ++item;
    if (item == itemStarts.size()) {
      Starts.push_back(static_cast<int>(TextCache.size()));
      continue;
    }
    // A rule or picture piece maps to its item's start.
    const int start = itemStarts[item] + (HasCharacters(piece) ? static_cast<int>(piece.Start) : 0);
    Starts.push_back(std::min(start, static_cast<int>(TextCache.size())));
  }
}

const QString& TTextSelection::Text() const {
  MakeMap();
  return TextCache;
}

int TTextSelection::PieceStart(std::size_t i) const {
  MakeMap();
  return i < Starts.size() ? Starts[i] : static_cast<int>(TextCache.size());
}

int TTextSelection::OffsetAt(QPoint at, const TTextMeasure& measure) const {
  MakeMap();
  if (Pieces == nullptr || Pieces->empty() || Starts.size() != Pieces->size()) return 0;
  const std::vector<TWrapInfo>& pieces = *Pieces;
  // Pieces go down the page in order: the row is that of the last piece
  // that starts at or above the point.
  const auto below = std::upper_bound(pieces.begin(), pieces.end(), at.y(),
                                      [](int y, const TWrapInfo& piece) { return y < piece.Rect.Top; });
  // A point above the first piece's top maps to offset 0.
  if (below == pieces.begin()) return 0;
  const std::size_t last = static_cast<std::size_t>(below - pieces.begin()) - 1;
  const int rowTop = pieces[last].Rect.Top;
  std::size_t first = last;
  while (first > 0 && pieces[first - 1].Rect.Top == rowTop) --first;
  int rowBottom = 0;
  for (std::size_t i = first; i <= last; ++i) rowBottom = std::max(rowBottom, pieces[i].Rect.Bottom);
  const auto pieceEnd = [&](std::size_t i) {
    return Starts[i] + (HasCharacters(pieces[i]) ? static_cast<int>(pieces[i].Length) : 0);
  };
  // Only below the last row gives the text's end; a point between rows belongs to the row above.
  if (at.y() >= rowBottom && last + 1 == pieces.size()) return static_cast<int>(TextCache.size());
  if (at.x() < pieces[first].Rect.Left) return Starts[first];
  for (std::size_t i = first; i <= last; ++i) {
    const TWrapInfo& piece = pieces[i];
    if (at.x() >= piece.Rect.Right) continue;
    if (!HasCharacters(piece) || at.x() < piece.Rect.Left) return Starts[i];
    // The character boundary nearest to the point.
    const QString text = ItemText(*piece.Item).mid(piece.Start, piece.Length);
    const bool fixed = piece.Item->UseFixedFont != 0;
    int before = piece.Rect.Left;
    for (qsizetype k = 1; k <= text.size(); ++k) {
      const int after = piece.Rect.Left + measure.TextWidth(QStringView(text).first(k), fixed);
      // Rounding up the midpoint: with before 10 and after 18 the split is 14, so x 13 gives the
      // offset before that character and x 14 the one after.
      if (at.x() < (before + after + 1) / 2) return Starts[i] + static_cast<int>(k) - 1;
      before = after;
    }
    return pieceEnd(i);
  }
  return pieceEnd(last);
}

std::pair<int, int> TTextSelection::PieceSpan(std::size_t i, int from, int to, const TTextMeasure& measure) const {
  MakeMap();
  const TWrapInfo& piece = (*Pieces)[i];
  const int start = PieceStart(i);
  const auto x = [&](int offset) {
    // Offsets before the piece give its left edge, offsets past it the width of the whole piece.
    const int count = std::clamp(offset - start, 0, static_cast<int>(piece.Length));
    if (count == 0) return piece.Rect.Left;
    const QString text = ItemText(*piece.Item).mid(piece.Start, count);
    return piece.Rect.Left + measure.TextWidth(text, piece.Item->UseFixedFont != 0);
  };
  return {x(from), x(to)};
}

std::pair<int, int> TTextSelection::WordAt(int offset) const {
  const QString& text = Text();
  offset = std::clamp(offset, 0, static_cast<int>(text.size()));
  // Just after a word's last letter still means that word.
  if ((offset == text.size() || !IsWordCharacter(text[offset])) && offset > 0 && IsWordCharacter(text[offset - 1]))
    --offset;
  if (offset == text.size()) return {offset, offset};
  // A newline gives an empty range, so a line's end is never selected as a word.
  if (!IsWordCharacter(text[offset])) return text[offset] == u'\n' ? std::pair{offset, offset} : std::pair{offset, offset + 1};
  int start = offset;
  int end = offset;
  while (start > 0 && IsWordCharacter(text[start - 1])) --start;
  while (end < text.size() && IsWordCharacter(text[end])) ++end;
  return {start, end};
}

std::pair<int, int> TTextSelection::LineAt(int offset) const {
  const QString& text = Text();
  offset = std::clamp(offset, 0, static_cast<int>(text.size()));
  // In "ab\ncd" offset 3 gives before 2 and no later newline, so the line is {3, 5}.
  const qsizetype before = offset > 0 ? text.lastIndexOf(u'\n', offset - 1) : -1;
  const qsizetype after = text.indexOf(u'\n', offset);
  return {static_cast<int>(before + 1), static_cast<int>(after < 0 ? text.size() : after)};
}

void TTextSelection::Select(int anchor, int active) {
  const int size = static_cast<int>(Text().size());
  AnchorAt = std::clamp(anchor, 0, size);
  ActiveAt = std::clamp(active, 0, size);
}

void TTextSelection::Clear() { AnchorAt = ActiveAt = 0; }

QString TTextSelection::SelectedText() const {
  if (IsEmpty()) return {};
  return Text().mid(Start(), End() - Start());
}
