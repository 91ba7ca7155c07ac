#pragma once
// The tool tip of a picture's hot region: the title of what a click on it
// opens, so that the regions of a picture can be found by pointing.

#include <QString>

class TZEBObject;

// The title of the node the region's target opens (through links, to the
// node at their end), or "" when it has none to show.
QString RegionTip(const TZEBObject& target);
