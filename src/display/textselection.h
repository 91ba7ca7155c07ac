#pragma once
// The text a user selects in a display control. A selection is a range of
// offsets in the control's shown text: the shown items joined as Copy joins
// them, lines ending in "\n" (the text screen readers get). Offsets outlive
// a new layout, so a selection stays on its words when the window is
// resized or a hint is revealed. Only laid-out items are in the text: a
// hint that is not revealed is never part of it.

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include <QPoint>
#include <QString>
#include <QStringView>

#include "display/textlayout.h"

class TItemsHunk;
class TTextMeasure;

// The text of items 0 .. shown - 1 of the node, each line ending in lineEnd
// (a rule is an empty line). itemStarts, when given, gets the offset at
// which each item's text starts.
QString ShownText(const TItemsHunk& node, int shown, QStringView lineEnd, std::vector<int>* itemStarts = nullptr);

class TTextSelection {
 public:
  // What the selection lies on: the document, how many of its items are
  // shown, and their pieces as laid out. layoutCount tells a new layout;
  // the text and the pieces' offsets are made again only then, and only
  // when they are asked for.
  void Follow(const TItemsHunk* node, int shown, const std::vector<TWrapInfo>* pieces, int layoutCount);

  const QString& Text() const;
  // The offset nearest to a point of the control: above the text the
  // start, below it the end; beside a line, that line's start or end.
  int OffsetAt(QPoint at, const TTextMeasure& measure) const;
  // Where the text of piece i starts in Text().
  int PieceStart(std::size_t i) const;
  // The left and right pixel of characters from .. to (offsets of Text())
  // of text piece i; from and to are clamped to the piece.
  std::pair<int, int> PieceSpan(std::size_t i, int from, int to, const TTextMeasure& measure) const;

  // The word around an offset (letters, digits, "'" and "_"), or the one
  // other character there; and the line of the text around it, without its
  // end.
  std::pair<int, int> WordAt(int offset) const;
  std::pair<int, int> LineAt(int offset) const;

  // Selects from anchor to active (clamped to the text); Shift+click and a
  // drag move the active end.
  void Select(int anchor, int active);
  void Clear();
  bool IsEmpty() const { return AnchorAt == ActiveAt; }
  int Anchor() const { return AnchorAt; }
  int Active() const { return ActiveAt; }
  int Start() const { return std::min(AnchorAt, ActiveAt); }
  int End() const { return std::max(AnchorAt, ActiveAt); }
  QString SelectedText() const;

 private:
  void MakeMap() const;

  const TItemsHunk* Node = nullptr;
  int Shown = 0;
  const std::vector<TWrapInfo>* Pieces = nullptr;
  int LayoutCount = -1;
  int AnchorAt = 0;
  int ActiveAt = 0;
  // The layout the text and offsets were made for; -1: to be made.
  mutable int MapFor = -1;
  mutable QString TextCache;
  mutable std::vector<int> Starts;  // of each piece
};

// A press of the mouse in a display control and what follows it: a link
// opens on release when the mouse stayed within the drag distance; a
// press after a double click selects a line.
struct TMouseGesture {
  bool Pressed = false;
  bool Dragged = false;
  int PressedLink = -1;
  QPoint PressAt;
  // When the last double click came (the event's timestamp) and where.
  std::uint64_t DoubleClickTime = 0;
  bool DoubleClicked = false;
  QPoint DoubleClickAt;
};
