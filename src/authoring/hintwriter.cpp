/*
 * Turns a tree of hint hunks and a list of data blobs into the bytes of a hint file. The free
 * builder functions and TWHunk's chaining methods make the hunks, and THintFileWriter collects
 * them together with binary and text blobs. Build runs one TFileBuild, which numbers the hunk
 * lines, encodes the text blobs, writes the 88a section and then every hunk. Lines whose numbers
 * depend on where the data lands are kept as dynamic chunks and re-rendered until the layout stops
 * moving. Assemble then appends the optional 0x1A byte, the checksum and the blobs, and Save hands
 * the result to ReplaceFileWith.
 */
#include "authoring/hintwriter.h"

#include <utility>

#include "fileio/atomicfile.h"
#include "model/checksum.h"
#include "model/loader.h"
#include "model/textcase.h"

namespace {
// The keywords of the hunk kinds readers know; any other keyword is the
// author's own and is written as given.
bool IsKnownKeyword(const std::string& keyword) {
  // The match ignores case because the keyword is upper-cased with UpperCaseAtoZ before comparing.
  static const char* const known[] = {"COMMENT", "CREDIT", "GIFA", "HINT", "SUBJECT", "VERSION", "BLANK", "INCENTIVE",
                                      "INFO", "LINK", "NESTHINT", "TEXT", "HYPERPNG", "OVERLAY", "SOUND"};
  const std::string upper = UpperCaseAtoZ(keyword);
  for (const char* k : known)
    if (upper == k) return true;
  return false;
}
}  // namespace

// ---- hunks ---------------------------------------------------------------

std::int64_t TWHunk::Lines() const {
  // Two lines are the header and the title, plus one per body line, and a nested hunk adds its own
  // whole count. For example, three plain lines and a nested hunk with one line give 2 + 3 + 3 =
  // 8.
  std::int64_t lines = 2;
  for (const TWLine& line : Body) lines += line.Nested ? line.Nested->Lines() : 1;
  return lines;
}

// Each call appends exactly one body line and returns the hunk, so calls can be chained.
TWHunk& TWHunk::Plain(std::string text) { return Pieces({TWPiece::Literal(std::move(text))}); }

TWHunk& TWHunk::Scrambled88a(std::string text) {
  return Pieces({TWPiece::Literal(std::move(text))}, TWEncoding::Scramble88a);
}

TWHunk& TWHunk::Masked(std::string text) {
  return Pieces({TWPiece::Literal(std::move(text))}, TWEncoding::MaskNested);
}

TWHunk& TWHunk::Pieces(std::vector<TWPiece> pieces, TWEncoding encoding) {
  Body.push_back(TWLine{std::move(pieces), encoding, nullptr});
  return *this;
}

TWHunk& TWHunk::Nest(TWHunkPtr hunk) {
  // A nested entry has no pieces of its own; WriteHunk writes the nested hunk in its place.
  Body.push_back(TWLine{{}, TWEncoding::Plain, std::move(hunk)});
  return *this;
}

TWHunkPtr MakeHunk(std::string keyword, std::string title) {
  auto hunk = std::make_shared<TWHunk>();
  hunk->Keyword = std::move(keyword);
  hunk->Title = std::move(title);
  return hunk;
}

TWHunkPtr Subject(std::string title, std::vector<TWHunkPtr> children) {
  auto hunk = MakeHunk("SUBJECT", std::move(title));
  for (auto& child : children) hunk->Nest(std::move(child));
  return hunk;
}

// A "-" line stays plain so it reads as a separator, and every other line is 88a-scrambled.
TWHunkPtr Hint(std::string title, std::vector<std::string> lines) {
  auto hunk = MakeHunk("HINT", std::move(title));
  for (auto& line : lines) {
    if (line == "-") {
      hunk->Plain("-");
    } else {
      hunk->Scrambled88a(std::move(line));
    }
  }
  return hunk;
}

// A nested hunk is preceded by a plain "=" line, "-" stays a plain separator, and other lines are
// masked.
TWHunkPtr NestHint(std::string title, std::vector<TWNestItem> items) {
  auto hunk = MakeHunk("NESTHINT", std::move(title));
  for (auto& item : items) {
    if (item.Hunk) {
      hunk->Plain("=");
      hunk->Nest(std::move(item.Hunk));
    } else if (item.Line == "-") {
      hunk->Plain("-");
    } else {
      hunk->Masked(std::move(item.Line));
    }
  }
  return hunk;
}

TWHunkPtr PlainHunk(std::string keyword, std::string title, std::vector<std::string> lines) {
  auto hunk = MakeHunk(std::move(keyword), std::move(title));
  for (auto& line : lines) hunk->Plain(std::move(line));
  return hunk;
}

TWHunkPtr Link(std::string title, const TWHunkPtr& target) {
  auto hunk = MakeHunk("LINK", std::move(title));
  // The target's line number is known only after AssignLineNumbers, so the line keeps a LineOf
  // piece that Render fills in.
  hunk->Pieces({TWPiece::LineOf(target)});
  return hunk;
}

TWHunkPtr LinkToLine(std::string title, std::int32_t line) {
  auto hunk = MakeHunk("LINK", std::move(title));
  hunk->Pieces({TWPiece::Number(line)});
  return hunk;
}

TWHunkPtr Incentive(std::string title, std::vector<std::vector<TWIncentiveEntry>> lines) {
  auto hunk = MakeHunk("INCENTIVE", std::move(title));
  for (const auto& entries : lines) {
    std::vector<TWPiece> pieces;
    for (const TWIncentiveEntry& entry : entries) {
      if (!pieces.empty()) pieces.push_back(TWPiece::Literal(" "));
      pieces.push_back(entry.Target ? TWPiece::LineOf(entry.Target) : TWPiece::Number(entry.Line));
      pieces.push_back(TWPiece::Literal(std::string(1, entry.Class)));
    }
    hunk->Pieces(std::move(pieces), TWEncoding::MaskIncentive);
  }
  return hunk;
}

// ---- data hunks ----------------------------------------------------------

int THintFileWriter::AddBlob(std::string bytes) {
  // The returned index is what OffsetOf and LengthOf pieces refer to. A binary blob's bytes are
  // fixed from here on.
  Blobs.push_back(TBlob{std::move(bytes), {}, false});
  return static_cast<int>(Blobs.size()) - 1;
}

int THintFileWriter::AddTextBlob(std::vector<std::string> lines) {
  // Its bytes stay empty until EncodeTextBlobs fills them during a build.
  Blobs.push_back(TBlob{{}, std::move(lines), true});
  return static_cast<int>(Blobs.size()) - 1;
}

namespace {
TWHunkPtr DataHunk(std::string keyword, std::string title, int blob, std::vector<TWPiece> extra = {}) {
  auto hunk = MakeHunk(std::move(keyword), std::move(title));
  // The single body line reads "0 <offset> <length>", followed by any extra pieces.
  std::vector<TWPiece> pieces = {TWPiece::Literal("0 "), TWPiece::OffsetOf(blob), TWPiece::Literal(" "),
                                 TWPiece::LengthOf(blob)};
  for (auto& piece : extra) pieces.push_back(std::move(piece));
  hunk->Pieces(std::move(pieces));
  return hunk;
}
}  // namespace

TWHunkPtr THintFileWriter::Text(std::string title, std::int32_t flags, std::vector<std::string> lines) {
  const int blob = AddTextBlob(std::move(lines));
  auto hunk = MakeHunk("TEXT", std::move(title));
  // Same shape as DataHunk, but the flags sit between the leading 0 and the offset.
  hunk->Pieces({TWPiece::Literal("0 " + std::to_string(flags) + " "), TWPiece::OffsetOf(blob),
                TWPiece::Literal(" "), TWPiece::LengthOf(blob)});
  return hunk;
}

TWHunkPtr THintFileWriter::HyperPng(std::string title, std::string png, std::vector<TWRegion> regions) {
  auto hunk = DataHunk("HYPERPNG", std::move(title), AddBlob(std::move(png)));
  for (TWRegion& region : regions) {
    // Each region is one line of four coordinates, followed directly by its nested target hunk.
    hunk->Plain(std::to_string(region.Left) + " " + std::to_string(region.Top) + " " +
                std::to_string(region.Right) + " " + std::to_string(region.Bottom));
    hunk->Nest(std::move(region.Target));
  }
  return hunk;
}

TWHunkPtr THintFileWriter::Overlay(std::string title, std::string png, std::int32_t x, std::int32_t y) {
  // Not " " + std::to_string(x): GCC 12 warns (-Wrestrict) on it at -O3.
  return DataHunk("OVERLAY", std::move(title), AddBlob(std::move(png)),
                  {TWPiece::Literal(std::string(1, ' ') + std::to_string(x) + ' ' + std::to_string(y))});
}

TWHunkPtr THintFileWriter::Gifa(std::string title, std::string bytes) {
  return DataHunk("GIFA", std::move(title), AddBlob(std::move(bytes)));
}

TWHunkPtr THintFileWriter::Sound(std::string title, std::string bytes) {
  return DataHunk("SOUND", std::move(title), AddBlob(std::move(bytes)));
}

// ---- layout --------------------------------------------------------------

namespace {
// Where the data and the checksum fall, for the current length of the text part.
struct TLayout {
  // One offset per entry of Writer.Blobs, in the same order.
  std::vector<std::int64_t> BlobOffsets;
  std::int64_t FileLength = 0;
};

void CheckLine(const std::string& line, const std::string& where) {
  // Any of these would split the line or end the text part when the file is read back.
  const bool breaks = line.find('\n') != std::string::npos || line.find('\x1a') != std::string::npos ||
                      (!line.empty() && line.back() == '\r');
  if (breaks) throw TWriterError(where + ": a line cannot hold a line feed, a 0x1A byte or a final CR");
}

void AssignLineNumbers(TWHunk& hunk, std::int64_t& line) {
  // Numbering is in pre-order and starts at 1 for the first hunk header, so the numbers count
  // within the hunk section, not the 88a lines written before it.
  hunk.LineNumber = static_cast<std::int32_t>(line);
  line += 2;
  for (TWLine& body : hunk.Body) {
    if (body.Nested) {
      AssignLineNumbers(*body.Nested, line);
    } else {
      ++line;
    }
  }
}

// The text part as static text and lines that depend on the layout.
class TTextPart {
 public:
  void AddStatic(const std::string& text) {
    // Consecutive static text is merged into one chunk; a new chunk starts only after a dynamic
    // one.
    if (Chunks.empty() || Chunks.back().Line != nullptr) Chunks.push_back({{}, nullptr, {}});
    Chunks.back().Text += text;
  }
  // The pointer refers to a line owned by a hunk in Writer.Hunks, which lives for the whole build.
  void AddDynamic(const TWLine* line, std::string where) { Chunks.push_back({{}, line, std::move(where)}); }

  struct TChunk {
    std::string Text;
    const TWLine* Line;
    std::string Where;
  };
  std::vector<TChunk> Chunks;
};

// One build of a file: the text part with its lines, the layout that the
// numbers in it settle on, and the bytes that follow.
}  // namespace

class THintFileWriter::TFileBuild {
 public:
  explicit TFileBuild(THintFileWriter& writer)
      : Writer(writer), Mask(writer.Hunks.empty() ? std::string() : TitleMask(writer.Hunks.front()->Title)) {}

  std::string Bytes() {
    std::int64_t lineNumber = 1;
    // Line numbers must exist before any LineOf piece is rendered, and text blobs must have their
    // bytes before LayoutFor measures them.
    for (const TWHunkPtr& hunk : Writer.Hunks) AssignLineNumbers(*hunk, lineNumber);
    EncodeTextBlobs();
    Write88aSection();
    // The newer section, hunk by hunk.
    for (const TWHunkPtr& hunk : Writer.Hunks) WriteHunk(*hunk);
    std::string textPart;
    Settle(textPart);
    return Assemble(std::move(textPart));
  }

 private:
  void Add(const std::string& line, const std::string& where) {
    CheckLine(line, where);
    Text.AddStatic(line + Writer.LineEnd);
  }

  bool WithChecksum() const { return Writer.EndMarker && Writer.Checksum != TChecksum::None; }

  void EncodeTextBlobs() {
    // Text data blobs take their bytes now: they never depend on the layout.
    for (TBlob& blob : Writer.Blobs) {
      if (!blob.IsText) continue;
      // Cleared first, so a second Build does not append to bytes from the first.
      blob.Bytes.clear();
      for (const std::string& line : blob.TextLines) {
        const std::string encoded = EncodeWithMask(line, Mask, TMaskVariant::TextData);
        CheckLine(encoded, "TEXT data");
        // Text data lines always end in CRLF, whatever Writer.LineEnd is.
        blob.Bytes += encoded + "\r\n";
      }
    }
  }

  void Write88aSection() {
    Add("ZEB", "line 1");
    Add(Writer.Title88a, "the 88a title");
    // Raw numbers and body lines are written as given, with no count check.
    if (Writer.Raw88aNumbers) {
      Add(*Writer.Raw88aNumbers, "88a numbers");
      for (const std::string& line : Writer.Raw88aBody) Add(line, "88a body");
    } else {
      std::size_t questions = 0;
      std::size_t hints = 0;
      for (const TSubject& subject : Writer.Subjects) {
        if (subject.Questions.empty()) throw TWriterError("88a subject \"" + subject.Text + "\" has no question");
        questions += subject.Questions.size();
        for (const TQuestion& question : subject.Questions) {
          if (question.Hints.empty()) throw TWriterError("88a question \"" + question.Text + "\" has no hint");
          hints += question.Hints.size();
        }
      }
      // After the numbers line, each subject and each question takes two lines (text and target).
      // For example, 1 subject, 2 questions and 3 hints give firstHint = 2 * 3 + 1 = 7 and
      // lastHint = 9.
      const std::size_t firstHint = 2 * (Writer.Subjects.size() + questions) + 1;
      const std::size_t lastHint = firstHint + hints - 1;
      // With no hints the limit is not checked; no subjects at all writes "1 0".
      if (lastHint >= 1000 && hints > 0) throw TWriterError("The 88a section holds more than 999 lines");
      Add(std::to_string(firstHint) + " " + std::to_string(lastHint), "88a numbers");
      std::size_t questionIndex = 2 * Writer.Subjects.size() + 1;
      for (const TSubject& subject : Writer.Subjects) {
        Add(Encode88a(subject.Text), "88a subject");
        // The target is the line of the subject's first question; the first question line is 2 *
        // subjects + 1.
        Add(std::to_string(questionIndex), "88a target");
        questionIndex += 2 * subject.Questions.size();
      }
      std::size_t hintIndex = firstHint;
      for (const TSubject& subject : Writer.Subjects) {
        for (const TQuestion& question : subject.Questions) {
          Add(Encode88a(question.Text), "88a question");
          Add(std::to_string(hintIndex), "88a target");
          hintIndex += question.Hints.size();
        }
      }
      for (const TSubject& subject : Writer.Subjects)
        for (const TQuestion& question : subject.Questions)
          for (const std::string& hint : question.Hints) Add(Encode88a(hint), "88a hint");
    }
    for (const std::string& line : Writer.NoteLines) {
      // A note equal to the marker would end the 88a section early.
      if (line == EndOf88aMarker) throw TWriterError("A note line cannot be the end marker");
      Add(line, "author's note");
    }
    if (Writer.EndMarker) Add(EndOf88aMarker, "end marker");
  }

  void WriteHunk(const TWHunk& hunk) {
    // CountOverride lets the header carry a count other than the real one.
    const std::int64_t count = hunk.CountOverride ? *hunk.CountOverride : hunk.Lines();
    // Only the known keywords are lower-cased; an author's own keyword is written unchanged.
    const std::string keyword =
        Writer.LowerCaseKeywords && IsKnownKeyword(hunk.Keyword) ? LowerCaseAtoZ(hunk.Keyword) : hunk.Keyword;
    Add(std::to_string(count) + hunk.Separator + keyword, "header of \"" + hunk.Title + "\"");
    Add(hunk.Title, "title of \"" + hunk.Title + "\"");
    for (const TWLine& line : hunk.Body) {
      if (line.Nested) {
        // Nested hunks are written in place, so the output order matches the numbering from
        // AssignLineNumbers.
        WriteHunk(*line.Nested);
        continue;
      }
      // Every non-nested body line is dynamic, even one made only of text pieces.
      Text.AddDynamic(&line, "a line of \"" + hunk.Title + "\"");
    }
  }

  // Renders one line with the layout's numbers, scrambled as it asks.
  std::string Render(const TWLine& line, const TLayout& layout, const std::string& where) const {
    std::string plain;
    for (const TWPiece& piece : line.Pieces) {
      switch (piece.Type) {
        case TWPiece::TType::Text:
          plain += piece.Text;
          break;
        case TWPiece::TType::BlobOffset:
          // at() throws on a blob index that was never added.
          plain += std::to_string(layout.BlobOffsets.at(piece.Blob));
          break;
        case TWPiece::TType::BlobLength:
          plain += std::to_string(Writer.Blobs.at(piece.Blob).Bytes.size());
          break;
        case TWPiece::TType::LineOf:
          plain += std::to_string(piece.Hunk->LineNumber);
          break;
        case TWPiece::TType::FileLength:
          plain += std::to_string(layout.FileLength);
          break;
      }
    }
    std::string encoded;
    switch (line.Encoding) {
      case TWEncoding::Plain:
        encoded = plain;
        break;
      case TWEncoding::Scramble88a:
        encoded = Encode88a(plain);
        break;
      case TWEncoding::MaskNested:
        // A one-byte line must not scramble to a separator or a nested-hunk mark.
        encoded = EncodeWithMask(plain, Mask, TMaskVariant::NestedHint, plain.size() == 1 ? "-=" : "");
        break;
      case TWEncoding::MaskIncentive:
        encoded = EncodeWithMask(plain, Mask, TMaskVariant::NestedHint, "#");
        break;
    }
    // A scrambled line must not read as a separator or a nested-hunk mark.
    if (line.Encoding != TWEncoding::Plain && (encoded == "-" || encoded == "=") && plain != encoded)
      throw TWriterError(where + ": the line \"" + plain + "\" scrambles to \"" + encoded + "\", a separator");
    // Checked after encoding, because scrambling can produce the forbidden bytes.
    CheckLine(encoded, where);
    return encoded + Writer.LineEnd;
  }

  TLayout LayoutFor(std::int64_t textLength) const {
    TLayout layout;
    // The order is text part, optional 0x1A, optional checksum, then blobs, then an optional end
    // checksum. For example, 1000 text bytes with the end-of-text byte and the checksum after it
    // put the first blob at 1003.
    std::int64_t at = textLength + (Writer.EndOfTextByte ? 1 : 0);
    if (WithChecksum() && Writer.ChecksumPlace == TChecksumPlace::AfterEndOfText) at += 2;
    const std::int64_t afterChecksum = at;
    for (const TBlob& blob : Writer.Blobs) {
      layout.BlobOffsets.push_back(at);
      at += static_cast<std::int64_t>(blob.Bytes.size());
    }
    if (WithChecksum() && Writer.ChecksumPlace == TChecksumPlace::FileEnd) at += 2;
    // With the checksum after the end-of-text byte, FileLength is the offset where the blobs
    // begin, not the total size.
    layout.FileLength = (WithChecksum() && Writer.ChecksumPlace == TChecksumPlace::AfterEndOfText) ? afterChecksum : at;
    return layout;
  }

  // Numbers in the text move the data that they point at: settle the layout.
  void Settle(std::string& textPart) {
    // Rendered numbers change the text length, and that moves the offsets. For example, an offset
    // growing from 999 to 1000 adds a byte. Each round renders with the last layout and stops when
    // the measured layout matches; after 33 rounds it gives up.
    TLayout layout = LayoutFor(0);
    for (int round = 0;; ++round) {
      textPart.clear();
      for (const auto& chunk : Text.Chunks)
        textPart += chunk.Line ? Render(*chunk.Line, layout, chunk.Where) : chunk.Text;
      // The limit is applied before measuring and may cut a line in the middle.
      if (Writer.TextLimit && textPart.size() > *Writer.TextLimit) textPart.resize(*Writer.TextLimit);
      const TLayout next = LayoutFor(static_cast<std::int64_t>(textPart.size()));
      if (next.BlobOffsets == layout.BlobOffsets && next.FileLength == layout.FileLength) break;
      if (round == 32) throw TWriterError("The layout of the file does not settle");
      layout = next;
    }
  }

  std::string Assemble(std::string textPart) const {
    std::string file = std::move(textPart);
    if (Writer.EndOfTextByte) file += '\x1a';
    const auto appendChecksum = [&] {
      // The sum covers every byte appended so far: text and the 0x1A byte only when placed after
      // it, the blobs too at the file end. The XOR for Wrong makes it differ, and it is stored low
      // byte first.
      std::uint16_t sum = HintChecksum(file);
      if (Writer.Checksum == TChecksum::Wrong) sum ^= 0x5A5A;
      file += static_cast<char>(sum & 0xFF);
      file += static_cast<char>(sum >> 8);
    };
    if (WithChecksum() && Writer.ChecksumPlace == TChecksumPlace::AfterEndOfText) appendChecksum();
    for (const TBlob& blob : Writer.Blobs) file += blob.Bytes;
    if (WithChecksum() && Writer.ChecksumPlace == TChecksumPlace::FileEnd) appendChecksum();
    return file;
  }

  THintFileWriter& Writer;
  const std::string Mask;
  TTextPart Text;
};

std::string THintFileWriter::Build() {
  // Without the end marker, only the 88a section can be written.
  if (!EndMarker && !Hunks.empty()) throw TWriterError("A file without the end marker cannot hold hunks");
  // Each build is fresh, but it rewrites the hunks' LineNumber and the text blobs' bytes in this
  // writer.
  return TFileBuild(*this).Bytes();
}

void THintFileWriter::Save(const std::string& path) {
  const std::string bytes = Build();
  // An empty string from ReplaceFileWith means the file was written.
  const std::string failure = ReplaceFileWith(path, bytes);
  if (!failure.empty()) throw TWriterError(failure);
}
