/*
 * Gives tests a temporary folder per object and loads hint files from disk or from bytes. Each
 * TTempDir is a fresh folder under the system temp path, named by process and counter, and it is
 * removed on destruction. LoadBytes writes into such a folder and passes the path to LoadPath,
 * which replaces a TLoaded's list.
 */
#include "support/fixtures.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "fileio/filecalls.h"
#include "fileio/utf8path.h"

namespace fs = std::filesystem;

TTempDir::TTempDir() {
  // A static atomic counter gives each folder in one process its own name, even across threads;
  // the process number keeps concurrent executables apart.
  static std::atomic<int> counter{0};
  Dir = fs::temp_directory_path() /
        ("zebtest-" + std::to_string(ProcessNumber()) + "-" + std::to_string(counter++));
  // Removes a leftover folder of the same name from an earlier run before creating it.
  fs::remove_all(Dir);
  fs::create_directories(Dir);
}

TTempDir::~TTempDir() {
  // The error_code overload keeps the destructor from throwing.
  std::error_code ignored;
  fs::remove_all(Dir, ignored);
}

std::string TTempDir::Write(const std::string& name, const std::string& bytes) const {
  const fs::path path = Dir / Utf8Path(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + Utf8Text(path));
  return Utf8Text(path);
}

void LoadPath(const std::string& path, TLoaded& loaded, bool inlineImages) {
  TLoadResult result = LoadHintFile(path, inlineImages);
  loaded.Code = result.Code;
  // The old objects are freed before the list is replaced, since TLoaded's destructor frees only
  // the list it holds.
  ClearList(loaded.List);
  loaded.List = std::move(result.Objects);
}

void LoadBytes(const std::string& bytes, TLoaded& loaded, bool inlineImages) {
  // The folder lasts only for this call, so loading must finish before it is removed.
  TTempDir dir;
  LoadPath(dir.Write("fixture.zeb", bytes), loaded, inlineImages);
}

std::string SharedTestDataDir() {
  const char* shared = std::getenv("ZEB_SHARED_DIR");
  // Without ZEB_SHARED_DIR it falls back to "../shared", relative to the working directory; it
  // returns "" when testdata is absent.
  const fs::path dir = fs::path(shared != nullptr ? shared : "../shared") / "testdata";
  return fs::is_directory(dir) ? dir.string() : std::string();
}
