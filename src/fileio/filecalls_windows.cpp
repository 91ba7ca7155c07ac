#include "fileio/filecalls.h"

#include <windows.h>

#include "fileio/utf8path.h"

// Handles, GetLastError and UTF-16 paths. Every path is turned from UTF-8
// into the wide form the system takes, never through the 8-bit code page.
namespace {
std::error_code LastError() { return std::error_code(static_cast<int>(::GetLastError()), std::system_category()); }

HANDLE Handle(TFileHandle file) { return reinterpret_cast<HANDLE>(file); }

TFileHandle FromHandle(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? NoFileHandle : reinterpret_cast<TFileHandle>(handle);
}

// Readers may open the file meanwhile, and it may be renamed or removed.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

TFileHandle Open(const std::string& path, DWORD access, DWORD disposition, std::error_code& error) {
  const HANDLE handle =
      ::CreateFileW(Utf8Path(path).c_str(), access, ShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    error = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS
                ? std::make_error_code(std::errc::file_exists)
                : std::error_code(static_cast<int>(code), std::system_category());
    return NoFileHandle;
  }
  error.clear();
  return FromHandle(handle);
}

bool IsDiskFile(TFileHandle file) { return ::GetFileType(Handle(file)) == FILE_TYPE_DISK; }

std::string Utf8(const wchar_t* text, int length) {
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) ::WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
  return out;
}
}  // namespace

TPathStatus PathStatusOf(const std::string& path, bool followLinks) {
  const std::filesystem::path wide = Utf8Path(path);
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    // A device name such as NUL or CON has no attributes but opens.
    const HANDLE device =
        ::CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (device == INVALID_HANDLE_VALUE) return {};
    const bool disk = ::GetFileType(device) == FILE_TYPE_DISK;
    ::CloseHandle(device);
    return {disk ? TPathType::Regular : TPathType::Other, 0};
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    if (!followLinks) return {TPathType::Link, 0};
    // What the link ends at: opening follows it.
    const HANDLE target =
        ::CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (target == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = ::GetFileInformationByHandle(target, &info) != 0;
    ::CloseHandle(target);
    if (!known) return {TPathType::Other, 0};
    return {(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TPathType::Folder : TPathType::Regular, 0};
  }
  return {(attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TPathType::Folder : TPathType::Regular, 0};
}

TFileHandle CreateNewFile(const std::string& path, std::error_code& error) {
  return Open(path, GENERIC_WRITE, CREATE_NEW, error);
}

TFileHandle OpenToOverwrite(const std::string& path, std::error_code& error) {
  const TFileHandle file = Open(path, GENERIC_WRITE, OPEN_EXISTING, error);
  // A device (NUL, CON) cannot be emptied, nor needs it.
  if (file != NoFileHandle && IsDiskFile(file) && !::SetEndOfFile(Handle(file))) {
    error = LastError();
    ::CloseHandle(Handle(file));
    return NoFileHandle;
  }
  return file;
}

TFileHandle OpenToAppend(const std::string& path, std::error_code& error) {
  // Written at the end: one writer appends, and a piece cut back after a
  // failed write leaves the position at the new end.
  const TFileHandle file = Open(path, GENERIC_WRITE, OPEN_ALWAYS, error);
  LARGE_INTEGER zero{};
  if (file != NoFileHandle && IsDiskFile(file) && !::SetFilePointerEx(Handle(file), zero, nullptr, FILE_END)) {
    error = LastError();
    ::CloseHandle(Handle(file));
    return NoFileHandle;
  }
  return file;
}

std::error_code WriteAll(TFileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD piece = static_cast<DWORD>(bytes.size() < (1u << 30) ? bytes.size() : (1u << 30));
    DWORD written = 0;
    if (!::WriteFile(Handle(file), bytes.data(), piece, &written, nullptr)) return LastError();
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(written);
  }
  return {};
}

std::error_code SyncFile(TFileHandle file) {
  // A console or a pipe has nothing to sync.
  if (!IsDiskFile(file)) return {};
  return ::FlushFileBuffers(Handle(file)) ? std::error_code() : LastError();
}

std::error_code CloseFile(TFileHandle file) { return ::CloseHandle(Handle(file)) ? std::error_code() : LastError(); }

// Access on Windows lies in the folder's inherited access lists, which a
// new file beside the old one receives alike; there are no mode bits.
void CopyPermissions(TFileHandle, unsigned) {}

std::error_code SizeOf(TFileHandle file, std::int64_t& size, bool& regular) {
  regular = IsDiskFile(file);
  size = 0;
  if (!regular) return {};
  LARGE_INTEGER bytes;
  if (!::GetFileSizeEx(Handle(file), &bytes)) return LastError();
  size = bytes.QuadPart;
  return {};
}

std::error_code CutTo(TFileHandle file, std::int64_t size) {
  LARGE_INTEGER at;
  at.QuadPart = size;
  if (!::SetFilePointerEx(Handle(file), at, nullptr, FILE_BEGIN) || !::SetEndOfFile(Handle(file))) return LastError();
  return {};
}

std::error_code RenameOver(const std::string& from, const std::string& to) {
  // WRITE_THROUGH returns only once the rename is on disk.
  if (!::MoveFileExW(Utf8Path(from).c_str(), Utf8Path(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return LastError();
  }
  return {};
}

void RemoveFile(const std::string& path) { ::DeleteFileW(Utf8Path(path).c_str()); }

// Windows has no call that syncs a folder: the rename above is made with
// MOVEFILE_WRITE_THROUGH, which makes it durable itself.
void SyncFolder(const std::string&) {}

std::string SystemErrorText(const std::error_code& error) {
  if (error.category() != std::system_category()) return error.message();
  wchar_t* text = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      static_cast<DWORD>(error.value()), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<wchar_t*>(&text),
      0, nullptr);
  if (length == 0 || text == nullptr) return "error " + std::to_string(error.value());
  std::string message = Utf8(text, static_cast<int>(length));
  ::LocalFree(text);
  // The system's texts end in ".\r\n"; ours go on after them.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' ' ||
                              message.back() == '.')) {
    message.pop_back();
  }
  return message;
}

long ProcessNumber() { return static_cast<long>(::GetCurrentProcessId()); }
