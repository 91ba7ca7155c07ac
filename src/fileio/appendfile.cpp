/*
 * Appends pieces to a file whole: each Append notes the file's size first and, when the write
 * fails, cuts a regular file back to that size. Only the first error's text is kept, and Close
 * syncs before closing.
 */
#include "fileio/appendfile.h"

TAppendFile::TAppendFile(std::string path) : Path(std::move(path)) {}

TAppendFile::~TAppendFile() {
  if (File != NoFileHandle) CloseFile(File);
}

void TAppendFile::Fail(std::error_code error) {
  if (ErrorText.empty()) ErrorText = "cannot write " + Path + ": " + SystemErrorText(error);
}

bool TAppendFile::Open() {
  std::error_code error;
  File = OpenToAppend(Path, error);
  if (File == NoFileHandle) Fail(error);
  return File != NoFileHandle;
}

bool TAppendFile::Append(std::string_view piece) {
  if (File == NoFileHandle || Failed()) return false;
  std::int64_t size = 0;
  bool regular = false;
  // The size before the write is where a failed piece is cut back to.
  if (const std::error_code error = SizeOf(File, size, regular)) {
    Fail(error);
    return false;
  }
  const std::error_code error = WriteAll(File, piece);
  if (!error) return true;
  Fail(error);
  // Only a regular file can be cut back; a pipe keeps what it took.
  if (regular) CutTo(File, size);
  return false;
}

bool TAppendFile::Close() {
  if (File == NoFileHandle) return false;
  if (const std::error_code error = SyncFile(File)) Fail(error);
  if (const std::error_code error = CloseFile(File)) Fail(error);
  File = NoFileHandle;
  return !Failed();
}
