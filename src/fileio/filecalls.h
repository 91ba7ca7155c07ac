#pragma once
// The system's file calls behind safe writing, on one side of the platform
// line: filecalls_posix.cpp (descriptors, errno) and filecalls_windows.cpp
// (handles, GetLastError, UTF-16 paths). Paths are UTF-8; errors are
// std::error_code values whose text SystemErrorText gives.

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

// A descriptor on POSIX, a HANDLE on Windows.
using TFileHandle = std::intptr_t;
inline constexpr TFileHandle NoFileHandle = -1;

enum class TPathType { Missing, Regular, Folder, Link, Other };

struct TPathStatus {
  TPathType Type = TPathType::Missing;
  unsigned Permissions = 0;  // POSIX mode bits; none on Windows
};

// What lies at path: with links followed, or the link itself.
TPathStatus PathStatusOf(const std::string& path, bool followLinks);

// A new file that did not exist (fails with errc::file_exists when it did).
TFileHandle CreateNewFile(const std::string& path, std::error_code& error);
// An existing file, a device or a pipe, emptied and opened for writing.
TFileHandle OpenToOverwrite(const std::string& path, std::error_code& error);
// A file opened for appending, created when missing.
TFileHandle OpenToAppend(const std::string& path, std::error_code& error);

// Writes every byte, going on after short writes and interruptions.
std::error_code WriteAll(TFileHandle file, std::string_view bytes);
// Flushes the file to disk. A device or a pipe that cannot be synced is no
// error; a regular file that cannot be is.
std::error_code SyncFile(TFileHandle file);
std::error_code CloseFile(TFileHandle file);
// Gives a new file the permissions of the one it replaces (POSIX only).
void CopyPermissions(TFileHandle file, unsigned permissions);
// The size of an open file, and whether it is a regular file that can be cut.
std::error_code SizeOf(TFileHandle file, std::int64_t& size, bool& regular);
std::error_code CutTo(TFileHandle file, std::int64_t size);

// Renames from over to in one step, durably; the old file at `to` stays
// whole when this fails.
std::error_code RenameOver(const std::string& from, const std::string& to);
void RemoveFile(const std::string& path);
// Makes a rename or a new file in the folder durable; errors are ignored
// (some file systems cannot sync a folder, Windows has no such call).
void SyncFolder(const std::string& folder);

// The system's words for an error, for example "No space left on device".
std::string SystemErrorText(const std::error_code& error);
// A number that tells this process from others, for temporary names.
long ProcessNumber();
