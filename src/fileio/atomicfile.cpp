#include "fileio/atomicfile.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <streambuf>
#include <vector>

#include "fileio/filecalls.h"
#include "fileio/utf8path.h"

namespace fs = std::filesystem;

namespace {
// Where a chain of symbolic links ends (the path itself when it is none); a
// dangling link ends at the file it would create. Relative links count from
// the folder that holds them.
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    if (PathStatusOf(path, false).Type != TPathType::Link) return path;
    std::error_code error;
    const fs::path target = fs::read_symlink(Utf8Path(path), error);
    if (error) return path;
    path = Utf8Text(target.is_absolute() ? target : Utf8Path(path).parent_path() / target);
  }
  return path;
}

std::string FolderOf(const std::string& path) {
  const std::string folder = Utf8Text(Utf8Path(path).parent_path());
  return folder.empty() ? "." : folder;
}

// A hidden name beside the target that no other writer picks: the target's
// name (cut so that the whole stays a legal name), the process and a count.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::string base = Utf8Text(Utf8Path(path).filename());
  if (base.size() > 180) {
    // Cut at a character's start, so the name stays valid UTF-8.
    std::size_t cut = 180;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
    base.resize(cut);
  }
  const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".%ld.%u.%llx.tmp", ProcessNumber(), counter++,
                static_cast<unsigned long long>(ticks) & 0xFFFFFFull);
  return Utf8Text(Utf8Path(FolderOf(path)) / Utf8Path("." + base + suffix));
}
}  // namespace

// The stream's buffer: a fixed block that the owner writes out when full.
class TAtomicFile::TBuffer : public std::streambuf {
 public:
  TBuffer(TAtomicFile& owner, std::size_t bytes) : Owner(owner), Block(bytes == 0 ? 1 : bytes) { Reset(); }
  std::string_view Pending() const { return std::string_view(pbase(), static_cast<std::size_t>(pptr() - pbase())); }
  void Reset() { setp(Block.data(), Block.data() + Block.size()); }

 protected:
  int_type overflow(int_type c) override {
    if (!Owner.Flush()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
  }
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    // Large pieces skip the block once it is empty.
    if (count >= static_cast<std::streamsize>(Block.size())) {
      if (!Owner.Flush()) return 0;
      const std::error_code error = WriteAll(Owner.File, std::string_view(data, static_cast<std::size_t>(count)));
      if (error) {
        Owner.Fail("write", error);
        return 0;
      }
      return count;
    }
    return std::streambuf::xsputn(data, count);
  }
  int sync() override { return Owner.Flush() ? 0 : -1; }

 private:
  TAtomicFile& Owner;
  std::vector<char> Block;
};

TAtomicFile::TAtomicFile(std::string target, TLinks links, std::size_t bufferBytes)
    : Target(std::move(target)), Links(links), BufferBytes(bufferBytes) {}

TAtomicFile::~TAtomicFile() {
  if (!Committed) Discard();
}

void TAtomicFile::Fail(const char* action, std::error_code error) {
  if (ErrorText.empty()) ErrorText = std::string("cannot ") + action + " " + Final + ": " + SystemErrorText(error);
}

bool TAtomicFile::Open() {
  Final = Links == TLinks::Follow ? FollowLinks(Target) : Target;
  const TPathStatus status = PathStatusOf(Final, Links == TLinks::Follow);
  if (status.Type == TPathType::Folder) {
    Fail("write", std::make_error_code(std::errc::is_a_directory));
    return false;
  }
  std::error_code error;
  if (status.Type == TPathType::Other && Links == TLinks::Follow) {
    // A device or a pipe: written in place.
    File = OpenToOverwrite(Final, error);
    if (File == NoFileHandle) {
      Fail("write", error);
      return false;
    }
  } else {
    for (int attempt = 0; attempt < 100 && File == NoFileHandle; ++attempt) {
      Temporary = TemporaryName(Final);
      File = CreateNewFile(Temporary, error);
      if (File == NoFileHandle && error != std::errc::file_exists) break;
    }
    if (File == NoFileHandle) {
      Fail("write", error);
      Temporary.clear();
      return false;
    }
    // The new file keeps the permissions of the one it replaces.
    if (status.Type == TPathType::Regular) CopyPermissions(File, status.Permissions);
  }
  Buffer = std::make_unique<TBuffer>(*this, BufferBytes);
  Out = std::make_unique<std::ostream>(Buffer.get());
  return true;
}

bool TAtomicFile::Flush() {
  if (Failed() || File == NoFileHandle || !Buffer) return false;
  const std::error_code error = WriteAll(File, Buffer->Pending());
  Buffer->Reset();
  if (error) {
    Fail("write", error);
    return false;
  }
  return true;
}

bool TAtomicFile::Write(std::string_view bytes) {
  if (Failed() || !Out) return false;
  Out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return !Failed() && static_cast<bool>(*Out);
}

std::ostream& TAtomicFile::Stream() {
  if (!Out) {
    // Not open: a stream that takes nothing.
    static thread_local std::ostream nowhere(nullptr);
    nowhere.setstate(std::ios::badbit);
    return nowhere;
  }
  return *Out;
}

void TAtomicFile::CloseFileHandle() {
  if (File != NoFileHandle) CloseFile(File);
  File = NoFileHandle;
}

bool TAtomicFile::Finish() {
  if (Finished) return true;
  if (File == NoFileHandle) {
    if (!Failed()) Fail("write", std::make_error_code(std::errc::bad_file_descriptor));
    Discard();
    return false;
  }
  if (Out && !*Out && !Failed()) Fail("write", std::make_error_code(std::errc::io_error));
  bool ok = Flush();
  if (ok) {
    // A file that cannot be synced is not safe; a device need not be.
    if (const std::error_code error = SyncFile(File)) {
      Fail("write", error);
      ok = false;
    }
  }
  if (ok) {
    const std::error_code error = CloseFile(File);
    File = NoFileHandle;
    if (error) {
      Fail("write", error);
      ok = false;
    }
  }
  if (!ok) {
    Discard();
    return false;
  }
  Finished = true;
  return true;
}

bool TAtomicFile::Commit() {
  if (!Finish()) return false;
  if (!Temporary.empty()) {
    if (const std::error_code error = RenameOver(Temporary, Final)) {
      Fail("replace", error);
      Discard();
      return false;
    }
    Temporary.clear();
    SyncFolder(FolderOf(Final));
  }
  Committed = true;
  return true;
}

void TAtomicFile::Discard() {
  CloseFileHandle();
  if (!Temporary.empty()) RemoveFile(Temporary);
  Temporary.clear();
  if (Out) Out->setstate(std::ios::badbit);
}

std::string ReplaceFileWith(const std::string& path, std::string_view bytes, TAtomicFile::TLinks links) {
  TAtomicFile file(path, links);
  if (file.Open() && file.Write(bytes) && file.Commit()) return std::string();
  return file.Error();
}
