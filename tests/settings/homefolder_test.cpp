// Where the program's files live: everything in ZEBWIN_HOME when it is set,
// otherwise the user's config, cache and data places.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "settings/homefolder.h"
#include "settings/inifile.h"
#include "support/fixtures.h"
#include "support/platform.h"

namespace fs = std::filesystem;

namespace {

// Saves the variables that decide the places and puts them back afterwards.
class HomeFolderTest : public ::testing::Test {
 protected:
  // Saved is filled in the same order as Names, so Saved[i] always belongs to Names[i] when
  // TearDown puts the values back.
  static constexpr const char* Names[] = {"ZEBWIN_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                          "XDG_DATA_HOME"};

  void SetUp() override {
    for (const char* name : Names) {
      const char* value = std::getenv(name);
      // getenv gives null for an unset variable. Storing nullopt for that case makes TearDown
      // unset the variable again instead of setting it to an empty string.
      Saved.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
      // Each variable is cleared so that no ZEBWIN_HOME or XDG setting from the machine running
      // the tests leaks into a case.
      UnsetEnvironment(name);
    }
    Home = Dir.Path().string();
    // HOME points at the temporary folder, so every default place lands inside Dir and nothing
    // touches the real home.
    SetEnvironment("HOME", Home.c_str());
  }
  void TearDown() override {
    for (std::size_t i = 0; i < Saved.size(); ++i) {
      if (Saved[i])
        SetEnvironment(Names[i], Saved[i]->c_str());
      else
        UnsetEnvironment(Names[i]);
    }
  }

  TTempDir Dir;
  std::string Home;
  std::vector<std::optional<std::string>> Saved;
};

TEST_F(HomeFolderTest, EverythingInZebwinHomeWhenSet) {
  const std::string folder = (Dir.Path() / "portable").string();
  // The same folder is given with and without a trailing slash. Both must give identical paths, so
  // the separator is never doubled.
  for (const std::string& value : {folder, folder + "/"}) {
    SCOPED_TRACE(value);
    SetEnvironment("ZEBWIN_HOME", value.c_str());
    EXPECT_EQ(THomeFolder::SettingsFile(), folder + "/ZEBWIN.INI");
    EXPECT_EQ(THomeFolder::UpdateListFile(), folder + "/zebinet.dat");
    EXPECT_EQ(THomeFolder::CatalogCacheFile(), folder + "/zeblocal.dat");
    // The hint folder ends in a slash, unlike the three file paths.
    EXPECT_EQ(THomeFolder::DefaultHintFolder(), folder + "/hints/") << "hint files keep out of the settings folder";
  }
}

TEST_F(HomeFolderTest, UserPlacesWithoutZebwinHome) {
  ZEB_POSIX_ONLY("the XDG places");
  // With only HOME set, the settings file goes under .config, both data files go under .cache, and
  // hints go under .local/share. Each one sits in its own zebwin folder.
  EXPECT_EQ(THomeFolder::SettingsFile(), Home + "/.config/zebwin/ZEBWIN.INI");
  EXPECT_EQ(THomeFolder::UpdateListFile(), Home + "/.cache/zebwin/zebinet.dat");
  EXPECT_EQ(THomeFolder::CatalogCacheFile(), Home + "/.cache/zebwin/zeblocal.dat");
  EXPECT_EQ(THomeFolder::DefaultHintFolder(), Home + "/.local/share/zebwin/hints/");
}

TEST_F(HomeFolderTest, XdgVariablesMoveTheUserPlaces) {
  ZEB_POSIX_ONLY("the XDG places");
  const std::string config = Home + "/cfg";
  const std::string cache = Home + "/cache";
  const std::string data = Home + "/data";
  SetEnvironment("XDG_CONFIG_HOME", config.c_str());
  SetEnvironment("XDG_CACHE_HOME", cache.c_str());
  SetEnvironment("XDG_DATA_HOME", data.c_str());
  EXPECT_EQ(THomeFolder::SettingsFile(), config + "/zebwin/ZEBWIN.INI");
  EXPECT_EQ(THomeFolder::UpdateListFile(), cache + "/zebwin/zebinet.dat");
  EXPECT_EQ(THomeFolder::CatalogCacheFile(), cache + "/zebwin/zeblocal.dat");
  EXPECT_EQ(THomeFolder::DefaultHintFolder(), data + "/zebwin/hints/");

  // ZEBWIN_HOME still wins over them.
  const std::string portable = Home + "/portable";
  // This is set after all three XDG variables, so it tests priority and not the order in which
  // they were set.
  SetEnvironment("ZEBWIN_HOME", portable.c_str());
  EXPECT_EQ(THomeFolder::SettingsFile(), portable + "/ZEBWIN.INI");
  EXPECT_EQ(THomeFolder::DefaultHintFolder(), portable + "/hints/");
}

TEST_F(HomeFolderTest, FirstSettingsWriteCreatesTheConfigFolder) {
  ZEB_POSIX_ONLY("the XDG places");
  // In a new HOME the .config/zebwin folder does not exist yet. The first write must create it.
  TIniFile ini(THomeFolder::SettingsFile());
  ASSERT_TRUE(ini.WriteIniString("ZEBWIN", "Counting", "On"));
  EXPECT_TRUE(fs::is_regular_file(Dir.Path() / ".config" / "zebwin" / "ZEBWIN.INI"));

  // MakeFolderFor takes a file path and makes only the folder that would hold it.
  THomeFolder::MakeFolderFor(THomeFolder::CatalogCacheFile());
  EXPECT_TRUE(fs::is_directory(Dir.Path() / ".cache" / "zebwin"));
  EXPECT_FALSE(fs::exists(THomeFolder::CatalogCacheFile())) << "only the folder is made";
}

TEST(HelpFile, BesideTheProgramElseInTheInstalledPlace) {
  // HelpFile takes the program's folder, with or without a trailing slash. When no help file
  // exists in either place, it returns the path beside the program.
  EXPECT_EQ(THomeFolder::HelpFile("/opt/zeb/"), "/opt/zeb/ZEBWIN.ZEB") << "neither exists: the one beside";
  EXPECT_EQ(THomeFolder::HelpFile("/opt/zeb"), "/opt/zeb/ZEBWIN.ZEB");

  TTempDir prefix;
  const fs::path bin = prefix.Path() / "bin";
  const fs::path share = prefix.Path() / "share" / "zebreader";
  fs::create_directories(bin);
  fs::create_directories(share);
  std::ofstream(share / "ZEBWIN.ZEB") << "ZEB\r\n";
  // The installed place is share/zebreader next to the program's bin folder. lexically_normal
  // folds any dot parts in the returned path, so it can be compared with the plain share path.
  EXPECT_EQ(fs::path(THomeFolder::HelpFile(bin.string() + "/")).lexically_normal(), share / "ZEBWIN.ZEB");
  // Now a copy exists in both places, and the one beside the program is chosen.
  std::ofstream(bin / "ZEBWIN.ZEB") << "ZEB\r\n";
  EXPECT_EQ(fs::path(THomeFolder::HelpFile(bin.string() + "/")).lexically_normal(), bin / "ZEBWIN.ZEB")
      << "beside the program first";
}

}  // namespace
