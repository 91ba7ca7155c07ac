// Set Options: the dialog's pages and controls on a working copy, OK and
// Cancel, which windows repaint; the download dialog's entry point; and the
// Help menu's About and Contact boxes and web-site command.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "settings/optionsform.h"
#include "settings/qtvalues.h"
#include "shell/about.h"
#include "shell/mainfixture.h"
#include "settings/productinfo.h"

namespace {

// Looks a child up by object name and records a non-fatal failure naming it when none is found;
// the null pointer is still returned, so the test goes on after the failure is logged.
template <typename T>
T* Child(QWidget& parent, const char* name) {
  T* child = parent.findChild<T*>(name);
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Reads the whole file as raw bytes so that two reads can be compared exactly; when the file
// cannot be opened the stream fails at once and the result is an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OptionsDialog : public MainWindowTest {
 protected:
  // The main window shown with the game's top window open.
  TZEBMain& StartWithWindow() {
    // The main window is sized and shown before the file opens, and it settles afterwards, so the
    // caller finds the file's top window already in the window area.
    TZEBMain& main = Start();
    main.resize(900, 700);
    main.show();
    main.OpenHintFile(SaveGame());
    Settle();
    return main;
  }
  // Runs Set Options; act works the dialog while it is up and closes it.
  static void RunOptions(TZEBMain& main, const std::function<void(TOptionsForm&)>& act) {
    // Set Options runs modally inside trigger(), so act is queued on a zero timer and runs from
    // the dialog's own event loop; act must close the dialog or trigger() never returns. The
    // ASSERT only leaves the lambda, not the test.
    QTimer::singleShot(0, [act] {
      auto* form = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr) << "no Set Options dialog";
      act(*form);
    });
    main.Action("OptionsSet")->trigger();
  }
  static QColor ViewColor(TZEBMain& main) {
    // Takes the first child in the window area, which after StartWithWindow is the file's top
    // window, and reads the pixel three in from the viewport's bottom-right corner as the
    // background the window is painted with.
    auto* form = qobject_cast<TStringForm*>(main.WindowArea()->subWindowList().front()->widget());
    QWidget* view = form->ScrollBox()->viewport();
    return view->grab().toImage().pixelColor(view->width() - 3, view->height() - 3);
  }
};

TEST_F(OptionsDialog, PagesAndControlsShowTheRecord) {
  TOptions record;
  // Weight 700 here is what the bold check on the label relies on below.
  record.MainFont = TextToFont("Arial,24,700,1");
  record.FixedFont = TextToFont("Courier New,9,400,0");
  record.InstallDir = "/hints/";
  record.ProxyOn = false;
  record.ProxyIP = "10.0.0.1";
  record.ProxyPort = "3128";
  record.SkipUpdateAfterDownload = true;
  TOptions working = record;
  // The form edits working in place. Dialogs scripts the answers the form's font, colour and
  // folder pickers get, and it records each request in Asked.
  TOptionsForm form(nullptr, working, Dialogs);
  EXPECT_EQ(form.windowTitle(), "Set Options");
  ASSERT_EQ(form.PageControl->count(), 4);
  EXPECT_EQ(form.PageControl->tabText(0), "Display");
  EXPECT_EQ(form.PageControl->tabText(1), "Downloading");
  EXPECT_EQ(form.PageControl->tabText(2), "Hints");
  EXPECT_EQ(form.PageControl->tabText(3), "Messages");
  EXPECT_EQ(form.PageControl->currentIndex(), 0);

  // The font label: the font itself at 9 points, captioned with its size.
  QLabel* prop = Child<QLabel>(form, "PropFontLabel");
  // The caption and the label's own font differ: the caption carries the stored 24 pt, while the
  // label is drawn at 9 points in the same face.
  EXPECT_EQ(prop->text(), "Arial, 24 pt");
  EXPECT_EQ(prop->font().pointSize(), 9);
  EXPECT_TRUE(prop->font().bold());
  EXPECT_EQ(Child<QLabel>(form, "MonoFontLabel")->text(), "Courier New, 9 pt");
  EXPECT_EQ(Child<QLineEdit>(form, "InstallDirEdit")->text(), "/hints/");
  // The folder edit is not enabled for typing; the folder is changed through
  // InstallDirButtonClick, as a later test shows.
  EXPECT_FALSE(Child<QLineEdit>(form, "InstallDirEdit")->isEnabled());
  // The proxy box unticked: its edits cannot be changed but keep their values.
  EXPECT_FALSE(Child<QLineEdit>(form, "ProxyIPMaskEdit")->isEnabled());
  EXPECT_EQ(Child<QLineEdit>(form, "ProxyIPMaskEdit")->text(), "10.0.0.1");
  // Ticking and unticking the proxy box changes the edits' enabled state at once, before any
  // accept.
  Child<QCheckBox>(form, "ProxyCheckBox")->setChecked(true);
  EXPECT_TRUE(Child<QLineEdit>(form, "ProxyPortEdit")->isEnabled());
  Child<QCheckBox>(form, "ProxyCheckBox")->setChecked(false);
  EXPECT_FALSE(Child<QLineEdit>(form, "ProxyPortEdit")->isEnabled());
  // The message boxes are ticked when the reminder shows.
  EXPECT_TRUE(Child<QCheckBox>(form, "SkipUpdateBeforeDownloadCheckBox")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(form, "SkipUpdateAfterDownloadCheckBox")->isChecked());
  EXPECT_EQ(Child<QCheckBox>(form, "SkipUpdateAfterDownloadCheckBox")->text(),
            "Remind me to close my Internet connection after downloading");

  // Closing writes the boxes and texts into the working copy.
  Child<QCheckBox>(form, "SkipUpdateBeforeDownloadCheckBox")->setChecked(false);
  Child<QCheckBox>(form, "CountingCheckBox")->setChecked(false);
  // accept() copies the controls into working. The proxy address and port are kept as they are
  // even though the proxy box is unticked, and the unticked Counting box clears Counting.
  form.accept();
  EXPECT_TRUE(working.SkipUpdateBeforeDownload) << "unticking a reminder sets its skip flag";
  EXPECT_TRUE(working.SkipUpdateAfterDownload);
  EXPECT_FALSE(working.Counting);
  EXPECT_FALSE(working.ProxyOn);
  EXPECT_EQ(working.ProxyIP, "10.0.0.1");
  EXPECT_EQ(working.ProxyPort, "3128");
}

// The font dialog hands back the face the system shows for a stored one it
// lacks ("Liberation Sans" for "Arial"). Changing only the size keeps the
// stored face; picking another family stores that family.
TEST_F(OptionsDialog, ChangingOnlyTheSizeKeepsTheStoredFace) {
  TOptions working;
  working.MainFont = TextToFont("Arial,10,400,0");
  working.FixedFont = TextToFont("Courier New,9,400,0");
  TOptionsForm form(nullptr, working, Dialogs);
  // These are the families the system actually matches for the two stored faces. Where Arial is
  // not installed, the first differs from "Arial", and the scripted font dialog hands this matched
  // family back.
  const QString shownForArial = QFontInfo(QFont("Arial")).family();
  const QString shownForCourier = QFontInfo(QFont("Courier New")).family();
  // The answers are used in order, one for each button click below.
  Dialogs.FontAnswers = {QFont(shownForArial, 14), QFont(shownForCourier, 11), QFont(shownForCourier, 12)};
  form.PropFontButtonClick();
  // The answer's family equals the one matched for Arial and only the size changed, so the form
  // keeps "Arial" and takes 14. The matched family is streamed into the failure text to show what
  // the system chose.
  EXPECT_EQ(working.MainFont, (TFontSpec{"Arial", 14, false, false})) << shownForArial.toStdString();
  EXPECT_EQ(Child<QLabel>(form, "PropFontLabel")->text(), "Arial, 14 pt");
  form.MonoFontButtonClick();
  EXPECT_EQ(working.FixedFont, (TFontSpec{"Courier New", 11, false, false})) << shownForCourier.toStdString();
  form.PropFontButtonClick();
  // The third answer counts as another family only when the two matched faces differ; if both
  // stored names map to one face, the pick would look like keeping the face, so the check is
  // skipped.
  if (shownForCourier != shownForArial) {
    EXPECT_EQ(working.MainFont, (TFontSpec{shownForCourier.toStdString(), 12, false, false})) << "another family";
  }
}

// A stored face that is not installed: the dialog names the face that is
// used in its place and says that it stands in; an installed face has no note.
TEST_F(OptionsDialog, AFontThatIsNotInstalledNamesTheOneThatStandsIn) {
  // Whatever family the system matches for "Sans Serif" is installed by construction, which gives
  // the case that has no note.
  const QString installed = QFontInfo(QFont("Sans Serif")).family();
  struct TCase {
    std::string Face;
    bool Missing;
  };
  // Arial's case is settled at run time: it counts as missing exactly when the system matches
  // another family for it.
  const TCase cases[] = {{"No Such Face Anywhere", true},
                         {"Arial", QFontInfo(QFont("Arial")).family() != "Arial"},
                         {installed.toStdString(), false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Face);
    TOptions working;
    working.MainFont = TFontSpec{c.Face, 10, false, false};
    working.FixedFont = TFontSpec{installed.toStdString(), 9, false, false};
    TOptionsForm form(nullptr, working, Dialogs);
    QLabel* note = Child<QLabel>(form, "PropFontNote");
    const QString used = QFontInfo(MakeFont(working.MainFont)).family();
    if (c.Missing) {
      EXPECT_EQ(note->text(), QString::fromStdString(c.Face) + " is not installed: " + used + " stands in for it.");
      EXPECT_FALSE(note->isHidden());
    } else {
      EXPECT_TRUE(note->text().isEmpty()) << note->text().toStdString();
      EXPECT_TRUE(note->isHidden());
    }
    // MonoFontNote stays hidden in every case because the fixed font is always the installed face.
    EXPECT_TRUE(Child<QLabel>(form, "MonoFontNote")->isHidden());
    // Choosing another installed family takes the note away (the stand-in
    // handed back unchanged is no choice: the stored face stays).
    const QString other = QFontInfo(QFont("Monospace")).family();
    if (other == used) continue;
    Dialogs.FontAnswers = {QFont(other, 12)};
    form.PropFontButtonClick();
    EXPECT_TRUE(note->isHidden()) << other.toStdString();
  }
}

TEST_F(OptionsDialog, FontColourAndFolderButtonsChangeTheCopyAtOnce) {
  TOptions working;
  working.MainFont = TextToFont("Arial,10,400,0");
  working.InstallDir = "/hints/";
  TOptionsForm form(nullptr, working, Dialogs);
  QFont chosen("Courier New", 14);
  chosen.setItalic(true);
  // std::nullopt is how the scripted font dialog answers Cancel; it is used by the second click.
  Dialogs.FontAnswers = {chosen, std::nullopt};
  form.PropFontButtonClick();
  // The chosen font's italic flag ends up in the spec's last field.
  EXPECT_EQ(working.MainFont, (TFontSpec{"Courier New", 14, false, true}));
  EXPECT_EQ(Child<QLabel>(form, "PropFontLabel")->text(), "Courier New, 14 pt");
  form.PropFontButtonClick();  // cancelled: unchanged
  EXPECT_EQ(working.MainFont.Size, 14);

  Dialogs.ColorAnswers = {QColor(0x12, 0x34, 0x56)};
  form.BackColorButtonClick();
  // The colour is stored with red in the low byte: red 0x12, green 0x34 and blue 0x56 pack as
  // 0x563412.
  EXPECT_EQ(working.WindowBackColor, 0x563412u);
  EXPECT_EQ(Child<QLabel>(form, "BackColorPanel")->palette().color(QPalette::Window), QColor(0x12, 0x34, 0x56));

  struct TCase {
    const char* Chosen;
    const char* Stored;
  };
  // A trailing slash is added only when it is missing: "/srv/hints" is stored as "/srv/hints/",
  // while "/srv/hints/" and "/" already end in one and are stored as chosen.
  for (const TCase& c : {TCase{"/srv/hints", "/srv/hints/"}, TCase{"/srv/hints/", "/srv/hints/"}, TCase{"/", "/"}}) {
    Dialogs.Answers = {QString(c.Chosen)};
    form.InstallDirButtonClick();
    EXPECT_EQ(working.InstallDir, c.Stored);
    EXPECT_EQ(Child<QLineEdit>(form, "InstallDirEdit")->text(), c.Stored);
  }
  // Asked logs every request made to Dialogs; the last entry is the third folder pick, whose kind,
  // caption and prompt are checked here.
  const auto& asked = Dialogs.Asked.back();
  EXPECT_EQ(asked.Kind, "folder");
  EXPECT_EQ(asked.Caption, "Browse for Folder");
  EXPECT_EQ(asked.Text, "Select the new default folder for ZEB hint files.");
}

TEST_F(OptionsDialog, CancelLeavesTheRecordTheWindowsAndTheSettingsFileAlone) {
  TZEBMain& main = StartWithWindow();
  // The record, the exact bytes of the settings file and the sampled background are all taken
  // before the dialog, so each can be compared after Cancel.
  const TOptions before = main.OptionsRecord();
  const std::string ini = ReadFile(THomeFolder::SettingsFile());
  const QColor colour = ViewColor(main);
  Dialogs.ColorAnswers = {QColor(255, 0, 0)};
  Dialogs.FontAnswers = {QFont("Courier New", 20)};
  // Both pickers change the dialog's working copy, and then reject() throws that copy away.
  RunOptions(main, [](TOptionsForm& form) {
    form.BackColorButtonClick();
    form.PropFontButtonClick();
    form.reject();
  });
  Settle();
  EXPECT_EQ(main.OptionsRecord().WindowBackColor, before.WindowBackColor);
  EXPECT_EQ(main.OptionsRecord().MainFont, before.MainFont);
  EXPECT_EQ(ReadFile(THomeFolder::SettingsFile()), ini);
  EXPECT_EQ(ViewColor(main), colour);
}

TEST_F(OptionsDialog, OkRepaintsTheWindowsOnlyWhenTheLookChanged) {
  TZEBMain& main = StartWithWindow();
  auto* form = qobject_cast<TStringForm*>(main.WindowArea()->subWindowList().front()->widget());
  // LayoutCount counts how often the top window's control has been laid out; comparing it before
  // and after an OK tells whether the window was laid out again.
  const int layouts = form->Control()->LayoutCount();
  const std::string ini = ReadFile(THomeFolder::SettingsFile());

  RunOptions(main, [](TOptionsForm& dialog) {
    Child<QCheckBox>(dialog, "CountingCheckBox")->setChecked(false);
    dialog.accept();
  });
  Settle();
  EXPECT_FALSE(main.OptionsRecord().Counting);
  EXPECT_EQ(form->Control()->LayoutCount(), layouts) << "a change of Counting laid a window out again";
  // The settings file is still byte-identical after OK, so saving options is not the dialog's job.
  EXPECT_EQ(ReadFile(THomeFolder::SettingsFile()), ini) << "the dialog writes no settings file";

  // A new background does lay the window out again. The colour (0, 160, 0) packs as 0x00A000, with
  // green in the middle byte.
  Dialogs.ColorAnswers = {QColor(0, 160, 0)};
  RunOptions(main, [](TOptionsForm& dialog) {
    dialog.BackColorButtonClick();
    dialog.accept();
  });
  Settle();
  EXPECT_EQ(main.OptionsRecord().WindowBackColor, 0x00A000u);
  EXPECT_GT(form->Control()->LayoutCount(), layouts);
  EXPECT_EQ(ViewColor(main), QColor(0, 160, 0)) << "the window shows the new background";
}

TEST_F(OptionsDialog, TheDownloadDialogsEntryShowsOnlyTheDownloadingPage) {
  TOptions record;
  record.InstallDir = "/old/";
  record.Counting = true;
  // "/new" has no trailing slash, so it is stored as "/new/".
  Dialogs.Answers = {QString("/new")};
  // RunDownloadingOptions is modal as well, so the checks are queued on a zero timer to run while
  // the dialog is up.
  QTimer::singleShot(0, [] {
    auto* form = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->PageControl->count(), 1);
    EXPECT_EQ(form->PageControl->tabText(0), "Downloading");
    // On the single page the Counting box is never created, so findChild returns null.
    EXPECT_EQ(form->findChild<QCheckBox*>("CountingCheckBox"), nullptr);
    form->InstallDirButtonClick();
    form->findChild<QLineEdit*>("ProxyPortEdit")->setText("8080");
    form->accept();
  });
  // It returns true when the dialog is accepted and writes the single page's fields into record.
  EXPECT_TRUE(RunDownloadingOptions(nullptr, record, Dialogs));
  EXPECT_EQ(record.InstallDir, "/new/");
  EXPECT_EQ(record.ProxyPort, "8080");
  EXPECT_TRUE(record.Counting) << "settings of the hidden pages are kept";

  // Closing the window, rather than pressing OK, counts as not accepted, so the call returns
  // false.
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
  EXPECT_FALSE(RunDownloadingOptions(nullptr, record, Dialogs));
}

// A proxy address or port that the network library would misread is
// refused on OK with a message naming the field, and the dialog stays open;
// with the proxy box unticked the values are not used and stay as typed.
TEST_F(OptionsDialog, AProxyThatCannotBeUsedKeepsTheDialogOpen) {
  struct TCase {
    std::string Host;
    std::string Port;
    // An empty Field means the values are accepted; otherwise it names the field that the refusal
    // message must quote.
    const char* Field;  // "" when accepted
  };
  // Accepted: a host name, IPv4, bracketed IPv6 and an empty port. Refused hosts: userinfo or
  // percent escapes, spaces, an empty host, an octet over 255, a host with a port, an unclosed
  // bracket, a scheme, and an over-long value. Refused ports: 0, 65536, trailing letters and a
  // negative number.
  const TCase cases[] = {
      {"proxy.example.com", "3128", ""},
      {"10.0.0.1", "80", ""},
      {"[::1]", "8080", ""},
      {"[2001:db8::7]", "65535", ""},
      {"localhost", "", ""},
      {"user:pa%0d%0aX@127.0.0.1", "3128", "Server IP Address"},
      {"user@10.0.0.1", "3128", "Server IP Address"},
      {" 10.0.0.1", "80", "Server IP Address"},
      {"proxy example", "80", "Server IP Address"},
      {"", "80", "Server IP Address"},
      {"999.1.1.1", "80", "Server IP Address"},
      {"10.0.0.1:80", "", "Server IP Address"},
      {"[::1", "80", "Server IP Address"},
      {"http://proxy/", "80", "Server IP Address"},
      {std::string(200, 'x') + "@proxy", "80", "Server IP Address"},
      {"10.0.0.1", "0", "Port"},
      {"10.0.0.1", "65536", "Port"},
      {"10.0.0.1", "80x", "Port"},
      {"10.0.0.1", "-1", "Port"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("\"" + c.Host + "\" port \"" + c.Port + "\"");
    TOptions working;
    // Old values are seeded so that a refusal can be seen to leave the record untouched.
    working.ProxyIP = "old.example";
    working.ProxyPort = "1";
    TOptionsForm form(nullptr, working, Dialogs);
    // Shown so that isVisible() reports whether accept() closed the form.
    form.show();
    Child<QCheckBox>(form, "ProxyCheckBox")->setChecked(true);
    Child<QLineEdit>(form, "ProxyIPMaskEdit")->setText(QString::fromStdString(c.Host));
    Child<QLineEdit>(form, "ProxyPortEdit")->setText(QString::fromStdString(c.Port));
    // Cleared so that requests from earlier cases do not count in the message checks.
    Dialogs.Asked.clear();
    form.accept();
    if (std::string(c.Field).empty()) {
      EXPECT_FALSE(form.isVisible());
      EXPECT_EQ(form.result(), QDialog::Accepted);
      EXPECT_TRUE(Messages().empty());
      EXPECT_EQ(working.ProxyIP, c.Host);
      EXPECT_EQ(working.ProxyPort, c.Port);
      continue;
    }
    EXPECT_TRUE(form.isVisible()) << "the dialog closed";
    EXPECT_EQ(working.ProxyIP, "old.example") << "nothing is kept yet";
    ASSERT_EQ(Messages().size(), 1u);
    const std::string text = Messages()[0].Text.toStdString();
    EXPECT_EQ(Messages()[0].Caption, "Set Options");
    // rfind at position 0 tests for a prefix: the text must begin with The proxy server's
    // "<field>" followed by the quoted value.
    EXPECT_EQ(text.rfind(std::string("The proxy server's \"") + c.Field + "\" \"", 0), 0u) << text;
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "one line";
    // The 200-character host is cut so the whole message stays under 320 characters.
    EXPECT_LT(text.size(), 320u) << "a long value is cut";
    // A refusal turns the form to the Downloading page, where the proxy fields are.
    EXPECT_EQ(form.PageControl->currentWidget()->objectName(), "DownloadingTabSheet");
    // Cancel still closes it.
    form.reject();
    EXPECT_FALSE(form.isVisible());
  }

  // Unticked, the proxy is not used: what was typed is kept without a word.
  TOptions working;
  TOptionsForm form(nullptr, working, Dialogs);
  form.show();
  Child<QLineEdit>(form, "ProxyIPMaskEdit")->setText("user@10.0.0.1");
  Dialogs.Asked.clear();
  form.accept();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(working.ProxyIP, "user@10.0.0.1");
  EXPECT_FALSE(working.ProxyOn);
}

// ---- the Help menu ------------------------------------------------------------------

// The boxes keep their standard 96-dpi places scaled to the screen; where a
// text needs more room in this font, its label and the box grow, and the OK
// button stays centred under it (every text whole is WholeTexts' part).
TEST_F(OptionsDialog, AboutAndContactShowTheirTextsAt96DpiSizesScaledToTheScreen) {
  // The left edge must match exactly, while the top, width and height may only grow, so a label
  // can grow down and to the right but not to the left.
  const auto atLeast = [](const QRect& got, const QRect& standard) {
    EXPECT_EQ(got.topLeft().x(), standard.left());
    EXPECT_GE(got.top(), standard.top());
    EXPECT_GE(got.width(), standard.width());
    EXPECT_GE(got.height(), standard.height());
  };
  // The OK button keeps its exact scaled size and is centred to within one pixel, which allows for
  // integer halving, and its bottom stays inside the box.
  const auto centredOk = [](QDialog& box, int width, int height) {
    const QRect ok = Child<QPushButton>(box, "OKButton")->geometry();
    EXPECT_EQ(ok.size(), QSize(width, height));
    EXPECT_NEAR(ok.x(), (box.width() - ok.width()) / 2, 1);
    EXPECT_LE(ok.bottom(), box.height());
  };
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    // Scales 96-dpi pixels with integer division: at 192 dpi, 341 becomes 682 and 179 becomes 358.
    const auto at = [dpi](int pixels) { return pixels * dpi / 96; };
    TAboutForm about(nullptr, dpi);
    EXPECT_EQ(about.windowTitle(), "ZEB Reader For Windows");
    EXPECT_GE(about.width(), at(341));
    EXPECT_GE(about.height(), at(179));
    QLabel* name = Child<QLabel>(about, "ProductName");
    EXPECT_EQ(name->text(), "ZEB Reader for Windows\nVersion 4.50\n(20 September 2000)");
    // The label's position is exact; only its size may grow.
    EXPECT_EQ(name->pos(), QPoint(at(126), at(16)));
    atLeast(name->geometry(), QRect(at(126), at(16), at(171), at(41)));
    EXPECT_EQ(Child<QLabel>(about, "Copyright")->text(), ProductLegalNotice);
    centredOk(about, at(75), at(25));

    TContactForm contact(nullptr, dpi);
    EXPECT_EQ(contact.windowTitle(), "Contacting the ZEB");
    EXPECT_GE(contact.width(), at(250));
    EXPECT_GE(contact.height(), at(218));
    EXPECT_EQ(Child<QLabel>(contact, "Headings")->text(), "E-mail:\n\nWeb site:\n\nPostal mail:");
    EXPECT_TRUE(Child<QLabel>(contact, "Values")->text().startsWith(QString(ProductSupportEmail) + "\n\n" +
                                                                     ProductWebSite + "\n\n"));
    atLeast(Child<QLabel>(contact, "HintFileNote")->geometry(), QRect(at(10), at(130), at(226), at(40)));
    centredOk(contact, at(75), at(25));
  }
}

// Receives the URLs the desktop would open.
class TUrlCatcher : public QObject {
  Q_OBJECT

 public slots:
  // Open is invoked by name through QDesktopServices::setUrlHandler, so it must stay a slot with
  // this signature.
  void Open(const QUrl& url) { Urls.push_back(url); }

 public:
  std::vector<QUrl> Urls;
};

TEST_F(OptionsDialog, TheWebSiteOpensInTheBrowserOrTheAddressIsGiven) {
  TZEBMain& main = Start();
  // All five actions are enabled on a fresh start with no file open.
  for (const char* name : {"HelpWeb", "HelpContact", "HelpAbout", "OptionsSet", "FileVerbose"})
    EXPECT_TRUE(main.Action(name)->isEnabled()) << name;
  TUrlCatcher catcher;
  const QString scheme = QUrl(ProductWebSite).scheme();
  // Registering a handler for the site's scheme routes openUrl to catcher; it is removed right
  // after, so later calls go back to the desktop.
  QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
  main.Action("HelpWeb")->trigger();
  QDesktopServices::unsetUrlHandler(scheme);
  ASSERT_EQ(catcher.Urls.size(), 1u);
  EXPECT_EQ(catcher.Urls[0], QUrl(ProductWebSite));
  EXPECT_TRUE(Messages().empty());

  // Without a browser (none here), the message gives the address.
  main.HelpWebClick();
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0].Caption, "Error connecting to ZEB web site");
  EXPECT_EQ(Messages()[0].Text, QString("This program was unable to find your web browser or was unable to establish "
                                        "an Internet connection.  To reach the ZEB web site manually, you should start "
                                        "your web browser and enter the address ") +
                                    ProductWebSite);
}

}  // namespace

#include "optionsdialog_test.moc"
