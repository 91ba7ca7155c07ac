// Opens the example hint file in the reader, reveals part of a question's
// hints, shows the help file's picture, and saves a picture of the main
// window (build/screenshot-main.png, kept in docs/ for the README).
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QTest>

#include <cctype>
#include <fstream>

#include "authoring/hintwriter.h"
#include "display/outlinemodel.h"
#include "display/outlinepane.h"
#include "display/stringchild.h"
#include "display/verboseform.h"
#include "downloader/updateform.h"
#include "settings/optionsform.h"
#include "model/hunk.h"
#include "shell/main.h"
#include "support/scripteddialogs.h"
#include "support/fixtures.h"

TEST(Screenshot, MainWindowWithTheExampleAHintAndTheHelpPicture) {
  TTempDir home;
  // Points the settings home at a temporary folder, so nothing the run writes lands in the real
  // one. The variable is unset at the end for the tests that follow in the same process.
  qputenv("ZEBWIN_HOME", QByteArray::fromStdString(home.Path().string()));
  TScriptedDialogs dialogs;
  const std::string example = std::string(ZEB_BUILD_DIR) + "/examples/MOONFALL.ZEB";
  // The window is given the shell build folder and the example as the file to open at start. A
  // non-null FileRoot confirms the open succeeded.
  TZEBMain main(std::string(ZEB_BUILD_DIR) + "/src/shell/", {example});
  main.resize(1000, 700);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  // The short waits let pending events run, so the layout is final before the geometry is read or
  // the window is grabbed.
  QTest::qWait(100);
  THunk* root = main.FileRoot();
  ASSERT_NE(root, nullptr);

  THunk* door = root->FindByTitle("How do I get past the locked front door?");
  ASSERT_NE(door, nullptr);
  door->Open(main.Context());
  // The cast relies on the question's window being a hint form.
  auto* hints = static_cast<THintForm*>(door->Window);
  ASSERT_NE(hints, nullptr);
  // The first click reveals the second hint. The button text then counts two of the three.
  hints->HintButtonClick();  // two of three hints shown
  EXPECT_EQ(hints->HintButton()->text(), "Hint 2 of 3.  Another hint?");

  ASSERT_TRUE(main.ShowHelpTopic("A Tour of the Main Window"));
  QList<QMdiSubWindow*> windows = main.WindowArea()->subWindowList();
  // The root window, the question's hints and the help picture make three windows. Each gets a
  // fixed place, and the one at index 2 is made active so it is drawn on top.
  ASSERT_EQ(windows.size(), 3);
  windows[0]->setGeometry(10, 10, 330, 300);
  windows[1]->setGeometry(40, 230, 410, 260);
  windows[2]->setGeometry(470, 10, 500, 560);
  main.WindowArea()->setActiveSubWindow(windows[2]);
  QTest::qWait(100);
  // Saving the grab is checked, so an unwritable build folder fails the test.
  EXPECT_TRUE(main.grab().save(QString::fromStdString(std::string(ZEB_BUILD_DIR) + "/screenshot-main.png")));
  qunsetenv("ZEBWIN_HOME");
}

// The by-title window over a folder of a few games, and each page of Set
// Options (build/screenshot-bytitle.png and build/screenshot-options-*.png,
// kept in docs/ for the README).
TEST(Screenshot, HintFilesByTitleAndTheOptionsPages) {
  TTempDir home;
  TTempDir games;
  qputenv("ZEBWIN_HOME", QByteArray::fromStdString(home.Path().string()));
  TScriptedDialogs dialogs;
  // Writes six small games, each with one subject and one hint, so the by-title window has rows to
  // show.
  for (const char* title : {"The Castle of Glass", "A Bridge Too Near", "Moonfall", "Deep Space Lighthouse",
                            "The Clockmaker's Daughter", "Orchard of Whispers"}) {
    THintFileWriter writer;
    writer.Hunks = {Subject(title, {Hint("Where do I start?", {"Look around."})})};
    std::string name;
    // The file name is the first eight letters of the title in upper case, with non-letters
    // skipped. "The Castle of Glass" gives THECASTL.ZEB, and "The Clockmaker's Daughter" gives
    // THECLOCK.ZEB.
    for (const char* c = title; *c != '\0' && name.size() < 8; ++c)
      if (std::isalpha(static_cast<unsigned char>(*c))) name += static_cast<char>(std::toupper(*c));
    writer.Save((games.Path() / (name + ".ZEB")).string());
  }
  TZEBMain main(std::string(ZEB_BUILD_DIR) + "/src/shell/", {});
  // The trailing slash is kept because the path is used as a folder prefix. The by-title window
  // then lists the games written above.
  main.OptionsRecord().InstallDir = games.Path().string() + "/";
  main.resize(760, 460);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  main.FileVerboseClick();
  ASSERT_NE(main.TitlesWindow(), nullptr);
  main.TitlesWindow()->SubWindow()->setGeometry(20, 20, 620, 300);
  QTest::qWait(100);
  EXPECT_TRUE(main.grab().save(QString::fromStdString(std::string(ZEB_BUILD_DIR) + "/screenshot-bytitle.png")));

  // The form edits a copy of the options, so changes made on its pages do not reach the main
  // window's record; reject closes it.
  TOptions working = main.OptionsRecord();
  TOptionsForm form(&main, working, dialogs);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // The names are indexed by tab position, 0 to 3, and are used only in the output file names.
  const char* pages[] = {"display", "downloading", "hints", "messages"};
  for (int page = 0; page < 4; ++page) {
    form.PageControl->setCurrentIndex(page);
    QTest::qWait(50);
    EXPECT_TRUE(form.grab().save(
        QString::fromStdString(std::string(ZEB_BUILD_DIR) + "/screenshot-options-" + pages[page] + ".png")));
  }
  form.reject();
  qunsetenv("ZEBWIN_HOME");
}

// The Download New Hints dialog with a list (build/screenshot-download.png,
// kept in docs/ for the README).
TEST(Screenshot, DownloadNewHintsWithAList) {
  TTempDir home;
  TTempDir hints;
  qputenv("ZEBWIN_HOME", QByteArray::fromStdString(home.Path().string()));
  TScriptedDialogs dialogs;
  {
    // The block closes the stream before the form reads the file, so every line is flushed to disk
    // by then.
    std::ofstream list(home.Path() / "zebinet.dat", std::ios::binary);
    const char* entries[][4] = {{"The Castle of Glass", "CASTLE.ZEB", "12-Nov-2026", "48211"},
                                {"A Bridge Too Near", "BRIDGE.ZEB", "03-Dec-2026", "96530"},
                                {"Deep Space Lighthouse", "LIGHT.ZEB", "28-Nov-2026", "1530112"},
                                {"Orchard of Whispers", "ORCHARD.ZEB", "07-Dec-2026", "23004"},
                                {"The Clockmaker's Daughter", "CLOCK.ZEB", "01-Dec-2026", "310877"}};
    // Each entry is one line of FILE tags holding title, address, name, date and size, ended by
    // CRLF.
    for (const auto& e : entries)
      list << "<FILE><FTITLE>" << e[0] << "</FTITLE><FURL>http://127.0.0.1:9/files/" << e[1] << "</FURL><FNAME>"
           << e[1] << "</FNAME><FDATE>" << e[2] << "</FDATE><FSIZE>" << e[3] << "</FSIZE></FILE>\r\n";
  }
  TOptions options;
  options.InstallDir = hints.Path().string() + "/";
  options.SkipUpdateBeforeDownload = true;
  TUpdateForm form(nullptr, options, dialogs, (home.Path() / "zebinet.dat").string());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTest::qWait(100);
  form.RadioButton1->click();
  // Selects the second row, so the picture shows a highlighted entry.
  form.FileListView->topLevelItem(1)->setSelected(true);
  QTest::qWait(50);
  EXPECT_TRUE(form.grab().save(QString::fromStdString(std::string(ZEB_BUILD_DIR) + "/screenshot-download.png")));
  qunsetenv("ZEBWIN_HOME");
}

// The outline beside the example's windows, filtered to the manor
// (build/screenshot-outline.png, kept in docs/ for the README).
TEST(Screenshot, OutlineBesideTheExample) {
  TTempDir home;
  qputenv("ZEBWIN_HOME", QByteArray::fromStdString(home.Path().string()));
  TScriptedDialogs dialogs;
  const std::string example = std::string(ZEB_BUILD_DIR) + "/examples/MOONFALL.ZEB";
  TZEBMain main(std::string(ZEB_BUILD_DIR) + "/src/shell/", {example});
  main.resize(1000, 640);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QTest::qWait(100);
  THunk* root = main.FileRoot();
  ASSERT_NE(root, nullptr);
  main.WindowsOutlineClick();
  ASSERT_NE(main.OutlinePane(), nullptr);
  THunk* clock = root->FindByTitle("Why does the grandfather clock keep striking thirteen?");
  ASSERT_NE(clock, nullptr);
  clock->Open(main.Context());
  QList<QMdiSubWindow*> windows = main.WindowArea()->subWindowList();
  // Two windows are expected: the root window and the clock question's window.
  ASSERT_EQ(windows.size(), 2);
  windows[0]->setGeometry(10, 10, 330, 330);
  windows[1]->setGeometry(200, 150, 500, 330);
  main.WindowArea()->setActiveSubWindow(windows[1]);
  QTest::qWait(100);
  // After the question's window becomes active, the outline's current row resolves to that same
  // node.
  EXPECT_EQ(main.OutlinePane()->Model()->NodeAt(main.OutlinePane()->Tree()->currentIndex()), clock);
  EXPECT_TRUE(main.grab().save(QString::fromStdString(std::string(ZEB_BUILD_DIR) + "/screenshot-outline.png")));
  qunsetenv("ZEBWIN_HOME");
}
