#include "fileio/fileidentity.h"

#include <windows.h>

#include "fileio/utf8path.h"

// The volume's serial number and the file's index on it; opening the path
// (without asking for any access) follows links, as stat does.
std::optional<TFileIdentity> FileIdentityOf(const std::string& path) {
  const HANDLE file = ::CreateFileW(Utf8Path(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  if (!known) return std::nullopt;
  return TFileIdentity{info.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}
