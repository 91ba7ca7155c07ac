#pragma once
// The main window: the window area that holds every hint window, the menu,
// the toolbar and the status bar. It composes the parts that do the work
// (the open file, the help file, the results windows, the outline dock, the
// recent-files menu, the printer) and runs the commands of the menu on them.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QMainWindow>

#include "dialogs/dialogs.h"
#include "display/displaycontext.h"
#include "model/loader.h"
#include "settings/inifile.h"
#include "settings/options.h"
#include "shell/commandline.h"
#include "shell/commands.h"
#include "shell/helpfile.h"
#include "shell/openfile.h"
#include "shell/outlinedock.h"
#include "shell/printsetup.h"
#include "shell/resultswindows.h"

class QAction;
class QDockWidget;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPrinter;
class TOutlinePane;
class TRecentFilesMenu;
class TStringControl;
class THunk;
class TStringForm;
class TVerboseForm;

class TZEBMain : public QMainWindow {
  Q_OBJECT

 public:
  // programDir ends with "/": the help file "ZEBWIN.ZEB" lies there.
  TZEBMain(std::string programDir, std::vector<std::string> arguments);
  ~TZEBMain() override;

  // Opens a hint file, replacing the one that is open; reports failures.
  void OpenHintFile(const std::string& path);

  // Commands of the menu and the toolbar.
  void FileOpenClick();
  void FileDecodeClick();
  void FileSaveWebPageClick();
  void FileFindAllClick();
  void WindowsOutlineClick();
  void FileFindClick();
  // F3 and Shift+F3: the next and the previous row of the last search
  // (findnext.h); at either end nothing opens and the status bar says so.
  void FileFindNextClick();
  void FileFindPreviousClick();
  void FileInformationClick();
  void FileExitClick();
  void WindowsShowTopClick();
  void WindowsCloseAllClick();
  // Cascade, Tile and Arrange Icons (see arrangement.h); lone pictures'
  // windows take the size they are given.
  void WindowsCascadeClick();
  void WindowsTileClick();
  // Ctrl+F6, Ctrl+Shift+F6 and Alt+minus: the next and previous window,
  // and the active child window's own menu.
  void NextWindowClick();
  void PreviousWindowClick();
  void WindowMenuClick();
  // F6 and Shift+F6: the focus to the next or the previous of the outline's
  // filter box, its tree and the active child window.
  void NextPaneClick();
  void PreviousPaneClick();
  void ArrangeIcons();
  // Appends the open windows to the Windows menu, replacing the last list:
  // the first nine, then "More Windows..." when there are more.
  void ListWindowsIn(QMenu& menu);
  // The list of every open window; the one chosen comes forward.
  void MoreWindowsClick();
  // Brings a child window forward, restoring it only when minimised.
  void ShowSubWindow(QMdiSubWindow* window);
  void OptionsResetMemoryClick();
  void FileVerboseClick();
  void FileDownloadClick();
  void OptionsSetClick();
  void HelpWebClick();
  void HelpContactClick();
  void HelpAboutClick();
  void FilePrintClick();
  void FilePrinterSetupClick();
  void HelpPrintClick();
  void WindowsSaveClick();
  void WindowsPrintClick();
  void WindowsCopyClick();
  // Edit > Copy: the selected text of the active window, else all of it.
  // Its key is the one of Copy to Clipboard, which the window's control
  // takes while it holds a selection.
  void EditCopyClick();
  // Zoom In, Zoom Out and Actual Size: every hint window's text and
  // pictures a step larger, smaller, or at 100%; kept in the settings.
  void ZoomInClick();
  void ZoomOutClick();
  void ActualSizeClick();
  // Zooms that many steps in (out when negative): Ctrl with the wheel.
  void StepZoom(int steps);
  // Sets the zoom (one of the steps) and lays every hint window out at it.
  void SetZoom(int percent);
  void HelpShowClick();
  // Opens the help file's node of that title; false when there is none.
  bool ShowHelpTopic(const std::string& title);

  // Enables the commands that need an open file or an active hint window.
  void UpdateCommandStates();
  // Rebuilds the recent-files items of the File menu from the settings file.
  void LoadRecentFiles();

  THunk* FileRoot() const;
  THunk* HelpRoot() const;

  // The actions, by the menu item names of the program.
  QAction* Action(const char* name) const;

  // What the rest of the program, and the tests, may see of the window.
  QMdiArea* WindowArea() const { return Area; }
  TOptions& OptionsRecord() { return Options; }
  TIniFile& SettingsFile() { return Ini; }
  const std::string& CurrentFile() const { return File.Path(); }
  const std::string& TitleFolder() const { return Results.LastTitleFolder(); }
  const TObjectList& OpenFileObjects() const { return File.Tree(); }
  TStringForm* SearchResults() const { return Results.Found(); }
  TVerboseForm* TitlesWindow() const { return Results.Titles(); }
  QPrinter& PrintSetup() { return Printing.Printer(); }
  // The outline pane and its dock; none until the outline is first shown.
  TOutlinePane* OutlinePane() const { return Outline.Pane(); }
  QDockWidget* OutlineDock() const { return Outline.Dock(); }
  // What the hint windows and print jobs of this window are given.
  TDisplayContext& Context() { return Display; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  // A hint file dragged from a file manager opens when it is dropped; of
  // several files, the first.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TOptions Options;
  TIniFile Ini;
  QMdiArea* Area;
  // Given to every hint window and print job; the windows close before it goes.
  TDisplayContext Display;
  TPrintSetup Printing;
  THelpFile Help;
  TOpenFile File;
  TResultsWindows Results;
  TOutlineDock Outline;
  std::unique_ptr<TRecentFilesMenu> Recent;  // made with the File menu

  void BuildMenus();
  void AddWindowKeys();
  void HandleCommandLine();
  // OpenHintFile's work; what it throws ends at OpenHintFile.
  // Opens the file at once; false when it did not load (then the user is
  // told why, unless quietFailure).
  bool OpenHintFileNow(const std::string& givenPath, bool quietFailure = false);
  // Saves the settings and the open file's hint memory; a failure is told
  // (at most once before closing, since opening saves too).
  void SaveSettingsNow(bool closing = false);
  void ReloadSettings();
  void ShowLoadError(const TLoadResult& result, const std::string& path);
  // At close: the place, the outline's filter and (with the option) the
  // file and its windows.
  void RememberSession();
  // With the option on, the last file and its windows as they were left.
  void ReopenLastSession();
  // Opens the file (unless it is the open one) and then the node whose
  // header is at the line (none: the top window).
  void OpenHintFileAt(const std::string& path, std::int32_t line);
  // Asks where to write the open file in some form, writes it there and
  // tells the user when that failed; write returns "" or why it failed.
  void SaveOpenFileAs(const TDialogs::TFileQuestion& question, TFileDialogKind kind,
                      const std::function<std::string(THunk& root, const std::string& path)>& write);
  void StepSearchResults(bool back);
  // Lays out and repaints every open hint window in the settings' look.
  void RelayoutHintWindows();
  // The display control of the active hint window, or none.
  TStringControl* ActiveControl() const;

  std::vector<std::string> Arguments;
  bool FirstPaintDone = false;
  bool SettingsFailureShown = false;
  std::vector<std::pair<QAction*, TEnabledWhen>> CommandStates;
};
