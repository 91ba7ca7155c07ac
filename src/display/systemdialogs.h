// Whether the folder and font questions use the system's own dialogs.
// Windows has its own folder and font dialogs, which users know; elsewhere
// Qt's own dialogs are used, which can carry the folder prompt above the
// list and leave out the font dialog's effects.
#pragma once

bool SystemDialogsPreferred();
