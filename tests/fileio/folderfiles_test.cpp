// Listing a folder's regular files with their sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "fileio/folderfiles.h"
#include "fileio/utf8path.h"
#include "support/fixtures.h"
#include "support/platform.h"

namespace fs = std::filesystem;

namespace {

// Lists the folder through RegularFilesOf into a name-to-size map, failing the test when a name
// comes twice or when the error code is set once the listing is done.
std::map<std::string, std::int64_t> Listed(const std::string& folder, bool (*wanted)(std::string_view)) {
  std::map<std::string, std::int64_t> listed;
  std::error_code error;
  for (const TFolderFile& file : RegularFilesOf(folder, wanted, error)) {
    // emplace returns false in .second when the name is already a key, so a repeated name is
    // reported here instead of silently keeping the first size.
    EXPECT_TRUE(listed.emplace(file.Name, file.Size).second) << file.Name << " listed twice";
  }
  EXPECT_FALSE(error) << error.message();
  return listed;
}

// A filter that keeps every name.
bool Any(std::string_view) { return true; }

// Names outside ASCII come back as the UTF-8 they were written in, and a
// file larger than 4 GiB (sparse) with its whole size.
TEST(FolderFiles, ListsNamesOutsideAsciiAndLargeSizes) {
  TTempDir dir;
  const std::string name = "\xc3\x9cn\xc3\xaf" "c\xc3\xb6" "d\xc3\xa9 \xe6\xbc\xa2\xe5\xad\x97.ZEB";  // Ünïcödé 漢字
  dir.Write(name, "abcd");
  fs::create_directory(dir.Path() / Utf8Path("\xc3\x9c" "ber"));
  {
    std::ofstream big(dir.Path() / "big.zeb", std::ios::binary);
  }
  // 5 << 30 is 5,368,709,120 bytes, beyond 2^32, so a size carried in 32 bits would come back as
  // 1,073,741,824 and fail the comparison below.
  fs::resize_file(dir.Path() / "big.zeb", std::uintmax_t{5} << 30);
  // The folder made above is absent from the expected map: folders are not listed.
  EXPECT_EQ(Listed(dir.Path().string(), Any),
            (std::map<std::string, std::int64_t>{{name, 4}, {"big.zeb", std::int64_t{5} << 30}}));
}

TEST(FolderFiles, ListsRegularFilesAndLinksToThemWithTheirSizes) {
  TTempDir dir;
  dir.Write("three.zeb", "abc");
  dir.Write("empty.zeb", "");
  dir.Write(".hidden", "12345");
  fs::create_directory(dir.Path() / "folder.zeb");
  ZEB_LINK_OR_SKIP("three.zeb", dir.Path() / "link.zeb");
  ZEB_LINK_OR_SKIP("missing.zeb", dir.Path() / "dangling.zeb");
  ZEB_LINK_OR_SKIP("folder.zeb", dir.Path() / "folderlink.zeb");

  // link.zeb reports its target's 3 bytes; the dangling link, the folder and the link to it are
  // left out, while a dot name is kept.
  const std::map<std::string, std::int64_t> all = {{".hidden", 5}, {"empty.zeb", 0}, {"link.zeb", 3}, {"three.zeb", 3}};
  EXPECT_EQ(Listed(dir.Path().string(), Any), all);
  // Names are chosen before anything is looked at; "." and ".." never come.
  const auto noDot = [](std::string_view name) {
    EXPECT_NE(name, ".");
    EXPECT_NE(name, "..");
    // Keeps link.zeb, folder.zeb and folderlink.zeb by name; only link.zeb then turns out to be a
    // regular file.
    return name.rfind("l", 0) == 0 || name.rfind("f", 0) == 0;
  };
  EXPECT_EQ(Listed(dir.Path().string(), noDot), (std::map<std::string, std::int64_t>{{"link.zeb", 3}}));
}

TEST(FolderFiles, AFolderThatCannotBeOpenedListsNothingAndSaysWhy) {
  TTempDir dir;
  const std::string file = dir.Write("plain.zeb", "x");
  const struct {
    std::string Folder;
    std::errc Why;
  } cases[] = {{(dir.Path() / "missing").string(), std::errc::no_such_file_or_directory},
               {file, std::errc::not_a_directory},
               {file + "/below", std::errc::not_a_directory}};
  for (const auto& folder : cases) {
    SCOPED_TRACE(folder.Folder);
    // Preset to a different error so that the check below proves RegularFilesOf sets the code
    // itself.
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_TRUE(RegularFilesOf(folder.Folder, Any, error).empty());
    ZEB_EXPECT_ERROR(error, folder.Why);
  }
  // An empty folder is no failure: an error left from before is cleared.
  std::error_code error = std::make_error_code(std::errc::io_error);
  fs::create_directory(dir.Path() / "empty");
  EXPECT_TRUE(RegularFilesOf((dir.Path() / "empty").string(), Any, error).empty());
  EXPECT_FALSE(error);
}

}  // namespace
