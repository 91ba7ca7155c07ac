/*
 * Works out where the settings file, the update list, the catalog cache, the hint folder and the
 * help file live. Each call reads ZEBWIN_HOME again through HomeOverride; when it is set, that
 * folder is used, and otherwise StandardPlaces supplies the folder. Folder texts end in "/", so
 * file names are simply appended.
 */
#include "settings/homefolder.h"

#include <filesystem>

#include "fileio/processcalls.h"
#include "fileio/utf8path.h"
#include "settings/standardplaces.h"

// "a" becomes "a/", and "a/" is returned as it is.
std::string THomeFolder::WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

namespace {

// ZEBWIN_HOME, when set and not empty.
std::string HomeOverride() {
  const std::string home = EnvironmentVariable("ZEBWIN_HOME");
  // The slash is added here so callers can append a file name directly.
  return home.empty() ? std::string() : THomeFolder::WithSlash(home);
}
}  // namespace

std::string THomeFolder::SettingsFile() {
  const std::string home = HomeOverride();
  return (home.empty() ? StandardPlaces().SettingsFolder : home) + "ZEBWIN.INI";
}

std::string THomeFolder::UpdateListFile() {
  const std::string home = HomeOverride();
  return (home.empty() ? StandardPlaces().CacheFolder : home) + "zebinet.dat";
}

std::string THomeFolder::CatalogCacheFile() {
  const std::string home = HomeOverride();
  return (home.empty() ? StandardPlaces().CacheFolder : home) + "zeblocal.dat";
}

std::string THomeFolder::DefaultHintFolder() {
  const std::string home = HomeOverride();
  // A folder of its own also in the home folder: names an update server
  // chooses then never meet the settings file or the caches.
  return home.empty() ? StandardPlaces().HintFolder : home + "hints/";
}

std::string THomeFolder::HelpFile(const std::string& programDir) {
  const std::string beside = WithSlash(programDir) + "ZEBWIN.ZEB";
  std::error_code error;
  // The error_code overload makes a failed check count as absent instead of throwing.
  if (std::filesystem::exists(Utf8Path(beside), error)) return beside;
  // For programDir "/usr/bin/" the path without its empty last part is "/usr/bin", its parent is
  // "/usr", and the installed file is "/usr/share/zebreader/ZEBWIN.ZEB".
  const std::filesystem::path program = Utf8Path(WithSlash(programDir)).parent_path();
  const std::filesystem::path installed = program.parent_path() / "share" / "zebreader" / "ZEBWIN.ZEB";
  if (std::filesystem::exists(installed, error)) return Utf8Text(installed);
  return beside;
}

void THomeFolder::MakeFolderFor(const std::string& file) {
  std::error_code ignored;
  const std::filesystem::path folder = Utf8Path(file).parent_path();
  // A bare file name has an empty parent, so nothing is created; errors from creation are dropped,
  // and a later open of the file is what reports the failure.
  if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
}
