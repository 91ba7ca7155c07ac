/*
 * Wraps the save and open dialogs reached through Dialogs(). The save dialog is asked again until
 * the chosen name holds no wildcard. The overloads that take a context start each kind of dialog
 * in the folder LastFolder holds for it, then pass the chosen file's folder to the context's
 * FolderChosen callback. The remaining functions build the cannot-write message and turn a window
 * title into a file name.
 */
#include "display/savequestion.h"

#include <QFileInfo>

#include "display/displaycontext.h"
#include "settings/options.h"

bool HasWildcards(const QString& fileName) { return fileName.contains('*') || fileName.contains('?'); }

std::optional<QString> AskFileToWrite(QWidget* owner, const TDialogs::TFileQuestion& question) {
  // Cancelling ends the loop with no file. Only the name part is checked, so a folder name holding
  // * or ? does not count.
  for (;;) {
    const auto path = Dialogs().SaveFile(owner, question);
    if (!path) return std::nullopt;
    // A pattern left in the name box is no file to create: ask again.
    const QString name = QFileInfo(*path).fileName();
    if (!HasWildcards(name)) return path;
    Dialogs().Message(owner, question.Title,
                      name + " is not a valid file name.  A file name cannot contain \"*\" or \"?\".",
                      TDialogs::TIcon::Stop);
  }
}

namespace {
// The folder the kind of dialog chose in last, when there is one.
void StartInLastFolder(TDialogs::TFileQuestion& question, const TDisplayContext& context, TFileDialogKind kind) {
  const std::string& folder = LastFolder(context.Options(), kind);
  // An empty stored folder leaves the question's own Folder as it was.
  if (!folder.empty()) question.Folder = QString::fromStdString(folder);
}

void KeepFolderOf(const std::optional<QString>& path, const TDisplayContext& context, TFileDialogKind kind) {
  // Nothing is kept on cancel, or when the context has no FolderChosen callback.
  if (path && context.FolderChosen) context.FolderChosen(kind, QFileInfo(*path).absolutePath().toStdString());
}
}  // namespace

std::optional<QString> AskFileToWrite(QWidget* owner, TDialogs::TFileQuestion question,
                                      const TDisplayContext& context, TFileDialogKind kind) {
  StartInLastFolder(question, context, kind);
  auto path = AskFileToWrite(owner, question);
  KeepFolderOf(path, context, kind);
  return path;
}

std::optional<QString> AskFileToOpen(QWidget* owner, TDialogs::TFileQuestion question,
                                     const TDisplayContext& context, TFileDialogKind kind) {
  StartInLastFolder(question, context, kind);
  auto path = Dialogs().OpenFile(owner, question);
  KeepFolderOf(path, context, kind);
  return path;
}

void ReportCannotWrite(QWidget* owner, const QString& path, const QString& reason) {
  QString text = path + " could not be written.  Make sure that the folder exists, that you may write to it, "
                        "and that the disk is not full.";
  // The reason follows a blank line, with a capital first letter and a full stop: "disk full"
  // becomes "Disk full.".
  if (!reason.isEmpty()) text += "\n\n" + reason.left(1).toUpper() + reason.mid(1) + ".";
  Dialogs().Message(owner, "Error", text, TDialogs::TIcon::Stop);
}

QString FileNameFromTitle(const QString& title, const QString& extension) {
  // The title is cut to 60 characters before the replacing. Each forbidden or control character
  // then becomes _, so " a/b?c " with extension txt gives "a_b_c.txt". A title of only spaces
  // gives "WINDOW.txt".
  QString name = title.trimmed().left(60);
  for (QChar& c : name)
    if (QString("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = '_';
  if (name.isEmpty()) name = "WINDOW";
  return name + "." + extension;
}
