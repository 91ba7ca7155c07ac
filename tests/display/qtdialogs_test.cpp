// Qt's own dialogs as the reader shows them, answered as a user answers
// them: the folder dialog with its prompt, the font dialog without effects,
// the list of windows wide enough for its titles, and message boxes wide
// enough for their captions.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QDir>
#include <QTimer>

#include <functional>

#include "dialogs/dialogs.h"
#include "display/qtdialogs.h"
#include "display/systemdialogs.h"
#include "support/fixtures.h"
#include "support/platform.h"

namespace {

// Runs look on the modal dialog of type T once it shows, then closes it
// with done(result).
template <typename T>
void WhenShown(const std::function<void(T&)>& look, int result = QDialog::Rejected) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, look, result] {
    auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    timer->stop();
    timer->deleteLater();
    look(*dialog);
    QMetaObject::invokeMethod(dialog, "done", Qt::QueuedConnection, Q_ARG(int, result));
  });
  timer->start(20);
}

TQtDialogs QtOwn;

}  // namespace

TEST(QtDialogs, TheFolderDialogShowsItsPromptAndGivesTheFolder) {
  TTempDir dir;
  const QString folder = QString::fromStdString(dir.Path().string());
  QString prompt;
  bool native = true;
  WhenShown<QFileDialog>(
      [&](QFileDialog& dialog) {
        native = !dialog.testOption(QFileDialog::DontUseNativeDialog);
        auto* label = dialog.findChild<QLabel*>("FolderPrompt");
        if (label != nullptr && label->isVisible()) prompt = label->text();
        // The folder shown is the one chosen when nothing is typed: set at
        // once, where selecting it would wait for the folder list to load.
        dialog.setDirectory(folder);
      },
      QDialog::Accepted);
  const auto chosen =
      QtOwn.ChooseFolder(nullptr, "Browse for Folder", "Select the new default folder for ZEB hint files.", folder);
  // Windows asks for its own folder dialog; under the offscreen platform
  // (these tests) Qt falls back to its own, which carries the prompt.
  EXPECT_EQ(native, SystemDialogsPreferred());
  EXPECT_EQ(prompt, "Select the new default folder for ZEB hint files.");
  ASSERT_TRUE(chosen);
  EXPECT_EQ(QDir(*chosen), QDir(folder)) << chosen->toStdString() << " / " << folder.toStdString();
}

TEST(QtDialogs, TheFontDialogHasNoEffectsBox) {
  QStringList shownGroups;
  WhenShown<QFontDialog>([&](QFontDialog& dialog) {
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
      if (group->isVisible()) shownGroups << group->title();
  });
  QtOwn.ChooseFont(nullptr, QFont("Sans Serif", 10));
  for (const QString& title : shownGroups) EXPECT_FALSE(title.contains("Effects")) << title.toStdString();
  EXPECT_FALSE(shownGroups.isEmpty()) << "the dialog showed no group at all (sample)";
}

// With the Effects box gone, the sample still shows its text whole, at a
// small size and at a large one.
TEST(QtDialogs, TheFontDialogShowsItsSampleText) {
  for (const int size : {10, 36}) {
    SCOPED_TRACE(size);
    QString text;
    int shownHeight = 0;
    int neededHeight = 0;
    WhenShown<QFontDialog>([&](QFontDialog& dialog) {
      for (QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
        auto* sample = group->findChild<QLineEdit*>();
        if (sample == nullptr || !sample->isVisible()) continue;
        text = sample->text();
        shownHeight = sample->height();
        neededHeight = QFontMetrics(sample->font()).height();
      }
    });
    QtOwn.ChooseFont(nullptr, QFont("Sans Serif", size));
    EXPECT_FALSE(text.isEmpty()) << "no sample shown";
    EXPECT_GE(shownHeight, neededHeight) << "the sample text is cut";
  }
}

TEST(QtDialogs, TheWindowListIsWideEnoughForItsLongestTitle) {
  ZEB_NOT_UNDER_WINE("wine's fonts are not the metrics this checks");
  const QString longTitle = "How do I get past the locked front door of the manor without waking the dog?";
  int listWidth = 0;
  int textWidth = 0;
  WhenShown<QDialog>([&](QDialog& dialog) {
    auto* list = dialog.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    listWidth = list->viewport()->width();
    textWidth = list->fontMetrics().horizontalAdvance(longTitle);
  });
  QtOwn.ChooseFromList(nullptr, "Select Window", "&Select a window:", {"Moonfall", longTitle}, 0);
  EXPECT_GT(listWidth, textWidth) << "titles are cut";
}

// The caption of a narrow box (a short text under a long caption) is not
// cut: the box is as wide as the caption in a bold title font, with room
// for the title bar's buttons.
TEST(QtDialogs, AMessageBoxIsWideEnoughForItsCaption) {
  ZEB_NOT_UNDER_WINE("wine's fonts are not the metrics this checks");
  const QString caption = "Search Results for \"the lighthouse keeper's lantern\"";
  int boxWidth = 0;
  WhenShown<QMessageBox>([&](QMessageBox& box) { boxWidth = box.width(); });
  QtOwn.Message(nullptr, caption, "No hints were found with the requested string.", TDialogs::TIcon::None, false);
  QFont bold = QApplication::font("QMdiSubWindowTitleBar");
  bold.setBold(true);
  EXPECT_GE(boxWidth, QFontMetrics(bold).horizontalAdvance(caption) + 60);
}

// The Find box starts empty and offers the phrases searched for before, in
// their order, in a list whose text the user may edit.
TEST(QtDialogs, TheFindBoxOffersEarlierPhrasesAndStartsEmpty) {
  struct TCase {
    const char* Why;
    std::function<void(QComboBox&)> Answer;
    QString Expected;
  };
  const TCase cases[] = {
      {"an earlier phrase chosen", [](QComboBox& box) { box.setCurrentIndex(1); }, "lever"},
      {"a phrase typed", [](QComboBox& box) { box.setEditText("silver bell"); }, "silver bell"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    QStringList items;
    bool editable = false;
    QString start = "?";
    QString caption;
    WhenShown<QInputDialog>(
        [&](QInputDialog& dialog) {
          caption = dialog.windowTitle();
          auto* box = dialog.findChild<QComboBox*>();
          if (box == nullptr) return;
          for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
          editable = box->isEditable();
          start = box->currentText();
          c.Answer(*box);
        },
        QDialog::Accepted);
    const auto phrase = QtOwn.GetTextOffering(nullptr, "Find Text", "Enter search phrase (it is not case-sensitive)",
                                              {"golden key", "lever"});
    EXPECT_EQ(caption, "Find Text");
    EXPECT_EQ(items, QStringList({"golden key", "lever"}));
    EXPECT_TRUE(editable);
    EXPECT_EQ(start, "");
    ASSERT_TRUE(phrase);
    EXPECT_EQ(*phrase, c.Expected);
  }
}
