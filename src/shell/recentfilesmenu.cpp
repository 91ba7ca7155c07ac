/*
 * Builds the four slot items once and keeps them out of the menu until Load. Each Load takes them
 * all out, then puts back only the slots that have a caption, in slot order, just above the End
 * separator. The upper separator goes back only when slot 0 holds a file.
 */
#include "shell/recentfilesmenu.h"

#include <QAction>
#include <QMenu>

#include "shell/recentfiles.h"

TRecentFilesMenu::TRecentFilesMenu(QMenu& menu, QObject& owner, TIniFile& ini) : Menu(menu), Ini(ini) {
  // Only the slots that hold a file are in the menu (Load), so that no
  // empty item is shown or read out.
  Separator = new QAction(&owner);
  Separator->setSeparator(true);
  for (int slot = 0; slot < 4; ++slot) {
    auto* item = new QAction(&owner);
    item->setObjectName(QString("MRU%1").arg(slot));
    QObject::connect(item, &QAction::triggered, &owner, [this, slot] {
      // The path is read when the item is chosen, so a slot emptied since the last Load opens
      // nothing.
      const std::string path = ReadRecentFiles(Ini)[slot].Path;
      if (!path.empty() && Chosen) Chosen(path);
    });
    Items[slot] = item;
  }
  End = menu.addSeparator();
  End->setStatusTip(" ");
}

void TRecentFilesMenu::Load() {
  const TRecentSlots recent = ReadRecentFiles(Ini);
  // Taking everything out first keeps repeated Loads from adding the same item twice.
  Menu.removeAction(Separator);
  for (QAction* item : Items) Menu.removeAction(item);
  if (!recent[0].Path.empty()) Menu.insertAction(End, Separator);
  for (int n = 0; n < 4; ++n) {
    const std::string caption = RecentCaption(n, recent[n].Path);
    if (caption.empty()) continue;
    Items[n]->setText(QString::fromStdString(caption));
    Menu.insertAction(End, Items[n]);
  }
}
