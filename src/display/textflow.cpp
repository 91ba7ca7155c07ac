#include "display/textflow.h"

#include <algorithm>

#include "display/prefixwidths.h"
#include "display/textmeasure.h"
#include "model/itemshunk.h"
#include "model/labelline.h"
#include "model/zebobject.h"

TFlow::TFlow(const TTextMeasure& measure, const TFlowFrame& frame, const TImageSize& imageSize, TFlowSink& sink)
    : Measure(measure),
      Frame(frame),
      ImageSize(imageSize),
      Sink(sink),
      SpaceFixed(measure.TextWidth(u" ", true)),
      SpaceMain(measure.TextWidth(u" ", false)),
      Widths(measure),
      X(frame.Left),
      Y(frame.Top) {}

void TFlow::Add(const TItemsHunk& document, int count) {
  for (int i = 0; i < count && !Sink.Cancelled(); ++i) {
    KeptFollowing = KeptHeight(document, i, count);
    AddItem(document.MaterializeItem(static_cast<std::size_t>(i)));
  }
  KeptFollowing = 0;
}

int TFlow::KeptHeight(const TItemsHunk& document, int index, int count) const {
  if (!Frame.KeepTogether || !KeepsWithNext(document.Items.View(static_cast<std::size_t>(index)))) return 0;
  // A chain of headings and blank lines ends at the first line of content;
  // a long chain is cut short, where keeping it whole is no longer wanted.
  constexpr int LongestChain = 8;
  int height = 0;
  for (int i = index + 1; i < count && i <= index + LongestChain; ++i) {
    const TItemView next = document.Items.View(static_cast<std::size_t>(i));
    if (next.Object != nullptr && next.Object->KindCode() == Kind::PngObject) {
      const QSize size = ImageSize ? ImageSize(*next.Object) : QSize();
      return height + std::max(0, size.height());
    }
    height += Frame.LineHeight;
    if (!IsBlankLine(next) && !KeepsWithNext(next)) return height;
  }
  return std::max(height, Frame.LineHeight);
}

TFlowEnd FlowItems(const TItemsHunk& document, int count, const TTextMeasure& measure, const TFlowFrame& frame,
                   const TImageSize& imageSize, TFlowSink& sink) {
  TFlow flow(measure, frame, imageSize, sink);
  flow.Add(document, count);
  return flow.End();
}

namespace {
// How many characters of an item's rest go on the current line, and whether
// that breaks a word in two; 0 when none go there.
struct TCut {
  qsizetype Count = 0;
  bool BrokenWord = false;
};

// A wrapping item: up to a space where the line's room ends; on paper a
// first word wider than the whole line is broken where the room ends.
TCut CutWrapping(TPrefixWidths& widths, const TTextMeasure& measure, const TFlowFrame& frame, QStringView rest,
                 bool fixed, int x) {
  const bool force = x == frame.Left;
  int room = frame.BreakAt - x - frame.Reserve;
  // A line narrower than the margins still takes a first word at the
  // left margin; otherwise the item would never get placed.
  if (force && room < 0) room = 0;
  const qsizetype n = SplitString(widths, room, force);
  if (frame.BreakWords && force && n > 0) {
    // Only a first word wider than the whole line can be too wide here.
    const int fit = FitCharacters(measure, fixed, rest.first(n), room);
    if (fit < n) return {std::max(fit, 1), true};
  }
  return {n, false};
}

// An item that does not wrap: the whole rest, unless paper must break it;
// then none at a line that already holds something.
TCut CutUnwrapped(const TTextMeasure& measure, const TFlowFrame& frame, QStringView rest, bool fixed, int x) {
  if (!frame.BreakWords) return {rest.size(), false};
  const int fit = FitCharacters(measure, fixed, rest, frame.BreakAt - x);
  if (fit == rest.size()) return {rest.size(), false};
  if (fit == 0 && x != frame.Left) return {0, false};
  return {std::max(fit, 1), true};
}
}  // namespace

void TFlow::AddItem(TZEBObject* item) {
  if (item->KindCode() == Kind::PngObject) {
    AddPicture(*item);
    return;
  }
  AddText(*item);
  if (item->EndsLine) NewLine();
}

void TFlow::AddPicture(TZEBObject& item) {
  // A picture stands at the current x and pushes the line down; its own
  // line flags play no part.
  const QSize size = ImageSize ? ImageSize(item) : QSize();
  const int w = std::max(0, size.width());
  const int h = std::max(0, size.height());
  const int y = Sink.Place(Y, h);
  Sink.Add({{X, y, X + w, y + h}, 0, 0, &item});
  Right = std::max(Right, X + w);
  Y = y + h;
}

void TFlow::AddText(TZEBObject& item) {
  const bool fixed = item.UseFixedFont != 0;
  const bool wraps = item.Wraps != 0;
  AssignItemText(Text, item);
  qsizetype pos = 0;
  while (pos < Text.size()) {
    const QStringView rest = QStringView(Text).mid(pos);
    Widths.Reset(rest, fixed);
    const TCut cut = wraps ? CutWrapping(Widths, Measure, Frame, rest, fixed, X)
                           : CutUnwrapped(Measure, Frame, rest, fixed, X);
    if (cut.Count == 0) {
      if (X == Frame.Left) {
        // Only a leading space gives 0 at the left margin (its first word
        // is too wide for the line): drop the space and try again here.
        ++pos;
      } else {
        NewLine();
      }
      continue;
    }
    PlacePiece(item, pos, cut.Count, cut.BrokenWord, wraps);
    // The space at a break is part of neither piece; a word broken in
    // two has none.
    pos += cut.BrokenWord ? cut.Count : cut.Count + 1;
  }
}

void TFlow::PlacePiece(TZEBObject& item, qsizetype pos, qsizetype count, bool brokenWord, bool wraps) {
  const bool last = pos + count == Text.size();
  const int gap = (brokenWord || (!item.SpaceAfter && last)) ? 0 : (item.UseFixedFont ? SpaceFixed : SpaceMain);
  const int w = Widths.Width(count);
  const int lineHeight = Frame.LineHeight;
  // The last line of a heading or a label goes where the lines it heads
  // follow it; only a line of its own can move.
  const bool kept = last && KeptFollowing > 0 && X == Frame.Left;
  Y = kept ? Sink.PlaceKept(Y, lineHeight, KeptFollowing) : Sink.Place(Y, lineHeight);
  Sink.Add({{X, Y, X + w, Y + lineHeight}, static_cast<std::uint32_t>(pos), static_cast<std::uint32_t>(count), &item});
  X += w + gap;
  // A line that ends here ends without the space after its last piece.
  const bool lineEnds = brokenWord || (X >= Frame.BreakAt && wraps);
  if (lineEnds) X -= gap;
  Right = std::max(Right, X);
  if (lineEnds) NewLine();
}

void TFlow::NewLine() {
  X = Frame.Left;
  Y += Frame.LineHeight;
}
