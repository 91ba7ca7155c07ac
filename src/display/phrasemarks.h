#pragma once
// The phrase a search found, marked where a window shows it: rectangles over
// its letters in the laid-out pieces, letters A to Z matched in any case, as
// the search matches them. Only laid-out pieces are searched, so a hint not
// revealed yet is never marked, and so never shown.

#include <vector>

#include <QColor>
#include <QString>

#include "display/textlayout.h"

class QPainter;
class QRect;
class TTextMeasure;

// The rectangles over every place of the phrase, in layout order; a place
// that runs over a line break gives one rectangle on each line. The pieces'
// texts are read joined as the search joins the items: one space between
// two pieces, none where two pieces touch on a line or a word is broken over
// two lines. Pictures and rules break the text.
std::vector<TRect> PhraseRects(const std::vector<TWrapInfo>& pieces, const QString& phrase, const TTextMeasure& measure);

// The colour the marks are painted in, under the text.
QColor PhraseMarkColor();
// Paints the marks that meet the exposed rectangle.
void PaintPhraseMarks(QPainter& painter, const std::vector<TRect>& marks, const QRect& exposed);
