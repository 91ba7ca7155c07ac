/*
 * Carries out the declared file calls with POSIX descriptors held in TFileHandle, turning each
 * failure into an errno value in the generic category. Every open goes through one helper, which
 * adds close-on-exec and mode 0666 as narrowed by the umask. Writing, truncating and closing retry
 * or tolerate EINTR, so an interrupted call is not reported as a failure.
 */
#include "fileio/filecalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Must run right after the failing call, before anything else can change errno.
std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

int Descriptor(TFileHandle file) { return static_cast<int>(file); }

TFileHandle Open(const std::string& path, int flags, std::error_code& error) {
  // O_CLOEXEC keeps the descriptor out of programs started by exec; the mode matters only when
  // O_CREAT is given.
  const int descriptor = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  error = descriptor < 0 ? LastError() : std::error_code();
  return descriptor < 0 ? NoFileHandle : descriptor;
}
}  // namespace

TPathStatus PathStatusOf(const std::string& path, bool followLinks) {
  struct stat info;
  // Any failure, including denied access, gives the default status: Missing, with no permissions.
  if ((followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info)) != 0) return {};
  TPathStatus status;
  // 07777 keeps the permission, setuid, setgid and sticky bits, and drops the file-type bits.
  status.Permissions = info.st_mode & 07777;
  status.Type = S_ISREG(info.st_mode)   ? TPathType::Regular
                : S_ISDIR(info.st_mode) ? TPathType::Folder
                : S_ISLNK(info.st_mode) ? TPathType::Link
                                        : TPathType::Other;
  return status;
}

TFileHandle CreateNewFile(const std::string& path, std::error_code& error) {
  // With O_CREAT, O_EXCL fails with EEXIST when the path exists, and EEXIST compares equal to
  // errc::file_exists.
  return Open(path, O_WRONLY | O_CREAT | O_EXCL, error);
}

TFileHandle OpenToOverwrite(const std::string& path, std::error_code& error) {
  return Open(path, O_WRONLY | O_TRUNC, error);
}

TFileHandle OpenToAppend(const std::string& path, std::error_code& error) {
  return Open(path, O_WRONLY | O_CREAT | O_APPEND, error);
}

std::error_code WriteAll(TFileHandle file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(Descriptor(file), bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    // A write that takes nothing and reports no error would loop forever.
    if (written == 0) return std::make_error_code(std::errc::io_error);
    // A short write, for example 10 of 100 bytes, leaves 90 for the next pass.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code SyncFile(TFileHandle file) {
  if (::fsync(Descriptor(file)) == 0) return {};
  const std::error_code error = LastError();
  struct stat info;
  const bool regular = ::fstat(Descriptor(file), &info) == 0 && S_ISREG(info.st_mode);
  // These errors are let through only for a device or a pipe; a regular file, or one whose fstat
  // fails, reports the fsync error.
  if (!regular && (error.value() == EINVAL || error.value() == EROFS || error.value() == ENOTSUP)) return {};
  return error;
}

std::error_code CloseFile(TFileHandle file) {
  // After EINTR the descriptor is gone all the same (Linux).
  if (::close(Descriptor(file)) != 0 && errno != EINTR) return LastError();
  return {};
}

// Its result is ignored: a file that cannot take the old permissions keeps those it was created
// with.
void CopyPermissions(TFileHandle file, unsigned permissions) { ::fchmod(Descriptor(file), permissions); }

std::error_code SizeOf(TFileHandle file, std::int64_t& size, bool& regular) {
  struct stat info;
  if (::fstat(Descriptor(file), &info) != 0) return LastError();
  size = static_cast<std::int64_t>(info.st_size);
  regular = S_ISREG(info.st_mode);
  return {};
}

std::error_code CutTo(TFileHandle file, std::int64_t size) {
  // Retries only after EINTR.
  while (::ftruncate(Descriptor(file), static_cast<off_t>(size)) != 0) {
    if (errno != EINTR) return LastError();
  }
  return {};
}

std::error_code RenameOver(const std::string& from, const std::string& to) {
  // rename replaces an existing `to` in one step, and fails when the two names lie on different
  // file systems.
  if (::rename(from.c_str(), to.c_str()) != 0) return LastError();
  return {};
}

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

void SyncFolder(const std::string& folder) {
  // An empty folder stands for the current one; O_DIRECTORY makes a path that is not a folder fail
  // to open.
  const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

std::string SystemErrorText(const std::error_code& error) { return error.message(); }

long ProcessNumber() { return static_cast<long>(::getpid()); }
