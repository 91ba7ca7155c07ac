/*
 * Builds the main window's single command table: one TCommand per menu item, in menu order and
 * grouped by menu. Each entry names its handler on TZEBMain, the state it needs to be enabled,
 * what stands above it in its menu, and an optional toolbar button and keys. Callers reach it only
 * through MainCommands, as a span over a vector that is built once. An entry that stops early
 * takes the struct's defaults: always enabled, nothing above it, no button and no second key. The
 * Open command's status text depends on the platform through the Q_OS_WIN switch.
 */
#include "shell/commands.h"

#include <vector>

#include "shell/main.h"

namespace {
// Said of the open dialog: only Windows has the dialogs of its own name.
#ifdef Q_OS_WIN
constexpr const char* OpenHint = "Opens a new hint file using the standard Windows dialog boxes";
#else
constexpr const char* OpenHint = "Opens a new hint file using the standard dialog boxes";
#endif

using E = TEnabledWhen;
}  // namespace

// As a function-local static, the vector is built once, on the first call, and lives until the
// program ends, so the span returned stays valid. Buttons are placed by their Left value, not by
// table order. Open, by-title and Download sit at 4, 35 and 66, each 31 apart, so they form one
// group. Find at 112 is 46 past 66, which starts a new group behind a separator. Find at 112,
// Decode at 143, Print File at 174 and Show Top Window at 205 then step by 31 again. Save, Print
// and Copy Window at 253, 284 and 315 form a third group, and Help at 359 stands alone.
std::span<const TCommand> MainCommands() {
  // Made on first use: key sequences want the application's translations.
  static const std::vector<TCommand> commands = {
      {"&File", "FileOpen", "&Open...", QKeySequence("Ctrl+O"), OpenHint, &TZEBMain::FileOpenClick, E::Always, {}, {"FILEOPEN", "Open", 4}},
      {"&File", "FileVerbose", "Open Hints by &Title", {},
       "Shows the full titles for all ZEB files stored in a single folder", &TZEBMain::FileVerboseClick, E::Always, {}, {"FILEOPENTITLE", "Open Hints by Title", 35}},
      {"&File", "FileDownload", "Download &New Hints...", {}, "Lets you download new ZEB files over the Internet",
       &TZEBMain::FileDownloadClick, E::Always, {}, {"FILEDOWNLOAD", "Download New Hints", 66}},
      {"&File", "FilePrint", "&Print File...", QKeySequence("Ctrl+Shift+P"), "Prints this hint file",
       &TZEBMain::FilePrintClick, E::FileOpen, {.SeparatorBefore = true}, {"FILEPRINT", "Print File", 174}},
      {"&File", "FilePrinterSetup", "P&rinter Setup...", {}, "Lets you choose and configure a default printer",
       &TZEBMain::FilePrinterSetupClick},
      {"&File", "FileInformation", "&Information", {}, "Displays author, copyright, and other information about this file",
       &TZEBMain::FileInformationClick, E::FileOpen, {.SeparatorBefore = true}},
      {"&File", "FileFind", "&Find in File...", QKeySequence("Ctrl+F"), "Searches this hint file",
       &TZEBMain::FileFindClick, E::FileOpen, {}, {"FILEFIND", "Find in File", 112}},
      {"&File", "FileFindAll", "Find in &All Hint Files...", {},
       "Searches every hint file of the hint-file folder", &TZEBMain::FileFindAllClick},
      {"&File", "FileFindNext", "Find N&ext", QKeySequence("F3"),
       "Opens the next place that the last search found", &TZEBMain::FileFindNextClick},
      {"&File", "FileFindPrevious", "Find Pre&vious", QKeySequence("Shift+F3"),
       "Opens the previous place that the last search found", &TZEBMain::FileFindPreviousClick},
      {"&File", "FileDecode", "&Decode to Text...", QKeySequence("Ctrl+Shift+S"), "Decodes this hint file to plain text",
       &TZEBMain::FileDecodeClick, E::FileOpen, {}, {"FILESAVE", "Decode to Text", 143}},
      {"&File", "FileSaveWebPage", "Save as &Web Page...", {},
       "Saves this hint file as a web page that reveals one hint at a time", &TZEBMain::FileSaveWebPageClick,
       E::FileOpen},
      {"&File", "FileExit", "E&xit", {}, "Exits this program", &TZEBMain::FileExitClick, E::Always,
       {.RecentFilesBefore = true}, {}, QKeySequence("Ctrl+Q")},
      {"&Edit", "EditCopy", "&Copy\tCtrl+C", {},
       "Copies the selected text, or without a selection the contents of the active window, to the clipboard",
       &TZEBMain::EditCopyClick, E::HintWindowActive},
      {"&Windows", "WindowsCascade", "&Cascade", {}, "Cascades all open windows", &TZEBMain::WindowsCascadeClick},
      {"&Windows", "WindowsTile", "&Tile", {}, "Tiles all open windows", &TZEBMain::WindowsTileClick},
      {"&Windows", "WindowsArrange", "Arrange &Icons", {}, "Arranges icons of minimized windows",
       &TZEBMain::ArrangeIcons},
      {"&Windows", "WindowsCloseAll", "Close &All", {}, "Closes all open windows", &TZEBMain::WindowsCloseAllClick},
      {"&Windows", "WindowsOutline", "Show O&utline", QKeySequence("F9"),
       "Shows the titles of this hint file as a tree beside its windows", &TZEBMain::WindowsOutlineClick},
      {"&Windows", "WindowsZoomIn", "&Zoom In", QKeySequence("Ctrl++"),
       "Makes the text and pictures of every hint window larger", &TZEBMain::ZoomInClick, E::Always,
       {.SeparatorBefore = true}, {}, QKeySequence("Ctrl+=")},
      {"&Windows", "WindowsZoomOut", "Zoo&m Out", QKeySequence("Ctrl+-"),
       "Makes the text and pictures of every hint window smaller", &TZEBMain::ZoomOutClick},
      {"&Windows", "WindowsActualSize", "Actual Siz&e", QKeySequence("Ctrl+0"),
       "Shows the text and pictures of every hint window at their actual size", &TZEBMain::ActualSizeClick},
      {"&Windows", "WindowsShowTop", "Show Top &Window", QKeySequence("Ctrl+W"),
       "Shows the top-level window for this file", &TZEBMain::WindowsShowTopClick, E::FileOpen, {.SeparatorBefore = true},
       {"WINDOWSSHOWTOP", "Show Top Window", 205}},
      {"&Windows", "WindowsSave", "&Save Window", QKeySequence("Ctrl+S"),
       "Saves the contents of the active window to a file", &TZEBMain::WindowsSaveClick, E::HintWindowActive, {.SeparatorBefore = true}, {"WINDOWSSAVE", "Save Window", 253}},
      {"&Windows", "WindowsPrint", "&Print Window", QKeySequence("Ctrl+P"), "Prints the contents of the active window",
       &TZEBMain::WindowsPrintClick, E::HintWindowActive, {}, {"WINDOWSPRINT", "Print Window", 284}},
      {"&Windows", "WindowsCopy", "C&opy to Clipboard", QKeySequence("Ctrl+C"),
       "Copies the contents of the active window to the clipboard", &TZEBMain::WindowsCopyClick, E::HintWindowActive, {}, {"WINDOWSCOPY", "Copy Window", 315}},
      {"&Options", "OptionsSet", "&Set Options...", {}, "Sets interface options", &TZEBMain::OptionsSetClick},
      {"&Options", "OptionsResetMemory", "&Reset Hints Shown", {},
       "Resets the list of hints that have been previously displayed in this file", &TZEBMain::OptionsResetMemoryClick,
       E::FileOpen},
      {"&Help", "HelpShow", "Show &Help File", QKeySequence("F1"), "Displays the on-line help file",
       &TZEBMain::HelpShowClick, E::Always, {}, {"HELPSHOW", "Help", 359}},
      {"&Help", "HelpPrint", "&Print Help File", {}, "Prints the on-line help file", &TZEBMain::HelpPrintClick},
      {"&Help", "HelpWeb", "&Go to the ZEB Web Site", {},
       "Takes you to the ZEB web site for the latest ZEB files and other information", &TZEBMain::HelpWebClick,
       E::Always, {.SeparatorBefore = true}},
      {"&Help", "HelpContact", "&Contact Information...", {}, "Gives contact information for the author",
       &TZEBMain::HelpContactClick},
      {"&Help", "HelpAbout", "&About ZEBWIN...", {}, "Displays copyright information for this program",
       &TZEBMain::HelpAboutClick, E::Always, {.SeparatorBefore = true}},
  };
  // Ctrl+C appears in Edit Copy only as text in its caption; the key itself is bound to Copy to
  // Clipboard.
  return commands;
}
