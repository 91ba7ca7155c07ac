// Find Next and Find Previous (F3, Shift+F3) through the rows of the last
// search, the phrase marked in each window they open, the stop at either
// end, and the Find boxes' list of earlier phrases kept across a restart.

#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "model/itemshunk.h"
#include "settings/findhistory.h"
#include "shell/mainfixture.h"

namespace {

class FindNext : public MainWindowTest {
 protected:
  // A chapter of four questions; three of them speak of the lamp.
  static THintFileWriter LampGame(const std::string& title) {
    THintFileWriter writer;
    writer.Hunks = {Subject(title, {Subject("Chapter One", {
                                                Hint("First question?", {"Light the lamp."}),
                                                Hint("Second question?", {"Nothing here."}),
                                                Hint("Third question?", {"The lamp is under the bed."}),
                                                Hint("Fourth question?", {"Carry the LAMP outside."}),
                                            })})};
    return writer;
  }

  static TStringForm* ActiveForm(const TZEBMain& main) {
    QMdiSubWindow* active = main.WindowArea()->currentSubWindow();
    return active != nullptr ? qobject_cast<TStringForm*>(active->widget()) : nullptr;
  }

  // The title of the window in front, and how many places it marks.
  static std::pair<std::string, std::size_t> Front(const TZEBMain& main) {
    TStringForm* form = ActiveForm(main);
    if (form == nullptr || form->Node() == nullptr) return {"", 0};
    return {form->Node()->Text, form->Control()->PhraseMarkRects().size()};
  }

  // The row the results window has selected: the title of its link.
  static std::string Selected(const TStringForm& results) {
    const TZEBObject* target = results.Control()->FocusTarget();
    return target != nullptr ? target->Text : std::string();
  }

  std::string Status() const { return Main->statusBar()->currentMessage().toStdString(); }
};

}  // namespace

TEST_F(FindNext, F3GoesThroughTheRowsAndShiftF3GoesBackStoppingAtEitherEnd) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(Save("LAMP.ZEB", LampGame("Lamp Game")));
  Settle();
  EXPECT_EQ(main.Action("FileFindNext")->shortcut(), QKeySequence("F3"));
  EXPECT_EQ(main.Action("FileFindPrevious")->shortcut(), QKeySequence("Shift+F3"));
  EXPECT_EQ(main.Action("FileFind")->shortcut(), QKeySequence("Ctrl+F")) << "the design's key stays";
  FindInFile(main, "lamp");
  Settle();
  TStringForm* results = ActiveForm(main);
  ASSERT_NE(results, nullptr);
  ASSERT_EQ(results->windowTitle(), "Search Results for \"lamp\"");

  using TFront = std::pair<std::string, std::size_t>;
  struct TStep {
    Qt::KeyboardModifiers Modifiers;
    TFront Front;          // the window in front and its marks
    std::string Selected;  // the results' row
    std::string Status;    // "" when a row opened
  };
  const std::string atEnd = "The last result is open: Find Previous goes back.";
  const std::string atStart = "The first result is open: Find Next goes on.";
  const TStep steps[] = {
      {Qt::NoModifier, {"First question?", 1}, "First question?", ""},
      {Qt::NoModifier, {"Third question?", 1}, "Third question?", ""},
      {Qt::NoModifier, {"Fourth question?", 1}, "Fourth question?", ""},
      // No wrap: the last row stays open and the status bar says why.
      {Qt::NoModifier, {"Fourth question?", 1}, "Fourth question?", atEnd},
      {Qt::ShiftModifier, {"Third question?", 1}, "Third question?", ""},
      {Qt::ShiftModifier, {"First question?", 1}, "First question?", ""},
      {Qt::ShiftModifier, {"First question?", 1}, "First question?", atStart},
      {Qt::NoModifier, {"Third question?", 1}, "Third question?", ""},
  };
  int i = 0;
  for (const TStep& step : steps) {
    SCOPED_TRACE("step " + std::to_string(++i));
    main.statusBar()->clearMessage();
    Press(Qt::Key_F3, step.Modifiers);
    EXPECT_EQ(Front(main), step.Front);
    EXPECT_EQ(Selected(*results), step.Selected);
    if (!step.Status.empty()) {
      EXPECT_EQ(Status(), step.Status);
    }
  }
  // The second question, which does not hold the phrase, never opened.
  EXPECT_FALSE(WindowOpen(FileNode("Second question?")));

  // A click on a row moves the place Find Next goes on from.
  THunk* first = nullptr;
  for (const TLinkInfo& link : results->Control()->Links())
    if (link.Target->Text == "First question?") first = static_cast<THunk*>(link.Target);
  ASSERT_NE(first, nullptr);
  results->Control()->Activate(first);
  Settle();
  Press(Qt::Key_F3);
  EXPECT_EQ(Front(main), (TFront{"Third question?", 1}));
}

TEST_F(FindNext, WithoutASearchF3SaysSo) {
  TZEBMain& main = StartShown();
  main.OpenHintFile(Save("LAMP.ZEB", LampGame("Lamp Game")));
  Settle();
  main.Action("FileFindNext")->trigger();
  EXPECT_EQ(Status(), "There is no search to go on with: use Find in File or Find in All Hint Files first.");
  // Closing the results ends the search too.
  FindInFile(main, "lamp");
  Settle();
  ASSERT_NE(main.SearchResults(), nullptr);
  main.SearchResults()->CloseWindow();
  Settle();
  main.statusBar()->clearMessage();
  main.Action("FileFindPrevious")->trigger();
  EXPECT_EQ(Status(), "There is no search to go on with: use Find in File or Find in All Hint Files first.");
}

TEST_F(FindNext, InAllHintFilesF3OpensTheNextFileWithThePhraseMarked) {
  Save("A.ZEB", LampGame("Alpha"));
  Save("B.ZEB", LampGame("Beta"));
  TZEBMain& main = StartShown();
  main.OptionsRecord().InstallDir = Files.Path().string() + "/";
  Dialogs.Answers = {QString("under the bed")};
  main.FileFindAllClick();
  Settle();
  TStringForm* results = ActiveForm(main);
  ASSERT_NE(results, nullptr);
  // The commands the keys run (the progress box may still hold the
  // application's activation, and with it the keyboard).
  const auto next = [&main](bool back) {
    main.Action(back ? "FileFindPrevious" : "FileFindNext")->trigger();
    Settle();
  };

  next(false);
  EXPECT_EQ(main.CurrentFile(), (Files.Path() / "A.ZEB").string());
  EXPECT_EQ(Front(main), (std::pair<std::string, std::size_t>{"Third question?", 1}));
  next(false);
  EXPECT_EQ(main.CurrentFile(), (Files.Path() / "B.ZEB").string());
  EXPECT_EQ(Front(main), (std::pair<std::string, std::size_t>{"Third question?", 1}));
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(main.WindowArea()->subWindowList().contains(results->SubWindow()));
  next(true);
  EXPECT_EQ(main.CurrentFile(), (Files.Path() / "A.ZEB").string());
}

TEST_F(FindNext, TheFindBoxesOfferTheLastPhrasesAndKeepThemAcrossARestart) {
  {
    TZEBMain& main = StartShown();
    main.OpenHintFile(Save("LAMP.ZEB", LampGame("Lamp Game")));
    Settle();
    FindInFile(main, "lamp");
    FindInFile(main, "bed");
    FindInFile(main, "LAMP");  // the same phrase again moves to the front
    Dialogs.Answers = {QString("outside")};
    main.OptionsRecord().InstallDir = Files.Path().string() + "/";
    main.FileFindAllClick();
    Settle();
    ASSERT_EQ(Dialogs.TextsOffered.size(), 4u);
    EXPECT_EQ(Dialogs.TextsOffered[0], QStringList());
    EXPECT_EQ(Dialogs.TextsOffered[1], QStringList({"lamp"}));
    EXPECT_EQ(Dialogs.TextsOffered[2], QStringList({"bed", "lamp"}));
    EXPECT_EQ(Dialogs.TextsOffered[3], QStringList({"LAMP", "bed"})) << "Find in All Hint Files offers them too";
    // Cancelled: nothing is added.
    Dialogs.Answers = {std::nullopt};
    main.FileFindClick();
    main.close();
  }
  Main.reset();
  FlushDeletes();
  EXPECT_EQ(Settings().ReadIniString("ZEBWIN", "FindPhrases", "?"), "outside|LAMP|bed");
  {
    TZEBMain& main = StartShown();
    main.OpenHintFile(Save("LAMP.ZEB", LampGame("Lamp Game")));
    Settle();
    // The phrases came back with the settings.
    const std::size_t asked = Dialogs.TextsOffered.size();
    FindInFile(main, "word 1");
    ASSERT_EQ(Dialogs.TextsOffered.size(), asked + 1);
    EXPECT_EQ(Dialogs.TextsOffered.back(), QStringList({"outside", "LAMP", "bed"}));
    // Eleven more phrases: the Find box keeps the last ten.
    for (int i = 2; i <= 12; ++i) FindInFile(main, QString("word %1").arg(i));
    EXPECT_EQ(Dialogs.TextsOffered.back().front(), "word 11");
    EXPECT_EQ(Dialogs.TextsOffered.back().size(), static_cast<qsizetype>(MaxFindPhrases));
    EXPECT_EQ(main.OptionsRecord().FindPhrases.size(), MaxFindPhrases);
    EXPECT_EQ(main.OptionsRecord().FindPhrases.front(), "word 12");
    EXPECT_EQ(main.OptionsRecord().FindPhrases.back(), "word 3");
  }
}
