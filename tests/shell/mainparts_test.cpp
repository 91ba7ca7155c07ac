// The parts the main window is composed of, each without a main window:
// the arrangements of the window area, the recent-files menu, the open
// file, the help file and the window's remembered place.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include "model/hunk.h"
#include "model/objectopener.h"
#include "settings/options.h"
#include "shell/arrangement.h"
#include "shell/helpfile.h"
#include "shell/mainfixture.h"
#include "shell/openfile.h"
#include "shell/recentfiles.h"
#include "shell/recentfilesmenu.h"
#include "shell/session.h"

namespace {

// A window area with plain windows in it, shown.
class AreaTest : public ::testing::Test {
 protected:
  // Showing the area at a fixed 800x600 gives its viewport a real rectangle, which every
  // arrangement check below measures against.
  void SetUp() override {
    Area.resize(800, 600);
    Area.show();
  }
  // Each window wraps a label, gets its title and a 300x200 size, and is shown. Settle then runs
  // the pending events, so the geometry is settled before a test reads it.
  QMdiSubWindow* AddWindow(const QString& title) {
    QMdiSubWindow* window = Area.addSubWindow(new QLabel(title));
    window->setWindowTitle(title);
    window->resize(300, 200);
    window->show();
    Settle();
    return window;
  }
  QMdiArea Area;
};

// Five windows with the last minimised. TileWindows must fit the other four inside the viewport,
// above the icon and without overlap. Their summed area must also exceed 95% of that room.
TEST_F(AreaTest, TileSharesTheRoomAboveTheIconsWithoutOverlap) {
  std::vector<QMdiSubWindow*> windows;
  for (int i = 0; i < 5; ++i) windows.push_back(AddWindow(QString("W%1").arg(i)));
  // Minimising before tiling turns this window into an icon that the tile has to leave room for.
  windows[4]->showMinimized();
  Settle();
  TileWindows(Area);
  Settle();
  const QRect room = Area.viewport()->rect();
  const int iconTop = windows[4]->geometry().top();
  // geometry().bottom() is the last pixel row, so equality with the viewport's bottom means the
  // icon sits flush on the area's lower edge.
  EXPECT_EQ(windows[4]->geometry().bottom(), room.bottom()) << "the icon lies on the bottom of the area";
  int covered = 0;
  for (int i = 0; i < 4; ++i) {
    const QRect placed = windows[i]->geometry();
    EXPECT_TRUE(room.contains(placed)) << i;
    EXPECT_LE(placed.bottom(), iconTop) << "window " << i << " covers the icon";
    // Each window is checked only against the ones placed before it, so every pair is tested once.
    for (int j = 0; j < i; ++j) EXPECT_FALSE(placed.intersects(windows[j]->geometry())) << i << " and " << j;
    covered += placed.width() * placed.height();
  }
  // Four windows in two rows of two fill the room above the icon, but for
  // the pixels that rounding leaves.
  EXPECT_GT(covered, room.width() * (iconTop - room.top()) * 95 / 100);
}

// Thirty windows are cascaded. Each window's top-left corner must stay inside the viewport and its
// top above the bottom edge, so every title bar can still be reached.
TEST_F(AreaTest, CascadeKeepsEveryTitleBarInsideTheArea) {
  for (int i = 0; i < 30; ++i) AddWindow(QString("W%1").arg(i));
  CascadeWindows(Area);
  Settle();
  const QRect room = Area.viewport()->rect();
  for (QMdiSubWindow* window : Area.subWindowList()) {
    EXPECT_TRUE(room.contains(window->geometry().topLeft())) << window->windowTitle().toStdString();
    EXPECT_LT(window->geometry().top(), room.bottom()) << window->windowTitle().toStdString();
  }
}

// Three windows are minimised and moved to (200,100), out of line, next to one normal window.
// ArrangeIcons must lay the icons left to right from x=0 along the bottom and leave the normal
// window's geometry as it was.
TEST_F(AreaTest, ArrangeIconsLinesTheMinimisedWindowsUpAlongTheBottom) {
  std::vector<QMdiSubWindow*> icons;
  for (int i = 0; i < 3; ++i) icons.push_back(AddWindow(QString("I%1").arg(i)));
  QMdiSubWindow* open = AddWindow("Open");
  const QRect before = open->geometry();
  for (QMdiSubWindow* icon : icons) {
    icon->showMinimized();
    icon->move(200, 100);  // out of line
  }
  Settle();
  ArrangeIcons(Area);
  Settle();
  const int bottom = Area.viewport()->height();
  for (std::size_t i = 0; i < icons.size(); ++i) {
    // bottom() is the last row, one less than the height, hence the +1.
    EXPECT_EQ(icons[i]->geometry().bottom() + 1, bottom) << i;
    if (i > 0) {
      // Each icon starts one pixel past the previous icon's right edge, so they touch with no gap
      // and no overlap.
      EXPECT_EQ(icons[i]->x(), icons[i - 1]->geometry().right() + 1) << i;
    }
  }
  EXPECT_EQ(icons[0]->x(), 0);
  EXPECT_EQ(open->geometry(), before) << "a window that is not minimised stays";
}

// The recent-files items of a menu, against a settings file of their own.
TEST(RecentFilesMenu, ShowsTheFilledSlotsAndOpensThePathOfTheChosenOne) {
  // The scoped home gives this test its own settings file, so the recent entries written here
  // reach no other test.
  const TScopedHome home;
  TIniFile ini(THomeFolder::SettingsFile());
  QObject owner;
  QMenu menu;
  menu.addAction("Exit");
  // The recent items are added after what the menu already holds, here "Exit".
  TRecentFilesMenu recent(menu, owner, ini);
  std::vector<std::string> chosen;
  recent.Chosen = [&chosen](const std::string& path) { chosen.push_back(path); };
  const auto captions = [&menu] {
    std::vector<std::string> texts;
    for (const QAction* action : menu.actions()) texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
  };

  // With an empty list, Load adds only the separator, giving "Exit" then "-".
  recent.Load();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Exit", "-"})) << "no file: no list, no separator above it";

  AddRecentFile(ini, "/games/one.zeb", "One");
  AddRecentFile(ini, "/games/two.zeb", "Two");
  // The file added last is listed first, as "&1". A separator stands both above and below the
  // list.
  recent.Load();
  EXPECT_EQ(captions(), (std::vector<std::string>{"Exit", "-", "&1 /games/two.zeb", "&2 /games/one.zeb", "-"}));

  // MRU1 is the second item, captioned "&2", so its slot holds the older file, "/games/one.zeb".
  owner.findChild<QAction*>("MRU1")->trigger();
  EXPECT_EQ(chosen, (std::vector<std::string>{"/games/one.zeb"}));
  // A slot emptied behind the menu's back opens nothing.
  ini.WriteIniString("MRU", "MRU1", "");
  // Load is not called again, so the action is still in the menu. Its slot is now empty, so
  // triggering it must not call Chosen a second time.
  owner.findChild<QAction*>("MRU1")->trigger();
  EXPECT_EQ(chosen.size(), 1u);
}

// Each test gets its own home, so it has its own settings file. It also gets a files folder and an
// options record that the tests set before building a TOpenFile.
class OpenFileTest : public ::testing::Test {
 protected:
  TScopedHome Home;
  TTempDir Files;
  TOptions Options;
};

// A loaded file replaces the open one whole: its tree, its path, the recent
// list and, with the option, the credits entry.
TEST_F(OpenFileTest, SwapPutsTheLoadedFileInPlace) {
  TIniFile ini(THomeFolder::SettingsFile());
  const std::string first = (Files.Path() / "FIRST.ZEB").string();
  const std::string second = (Files.Path() / "SECOND.ZEB").string();
  GameFileWriter("First").Save(first);
  GameFileWriter("Second").Save(second);
  // Each pass builds a new TOpenFile over the same settings file, so the recent list carries over
  // between passes. The checks look only at its two newest entries.
  for (const bool credits : {false, true}) {
    SCOPED_TRACE(credits);
    Options.DisplayInfo = credits;
    TOpenFile file(Options, ini);
    EXPECT_EQ(file.Root(), nullptr);
    // Load builds the tree on its own. Swap then installs that tree together with the path it came
    // from.
    file.Swap(TOpenFile::Load(first), first);
    ASSERT_NE(file.Root(), nullptr);
    EXPECT_EQ(file.Root()->Text, "First");
    file.Swap(TOpenFile::Load(second), second);
    EXPECT_EQ(file.Root()->Text, "Second");
    EXPECT_EQ(file.Path(), second);
    EXPECT_EQ(ReadRecentFiles(ini)[0].Path, second);
    EXPECT_EQ(ReadRecentFiles(ini)[1].Path, first);
    // The credits node is in the tree exactly when DisplayInfo was set before the swap.
    EXPECT_EQ(file.Root()->FindByTitle("Credits and File Information") != nullptr, credits);
  }
}

// The hint memory goes to the settings file with the open file's path, and
// comes back to a tree of the same file.
TEST_F(OpenFileTest, HintMemoryIsSavedAndRestored) {
  TIniFile ini(THomeFolder::SettingsFile());
  const std::string path = (Files.Path() / "GAME.ZEB").string();
  GameFileWriter().Save(path);
  {
    TOpenFile file(Options, ini);
    file.Swap(TOpenFile::Load(path), path);
    // The key list has three hints, so 3 marks all of them as shown.
    file.Root()->FindByTitle("Where is the key?")->SetHintsShown(3);
    EXPECT_TRUE(file.SaveSettings());
  }
  TOpenFile again(Options, ini);
  again.Swap(TOpenFile::Load(path), path);
  // Restoring is a call of its own after Swap; this test makes it explicitly before checking the
  // counts.
  again.RestoreRememberedHints();
  EXPECT_EQ(again.Root()->FindByTitle("Where is the key?")->GetHintsShown(), 3);
  EXPECT_EQ(again.Root()->FindByTitle("How do I open the gate?")->GetHintsShown(), 0);
}

// Records the title of each node it is asked to open and ignores every request to open a file, so
// Show and ShowTopic can be checked without a main window.
class TRecordingOpener : public TObjectOpener {
 public:
  void OpenNode(THunk& node) override { Opened.push_back(node.Text); }
  void OpenHintFile(const std::string&) override {}
  void OpenHintFileAt(const std::string&, std::int32_t) override {}
  std::vector<std::string> Opened;
};

TEST(HelpFile, OpensTheIndexOrTheTopAndKnowsItsOwnTree) {
  const TScopedHome home;
  TScriptedDialogs dialogs;
  struct TCase {
    THelpKind Kind;
    std::vector<std::string> Shown;  // what Help shows
  } cases[] = {
      {THelpKind::Full, {"Help File Index"}},
      {THelpKind::WithoutIndex, {"ZEB Reader Documentation"}},
      {THelpKind::None, {}},
  };
  // Each case gets a fresh program folder, so a help file written for an earlier case cannot be
  // found.
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Kind));
    TTempDir program;
    const std::string folder = program.Path().string() + "/";
    if (c.Kind != THelpKind::None) HelpFileWriter(c.Kind).Save(folder + "ZEBWIN.ZEB");
    THelpFile help(folder);
    TRecordingOpener opener;
    // The scripted dialogs are shared by all cases, so they are cleared each time. Only the case
    // with no help file should leave one message.
    dialogs.Asked.clear();
    // With an index page, Show opens that page; without one, it opens the root.
    help.Show(nullptr, opener);
    EXPECT_EQ(opener.Opened, c.Shown);
    EXPECT_EQ(dialogs.Asked.size(), c.Kind == THelpKind::None ? 1u : 0u) << "a missing help file is told";
    // ShowTopic reports whether the titled page was found, which happens only when a help file
    // exists.
    EXPECT_EQ(help.ShowTopic("Getting Started", opener), c.Kind != THelpKind::None);
    if (help.Root() != nullptr) {
      EXPECT_TRUE(help.Holds(*help.Root()->Root()));
    }
    // A node that was built outside the help tree must not be claimed by it.
    THunk other("Other", nullptr);
    EXPECT_FALSE(help.Holds(other));
  }
}

// The place a window is left in comes back; a damaged one is passed over.
TEST(WindowPlace, APlaceComesBackAndADamagedOneLeavesTheWindowAlone) {
  QMainWindow window;
  window.resize(640, 480);
  window.move(40, 30);
  window.show();
  Settle();
  // The placement string taken from the shown 640x480 window must give a second window of another
  // size the same size.
  const std::string placement = PlacementOf(window);
  QMainWindow again;
  again.resize(300, 300);
  RestorePlacement(again, placement);
  EXPECT_EQ(again.size(), QSize(640, 480));

  // Each of these strings must be rejected by RestorePlacement, and the 333x222 window must keep
  // its size.
  for (const char* damaged : {"", "1,2,3,4", "a,0,640,480,0", "0,0,100,480,0", "0,0,640,480,0,9", "0,0,640,100,0"}) {
    SCOPED_TRACE(damaged);
    QMainWindow untouched;
    untouched.resize(333, 222);
    RestorePlacement(untouched, damaged);
    EXPECT_EQ(untouched.size(), QSize(333, 222));
  }
}

}  // namespace
