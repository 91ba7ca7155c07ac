/*
 * Sets up the outline pane as a filter line edit above a tree view of an outline model, and keeps
 * the three in step. Each filter change refilters the model and opens entries again. Activating an
 * entry calls the Activated callback with its node. The pane hands its focus to the filter box and
 * watches that box's keys, so that Down and Enter can act on the tree.
 */
#include "display/outlinepane.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>
#include <QVBoxLayout>

#include "display/outlinemodel.h"

namespace {
// Beyond this many entries a filter's matches are not all opened at once.
constexpr int MaxExpandedMatches = 400;
}  // namespace

TOutlinePane::TOutlinePane(QWidget* parent)
    : QWidget(parent), Filter(new QLineEdit(this)), View(new QTreeView(this)), Outline(new TOutlineModel(this)) {
  setObjectName("OutlinePane");
  Filter->setObjectName("OutlineFilter");
  Filter->setPlaceholderText("Filter titles");
  Filter->setClearButtonEnabled(true);
  Filter->setAccessibleName("Filter the outline");
  View->setObjectName("OutlineTree");
  View->setAccessibleName("Outline of the hint file");
  View->setModel(Outline);
  View->setHeaderHidden(true);
  View->setUniformRowHeights(true);  // fast with a large file
  View->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click does not also open or close the entry, so it only activates it.
  View->setExpandsOnDoubleClick(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(2);
  layout->addWidget(Filter);
  layout->addWidget(View);
  // Focusing the pane focuses the filter box, and the event filter installed here lets eventFilter
  // see the box's key presses.
  setFocusProxy(Filter);
  Filter->installEventFilter(this);

  connect(Filter, &QLineEdit::textChanged, this, &TOutlinePane::SetFilter);
  connect(View, &QTreeView::activated, this, [this](const QModelIndex& index) {
    if (THunk* node = Outline->NodeAt(index); node != nullptr && Activated) Activated(*node);
  });
}

void TOutlinePane::SetRoot(THunk* root) {
  Outline->SetRoot(root);
  ExpandShown();
}

void TOutlinePane::SetFilter(const QString& text) {
  if (Filter->text() != text) Filter->setText(text);  // comes back here through textChanged
  // After setText the nested call through textChanged has already applied the filter, so this call
  // returns and the model resets only once.
  if (Outline->Filter() == text) return;
  Outline->SetFilter(text);
  ExpandShown();
}

void TOutlinePane::ExpandShown() {
  // With a filter keeping at most 400 entries, every shown entry is opened; with no filter or more
  // entries, only the root's entry is opened.
  if (!Outline->Filter().isEmpty() && Outline->ShownCount() <= MaxExpandedMatches) {
    View->expandAll();
  } else {
    View->expandToDepth(0);
  }
  // A model reset may leave no current entry; the root's entry becomes current, or nothing when
  // the outline is empty.
  if (!View->currentIndex().isValid()) View->setCurrentIndex(Outline->index(0, 0));
}

void TOutlinePane::Select(const THunk* node) {
  const QModelIndex index = Outline->IndexOf(node);
  if (!index.isValid()) {
    View->selectionModel()->clearSelection();
    return;
  }
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) View->expand(up);
  View->setCurrentIndex(index);
  View->scrollTo(index);
}

void TOutlinePane::SelectFirstMatch() {
  const QModelIndex first = Outline->FirstMatch();
  if (!first.isValid()) return;
  View->setCurrentIndex(first);
  View->scrollTo(first);
}

bool TOutlinePane::eventFilter(QObject* watched, QEvent* event) {
  // Down from the filter box goes to the first match in the tree; Enter
  // opens the match that is current, or else the first match.
  if (watched == Filter && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Down) {
      SelectFirstMatch();
      View->setFocus(Qt::TabFocusReason);
      return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (!Outline->Matches(View->currentIndex())) SelectFirstMatch();
      // An empty filter matches every entry, so Enter then opens whatever entry is current; with
      // no match anywhere the key is still consumed.
      if (Outline->Matches(View->currentIndex())) emit View->activated(View->currentIndex());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
