#include "model/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* OpenRegularFile(const std::string& path) {
  // Without O_NONBLOCK, opening a FIFO waits until something writes to it.
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  struct stat status {};
  const int flags = ::fcntl(descriptor, F_GETFL);
  // Reading goes on in blocking mode, as from any file.
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
      ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(descriptor);
    return nullptr;
  }
  std::FILE* file = ::fdopen(descriptor, "rb");
  if (file == nullptr) ::close(descriptor);
  return file;
}

bool SeekFileTo(std::FILE* file, std::int64_t offset) { return ::fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0; }

std::int64_t SizeOfOpenFile(std::FILE* file) {
  if (::fseeko(file, 0, SEEK_END) != 0) return -1;
  return static_cast<std::int64_t>(::ftello(file));
}
