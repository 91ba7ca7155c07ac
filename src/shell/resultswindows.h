#pragma once
// The windows of results that the main window keeps one of each: Find in
// File, Find in All Hint Files, and the by-title window ("ZEB Hint Files by
// Title"). A new search's results take the place of the last ones.

#include <memory>
#include <string>

#include <QPointer>

#include "display/stringchild.h"
#include "display/verboseform.h"

class TDisplayContext;
class TItemsHunk;

class TResultsWindows {
 public:
  // The context outlives the windows.
  explicit TResultsWindows(TDisplayContext& display) : Display(display) {}

  // A window that closes is forgotten; the by-title window's folder is kept
  // for the rest of the run.
  void Forget(TStringForm& form);

  // The windows take the results and delete them when they close; the
  // windows their rows open mark the phrase.
  void ShowFound(std::unique_ptr<TItemsHunk> results, const std::string& phrase);
  void ShowFoundInAll(std::unique_ptr<TItemsHunk> results, const std::string& phrase);
  // The by-title window brought forward, or opened on the folder it last
  // listed in this run (else on the given one).
  void ShowTitles(const std::string& folder);
  // Lists the by-title window's folder again (new files show at once).
  void ListTitlesAgain();
  // The folder the by-title window shows, else the given one.
  std::string FolderOrElse(const std::string& folder) const;

  void CloseFound();
  void CloseTitles();

  TStringForm* Found() const { return FoundWindow; }
  // The results of the search made last, while its window is open.
  TStringForm* LastSearch() const { return LastSearchWindow; }
  TVerboseForm* Titles() const { return TitlesWindow; }
  const std::string& LastTitleFolder() const { return LastFolder; }

 private:
  TDisplayContext& Display;
  QPointer<TStringForm> FoundWindow;
  QPointer<TStringForm> FoundInAllWindow;
  QPointer<TStringForm> LastSearchWindow;
  QPointer<TVerboseForm> TitlesWindow;
  std::string LastFolder;
};
