/*
 * Builds and runs the download dialog: a filter box, a button row, the file list and a status box,
 * wired so that every filter change or column click refills the list from Records. Records comes
 * from the list file matched against LocalCatalog, the scan of the hint folder. Each row holds the
 * index of its record, so the rows must be rebuilt whenever Records is replaced. The first load,
 * Update List and each download run happen inside a TBusyRun, which disables every button but
 * Stop. Closing while busy is refused; otherwise the result is OK when the engine began a
 * document.
 */
#include "downloader/updateform.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "dialogs/pendingevents.h"
#include "dialogs/dialogs.h"
#include "downloader/listdates.h"
#include "model/textcase.h"
#include "settings/optionsform.h"
#include "settings/homefolder.h"
#include "settings/options.h"
#include "settings/qtvalues.h"

namespace {

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// Maps a difference to -1, 0 or 1, so that a 64-bit difference can serve as an int compare result.
int Sign(qint64 value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

// A title's key as the list sorts it: the sort key, in the locale's upper case.
QString TitleKey(const std::string& title) { return QString::fromStdString(TitleSortKey(title)).toUpper(); }

// Shown before the dialog unless Options.SkipUpdateBeforeDownload is set; the message's check box
// can set that flag.
constexpr const char* BeforeReminder =
    "ZEBWIN will try to open an Internet connection when you start a new download.  However, not all systems will "
    "let this program connect to the Internet.  If you're having trouble downloading, you may need to start your "
    "own Internet connection before you can download new hints.";
// Shown by RunDownloadDialog, but only after a dialog that closed with OK.
constexpr const char* AfterReminder =
    "Any Internet connection you started while downloading hint files may still be open.  If you wish to close your "
    "Internet connection, you will need to close it yourself.";
}  // namespace

// Engine is declared before ListFile, so it is built first and is given the listFile parameter,
// which is moved into ListFile only afterwards.
TUpdateForm::TUpdateForm(QWidget* owner, TOptions& options, TDialogs& dialogs, std::string listFile, int dpi)
    : QDialog(owner),
      Engine(options, dialogs, listFile, this),
      Options(options),
      Questions(dialogs),
      ListFile(std::move(listFile)) {
  // A dpi of 0 or less means the dialog's own logical dpi; every size below is written for 96 dpi
  // and passed through ScaledFrom96 with this dpi.
  dpi = dpi > 0 ? dpi : logicalDpiX();
  setObjectName("UpdateForm");
  setWindowTitle("Download New Hints");
  resize(ScaledFrom96(dpi, 486), ScaledFrom96(dpi, 450));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(MakeFilterBox());
  layout->addLayout(MakeButtonRow());
  // Stretch factor 1: the file list takes all the height that the other parts leave.
  layout->addWidget(MakeFileList(dpi), 1);
  layout->addWidget(MakeStatusBox(dpi));
  // The reminder comes up while the dialog is still hidden, over the owner.
  if (!Options.SkipUpdateBeforeDownload) ShowBeforeReminder(owner);
}

QGroupBox* TUpdateForm::MakeFilterBox() {
  auto* box = new QGroupBox("Set Update Options", this);
  box->setObjectName("GroupBox1");
  auto* grid = new QGridLayout(box);
  RadioButton1 = new QRadioButton("Show all available ZEB files", box);
  RadioButton1->setObjectName("RadioButton1");
  // Show all is the starting choice; ShowListStatus may switch to RadioButton2 on the first load.
  RadioButton1->setChecked(true);
  RadioButton2 = new QRadioButton("Only show ZEB files released since...", box);
  RadioButton2->setObjectName("RadioButton2");
  DateTimePicker1 = new QDateEdit(QDate::currentDate(), box);
  DateTimePicker1->setObjectName("DateTimePicker1");
  DateTimePicker1->setCalendarPopup(true);
  DateTimePicker1->setDisplayFormat(ShortDateFormat());
  CheckBox1 = new QCheckBox("Do not show files that I have already downloaded", box);
  CheckBox1->setObjectName("CheckBox1");
  // Files already present are hidden by default.
  CheckBox1->setChecked(true);
  grid->addWidget(RadioButton1, 0, 0, 1, 2);
  grid->addWidget(RadioButton2, 1, 0);
  grid->addWidget(DateTimePicker1, 1, 1);
  grid->addWidget(CheckBox1, 2, 0, 1, 2);
  // The filters refill the list at once.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { FillFileListView(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { FillFileListView(); });
  connect(CheckBox1, &QCheckBox::clicked, this, [this] { FillFileListView(); });
  connect(DateTimePicker1, &QDateEdit::dateChanged, this, [this] { FillFileListView(); });
  return box;
}

QHBoxLayout* TUpdateForm::MakeButtonRow() {
  auto* buttons = new QHBoxLayout;
  UpdateButton = Button("Update List", "UpdateButton", this);
  OptionsButton = Button("Options...", "OptionsButton", this);
  DownloadButton = Button("Download", "DownloadButton", this);
  StopButton = Button("Stop", "StopButton", this);
  CloseButton = Button("Close this Window", "CloseButton", this);
  // Stop starts disabled; its enabled state is what Busy reports.
  StopButton->setEnabled(false);
  for (QPushButton* button : {UpdateButton, OptionsButton, DownloadButton, StopButton, CloseButton}) {
    // No button becomes the dialog's default when it takes focus.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  connect(UpdateButton, &QPushButton::clicked, this, &TUpdateForm::UpdateButtonClick);
  connect(OptionsButton, &QPushButton::clicked, this, &TUpdateForm::OptionsButtonClick);
  connect(DownloadButton, &QPushButton::clicked, this, &TUpdateForm::DownloadButtonClick);
  connect(StopButton, &QPushButton::clicked, this, &TUpdateForm::StopButtonClick);
  // Close goes through reject, where the busy check and the result are decided.
  connect(CloseButton, &QPushButton::clicked, this, &TUpdateForm::reject);
  return buttons;
}

QTreeWidget* TUpdateForm::MakeFileList(int dpi) {
  FileListView = new QTreeWidget(this);
  FileListView->setObjectName("FileListView");
  FileListView->setRootIsDecorated(false);
  FileListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FileListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FileListView->setHeaderLabels({"Game Title", "File Name", "Updated", "Size"});
  const int widths[] = {190, 100, 75, 75};
  for (int c = 0; c < 4; ++c) FileListView->setColumnWidth(c, ScaledFrom96(dpi, widths[c]));
  // The Updated column's scaled width is kept as the floor below which FillFileListView never
  // shrinks it.
  UpdatedColumnWidth = FileListView->columnWidth(UpdatedColumn);
  FileListView->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
  FileListView->header()->setSectionsClickable(true);
  connect(FileListView->header(), &QHeaderView::sectionClicked, this, &TUpdateForm::ColumnClick);
  // A double-click downloads the current row at once, without the Download button.
  connect(FileListView, &QTreeWidget::itemDoubleClicked, this, [this] { DownloadFocusedRow(); });
  // Stands in place of the rows when the list holds nothing to download.
  auto* inside = new QVBoxLayout(FileListView->viewport());
  EmptyListText = new QLabel(FileListView->viewport());
  EmptyListText->setObjectName("EmptyListText");
  EmptyListText->setTextFormat(Qt::PlainText);
  EmptyListText->setWordWrap(true);
  EmptyListText->setAlignment(Qt::AlignCenter);
  // Hidden until FillFileListView finds that every file of the list is present.
  EmptyListText->hide();
  inside->addWidget(EmptyListText);
  return FileListView;
}

QGroupBox* TUpdateForm::MakeStatusBox(int dpi) {
  auto* box = new QGroupBox("Status", this);
  box->setObjectName("StatusBox");
  auto* layout = new QVBoxLayout(box);
  StatusText = new QLabel(box);
  StatusText->setObjectName("StatusText");
  StatusText->setWordWrap(true);
  StatusText->setTextFormat(Qt::PlainText);
  StatusText->setMinimumHeight(ScaledFrom96(dpi, 48));
  layout->addWidget(StatusText);
  // The engine reports its progress through this callback straight into the status label.
  Engine.ShowStatus = [this](const QString& text) { StatusText->setText(text); };
  return box;
}

void TUpdateForm::ShowBeforeReminder(QWidget* owner) {
  // skipNext goes in as the current setting and comes back with the user's choice, which is stored
  // for next time; the other flag is not used here.
  bool skipNext = Options.SkipUpdateBeforeDownload;
  bool unused = false;
  Questions.SkippableMessage(owner, "Download New Hints", BeforeReminder, false, skipNext, unused);
  Options.SkipUpdateBeforeDownload = skipNext;
}

TUpdateForm::~TUpdateForm() {
  // A dialog destroyed while still busy would otherwise leave the wait cursor over the whole
  // application.
  if (CursorSet) QApplication::restoreOverrideCursor();
}

bool TUpdateForm::Busy() const { return StopButton->isEnabled(); }

void TUpdateForm::SetBusy(bool busy) {
  // Leaving busy clears the engine's cancel request, so the next run starts uncancelled;
  // SearchLocalFiles seeds its own cancel flag from this request too.
  if (!busy) Engine.CancelRequested = false;
  for (QPushButton* button : {UpdateButton, DownloadButton, OptionsButton, CloseButton}) button->setEnabled(!busy);
  StopButton->setEnabled(busy);
  // CursorSet keeps the override cursor pushed at most once and popped only when it was pushed.
  if (busy && !CursorSet) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!busy && CursorSet) QApplication::restoreOverrideCursor();
  CursorSet = busy;
}

void TUpdateForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only the first show loads; a dialog shown again keeps its list.
  if (Loaded) return;
  Loaded = true;
  // The first load runs once the dialog is on the screen.
  QTimer::singleShot(0, this, [this] { InitialLoad(); });
}

void TUpdateForm::InitialLoad() { ListAgain(true); }

// withDefaults also sets the date filter from the list file; the path after an Options change
// passes false to keep the user's filters.
void TUpdateForm::ListAgain(bool withDefaults) {
  const TBusyRun busy(*this);
  RunAtEventEdge(this, [this, withDefaults] {
    ShowListStatus(withDefaults);
    // The folder is scanned before the list is loaded, since LoadList marks each record against
    // LocalCatalog; the rows are filled last, from the new Records.
    SearchLocalFiles();
    LoadList(false);
    // Now that the list is known against the folder.
    StatusText->setText(ListStatusText());
    FillFileListView();
  });
}

bool TUpdateForm::AllPresent() const {
  // An empty list is never all present, so a missing list gets no all-here message.
  return !Records.empty() &&
         std::all_of(Records.begin(), Records.end(), [](const TFileRecord& record) { return record.HaveCurrent; });
}

QString TUpdateForm::ListStatusText() const {
  const QFileInfo list(QString::fromStdString(ListFile));
  if (!list.exists() || !list.isFile())
    return "You have not yet retrieved a list of available ZEB hint files.  Press the \"Update List\" button to do "
           "so.";
  const QDateTime t = list.lastModified();
  const QLocale locale;
  // A time of exactly midnight is shown as the date alone.
  const QString when = t.time() == QTime(0, 0) ? locale.toString(t.date(), QLocale::ShortFormat)
                                               : locale.toString(t, QLocale::ShortFormat);
  const QString retrieved = "You last retrieved a list of available ZEB files at " + when + ".  ";
  // Nothing to select: only a newer list can offer more.
  if (AllPresent())
    return retrieved + "Press the \"Update List\" button to get a more current version of this list.";
  return retrieved +
         "Either press the \"Update List\" button to get a more current version of this list, or select the files "
         "that you wish to download and press the \"Download\" button.";
}

void TUpdateForm::ShowListStatus(bool withDefaults) {
  const QFileInfo list(QString::fromStdString(ListFile));
  // SinceDate becomes the day before the list file was written; with no list file it keeps its
  // value.
  if (list.exists() && list.isFile()) SinceDate = list.lastModified().date().addDays(-1);
  StatusText->setText(ListStatusText());
  if (withDefaults) {
    // On the first load a known list date selects the since filter, and with none today's date
    // fills the picker; setChecked emits no clicked, so the list is not refilled here.
    if (SinceDate.isValid()) {
      RadioButton2->setChecked(true);
    } else {
      SinceDate = QDate::currentDate();
    }
    // Blocked so that setting the date does not refill the list before Records is loaded.
    const QSignalBlocker quiet(DateTimePicker1);
    DateTimePicker1->setDate(SinceDate);
  }
  ProcessPendingMessages();
}

void TUpdateForm::SearchLocalFiles() {
  LocalCatalog.clear();
  // A Stop already pressed in this busy run cancels the scan from its start; StopButtonClick sets
  // the flag to 1 while the scan runs.
  SearchCancel = Engine.CancelRequested ? 1 : 0;
  ScanHintFolder(THomeFolder::WithSlash(Options.InstallDir), LocalCatalog, SearchCancel,
                 THomeFolder::CatalogCacheFile(), ProcessPendingMessages);
  // False after a cancelled scan, which tells UpdateButtonClick that LocalCatalog is incomplete.
  LocalSearchDone = SearchCancel == 0;
}

void TUpdateForm::LoadList(bool showNews) {
  // Records is replaced whole, so every row's index is stale until FillFileListView runs.
  Records = LoadFileList(ListFile, LocalCatalog, showNews, [this](const std::string& news) {
    const auto shown = NewsToShow(news, Options);
    if (!shown) return;
    // skipNext starts checked; RememberNews records this news with the user's choice, and skipAll
    // turns off such messages altogether.
    bool skipNext = true;
    bool skipAll = Options.SkipUpdateMessages;
    Questions.SkippableMessage(this, "Download New Files", QString::fromStdString(*shown), true, skipNext, skipAll);
    Options.SkipUpdateMessages = skipAll;
    RememberNews(news, skipNext, Options);
  });
}

int TUpdateForm::Compare(const TFileRecord& a, const TFileRecord& b) const {
  int result = 0;
  switch (SortColumn) {
    case 0:
      result = QString::localeAwareCompare(TitleKey(a.Title), TitleKey(b.Title));
      break;
    case 1:
      result = QString::localeAwareCompare(QString::fromStdString(a.FileName).toUpper(),
                                           QString::fromStdString(b.FileName).toUpper());
      break;
    case 2:
      // b.daysTo(a) is positive when a is the later date: with a two days after b it gives 2, so
      // the sign is 1 and ascending order puts older files first.
      result = Sign(b.Updated.daysTo(a.Updated));
      break;
    default:
      // Taken in 64 bits and reduced to its sign: sizes 300 and 1200 give -900, so -1.
      result = Sign(static_cast<qint64>(a.Size) - b.Size);
      break;
  }
  // Descending flips every result, while ties stay 0.
  return SortDescending ? -result : result;
}

void TUpdateForm::FillFileListView() {
  // Repaints are held off while the rows are rebuilt.
  FileListView->setUpdatesEnabled(false);
  FileListView->clear();
  std::vector<std::size_t> shown;
  const QDate since = DateTimePicker1->date();
  for (std::size_t i = 0; i < Records.size(); ++i) {
    const TFileRecord& record = Records[i];
    // Records without a date are never hidden by the date filter, and a record dated on the
    // picker's day is kept.
    const bool tooOld = RadioButton2->isChecked() && record.Updated != NoDate() && record.Updated < since;
    const bool present = record.HaveCurrent && CheckBox1->isChecked();
    if (!tooOld && !present) shown.push_back(i);
  }
  // stable_sort keeps the list file's order among records that compare equal.
  std::stable_sort(shown.begin(), shown.end(),
                   [this](std::size_t a, std::size_t b) { return Compare(Records[a], Records[b]) < 0; });
  for (const std::size_t i : shown) {
    const TFileRecord& record = Records[i];
    auto* row = new QTreeWidgetItem(FileListView, {QString::fromStdString(record.Title), QString::fromStdString(record.FileName),
                                                   QString::fromStdString(record.UpdatedText),
                                                   QString::fromStdString(record.SizeText)});
    row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // The row remembers its record's index in Records, which Rows, DownloadButtonClick and
    // DownloadFocusedRow read back.
    row->setData(0, Qt::UserRole, static_cast<qulonglong>(i));
  }
  // Every file of the list already here and hidden: the list says so
  // instead of standing empty.
  const bool allHere = shown.empty() && AllPresent();
  EmptyListText->setText(allHere ? "All " + QString::number(Records.size()) +
                                       " hint files of the list are already in your hint-file folder."
                                 : QString());
  EmptyListText->setVisible(allHere);
  // Dates are never cut: the column grows to the widest, from its standard width.
  FileListView->resizeColumnToContents(UpdatedColumn);
  if (FileListView->columnWidth(UpdatedColumn) < UpdatedColumnWidth)
    FileListView->setColumnWidth(UpdatedColumn, UpdatedColumnWidth);
  FileListView->setUpdatesEnabled(true);
}

std::vector<const TFileRecord*> TUpdateForm::Rows() const {
  std::vector<const TFileRecord*> rows;
  // Valid only while Records is the vector the rows were built from.
  for (int i = 0; i < FileListView->topLevelItemCount(); ++i)
    rows.push_back(&Records[FileListView->topLevelItem(i)->data(0, Qt::UserRole).toULongLong()]);
  return rows;
}

void TUpdateForm::ColumnClick(int column) {
  // Clicking the sorted column again toggles descending, and a new column starts ascending: column
  // 1 clicked twice sorts A to Z, then Z to A.
  SortDescending = column == SortColumn && !SortDescending;
  SortColumn = column;
  FillFileListView();
}

void TUpdateForm::UpdateButtonClick() {
  const TBusyRun busy(*this);
  RunAtEventEdge(this, [this] {
    // The folder is read again too: a file deleted from it since the
    // dialog opened is offered again.
    SearchLocalFiles();
    // A fresh list is loaded with its news shown, and ShowListStatus updates SinceDate and the
    // status text without touching the filters.
    if (Engine.RetrieveList()) {
      LoadList(true);
      ShowListStatus(false);
    } else if (LocalSearchDone) {
      // The old list stays; only what is present may have changed.
      LoadList(false);
    }
    FillFileListView();
  });
}

void TUpdateForm::StopButtonClick() {
  // Both the folder scan and the engine are told to stop, so whichever is running notices.
  SearchCancel = 1;
  Engine.Stop();
}

void TUpdateForm::OptionsButtonClick() {
  const std::string before = Options.InstallDir;
  RunDownloadingOptions(this, Options, Questions);
  // Folder names that differ only in case count as the same folder, and no reload follows.
  if (EqualIgnoringCase(before, Options.InstallDir)) return;
  ListAgain(false);
}

void TUpdateForm::DownloadButtonClick() {
  std::vector<TFileRecord*> chosen;
  for (int i = 0; i < FileListView->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = FileListView->topLevelItem(i);
    // Chosen in the list's display order, top to bottom.
    if (row->isSelected()) chosen.push_back(&Records[row->data(0, Qt::UserRole).toULongLong()]);
  }
  if (chosen.empty()) {
    Questions.Message(this, "Cannot Download",
                      "You have not selected any files to download yet.  Click on at least one file in the available "
                      "files list before pressing the \"Download\" button.",
                      TDialogs::TIcon::None);
    return;
  }
  // The Download button clears the proxy settings first; a double-click keeps them.
  RunDownloads(chosen, true);
}

void TUpdateForm::DownloadFocusedRow() {
  QTreeWidgetItem* row = FileListView->currentItem();
  // No second run while one goes on.
  if (row == nullptr || Busy()) return;
  RunDownloads({&Records[row->data(0, Qt::UserRole).toULongLong()]}, false);
}

void TUpdateForm::RunDownloads(const std::vector<TFileRecord*>& records, bool clearProxy) {
  {
    const TBusyRun busy(*this);
    RunAtEventEdge(this, [&] {
      if (clearProxy) {
        Engine.Http.Proxy.clear();
        Engine.Http.ProxyPort.clear();
      }
      int successes = 0;
      for (std::size_t i = 0; i < records.size(); ++i) {
        // A copy kept at the user's word counts as a file in place.
        const auto outcome = Engine.DownloadOneFile(*records[i], i + 1 < records.size());
        if (outcome == TDownloadEngine::TOutcome::Done || outcome == TDownloadEngine::TOutcome::Declined) ++successes;
        // A Stop ends the run after the file in progress; the files after it are not tried.
        if (Engine.CancelRequested) break;
      }
      if (Engine.CancelRequested) {
        StatusText->setText("Downloading cancelled.");
      } else if (successes > 0) {
        StatusText->setText("Downloading complete.  You may now view the files you have just downloaded by pressing "
                            "the \"Close this Window\" button and selecting \"Open\" or \"Open Hints by Title\" from "
                            "the \"File\" menu.");
      } else {
        StatusText->setText("Downloading complete.  No files were downloaded successfully.");
      }
    });
  }
  // The files on disk are listed again whatever the run's end.
  RunAtEventEdge(this, [this] {
    // The busy run has ended, and with it the cancel request was cleared, so this scan is not cut
    // short by the Stop that ended the downloads.
    SearchLocalFiles();
    FillFileListView();
  });
}

void TUpdateForm::reject() {
  // Refused while busy, without a word; the result tells whether anything arrived.
  if (Busy()) return;
  // Escape and the Close button both come here.
  done(Engine.DocumentBegun ? QDialog::Accepted : QDialog::Rejected);
}

void TUpdateForm::closeEvent(QCloseEvent* event) {
  if (Busy()) {
    event->ignore();
    return;
  }
  // The window's close box gets the same result rule as reject.
  setResult(Engine.DocumentBegun ? QDialog::Accepted : QDialog::Rejected);
  QDialog::closeEvent(event);
}

int RunDownloadDialog(QWidget* owner, TOptions& options, TDialogs& dialogs, const std::string& listFile) {
  int result = QDialog::Rejected;
  {
    // The form lives in its own scope, so it is destroyed, and any wait cursor restored, before
    // the after-download reminder.
    TUpdateForm form(owner, options, dialogs, listFile);
    result = form.exec();
  }
  // Only a dialog that closed with OK, meaning a document began, gets the reminder, and only while
  // it is not turned off.
  if (!options.SkipUpdateAfterDownload && result == QDialog::Accepted) {
    bool skipNext = options.SkipUpdateAfterDownload;
    bool unused = false;
    dialogs.SkippableMessage(owner, "Download New Hints", AfterReminder, false, skipNext, unused);
    options.SkipUpdateAfterDownload = skipNext;
  }
  return result;
}
