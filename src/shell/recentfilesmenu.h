#pragma once
// The recent-files list of the File menu: a separator and up to four items
// ("&1 path"), only the slots that hold a file, above a separator that is
// always there. Choosing an item opens the path stored for its slot.

#include <array>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QObject;
class TIniFile;

class TRecentFilesMenu {
 public:
  // Makes its items (named "MRU0".."MRU3", children of owner) and adds the
  // lower separator to the menu, where the list then stands.
  TRecentFilesMenu(QMenu& menu, QObject& owner, TIniFile& ini);

  // Shows the list as the settings file holds it now.
  void Load();

  // Told the path of the item chosen; an emptied slot tells nothing.
  std::function<void(const std::string& path)> Chosen;

 private:
  QMenu& Menu;
  TIniFile& Ini;
  std::array<QAction*, 4> Items{};
  QAction* Separator = nullptr;  // above the list, in the menu while it has a file
  QAction* End = nullptr;        // below it, always there
};
