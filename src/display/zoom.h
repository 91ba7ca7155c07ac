#pragma once
// The zoom of the hint windows: the steps it moves in, and what it scales.
// A zoomed window is laid out again with fonts and picture sizes scaled, so
// that links, hot regions and focus boxes stay exactly where the text and
// pictures are drawn; the stored font settings and printing never change.

#include <span>

#include <QFont>
#include <QSize>

struct TFontSpec;
class TStringForm;

// In percent, from the smallest to the largest; 100 is the actual size.
std::span<const int> ZoomSteps();
// The step above percent, or the largest (a value between two steps goes
// to the step above it).
int ZoomedIn(int percent);
// The step below percent, or the smallest.
int ZoomedOut(int percent);
// A length in pixels at the zoom, rounded to the nearest pixel.
int Zoomed(int length, int percent);
QSize Zoomed(QSize size, int percent);
// The font of the settings at the zoom.
QFont ZoomedFont(const TFontSpec& font, int percent);

// Lays the window out again at the zoom now in its context's settings,
// from the size of its view, so zooming out gives back the room zooming in
// took; the same part of the text stays in view.
void ApplyZoom(TStringForm& form, int oldPercent);
