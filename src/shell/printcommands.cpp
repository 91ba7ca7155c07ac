// Print File, Printer Setup, Print Help File, and the window commands Save
// Window, Print Window and Copy to Clipboard of the active hint window, and
// Edit > Copy.

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

#include "dialogs/dialogs.h"
#include "display/hunkprintout.h"
#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "model/hunk.h"
#include "shell/focusreturn.h"
#include "shell/main.h"

void TZEBMain::FilePrintClick() {
  const TFocusReturn focusBack;
  if (THunk* root = FileRoot()) RunPrintJob(Display, *root, "Hints for " + root->GetText(), this);
}

void TZEBMain::FilePrinterSetupClick() {
  const TFocusReturn focusBack;
  Printing.Ask(this);
}

void TZEBMain::HelpPrintClick() {
  const TFocusReturn focusBack;
  THunk* root = HelpRoot();
  if (root == nullptr) {
    Dialogs().Message(this, "Error", NoHelpFile, TDialogs::TIcon::None);
    return;
  }
  // The index and everything under it; a help file without an index prints whole.
  THunk* index = root->FindByTitle("Help File Index");
  RunPrintJob(Display, index != nullptr ? *index : *root, "ZEBWIN Documentation", this);
}

TStringControl* TZEBMain::ActiveControl() const {
  QMdiSubWindow* active = Area->activeSubWindow();
  auto* form = active != nullptr ? qobject_cast<TStringForm*>(active->widget()) : nullptr;
  return form != nullptr ? form->Control() : nullptr;
}

void TZEBMain::WindowsSaveClick() {
  const TFocusReturn focusBack;
  if (TStringControl* control = ActiveControl()) control->SaveContents();
}

void TZEBMain::WindowsPrintClick() {
  const TFocusReturn focusBack;
  if (TStringControl* control = ActiveControl()) control->PrintContents();
}

void TZEBMain::WindowsCopyClick() {
  if (TStringControl* control = ActiveControl()) control->CopyContents();
}

void TZEBMain::EditCopyClick() {
  TStringControl* control = ActiveControl();
  if (control == nullptr) return;
  if (control->HasSelection()) {
    control->CopySelection();
  } else {
    control->CopyContents();
  }
}
