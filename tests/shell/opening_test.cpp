// Opening hint files in the main window: the load-error messages, the
// program's own help file, the credits entry, command enabling, and the
// record of revealed hints kept across a reopen.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <QToolBar>

#include "model/infohunk.h"
#include "model/metatexthunk.h"
#include "settings/options.h"
#include "shell/mainfixture.h"
#include "support/platform.h"

namespace {

// The seven actions that only make sense with a hint file open, looked up by object name through
// Action.
const char* const FileCommands[] = {"FileDecode", "FileSaveWebPage", "FileFind", "FileInformation", "WindowsShowTop",
                                    "OptionsResetMemory", "FilePrint"};

// The menu items, and their toolbar buttons where they have one.
void ExpectFileCommands(const TZEBMain& main, bool enabled) {
  // The toolbar is found by its object name, "Toolbar".
  const auto* toolbar = main.findChild<QToolBar*>("Toolbar");
  ASSERT_NE(toolbar, nullptr);
  int buttons = 0;
  for (const char* name : FileCommands) {
    QAction* action = main.Action(name);
    EXPECT_EQ(action->isEnabled(), enabled) << name;
    // widgetForAction returns null for an action without a toolbar button. Only actions that have
    // a button are counted and have that button checked.
    if (QWidget* button = toolbar->widgetForAction(action)) {
      ++buttons;
      EXPECT_EQ(button->isEnabled(), enabled) << name << " button";
    }
  }
  // Exactly four of the seven commands have a toolbar button.
  EXPECT_EQ(buttons, 4);  // Print File, Find, Decode, Show Top Window
}

// The memory key combines the path with the file's current byte size. The file must therefore
// still exist when this is called, and rewriting it at another size gives another key.
std::string MemoryKeyOf(const std::string& path) {
  return MemoryKey(path, static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// Returns null when the node is not a TMetaTextHunk. Callers use the result directly, so they rely
// on hint-list nodes being of that type.
TMetaTextHunk* Meta(THunk* node) { return dynamic_cast<TMetaTextHunk*>(node); }

}  // namespace

// ---- load errors ------------------------------------------------------------------

// A file that fails to load, for any reason, leaves the open file open with
// its windows: it is loaded apart and replaces the open one only when whole.
TEST_F(MainWindowTest, EachLoadErrorShowsItsMessageAndKeepsTheOpenFile) {
  // A case builds its bad file, then names the expected message text, whether the message has a
  // Help button, and whether the path comes before the text.
  struct TCase {
    const char* Name;
    std::function<std::string()> MakeFile;  // returns the path to open
    std::string Text;                                      // "" = the could-not-be-opened text
    bool HelpButton;
    bool NamesFile = false;  // the path stands above the text
  };
  // The returned lambda writes the file only when the case runs, after that case's main window has
  // opened the good file.
  auto write = [this](const std::string& name, const std::string& bytes) {
    return [this, name, bytes] { return Files.Write(name, bytes); };
  };
  // The zip bytes are built with an explicit length of 10 because they hold NUL bytes, at which a
  // plain C string would end.
  const TCase cases[] = {
      {"not a hint file", write("NOTES.ZEB", "Hello\r\nThis is not a hint file.\r\n"),
       "The file you have tried to open is not a ZEB file.", false},
      {"ZEB with a trailing space", write("SPACE.ZEB", "ZEB \r\nTitle\r\n1 0\r\n"),
       "The file you have tried to open is not a ZEB file.", false},
      {"corrupted",
       [this] {
         THintFileWriter writer = GameFileWriter("Broken");
         writer.Checksum = THintFileWriter::TChecksum::Wrong;
         return Save("BROKEN.ZEB", writer);
       },
       "The hint file you have tried to open has been corrupted.  Try downloading it again, and contact the ZEB "
       "for support if you continue receive this error.",
       false, true},
      {"zip archive", write("GAME.ZIP.ZEB", std::string("PK\x03\x04\x14\x00\x00\x00\r\n", 10)),
       "The file you have tried to open is a ZIP-compressed archive.  You must first uncompress .ZIP files before "
       "loading them into the ZEB reader.",
       true},
      {"missing file", [this] { return (Files.Path() / "GONE.ZEB").string(); }, "", false},
  };
  // Each case gets new scripted dialogs, a new home and a main window with no help file. That
  // keeps every case's messages and settings apart from the others.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TScriptedDialogs dialogs;
    TScopedHome home;
    Main.reset();
    TZEBMain& main = Start(THelpKind::None);
    const std::string good = SaveGame();
    main.OpenHintFile(good);
    ASSERT_NE(main.FileRoot(), nullptr);
    THunk* previousRoot = main.FileRoot();
    // The gate list comes first in the file. Opening it and marking two hints shown makes the
    // expected record "2,0,".
    THunk* gate = FileNode("How do I open the gate?");
    gate->Open(Main->Context());
    Meta(gate)->HintsShown = 2;

    const std::string bad = c.MakeFile();
    main.OpenHintFile(bad);

    // Every kind of failure yields exactly one message.
    ASSERT_EQ(dialogs.Asked.size(), 1u);
    const auto& asked = dialogs.Asked[0];
    EXPECT_EQ(asked.Kind, "message");
    EXPECT_EQ(asked.Caption, "Error");
    // An empty Text gives the path followed by the could-not-be-opened sentence. With NamesFile,
    // the path and a blank line come before the given text, as in the corrupted case.
    const std::string text =
        !c.Text.empty()
            ? (c.NamesFile ? bad + "\n\n" : std::string()) + c.Text
            : bad + " could not be opened.  Make sure that this file exists, and that no other application is using it.";
    EXPECT_EQ(asked.Text.toStdString(), text);
    EXPECT_EQ(asked.Icon, TDialogs::TIcon::Stop);
    EXPECT_EQ(asked.HelpButton, c.HelpButton);

    // The same root pointer shows the open tree was neither replaced nor rebuilt by the failed
    // attempt.
    EXPECT_EQ(main.FileRoot(), previousRoot);
    EXPECT_TRUE(WindowOpen(main.FileRoot()));
    EXPECT_TRUE(WindowOpen(gate));
    ExpectFileCommands(main, true);
    // The open file's record was saved before the attempt.
    EXPECT_EQ(Settings().ReadIniString("Memory", MemoryKeyOf(good), ""), "2,0,");
    // What the failed open leaves alone.
    EXPECT_EQ(main.CurrentFile(), good);
    TIniFile ini = Settings();
    // The recent list still holds only the good file; the failed path was never added to it.
    EXPECT_EQ(ini.ReadIniString("MRU", "MRU0", ""), good);
    EXPECT_EQ(ini.ReadIniString("MRU", "MRU1", ""), "");
    // The wait cursor must be gone and the status bar back to a single space.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(main.statusBar()->currentMessage(), " ");
    // The window is destroyed here, while this case's scoped home and scripted dialogs still
    // exist. As a fixture member, it would otherwise outlive them.
    Main.reset();
  }
}

// Answering Help opens the "Unzipping ZIP Files" page when the help file has it, and answering OK
// opens nothing. When the page or the whole help file is missing, a second message "Unable to
// locate help file." follows.
TEST_F(MainWindowTest, HelpButtonOfTheZipMessageOpensTheUnzippingPage) {
  struct TCase {
    THelpKind Help;
    TDialogs::TAnswer Answer;
    bool PageOpens;
    bool ReportsNoHelp;
  };
  const TCase cases[] = {
      {THelpKind::Full, TDialogs::TAnswer::Help, true, false},
      {THelpKind::Full, TDialogs::TAnswer::Ok, false, false},
      {THelpKind::WithoutUnzipping, TDialogs::TAnswer::Help, false, true},
      {THelpKind::None, TDialogs::TAnswer::Help, false, true},
  };
  for (const TCase& c : cases) {
    // The help kind goes in the tens and the answer in the units of one trace number.
    SCOPED_TRACE(static_cast<int>(c.Help) * 10 + static_cast<int>(c.Answer));
    TScopedHome home;
    TTempDir program;
    TScriptedDialogs dialogs;
    if (c.Help != THelpKind::None) HelpFileWriter(c.Help).Save(program.Path().string() + "/ZEBWIN.ZEB");
    // The window is built on the stack rather than through Start, so it ends with each pass,
    // before that pass's dialogs and home.
    TZEBMain main(program.Path().string() + "/", {});
    dialogs.MessageAnswers = {c.Answer};
    // Only the leading bytes look like an archive, and that is enough for the ZIP message with its
    // Help button.
    main.OpenHintFile(Files.Write("ARCHIVE.ZEB", "PK\x03\x04 not really a zip\r\n"));

    THunk* page = main.HelpRoot() != nullptr ? main.HelpRoot()->FindByTitle("Unzipping ZIP Files") : nullptr;
    EXPECT_EQ(WindowOpen(page), c.PageOpens);
    // The count is asserted before the second message is read.
    ASSERT_EQ(dialogs.Asked.size(), c.ReportsNoHelp ? 2u : 1u);
    EXPECT_TRUE(dialogs.Asked[0].HelpButton);
    if (c.ReportsNoHelp) {
      EXPECT_EQ(dialogs.Asked[1].Caption, "Error");
      EXPECT_EQ(dialogs.Asked[1].Text, "Unable to locate help file.");
      EXPECT_EQ(dialogs.Asked[1].Icon, TDialogs::TIcon::None);
      EXPECT_FALSE(dialogs.Asked[1].HelpButton);
    }
    // No file was open before the failed attempt, and none is open after it.
    EXPECT_EQ(main.FileRoot(), nullptr);
  }
}

// ---- the help file opened as a hint file ------------------------------------------

TEST_F(MainWindowTest, OpeningTheHelpFileShowsTheNoticeAndTheHelpIndex) {
  TZEBMain& main = Start();
  const std::string game = SaveGame();
  main.OpenHintFile(game);
  main.OpenHintFile(HelpPath());

  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "message");
  EXPECT_EQ(Dialogs.Asked[0].Caption, "ZEB Help File");
  EXPECT_EQ(Dialogs.Asked[0].Text.toStdString(),
            "The file that you have opened is the on-line help file for this program.  For future reference, you can "
            "access the file directly by selecting 'Show Help File' from the 'Help' menu or by pressing F1.  You can "
            "even view the help file when another ZEB hint file is already open.");
  EXPECT_EQ(Dialogs.Asked[0].Icon, TDialogs::TIcon::None);
  // The game that was open is closed, so its tree and every command that needs a file are gone.
  EXPECT_TRUE(main.OpenFileObjects().empty());
  EXPECT_EQ(main.FileRoot(), nullptr);
  ExpectFileCommands(main, false);
  EXPECT_TRUE(WindowOpen(HelpNode("Help File Index")));
  // Not a hint file the user opened: neither the current file nor a recent one.
  EXPECT_EQ(main.CurrentFile(), game);
  // The recent list still begins with the game alone, so the help file is never recorded as a
  // recent file.
  EXPECT_EQ(Settings().ReadIniString("MRU", "MRU0", ""), game);
  EXPECT_EQ(Settings().ReadIniString("MRU", "MRU1", ""), "");
}

TEST_F(MainWindowTest, OnlyAZebwinFileTitledAsTheHelpFileIsTreatedAsTheHelpFile) {
  struct TCase {
    const char* Folder;
    const char* Name;
    const char* Title;
    bool IsHelp;
  };
  // Every file lies in "other", away from the program folder. The name is matched without regard
  // to letter case, and "zebwin.zebra" also counts while "MYZEBWIN.ZEB" does not. The title must
  // match exactly, letter case included.
  const TCase cases[] = {
      {"other", "zebwin.zeb", "ZEB Reader Documentation", true},
      {"other", "zebwin.zeb", "Moonfall", false},
      {"other", "ZEBWIN.ZEB", "ZEB Reader documentation", false},
      {"other", "MYZEBWIN.ZEB", "ZEB Reader Documentation", false},
      {"other", "zebwin.zebra", "ZEB Reader Documentation", true},
  };
  TZEBMain& main = Start();
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " / " + c.Title);
    Dialogs.Asked.clear();
    std::filesystem::create_directories(Files.Path() / c.Folder);
    const std::string path = Save(std::string(c.Folder) + "/" + c.Name, GameFileWriter(c.Title));
    main.OpenHintFile(path);
    // When a file is taken for the help file, no file tree is left open and the notice is the one
    // message.
    EXPECT_EQ(main.FileRoot() == nullptr, c.IsHelp);
    EXPECT_EQ(Messages().size(), c.IsHelp ? 1u : 0u);
    if (!c.IsHelp) {
      EXPECT_EQ(main.CurrentFile(), path);
      EXPECT_EQ(Settings().ReadIniString("MRU", "MRU0", ""), path);
      EXPECT_TRUE(WindowOpen(main.FileRoot()));
    }
  }
}

// ---- credits entry -----------------------------------------------------------------

TEST_F(MainWindowTest, CreditsEntryOnlyForVersions95aAnd96aWithDisplayInfo) {
  struct TCase {
    std::string Version;  // "" = no VERSION hunk
    bool DisplayInfo;
    bool Entry;
  };
  // The entry appears only for version exactly "95a" or "96a", with DisplayInfo on. A capital
  // letter, a trailing space or a missing VERSION hunk rules it out.
  const TCase cases[] = {
      {"96a", true, true},  {"95a", true, true},   {"95b", true, false}, {"96a", false, false},
      {"95a", false, false}, {"", true, false},    {"96A", true, false}, {"96a ", true, false},
  };
  TZEBMain& main = Start();
  int n = 0;
  for (const TCase& c : cases) {
    SCOPED_TRACE("version '" + c.Version + "' DisplayInfo " + (c.DisplayInfo ? "on" : "off"));
    const std::string path = Save("GAME" + std::to_string(n++) + ".ZEB", GameFileWriter("Moonfall", c.Version));
    // The file is loaded on its own first, to count the items it holds before any entry is added.
    TLoaded plain;
    LoadPath(path, plain);
    ASSERT_EQ(plain.Code, TLoadCode::Loaded);
    const std::size_t itemsInFile = dynamic_cast<TItemsHunk*>(ListRoot(plain.List))->ItemCount();

    main.OptionsRecord().DisplayInfo = c.DisplayInfo;
    main.OpenHintFile(path);
    auto* root = dynamic_cast<TItemsHunk*>(main.FileRoot());
    ASSERT_NE(root, nullptr);
    // The entry adds two items at the end: a blank line and the credits node.
    ASSERT_EQ(root->ItemCount(), itemsInFile + (c.Entry ? 2 : 0));
    if (!c.Entry) continue;

    // The items added start at index itemsInFile, one past the file's own items.
    const TZEBObject* blank = root->MaterializeItem(itemsInFile);
    EXPECT_EQ(blank->KindCode(), Kind::Blank);
    EXPECT_TRUE(blank->IsNode());
    EXPECT_EQ(blank->Text, " ");
    const auto* credits = dynamic_cast<const TItemsHunk*>(root->MaterializeItem(itemsInFile + 1));
    ASSERT_NE(credits, nullptr);
    EXPECT_EQ(credits->KindCode(), Kind::Info);
    EXPECT_EQ(credits->Text, "Credits and File Information");
    EXPECT_EQ(credits->Owner, root);
    // The credits node is a copy, distinct from the INFO hunk among the open file's objects but
    // with the same number of lines.
    const auto* info = dynamic_cast<const TItemsHunk*>(FindByKind(main.OpenFileObjects(), Kind::Info));
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info, credits);
    ASSERT_EQ(credits->ItemCount(), info->ItemCount());
    ASSERT_GT(info->ItemCount(), 3u);
    // Each copied line must match its source in text and in every layout flag while being a
    // separate object.
    for (std::size_t i = 0; i < info->ItemCount(); ++i) {
      const TZEBObject* copy = credits->MaterializeItem(i);
      const TZEBObject* line = info->MaterializeItem(i);
      SCOPED_TRACE(line->Text);
      EXPECT_NE(copy, line);  // copies, not the same lines
      EXPECT_EQ(copy->Text, line->Text);
      EXPECT_EQ(copy->EndsLine, line->EndsLine);
      EXPECT_EQ(copy->IsRule, line->IsRule);
      EXPECT_EQ(copy->Wraps, line->Wraps);
      EXPECT_EQ(copy->UseFixedFont, line->UseFixedFont);
      EXPECT_EQ(copy->SpaceAfter, line->SpaceAfter);
    }
  }
}

// ---- command enabling -------------------------------------------------------------

TEST_F(MainWindowTest, FileCommandsAreEnabledExactlyWhileAFileIsOpen) {
  // The commands are off at the start and on once a file opens. They stay on through a failed open
  // and a second game, and go off when the help file replaces the open file.
  TZEBMain& main = Start();
  ExpectFileCommands(main, false);
  main.OpenHintFile(SaveGame());
  ExpectFileCommands(main, true);
  main.OpenHintFile(Files.Write("NOTZEB.ZEB", "nothing\r\n"));
  ExpectFileCommands(main, true);  // the open file stays open
  main.OpenHintFile(SaveGame("AGAIN.ZEB"));
  ExpectFileCommands(main, true);
  main.OpenHintFile(HelpPath());
  ExpectFileCommands(main, false);
}

// ---- the Open dialog ----------------------------------------------------------------

TEST_F(MainWindowTest, OpenDialogOpensTheChosenFileAndCancelChangesNothing) {
  TZEBMain& main = Start();
  const std::string path = SaveGame();
  // The scripted answer stands in for the path picked in the Open dialog. The dialog's kind,
  // caption and filter text are recorded in Asked.
  Dialogs.Answers = {QString::fromStdString(path)};
  main.Action("FileOpen")->trigger();
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  EXPECT_EQ(Dialogs.Asked[0].Kind, "open");
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Open Hint File");
  EXPECT_TRUE(Dialogs.Asked[0].Text.contains("*.ZEB")) << Dialogs.Asked[0].Text.toStdString();
  ASSERT_NE(main.FileRoot(), nullptr);
  THunk* root = main.FileRoot();
  // Marking hints shown means any save made by the cancelled open would show up in the settings.
  Meta(FileNode("Where is the key?"))->HintsShown = 2;

  // A null answer is a cancel: the open file stays with its window, nothing is saved and no
  // message appears.
  Dialogs.Answers = {std::nullopt};
  main.FileOpenClick();
  EXPECT_EQ(main.FileRoot(), root);
  EXPECT_TRUE(WindowOpen(root));
  EXPECT_EQ(Settings().ReadIniString("Memory", MemoryKeyOf(path), ""), "");  // nothing saved
  EXPECT_EQ(Messages().size(), 0u);
}

// ---- revealed hints kept across a reopen --------------------------------------------

TEST_F(MainWindowTest, RevealedHintsSurviveAReopenOfTheSameFile) {
  TZEBMain& main = Start();
  const std::string path = SaveGame();
  main.OpenHintFile(path);
  Meta(FileNode("How do I open the gate?"))->HintsShown = 1;
  Meta(FileNode("Where is the key?"))->HintsShown = 3;

  // Reopening the same path saves the record first, one count per hint list in file order, each
  // followed by a comma. The new tree is then restored from that record.
  main.OpenHintFile(path);

  EXPECT_EQ(Settings().ReadIniString("Memory", MemoryKeyOf(path), ""), "1,3,");
  // FileNode now searches the new tree, so these counts come from the restore.
  ASSERT_NE(Meta(FileNode("How do I open the gate?")), nullptr);
  EXPECT_EQ(Meta(FileNode("How do I open the gate?"))->HintsShown, 1);
  EXPECT_EQ(Meta(FileNode("Where is the key?"))->HintsShown, 3);
}

TEST_F(MainWindowTest, AFailedOpenStillStoresTheRecordOfTheOpenFile) {
  TZEBMain& main = Start();
  const std::string path = SaveGame();
  main.OpenHintFile(path);
  Meta(FileNode("Where is the key?"))->HintsShown = 2;
  main.OpenHintFile((Files.Path() / "MISSING.ZEB").string());
  // The open game's record is written even though the missing file never loads.
  EXPECT_EQ(Settings().ReadIniString("Memory", MemoryKeyOf(path), ""), "0,2,");
}

TEST_F(MainWindowTest, StoredRecordIsRestoredOnOpenAndResetWhenItDoesNotFit) {
  struct TCase {
    std::string Record;
    int Gate, Key;
  };
  // The gate list has two hints and the key list three. So "1,4," fails on the key list and "3,1,"
  // on the gate list, and either resets both counts to 0.
  const TCase cases[] = {
      {"2,1,", 2, 1},
      {"1", 1, 1},      // without a comma the value serves every later list
      {"1,", 1, 0},
      {"0,3,", 0, 3},
      {"1,4,", 0, 0},   // 4 of 3 hints: the whole tree is reset
      {"3,1,", 0, 0},
  };
  const std::string path = SaveGame();
  TZEBMain& main = Start();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Record);
    // No file is open while the record is written, so no save replaces it.
    main.OpenHintFile(HelpPath());
    ASSERT_EQ(main.FileRoot(), nullptr);
    // The record is written through the main window's own settings file, under the game's memory
    // key.
    ASSERT_TRUE(main.SettingsFile().WriteIniString("Memory", MemoryKeyOf(path), c.Record));
    main.OpenHintFile(path);
    ASSERT_NE(main.FileRoot(), nullptr);
    EXPECT_EQ(Meta(FileNode("How do I open the gate?"))->HintsShown, c.Gate);
    EXPECT_EQ(Meta(FileNode("Where is the key?"))->HintsShown, c.Key);
  }
}

namespace {
// Sets the current folder for as long as it lives.
class TScopedCurrentFolder {
 public:
  // Keeps the current folder and restores it on destruction. Copying is deleted so the restore
  // happens only once.
  explicit TScopedCurrentFolder(const std::filesystem::path& folder) : Previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~TScopedCurrentFolder() { std::filesystem::current_path(Previous); }
  TScopedCurrentFolder(const TScopedCurrentFolder&) = delete;
  TScopedCurrentFolder& operator=(const TScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path Previous;
};
}  // namespace

// A path given relative to the folder the reader was started in is kept as
// an absolute, clean path, so the recent entry and the hint memory still
// find the file from anywhere; files whose names differ only in letter case
// are two files with an entry and a record each.
TEST_F(MainWindowTest, RelativeAndCaseDifferingPathsAreKeptAsTheFilesTheyName) {
  ZEB_POSIX_ONLY("file names that differ in letter case are one file");
  std::filesystem::create_directories(Files.Path() / "bad");
  // X.ZEB and x.zeb are two distinct files in the same folder.
  const std::string upper = Save("bad/X.ZEB", GameFileWriter());
  const std::string lower = Save("bad/x.zeb", GameFileWriter("Lowercase"));
  TZEBMain& main = Start();
  {
    const TScopedCurrentFolder here(Files.Path());
    // A relative path with "./", ".." and "//" must come out as the clean absolute path that Save
    // returned.
    main.OpenHintFile("./bad/../bad//X.ZEB");
  }
  ASSERT_NE(main.FileRoot(), nullptr);
  EXPECT_EQ(main.CurrentFile(), upper);
  Meta(FileNode("How do I open the gate?"))->HintsShown = 2;
  {
    const TScopedCurrentFolder here(Files.Path() / "bad");
    // From inside "bad", the bare name must open the lowercase file, not X.ZEB.
    main.OpenHintFile("x.zeb");
  }
  ASSERT_NE(main.FileRoot(), nullptr);
  EXPECT_EQ(main.CurrentFile(), lower);
  EXPECT_EQ(Meta(FileNode("How do I open the gate?"))->HintsShown, 0) << "another file, another record";
  Meta(FileNode("Where is the key?"))->HintsShown = 3;
  // Switching back saves x.zeb's record "0,3," and restores X.ZEB's "2,0,".
  main.OpenHintFile(upper);  // saves the record of x.zeb

  TIniFile ini = Settings();
  EXPECT_EQ(ini.ReadIniString("MRU", "MRU0", ""), upper);
  EXPECT_EQ(ini.ReadIniString("MRU", "MRU1", ""), lower);
  EXPECT_EQ(ReadHintsShownRecord(ini, upper), "2,0,");
  EXPECT_EQ(ReadHintsShownRecord(ini, lower), "0,3,");
  EXPECT_EQ(Meta(FileNode("How do I open the gate?"))->HintsShown, 2);

  // Started again elsewhere, the recent entry opens the file.
  Main.reset();
  TZEBMain& again = Start();
  // With the current folder moved to the program folder, only an absolute recent entry can still
  // find the file. MRU1 is the lowercase file.
  const TScopedCurrentFolder elsewhere(Program.Path());
  again.Action("MRU1")->trigger();
  ASSERT_NE(again.FileRoot(), nullptr);
  EXPECT_EQ(again.FileRoot()->Text, "Lowercase");
  EXPECT_EQ(Messages().size(), 0u);
}

// The record of a file with thousands of hint lists runs far past the 2,047
// characters a settings value is otherwise cut to; it comes back whole.
TEST_F(MainWindowTest, HintsOfALargeFileAreRememberedToTheLastList) {
  // All 3000 lists get three hints, so each count is one digit and its record entry is two
  // characters, for 6000 in all.
  constexpr int Lists = 3000;
  std::vector<TWHunkPtr> questions;
  for (int i = 0; i < Lists; ++i) questions.push_back(Hint("Q" + std::to_string(i), {"a", "-", "b", "-", "c"}));
  THintFileWriter writer;
  writer.Hunks = {Subject("Big", std::move(questions))};
  const std::string path = Save("BIG.ZEB", writer);
  TZEBMain& main = Start();
  main.OpenHintFile(path);
  ASSERT_NE(main.FileRoot(), nullptr);
  Meta(FileNode("Q2999"))->HintsShown = 3;
  Meta(FileNode("Q1500"))->HintsShown = 2;
  // Closing the window saves the record; reset then destroys the window before a new one is
  // started.
  main.close();  // closing saves the record
  Main.reset();

  TZEBMain& again = Start();
  again.OpenHintFile(path);
  ASSERT_NE(again.FileRoot(), nullptr);
  // ReadWholeValue reads the value whole, capped at 1 << 20 characters, under the exact key.
  const auto record = Settings().ReadWholeValue("Memory", MemoryKeyOf(path), TKeyMatch::Exact, 1 << 20);
  ASSERT_TRUE(record.has_value());
  // One digit and a comma per list, such as "0,", gives 2 * 3000 = 6000 characters.
  EXPECT_EQ(record->size(), 2u * Lists);
  EXPECT_EQ(Meta(FileNode("Q2999"))->HintsShown, 3);
  EXPECT_EQ(Meta(FileNode("Q1500"))->HintsShown, 2);
  EXPECT_EQ(Meta(FileNode("Q0"))->HintsShown, 0);
}
