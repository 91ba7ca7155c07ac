/*
 * Holds the open hint file's tree and path. Swap clears the old tree and takes a loaded one,
 * optionally with a credits entry, and lists it among the recent files. Settings and hint memory
 * go through the shared settings file.
 */
#include "shell/openfile.h"

#include "model/creditsentry.h"
#include "model/hunk.h"
#include "settings/inifile.h"
#include "settings/options.h"
#include "shell/recentfiles.h"

TOpenFile::~TOpenFile() { Close(); }

bool TOpenFile::SaveSettings() {
  const THunk* root = Root();
  // A path is passed only while a tree is loaded, so a closed file's hint memory is not written.
  return ::SaveSettings(Ini, Options, root != nullptr && !FilePath.empty() ? &FilePath : nullptr, root);
}

TLoadResult TOpenFile::Load(const std::string& path) { return LoadHintFile(path, false); }

void TOpenFile::Swap(TLoadResult loaded, const std::string& path) {
  ClearList(Objects);
  Objects = std::move(loaded.Objects);
  FilePath = path;
  THunk* root = Root();
  if (root != nullptr && Options.DisplayInfo) AppendCreditsEntry(Objects, *root);
  AddRecentFile(Ini, path, root != nullptr ? root->Text : std::string());
}

void TOpenFile::RestoreRememberedHints() {
  THunk* root = Root();
  if (root == nullptr) return;
  std::string record = ReadHintsShownRecord(Ini, FilePath);
  if (!record.empty()) root->RestoreHintsShown(record);
  // A missing or unfitting record leaves every node with no hint shown.
  if (!root->HintsShownValid()) root->ResetHintsShown();
}

void TOpenFile::Close() { ClearList(Objects); }
