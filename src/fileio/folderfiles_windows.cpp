#include "fileio/folderfiles.h"

#include <windows.h>

#include "fileio/utf8path.h"

// One pass of FindFirstFileW/FindNextFileW, which gives each entry's size
// and kind without opening it. A link (a reparse point) counts as what it
// points to, as on Linux.
std::vector<TFolderFile> RegularFilesOf(const std::string& folder, const std::function<bool(std::string_view)>& wanted,
                                        std::error_code& error) {
  error.clear();
  std::vector<TFolderFile> files;
  const std::filesystem::path pattern = Utf8Path(folder) / L"*";
  WIN32_FIND_DATAW entry;
  const HANDLE search = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr,
                                           FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // An empty drive root has not even "." in it.
    if (code != ERROR_FILE_NOT_FOUND) error.assign(static_cast<int>(code), std::system_category());
    return files;
  }
  do {
    const std::string name = Utf8Text(std::filesystem::path(entry.cFileName));
    if (name == "." || name == ".." || !wanted(name)) continue;
    std::int64_t size = (static_cast<std::int64_t>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      std::error_code ignored;
      const std::filesystem::path target = Utf8Path(folder) / entry.cFileName;
      if (!std::filesystem::is_regular_file(target, ignored)) continue;
      size = static_cast<std::int64_t>(std::filesystem::file_size(target, ignored));
      if (ignored) continue;
    } else if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      continue;
    }
    files.push_back({name, size});
  } while (::FindNextFileW(search, &entry));
  const DWORD code = ::GetLastError();
  ::FindClose(search);
  if (code != ERROR_NO_MORE_FILES) {
    error.assign(static_cast<int>(code), std::system_category());
    files.clear();
  }
  return files;
}
