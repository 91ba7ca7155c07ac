/*
 * Owns the help file's object tree, loaded in the constructor and released by Close, which the
 * destructor also calls. Root gives the top node, and Holds checks whether an object is one of the
 * file's tops. Show opens the index topic, or the root when there is none, and reports a missing
 * help file.
 */
#include "shell/helpfile.h"

#include "dialogs/dialogs.h"
#include "model/hunk.h"
#include "settings/homefolder.h"

THelpFile::THelpFile(const std::string& programDir) : FilePath(THomeFolder::HelpFile(programDir)) {
  Objects = LoadHintFile(FilePath, true).Objects;  // a missing help file only leaves the list empty
}

THelpFile::~THelpFile() { Close(); }

THunk* THelpFile::Root() const { return ListRootNode(Objects); }

bool THelpFile::Holds(const TZEBObject& top) const {
  for (const auto& object : Objects)
    if (object.get() == &top) return true;
  return false;
}

bool THelpFile::ShowTopic(const std::string& title, TObjectOpener& opener) const {
  THunk* root = Root();
  THunk* node = root != nullptr ? root->FindByTitle(title) : nullptr;
  if (node == nullptr) return false;
  node->Open(opener);
  return true;
}

void THelpFile::Show(QWidget* owner, TObjectOpener& opener) const {
  THunk* root = Root();
  if (root == nullptr) {
    Dialogs().Message(owner, "Error", NoHelpFile, TDialogs::TIcon::None);
    return;
  }
  if (!ShowTopic("Help File Index", opener)) root->Open(opener);
}

void THelpFile::Close() { ClearList(Objects); }
