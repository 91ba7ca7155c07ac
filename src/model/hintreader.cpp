/*
 * Reads a hint file through one 64 KiB buffer that slides along the file: Ensure keeps the unread
 * bytes and refills behind them, and every reading method goes through it. In text mode the first
 * 0x1A byte ends the text (TextEnd, which Limit then returns), while data mode reads on to Size;
 * Seek switches between the two and reuses the buffer when the offset lies inside it. Bytes read
 * are passed to ReadTrail while no Background checksum thread is set. A line longer than MaxLine
 * or a bad number sets HasFailed, after which Ensure no longer reads from the file.
 */
#include "model/hintreader.h"

#include <cstring>
#include <limits>

#include "model/regularfile.h"

namespace {
constexpr std::size_t BufferSize = 1 << 16;
constexpr char EndOfText = 0x1A;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }
}  // namespace

THintReader::~THintReader() {
  if (File != nullptr) std::fclose(File);
}

bool THintReader::Open(const std::string& path) {
  File = OpenRegularFile(path);
  if (File == nullptr) return false;
  const std::int64_t size = SizeOfOpenFile(File);
  if (size < 0 || !SeekFileTo(File, 0)) return false;
  Size = size;
  Buffer.reset(new char[BufferSize]);
  Capacity = BufferSize;
  // With the buffer still empty this only sets BufferOffset to 0 and text mode; nothing is read
  // yet.
  Seek(0, true);
  // A folder opens but cannot be read.
  Ensure(1);
  // On an empty file Ensure finds nothing to read, ferror stays clear and Open still succeeds.
  return !std::ferror(File);
}

void THintReader::FailLineTooLong() {
  HasFailed = true;
  TooLong = true;
  Len = Pos;  // nothing buffered is read any more either
  Background.reset();
}

void THintReader::TakeChecksumAside(const std::string& path) {
  if (!Background) Background = std::make_unique<TChecksumThread>(path);
}

std::int64_t THintReader::Limit() const {
  if (TextMode && TextEnd >= 0) return TextEnd;
  return Size;
}

// An offset inside the buffered bytes only moves Pos: with BufferOffset 100 and Len 50, offset 120
// gives Pos 20. Otherwise the buffer is dropped and the next Ensure reads from the offset; an
// offset below 0 or past Size becomes Size, so reads there find nothing.
void THintReader::Seek(std::int64_t offset, bool textMode) {
  TextMode = textMode;
  const std::int64_t end = BufferOffset + static_cast<std::int64_t>(Len);
  if (offset >= BufferOffset && offset <= end && Len > 0) {
    Pos = static_cast<std::size_t>(offset - BufferOffset);
    // The buffer may hold bytes past the text end that data mode read.
    const std::int64_t limit = Limit();
    // Taking the larger of the trimmed length and Pos keeps Len - Pos from going below zero: a
    // buffer at 0 holding 200 bytes, TextEnd 150 and a text-mode seek to 180 give Pos 180 and Len
    // 180, so nothing is left to read.
    if (end > limit) Len = static_cast<std::size_t>(std::max<std::int64_t>(limit - BufferOffset, static_cast<std::int64_t>(Pos)));
    return;
  }
  Pos = 0;
  Len = 0;
  BufferOffset = (offset < 0 || offset > Size) ? Size : offset;
}

// True when count unread bytes are buffered. Otherwise false: with no file, after a failure, at
// Limit, on a read error (which sets HasFailed) or when the text end cuts the bytes short.
bool THintReader::Ensure(std::size_t count) {
  if (Len - Pos >= count) return true;
  if (File == nullptr || HasFailed) return false;
  // Keep the unread bytes and read more behind them.
  const std::size_t kept = Len - Pos;
  if (Pos > 0) {
    std::memmove(Buffer.get(), Buffer.get() + Pos, kept);
    BufferOffset += static_cast<std::int64_t>(Pos);
    Pos = 0;
    Len = kept;
  }
  // Each pass reads at the first unbuffered offset, at most up to the buffer's end and never past
  // Limit.
  while (Len < count) {
    const std::int64_t next = BufferOffset + static_cast<std::int64_t>(Len);
    const std::int64_t limit = Limit();
    if (next >= limit) return false;
    if (!SeekFileTo(File, static_cast<std::int64_t>(next))) {
      HasFailed = true;
      return false;
    }
    std::size_t want = Capacity - Len;
    if (static_cast<std::int64_t>(want) > limit - next) want = static_cast<std::size_t>(limit - next);
    const std::size_t got = std::fread(Buffer.get() + Len, 1, want, File);
    if (got == 0) {
      if (std::ferror(File)) HasFailed = true;
      return false;
    }
    // ReadTrail gets every byte read, including any after a 0x1A that text mode then cuts off.
    if (!Background) ReadTrail.Add(next, std::string_view(Buffer.get() + Len, got));
    std::size_t usable = got;
    // Only the first 0x1A is looked for; once TextEnd is known, Limit keeps later reads from
    // passing it.
    if (TextMode && TextEnd < 0) {
      const void* stop = std::memchr(Buffer.get() + Len, EndOfText, got);
      if (stop != nullptr) {
        usable = static_cast<std::size_t>(static_cast<const char*>(stop) - (Buffer.get() + Len));
        TextEnd = next + static_cast<std::int64_t>(usable);
      }
    }
    Len += usable;
    // Bytes before the 0x1A still count, so a request they satisfy succeeds.
    if (usable < got && Len < count) return false;
  }
  return true;
}

bool THintReader::AtEnd() { return !Ensure(1); }

// Collects a line across refills, dropping the LF and a CR just before it; the last line needs no
// LF. False when no byte was left, or when the line passes MaxLine, which fails the reader.
bool THintReader::ReadLine(std::string& line) {
  line.clear();
  bool any = false;
  while (Ensure(1)) {
    any = true;
    const char* start = Buffer.get() + Pos;
    const std::size_t avail = Len - Pos;
    const void* nl = std::memchr(start, '\n', avail);
    if (nl != nullptr) {
      const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      line.append(start, n);
      Pos += n + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      break;
    }
    line.append(start, avail);
    Pos = Len;
    // One byte more may still be the CR of the line end.
    if (line.size() > MaxLine + 1) break;
  }
  if (line.size() > MaxLine) {
    FailLineTooLong();
    return false;
  }
  return any;
}

// When the whole line is already buffered the view points into the buffer without a copy, so it
// holds only until the next read moves or refills the buffer. Otherwise the line is collected in
// scratch and the view points there, or is empty when too long.
bool THintReader::ReadLineView(std::string_view& line, std::string& scratch) {
  if (Ensure(1)) {
    const char* start = Buffer.get() + Pos;
    const void* nl = std::memchr(start, '\n', Len - Pos);
    if (nl != nullptr) {
      std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - start);
      Pos += n + 1;
      if (n > 0 && start[n - 1] == '\r') --n;
      line = std::string_view(start, n);
      if (n <= MaxLine) return true;
      FailLineTooLong();
      line = {};
      return false;
    }
  }
  // The line runs past the buffer (or nothing is left): collect it.
  const bool any = ReadLine(scratch);
  line = TooLong ? std::string_view() : std::string_view(scratch);
  return any;
}

// Skips blanks (every byte up to 0x20, line ends included), then reads one token: an optional sign
// and decimal digits. A space, -12 and a line end give -12 and leave Pos at the line end. Running
// out of input, a lone sign, a non-digit, a value outside 32 bits or a token over 17 bytes sets
// HasFailed.
bool THintReader::ReadNumber(std::int32_t& value) {
  value = 0;
  // Blanks on one line count towards its length too.
  std::size_t run = 0;
  for (;;) {
    if (!Ensure(1)) {
      HasFailed = true;
      return false;
    }
    const char c = Buffer[Pos];
    if (!IsBlank(c)) break;
    ++Pos;
    run = c == '\n' ? 0 : run + 1;
    if (run > MaxLine + 1) {
      FailLineTooLong();
      return false;
    }
  }
  std::string token;
  while (Ensure(1) && !IsBlank(Buffer[Pos])) {
    // At most 17 bytes are kept, so the 64-bit sum below cannot overflow.
    if (token.size() > 16) {  // too long for any 32-bit number
      HasFailed = true;
      return false;
    }
    token.push_back(Buffer[Pos++]);
  }
  std::size_t i = 0;
  bool negative = false;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    i = 1;
  }
  if (i == token.size()) {
    HasFailed = true;
    return false;
  }
  std::int64_t v = 0;
  for (; i < token.size(); ++i) {
    const char c = token[i];
    if (c < '0' || c > '9') {
      HasFailed = true;
      return false;
    }
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) {
    HasFailed = true;
    return false;
  }
  value = static_cast<std::int32_t>(v);
  return true;
}

// A line end is LF or CR LF; a CR alone is not one.
bool THintReader::AtLineEnd() {
  if (!Ensure(1)) return false;
  if (Buffer[Pos] == '\n') return true;
  return Buffer[Pos] == '\r' && Ensure(2) && Buffer[Pos + 1] == '\n';
}

// Skips one byte, or a CR LF pair as one.
bool THintReader::SkipChar() {
  if (!Ensure(1)) return false;
  if (Buffer[Pos] == '\r' && Ensure(2) && Buffer[Pos + 1] == '\n') ++Pos;
  ++Pos;
  return true;
}

// Skips up to two bytes, stopping right after a line end: a space then CR LF skips both; an LF
// first skips only it; two spaces skip both and leave what follows.
void THintReader::SkipLineEnd() {
  for (int i = 0; i < 2; ++i) {
    const bool lineEnd = AtLineEnd();
    if (!SkipChar() || lineEnd) return;
  }
}
