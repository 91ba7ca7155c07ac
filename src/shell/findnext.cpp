/*
 * Lets Find Next and Find Previous step through the rows of the last search's results window, and
 * asks for search phrases from a remembered list. ResultRows splits a results document into rows
 * of node links. StepResultRow finds the row that holds the focused link and activates the row
 * beside it. RowStepNote gives the status text for the cases where nothing opens.
 */
#include "shell/findnext.h"

#include <QStatusBar>
#include <QString>
#include <QStringList>

#include "dialogs/dialogs.h"
#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "model/itemshunk.h"
#include "settings/findhistory.h"
#include "settings/options.h"
#include "shell/main.h"

std::vector<std::vector<TZEBObject*>> ResultRows(const TItemsHunk& results) {
  std::vector<std::vector<TZEBObject*>> rows;
  std::vector<TZEBObject*> row;
  for (std::size_t i = 0; i < results.Items.size(); ++i) {
    TZEBObject* object = results.Items.ObjectAt(i);
    // Only node links count, but an item that is not a link can still end a row.
    if (object != nullptr && object->IsNode()) row.push_back(object);
    if (results.Items.View(i).Flags.EndsLine) {
      // The clear after the move leaves the row empty for certain.
      if (!row.empty()) rows.push_back(std::move(row));
      row.clear();
    }
  }
  // A final row with no line end still counts.
  if (!row.empty()) rows.push_back(std::move(row));
  return rows;
}

TRowStep StepResultRow(TStringForm& results, bool back) {
  TStringControl* control = results.Control();
  if (control == nullptr || results.Node() == nullptr) return back ? TRowStep::AtStart : TRowStep::AtEnd;
  const std::vector<std::vector<TZEBObject*>> rows = ResultRows(*results.Node());
  int current = -1;
  // When no row holds the focused link, current stays -1: forward gives row 0, and back gives -1,
  // which reports AtStart.
  for (std::size_t i = 0; i < rows.size() && current < 0; ++i)
    for (TZEBObject* link : rows[i])
      if (link == control->FocusTarget()) current = static_cast<int>(i);
  const int next = back ? current - 1 : current + 1;
  if (back && next < 0) return TRowStep::AtStart;
  if (!back && next >= static_cast<int>(rows.size())) return TRowStep::AtEnd;
  // With 3 rows and the focus in row 1, forward activates the last link of row 2; the next forward
  // step computes 3, which reports AtEnd.
  control->Activate(rows[static_cast<std::size_t>(next)].back());
  return TRowStep::Opened;
}

std::string RowStepNote(TRowStep step) {
  switch (step) {
    case TRowStep::AtEnd:
      return "The last result is open: Find Previous goes back.";
    case TRowStep::AtStart:
      return "The first result is open: Find Next goes on.";
    case TRowStep::Opened:
      break;
  }
  return std::string();
}

std::optional<QString> AskSearchPhrase(QWidget* owner, TOptions& options, const QString& caption) {
  QStringList offered;
  for (const std::string& phrase : options.FindPhrases) offered << QString::fromStdString(phrase);
  auto phrase = Dialogs().GetTextOffering(owner, caption, "Enter search phrase (it is not case-sensitive)", offered);
  if (phrase) options.FindPhrases = WithFindPhrase(options.FindPhrases, phrase->toStdString());
  return phrase;
}

// ---- the commands ---------------------------------------------------------------

void TZEBMain::FileFindNextClick() { StepSearchResults(false); }

void TZEBMain::FileFindPreviousClick() { StepSearchResults(true); }

void TZEBMain::StepSearchResults(bool back) {
  TStringForm* results = Results.LastSearch();
  if (results == nullptr) {
    statusBar()->showMessage("There is no search to go on with: use Find in File or Find in All Hint Files first.");
    return;
  }
  const TRowStep step = StepResultRow(*results, back);
  // An opened row needs no message; its window shows.
  if (step != TRowStep::Opened) statusBar()->showMessage(QString::fromStdString(RowStepNote(step)));
}
