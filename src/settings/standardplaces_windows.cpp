#include "settings/standardplaces.h"

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include "fileio/processcalls.h"
#include "fileio/utf8path.h"

namespace {
// A folder of the user's, as the shell knows it ("" when it does not).
std::string KnownFolder(REFKNOWNFOLDERID which) {
  wchar_t* path = nullptr;
  std::string folder;
  if (::SHGetKnownFolderPath(which, KF_FLAG_DEFAULT, nullptr, &path) == S_OK) {
    folder = Utf8Text(std::filesystem::path(path));
  }
  ::CoTaskMemFree(path);
  return folder;
}
}  // namespace

// Decided once per run: a copy unpacked from the portable ZIP keeps its
// files beside itself; one installed under Program Files, which only an
// administrator may write, keeps them in the user's folders.
TStandardPlaces StandardPlaces() {
  static const TStandardPlaces places = [] {
    const std::string folder = Utf8Text(Utf8Path(OwnProgramPath()).parent_path());
    return ProgramOrUserPlaces(folder, !folder.empty() && CanWriteIn(folder), KnownFolder(FOLDERID_RoamingAppData),
                               KnownFolder(FOLDERID_LocalAppData), KnownFolder(FOLDERID_Documents));
  }();
  return places;
}
