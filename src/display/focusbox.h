#pragma once
// The keyboard focus drawn as a dotted frame in black over white: it shows
// on text, on any picture and on a button alike, whatever the style draws.

class QPainter;
class QRect;

// Draws the frame along the inside of rect.
void DrawFocusBox(QPainter& painter, const QRect& rect);
// The frame of a picture's hot region: two pixels thick, two dotted rings
// of black over white one inside the other, so that it stands out on any
// picture, however busy.
void DrawRegionFocusBox(QPainter& painter, const QRect& rect);
