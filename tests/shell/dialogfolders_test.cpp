// The file dialogs that start where they were left: Open, Save Window,
// Decode to Text and Save as Web Page each start in the folder of the file
// they gave last, kept in the settings across a restart, each kind its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <QDir>

#include "shell/mainfixture.h"

namespace {

class DialogFolders : public MainWindowTest {
 protected:
  // The main window shown, with the game open in its top window.
  TZEBMain& StartWithGame() {
    TZEBMain& main = Start();
    main.resize(900, 700);
    main.show();
    main.OpenHintFile(Game);
    Settle();
    return main;
  }

  // A fresh folder under the files folder.
  std::string Folder(const std::string& name) {
    const std::filesystem::path folder = Files.Path() / name;
    std::filesystem::create_directories(folder);
    return QDir(QString::fromStdString(folder.string())).absolutePath().toStdString();
  }

  // The folder the one file question of the command started in; the
  // question is answered with the answer (none: cancelled).
  QString AskedFolder(const std::function<void()>& command, const std::optional<QString>& answer) {
    Dialogs.FileFolders.clear();
    Dialogs.Answers = {answer};
    command();
    Settle();
    EXPECT_EQ(Dialogs.FileFolders.size(), 1u);
    return Dialogs.FileFolders.empty() ? QString("(not asked)") : Dialogs.FileFolders.front();
  }

  std::string Game;
};

TEST_F(DialogFolders, EachKindOfDialogStartsWhereItWasLeftAcrossARestart) {
  Game = SaveGame();
  struct TKind {
    const char* Name;
    std::function<void(TZEBMain&)> Command;
    std::string FileName;  // written into the kind's own folder
  };
  const TKind kinds[] = {
      {"Open", [](TZEBMain& main) { main.FileOpenClick(); }, "MOONFALL.ZEB"},
      {"Save Window", [](TZEBMain& main) { main.WindowsSaveClick(); }, "window.txt"},
      {"Decode to Text", [](TZEBMain& main) { main.FileDecodeClick(); }, "decoded.txt"},
      {"Save as Web Page", [](TZEBMain& main) { main.FileSaveWebPageClick(); }, "page.html"},
  };
  {
    TZEBMain& main = StartWithGame();
    for (const TKind& kind : kinds) {
      SCOPED_TRACE(kind.Name);
      const std::string folder = Folder(kind.Name);
      const std::string file = folder + "/" + kind.FileName;
      if (std::string(kind.Name) == "Open") std::filesystem::copy_file(Game, file);
      const QString first = AskedFolder([&] { kind.Command(main); }, QString::fromStdString(file));
      EXPECT_NE(first.toStdString(), folder) << "no folder is kept before the first choice";
      EXPECT_TRUE(std::filesystem::exists(file));
      // At once, in the same run, it starts there.
      EXPECT_EQ(AskedFolder([&] { kind.Command(main); }, std::nullopt).toStdString(), folder);
      if (std::string(kind.Name) == "Open") {
        main.OpenHintFile(Game);  // back to the game, for the window commands
        Settle();
      }
    }
    main.close();
  }
  Main.reset();
  Settle();

  TZEBMain& main = StartWithGame();
  for (const TKind& kind : kinds) {
    SCOPED_TRACE(kind.Name);
    EXPECT_EQ(AskedFolder([&] { kind.Command(main); }, std::nullopt).toStdString(), Folder(kind.Name))
        << "each kind comes back to its own folder";
  }
}

}  // namespace
