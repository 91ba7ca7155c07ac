// The reader driven from the keyboard and the mouse as a user drives it:
// shortcuts that win over the child windows' own, where the focus goes when
// a window opens or closes, the window a closed one returns to, and the
// window area's arrangements with many windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "model/itemshunk.h"
#include "model/pngobject.h"
#include "shell/mainfixture.h"

namespace {

// Returns the node's window as a TStringForm, or null when the node is null, has no window, or its
// window is of another type (dynamic_cast then gives null). Tests compare the result to null to
// learn whether a node's window is open.
TStringForm* FormOf(const THunk* node) { return node != nullptr ? dynamic_cast<TStringForm*>(node->Window) : nullptr; }
// Counts the area's sub-windows that are not hidden. Hidden ones still in subWindowList are left
// out.
int OpenSubWindowCount(const TZEBMain& main) {
  int open = 0;
  for (QMdiSubWindow* window : main.WindowArea()->subWindowList())
    if (!window->isHidden()) ++open;
  return open;
}

// Gives "(none)" when no sub-window is active, so a failed comparison prints a readable value
// instead of reading through null.
QString ActiveTitle(const TZEBMain& main) {
  const QMdiSubWindow* active = main.WindowArea()->activeSubWindow();
  return active != nullptr ? active->windowTitle() : QString("(none)");
}

// A subject of many short questions, each with two hints.
THintFileWriter ManyQuestions(int count) {
  // Titles run from "Question 1" to "Question <count>", which the tests look up with FileNode. The
  // "-" line stands between the two hints.
  std::vector<TWHunkPtr> questions;
  for (int i = 1; i <= count; ++i)
    questions.push_back(Hint("Question " + std::to_string(i), {"First hint.", "-", "Second hint."}));
  THintFileWriter writer;
  // All questions sit under the one subject "Many". One window is open once the file loads, so
  // opening all of them gives count + 1 sub-windows; for example, 51 questions give 52.
  writer.Hunks = {Subject("Many", std::move(questions))};
  return writer;
}

// Tests run on a shown main window. The helpers load the saved game, open nodes, and let pending
// events run before anything is checked.
class WindowKeys : public MainWindowTest {
 protected:
  // Settle after loading, so the file's first window and its focus are in place before the test
  // looks at them.
  TZEBMain& ShowWithGame() {
    TZEBMain& main = StartShown();
    main.OpenHintFile(SaveGame());
    Settle();
    return main;
  }
  // ASSERT_NE in a void helper returns only from the helper, not from the test, so the caller goes
  // on after a null node.
  void Open(THunk* node) {
    ASSERT_NE(node, nullptr);
    node->Open(Main->Context());
    Settle();
  }
};

// ---- keyboard and focus ---------------------------------------------------------------

TEST_F(WindowKeys, ShowTopWindowShortcutWinsInsideAChildWindow) {
  TZEBMain& main = ShowWithGame();
  Open(FileNode("Chapter One"));
  Open(FileNode("How do I open the gate?"));
  // Both checks are preconditions: the question's window is in front and the focus is inside its
  // form, where a child would otherwise take Ctrl+W.
  ASSERT_EQ(ActiveTitle(main), "How do I open the gate?");
  ASSERT_TRUE(FormOf(FileNode("How do I open the gate?"))->isAncestorOf(QApplication::focusWidget()));
  Press(Qt::Key_W, Qt::ControlModifier);
  // Ctrl+W brings "Moonfall", the window opened with the file, to the front.
  EXPECT_EQ(ActiveTitle(main), "Moonfall");
  // Three windows: Moonfall, Chapter One and the question. If a window had been closed, the count
  // would be two.
  EXPECT_EQ(OpenSubWindowCount(main), 3) << "Ctrl+W closed a window instead";
}

TEST_F(WindowKeys, NewWindowTakesTheFocusWhereKeysWorkAtOnce) {
  THintFileWriter writer;
  std::vector<std::string> lines;
  for (int i = 1; i <= 120; ++i) lines.push_back("Line " + std::to_string(i) + " of a long story.");
  lines.insert(lines.begin(), "#w-");  // each on a line of its own
  // The copy adds "-" and a second hint, so "Long question" gets a hint button and "Story" does
  // not.
  std::vector<std::string> hinted = lines;
  hinted.push_back("-");
  hinted.push_back("The end.");
  writer.Hunks = {Subject("Game", {PlainHunk("COMMENT", "Story", lines), Hint("Long question", hinted)})};
  TZEBMain& main = StartShown();
  main.OpenHintFile(Save("LONG.ZEB", writer));
  Settle();

  // No hint button: the text has the focus, and PageDown scrolls.
  Open(FileNode("Story"));
  TStringForm* story = FormOf(FileNode("Story"));
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), story->Control());
  QScrollBar* bar = story->ScrollBox()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), story->ScrollBox()->viewport()->height());
  Press(Qt::Key_PageDown);
  // From the top at 0, one PageDown moves by exactly one viewport height.
  EXPECT_EQ(bar->value(), story->ScrollBox()->viewport()->height());
  Press(Qt::Key_End);
  EXPECT_EQ(bar->value(), bar->maximum());

  // With the button: it has the focus (Enter reveals), and the scrolling
  // keys still move the text.
  Open(FileNode("Long question"));
  TStringForm* question = FormOf(FileNode("Long question"));
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(QApplication::focusWidget(), question->HintButton());
  QScrollBar* questionBar = question->ScrollBox()->verticalScrollBar();
  ASSERT_GT(questionBar->maximum(), question->ScrollBox()->viewport()->height());
  // Home first, so the PageDown step is measured from 0 wherever the window opened scrolled.
  Press(Qt::Key_Home);
  EXPECT_EQ(questionBar->value(), 0);
  Press(Qt::Key_PageDown);
  EXPECT_EQ(questionBar->value(), question->ScrollBox()->viewport()->height());
}

TEST_F(WindowKeys, AfterAWindowClosesTabShowsTheLinkItReachesAndEnterOpensOnlyThat) {
  TZEBMain& main = ShowWithGame();
  THunk* chapter = FileNode("Chapter One");
  THunk* gate = FileNode("How do I open the gate?");
  Open(chapter);
  Open(gate);
  // Closes the sub-window the way its close box would.
  FormOf(gate)->SubWindow()->close();  // the close box, with the mouse
  Settle();
  ASSERT_EQ(ActiveTitle(main), "Chapter One");
  TStringControl* control = FormOf(chapter)->Control();
  // The focus comes back to the chapter's text, but no link is chosen yet.
  ASSERT_EQ(QApplication::focusWidget(), control);
  EXPECT_EQ(control->FocusTarget(), nullptr);
  // With no focus target, Enter must leave the gate's window unopened, so gate->Window stays null
  // after the close.
  Press(Qt::Key_Return);
  EXPECT_EQ(gate->Window, nullptr) << "Enter opened a link that showed no focus box";

  Press(Qt::Key_Tab);
  EXPECT_EQ(control->FocusTarget(), gate) << "Tab selects the first link";
  // The focus box shows: dark dots in the column just left of the link,
  // where nothing else is drawn.
  const QImage image = control->grab().toImage();
  const TRect link = control->Links().at(0).Rect;
  int dots = 0;
  for (int y = link.Top; y < link.Bottom; ++y)
    if (qGray(image.pixel(link.Left - 3, y)) < 200) ++dots;
  EXPECT_GT(dots, 2) << "no focus box around the selected link";
  // With the link now targeted, Enter opens it.
  Press(Qt::Key_Return);
  EXPECT_NE(gate->Window, nullptr);
}

TEST_F(WindowKeys, ClosingAWindowReturnsToTheOneTheUserCameFrom) {
  TZEBMain& main = ShowWithGame();
  Open(FileNode("Chapter One"));
  Open(FileNode("About this file"));
  // Opening a node whose window is open brings that window forward rather than adding one. The
  // count below is therefore four: Moonfall, Chapter One, About this file and Where is the key?.
  Open(FileNode("Chapter One"));  // back to the chapter: brought forward
  Open(FileNode("Where is the key?"));
  ASSERT_EQ(main.WindowArea()->subWindowList().size(), 4);
  // The closes follow the order in which windows were activated, not created. The key window
  // returns to Chapter One, which in turn returns to About this file.
  FormOf(FileNode("Where is the key?"))->SubWindow()->close();
  Settle();
  EXPECT_EQ(ActiveTitle(main), "Chapter One");
  FormOf(FileNode("Chapter One"))->SubWindow()->close();
  Settle();
  EXPECT_EQ(ActiveTitle(main), "About this file");
}

// ---- the window area ------------------------------------------------------------------

TEST_F(WindowKeys, WindowsMenuListsNineWindowsThenMoreWindows) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(Save("MANY.ZEB", ManyQuestions(51)));
  Settle();
  // Opened directly, with one Settle after all 51 rather than one per window.
  for (int i = 1; i <= 51; ++i) FileNode("Question " + std::to_string(i))->Open(Main->Context());
  Settle();
  ASSERT_EQ(main.WindowArea()->subWindowList().size(), 52);

  QMenu* menu = main.findChild<QMenu*>("Windows");
  ASSERT_NE(menu, nullptr);
  // Only actions marked with the "windowEntry" property count, and separators are skipped, so the
  // menu's other commands are ignored.
  main.ListWindowsIn(*menu);
  int entries = 0;
  QAction* more = nullptr;
  for (QAction* action : menu->actions()) {
    if (!action->property("windowEntry").toBool() || action->isSeparator()) continue;
    if (action->text() == "&More Windows...") {
      more = action;
    } else {
      ++entries;
    }
  }
  // Nine numbered entries, then "&More Windows..." as the tenth.
  EXPECT_EQ(entries, 9);
  ASSERT_NE(more, nullptr);

  Dialogs.ListAnswers = {30};
  more->trigger();
  Settle();
  ASSERT_EQ(Dialogs.ListsShown.size(), 1u);
  EXPECT_EQ(Dialogs.ListsShown[0].size(), 52);
  EXPECT_EQ(ActiveTitle(main), Dialogs.ListsShown[0][30]);

  // Listed again with fewer windows: no "More Windows..." is left over.
  main.WindowsCloseAllClick();
  Settle();
  FileNode("Question 1")->Open(Main->Context());
  Settle();
  main.ListWindowsIn(*menu);
  for (QAction* action : menu->actions()) EXPECT_NE(action->text(), "&More Windows...");
}

// With fourteen windows the menu lists nine; the active window is always
// among them, checked, also when it is not one of the first nine.
TEST_F(WindowKeys, TheWindowsMenuListsAndChecksTheActiveWindow) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(Save("MANY.ZEB", ManyQuestions(13)));
  Settle();
  // Thirteen questions plus the file's first window give 14.
  for (int i = 1; i <= 13; ++i) Open(FileNode("Question " + std::to_string(i)));
  ASSERT_EQ(main.WindowArea()->subWindowList().size(), 14);
  QMenu* menu = main.findChild<QMenu*>("Windows");
  ASSERT_NE(menu, nullptr);
  const auto entries = [&] {
    main.ListWindowsIn(*menu);
    QStringList listed;
    for (QAction* action : menu->actions())
      if (action->property("windowEntry").toBool() && !action->isSeparator())
        listed << action->text() + (action->isChecked() ? " *" : "");
    return listed;
  };
  QStringList listed = entries();
  ASSERT_EQ(listed.size(), 10);
  // Question 13, opened last, is active. It is not among the first nine windows in list order, yet
  // it takes the ninth slot, numbered &9 and checked.
  EXPECT_EQ(listed[8], "&9 Question 13 *") << listed.join(", ").toStdString();
  EXPECT_EQ(listed[9], "&More Windows...");
  EXPECT_EQ(listed.filter(" *").size(), 1);

  // Index 2 in list order is Question 2, after the first window and Question 1. That window is
  // listed third as "&3 Question 2".
  main.WindowArea()->setActiveSubWindow(main.WindowArea()->subWindowList()[2]);
  Settle();
  listed = entries();
  EXPECT_EQ(listed[2], "&3 Question 2 *");
  // With the active window among the first nine, the ninth slot holds Question 8 unchecked.
  EXPECT_EQ(listed[8], "&9 Question 8");
  EXPECT_EQ(listed.filter(" *").size(), 1);
}

TEST_F(WindowKeys, ArrangementsKeepEveryWindowReachable) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(Save("MANY.ZEB", ManyQuestions(51)));
  Settle();
  for (int i = 1; i <= 51; ++i) FileNode("Question " + std::to_string(i))->Open(Main->Context());
  Settle();
  // The viewport's own rect, in the coordinates that sub-window geometry uses.
  const QRect area = main.WindowArea()->viewport()->rect();

  main.WindowsCascadeClick();
  Settle();
  for (QMdiSubWindow* window : main.WindowArea()->subWindowList()) {
    const QRect frame = window->geometry();
    // A point 20 right of and 5 below the frame's top-left corner stands for the title bar; each
    // such point must lie inside the area after cascading.
    const QPoint titleBar(frame.left() + 20, frame.top() + 5);
    EXPECT_TRUE(area.contains(titleBar)) << window->windowTitle().toStdString() << " title bar out of view at "
                                         << frame.left() << "," << frame.top();
  }

  // Minimised: rows of icons, none on top of another.
  for (QMdiSubWindow* window : main.WindowArea()->subWindowList()) window->showMinimized();
  Settle();
  // Arranged only after every window is minimised.
  main.ArrangeIcons();
  Settle();
  const QList<QMdiSubWindow*> windows = main.WindowArea()->subWindowList();
  // Each icon must lie inside the area, and each pair is compared once (k > i), for example 52 ×
  // 51 / 2 = 1326 pairs.
  for (int i = 0; i < windows.size(); ++i) {
    EXPECT_TRUE(area.contains(windows[i]->geometry())) << windows[i]->windowTitle().toStdString();
    for (int k = i + 1; k < windows.size(); ++k)
      EXPECT_FALSE(windows[i]->geometry().intersects(windows[k]->geometry()))
          << windows[i]->windowTitle().toStdString() << " covers " << windows[k]->windowTitle().toStdString();
  }
}

TEST_F(WindowKeys, WorkspaceScrollsToWindowsOutsideIt) {
  TZEBMain& main = ShowWithGame();
  Open(FileNode("Chapter One"));
  // Moved 200 pixels beyond the area's width and height, so the window lies wholly outside; both
  // scroll bars must then show.
  FormOf(FileNode("Chapter One"))->SubWindow()->move(main.WindowArea()->width() + 200, main.WindowArea()->height() + 200);
  Settle();
  EXPECT_TRUE(main.WindowArea()->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(main.WindowArea()->verticalScrollBar()->isVisible());
}

TEST_F(WindowKeys, WindowOpenedWhileOthersAreMaximisedOpensMaximisedAtItsOwnSize) {
  TZEBMain& main = ShowWithGame();
  Open(FileNode("Chapter One"));
  QMdiSubWindow* chapter = FormOf(FileNode("Chapter One"))->SubWindow();
  // Taken before maximising, as the size a normal window opens with.
  const QSize normalSize = chapter->size();
  chapter->showMaximized();
  Settle();
  Open(FileNode("Where is the key?"));
  QMdiSubWindow* key = FormOf(FileNode("Where is the key?"))->SubWindow();
  EXPECT_TRUE(key->isMaximized());
  // Maximised, the new window fills the viewport.
  EXPECT_EQ(key->size(), main.WindowArea()->viewport()->size());
  key->showNormal();
  Settle();
  // Restoring gives the size recorded from Chapter One, which assumes both windows open at the
  // same normal size.
  EXPECT_EQ(key->size(), normalSize) << "restored, the window has the size it would have opened with";
}

// ---- pictures in the reader -------------------------------------------------------------

class PictureWindows : public WindowKeys {
 protected:
  // "Map", a 60 x 40 picture whose region (10, 10)-(30, 30) leads to "Spot";
  // "Tune", a sound; "Old", a picture of the older kind; "Broken", a
  // picture whose data is damaged.
  TZEBMain& StartWithPictures() {
    THintFileWriter writer;
    // One byte of a valid 8 × 8 PNG is XORed, damaging its data; the test expects
    // PictureNotShownNote for it.
    std::string broken = TinyPng(8, 8);
    broken[50] = static_cast<char>(broken[50] ^ 0x55);
    // The region (10, 10)-(30, 30) lies in picture coordinates inside the 60 × 40 picture.
    auto map = writer.HyperPng("Map", TinyPng(60, 40), {{10, 10, 30, 30, Hint("Spot", {"Under the rug."})}});
    writer.Hunks = {Subject("Pictures", {map, writer.Sound("Tune", "RIFF....WAVE"), writer.Gifa("Old", "GIF89a"),
                                         writer.HyperPng("Broken", broken)})};
    TZEBMain& main = StartShown();
    main.OpenHintFile(Save("PICTURES.ZEB", writer));
    Settle();
    return main;
  }
};

TEST_F(PictureWindows, ClickingAHotRegionKeepsAMaximisedWindowMaximised) {
  TZEBMain& main = StartWithPictures();
  Open(FileNode("Map"));
  TStringForm* map = FormOf(FileNode("Map"));
  ASSERT_NE(map, nullptr);
  map->SubWindow()->showMaximized();
  Settle();
  ASSERT_EQ(map->Control()->Links().size(), 1u);
  // The link rect is in control coordinates, so the click goes to its centre, ((Left + Right) / 2,
  // (Top + Bottom) / 2).
  const TRect region = map->Control()->Links()[0].Rect;
  QTest::mouseClick(map->Control(), Qt::LeftButton, Qt::NoModifier,
                    QPoint((region.Left + region.Right) / 2, (region.Top + region.Bottom) / 2));
  Settle();
  EXPECT_NE(FileNode("Spot")->Window, nullptr);
  // Back to the picture, as the Windows menu or a second click would bring it.
  FileNode("Map")->Open(Main->Context());
  Settle();
  EXPECT_TRUE(map->SubWindow()->isMaximized());
  EXPECT_EQ(ActiveTitle(main), "Map");
}

TEST_F(PictureWindows, NodesWithNothingToShowSayWhyInTheStatusBar) {
  TZEBMain& main = StartWithPictures();
  struct TCase {
    const char* Title;
    const char* Note;
  };
  for (const TCase& c : {TCase{"Tune", SoundNotPlayedNote}, TCase{"Old", OldPictureNote},
                         TCase{"Broken", PictureNotShownNote}}) {
    SCOPED_TRACE(c.Title);
    // Cleared before each case, so a note left from the previous case cannot pass.
    main.statusBar()->clearMessage();
    Open(FileNode(c.Title));
    EXPECT_EQ(main.statusBar()->currentMessage().toStdString(), c.Note);
  }
  main.statusBar()->clearMessage();
  Open(FileNode("Map"));
  // A picture that decodes leaves the status bar empty.
  EXPECT_EQ(main.statusBar()->currentMessage(), QString()) << "a picture that shows needs no note";
}

TEST_F(PictureWindows, TileKeepsAPictureWindowInsideItsTile) {
  TZEBMain& main = StartWithPictures();
  Open(FileNode("Map"));
  Open(FileNode("Spot"));
  // The subject's window joins the picture and hint windows, so the tiles mix both kinds.
  Open(FileNode("Pictures"));
  main.WindowsTileClick();
  Settle();
  const QList<QMdiSubWindow*> windows = main.WindowArea()->subWindowList();
  // Pairwise, each pair once; any overlap after tiling fails with both titles.
  for (int i = 0; i < windows.size(); ++i)
    for (int k = i + 1; k < windows.size(); ++k)
      EXPECT_FALSE(windows[i]->geometry().intersects(windows[k]->geometry()))
          << windows[i]->windowTitle().toStdString() << " overlaps " << windows[k]->windowTitle().toStdString();
}

}  // namespace
