// The recent-files list: its slot rules in the settings file, the four menu
// items built from it, and reopening a file from it.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include <QAction>
#include <QMenu>

#include "shell/mainfixture.h"
#include "shell/recentfiles.h"
#include "support/platform.h"

namespace {

using TSlots = std::array<std::string, 4>;

// Fills all four slots in the MRU section: MRU0 to MRU3 hold the paths and MRUTitle0 to MRUTitle3
// the titles. An empty path gets an empty title; any other path gets "Title of " plus the path, so
// a later read can tell which title moved with which path.
void WriteSlots(TIniFile& ini, const TSlots& paths) {
  for (int n = 0; n < 4; ++n) {
    ini.WriteIniString("MRU", "MRU" + std::to_string(n), paths[n]);
    ini.WriteIniString("MRU", "MRUTitle" + std::to_string(n), paths[n].empty() ? "" : "Title of " + paths[n]);
  }
}

// Reads back the four path keys in slot order, with an empty string for a key that is absent.
TSlots ReadPaths(TIniFile& ini) {
  TSlots paths;
  for (int n = 0; n < 4; ++n) paths[n] = ini.ReadIniString("MRU", "MRU" + std::to_string(n), "");
  return paths;
}

// Reads back the four title keys in slot order, with an empty string for a key that is absent.
TSlots ReadTitles(TIniFile& ini) {
  TSlots titles;
  for (int n = 0; n < 4; ++n) titles[n] = ini.ReadIniString("MRU", "MRUTitle" + std::to_string(n), "");
  return titles;
}

// The File menu's items between Save as Web Page and Exit ("-" for a separator):
// what a user sees there, and what a screen reader reads.
std::vector<std::string> ItemsBeforeExit(const TZEBMain& main) {
  std::vector<std::string> items;
  bool inside = false;
  // Walks every menu that holds the Exit action and collects the items between Save as Web Page
  // and Exit.
  for (QObject* object : main.Action("FileExit")->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(object);
    if (menu == nullptr) continue;
    for (QAction* action : menu->actions()) {
      // Tested before the push, so Exit itself is never collected.
      if (action == main.Action("FileExit")) break;
      if (inside) items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
      // Set after the push, so Save as Web Page itself is left out and only the items after it are
      // kept.
      if (action == main.Action("FileSaveWebPage")) inside = true;
    }
  }
  return items;
}

}  // namespace

// Each case writes Before, adds Path with the title "New Title", then checks all four slots. For
// "listed in slot 2", /x/a.zeb leaves slot 2, slots 0 and 1 move down one, and it takes slot 0;
// slot 3 stays as it was. For "listed twice", the match in slot 2 is the one removed, so the
// /h/a.zeb from slot 0 moves to slot 1.
TEST(RecentFileSlots, AddRecentFileMovesAListedFileUpOrDropsTheOldest) {
  struct TCase {
    const char* Name;
    TSlots Before;
    std::string Path;
    TSlots After;
  };
  const TCase cases[] = {
      {"listed in slot 2",
       {"/h/one.zeb", "/h/two.zeb", "/x/a.zeb", "/h/four.zeb"},
       "/x/a.zeb",
       {"/x/a.zeb", "/h/one.zeb", "/h/two.zeb", "/h/four.zeb"}},
      // Names that differ in letter case are two files here: both stay listed.
      {"another file in other case",
       {"/h/one.zeb", "/h/two.zeb", "/x/a.zeb", "/h/four.zeb"},
       "/X/A.ZEB",
       {"/X/A.ZEB", "/h/one.zeb", "/h/two.zeb", "/x/a.zeb"}},
      {"new file drops the oldest",
       {"/h/one.zeb", "/h/two.zeb", "/h/three.zeb", "/h/four.zeb"},
       "/h/new.zeb",
       {"/h/new.zeb", "/h/one.zeb", "/h/two.zeb", "/h/three.zeb"}},
      {"already at the top", {"/h/one.zeb", "/h/two.zeb", "", ""}, "/h/one.zeb", {"/h/one.zeb", "/h/two.zeb", "", ""}},
      {"listed in slot 3", {"/h/one.zeb", "/h/two.zeb", "/h/three.zeb", "/h/four.zeb"}, "/h/four.zeb",
       {"/h/four.zeb", "/h/one.zeb", "/h/two.zeb", "/h/three.zeb"}},
      {"empty list", {"", "", "", ""}, "/h/first.zeb", {"/h/first.zeb", "", "", ""}},
      // Gaps move down like entries; only the last slot's content drops out.
      {"list with a gap", {"/h/one.zeb", "", "/h/three.zeb", ""}, "/h/new.zeb",
       {"/h/new.zeb", "/h/one.zeb", "", "/h/three.zeb"}},
      // Listed twice (hand-edited file): the last match is the one replaced.
      {"listed twice", {"/h/a.zeb", "/h/b.zeb", "/h/a.zeb", "/h/d.zeb"}, "/h/a.zeb",
       {"/h/a.zeb", "/h/a.zeb", "/h/b.zeb", "/h/d.zeb"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Windows: names that differ in letter case are one file.
    if (OnWindows && std::string(c.Name) == "another file in other case") continue;
    // Each case gets a fresh settings file, so no case sees slots left by an earlier one.
    TTempDir dir;
    TIniFile ini((dir.Path() / "ZEBWIN.INI").string());
    WriteSlots(ini, c.Before);
    AddRecentFile(ini, c.Path, "New Title");
    EXPECT_EQ(ReadPaths(ini), c.After);
    // Titles travel with their paths.
    const TSlots titles = ReadTitles(ini);
    EXPECT_EQ(titles[0], "New Title");
    // Every slot after the first must carry the title written for the path it now holds. In "new
    // file drops the oldest", slot 1 must read "Title of /h/one.zeb".
    for (int n = 1; n < 4; ++n) EXPECT_EQ(titles[n], c.After[n].empty() ? "" : "Title of " + c.After[n]) << n;
  }
}

// The digit after & is the slot number plus one, so a gap gives "&1" then "&3". In these cases the
// separator before the items appears only when slot 0 is filled.
TEST_F(MainWindowTest, RecentItemsShowTheListedPathsAndNoEmptySlots) {
  struct TCase {
    TSlots Paths;
    std::vector<std::string> Items;
  };
  const TCase cases[] = {
      {{"", "", "", ""}, {"-"}},
      {{"/h/one.zeb", "", "", ""}, {"-", "&1 /h/one.zeb", "-"}},
      {{"/h/one.zeb", "", "/h/three.zeb", ""}, {"-", "&1 /h/one.zeb", "&3 /h/three.zeb", "-"}},  // hand-edited gap
      {{"", "/h/two.zeb", "", ""}, {"&2 /h/two.zeb", "-"}},
      {{"/h/one.zeb", "/h/two.zeb", "/h/three.zeb", "/h/four four.zeb"},
       {"-", "&1 /h/one.zeb", "&2 /h/two.zeb", "&3 /h/three.zeb", "&4 /h/four four.zeb", "-"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Paths));
    // Drops the previous case's window, so Start builds a new one that reads the slots just
    // written.
    Main.reset();
    TIniFile ini = Settings();
    WriteSlots(ini, c.Paths);
    TZEBMain& main = Start();
    EXPECT_EQ(ItemsBeforeExit(main), c.Items);
  }
}

TEST_F(MainWindowTest, FirstSuccessfulOpenShowsTheFirstRecentItem) {
  TZEBMain& main = Start();
  EXPECT_EQ(ItemsBeforeExit(main), std::vector<std::string>{"-"});
  // A file that cannot be opened adds nothing to the list.
  main.OpenHintFile((Files.Path() / "MISSING.ZEB").string());
  EXPECT_EQ(ItemsBeforeExit(main), std::vector<std::string>{"-"});
  const std::string path = SaveGame();
  main.OpenHintFile(path);
  EXPECT_EQ(ItemsBeforeExit(main), (std::vector<std::string>{"-", "&1 " + path, "-"}));
  // The title stored for slot 0 is the one the saved file carries, not its path.
  EXPECT_EQ(Settings().ReadIniString("MRU", "MRUTitle0", ""), "Moonfall");
}

TEST_F(MainWindowTest, ChoosingARecentItemOpensThePathStoredForItsSlot) {
  const std::string one = Save("ONE.ZEB", GameFileWriter("One"));
  const std::string two = Save("TWO.ZEB", GameFileWriter("Two"));
  const std::string three = Save("THREE.ZEB", GameFileWriter("Three"));
  TIniFile ini = Settings();
  WriteSlots(ini, {one, two, three, ""});
  TZEBMain& main = Start();

  // MRU2 is slot 2, shown as "&3". Opening it moves that path to slot 0 and moves the slots above
  // it down one.
  main.Action("MRU2")->trigger();
  ASSERT_NE(main.FileRoot(), nullptr);
  EXPECT_EQ(main.FileRoot()->Text, "Three");
  EXPECT_EQ(main.CurrentFile(), three);
  EXPECT_EQ(ReadPaths(ini), (TSlots{three, one, two, ""}));
  EXPECT_EQ(main.Action("MRU0")->text().toStdString(), "&1 " + three);
  EXPECT_EQ(main.Action("MRU1")->text().toStdString(), "&2 " + one);

  // The slot's path comes from the settings file, not from the caption.
  ini.WriteIniString("MRU", "MRU1", two);
  // The caption still reads "&2 " followed by the first file, but the rewritten key names the
  // second, and the second is what opens.
  main.Action("MRU1")->trigger();
  EXPECT_EQ(main.FileRoot()->Text, "Two");
  // Opening from the list asks no dialog question.
  EXPECT_TRUE(Dialogs.Asked.empty());
}

TEST_F(MainWindowTest, ARecentFileThatCannotBeOpenedStaysListed) {
  const std::string one = Save("ONE.ZEB", GameFileWriter("One"));
  const std::string gone = (Files.Path() / "GONE.ZEB").string();
  TIniFile ini = Settings();
  WriteSlots(ini, {one, gone, "", ""});
  TZEBMain& main = Start();
  main.Action("MRU0")->trigger();
  ASSERT_NE(main.FileRoot(), nullptr);
  THunk* root = main.FileRoot();

  // The missing file fails with one message. Its slot keeps its place and its caption, and the
  // file already open stays open in its window.
  main.Action("MRU1")->trigger();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Text.toStdString(),
            gone + " could not be opened.  Make sure that this file exists, and that no other application is using it.");
  EXPECT_EQ(ReadPaths(ini), (TSlots{one, gone, "", ""}));
  EXPECT_EQ(main.Action("MRU1")->text().toStdString(), "&2 " + gone);
  EXPECT_EQ(main.FileRoot(), root);
  EXPECT_TRUE(WindowOpen(root));
}
