#include "display/systemdialogs.h"

// Qt's own dialogs: the same on every desktop, with room for the prompt.
bool SystemDialogsPreferred() { return false; }
