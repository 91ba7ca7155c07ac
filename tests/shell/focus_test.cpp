// The window the user works in keeps the keyboard after every box and
// dialog the reader puts up over it: the same child window stays in front,
// the same widget of it has the focus, and Space goes on revealing hints.

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "display/verboseform.h"
#include "downloader/updateform.h"
#include "model/metatexthunk.h"
#include "shell/mainfixture.h"

namespace {

// How a real modal dialog that the command puts up is closed.
enum class TClose { NoDialog, Reject, Accept };

// Closes the next modal dialog once it is up: the download dialog with its
// Close button once it has settled, any other with OK or Cancel. A dialog
// that never settles is shut after a few seconds, so that the test fails
// instead of waiting.
class TDialogCloser {
 public:
  explicit TDialogCloser(TClose how) : How(how) {
    if (How == TClose::NoDialog) return;
    QObject::connect(&Poll, &QTimer::timeout, [this] { Look(); });
    Poll.start(10);
  }
  bool Closed() const { return How == TClose::NoDialog || Done; }

 private:
  void Look() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* update = qobject_cast<TUpdateForm*>(dialog);
    if (update != nullptr && !update->UpdateButton->isEnabled() && ++Looks < 500) return;
    Poll.stop();
    Done = true;
    if (update != nullptr && update->UpdateButton->isEnabled()) {
      update->CloseButton->click();
    } else if (How == TClose::Accept) {
      dialog->accept();
    } else {
      dialog->reject();
    }
  }

  TClose How;
  QTimer Poll;
  int Looks = 0;
  bool Done = false;
};

struct TFocusCase {
  const char* Name;
  TClose Close;
  // Queues the scripted answers and runs the command.
  std::function<void(TZEBMain& main, TScriptedDialogs& dialogs)> Run;
  // Works in the by-title window instead of a hint window.
  bool InTitlesWindow = false;
};

void Trigger(TZEBMain& main, const char* action) { main.Action(action)->trigger(); }

class Focus : public MainWindowTest {
 protected:
  // The reader with the game open, the user working in a question's window
  // below the top window, one hint revealed.
  QWidget* WorkInQuestion(TZEBMain& main) {
    main.OpenHintFile(SaveGame());
    Settle();
    THunk* question = FileNode("Where is the key?");
    question->Open(main.Context());
    Settle();
    auto* form = qobject_cast<TStringForm*>(main.WindowArea()->activeSubWindow()->widget());
    EXPECT_EQ(form->Node(), question);
    Press(Qt::Key_Space);
    return QApplication::focusWidget();
  }
};

TEST_F(Focus, EveryBoxAndDialogLeavesTheWorkingWindowInFrontWithTheKeyboard) {
  const TFocusCase cases[] = {
      {"Print Window, Print", TClose::NoDialog,
       [](TZEBMain&, TScriptedDialogs&) { MainWindowTest::Press(Qt::Key_P, Qt::ControlModifier); }},
      {"Print Window, Cancel", TClose::NoDialog,
       [](TZEBMain&, TScriptedDialogs& dialogs) {
         dialogs.PrintAnswers = {std::nullopt};
         MainWindowTest::Press(Qt::Key_P, Qt::ControlModifier);
       }},
      {"Print File", TClose::NoDialog, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "FilePrint"); }},
      {"Print Help File", TClose::NoDialog, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "HelpPrint"); }},
      {"Printer Setup", TClose::NoDialog, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "FilePrinterSetup"); }},
      {"Find in File, Cancel", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {std::nullopt};
         Trigger(main, "FileFind");
       }},
      {"Find in File, nothing found: a message box", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {QString("no such words")};
         Trigger(main, "FileFind");
       }},
      {"Find in All Hint Files, Cancel", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {std::nullopt};
         Trigger(main, "FileFindAll");
       }},
      {"Open, Cancel", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {std::nullopt};
         Trigger(main, "FileOpen");
       }},
      {"Save Window, Cancel", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {std::nullopt};
         Trigger(main, "WindowsSave");
       }},
      {"Decode to Text, Cancel", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {std::nullopt};
         Trigger(main, "FileDecode");
       }},
      {"More Windows, Cancel", TClose::NoDialog, [](TZEBMain& main, TScriptedDialogs&) { main.MoreWindowsClick(); }},
      {"Set Options, Cancel", TClose::Reject, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "OptionsSet"); }},
      {"Set Options, OK", TClose::Accept, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "OptionsSet"); }},
      {"About", TClose::Reject, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "HelpAbout"); }},
      {"Contact Information", TClose::Reject,
       [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "HelpContact"); }},
      {"Download New Hints", TClose::Reject, [](TZEBMain& main, TScriptedDialogs&) { Trigger(main, "FileDownload"); }},
      {"by title: Select a Folder, Cancel", TClose::NoDialog,
       [](TZEBMain& main, TScriptedDialogs& dialogs) {
         dialogs.Answers = {std::nullopt};
         main.TitlesWindow()->HintButtonClick();
       },
       true},
  };
  for (const TFocusCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Main.reset();
    FlushDeletes();
    Dialogs.Asked.clear();
    TZEBMain& main = StartShown();
    // Every print goes into a PDF; the download dialog reads no list.
    main.PrintSetup().setOutputFormat(QPrinter::PdfFormat);
    main.PrintSetup().setOutputFileName(QString::fromStdString((Files.Path() / "printed.pdf").string()));
    main.OptionsRecord().SkipUpdateBeforeDownload = true;
    main.OptionsRecord().SkipUpdateAfterDownload = true;
    main.OptionsRecord().InstallDir = Files.Path().string() + "/";
    QWidget* focus = WorkInQuestion(main);
    if (c.InTitlesWindow) {
      Trigger(main, "FileVerbose");
      Settle();
      focus = QApplication::focusWidget();
    }
    QMdiSubWindow* working = main.WindowArea()->activeSubWindow();
    ASSERT_NE(working, nullptr);
    ASSERT_NE(focus, nullptr);
    ASSERT_TRUE(working->isAncestorOf(focus));

    TDialogCloser closer(c.Close);
    c.Run(main, Dialogs);
    Settle();
    EXPECT_TRUE(closer.Closed()) << "the dialog did not come up";
    EXPECT_FALSE(Dialogs.Asked.empty() && c.Close == TClose::NoDialog) << "nothing was asked";
    EXPECT_EQ(QApplication::activeWindow(), &main);
    EXPECT_EQ(main.WindowArea()->activeSubWindow(), working)
        << "in front: " << (main.WindowArea()->activeSubWindow() != nullptr
                                ? main.WindowArea()->activeSubWindow()->windowTitle().toStdString()
                                : std::string("nothing"));
    EXPECT_EQ(QApplication::focusWidget(), focus);
    if (!c.InTitlesWindow) {
      // Space reveals the next hint of the working window.
      auto* hints = dynamic_cast<TMetaTextHunk*>(FileNode("Where is the key?"));
      const int shown = hints->HintsShown;
      if (QApplication::focusWidget() != nullptr) Press(Qt::Key_Space);
      EXPECT_EQ(hints->HintsShown, shown + 1);
    }
  }
}

}  // namespace
