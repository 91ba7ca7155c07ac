/*
 * Runs Find in All Hint Files and turns what it finds into a document of links. FileFindAllClick
 * asks for a phrase and lists the hint files of the folder. It then searches those files behind a
 * progress box that can cancel the search. AllFilesResults builds the results document, and
 * AllFilesSearchedNote words the status-bar count. Each row is a TFileHit, whose Open hands its
 * file path and line to the opener.
 */
#include "shell/findallfiles.h"

#include <QStatusBar>

#include "dialogs/dialogs.h"
#include "dialogs/pendingevents.h"
#include "display/displaycontext.h"
#include "display/stringchild.h"
#include "display/verboseform.h"
#include "model/search.h"
#include "shell/findnext.h"
#include "settings/homefolder.h"
#include "shell/main.h"
#include "shell/focusreturn.h"

TFileHit::TFileHit(std::string text, std::string path, std::int32_t line)
    : THunk(std::move(text), nullptr), Path(std::move(path)), Line(line) {}

void TFileHit::Open(TObjectOpener& opener) { opener.OpenHintFileAt(Path, Line); }

const char* TFileHit::ClassName() const { return "TFileHit"; }

std::unique_ptr<TMetaTextHunk> AllFilesResults(const std::vector<TFileSearch>& searched, const std::string& phrase) {
  auto results = MakeResults(phrase);
  for (const TFileSearch& file : searched) {
    for (const TSearchRow& row : file.Rows) {
      // Titles only, joined as the search within a file joins them.
      std::string text = file.Title;
      for (const std::string& title : row.Titles) text += " : " + title;
      auto hit = std::make_unique<TFileHit>(text, file.Path, row.Lines.empty() ? 0 : row.Lines.back());
      // Ending the line puts each hit on its own row. It also closes the row for ResultRows, so
      // Find Next moves one hit at a time.
      hit->EndsLine = 1;
      results->Adopt(std::move(hit));
    }
  }
  // With no hits, the caller gets null and tells the user that nothing was found.
  if (results->Items.empty()) return nullptr;
  return results;
}

std::string AllFilesSearchedNote(const std::vector<TFileSearch>& searched) {
  std::size_t failed = 0;
  for (const TFileSearch& file : searched)
    if (file.LoadCode != TLoadCode::Loaded) ++failed;
  // For example, 5 files with 1 failed load give "Searched 4 hint files; 1 file that could not be
  // read was skipped."
  const std::size_t read = searched.size() - failed;
  std::string note = "Searched " + std::to_string(read) + (read == 1 ? " hint file" : " hint files");
  if (failed > 0)
    note += "; " + std::to_string(failed) + (failed == 1 ? " file that could not be read was" : " files that could not be read were") +
            " skipped";
  return note + ".";
}

// ---- the command ----------------------------------------------------------------

void TZEBMain::FileFindAllClick() {
  // This hands the focus back on every return path, including cancel and error.
  const TFocusReturn focusBack;
  const auto phrase = AskSearchPhrase(this, Options, "Find in All Hint Files");
  if (!phrase) return;
  // The folder the by-title window shows, else the hint-file folder.
  const std::string folder = Results.FolderOrElse(THomeFolder::WithSlash(Options.InstallDir));
  std::error_code error;
  const std::vector<std::string> files = HintFilesOfFolder(folder, error);
  if (error) {
    Dialogs().Message(this, "Error", FolderErrorText(folder, error), TDialogs::TIcon::Stop);
    return;
  }
  // The flag's address goes to the progress box, and the search reads the flag between files.
  // ProcessPendingMessages in the callback lets input to the box be handled while the search runs.
  volatile std::uint8_t cancel = 0;
  std::unique_ptr<TProgressBox> box;
  // When no ShowProgress is set, there is no box: the search runs without status text and the flag
  // stays 0.
  if (Display.ShowProgress) box = Display.ShowProgress("Find in All Hint Files", &cancel);
  const QString total = QString::number(files.size());
  const std::vector<TFileSearch> searched =
      SearchHintFiles(files, phrase->toStdString(), cancel, [&](std::size_t done) {
        if (box) box->SetStatusText(QString("Searching hint file %1 of %2").arg(done).arg(total));
        ProcessPendingMessages();
      });
  if (box) box->Finish();
  // A cancelled search shows none of the hits gathered so far.
  if (cancel != 0) {
    statusBar()->showMessage("The search was cancelled.");
    return;
  }
  std::unique_ptr<TMetaTextHunk> results = AllFilesResults(searched, phrase->toStdString());
  const QString note = QString::fromStdString(AllFilesSearchedNote(searched));
  if (!results) {
    statusBar()->showMessage(note);
    Dialogs().Message(this, QString::fromStdString(SearchTitle(phrase->toStdString())), "No hints were found with the requested string.",
                      TDialogs::TIcon::Stop);
    return;
  }
  Results.ShowFoundInAll(std::move(results), phrase->toStdString());
  statusBar()->showMessage(note);
}
