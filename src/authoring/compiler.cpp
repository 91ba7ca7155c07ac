/*
 * Compiles a line-based source text into the bytes of a hint file. The source is split into lines
 * that TSourceCompiler walks with one cursor, taking each line that is not blank or a remark as
 * either a directive or a text line. Each hunk directive goes through a table of member readers
 * that fill a THintFileWriter, and nested hunks recurse through ReadHunk up to the loader's depth
 * limit. Labels and the references to them are gathered while reading and resolved only after
 * every hunk is known, so a reference may point forward. Every problem, including writer errors
 * from Build, is thrown as TCompileError with the source line when one is known.
 */
#include "authoring/compiler.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "authoring/hintwriter.h"
#include "model/loadcontext.h"
#include "model/textcase.h"

TCompileError::TCompileError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message), Line(line) {}

namespace {
// Compiled files carry lower-case hunk keywords, as hint files in the wild
// do: header scans that look for "subject" or "info" find them.
THintFileWriter LowerCaseWriter() {
  THintFileWriter writer;
  writer.LowerCaseKeywords = true;
  return writer;
}

// A line of the source that starts with "@": a directive word, an optional
// [label] and the rest of the line as its argument.
struct TDirective {
  // Empty for a text line; IsDirective tests only this.
  std::string Word;
  std::string Label;
  std::string Argument;
  // The 1-based source line, used in every error message about this line.
  int Line = 0;
};

// The cursor At only moves forward, so each instance compiles one source; the writer, labels and
// references it fills are all read by Compile at the end.
class TSourceCompiler {
 public:
  TSourceCompiler(const std::string& source, std::string baseDir) : BaseDir(std::move(baseDir)) {
    std::istringstream in(source);
    std::string line;
    while (std::getline(in, line)) {
      // Dropping a trailing carriage return lets sources with CRLF endings compare like LF ones,
      // so "@end\r" is still the word "end".
      if (!line.empty() && line.back() == '\r') line.pop_back();
      Lines.push_back(line);
    }
  }

  // Each top-level line must be a directive; @88a may appear once and only before the first hunk,
  // and every other directive is read as a top-level hunk.
  std::string Compile() {
    bool have88a = false;
    while (NextLine()) {
      const TDirective d = Take();
      if (!IsDirective(d)) Fail(d.Line, "text outside a hunk; start a hunk with a directive such as @subject");
      if (d.Word == "88a") {
        if (have88a) Fail(d.Line, "a file has one @88a section");
        if (!Writer.Hunks.empty()) Fail(d.Line, "the @88a section comes before the hunks");
        have88a = true;
        Read88a(d);
      } else {
        Writer.Hunks.push_back(ReadHunk(d));
      }
    }
    // Neither an @88a section nor a hunk means nothing to write, reported against the whole
    // source.
    if (!have88a && Writer.Hunks.empty()) Fail(0, "the source holds no hunk");
    // Without @88a, the 88a title is copied from the first top-level hunk.
    if (!have88a) Writer.Title88a = Writer.Hunks.front()->Title;
    // Only @oldest inside @88a clears EndMarker, so a file with @oldest may not hold hunks; the
    // error points at the first hunk's line.
    if (!Writer.EndMarker && !Writer.Hunks.empty())
      Fail(FirstHunkLine, "a file with @oldest has no hunks after its @88a section");
    // Resolved only now, after every label has been recorded, so a link or incentive may name a
    // hunk that comes later in the source.
    ResolveReferences();
    try {
      return Writer.Build();
    } catch (const TWriterError& e) {
      Fail(0, e.what());
    }
  }

 private:
  // A reference to a label, resolved once every hunk is known.
  struct TReference {
    TWHunkPtr Hunk;
    // Index into Hunk->Body of the line holding the placeholder piece.
    std::size_t BodyLine;
    // Index into that line's Pieces of the LineOf(nullptr) piece that gets the labelled hunk.
    std::size_t Piece;
    std::string Label;
    int Line;
  };

  [[noreturn]] static void Fail(int line, const std::string& message) { throw TCompileError(line, message); }

  static bool IsDirective(const TDirective& d) { return !d.Word.empty(); }

  // Only spaces and tabs count as white space; an empty line is blank too.
  static bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

  // Skips blank lines and remarks; false at the end of the source. Counts the
  // blank lines skipped, for text bodies.
  bool NextLine(int* blanks = nullptr) {
    // Leaves At on the line it reports; Take is what consumes it. Any line starting with "@rem" is
    // skipped as a remark.
    while (At < Lines.size()) {
      const std::string& line = Lines[At];
      const bool blank = IsBlank(line);
      if (blank || line.rfind("@rem", 0) == 0) {
        if (blank && blanks != nullptr) ++*blanks;
        ++At;
        continue;
      }
      return true;
    }
    return false;
  }

  // Takes the current line: a directive, or a text line (empty Word) whose
  // text is in Argument with a leading "@@" made "@".
  TDirective Take() {
    TDirective d;
    d.Line = static_cast<int>(At) + 1;
    const std::string& line = Lines[At++];
    // A line shorter than two characters, one not starting with "@", or one starting with "@@" is
    // text; "@@end" becomes the text "@end" rather than closing a block.
    if (line.size() < 2 || line[0] != '@' || line[1] == '@') {
      d.Argument = line.rfind("@@", 0) == 0 ? line.substr(1) : line;
      return d;
    }
    std::size_t i = 1;
    while (i < line.size() && line[i] != ' ' && line[i] != '[') ++i;
    d.Word = line.substr(1, i - 1);
    if (i < line.size() && line[i] == '[') {
      const std::size_t close = line.find(']', i);
      if (close == std::string::npos) Fail(d.Line, "a label needs its closing \"]\"");
      d.Label = line.substr(i + 1, close - i - 1);
      if (d.Label.empty() || d.Label.find(' ') != std::string::npos) Fail(d.Line, "a label is one word");
      i = close + 1;
    }
    if (i < line.size()) {
      // Text directly after a label, as in "@hint[a]x", is refused; a bare "@end" has no argument
      // at all.
      if (line[i] != ' ') Fail(d.Line, "a space must follow the directive @" + d.Word);
      d.Argument = line.substr(i + 1);
    }
    return d;
  }

  // Reads the lines of a block up to its @end; calls onLine for each. In a
  // text body, blank lines between two text lines become " " lines, which
  // the reader shows as empty lines.
  template <typename F>
  void ReadBlock(const TDirective& opener, F onLine, bool textBody = false) {
    // Nested hunks read from onLine consume their own @end, so this loop only ever sees the @end
    // of its own block.
    bool afterText = false;
    for (;;) {
      int blanks = 0;
      if (!NextLine(&blanks)) break;
      TDirective d = Take();
      if (d.Word == "end") return;
      const bool text = !IsDirective(d) && d.Argument != "-";
      // Blank lines are kept only between two text lines: "a", blank, blank, "b" gives "a", " ", "
      // ", "b", while blanks around a "-" separator, a directive or the block's edges are dropped.
      if (textBody && text && afterText) {
        for (int i = 0; i < blanks; ++i) {
          TDirective space = d;
          space.Argument = std::string(1, ' ');  // not = " ": GCC 12 warns (-Wrestrict) at -O3
          onLine(space);
        }
      }
      afterText = text;
      onLine(d);
    }
    // Reaching the end of the source means the block was never closed; the error is reported at
    // the line that opened it.
    Fail(opener.Line, "@" + opener.Word + " has no @end");
  }

  std::string ReadDataFile(const TDirective& d) {
    if (d.Argument.empty()) Fail(d.Line, "@file needs a file name");
    // A path not starting with "/" is taken relative to BaseDir, with one "/" inserted between
    // them.
    const std::string path = d.Argument.front() == '/' ? d.Argument : BaseDir + "/" + d.Argument;
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail(d.Line, "cannot read " + path);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  void Label(const TDirective& d, const TWHunkPtr& hunk) {
    if (d.Label.empty()) return;
    // Labels form one namespace for the whole file, at any nesting depth, so a second use anywhere
    // fails.
    if (!Labels.emplace(d.Label, hunk).second) Fail(d.Line, "the label [" + d.Label + "] is used twice");
  }

  static std::vector<std::int32_t> Numbers(const TDirective& d, std::size_t count) {
    std::istringstream in(d.Argument);
    std::vector<std::int32_t> numbers;
    // Reading into 64 bits lets values outside the 32-bit range be reported instead of being cut
    // down.
    std::int64_t n = 0;
    while (in >> n) {
      if (n < INT32_MIN || n > INT32_MAX) Fail(d.Line, "the number " + std::to_string(n) + " is too large");
      numbers.push_back(static_cast<std::int32_t>(n));
    }
    // Exactly count numbers and nothing after them: with count 2, "1 2 3" fails on the count and
    // "1 2 x" fails because the stream stops before its end.
    if (numbers.size() != count || !in.eof())
      Fail(d.Line, "@" + d.Word + " takes " + std::to_string(count) + " whole numbers");
    return numbers;
  }

  // A hunk that holds only plain text lines.
  TWHunkPtr PlainBlock(const TDirective& d, const std::string& keyword) {
    auto hunk = MakeHunk(keyword, d.Argument);
    ReadBlock(d, [&](const TDirective& line) {
      if (IsDirective(line)) Fail(line.Line, "@" + d.Word + " holds only text lines");
      hunk->Plain(line.Argument);
    }, true);
    return hunk;
  }

  // Reports text that a scrambling cannot carry at its own source line (the
  // writer would only find it when the whole file is laid out).
  void CheckScrambled(const TDirective& line, TWEncoding encoding, TMaskVariant variant = TMaskVariant::NestedHint) {
    try {
      // The encoded text is thrown away; encoding here only makes the writer's error appear with
      // this line's number.
      if (encoding == TWEncoding::Scramble88a) {
        Encode88a(line.Argument);
      } else {
        const bool lone = variant == TMaskVariant::NestedHint && line.Argument.size() == 1;
        // The mask comes from RootTitle, the title of the first top-level hunk, so every masked
        // line in the file is checked against that one mask.
        EncodeWithMask(line.Argument, TitleMask(RootTitle), variant, lone ? "-=" : "");
      }
    } catch (const TWriterError& e) {
      Fail(line.Line, e.what());
    }
  }

  // A hunk and what it holds; nested hunks go one level deeper.
  TWHunkPtr ReadHunk(const TDirective& d) {
    // The reader refuses a file whose hunks nest deeper than it follows.
    if (Depth >= TLoadContext::MaxDepth)
      Fail(d.Line, "hunks nest more than " + std::to_string(TLoadContext::MaxDepth - 1) +
                       " levels deep here; the reader does not open a file nested so deep");
    // Depth is not restored when a nested read throws, but the exception ends the whole
    // compilation anyway.
    ++Depth;
    TWHunkPtr hunk = ReadHunkAndBody(d);
    --Depth;
    return hunk;
  }

  // Reads one hunk through the member its directive names.
  TWHunkPtr ReadHunkAndBody(const TDirective& d) {
    // The first hunk read is always a top-level one, since nested hunks are read after their
    // parent's directive.
    if (FirstHunkLine == 0) {
      FirstHunkLine = d.Line;
      RootTitle = d.Argument;
    }
    const auto reader = HunkReaders().find(d.Word);
    if (reader == HunkReaders().end()) Fail(d.Line, "unknown directive @" + d.Word);
    // Calls the matching reader through its member pointer; each reader consumes its hunk's lines
    // up to its @end.
    TWHunkPtr hunk = (this->*reader->second)(d);
    // The label is recorded only after the hunk and all it holds have been read.
    Label(d, hunk);
    return hunk;
  }

  using THunkReader = TWHunkPtr (TSourceCompiler::*)(const TDirective& d);

  // Each hunk directive and the member that reads its hunk.
  static const std::map<std::string, THunkReader, std::less<>>& HunkReaders() {
    // Built once on first use; @comment, @credit and @version share one reader, as do @gifa and
    // @sound.
    static const std::map<std::string, THunkReader, std::less<>> readers = {
        {"subject", &TSourceCompiler::ReadSubject},   {"hint", &TSourceCompiler::ReadHint},
        {"nesthint", &TSourceCompiler::ReadNestHint}, {"comment", &TSourceCompiler::ReadPlainHunk},
        {"credit", &TSourceCompiler::ReadPlainHunk},  {"version", &TSourceCompiler::ReadPlainHunk},
        {"info", &TSourceCompiler::ReadInfo},         {"text", &TSourceCompiler::ReadText},
        {"picture", &TSourceCompiler::ReadPicture},   {"overlay", &TSourceCompiler::ReadOverlay},
        {"gifa", &TSourceCompiler::ReadDataHunk},     {"sound", &TSourceCompiler::ReadDataHunk},
        {"incentive", &TSourceCompiler::ReadIncentive}, {"link", &TSourceCompiler::ReadLink},
        {"blank", &TSourceCompiler::ReadBlank},       {"unknown", &TSourceCompiler::ReadUnknown},
    };
    return readers;
  }

  TWHunkPtr ReadSubject(const TDirective& d) {
    TWHunkPtr hunk = MakeHunk("SUBJECT", d.Argument);
    ReadBlock(d, [&](const TDirective& line) {
      if (!IsDirective(line)) Fail(line.Line, "a subject holds hunks, not text; put text in a @comment");
      // Each directive in a subject is read as one nested hunk, one level deeper.
      hunk->Nest(ReadHunk(line));
    });
    return hunk;
  }

  TWHunkPtr ReadHint(const TDirective& d) {
    TWHunkPtr hunk = MakeHunk("HINT", d.Argument);
    ReadBlock(d, [&](const TDirective& line) {
      if (IsDirective(line)) Fail(line.Line, "a @hint holds only text; use @nesthint to nest hunks among hints");
      // "-" separates one hint from the next and stays plain; every other line is stored
      // scrambled.
      if (line.Argument == "-") {
        hunk->Plain("-");
      } else {
        CheckScrambled(line, TWEncoding::Scramble88a);
        hunk->Scrambled88a(line.Argument);
      }
    }, true);
    return hunk;
  }

  TWHunkPtr ReadNestHint(const TDirective& d) {
    TWHunkPtr hunk = MakeHunk("NESTHINT", d.Argument);
    ReadBlock(d, [&](const TDirective& line) {
      if (IsDirective(line)) {
        // A plain "=" line is put in the body just before each nested hunk.
        hunk->Plain("=");
        hunk->Nest(ReadHunk(line));
      } else if (line.Argument == "-") {
        hunk->Plain("-");
      } else {
        CheckScrambled(line, TWEncoding::MaskNested);
        hunk->Masked(line.Argument);
      }
    }, true);
    return hunk;
  }

  // @comment, @credit and @version: the keyword is the directive's word.
  TWHunkPtr ReadPlainHunk(const TDirective& d) { return PlainBlock(d, UpperCaseAtoZ(d.Word)); }

  TWHunkPtr ReadInfo(const TDirective& d) {
    TWHunkPtr hunk = MakeHunk("INFO", d.Argument);
    ReadBlock(d, [&](const TDirective& line) {
      if (IsDirective(line)) Fail(line.Line, "@info holds NAME=value lines");
      // Matching is case-insensitive, and since the line is then exactly 11 characters, the first
      // 7 keep "LENGTH=" as typed while the value becomes a piece the writer fills with the file's
      // length.
      if (UpperCaseAtoZ(line.Argument) == "LENGTH=AUTO") {
        hunk->Pieces({TWPiece::Literal(line.Argument.substr(0, 7)), TWPiece::LengthOfFile()});
      } else {
        hunk->Plain(line.Argument);
      }
    });
    return hunk;
  }

  TWHunkPtr ReadText(const TDirective& d) {
    std::int32_t flags = 0;
    std::vector<std::string> lines;
    ReadBlock(d, [&](const TDirective& line) {
      if (line.Word == "flags") {
        // Several @flags lines add up; their words are not checked for scrambling as text lines
        // are.
        flags |= TextFlags(line);
      } else if (IsDirective(line)) {
        Fail(line.Line, "@text holds text lines and @flags");
      } else {
        CheckScrambled(line, TWEncoding::MaskNested, TMaskVariant::TextData);
        lines.push_back(line.Argument);
      }
    }, true);
    return Writer.Text(d.Argument, flags, std::move(lines));
  }

  // The flags of a @flags line: fixed 1, nowrap 2.
  static std::int32_t TextFlags(const TDirective& line) {
    // "fixed nowrap" gives 1 | 2 = 3.
    std::int32_t flags = 0;
    std::istringstream words(line.Argument);
    std::string word;
    while (words >> word) {
      if (word == "fixed") {
        flags |= 1;
      } else if (word == "nowrap") {
        flags |= 2;
      } else {
        Fail(line.Line, "@flags takes the words fixed and nowrap");
      }
    }
    return flags;
  }

  TWHunkPtr ReadPicture(const TDirective& d) {
    std::string png;
    std::vector<TWRegion> regions;
    bool haveFile = false;
    ReadBlock(d, [&](const TDirective& line) {
      if (line.Word == "file") {
        // A later @file replaces the bytes of an earlier one.
        png = ReadDataFile(line);
        haveFile = true;
      } else if (line.Word == "region") {
        regions.push_back(ReadRegion(line));
      } else {
        Fail(line.Line, "@picture holds @file and @region lines");
      }
    });
    if (!haveFile) Fail(d.Line, "@picture needs a @file");
    return Writer.HyperPng(d.Argument, std::move(png), std::move(regions));
  }

  // A @region line and the hunk that follows it, which the region leads to.
  TWRegion ReadRegion(const TDirective& line) {
    const auto r = Numbers(line, 4);
    // The target hunk is read outside the block loop, so its own @end closes only the target and
    // not the picture.
    if (!NextLine()) Fail(line.Line, "@region must be followed by the hunk it leads to");
    const TDirective target = Take();
    if (!IsDirective(target) || target.Word == "end")
      Fail(target.Line, "@region must be followed by the hunk it leads to");
    // The four numbers go into the region in the order they were written.
    return TWRegion{r[0], r[1], r[2], r[3], ReadHunk(target)};
  }

  TWHunkPtr ReadOverlay(const TDirective& d) {
    std::string png;
    std::vector<std::int32_t> at;
    ReadBlock(d, [&](const TDirective& line) {
      if (line.Word == "file") {
        png = ReadDataFile(line);
      } else if (line.Word == "at") {
        at = Numbers(line, 2);
      } else {
        Fail(line.Line, "@overlay holds @file and @at lines");
      }
    });
    // An empty file counts as missing; at is empty only when no @at line came, since Numbers
    // returns exactly two values or fails.
    if (png.empty() || at.empty()) Fail(d.Line, "@overlay needs a @file and an @at position");
    return Writer.Overlay(d.Argument, std::move(png), at[0], at[1]);
  }

  // @gifa and @sound: the bytes of one file.
  TWHunkPtr ReadDataHunk(const TDirective& d) {
    std::string bytes;
    bool haveFile = false;
    ReadBlock(d, [&](const TDirective& line) {
      if (line.Word != "file") Fail(line.Line, "@" + d.Word + " holds a @file line");
      bytes = ReadDataFile(line);
      haveFile = true;
    });
    if (!haveFile) Fail(d.Line, "@" + d.Word + " needs a @file");
    // Only "gifa" and "sound" reach this reader through the table.
    return d.Word == "gifa" ? Writer.Gifa(d.Argument, std::move(bytes)) : Writer.Sound(d.Argument, std::move(bytes));
  }

  TWHunkPtr ReadIncentive(const TDirective& d) {
    TWHunkPtr hunk = MakeHunk("INCENTIVE", d.Argument);
    ReadBlock(d, [&](const TDirective& line) {
      if (IsDirective(line)) Fail(line.Line, "@incentive holds entries such as secret:Y");
      AddIncentiveLine(hunk, line);
    });
    return hunk;
  }

  // One line of entries "target:class", a target being a line number or a
  // label that is resolved at the end.
  void AddIncentiveLine(const TWHunkPtr& hunk, const TDirective& line) {
    std::istringstream words(line.Argument);
    std::string word;
    std::vector<TWPiece> pieces;
    std::vector<std::pair<std::size_t, std::string>> refs;
    while (words >> word) {
      // The last colon splits the entry, and exactly one class letter must follow it: "secret:Y"
      // gives target "secret" and class "Y"; a leading colon is refused, so a target is never
      // empty.
      const std::size_t colon = word.rfind(':');
      if (colon == std::string::npos || colon == 0 || colon + 2 != word.size())
        Fail(line.Line, "an incentive entry is a label or line number, \":\" and one class letter");
      // Entries after the first get a " " piece before them, so each entry adds its target and
      // class pieces after that separator.
      if (!pieces.empty()) pieces.push_back(TWPiece::Literal(" "));
      const std::string target = word.substr(0, colon);
      // A target of digits only is kept as written, so "12:Y" gives the literal "12"; any other
      // target becomes a placeholder recorded under the index it takes.
      if (target.find_first_not_of("0123456789") == std::string::npos) {
        pieces.push_back(TWPiece::Literal(target));
      } else {
        refs.emplace_back(pieces.size(), target);
        pieces.push_back(TWPiece::LineOf(nullptr));
      }
      pieces.push_back(TWPiece::Literal(word.substr(colon + 1)));
    }
    hunk->Pieces(std::move(pieces), TWEncoding::MaskIncentive);
    // Pieces appended the line just read, so every reference of this line points into the last
    // body line.
    for (auto& [index, label] : refs) References.push_back({hunk, hunk->Body.size() - 1, index, label, line.Line});
  }

  TWHunkPtr ReadLink(const TDirective& d) {
    // The last "->" splits the argument, so a title may itself contain "->"; "@link Go here ->
    // map" gives title "Go here" and target "map".
    const std::size_t arrow = d.Argument.rfind("->");
    if (arrow == std::string::npos) Fail(d.Line, "@link needs its target: @link Title -> label");
    std::string title = d.Argument.substr(0, arrow);
    while (!title.empty() && title.back() == ' ') title.pop_back();
    std::string target = d.Argument.substr(arrow + 2);
    while (!target.empty() && target.front() == ' ') target.erase(target.begin());
    while (!target.empty() && target.back() == ' ') target.pop_back();
    if (target.empty()) Fail(d.Line, "@link needs its target: @link Title -> label");
    TWHunkPtr hunk = MakeHunk("LINK", title);
    if (target.find_first_not_of("0123456789") == std::string::npos) {
      hunk->Pieces({TWPiece::Literal(target)});
    } else {
      hunk->Pieces({TWPiece::LineOf(nullptr)});
      References.push_back({hunk, 0, 0, target, d.Line});
    }
    return hunk;
  }

  TWHunkPtr ReadBlank(const TDirective& d) { return MakeHunk("BLANK", d.Argument); }

  // @unknown KEYWORD title: a hunk of a kind the reader does not know.
  TWHunkPtr ReadUnknown(const TDirective& d) {
    const std::size_t space = d.Argument.find(' ');
    // "@unknown FOO Some title" gives keyword "FOO" and title "Some title"; with no space the
    // title is empty. The keyword keeps its case as written.
    const std::string keyword = d.Argument.substr(0, space);
    if (keyword.empty()) Fail(d.Line, "@unknown needs a keyword");
    auto opener = d;
    opener.Argument = space == std::string::npos ? "" : d.Argument.substr(space + 1);
    return PlainBlock(opener, keyword);
  }

  void Read88a(const TDirective& d) {
    Writer.Title88a = d.Argument;
    // Subjects, questions and hints each close with their own @end, and their titles and hints are
    // checked for 88a scrambling; note lines are not.
    ReadBlock(d, [&](const TDirective& line) {
      if (line.Word == "subject") {
        CheckScrambled(line, TWEncoding::Scramble88a);
        THintFileWriter::TSubject subject{line.Argument, {}};
        ReadBlock(line, [&](const TDirective& q) {
          if (q.Word != "question") Fail(q.Line, "an 88a @subject holds @question blocks");
          CheckScrambled(q, TWEncoding::Scramble88a);
          THintFileWriter::TQuestion question{q.Argument, {}};
          ReadBlock(q, [&](const TDirective& hint) {
            if (IsDirective(hint)) Fail(hint.Line, "an 88a @question holds its hints, one per line");
            CheckScrambled(hint, TWEncoding::Scramble88a);
            question.Hints.push_back(hint.Argument);
          });
          subject.Questions.push_back(std::move(question));
        });
        Writer.Subjects.push_back(std::move(subject));
      } else if (line.Word == "note") {
        ReadBlock(line, [&](const TDirective& note) {
          if (IsDirective(note)) Fail(note.Line, "an 88a @note holds text lines");
          Writer.NoteLines.push_back(note.Argument);
        });
      } else if (line.Word == "oldest") {
        // @oldest takes no block and no @end.
        Writer.EndMarker = false;
      } else {
        Fail(line.Line, "@88a holds @subject, @note and @oldest");
      }
    });
  }

  void ResolveReferences() {
    for (const TReference& ref : References) {
      const auto found = Labels.find(ref.Label);
      // A label that no hunk carries fails at the line that referred to it.
      if (found == Labels.end()) Fail(ref.Line, "no hunk has the label [" + ref.Label + "]");
      // Fills the placeholder piece with the labelled hunk's pointer, which Labels keeps holding.
      ref.Hunk->Body[ref.BodyLine].Pieces[ref.Piece].Hunk = found->second.get();
    }
  }

  std::vector<std::string> Lines;
  // Index of the next line not yet consumed.
  std::size_t At = 0;
  std::string BaseDir;
  THintFileWriter Writer = LowerCaseWriter();
  std::map<std::string, TWHunkPtr> Labels;
  std::vector<TReference> References;
  // 1-based line of the first hunk's directive; 0 until a hunk is read.
  int FirstHunkLine = 0;
  // Title of the first top-level hunk; CheckScrambled builds its mask from it.
  std::string RootTitle;
  int Depth = 0;  // of the hunk being read: 0 at the top level
};
}  // namespace

// Each call compiles with a fresh compiler, so nothing carries over between sources; baseDir is
// used for relative @file paths.
std::string CompileHintSource(const std::string& source, const std::string& baseDir) {
  return TSourceCompiler(source, baseDir).Compile();
}
