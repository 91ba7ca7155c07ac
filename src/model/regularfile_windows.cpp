#include "model/regularfile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <filesystem>

// The path is UTF-8; the system takes it in UTF-16. A folder does not open
// without FILE_FLAG_BACKUP_SEMANTICS, and a device (CON, NUL) or a named
// pipe opens but is no disk file. Others may read, replace or remove the
// file while it is open, as on Linux.
std::FILE* OpenRegularFile(const std::string& path) {
  const std::filesystem::path wide(std::u8string(path.begin(), path.end()));
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return nullptr;
  }
  const int descriptor = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::FILE* file = ::_fdopen(descriptor, "rb");
  if (file == nullptr) ::_close(descriptor);
  return file;
}

bool SeekFileTo(std::FILE* file, std::int64_t offset) { return ::_fseeki64(file, offset, SEEK_SET) == 0; }

std::int64_t SizeOfOpenFile(std::FILE* file) {
  if (::_fseeki64(file, 0, SEEK_END) != 0) return -1;
  return ::_ftelli64(file);
}
