// The outline pane (Windows > Show Outline, F9) and the reader coming back
// as it was left: the main window's place, the outline, and with the option
// on, the last file and its windows.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "display/outlinemodel.h"
#include "display/outlinepane.h"
#include "display/stringchild.h"
#include "model/itemshunk.h"
#include "shell/mainfixture.h"

namespace {

// Every title the outline shows, depth first, indented by level.
std::vector<std::string> Titles(const TOutlineModel& model, const QModelIndex& parent = {}, int depth = 0) {
  // Walks the model depth first: each row is followed by all its descendants, indented by two
  // spaces per level, and a parent with no rows ends the recursion.
  std::vector<std::string> titles;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    titles.push_back(std::string(2 * depth, ' ') + model.data(index).toString().toStdString());
    for (std::string& below : Titles(model, index, depth + 1)) titles.push_back(std::move(below));
  }
  return titles;
}

// Yields null when no child window is active or when the active one does not hold a TStringForm.
const THunk* ActiveNode(const TZEBMain& main) {
  QMdiSubWindow* active = main.WindowArea()->activeSubWindow();
  const auto* form = active != nullptr ? qobject_cast<TStringForm*>(active->widget()) : nullptr;
  return form != nullptr ? form->Node() : nullptr;
}

class Outline : public MainWindowTest {
 protected:
  // The reader started again, as a user starts it: the last one gone first.
  TZEBMain& Restart() {
    // The old main window is destroyed and pending deletions are flushed before the new one
    // starts; Settle is run twice so that work queued during the first round also runs before the
    // test checks.
    Main.reset();
    FlushDeletes();
    TZEBMain& main = Start();
    main.show();
    Settle();
    Settle();
    return main;
  }
  TOutlinePane& ShowOutline(TZEBMain& main) {
    // The action toggles the pane, so this helper is meant for a pane that is hidden.
    main.Action("WindowsOutline")->trigger();
    Settle();
    EXPECT_NE(main.OutlineDock(), nullptr);
    return *main.OutlinePane();
  }
};

}  // namespace

TEST_F(Outline, HiddenAtFirstThenShowsTheTitlesAndNoHintText) {
  TZEBMain& main = StartShown();
  // The dock is created only when the outline is first shown.
  EXPECT_EQ(main.OutlineDock(), nullptr) << "made only when first shown";
  EXPECT_EQ(main.Action("WindowsOutline")->shortcut(), QKeySequence("F9"));
  main.OpenHintFile(SaveGame());
  Settle();
  TOutlinePane& pane = ShowOutline(main);
  EXPECT_TRUE(main.OutlineDock()->isVisible());
  EXPECT_TRUE(main.Action("WindowsOutline")->isChecked());
  EXPECT_EQ(Titles(*pane.Model()), (std::vector<std::string>{"Moonfall", "  Chapter One", "    How do I open the gate?",
                                                              "    Where is the key?", "  About this file",
                                                              "  Credits and File Information"}));
  EXPECT_EQ(pane.Tree()->accessibleName(), "Outline of the hint file");
  EXPECT_EQ(pane.FilterBox()->accessibleName(), "Filter the outline");
  EXPECT_TRUE(pane.FilterBox()->hasFocus()) << "the outline takes the keyboard when shown";

  // F9 again hides it.
  main.Action("WindowsOutline")->trigger();
  EXPECT_TRUE(main.OutlineDock()->isHidden());
  EXPECT_FALSE(main.Action("WindowsOutline")->isChecked());
}

TEST_F(Outline, ActivatingAnEntryOpensItsWindowAndTheSelectionFollowsTheActiveWindow) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());
  Settle();
  TOutlinePane& pane = ShowOutline(main);
  THunk* question = FileNode("Where is the key?");
  ASSERT_NE(question, nullptr);
  const QModelIndex entry = pane.Model()->IndexOf(question);
  ASSERT_TRUE(entry.isValid());
  // Enter on the entry, from the keyboard.
  pane.Tree()->setFocus();
  // The tree gets the focus first so that the Return press goes to it, as it would from the
  // keyboard.
  pane.Tree()->setCurrentIndex(entry);
  Press(Qt::Key_Return);
  EXPECT_TRUE(WindowOpen(question));
  EXPECT_EQ(ActiveNode(main), question);
  EXPECT_EQ(pane.Model()->NodeAt(pane.Tree()->currentIndex()), question);

  // Another window comes to the front: its entry is selected.
  main.WindowsShowTopClick();
  Settle();
  EXPECT_EQ(pane.Model()->NodeAt(pane.Tree()->currentIndex()), main.FileRoot());
  static_cast<TStringForm*>(question->Window)->ShowWindow();
  Settle();
  EXPECT_EQ(pane.Model()->NodeAt(pane.Tree()->currentIndex()), question);
}

TEST_F(Outline, TheFilterKeepsMatchesWithTheirParents) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());
  Settle();
  TOutlinePane& pane = ShowOutline(main);
  // "KEY" shows matching ignores case and keeps the match's ancestors; "lever" occurs only in hint
  // text; "" brings back the full tree.
  const struct {
    const char* Filter;
    std::vector<std::string> Titles;
  } cases[] = {
      {"KEY", {"Moonfall", "  Chapter One", "    Where is the key?"}},
      {"credits", {"Moonfall", "  Credits and File Information"}},
      {"lever", {}},  // hint text is not searched
      {"", {"Moonfall", "  Chapter One", "    How do I open the gate?", "    Where is the key?", "  About this file",
            "  Credits and File Information"}},
  };
  for (const auto& c : cases) {
    pane.FilterBox()->setText(c.Filter);
    EXPECT_EQ(Titles(*pane.Model()), c.Titles) << c.Filter;
  }
}

TEST_F(Outline, TheLayoutAndWithTheOptionTheFileAndItsWindowsComeBack) {
  // Saved once, outside both runs, so the restarted reader finds the same path.
  const std::string game = SaveGame();
  {
    TZEBMain& main = StartShown();
    // The window is made normal before setGeometry, so the size checked after the restart is that
    // of a normal window.
    main.showNormal();
    main.setGeometry(40, 30, 720, 540);
    Settle();
    // With ReopenLastFile set, the restart reopens the file and its windows; without it, only the
    // layout comes back.
    main.OptionsRecord().ReopenLastFile = true;
    main.OpenHintFile(game);
    Settle();
    ShowOutline(main).FilterBox()->setText("gate");
    FileNode("Where is the key?")->Open(Main->Context());
    FileNode("How do I open the gate?")->Open(Main->Context());
    Settle();
    main.close();
  }
  {
    TZEBMain& main = Restart();
    EXPECT_EQ(main.size(), QSize(720, 540));
    EXPECT_EQ(main.CurrentFile(), game);
    ASSERT_NE(main.OutlineDock(), nullptr);
    EXPECT_FALSE(main.OutlineDock()->isHidden());
    EXPECT_EQ(main.OutlinePane()->FilterBox()->text(), "gate");
    // The windows in their order, the active one last.
    std::vector<std::string> order;
    // StackingOrder lists windows from back to front, so the active window comes last.
    for (QMdiSubWindow* window : main.WindowArea()->subWindowList(QMdiArea::StackingOrder))
      order.push_back(qobject_cast<TStringForm*>(window->widget())->Node()->Text);
    EXPECT_EQ(order, (std::vector<std::string>{"Moonfall", "Where is the key?", "How do I open the gate?"}));
    EXPECT_EQ(ActiveNode(main), FileNode("How do I open the gate?"));
    main.close();
  }
  // The file is gone: the reader starts without it, and says nothing.
  std::filesystem::remove(game);
  {
    TZEBMain& main = Restart();
    EXPECT_EQ(main.FileRoot(), nullptr);
    EXPECT_TRUE(Messages().empty());
  }
}

// A question that a hint holds is part of the hint: the outline does not
// give its title away.
TEST_F(Outline, QuestionsInsideHintsAreNotListed) {
  TZEBMain& main = StartShown();
  THintFileWriter writer;
  // The inner Hint sits among the lines of the outer NestHint, so its question is part of that
  // hint's text.
  writer.Hunks = {Subject("Clockwork", {NestHint("Why does the clock strike thirteen?",
                                                 {"It wants winding.", "-", "=", Hint("Where is the secret key?",
                                                                                      {"Ask the butler."})})})};
  main.OpenHintFile(Save("CLOCK.ZEB", writer));
  Settle();
  // The inner question exists as a node in the file, yet the pane omits it, and filtering for its
  // word finds nothing.
  ASSERT_NE(FileNode("Where is the secret key?"), nullptr);
  TOutlinePane& pane = ShowOutline(main);
  EXPECT_EQ(Titles(*pane.Model()), (std::vector<std::string>{"Clockwork", "  Why does the clock strike thirteen?"}));
  pane.FilterBox()->setText("secret");
  EXPECT_TRUE(Titles(*pane.Model()).empty());
}

// ---- the outline by keyboard -------------------------------------------------------

namespace {

// A second game, to open over the first.
THintFileWriter SunriseWriter() {
  THintFileWriter writer;
  writer.Hunks = {Subject("Sunrise", {Hint("Where is the ladder?", {"In the barn."}),
                                      Hint("How do I climb the tower?", {"Use the ladder."})})};
  return writer;
}

// dynamic_cast is used because Window may be null or not a TStringForm; in either case the result
// is null.
QMdiSubWindow* ChildOf(const THunk* node) {
  const auto* form = node != nullptr ? dynamic_cast<const TStringForm*>(node->Window) : nullptr;
  return form != nullptr ? form->SubWindow() : nullptr;
}

}  // namespace

TEST_F(Outline, F6AndShiftF6GoRoundTheFilterTheTreeAndTheActiveWindow) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());
  Settle();
  TOutlinePane& pane = ShowOutline(main);
  FileNode("Where is the key?")->Open(main.Context());
  Settle();
  QWidget* working = QApplication::focusWidget();
  ASSERT_NE(working, nullptr);
  // Opening the question gives the keyboard to a widget inside its window; that widget is the
  // third stop of the F6 cycle.
  ASSERT_TRUE(ChildOf(FileNode("Where is the key?"))->isAncestorOf(working));
  QWidget* const filter = pane.FilterBox();
  QWidget* const tree = pane.Tree();
  // F6 goes filter, tree, window and round again; Shift+F6 goes the other way. Traced from the
  // window: filter, tree, window, then tree, filter, window (wrapping), tree, and finally forward
  // to the window.
  const struct {
    Qt::KeyboardModifiers Modifiers;
    QWidget* Expected;
  } steps[] = {
      {Qt::NoModifier, filter},   {Qt::NoModifier, tree},   {Qt::NoModifier, working},
      {Qt::ShiftModifier, tree},  {Qt::ShiftModifier, filter}, {Qt::ShiftModifier, working},
      {Qt::ShiftModifier, tree},  {Qt::NoModifier, working},
  };
  int step = 0;
  for (const auto& s : steps) {
    Press(Qt::Key_F6, s.Modifiers);
    EXPECT_EQ(QApplication::focusWidget(), s.Expected) << "step " << step;
    ++step;
  }
  // Moving the focus back into the window area must not change which window is active.
  EXPECT_EQ(ActiveNode(main), FileNode("Where is the key?")) << "F6 changed the window in front";

  // Tab out of the filter box reaches the tree.
  filter->setFocus();
  Press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), tree);

  // With the outline hidden, F6 leaves the focus where it is.
  main.Action("WindowsOutline")->trigger();
  Settle();
  working->setFocus();
  Press(Qt::Key_F6);
  EXPECT_EQ(QApplication::focusWidget(), working);
}

TEST_F(Outline, InTheFilterDownSelectsTheFirstMatchAndEnterOpensIt) {
  // Down selects the first match and moves the focus to the tree without opening anything; Return
  // or Enter opens the match and leaves the focus off the tree. "the" matches both questions, and
  // the gate question comes first in the tree's order.
  const struct {
    const char* Filter;
    int Key;
    const char* Current;  // the tree's current entry afterwards
    const char* Front;    // the window in front afterwards
    bool TreeFocused;
  } cases[] = {
      // One match: Enter opens it, not the root above it.
      {"gate", Qt::Key_Return, "How do I open the gate?", "How do I open the gate?", false},
      {"GATE", Qt::Key_Enter, "How do I open the gate?", "How do I open the gate?", false},
      {"key", Qt::Key_Down, "Where is the key?", "Moonfall", true},
      // Two matches: the first in the tree's order.
      {"o", Qt::Key_Down, "Moonfall", "Moonfall", true},
      {"the", Qt::Key_Return, "How do I open the gate?", "How do I open the gate?", false},
      {"chapter", Qt::Key_Return, "Chapter One", "Chapter One", false},
      // Nothing matches: nothing opens.
      {"no such title", Qt::Key_Return, nullptr, "Moonfall", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    // Each case starts a fresh main window, so windows opened by an earlier case do not change
    // which window is in front.
    Main.reset();
    FlushDeletes();
    TZEBMain& main = StartShown();
    main.OpenHintFile(SaveGame());
    Settle();
    TOutlinePane& pane = ShowOutline(main);
    pane.FilterBox()->setFocus();
    pane.FilterBox()->clear();
    // The filter is typed a key at a time, as a user types it, rather than set in one call.
    QTest::keyClicks(pane.FilterBox(), c.Filter);
    Press(c.Key);
    const THunk* current = pane.Model()->NodeAt(pane.Tree()->currentIndex());
    if (c.Current != nullptr) {
      EXPECT_EQ(current, FileNode(c.Current));
    }
    EXPECT_EQ(ActiveNode(main), FileNode(c.Front));
    EXPECT_EQ(QApplication::focusWidget() == pane.Tree(), c.TreeFocused);
  }
}

TEST_F(Outline, AnotherFileClearsTheFilterAndSelectsTheWindowInFront) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());
  Settle();
  TOutlinePane& pane = ShowOutline(main);
  pane.FilterBox()->setText("key");
  main.OpenHintFile(Save("SUNRISE.ZEB", SunriseWriter()));
  Settle();
  EXPECT_EQ(pane.FilterBox()->text(), "");
  EXPECT_EQ(Titles(*pane.Model()),
            (std::vector<std::string>{"Sunrise", "  Where is the ladder?", "  How do I climb the tower?"}));
  EXPECT_EQ(pane.Model()->NodeAt(pane.Tree()->currentIndex()), main.FileRoot());
  EXPECT_EQ(ActiveNode(main), main.FileRoot());
  main.close();
  // The default "?" tells a missing key apart from a filter that was saved empty.
  EXPECT_EQ(Settings().ReadIniString("ZEBWIN", "OutlineFilter", "?"), "");
}

TEST_F(Outline, TheOutlineWidthAndEachWindowsStateComeBack) {
  const std::string game = SaveGame();
  {
    TZEBMain& main = StartShown();
    main.OptionsRecord().ReopenLastFile = true;
    main.OpenHintFile(game);
    Settle();
    ShowOutline(main);
    // resizeDocks sets the dock's width directly; the ASSERT confirms it took 310 before the state
    // is saved.
    main.resizeDocks({main.OutlineDock()}, {310}, Qt::Horizontal);
    Settle();
    ASSERT_EQ(main.OutlineDock()->width(), 310);
    FileNode("How do I open the gate?")->Open(main.Context());
    Settle();
    // Each window's minimised or maximised state is set after it opens, and the maximised one is
    // opened last so that it ends up active.
    ChildOf(FileNode("How do I open the gate?"))->showMinimized();
    FileNode("Where is the key?")->Open(main.Context());
    Settle();
    ChildOf(FileNode("Where is the key?"))->showMaximized();
    Settle();
    main.close();
  }
  TZEBMain& main = Restart();
  ASSERT_NE(main.OutlineDock(), nullptr);
  EXPECT_EQ(main.OutlineDock()->width(), 310);
  EXPECT_EQ(ActiveNode(main), FileNode("Where is the key?"));
  const struct {
    const char* Title;
    bool Maximised;
    bool Minimised;
  } windows[] = {
      {"Moonfall", false, false},
      {"How do I open the gate?", false, true},
      {"Where is the key?", true, false},
  };
  for (const auto& w : windows) {
    QMdiSubWindow* window = ChildOf(FileNode(w.Title));
    ASSERT_NE(window, nullptr) << w.Title;
    EXPECT_EQ(window->isMaximized(), w.Maximised) << w.Title;
    EXPECT_EQ(window->isMinimized(), w.Minimised) << w.Title;
  }
}

TEST_F(Outline, ShowingItKeepsTheWindowsThatFittedInsideTheNarrowerArea) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());
  Settle();
  QMdiArea& area = *main.WindowArea();
  const QRect room = area.viewport()->rect();
  // The top window fills the area; a small one stands at the right edge; a
  // third reaches outside already and is left where the user put it.
  QMdiSubWindow* top = ChildOf(main.FileRoot());
  // The top window is made to fill the area exactly, so the narrower area after the pane appears
  // has to shrink it.
  top->setGeometry(room);
  FileNode("Where is the key?")->Open(main.Context());
  QMdiSubWindow* small = ChildOf(FileNode("Where is the key?"));
  small->setGeometry(room.width() - 200, 40, 200, 150);
  FileNode("How do I open the gate?")->Open(main.Context());
  QMdiSubWindow* outside = ChildOf(FileNode("How do I open the gate?"));
  // This window already reaches past the right edge before the pane is shown, so it is expected to
  // stay exactly where it is.
  outside->setGeometry(room.width() - 100, 80, 250, 150);
  Settle();
  const QRect outsideBefore = outside->geometry();

  ShowOutline(main);
  Settle();
  // Showing the dock takes width from the window area; the ASSERT makes sure the area really
  // became narrower.
  const QRect narrower = area.viewport()->rect();
  ASSERT_LT(narrower.width(), room.width());
  EXPECT_TRUE(narrower.contains(top->geometry())) << "the top window is cut off";
  EXPECT_EQ(top->width(), narrower.width());
  EXPECT_TRUE(narrower.contains(small->geometry()));
  EXPECT_EQ(small->size(), QSize(200, 150)) << "moved, not narrowed";
  EXPECT_EQ(outside->geometry(), outsideBefore);
  // Without the window that reached out before, nothing would scroll.
  outside->close();
  Settle();
  EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
}
