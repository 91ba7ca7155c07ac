#pragma once
// The reader as it was left: the main window's place ("left,top,width,
// height,maximised" in the settings) and the windows of the last file,
// as the header lines of their nodes, back to front.

#include <string>

#include <QRect>

class QMainWindow;
class QMdiArea;
class THunk;
class TObjectOpener;

// A window place (frame corner, inner size) moved and cut to fit the
// available room of the screen that shows most of it, or of the primary
// screen when none shows any of it; frame is the size the window's frame
// adds, as far as it is known.
QRect OnScreen(QRect placed, QSize frame);

// Puts the window where the placement says; a placement that is damaged or
// names a size no window should have leaves it where it is.
void RestorePlacement(QMainWindow& window, const std::string& placement);
// Fits the window on the screen again once it is shown, when its frame is known.
void FitOnScreen(QMainWindow& window);
// The window's place, as RestorePlacement reads it.
std::string PlacementOf(const QMainWindow& window);

// The header lines of the nodes of the tree whose windows are open, back to
// front (the active window last), comma-separated; other windows (search
// results, the by-title window) are left out.
std::string OpenWindowLines(const QMdiArea& area, const THunk& root);
// How those windows are shown, in the same order: "N" normal, "M"
// maximised, "I" minimised, comma-separated.
std::string OpenWindowStates(const QMdiArea& area, const THunk& root);
// Opens the windows of those lines again, in their order, and shows each as
// its state says (none, or one that is not known: as it opens); a line
// that names no node is passed over.
void ReopenWindows(THunk& root, const std::string& lines, const std::string& states, TObjectOpener& opener);
