// The commands on the open file: Decode to Text and Find in File with their
// dialogs, Information, Show Top Window, Close All, Reset Hints Shown, and
// the help file.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include <QMenu>
#include <QAccessible>
#include <QAction>
#include <QToolBar>
#include <QToolButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QClipboard>
#include <QPageSize>
#include <QPrinter>

#include <sys/resource.h>

#include "display/stringchild.h"
#include "model/displaydocument.h"
#include "model/itemshunk.h"
#include "model/metatexthunk.h"
#include "shell/mainfixture.h"
#include "support/itemobjects.h"
#include "support/pdftext.h"

namespace {

std::string ReadFile(const std::string& path) {
  // Binary mode keeps "\r\n" pairs as written, so exact comparisons with the decoded text hold; a
  // path that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> FolderListing(const std::filesystem::path& folder) {
  // Only the names of direct entries are kept, in a set, so the order directory_iterator returns
  // does not matter when comparing.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Gives null for any node that is not a TMetaTextHunk, which lets tests read and set HintsShown on
// question nodes.
TMetaTextHunk* Meta(THunk* node) { return dynamic_cast<TMetaTextHunk*>(node); }

// Child windows not closed (the main window itself is never shown here).
int OpenSubWindows(const TZEBMain& main) {
  int open = 0;
  // Hidden sub-windows are not counted, so a window closed by a command stops counting even while
  // it is still in the area's list.
  for (QMdiSubWindow* window : main.WindowArea()->subWindowList())
    if (!window->isHidden()) ++open;
  return open;
}

}  // namespace

// ---- Decode to Text ---------------------------------------------------------------

TEST_F(MainWindowTest, DecodeAsksForAFileAndWritesTheDecodedTree) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  const std::string out = (Files.Path() / "moonfall.txt").string();
  Dialogs.Answers = {QString::fromStdString(out)};
  // Triggering the action runs it the way the menu or toolbar would, not just through the click
  // method.
  main.Action("FileDecode")->trigger();

  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "save");
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Save File As");
  EXPECT_TRUE(Dialogs.Asked[0].Text.contains("*.TXT")) << Dialogs.Asked[0].Text.toStdString();
  const std::string written = ReadFile(out);
  // The decoded text begins with the title line followed by two blank lines, all with "\r\n"
  // endings.
  EXPECT_EQ(written.rfind("ZEB: Hints for Moonfall\r\n\r\n\r\n", 0), 0u) << written.substr(0, 60);
  std::ostringstream expected;
  // The file must equal DecodeToText of the same tree byte for byte, so the command adds nothing
  // and drops nothing.
  DecodeToText(*main.FileRoot(), expected);
  EXPECT_EQ(written, expected.str());
  EXPECT_NE(written.find("Pull the lever twice."), std::string::npos);  // every hint revealed
  // The wait cursor set for the decode must be removed once it ends.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Decoding again to the same file replaces its content.
  Dialogs.Answers = {QString::fromStdString(out)};
  // Decodes again through the click method into an existing file; the result must be the same
  // text, not appended text.
  main.FileDecodeClick();
  EXPECT_EQ(ReadFile(out), expected.str());
}

// The dialog offers a plain name; a name that is still a pattern is refused
// and the question asked again.
TEST_F(MainWindowTest, DecodeOffersAPlainNameAndRefusesWildcards) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame("Moon Fall.ZEB"));
  const std::string out = (Files.Path() / "moon.txt").string();
  // The answers are used in order: the two patterns are refused one at a time, and only the third,
  // plain name is written.
  Dialogs.Answers = {QString::fromStdString((Files.Path() / "*.TXT").string()),
                     QString::fromStdString((Files.Path() / "a?.txt").string()), QString::fromStdString(out)};
  main.FileDecodeClick();

  std::vector<TScriptedDialogs::TAsked> saves;
  for (const auto& asked : Dialogs.Asked)
    if (asked.Kind == "save") saves.push_back(asked);
  ASSERT_EQ(saves.size(), 3u);
  // The offered name is the hint file's name with ".TXT" in place of its extension, spaces kept.
  EXPECT_EQ(saves[0].Initial, "Moon Fall.TXT");
  EXPECT_TRUE(saves[0].Text.startsWith("Text Files (*.TXT")) << saves[0].Text.toStdString();
  ASSERT_EQ(Messages().size(), 2u);
  EXPECT_TRUE(Messages()[0].Text.contains("*.TXT")) << Messages()[0].Text.toStdString();
  EXPECT_TRUE(Messages()[1].Text.contains("a?.txt")) << Messages()[1].Text.toStdString();
  // Only the hint file and the final output remain, so neither pattern ever became a file name.
  EXPECT_EQ(FolderListing(Files.Path()), (std::set<std::string>{"Moon Fall.ZEB", "moon.txt"}));
  EXPECT_EQ(ReadFile(out).rfind("ZEB: Hints for Moonfall\r\n", 0), 0u);
}

// An output that cannot be created or written in full is reported, and no
// partial file is left behind.
TEST_F(MainWindowTest, DecodeThatCannotWriteSaysSoAndLeavesNoPartialFile) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  const std::string noFolder = (Files.Path() / "missing" / "out.txt").string();
  const std::string aFolder = Files.Path().string();
  // One path lies in a folder that does not exist and the other is a folder itself, so neither can
  // be created as a file.
  for (const std::string& path : {noFolder, aFolder}) {
    SCOPED_TRACE(path);
    // Cleared on each pass, so the single message counted belongs to this path.
    Dialogs.Asked.clear();
    Dialogs.Answers = {QString::fromStdString(path)};
    main.FileDecodeClick();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].Caption, "Error");
    EXPECT_EQ(Messages()[0].Icon, TDialogs::TIcon::Stop);
    EXPECT_TRUE(Messages()[0].Text.startsWith(QString::fromStdString(path) + " could not be written."))
        << Messages()[0].Text.toStdString();
  }
  EXPECT_FALSE(std::filesystem::exists(noFolder));

  // A disk that fills up part way: the process may write no more than 200
  // bytes to a file, far less than the decoded text.
  const std::string out = (Files.Path() / "full.txt").string();
  struct rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // With SIGXFSZ ignored, a write past the size limit fails with an error instead of ending the
  // test process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered; the saved limits are put back afterwards.
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  Dialogs.Asked.clear();
  Dialogs.Answers = {QString::fromStdString(out)};
  main.FileDecodeClick();
  // The limit and the handler are restored before any assertion, so a failing ASSERT cannot leave
  // them in force for later tests.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_TRUE(Messages()[0].Text.contains("could not be written")) << Messages()[0].Text.toStdString();
  EXPECT_FALSE(std::filesystem::exists(out)) << "the partial output is removed";
}

TEST_F(MainWindowTest, DecodeCancelledWritesNothing) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  // Both the files folder and the home folder are listed before and after, so a cancelled decode
  // that wrote anywhere would show up.
  const auto filesBefore = FolderListing(Files.Path());
  const auto homeBefore = FolderListing(Home.Folder().Path());
  Dialogs.Answers = {std::nullopt};
  main.FileDecodeClick();
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "save");
  EXPECT_EQ(FolderListing(Files.Path()), filesBefore);
  EXPECT_EQ(FolderListing(Home.Folder().Path()), homeBefore);
}

TEST_F(MainWindowTest, DecodeDoesNotChangeTheHintsShown) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  // One hint is marked as shown; the decoded text reveals every hint, but the stored count must
  // stay 1.
  Meta(FileNode("Where is the key?"))->HintsShown = 1;
  Dialogs.Answers = {QString::fromStdString((Files.Path() / "out.txt").string())};
  main.FileDecodeClick();
  EXPECT_EQ(Meta(FileNode("Where is the key?"))->HintsShown, 1);
  // Only the root window is open, so the decode built its text without opening any window.
  EXPECT_EQ(OpenSubWindows(main), 1);  // the document is never shown
}

// ---- Find in File -----------------------------------------------------------------

TEST_F(MainWindowTest, FindAsksForAPhraseAndShowsTheResultsWindow) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  Dialogs.Answers = {QString("LEVER")};
  main.Action("FileFind")->trigger();

  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "text");
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Find Text");
  // The prompt tells the user case is ignored, which is why "LEVER" finds text written in lower
  // case.
  EXPECT_EQ(Dialogs.Asked[0].Text, "Enter search phrase (it is not case-sensitive)");
  ASSERT_TRUE(main.SearchResults());
  TItemsHunk* results = main.SearchResults()->Node();
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(results->Text, "Search Results for \"LEVER\"");
  ASSERT_FALSE(results->Items.empty());
  // The first result is a real match, not a blank " " line.
  EXPECT_NE(results->Items.Materialize(0)->Text, " ");
  bool linksToQuestion = false;
  // Searches all results, because the order in which matches are listed is not fixed here.
  for (const TZEBObject* item : MaterializedItems(results->Items)) linksToQuestion |= item->Text == "How do I open the gate?";
  EXPECT_TRUE(linksToQuestion);
}

TEST_F(MainWindowTest, FindWithoutMatchesReportsItAndKeepsTheResultsWindow) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  FindInFile(main, "mat");
  ASSERT_TRUE(main.SearchResults());
  // The QPointer turns null if the form is deleted, which tells whether the later search removed
  // it.
  const QPointer<TStringForm> first = main.SearchResults();

  // The spaces around the phrase are kept, as the caption shows: the phrase is searched as typed.
  FindInFile(main, " xyzzy ");
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].Caption, "Search Results for \" xyzzy \"");
  EXPECT_EQ(messages[0].Text, "No hints were found with the requested string.");
  // A search with no match reports with the stop icon and leaves the earlier results as they are.
  EXPECT_EQ(messages[0].Icon, TDialogs::TIcon::Stop);
  // Runs pending deferred deletes, so a window the search deleted would now read as a null
  // QPointer.
  FlushDeletes();
  ASSERT_TRUE(first);
  EXPECT_EQ(main.SearchResults(), first.data());
  ASSERT_NE(first->SubWindow(), nullptr);
  EXPECT_FALSE(first->SubWindow()->isHidden());
}

TEST_F(MainWindowTest, ASecondSearchReplacesTheResultsWindow) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  FindInFile(main, "mat");
  const QPointer<TStringForm> first = main.SearchResults();
  ASSERT_TRUE(first);

  FindInFile(main, "lever");
  FlushDeletes();
  // A second search that finds something deletes the old results form instead of reusing it.
  EXPECT_FALSE(first);
  ASSERT_TRUE(main.SearchResults());
  EXPECT_EQ(main.SearchResults()->Node()->Text, "Search Results for \"lever\"");
  // Two windows: the root and the one new results window.
  EXPECT_EQ(OpenSubWindows(main), 2);  // the root window and one results window
}

// The results window belongs to the open file: a file that fails to load
// leaves it open with the rest; one that loads closes it.
TEST_F(MainWindowTest, TheResultsWindowGoesOnlyWhenAnotherFileLoads) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  FindInFile(main, "lever");
  const QPointer<TStringForm> results = main.SearchResults();
  ASSERT_TRUE(results);
  // A file that is not a hint file fails to load, and the open file and its results must survive
  // it.
  main.OpenHintFile(Files.Write("BROKEN.ZEB", "not a hint file\r\n"));
  FlushDeletes();
  EXPECT_TRUE(results) << "a failed open closed the results window";
  EXPECT_EQ(main.SearchResults(), results.data());
  main.OpenHintFile(SaveGame("OTHER.ZEB"));
  FlushDeletes();
  // A file that loads closes the old file's results along with it.
  EXPECT_FALSE(results);
  EXPECT_FALSE(main.SearchResults());
}

TEST_F(MainWindowTest, FindCancelledChangesNothing) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  Dialogs.Answers = {std::nullopt};
  main.FileFindClick();
  EXPECT_FALSE(main.SearchResults());
  EXPECT_EQ(Messages().size(), 0u);
}

TEST_F(MainWindowTest, APhraseOnlyInTheRootGivesAnEmptyResultsWindow) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  // The phrase matches only the root's own text; the root is not listed as a result, yet no "not
  // found" message appears.
  FindInFile(main, "chapter one");
  EXPECT_EQ(Messages().size(), 0u);
  ASSERT_TRUE(main.SearchResults());
  EXPECT_TRUE(main.SearchResults()->Node()->Items.empty());
}

TEST_F(MainWindowTest, OpeningAnotherFileClosesTheResultsWindow) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  FindInFile(main, "lever");
  const QPointer<TStringForm> results = main.SearchResults();
  ASSERT_TRUE(results);

  // A good file replacing the first one takes the results window away, even with no failed open
  // before it.
  main.OpenHintFile(Save("OTHER.ZEB", GameFileWriter("Other")));
  FlushDeletes();
  EXPECT_FALSE(main.SearchResults());
  EXPECT_FALSE(results);
}

// ---- Information ------------------------------------------------------------------

TEST_F(MainWindowTest, InformationOpensTheInfoNodeOfANewerFile) {
  // Runs once with the file's last hunk kept and once with it removed; the Info node is found in
  // both files.
  for (const bool withInfoHunk : {true, false}) {
    SCOPED_TRACE(withInfoHunk);
    Main.reset();
    THintFileWriter writer = GameFileWriter("Moonfall", "95b");
    // Pops the writer's last hunk, so the second file is written without it.
    if (!withInfoHunk) writer.Hunks.pop_back();
    TZEBMain& main = Start();
    main.OpenHintFile(Save("GAME.ZEB", writer));
    THunk* info = dynamic_cast<THunk*>(FindByKind(main.OpenFileObjects(), Kind::Info));
    ASSERT_NE(info, nullptr);
    main.Action("FileInformation")->trigger();
    EXPECT_TRUE(WindowOpen(info));
    // Information opens the Info node and never the node of kind VerHunk.
    EXPECT_FALSE(WindowOpen(dynamic_cast<THunk*>(FindByKind(main.OpenFileObjects(), Kind::VerHunk))));
    EXPECT_EQ(Messages().size(), 0u);
  }
}

TEST_F(MainWindowTest, InformationOnAnOldFileOpensTheAuthorsNoteOrSaysThereIsNone) {
  const std::string noText =
      "This ZEB file does not contain an information block.  See the \"About this ZEB File\" section of the file, if "
      "one exists, for information about this file.";
  for (const bool withNote : {true, false}) {
    SCOPED_TRACE(withNote);
    Main.reset();
    Dialogs.Asked.clear();
    THintFileWriter writer;
    // The writer builds an old-style file with only a title, subjects and an optional note, and no
    // end marker.
    writer.EndMarker = false;
    writer.Title88a = "Old Game";
    writer.Subjects = {{"The Cave", {{"How do I get in", {"Look around.", "Use the rope."}}}}};
    if (withNote) writer.NoteLines = {"Hints by Jo."};
    TZEBMain& main = Start();
    main.OpenHintFile(Save("OLD.ZEB", writer));
    // Such a file loads as a single object, so there is no Info node for Information to open.
    ASSERT_EQ(main.OpenFileObjects().size(), 1u);
    main.FileInformationClick();
    THunk* note = FileNode("A note from the author");
    if (withNote) {
      ASSERT_NE(note, nullptr);
      // With a note, the note node has kind Credit and is what Information opens.
      EXPECT_EQ(note->KindCode(), Kind::Credit);
      EXPECT_TRUE(WindowOpen(note));
      EXPECT_EQ(Messages().size(), 0u);
    } else {
      EXPECT_EQ(note, nullptr);
      ASSERT_EQ(Messages().size(), 1u);
      EXPECT_EQ(Messages()[0].Caption, "File Information");
      // Without a note, an information box is shown instead of a window.
      EXPECT_EQ(Messages()[0].Text.toStdString(), noText);
      EXPECT_EQ(Messages()[0].Icon, TDialogs::TIcon::Information);
    }
  }
}

// ---- window commands and Reset Hints Shown -----------------------------------------

TEST_F(MainWindowTest, CloseAllClosesEveryWindowAndShowTopReopensTheRoot) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  FileNode("Chapter One")->Open(Main->Context());
  FileNode("Where is the key?")->Open(Main->Context());
  FindInFile(main, "lever");
  ASSERT_TRUE(main.SearchResults());
  // Four windows: the root, Chapter One, the question and the results.
  ASSERT_EQ(OpenSubWindows(main), 4);

  main.Action("WindowsCloseAll")->trigger();
  FlushDeletes();
  EXPECT_EQ(OpenSubWindows(main), 0);
  EXPECT_FALSE(main.SearchResults());
  EXPECT_FALSE(WindowOpen(main.FileRoot()));
  EXPECT_FALSE(WindowOpen(FileNode("Where is the key?")));
  // Closing every window leaves the file loaded, which keeps Show Top Window enabled.
  ASSERT_NE(main.FileRoot(), nullptr);  // the file stays open
  EXPECT_TRUE(main.Action("WindowsShowTop")->isEnabled());

  main.Action("WindowsShowTop")->trigger();
  EXPECT_TRUE(WindowOpen(main.FileRoot()));
  EXPECT_EQ(OpenSubWindows(main), 1);
  // A second Show Top Window finds the root already open and reuses it.
  main.WindowsShowTopClick();  // an open window is brought forward, not doubled
  EXPECT_EQ(OpenSubWindows(main), 1);
}

TEST_F(MainWindowTest, ResetHintsShownClearsEveryHintList) {
  TZEBMain& main = Start();
  const std::string path = SaveGame();
  main.OpenHintFile(path);
  // Two questions get nonzero shown counts, so the reset must clear more than one list.
  Meta(FileNode("How do I open the gate?"))->HintsShown = 2;
  Meta(FileNode("Where is the key?"))->HintsShown = 3;
  main.Action("OptionsResetMemory")->trigger();
  EXPECT_EQ(Meta(FileNode("How do I open the gate?"))->HintsShown, 0);
  EXPECT_EQ(Meta(FileNode("Where is the key?"))->HintsShown, 0);
  // The next save stores the cleared record.
  main.OpenHintFile(path);
  EXPECT_EQ(Meta(FileNode("Where is the key?"))->HintsShown, 0);
}

// ---- Help -------------------------------------------------------------------------

TEST_F(MainWindowTest, ShowHelpOpensTheIndexOrTheTopOfTheHelpFile) {
  struct TCase {
    THelpKind Help;
    const char* Opens;  // title of the node whose window opens; none = message
  };
  const TCase cases[] = {
      {THelpKind::Full, "Help File Index"},
      {THelpKind::WithoutIndex, "ZEB Reader Documentation"},
      {THelpKind::None, nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Help));
    Main.reset();
    // The help file is deleted before each case, so a file from an earlier case cannot satisfy the
    // THelpKind::None row.
    std::filesystem::remove(HelpPath());
    Dialogs.Asked.clear();
    TZEBMain& main = Start(c.Help);
    main.Action("HelpShow")->trigger();
    if (c.Opens != nullptr) {
      EXPECT_TRUE(WindowOpen(HelpNode(c.Opens)));
      EXPECT_EQ(OpenSubWindows(main), 1);
      EXPECT_TRUE(Dialogs.Asked.empty());
    } else {
      // Without a help file, nothing is loaded as help.
      EXPECT_EQ(main.HelpRoot(), nullptr);
      ASSERT_EQ(Dialogs.Asked.size(), 1u);
      EXPECT_EQ(Dialogs.Asked[0].Caption, "Error");
      EXPECT_EQ(Dialogs.Asked[0].Text, "Unable to locate help file.");
      // This message uses no icon, unlike the stop icon of the other errors.
      EXPECT_EQ(Dialogs.Asked[0].Icon, TDialogs::TIcon::None);
    }
    // The help file is never the open hint file.
    EXPECT_EQ(main.FileRoot(), nullptr);
  }
}

TEST_F(MainWindowTest, HelpFileIsShownBesideAnOpenHintFile) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  THunk* root = main.FileRoot();
  main.HelpShowClick();
  EXPECT_TRUE(WindowOpen(HelpNode("Help File Index")));
  EXPECT_EQ(main.FileRoot(), root);
  EXPECT_TRUE(WindowOpen(root));
}

// The Windows menu lists the open windows, the active one checked; choosing
// one brings it forward.
TEST_F(MainWindowTest, WindowsMenuListsTheOpenWindows) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  FileNode("Chapter One")->Open(Main->Context());
  // The menu is found by its object name, "Windows".
  auto* menu = main.findChild<QMenu*>("Windows");
  ASSERT_NE(menu, nullptr);
  // Lists the captions of the menu's window entries, adding " *" to the checked one, so order and
  // checkmark are compared in one step.
  const auto entries = [menu] {
    QStringList captions;
    for (QAction* action : menu->actions())
      if (action->property("windowEntry").toBool() && !action->isSeparator())
        captions << action->text() + (action->isChecked() ? " *" : "");
    return captions;
  };
  // Emitting aboutToShow rebuilds the entries, as opening the menu would.
  emit menu->aboutToShow();
  const QString root = QString::fromStdString(main.FileRoot()->Text);
  // Entries are numbered by window order; the window opened last is active and checked.
  EXPECT_EQ(entries(), QStringList({"&1 " + root, "&2 Chapter One *"}));

  for (QAction* action : menu->actions())
    if (action->text() == "&1 " + root) action->trigger();
  emit menu->aboutToShow();  // the list is made anew, not appended to
  EXPECT_EQ(entries(), QStringList({"&1 " + root + " *", "&2 Chapter One"}));
}

// The toolbar in its four groups: open, find-decode-print-top, the
// window's own commands, help. Every button is named for screen readers,
// the toolbar's own extension button too.
TEST_F(MainWindowTest, TheToolbarHoldsItsButtonsInTheirGroups) {
  TZEBMain& main = Start();
  auto* toolbar = main.findChild<QToolBar*>("Toolbar");
  ASSERT_NE(toolbar, nullptr);
  QStringList order;
  // Separators are written as "|", so the groups show in the expected list.
  for (QAction* action : toolbar->actions()) order << (action->isSeparator() ? "|" : action->objectName());
  EXPECT_EQ(order, QStringList({"FileOpen", "FileVerbose", "FileDownload", "|", "FileFind", "FileDecode", "FilePrint",
                                "WindowsShowTop", "|", "WindowsSave", "WindowsPrint", "WindowsCopy", "|", "HelpShow"}));
  // findChildren also returns the toolbar's own extension button, so it too must carry an
  // accessible name.
  for (QToolButton* button : toolbar->findChildren<QToolButton*>()) {
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty()) << button->objectName().toStdString() << " has no name";
  }
#ifndef Q_OS_WIN
  // Only Windows has dialogs of its own name.
  EXPECT_EQ(main.Action("FileOpen")->statusTip(), "Opens a new hint file using the standard dialog boxes");
#endif
}

// ---- printing and the window commands ------------------------------------------------

namespace {

// The program's printer made a PDF printer writing to the path.
void PrintToPdf(TZEBMain& main, const std::string& path) {
  // Printing to a PDF file lets the test read back what was printed, without a printer or a print
  // dialog.
  main.PrintSetup().setOutputFormat(QPrinter::PdfFormat);
  main.PrintSetup().setOutputFileName(QString::fromStdString(path));
}

}  // namespace

TEST_F(MainWindowTest, PrintFileHeadsEveryPageWithHintsForTheTitle) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  ASSERT_TRUE(main.Action("FilePrint")->isEnabled());
  const std::string path = (Files.Path() / "file.pdf").string();
  PrintToPdf(main, path);
  main.Action("FilePrint")->trigger();
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "print");
  const int pages = pdf::PageCount(path);
  ASSERT_GE(pages, 1);
  // Every page, not only the first, must carry the heading with the file's title.
  for (int page = 1; page <= pages; ++page)
    EXPECT_NE(pdf::Text(path, page).find("ZEB: Hints for Moonfall"), std::string::npos) << page;
  const std::string text = pdf::Text(path);
  // The printed tree numbers its nodes, such as "1.1." for the first question of the first
  // chapter.
  EXPECT_NE(text.find("1.1. How do I open the gate?"), std::string::npos) << "the tree is numbered";
  EXPECT_NE(text.find("Pull the lever twice."), std::string::npos) << "every hint is printed";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The tree's windows are untouched: no window holds the printed document.
  EXPECT_EQ(OpenSubWindows(main), 1);
}

TEST_F(MainWindowTest, PrintHelpFilePrintsTheIndexOrSaysTheHelpFileIsMissing) {
  {
    TZEBMain& main = Start();
    const std::string path = (Files.Path() / "help.pdf").string();
    PrintToPdf(main, path);
    ASSERT_TRUE(main.Action("HelpPrint")->isEnabled());
    main.Action("HelpPrint")->trigger();
    const std::string text = pdf::Text(path);
    EXPECT_NE(text.find("ZEB: ZEBWIN Documentation"), std::string::npos);
    EXPECT_NE(text.find("Choose Open on the File menu."), std::string::npos);
    // The help print covers only the index's subtree, so text outside it is absent.
    EXPECT_EQ(text.find("Open a hint file."), std::string::npos) << "only the index's subtree";
  }
  Main.reset();
  // Removed so the second window really starts with no help file.
  std::filesystem::remove(HelpPath());
  Dialogs.Asked.clear();
  TZEBMain& bare = Start(THelpKind::None);
  bare.HelpPrintClick();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text, "Unable to locate help file.");
}

TEST_F(MainWindowTest, PrinterSetupAsksTheDialogAndLaterPrintsUseItsChoice) {
  TZEBMain& main = Start();
  main.OpenHintFile(SaveGame());
  const std::string path = (Files.Path() / "letter.pdf").string();
  PrintToPdf(main, path);
  // The scripted setup dialog picks Letter, as a user would in the real dialog.
  Dialogs.BeforePrintAnswer = [](QPrinter& printer) { printer.setPageSize(QPageSize(QPageSize::Letter)); };
  main.Action("FilePrinterSetup")->trigger();
  // Cleared at once, so the later print keeps the setup's choice and is not changed again by this
  // callback.
  Dialogs.BeforePrintAnswer = nullptr;
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "printer setup");
  main.FilePrintClick();
  // 612 by 792 points is an 8.5 by 11 inch Letter page, showing the setup carried over to File
  // Print.
  EXPECT_EQ(pdf::PageSize(path), "612 x 792");
}

TEST_F(MainWindowTest, WindowCommandsActOnTheActiveHintWindow) {
  TZEBMain& main = Start();
  // The window is shown first, so the hint windows have laid out their text before the window
  // commands read it.
  main.show();  // a window lays out what it shows when it is shown
  main.OpenHintFile(SaveGame());
  QCoreApplication::processEvents();
  for (const char* name : {"WindowsSave", "WindowsPrint", "WindowsCopy"})
    EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
  const std::string saved = (Files.Path() / "top.txt").string();
  Dialogs.Answers = {QString::fromStdString(saved)};
  main.Action("WindowsSave")->trigger();
  // Saving the active window writes its text starting with the root's title and then its first
  // entry.
  EXPECT_EQ(ReadFile(saved).rfind("Moonfall\r\n\r\nChapter One\r\n", 0), 0u) << ReadFile(saved);
  main.Action("WindowsCopy")->trigger();
  EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Chapter One\r\n"));
  const std::string printed = (Files.Path() / "window.pdf").string();
  PrintToPdf(main, printed);
  main.Action("WindowsPrint")->trigger();
  EXPECT_NE(pdf::Text(printed).find("ZEB: Moonfall"), std::string::npos);

  // No window: the commands are off and do nothing.
  main.WindowsCloseAllClick();
  FlushDeletes();
  for (const char* name : {"WindowsSave", "WindowsPrint", "WindowsCopy"})
    EXPECT_FALSE(main.Action(name)->isEnabled()) << name;
  Dialogs.Asked.clear();
  main.WindowsSaveClick();
  main.WindowsPrintClick();
  // Calling the click methods directly with no window asks no dialog, so each returns without
  // acting.
  EXPECT_TRUE(Dialogs.Asked.empty());
}

// Ctrl+Q, the desktop's key for leaving a program, exits beside File > Exit;
// the menu item shows it.
TEST_F(MainWindowTest, CtrlQExits) {
  // The window is shown and a file opened, so the key press goes to a window that is on screen.
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());  // the keys go to the window in front
  Settle();
  EXPECT_TRUE(main.Action("FileExit")->shortcuts().contains(QKeySequence("Ctrl+Q")));
  // The first shortcut is what the menu item displays, so Ctrl+Q must come first, not only be
  // among them.
  EXPECT_EQ(main.Action("FileExit")->shortcut(), QKeySequence("Ctrl+Q"));
  Press(Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(main.isVisible()) << "Ctrl+Q left the main window open";
}
