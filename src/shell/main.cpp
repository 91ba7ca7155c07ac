#include "shell/main.h"

#include <filesystem>

#include <algorithm>
#include <functional>
#include <map>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "dialogs/dialogs.h"
#include "dialogs/pendingevents.h"
#include "display/displaycontext.h"
#include "display/qtdialogs.h"
#include "display/savequestion.h"
#include "display/stringchild.h"
#include "model/datahunks.h"
#include "model/infohunk.h"
#include "model/loadmessages.h"
#include "model/metatexthunk.h"
#include "model/search.h"
#include "model/textcase.h"
#include "settings/filepaths.h"
#include "settings/homefolder.h"
#include "shell/abortbox.h"
#include "shell/filedrop.h"
#include "shell/busycursor.h"
#include "shell/commands.h"
#include "shell/decodetext.h"
#include "shell/findallfiles.h"
#include "shell/findnext.h"
#include "shell/keepinside.h"
#include "shell/focusreturn.h"
#include "shell/recentfilesmenu.h"
#include "shell/session.h"
#include "webpage/webpage.h"

namespace {
constexpr const char* HelpRootTitle = "ZEB Reader Documentation";

QString Text(const std::string& bytes) { return QString::fromStdString(bytes); }

}  // namespace

// The icons are compiled into the shell library; a static library's
// resources are registered by hand.
static void RegisterIcons() { Q_INIT_RESOURCE(icons); }

TZEBMain::TZEBMain(std::string programDir, std::vector<std::string> arguments)
    : Ini(THomeFolder::SettingsFile()),
      Area(new QMdiArea(this)),
      Help(programDir),
      File(Options, Ini),
      Results(Display),
      Outline(*this, *Area, Options, Display, [this] { return FileRoot(); }),
      Arguments(std::move(arguments)) {
  RegisterIcons();
  setWindowTitle("ZEB Reader");
  setWindowIcon(QIcon(":/icons/ZEBWIN"));
  resize(696, 481);
  Area->setBackground(palette().color(QPalette::Dark));
  // Closing a window returns to the one the user came from; windows that
  // reach outside the area can be scrolled to.
  Area->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  Area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(Area);
  setAcceptDrops(true);
  statusBar()->showMessage(" ");

  Display.SetOptions(&Options);
  Display.Area = Area;
  Display.FileOfTree = [this](const TZEBObject& top) { return Help.Holds(top) ? Help.Path() : File.Path(); };
  Display.WindowClosed = [this](TStringForm& form) { Results.Forget(form); };
  Display.OpenFile = [this](const std::string& path) { OpenHintFile(path); };
  Display.OpenFileAt = [this](const std::string& path, std::int32_t line) { OpenHintFileAt(path, line); };
  Display.FolderChosen = [this](TFileDialogKind kind, const std::string& folder) { LastFolder(Options, kind) = folder; };
  Display.ShowStatus = [this](const std::string& text) { statusBar()->showMessage(Text(text)); };
  Display.Printer = &Printing.Printer();
  Display.ZoomBy = [this](int steps) { StepZoom(steps); };
  Display.ShowProgress = [this](const QString& caption, volatile std::uint8_t* cancel) {
    return ShowAbortBox(this, caption, cancel);
  };
  UseQtDialogs();

  BuildMenus();
  AddWindowKeys();
  new TKeepWindowsInside(*Area);
  connect(Area, &QMdiArea::subWindowActivated, this, [this] {
    UpdateCommandStates();
    Outline.FollowActiveWindow();
  });
  if (QAction* outline = Action("WindowsOutline")) {
    outline->setCheckable(true);
    Outline.SetToggle(outline);
  }

  ReloadSettings();
  RestorePlacement(*this, Options.WindowPlacement);
  if (Options.ShowOutline) Outline.Show(true);
  LoadRecentFiles();
  UpdateCommandStates();
}

TZEBMain::~TZEBMain() {
  // The window area outlives this part of the window while it is torn
  // down: its signals must not reach it any more.
  disconnect(Area, nullptr, this, nullptr);
  if (Outline.Dock() != nullptr) disconnect(Outline.Dock(), nullptr, this, nullptr);
  // The hint windows go first: they use the display context, which is
  // gone before the window area deletes its children. A window deleted
  // unclosed is half gone when it says so: nobody is told.
  Display.WindowClosed = nullptr;
  for (QMdiSubWindow* window : Area->subWindowList()) delete window;
  Help.Close();
  File.Close();
}

QAction* TZEBMain::Action(const char* name) const { return findChild<QAction*>(name); }

void TZEBMain::BuildMenus() {
  auto* toolbar = addToolBar("Toolbar");
  toolbar->setObjectName("Toolbar");
  toolbar->setMovable(false);
  toolbar->setIconSize(QSize(25, 25));
  // The toolbar's own button for what does not fit, named for screen readers.
  if (auto* more = toolbar->findChild<QToolButton*>("qt_toolbar_ext_button")) {
    more->setAccessibleName("More toolbar buttons");
    more->setToolTip("More toolbar buttons");
  }
  std::map<std::string, QMenu*> menus;
  std::vector<std::pair<const TToolButton*, QAction*>> buttons;
  for (const TCommand& command : MainCommands()) {
    QMenu*& menu = menus[command.Menu];
    if (menu == nullptr) menu = menuBar()->addMenu(command.Menu);
    if (command.Place.SeparatorBefore) menu->addSeparator()->setStatusTip(" ");
    if (command.Place.RecentFilesBefore) {
      Recent = std::make_unique<TRecentFilesMenu>(*menu, *this, Ini);
      Recent->Chosen = [this](const std::string& path) { OpenHintFile(path); };
    }
    auto* action = new QAction(command.Caption, this);
    action->setObjectName(command.Name);
    QList<QKeySequence> keys;
    for (const QKeySequence& key : {command.Shortcut, command.AlsoKey})
      if (!key.isEmpty()) keys.push_back(key);
    action->setShortcuts(keys);
    action->setStatusTip(command.Hint);
    connect(action, &QAction::triggered, this, [this, &command] { command.Run(*this); });
    menu->addAction(action);
    CommandStates.emplace_back(action, command.Enabled);
    if (command.Button.Image != nullptr) {
      action->setIcon(QIcon(QString(":/icons/") + command.Button.Image));
      action->setToolTip(command.Button.Tip);
      buttons.emplace_back(&command.Button, action);
    }
  }
  std::stable_sort(buttons.begin(), buttons.end(),
                   [](const auto& a, const auto& b) { return a.first->Left < b.first->Left; });
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (i > 0 && buttons[i].first->Left - buttons[i - 1].first->Left > ToolButtonStep) toolbar->addSeparator();
    toolbar->addAction(buttons[i].second);
  }
  // The Windows menu ends with the list of open windows, the active one checked.
  QMenu* windows = menus["&Windows"];
  windows->setObjectName("Windows");
  connect(windows, &QMenu::aboutToShow, this, [this, windows] { ListWindowsIn(*windows); });
}

void TZEBMain::UpdateCommandStates() {
  const bool fileOpen = FileRoot() != nullptr;
  QMdiSubWindow* active = Area->activeSubWindow();
  const bool hintWindow = active != nullptr && qobject_cast<TStringForm*>(active->widget()) != nullptr;
  for (const auto& [action, when] : CommandStates)
    action->setEnabled(when == TEnabledWhen::Always || (when == TEnabledWhen::FileOpen ? fileOpen : hintWindow));
}

THunk* TZEBMain::FileRoot() const { return File.Root(); }

THunk* TZEBMain::HelpRoot() const { return Help.Root(); }

// ---- settings -----------------------------------------------------------------

void TZEBMain::ReloadSettings() {
  LoadSettings(Ini, Options, TBrowserDefaults::FromSystem(), THomeFolder::DefaultHintFolder());
}

void TZEBMain::SaveSettingsNow(bool closing) {
  if (File.SaveSettings()) return;
  // The file keeps what it held before. Said once while the reader runs,
  // and again at close, when what is in memory is about to go.
  if (SettingsFailureShown && !closing) return;
  SettingsFailureShown = true;
  Dialogs().Message(this, "Error",
                    "The settings could not be saved (" + Text(Ini.LastError()) +
                        ").  The settings file keeps what it held before.",
                    TDialogs::TIcon::Stop);
}

// ---- start and close ----------------------------------------------------------

void TZEBMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (FirstPaintDone) return;
  FirstPaintDone = true;
  FitOnScreen(*this);
  // The command line runs once the window has been drawn.
  QTimer::singleShot(0, this, [this] { HandleCommandLine(); });
}

void TZEBMain::HandleCommandLine() {
  ProcessPendingMessages();
  const TCommandLine line = ParseCommandLine(Arguments);
  if (line.File) {
    OpenHintFile(*line.File);
  } else {
    ReopenLastSession();
  }
  if (line.Help) HelpShowClick();
  if (line.Verbose) FileVerboseClick();
  if (line.Update) FileDownloadClick();
}

void TZEBMain::dragEnterEvent(QDragEnterEvent* event) {
  if (FirstDroppedFile(event->mimeData())) event->acceptProposedAction();
}

void TZEBMain::dragMoveEvent(QDragMoveEvent* event) {
  if (FirstDroppedFile(event->mimeData())) event->acceptProposedAction();
}

void TZEBMain::dropEvent(QDropEvent* event) {
  const std::optional<std::string> path = FirstDroppedFile(event->mimeData());
  if (!path) return;
  event->acceptProposedAction();
  activateWindow();
  OpenHintFile(*path);
}

void TZEBMain::closeEvent(QCloseEvent* event) {
  RememberSession();
  SaveSettingsNow(true);
  Outline.Release();
  Results.CloseFound();
  Results.CloseTitles();
  Help.Close();
  File.Close();
  event->accept();
}

void TZEBMain::RememberSession() {
  Options.WindowPlacement = PlacementOf(*this);
  Outline.RememberLayout();
  Options.LastFile.clear();
  Options.LastWindows.clear();
  Options.LastWindowStates.clear();
  if (!Options.ReopenLastFile || FileRoot() == nullptr) return;
  Options.LastFile = File.Path();
  Options.LastWindows = OpenWindowLines(*Area, *FileRoot());
  Options.LastWindowStates = OpenWindowStates(*Area, *FileRoot());
}

void TZEBMain::ReopenLastSession() {
  if (!Options.ReopenLastFile || Options.LastFile.empty()) return;
  const std::string lines = Options.LastWindows;
  const std::string states = Options.LastWindowStates;
  // A file that is gone or no longer loads is passed over without a word.
  if (!OpenHintFileNow(Options.LastFile, true)) return;
  if (THunk* root = FileRoot()) ReopenWindows(*root, lines, states, Display);
}

void TZEBMain::FileExitClick() { close(); }

// ---- opening ------------------------------------------------------------------

void TZEBMain::FileOpenClick() {
  const TFocusReturn focusBack;
  TDialogs::TFileQuestion question;
  question.Title = "Open Hint File";
  question.Filter = "ZEB Hint Files (*.ZEB *.zeb *.Zeb);;All Files (*)";
  question.DefaultExtension = "ZEB";
  question.Folder = Text(Options.InstallDir);
  const auto path = AskFileToOpen(this, question, Display, TFileDialogKind::Open);
  if (path) OpenHintFile(path->toStdString());
}

void TZEBMain::ShowLoadError(const TLoadResult& result, const std::string& path) {
  const std::string message = LoadErrorMessage(result.Code, path, result.Damage);
  if (message.empty()) return;
  if (result.Code == TLoadCode::ZipArchive) {
    if (Dialogs().Message(this, "Error", Text(message), TDialogs::TIcon::Stop, true) == TDialogs::TAnswer::Help &&
        !ShowHelpTopic("Unzipping ZIP Files"))
      Dialogs().Message(this, "Error", NoHelpFile, TDialogs::TIcon::None);
    return;
  }
  // A damaged file is named above the message: files open from the list of
  // recent files, the by-title window and the command line, not only from
  // a dialog that shows the name just chosen.
  const std::string shown = result.Code == TLoadCode::BadChecksum ? path + "\n\n" + message : message;
  Dialogs().Message(this, "Error", Text(shown), TDialogs::TIcon::Stop);
}

void TZEBMain::OpenHintFile(const std::string& givenPath) {
  RunAtEventEdge(this, [&] { OpenHintFileNow(givenPath); });
}

void TZEBMain::OpenHintFileAt(const std::string& path, std::int32_t line) {
  RunAtEventEdge(this, [this, path, line] {
    if (FileRoot() == nullptr || AbsoluteCleanPath(path) != File.Path()) {
      OpenHintFileNow(path);
      // A file that did not load has told the user why.
      if (FileRoot() == nullptr || AbsoluteCleanPath(path) != File.Path()) return;
    }
    if (THunk* node = line > 0 ? FileRoot()->FindByLine(line) : nullptr) node->Open(Display);
  });
}

bool TZEBMain::OpenHintFileNow(const std::string& givenPath, bool quietFailure) {
  const TBusyCursor busy;
  SaveSettingsNow();
  // The recent files and the hint memory keep a path that still names the
  // file when the reader is started from another folder.
  const std::string path = AbsoluteCleanPath(givenPath);
  // A file that fails to load leaves the open one, and its windows, as they were.
  TLoadResult result = TOpenFile::Load(path);
  if (!result.Loaded()) {
    // The message names the file as the user gave it.
    if (!quietFailure) ShowLoadError(result, givenPath);
    UpdateCommandStates();
    statusBar()->showMessage(" ");
    return false;
  }
  // Another file's outline starts unfiltered; the first file keeps the
  // filter it was left with.
  const bool anotherFile = FileRoot() != nullptr && File.Path() != path;
  // The results of a search in the old file go with it, only now that the
  // new one has loaded.
  Results.CloseFound();
  Outline.Release();  // the old tree goes
  // The program's own help file opened by hand: show the copy loaded at start.
  // The path is spelled with the platform's separators ("\\ZEBWIN.ZEB" on Windows).
  const std::string helpName = std::string(1, static_cast<char>(std::filesystem::path::preferred_separator)) + "ZEBWIN.ZEB";
  const THunk* loaded = ListRootNode(result.Objects);
  const bool helpFile = UpperCaseAtoZ(path).find(helpName) != std::string::npos && loaded != nullptr &&
                        loaded->Text == HelpRootTitle;
  if (helpFile) {
    File.Close();
    Dialogs().Message(this, "ZEB Help File",
                      "The file that you have opened is the on-line help file for this program.  For future reference, "
                      "you can access the file directly by selecting 'Show Help File' from the 'Help' menu or by "
                      "pressing F1.  You can even view the help file when another ZEB hint file is already open.",
                      TDialogs::TIcon::None);
    ClearList(result.Objects);
    HelpShowClick();
  } else {
    File.Swap(std::move(result), path);
    LoadRecentFiles();
  }
  ReloadSettings();
  if (anotherFile) Outline.ClearFilter();
  Outline.FollowFile();
  THunk* root = FileRoot();
  if (root != nullptr) root->Open(Display);
  if (!helpFile) File.RestoreRememberedHints();
  UpdateCommandStates();
  statusBar()->showMessage(" ");
  return true;
}

void TZEBMain::LoadRecentFiles() { Recent->Load(); }

// ---- commands on the open file ------------------------------------------------

void TZEBMain::SaveOpenFileAs(const TDialogs::TFileQuestion& question, TFileDialogKind kind,
                              const std::function<std::string(THunk& root, const std::string& path)>& write) {
  const TFocusReturn focusBack;
  THunk* root = FileRoot();
  if (root == nullptr) return;
  const auto path = AskFileToWrite(this, question, Display, kind);
  if (!path) return;
  const TBusyCursor busy;
  const std::string error = write(*root, path->toStdString());
  if (!error.empty()) ReportCannotWrite(this, *path, Text(error));
}

void TZEBMain::FileDecodeClick() {
  TDialogs::TFileQuestion question;
  question.Title = "Save File As";
  question.Filter = "Text Files (*.TXT *.txt);;All Files (*)";
  question.InitialName = Text(OfferedFileName(File.Path(), ".TXT"));
  question.DefaultExtension = "TXT";
  SaveOpenFileAs(question, TFileDialogKind::DecodeText, WriteDecodedText);
}

void TZEBMain::FileSaveWebPageClick() {
  TDialogs::TFileQuestion question;
  question.Title = "Save as Web Page";
  question.Filter = "Web Pages (*.html *.htm);;All Files (*)";
  question.InitialName = Text(OfferedFileName(File.Path(), ".html"));
  question.DefaultExtension = "html";
  SaveOpenFileAs(question, TFileDialogKind::WebPage, [this](THunk& root, const std::string& path) {
    std::string error;
    WriteWebPageFile(root, File.Path(), path, TAtomicFile::TLinks::Follow, error);
    return error;
  });
}

void TZEBMain::FileFindClick() {
  const TFocusReturn focusBack;
  THunk* root = FileRoot();
  if (root == nullptr) return;
  const auto phrase = AskSearchPhrase(this, Options, "Find Text");
  if (!phrase) return;
  TFindResult found = FindInFile(*root, phrase->toStdString());
  if (!found.Found) {
    Dialogs().Message(this, Text(found.Results->Text), "No hints were found with the requested string.",
                      TDialogs::TIcon::Stop);
    return;
  }
  Results.ShowFound(std::move(found.Results), phrase->toStdString());
}

void TZEBMain::FileInformationClick() {
  const TFocusReturn focusBack;
  if (TZEBObject* info = FindByKind(File.Tree(), Kind::Info)) {
    info->Open(Display);
    return;
  }
  if (File.Tree().size() == 1) {
    if (const auto* root = dynamic_cast<TItemsHunk*>(File.Tree().front().get())) {
      for (std::size_t i = 0; i < root->Items.size(); ++i)
        if (TZEBObject* item = root->Items.ObjectAt(i); item != nullptr && item->KindCode() == Kind::Credit) {
          item->Open(Display);
          return;
        }
    }
  } else if (TZEBObject* version = FindByKind(File.Tree(), Kind::VerHunk)) {
    version->Open(Display);
    return;
  }
  Dialogs().Message(this, "File Information",
                    "This ZEB file does not contain an information block.  See the \"About this ZEB File\" section of "
                    "the file, if one exists, for information about this file.",
                    TDialogs::TIcon::Information);
}

void TZEBMain::OptionsResetMemoryClick() {
  if (THunk* root = FileRoot()) root->ResetHintsShown();
}

bool TZEBMain::ShowHelpTopic(const std::string& title) { return Help.ShowTopic(title, Display); }

void TZEBMain::HelpShowClick() { Help.Show(this, Display); }
