#pragma once
// The window area's arrangements of the Windows menu: Cascade, Tile and
// Arrange Icons. Hidden windows take no part.

class QMdiArea;

// Cascades the windows; every title bar stays inside the area.
void CascadeWindows(QMdiArea& area);
// Lays the windows that are not minimised out side by side above the icons
// of the minimised ones (which it arranges first).
void TileWindows(QMdiArea& area);
// Lines the minimised windows up along the bottom of the area, row upon row
// from the bottom when one row cannot hold them.
void ArrangeIcons(QMdiArea& area);
