// Ctrl+C and Edit > Copy in the main window: the text selected in the
// active hint window when there is some, else the whole window as Copy to
// Clipboard copies it; Copy to Clipboard itself always copies the whole
// window.

#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "shell/mainfixture.h"

namespace {

// One way of copying and what it must put on the clipboard. Selected selects the first seven
// characters before the copy.
struct TCopyCase {
  const char* Name;
  bool Selected;  // "Chapter" selected first
  std::function<void(TZEBMain&)> Copy;
  bool CopiesTheSelection;
};

// Lets gtest print a case by its name rather than by its bytes.
void PrintTo(const TCopyCase& c, std::ostream* out) { *out << c.Name; }

class CopyKeys : public MainWindowTest, public ::testing::WithParamInterface<TCopyCase> {};

// Sends Ctrl+C to whichever widget has focus and fails at once if none has. Settle lets the copy
// finish before the clipboard is read.
void CtrlC(TZEBMain&) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
  Settle();
}

TEST_P(CopyKeys, CopyTheSelectionOrTheWholeWindow) {
  const TCopyCase& c = GetParam();
  TZEBMain& main = StartShown();
  main.OpenHintFile(SaveGame());
  Settle();
  QMdiSubWindow* active = main.findChild<QMdiArea*>()->activeSubWindow();
  ASSERT_NE(active, nullptr);
  auto* form = qobject_cast<TStringForm*>(active->widget());
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  control->setFocus();
  Settle();
  ASSERT_EQ(QApplication::focusWidget(), control);
  // Characters 0 to 6 are "Chapter", the start of "Chapter One".
  if (c.Selected) control->SelectText(0, 7);

  // Seeds the clipboard, so a copy that does nothing fails either check below.
  QApplication::clipboard()->setText("before");
  c.Copy(main);
  const QString copied = QApplication::clipboard()->text();
  if (c.CopiesTheSelection) {
    EXPECT_EQ(copied, "Chapter");
  } else {
    EXPECT_EQ(copied, control->ContentsText());
    EXPECT_TRUE(copied.startsWith("Chapter One\r\n")) << copied.toStdString();
  }
}

// Only the Copy to Clipboard case has a selection and still expects the whole window. The last
// lambda names each case after its Name field.
INSTANTIATE_TEST_SUITE_P(
    Commands, CopyKeys,
    ::testing::Values(TCopyCase{"CtrlCWithASelection", true, CtrlC, true},
                      TCopyCase{"CtrlCWithout", false, CtrlC, false},
                      TCopyCase{"EditCopyWithASelection", true,
                                [](TZEBMain& main) { main.Action("EditCopy")->trigger(); }, true},
                      TCopyCase{"EditCopyWithout", false, [](TZEBMain& main) { main.Action("EditCopy")->trigger(); },
                                false},
                      TCopyCase{"CopyToClipboardWithASelection", true,
                                [](TZEBMain& main) { main.Action("WindowsCopy")->trigger(); }, false}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
