#pragma once
// Asking for a file to write: the save dialog asked again while the name
// is still a pattern ("*.TXT" left in the name box), and the message for an
// output that could not be written.

#include <optional>
#include <string>

#include <QString>

#include "dialogs/dialogs.h"

class QWidget;
class TDisplayContext;
enum class TFileDialogKind;

// True when a file name holds wildcard characters ("*" or "?").
bool HasWildcards(const QString& fileName);
// The chosen file, or none when the user cancelled.
std::optional<QString> AskFileToWrite(QWidget* owner, const TDialogs::TFileQuestion& question);
// As above, the dialog starting in the folder that its kind of dialog
// chose in last; the folder of the file chosen is kept for the next time.
std::optional<QString> AskFileToWrite(QWidget* owner, TDialogs::TFileQuestion question,
                                      const TDisplayContext& context, TFileDialogKind kind);
// An existing file to open in the same way (without a folder kept yet, the
// question's own folder).
std::optional<QString> AskFileToOpen(QWidget* owner, TDialogs::TFileQuestion question,
                                     const TDisplayContext& context, TFileDialogKind kind);
// Tells the user that the file could not be written (caption "Error"),
// with the reason when there is one.
void ReportCannotWrite(QWidget* owner, const QString& path, const QString& reason = QString());
// A file name made from a title: characters no file name may hold become
// "_", at most 60 characters, then the extension ("WINDOW" for no title).
QString FileNameFromTitle(const QString& title, const QString& extension);
