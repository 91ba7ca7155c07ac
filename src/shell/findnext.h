#pragma once
// Find Next and Find Previous: the rows of the last search's results window
// opened one after another, and the Find boxes' list of the phrases searched
// for before.

#include <optional>
#include <string>
#include <vector>

class QString;
class QWidget;
class TItemsHunk;
class TStringForm;
class TZEBObject;
struct TOptions;

// The rows of a results document, each as the links it holds in order; a
// row ends with an item that ends its line. Rows without a link are left out.
std::vector<std::vector<TZEBObject*>> ResultRows(const TItemsHunk& results);

enum class TRowStep {
  Opened,  // the next (previous) row's window opened
  AtEnd,   // the last row is the one selected: nothing opens, there is no wrap
  AtStart  // the first row is selected, or none is yet
};

// Opens the row after (back: before) the one whose link the results window
// has selected, through its last link, the node the row names. With none
// selected, forward opens the first row. The row's link is then the selected
// one, so the next step goes on from it.
TRowStep StepResultRow(TStringForm& results, bool back);

// The status-bar text after a step that opened nothing.
std::string RowStepNote(TRowStep step);

// Asks for a search phrase in the Find box, which offers the phrases of the
// settings, and puts the phrase in front of them; none when cancelled.
std::optional<QString> AskSearchPhrase(QWidget* owner, TOptions& options, const QString& caption);
