// The settings file: profile semantics (names without regard to case, values
// as text, reads cut to 2047 characters), preservation of everything a write
// does not touch, damaged content, and atomic replacement on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include "settings/inifile.h"
#include "support/fixtures.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& path) {
  // Binary mode keeps CR LF pairs and zero bytes exactly as stored. A missing file gives an empty
  // string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  // The order follows directory_iterator and is unspecified. Callers that expect more than one
  // entry sort the names first.
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

class IniFileTest : public ::testing::Test {
 protected:
  std::string IniPath() const { return (Dir.Path() / "ZEBWIN.INI").string(); }
  // Each call reads the disk again, so a check always sees what was written and not what a
  // TIniFile holds in memory.
  std::string Content() const { return ReadAll(IniPath()); }

  TTempDir Dir;
};

TEST_F(IniFileTest, SectionAndKeyNamesMatchWithoutRegardToCase) {
  // The file spells its names in mixed case, and the reads below use other spellings. All of them
  // must find the same entries.
  Dir.Write("ZEBWIN.INI", "[ZebWin]\r\nMainFont=Arial,10,400,0\r\n[memory]\r\nc:\\hints\\game.zeb.950=2,0,\r\n");
  TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "MAINFONT", "x"), "Arial,10,400,0");
  EXPECT_EQ(ini.ReadIniString("zebwin", "mainfont", "x"), "Arial,10,400,0");
  EXPECT_EQ(ini.ReadIniString("Memory", "C:\\HINTS\\GAME.ZEB.950", "x"), "2,0,");

  // A write under another spelling replaces the entry instead of adding one.
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "mainFONT", "Times New Roman,12,700,1"));
  ASSERT_TRUE(ini.WriteIniString("MEMORY", "c:\\hints\\game.zeb.950", "3,"));
  const std::string text = Content();
  // None of the spellings used in the writes appears in the file, so the names already there keep
  // their own spelling. The old values are gone too, so no second line was added.
  EXPECT_EQ(text.find("[ZEBWIN]"), std::string::npos) << text;
  EXPECT_EQ(text.find("[MEMORY]"), std::string::npos) << text;
  EXPECT_EQ(text.find("Arial"), std::string::npos) << text;
  EXPECT_EQ(text.find("2,0,"), std::string::npos) << text;
  EXPECT_EQ(ini.ReadIniString("ZebWin", "MainFont", "x"), "Times New Roman,12,700,1");
  EXPECT_EQ(ini.ReadIniString("memory", "c:\\hints\\game.zeb.950", "x"), "3,");
}

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheFallbackAndCreatesNothing) {
  TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Counting", "On"), "On");
  // Reading a file that does not exist must never create it.
  EXPECT_FALSE(fs::exists(IniPath()));

  // [MRU] is present but holds no keys. This checks that a section header alone supplies no
  // values.
  Dir.Write("ZEBWIN.INI", "[ZEBWIN]\r\nCounting=Off\r\n[MRU]\r\n");
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Memory", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadIniString("Other", "Counting", "fallback"), "fallback");
  EXPECT_EQ(ini.ReadIniString("MRU", "Counting", "fallback"), "fallback");  // keys belong to their section
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Counting", "fallback"), "Off");
}

TEST_F(IniFileTest, ValuesKeepTheirText) {
  TIniFile ini(IniPath());
  // Each value looks like syntax or is easy to damage: leading zeros, an empty string, extra
  // equals signs, a comment mark, brackets, backslashes and high bytes.
  const std::string values[] = {"0012", "", "a=b=c", "; not a comment", "[NotASection]", "C:\\Hints\\",
                                "\xE9t\xE9 \x80\xFF"};
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Key", value));
    EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Key", "fallback"), value);
    // A new TIniFile proves the value came back from the file and not from the writer's memory.
    EXPECT_EQ(TIniFile(IniPath()).ReadIniString("ZEBWIN", "Key", "fallback"), value);
  }
  // A present but empty value is not a missing key.
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Empty", ""));
  EXPECT_EQ(TIniFile(IniPath()).ReadIniString("ZEBWIN", "Empty", "fallback"), "");
}

TEST_F(IniFileTest, ReadsAreCutTo2047Characters) {
  TIniFile ini(IniPath());
  const struct {
    std::size_t Stored, Read;
  } cases[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {100000, 2047}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    std::string value(c.Stored, 'v');
    // Changing only the first character means a cut taken from the wrong end of the value would
    // fail the comparison.
    value.front() = 'F';
    ASSERT_TRUE(ini.WriteIniString("Memory", "Key", value));
    const std::string read = TIniFile(IniPath()).ReadIniString("memory", "key", "");
    EXPECT_EQ(read, value.substr(0, c.Read));
    // The file itself keeps the whole value.
    EXPECT_NE(Content().find("Key=" + value + "\r\n"), std::string::npos);
  }
}

TEST_F(IniFileTest, FirstWriteCreatesFoldersFileAndSection) {
  const fs::path path = Dir.Path() / "config" / "zebwin" / "ZEBWIN.INI";
  TIniFile ini(path.string());
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "On"));
  // The exact bytes show the header and key line each end in CR LF, with nothing else in the file.
  EXPECT_EQ(ReadAll(path), "[ZEBWIN]\r\nCounting=On\r\n");
  ASSERT_TRUE(ini.WriteIniString("MRU", "MRU0", "/tmp/a.zeb"));
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Memory", "Off"));
  const std::string text = ReadAll(path);
  EXPECT_EQ(TIniFile(path.string()).ReadIniString("ZEBWIN", "Memory", ""), "Off");
  EXPECT_EQ(TIniFile(path.string()).ReadIniString("MRU", "MRU0", ""), "/tmp/a.zeb");
  // Memory joined the existing section, which still comes before MRU.
  EXPECT_LT(text.find("Memory=Off"), text.find("[MRU]")) << text;
  EXPECT_LT(text.find("Counting=On"), text.find("Memory=Off")) << text;
}

// Hand-edited content: comments, blank lines, unknown sections and keys.
const char* const HandEdited =
    "; settings of the reader\r\n"
    "\r\n"
    "[Extra]\r\n"
    "Unknown=kept as it is\r\n"
    "   odd spacing   =  yes  \r\n"
    "\r\n"
    "[ZEBWIN]\r\n"
    "; the fonts\r\n"
    "MainFont=Arial,10,400,0\r\n"
    "Counting=On\r\n"
    "\r\n"
    "[MRU]\r\n"
    "MRU0=/tmp/a.zeb\r\n";

// One reading for a whole section answers every key as a read of each
// would: names without regard to case, the first of a name, values cut.
TEST_F(IniFileTest, ASectionReadOnceAnswersLikeSingleReads) {
  // Two more sections of the same name follow. One holds Long, which is over 2047 characters, and
  // another holds counting and Memory. The loop therefore also checks that single reads skip those
  // later sections the same way the section read does.
  Dir.Write("ZEBWIN.INI", std::string(HandEdited) + "[zebwin]\r\nLong=" + std::string(3000, 'L') +
                              "\r\n[ZEBWIN]\r\ncounting=Off\r\nMemory=On\r\n");
  TIniFile ini(IniPath());
  // ReadIniStrings reads the first section of the given name once. Get then looks up keys in it
  // with a fallback.
  const TIniValues values = ini.ReadIniStrings("ZEBWIN");
  for (const char* key : {"MainFont", "COUNTING", "Memory", "Long", "Missing"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(values.Get(key, "fallback"), ini.ReadIniString("ZEBWIN", key, "fallback"));
  }
  EXPECT_EQ(values.Get("counting", ""), "On") << "the first section of the name, its first line";
  EXPECT_EQ(values.Get("Memory", "fallback"), "fallback") << "later sections of the same name are not read";
  // A section that does not exist gives an empty set, so each Get returns its fallback.
  EXPECT_EQ(ini.ReadIniStrings("Nowhere").Get("MainFont", "none"), "none");
}

TEST_F(IniFileTest, ChangingOneKeyLeavesEveryOtherByteAlone) {
  Dir.Write("ZEBWIN.INI", HandEdited);
  TIniFile ini(IniPath());
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "Off"));
  std::string expected = HandEdited;
  // "Counting=On" is 11 characters and becomes one character longer. Every other byte, including
  // comments, blank lines and odd spacing, must match exactly.
  expected.replace(expected.find("Counting=On"), 11, "Counting=Off");
  EXPECT_EQ(Content(), expected);
}

// A file edited by hand with line feeds alone keeps them on the lines a write
// does not touch.
TEST_F(IniFileTest, UntouchedLinesKeepTheirLineEnds) {
  Dir.Write("ZEBWIN.INI", "; edited by hand\n[ZEBWIN]\nCounting=On\nMemory=On\n[MRU]\r\nMRU0=/tmp/a.zeb\n");
  TIniFile ini(IniPath());
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "Off"));
  const std::string text = Content();
  // The first 26 characters are the comment line and the header, each ending in a lone line feed.
  // The write must keep both unchanged.
  EXPECT_EQ(text.substr(0, 26), "; edited by hand\n[ZEBWIN]\n") << text;
  EXPECT_NE(text.find("Counting=Off"), std::string::npos) << text;
  // The CR LF after [MRU] shows that each line keeps its own ending, even when the file mixes the
  // two kinds.
  EXPECT_NE(text.find("\nMemory=On\n[MRU]\r\nMRU0=/tmp/a.zeb\n"), std::string::npos) << text;
}

TEST_F(IniFileTest, NewKeyLandsAtTheEndOfItsSection) {
  Dir.Write("ZEBWIN.INI", HandEdited);
  TIniFile ini(IniPath());
  ASSERT_TRUE(ini.WriteIniString("zebwin", "Memory", "On"));
  ASSERT_TRUE(ini.WriteIniString("MRU", "MRU1", "/tmp/b.zeb"));
  ASSERT_TRUE(ini.WriteIniString("Memory", "/tmp/a.zeb.950", "1,"));
  std::string expected = HandEdited;
  // "Counting=On\r\n" is 13 characters, so Memory=On lands right after the section's last key and
  // before the blank line that follows it. MRU is the last section, so MRU1 is simply added at the
  // end.
  expected.insert(expected.find("Counting=On\r\n") + 13, "Memory=On\r\n");
  expected += "MRU1=/tmp/b.zeb\r\n";
  const std::string text = Content();
  // This is an ASSERT because the search below starts at expected.size() and only makes sense when
  // the start of the file matched.
  ASSERT_EQ(text.substr(0, expected.size()), expected);
  // A new section goes after all the others.
  EXPECT_NE(text.find("[Memory]\r\n/tmp/a.zeb.950=1,\r\n", expected.size()), std::string::npos) << text;
  EXPECT_EQ(TIniFile(IniPath()).ReadIniString("MEMORY", "/tmp/a.zeb.950", ""), "1,");
}

TEST_F(IniFileTest, DamagedContentNeverCrashesAndIsKept) {
  // The damage covers bytes with no equals sign, zero bytes around an equals sign, an unclosed
  // header, stray brackets, a missing key name, a 200000-character line, a lone CR and a value
  // holding binary bytes.
  std::string garbage = "\x01\x02\xFF\xFE garbage without equals\r\n";
  garbage += std::string("\0\0\0=\0", 5) + "\r\n";
  garbage += "[unclosed section\r\n";
  garbage += "]=[\r\n";
  garbage += "=value without key\r\n";
  garbage += std::string(200000, 'x') + "\r\n";
  garbage += "[ZEBWIN]\r\n";
  garbage += "no equals sign here\r\n";
  garbage += "Long=" + std::string(300000, 'L') + "\r\n";
  garbage += "Counting=On\r\n";
  garbage += "lone\rcarriage return\r\n";
  garbage += std::string("Binary=a\0b\x1A", 11) + "\r\n";
  Dir.Write("ZEBWIN.INI", garbage);

  TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Counting", "x"), "On");
  // Even a line of 300000 characters gives the usual 2047-character read.
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Long", "x"), std::string(2047, 'L'));
  // The zero byte and the 0x1A byte are read as part of the value. That is why both sides are
  // built with an explicit length.
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Binary", "x"), std::string("a\0b\x1A", 4));
  // A line with no equals sign is never a key, even when the whole line is asked for by name.
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "no equals sign here", "x"), "x");
  // A header without its closing bracket starts no section.
  EXPECT_EQ(ini.ReadIniString("unclosed section", "x", "fallback"), "fallback");

  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "Off"));
  std::string expected = garbage;
  expected.replace(expected.find("Counting=On"), 11, "Counting=Off");
  EXPECT_TRUE(Content() == expected) << "the damaged lines were not kept byte for byte";
}

TEST_F(IniFileTest, BinaryFileWithoutLinesReadsAsMissing) {
  std::string binary;
  // Any byte that would be a line feed becomes zero, so the 70000 bytes hold no line break at all.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7919) % 256 == '\n' ? 0 : (i * 7919) % 256);
  Dir.Write("ZEBWIN.INI", binary);
  TIniFile ini(IniPath());
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Counting", "fallback"), "fallback");
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "On"));
  EXPECT_EQ(TIniFile(IniPath()).ReadIniString("ZEBWIN", "Counting", ""), "On");
  // The binary bytes stay at the start of the file, and the new section and key come after them.
  EXPECT_EQ(Content().substr(0, binary.size()), binary);
}

TEST_F(IniFileTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
  TIniFile ini(IniPath());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Key" + std::to_string(i), "value"));
  // After five replacing writes, only the settings file is left in the folder, so no temporary
  // file remains.
  EXPECT_EQ(FolderEntries(Dir.Path()), std::vector<std::string>{"ZEBWIN.INI"});
}

TEST_F(IniFileTest, UnwritablePathsFailCleanly) {
  // The parent "folder" is a regular file.
  const std::string blocker = Dir.Write("blocker", "not a folder");
  TIniFile underFile(blocker + "/ZEBWIN.INI");
  EXPECT_FALSE(underFile.WriteIniString("ZEBWIN", "Counting", "On"));
  EXPECT_EQ(underFile.ReadIniString("ZEBWIN", "Counting", "fallback"), "fallback");
  // The failed write must leave the blocking file's content unchanged.
  EXPECT_EQ(ReadAll(blocker), "not a folder");

  // The settings path is a folder.
  fs::create_directories(Dir.Path() / "ZEBWIN.INI" / "inside");
  // The settings path is now a folder that holds an entry, so no file can replace it.
  TIniFile onFolder(IniPath());
  EXPECT_FALSE(onFolder.WriteIniString("ZEBWIN", "Counting", "On"));
  EXPECT_EQ(onFolder.ReadIniString("ZEBWIN", "Counting", "fallback"), "fallback");
  EXPECT_TRUE(fs::is_directory(Dir.Path() / "ZEBWIN.INI" / "inside"));
  std::vector<std::string> entries = FolderEntries(Dir.Path());
  // There are two entries here and the listing order is unspecified, so the names are sorted
  // before comparing.
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"ZEBWIN.INI", "blocker"}));
}

// A full disk, made with a file-size limit: the old file must stay whole.
#ifndef _WIN32  // a file-size limit (setrlimit) makes the write fail
TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string old = "[ZEBWIN]\r\nCounting=On\r\nMainFont=Arial,10,400,0\r\n";
  Dir.Write("ZEBWIN.INI", old);
  TIniFile ini(IniPath());
  ASSERT_EQ(ini.ReadIniString("ZEBWIN", "Counting", ""), "On");

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored, so going past the size limit makes the write return an error instead of
  // ending the test process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // A limit of 4096 bytes is far below the 100000-character value, so the new file cannot be
  // written in full.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = ini.WriteIniString("ZEBWIN", "LastUpdateMessage", std::string(100000, 'n'));
  // The limit and the handler are restored before any check runs. No failing assertion can then
  // leave the process limited for the tests that follow.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Content(), old);
  // Only the settings file remains, so a partly written temporary file was removed.
  EXPECT_EQ(FolderEntries(Dir.Path()), std::vector<std::string>{"ZEBWIN.INI"});
  // What the failed write held in memory is not taken for the file's content.
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "LastUpdateMessage", "none"), "none");
  // The same object still writes correctly after a failure. The result keeps the old key order and
  // the old font line.
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "Off"));
  EXPECT_EQ(Content(), "[ZEBWIN]\r\nCounting=Off\r\nMainFont=Arial,10,400,0\r\n");
}
#endif

TEST_F(IniFileTest, ChangesByAnotherWriterAreSeenByTheNextRead) {
  Dir.Write("ZEBWIN.INI", "[ZEBWIN]\r\nCounting=On\r\nMemory=On\r\n");
  TIniFile ini(IniPath());
  TIniFile other(IniPath());
  // Same-size rewrites right after a read: a check of size and time alone may miss them.
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    const std::string value = std::to_string(10 + i);
    // Counting goes from 10 to 29, so every rewrite has the same file size.
    Dir.Write("ZEBWIN.INI", "[ZEBWIN]\r\nCounting=" + value + "\r\nMemory=On\r\n");
    ASSERT_EQ(ini.ReadIniString("ZEBWIN", "Counting", ""), value);
    // Another object changes Memory between two reads. ini must see the change on its next read.
    ASSERT_TRUE(other.WriteIniString("ZEBWIN", "Memory", i % 2 == 0 ? "No" : "On"));
    ASSERT_EQ(ini.ReadIniString("ZEBWIN", "Memory", ""), i % 2 == 0 ? "No" : "On");
  }
  // A write through a stale reader keeps the other writer's change.
  ASSERT_EQ(ini.ReadIniString("ZEBWIN", "Counting", ""), "29");
  ASSERT_TRUE(other.WriteIniString("ZEBWIN", "Counting", "77"));
  // ini last read before other wrote 77. Its own write must start from the file on disk, or
  // Counting=77 would be lost.
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Memory", "Off"));
  EXPECT_EQ(Content(), "[ZEBWIN]\r\nCounting=77\r\nMemory=Off\r\n");

  // A file removed by someone else reads as missing.
  fs::remove(IniPath());
  // Once the file has been removed, ini must not answer from what it read earlier. It returns the
  // fallback.
  EXPECT_EQ(ini.ReadIniString("ZEBWIN", "Counting", "gone"), "gone");
}

}  // namespace
