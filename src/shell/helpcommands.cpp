// Open Hints by Title, Download New Hints, Set Options, and the Help menu's
// web site, contact and About commands.

#include <QDesktopServices>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QUrl>

#include "dialogs/dialogs.h"
#include "display/stringcontrol.h"
#include "display/verboseform.h"
#include "downloader/updateform.h"
#include "settings/homefolder.h"
#include "settings/optionsform.h"
#include "settings/qtvalues.h"
#include "shell/about.h"
#include "shell/focusreturn.h"
#include "shell/main.h"
#include "settings/productinfo.h"

void TZEBMain::FileVerboseClick() {
  Results.ShowTitles(Options.InstallDir);
}

void TZEBMain::FileDownloadClick() {
  // The destructor hands the focus back after the dialog has closed and the titles have been
  // listed again.
  const TFocusReturn focusBack;
  RunDownloadDialog(this, Options, Dialogs(), THomeFolder::UpdateListFile());
  // New files show in an open by-title window at once.
  Results.ListTitlesAgain();
}

void TZEBMain::OptionsSetClick() {
  const TFocusReturn focusBack;
  // Only a change of look re-lays out the open hint windows.
  if (RunOptionsDialog(this, Options, Dialogs()).ChangedLook) RelayoutHintWindows();
}

void TZEBMain::RelayoutHintWindows() {
  for (QMdiSubWindow* window : Area->subWindowList()) {
    // Subwindows that hold no TStringForm are left as they are.
    auto* form = qobject_cast<TStringForm*>(window->widget());
    if (form == nullptr) continue;
    QWidget* view = form->ScrollBox()->viewport();
    QPalette palette = view->palette();
    // The background colour goes on the viewport's Window role, which fills the visible area.
    palette.setColor(QPalette::Window, ToQColor(Options.WindowBackColor));
    view->setPalette(palette);
    // The text is wrapped again before the repaint, so the new options take effect.
    form->Control()->WrapText();
    form->Control()->update();
    view->update();
  }
}

void TZEBMain::HelpWebClick() {
  // The browser that opens keeps the keyboard; only the message gives it back.
  if (QDesktopServices::openUrl(QUrl(ProductWebSite))) return;
  const TFocusReturn focusBack;
  Dialogs().Message(this, "Error connecting to ZEB web site",
                    QString("This program was unable to find your web browser or was unable to establish an Internet "
                            "connection.  To reach the ZEB web site manually, you should start your web browser and "
                            "enter the address ") +
                        ProductWebSite,
                    TDialogs::TIcon::None);
}

void TZEBMain::HelpContactClick() {
  const TFocusReturn focusBack;
  TContactForm contact(this);
  // The dialog runs modally, and the focus comes back when the function returns.
  contact.exec();
}

void TZEBMain::HelpAboutClick() {
  const TFocusReturn focusBack;
  TAboutForm about(this);
  about.exec();
}
