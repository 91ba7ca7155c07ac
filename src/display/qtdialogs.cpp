/*
 * Implements the dialogs interface with Qt's widgets, and UseQtDialogs registers one lasting
 * instance as the fallback. Each method runs a modal dialog and turns its outcome into the
 * interface's answers, with nullopt for a cancel. Some dialogs are adjusted before they run.
 * Message boxes are widened to hold their caption, and the folder dialog gets its prompt above the
 * list. The font dialog loses its Effects box. The print dialog starts on a PDF file when there is
 * no printer.
 */
#include "display/qtdialogs.h"

#include "display/printfilename.h"
#include "display/systemdialogs.h"

#include <algorithm>
#include <vector>

#include <QFileDialog>
#include <QFileInfo>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>

#include "downloader/messageform.h"
#include <QFontDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QScreen>
#include <QSpacerItem>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Message boxes size themselves by their text; the window manager's title
// bar, in its own bold font and with its buttons, would cut a caption wider
// than that. A spacer across the box keeps the caption whole.
void FitCaption(QMessageBox& box) {
  // The title bar's font is approximated by Qt's font for sub-window title bars, made bold.
  QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
  titleFont.setBold(true);
  const QFontMetrics metrics(titleFont);
  // Example: a line height of 16 allows 96 pixels.
  const int buttons = 6 * metrics.height();  // the icon and three buttons, with room around them
  const int screenWidth = box.screen() != nullptr ? box.screen()->availableGeometry().width() : 1024;
  // Example: a 400-pixel caption plus 96 gives 496; on a 1024-pixel screen the cap is 768.
  const int wanted = std::min(metrics.horizontalAdvance(box.windowTitle()) + buttons, screenWidth * 3 / 4);
  // The spacer is 0 high in a new row across all columns, so it widens the box without adding
  // visible height. A box whose layout is not a grid is left as it is.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// Puts a label above everything a dialog's grid holds.
void AddPromptAbove(QDialog& dialog, const QString& prompt) {
  auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
  // Without a grid or a prompt, the dialog is left unchanged.
  if (grid == nullptr || prompt.isEmpty()) return;
  struct TPlaced {
    QLayoutItem* Item;
    int Row, Column, RowSpan, ColumnSpan;
  };
  std::vector<TPlaced> placed;
  // Items are taken from the end so the indexes still to be read stay valid. The position must be
  // read before takeAt removes the item.
  for (int i = grid->count() - 1; i >= 0; --i) {
    TPlaced p{nullptr, 0, 0, 0, 0};
    grid->getItemPosition(i, &p.Row, &p.Column, &p.RowSpan, &p.ColumnSpan);
    p.Item = grid->takeAt(i);
    placed.push_back(p);
  }
  // At least one column, so the label always has a span.
  const int columns = std::max(grid->columnCount(), 1);
  // Items go back in their original order, each one row lower, which frees row 0 for the label.
  for (auto it = placed.rbegin(); it != placed.rend(); ++it)
    grid->addItem(it->Item, it->Row + 1, it->Column, it->RowSpan, it->ColumnSpan);
  auto* label = new QLabel(prompt, &dialog);
  label->setObjectName("FolderPrompt");
  label->setWordWrap(true);
  grid->addWidget(label, 0, 0, 1, columns);
}

// Adds the default extension when the chosen name has none.
QString WithExtension(const QString& path, const QString& extension) {
  // Example: "notes" with "zeb" gives "notes.zeb". "notes.txt" and an empty path come back
  // unchanged.
  if (path.isEmpty() || extension.isEmpty() || !QFileInfo(path).suffix().isEmpty()) return path;
  return path + "." + extension;
}
}  // namespace

void UseQtDialogs() {
  // The static instance outlives every later call, so the registered pointer stays valid; a second
  // call registers the same object.
  static TQtDialogs qt;
  SetFallbackDialogs(&qt);
}

TDialogs::TAnswer TQtDialogs::Message(QWidget* owner, const QString& caption, const QString& text, TIcon icon,
                                      bool helpButton) {
  QMessageBox box(owner);
  box.setWindowTitle(caption);
  box.setText(text);
  // Any other icon shows none.
  box.setIcon(icon == TIcon::Stop ? QMessageBox::Critical
              : icon == TIcon::Information ? QMessageBox::Information
                                          : QMessageBox::NoIcon);
  box.addButton(QMessageBox::Ok);
  FitCaption(box);
  QPushButton* help = helpButton ? box.addButton(QMessageBox::Help) : nullptr;
  box.exec();
  // Closing the box any way other than Help counts as Ok.
  return help != nullptr && box.clickedButton() == help ? TAnswer::Help : TAnswer::Ok;
}

TDialogs::TAnswer TQtDialogs::Ask(QWidget* owner, const QString& caption, const QString& text, TButtons buttons) {
  QMessageBox box(owner);
  box.setWindowTitle(caption);
  box.setText(text);
  box.setIcon(QMessageBox::NoIcon);
  switch (buttons) {
    case TButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case TButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      // Escape, or closing the box, answers No.
      box.setEscapeButton(QMessageBox::No);
      break;
    case TButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  FitCaption(box);
  switch (box.exec()) {
    case QMessageBox::Yes:
      return TAnswer::Yes;
    case QMessageBox::No:
      return TAnswer::No;
    case QMessageBox::Ok:
      return TAnswer::Ok;
    default:
      // A box closed without one of its buttons gives No for a yes/no question and Cancel
      // otherwise.
      return buttons == TButtons::YesNo ? TAnswer::No : TAnswer::Cancel;
  }
}

namespace {
std::optional<QString> RunFileDialog(QWidget* owner, const TDialogs::TFileQuestion& question, bool save) {
  QFileDialog dialog(owner, question.Title, question.Folder, question.Filter);
  // Saving accepts names that do not exist yet; opening takes only existing files.
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix(question.DefaultExtension);
  // Overwriting is confirmed only when the question asks for it.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !question.ConfirmOverwrite);
  if (!question.InitialName.isEmpty()) dialog.selectFile(question.InitialName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // The extension is added again only when the returned name still has none, whichever dialog ran.
  return WithExtension(dialog.selectedFiles().front(), question.DefaultExtension);
}
}  // namespace

std::optional<QString> TQtDialogs::OpenFile(QWidget* owner, const TFileQuestion& question) {
  return RunFileDialog(owner, question, false);
}

std::optional<QString> TQtDialogs::SaveFile(QWidget* owner, const TFileQuestion& question) {
  return RunFileDialog(owner, question, true);
}

std::optional<QString> TQtDialogs::GetText(QWidget* owner, const QString& caption, const QString& prompt,
                                           const QString& initial) {
  bool ok = false;
  const QString text = QInputDialog::getText(owner, caption, prompt, QLineEdit::Normal, initial, &ok);
  // A cancel gives nullopt, while an accepted empty text comes back as an empty string.
  if (!ok) return std::nullopt;
  return text;
}

std::optional<QString> TQtDialogs::GetTextOffering(QWidget* owner, const QString& caption, const QString& prompt,
                                                   const QStringList& offered) {
  // With nothing to offer, the plain text question is asked.
  if (offered.isEmpty()) return GetText(owner, caption, prompt, QString());
  QInputDialog dialog(owner);
  dialog.setObjectName("TextOfferingDialog");
  dialog.setWindowTitle(caption);
  dialog.setLabelText(prompt);
  dialog.setComboBoxItems(offered);
  // The list is editable, so a name not on it can be typed.
  dialog.setComboBoxEditable(true);
  // The box starts empty, as the plain question does; the list holds the rest.
  dialog.setTextValue(QString());
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue();
}

std::optional<QString> TQtDialogs::ChooseFolder(QWidget* owner, const QString& caption, const QString& prompt,
                                                const QString& initial) {
  QFileDialog dialog(owner, caption, initial);
  dialog.setObjectName("FolderDialog");
  // Only Qt's own dialog has a layout, which is what AddPromptAbove needs.
  if (!SystemDialogsPreferred()) dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  dialog.setFileMode(QFileDialog::Directory);
  // Qt's own dialog carries the prompt that says what the folder is for
  // above its list. The system's dialog (no widgets of Qt's) has no room for
  // it: its title says it instead.
  if (dialog.layout() != nullptr)
    AddPromptAbove(dialog, prompt);
  else if (!prompt.isEmpty())
    dialog.setWindowTitle(prompt);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Only the first selected folder is returned.
  return dialog.selectedFiles().front();
}

std::optional<int> TQtDialogs::ChooseFromList(QWidget* owner, const QString& caption, const QString& prompt,
                                              const QStringList& entries, int current) {
  QDialog dialog(owner);
  dialog.setWindowTitle(caption);
  auto* layout = new QVBoxLayout(&dialog);
  auto* label = new QLabel(prompt, &dialog);
  auto* list = new QListWidget(&dialog);
  label->setBuddy(list);
  list->addItems(entries);
  // Wide enough for the longest entry, within the screen.
  int widest = 0;
  for (const QString& entry : entries) widest = std::max(widest, list->fontMetrics().horizontalAdvance(entry));
  const int screenWidth = dialog.screen() != nullptr ? dialog.screen()->availableGeometry().width() : 1024;
  // Example: a widest entry of 300 pixels with a frame of 1 gives 342, capped at three quarters of
  // the screen.
  list->setMinimumWidth(std::min(widest + list->frameWidth() * 2 + 40, screenWidth * 3 / 4));
  // A current index outside the list leaves no row chosen, and Ok then gives nullopt unless the
  // user picks a row.
  if (current >= 0 && current < list->count()) list->setCurrentRow(current);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Activating an entry, by double-click or Enter, accepts the dialog at once.
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  layout->addWidget(label);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // The list gets the focus, so the arrow keys move through the entries straight away.
  list->setFocus();
  if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
  return list->currentRow();
}

std::optional<TDialogs::TPageRange> TQtDialogs::ChoosePrintRange(QWidget* owner, QPrinter& printer, int minPage,
                                                                 int maxPage) {
  // Without a printer, the dialog starts on printing to a PDF file in the
  // user's documents, so that printing works without further steps.
  if (printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinters().isEmpty()) {
    // This applies only when no file was set before and no printer is installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(PdfNameFor(printer.docName()));
  }
  // Every print offers all pages, whatever range the last one printed.
  printer.setPrintRange(QPrinter::AllPages);
  QPrintDialog dialog(&printer, owner);
  dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(minPage, maxPage);
  // The page fields start at the full span.
  dialog.setFromTo(minPage, maxPage);
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  TPageRange range;
  // The dialog writes the chosen range back to the printer on accept. Chosen is set only for an
  // explicit page range; otherwise From and To cover every page.
  if (printer.printRange() == QPrinter::PageRange) {
    range.Chosen = true;
    range.From = printer.fromPage();
    range.To = printer.toPage();
  } else {
    range.From = minPage;
    range.To = maxPage;
  }
  return range;
}

bool TQtDialogs::PrinterSetup(QWidget* owner, QPrinter& printer) {
  QPageSetupDialog dialog(&printer, owner);
  // True only when the dialog is accepted; the dialog edits the printer's settings itself.
  return dialog.exec() == QDialog::Accepted;
}

std::optional<QFont> TQtDialogs::ChooseFont(QWidget* owner, const QFont& initial) {
  // The settings keep face, size and style only: Qt's own dialog goes
  // without its Effects box, and effects chosen in the system's are dropped.
  QFontDialog dialog(initial, owner);
  if (!SystemDialogsPreferred()) dialog.setOption(QFontDialog::DontUseNativeDialog);
  // The sample shares the rows of the Effects box: without it, those rows
  // would squeeze the sample to a sliver. It keeps the height they had.
  QGroupBox* effects = nullptr;
  QGroupBox* sample = nullptr;
  // The system's dialog has no Qt group boxes, so nothing is found and nothing is changed.
  for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
    const QString title = group->title().remove('&');
    // Titles are compared without their mnemonic marks and in Qt's own translation, so the match
    // holds in any language.
    if (title == QFontDialog::tr("Effects").remove('&')) effects = group;
    if (title == QFontDialog::tr("Sample").remove('&')) sample = group;
  }
  if (effects != nullptr) {
    // Example: a sample hint of 60, Effects 80 high and a font line of 15 give a minimum of 110.
    if (sample != nullptr) sample->setMinimumHeight(std::max(sample->minimumSizeHint().height(), effects->sizeHint().height()) +
                                                    dialog.fontMetrics().height() * 2);
    effects->hide();
  }
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  QFont font = dialog.selectedFont();
  // These effects can still come from the system's dialog; they are cleared here.
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}

std::optional<QColor> TQtDialogs::ChooseColor(QWidget* owner, const QColor& initial) {
  const QColor colour = QColorDialog::getColor(initial, owner);
  // An invalid colour means the dialog was cancelled.
  if (!colour.isValid()) return std::nullopt;
  return colour;
}

void TQtDialogs::SkippableMessage(QWidget* owner, const QString& caption, const QString& text, bool showSkipAll,
                                  bool& skipNext, bool& skipAll) {
  // The two flags go to the form by reference, and exec runs it modally.
  TMessageForm form(owner, caption, text, showSkipAll, skipNext, skipAll);
  form.exec();
}
