#include "shell/resultswindows.h"

#include "display/stringchild.h"
#include "display/verboseform.h"
#include "model/itemshunk.h"

void TResultsWindows::Forget(TStringForm& form) {
  if (FoundWindow == &form) FoundWindow = nullptr;
  if (FoundInAllWindow == &form) FoundInAllWindow = nullptr;
  if (TitlesWindow == &form) {
    LastFolder = TitlesWindow->Folder();
    TitlesWindow = nullptr;
  }
}

void TResultsWindows::ShowFound(std::unique_ptr<TItemsHunk> results) {
  CloseFound();
  FoundWindow = ShowHintWindow(Display, *results.release(), true);
}

void TResultsWindows::ShowFoundInAll(std::unique_ptr<TItemsHunk> results) {
  if (FoundInAllWindow) FoundInAllWindow->CloseWindow();
  FoundInAllWindow = ShowHintWindow(Display, *results.release(), true);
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
