// The command line: which argument is the file, which switches count, and
// what the main window does with them once it is first shown.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <QProcess>
#include <QTest>

#include "shell/commandline.h"
#include "shell/mainfixture.h"

// Each row gives the arguments and the fields the parse must set. Switches match only as a whole
// word, in any case: "/HELPX", "/H" and "/HEL" set nothing, and "/HELP" given three times still
// just sets Help. The first file argument wins, so "TWO.ZEB" is dropped wherever the switch
// stands. A path such as "/tmp/hints/GAME.ZEB" is still taken as the file, while "/XYZ" is neither
// a file nor a switch.
TEST(ParseCommandLine, SwitchesMatchWholeWithoutRegardToCase) {
  struct TCase {
    std::vector<std::string> Arguments;
    std::optional<std::string> File;
    bool Help, Verbose, Update;
  };
  const TCase cases[] = {
      {{}, std::nullopt, false, false, false},
      {{"/help"}, std::nullopt, true, false, false},
      {{"/Help"}, std::nullopt, true, false, false},
      {{"/HELP"}, std::nullopt, true, false, false},
      {{"/HELPX"}, std::nullopt, false, false, false},
      {{"/H"}, std::nullopt, false, false, false},
      {{"/HEL"}, std::nullopt, false, false, false},
      {{"/verbose", "/Update"}, std::nullopt, false, true, true},
      {{"/UPDATE", "/HELP"}, std::nullopt, true, false, true},
      {{"/HELP", "/help", "/Help"}, std::nullopt, true, false, false},
      {{"GAME.ZEB"}, "GAME.ZEB", false, false, false},
      {{"ONE.ZEB", "TWO.ZEB", "/VERBOSE"}, "ONE.ZEB", false, true, false},
      {{"/VERBOSE", "ONE.ZEB", "TWO.ZEB"}, "ONE.ZEB", false, true, false},
      {{"/tmp/hints/GAME.ZEB", "/help"}, "/tmp/hints/GAME.ZEB", true, false, false},
      {{"/XYZ", "GAME.ZEB"}, "GAME.ZEB", false, false, false},
  };
  for (const TCase& c : cases) {
    // Prints the argument list with any failure, so the failing row of the table can be told
    // apart.
    SCOPED_TRACE(::testing::PrintToString(c.Arguments));
    const TCommandLine line = ParseCommandLine(c.Arguments);
    EXPECT_EQ(line.File, c.File);
    EXPECT_EQ(line.Help, c.Help);
    EXPECT_EQ(line.Verbose, c.Verbose);
    EXPECT_EQ(line.Update, c.Update);
  }
}

namespace {

// The window is not shown until the test says so, because showing it is what runs the command
// line.
class CommandLineTest : public MainWindowTest {
 protected:
  // Shows the window and lets the command line run; a file argument that
  // opens tells when it has.
  void ShowAndWaitForFile() {
    Main->show();
    // Polls the event loop for up to 5000 ms until a file root exists; a failed ASSERT here
    // returns only from this helper, not from the calling test.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Main->FileRoot() != nullptr; }, 5000));
  }
};

}  // namespace

TEST_F(CommandLineTest, HelpSwitchShowsTheHelpFileAfterOpeningTheFile) {
  struct TCase {
    std::string Switch;
    bool ShowsHelp;
  };
  const TCase cases[] = {
      {"/help", true}, {"/Help", true}, {"/HELP", true}, {"/HELPX", false}, {"/H", false},
  };
  const std::string game = SaveGame();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Switch);
    // Drops the window from the previous case, so every case starts a fresh window with a fresh
    // command line.
    Main.reset();
    Start(THelpKind::Full, {game, c.Switch});
    // Confirms that Start alone opens no file and that the work waits for the first show.
    ASSERT_EQ(Main->FileRoot(), nullptr);  // nothing happens before the window is shown
    ShowAndWaitForFile();
    EXPECT_EQ(Main->CurrentFile(), game);
    EXPECT_TRUE(WindowOpen(Main->FileRoot()));
    // The help index window opens only for the exact switch; "/HELPX" and "/H" leave it closed.
    EXPECT_EQ(WindowOpen(HelpNode("Help File Index")), c.ShowsHelp);
    // No dialog was asked, so opening the file raised no error.
    EXPECT_TRUE(Dialogs.Asked.empty());
  }
}

TEST_F(CommandLineTest, SwitchBeforeTheFileWorksAlike) {
  const std::string game = SaveGame();
  // Same as the help row above, but with the switch ahead of the file to show that order does not
  // matter.
  Start(THelpKind::Full, {"/HELP", game});
  ShowAndWaitForFile();
  EXPECT_EQ(Main->CurrentFile(), game);
  EXPECT_TRUE(WindowOpen(HelpNode("Help File Index")));
}

TEST_F(CommandLineTest, OnlyTheFirstOfTwoFilesIsOpened) {
  const std::string first = SaveGame("FIRST.ZEB");
  // SECOND.ZEB is never saved, so opening it would ask an error dialog.
  const std::string second = (Files.Path() / "SECOND.ZEB").string();  // would give a message if opened
  Start(THelpKind::Full, {first, second, "/VERBOSE"});
  ShowAndWaitForFile();
  // Gives a second open time to happen before the checks, so an empty Asked list shows it did not.
  QTest::qWait(50);
  EXPECT_EQ(Main->CurrentFile(), first);
  EXPECT_TRUE(Dialogs.Asked.empty());
  TIniFile ini = Settings();
  // Only the first file enters the recent-files list; MRU1 stays empty.
  EXPECT_EQ(ini.ReadIniString("MRU", "MRU0", ""), first);
  EXPECT_EQ(ini.ReadIniString("MRU", "MRU1", ""), "");
}

TEST_F(CommandLineTest, LaterPaintsDoNotRunTheCommandLineAgain) {
  // The file is never created, so the only visible trace of the command line is its error message.
  const std::string missing = (Files.Path() / "MISSING.ZEB").string();
  Start(THelpKind::Full, {missing});
  Main->show();
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Dialogs.Asked.empty(); }, 5000));
  // rfind with position 0 is a starts-with test: the message begins with the path and "could not
  // be opened.".
  EXPECT_EQ(Dialogs.Asked[0].Text.toStdString().rfind(missing + " could not be opened.", 0), 0u);
  Main->hide();
  Main->show();
  // Hiding, showing and repainting fire the show and paint handling again; the count staying at
  // one shows the command line ran only once.
  Main->repaint();
  QTest::qWait(50);
  EXPECT_EQ(Dialogs.Asked.size(), 1u);
}

TEST_F(CommandLineTest, HelpSwitchWithoutAHelpFileReportsIt) {
  const std::string game = SaveGame();
  // THelpKind::None starts with no help file, so the "/help" switch has nothing to open.
  Start(THelpKind::None, {game, "/help"});
  ShowAndWaitForFile();
  ASSERT_EQ(Dialogs.Asked.size(), 1u);
  // The file still opens first, because ShowAndWaitForFile passed; only the help part fails.
  EXPECT_EQ(Dialogs.Asked[0].Text, "Unable to locate help file.");
  EXPECT_EQ(Dialogs.Asked[0].Caption, "Error");
}

// --help is answered without a display and names every switch the command
// line takes, and the file argument.
TEST(ProgramHelp, ListsEverySwitchAndTheFile) {
  QProcess program;
  // Runs the built program as a separate process, outside this test's QApplication, and allows it
  // 30 seconds.
  program.start(QString(ZEB_BUILD_DIR) + "/src/shell/zebwin", {"--help"});
  ASSERT_TRUE(program.waitForFinished(30000));
  EXPECT_EQ(program.exitCode(), 0);
  const QString usage = QString::fromLocal8Bit(program.readAllStandardOutput());
  // Checks each switch and the FILE argument by plain substring search of the usage text.
  for (const char* argument : {"FILE", "/HELP", "/VERBOSE", "/UPDATE", "--version"})
    EXPECT_TRUE(usage.contains(argument)) << argument << " is missing from:\n" << usage.toStdString();
}
