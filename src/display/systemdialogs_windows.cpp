#include "display/systemdialogs.h"

// Windows' own folder and font dialogs (Qt opens them through its Windows
// platform plugin; without that plugin Qt's own dialogs are shown instead).
bool SystemDialogsPreferred() { return true; }
