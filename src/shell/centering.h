#pragma once
// Places a dialog in the middle of its owner's window (never above or left
// of the screen's origin).

class QWidget;

// Nothing happens without an owner.
void CenterOnOwner(const QWidget* owner, QWidget* dialog);
