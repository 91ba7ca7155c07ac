/*
 * Tracks one window for each kind of result in QPointer fields, which become null once their
 * window is deleted. Forget clears them sooner, as a window closes, and keeps the by-title folder
 * for the next ShowTitles.
 */
#include "shell/resultswindows.h"

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "display/verboseform.h"
#include "model/itemshunk.h"

void TResultsWindows::Forget(TStringForm& form) {
  if (FoundWindow == &form) FoundWindow = nullptr;
  if (FoundInAllWindow == &form) FoundInAllWindow = nullptr;
  if (TitlesWindow == &form) {
    // The folder is read before the pointer is cleared, while the form can still be reached.
    LastFolder = TitlesWindow->Folder();
    TitlesWindow = nullptr;
  }
}

namespace {
TStringForm* ShowResults(TDisplayContext& display, std::unique_ptr<TItemsHunk> results, const std::string& phrase) {
  // The results pass to the new window, which owns them from here on.
  TStringForm* form = ShowHintWindow(display, *results.release(), true);
  form->Control()->ListedPhrase = QString::fromStdString(phrase);
  return form;
}
}  // namespace

void TResultsWindows::ShowFound(std::unique_ptr<TItemsHunk> results, const std::string& phrase) {
  // The old Find in File window is closed before the new one is shown, so the new results take its
  // place.
  CloseFound();
  FoundWindow = ShowResults(Display, std::move(results), phrase);
  LastSearchWindow = FoundWindow;
}

void TResultsWindows::ShowFoundInAll(std::unique_ptr<TItemsHunk> results, const std::string& phrase) {
  if (FoundInAllWindow) FoundInAllWindow->CloseWindow();
  FoundInAllWindow = ShowResults(Display, std::move(results), phrase);
  LastSearchWindow = FoundInAllWindow;
}

void TResultsWindows::ShowTitles(const std::string& folder) {
  if (TitlesWindow) {
    TitlesWindow->ShowWindow();
    return;
  }
  TitlesWindow = ShowVerboseWindow(Display, !LastFolder.empty() ? LastFolder : folder);
}

void TResultsWindows::ListTitlesAgain() {
  if (TitlesWindow) TitlesWindow->ListFolder(TitlesWindow->Folder());
}

std::string TResultsWindows::FolderOrElse(const std::string& folder) const {
  return TitlesWindow ? TitlesWindow->Folder() : folder;
}

void TResultsWindows::CloseFound() {
  if (FoundWindow) FoundWindow->CloseWindow();
}

void TResultsWindows::CloseTitles() {
  if (TitlesWindow) TitlesWindow->CloseWindow();
}
