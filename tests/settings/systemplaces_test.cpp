// What the system gives as defaults: where files live when ZEBWIN_HOME is
// not set, and, on Windows, the browser's colours and proxy in the user's
// registry, written here with the system's own "reg" command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "fileio/processcalls.h"
#include "fileio/utf8path.h"
#include "settings/homefolder.h"
#include "settings/options.h"
#include "settings/standardplaces.h"
#include "support/fixtures.h"
#include "support/platform.h"

namespace fs = std::filesystem;

namespace {

// Tests the places and defaults the system gives. ProgramOrUserPlaces picks either the program's
// own folder or the user's folders, depending on whether the program's folder can be written, and
// CanWriteIn decides that by making a file. On Windows, THomeFolder is checked with and without
// ZEBWIN_HOME, and TBrowserDefaults::FromSystem is checked against registry values written through
// the system "reg" command. Before each case, RemoveValues clears those values so no case sees
// another's data. Tests that need the other platform skip themselves.
TEST(StandardPlaces, TheProgramsFolderWhenItCanBeWrittenElseTheUsers) {
  const TStandardPlaces portable = ProgramOrUserPlaces("C:/Games/ZEB", true, "R", "L", "D");
  EXPECT_EQ(portable.SettingsFolder, "C:/Games/ZEB/");
  EXPECT_EQ(portable.CacheFolder, "C:/Games/ZEB/");
  EXPECT_EQ(portable.HintFolder, "C:/Games/ZEB/") << "the design's default hint folder: the program's own";

  // When the program's folder cannot be written, the folder name is added under the roaming, local
  // and documents folders. The trailing slash given for the local folder is not doubled.
  const TStandardPlaces installed = ProgramOrUserPlaces("C:/Program Files/ZEB Reader/", false, "C:/Users/u/AppData/Roaming",
                                                        "C:/Users/u/AppData/Local/", "C:/Users/u/Documents");
  EXPECT_EQ(installed.SettingsFolder, "C:/Users/u/AppData/Roaming/ZEB Reader/");
  EXPECT_EQ(installed.CacheFolder, "C:/Users/u/AppData/Local/ZEB Reader/");
  EXPECT_EQ(installed.HintFolder, "C:/Users/u/Documents/ZEB Hints/");
}

TEST(StandardPlaces, AFolderCanBeWrittenOnlyWhereAFileCanBeMade) {
  TTempDir dir;
  EXPECT_TRUE(CanWriteIn(dir.Path().string()));
  // The folder must be empty afterwards: the probe file is removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 0) << "the probe is removed";
  const std::string file = dir.Write("plain", "x");
  // A plain file and a path that does not exist both count as folders that cannot be written.
  EXPECT_FALSE(CanWriteIn(file));
  EXPECT_FALSE(CanWriteIn((dir.Path() / "missing").string()));
  // A folder named outside ASCII.
  const fs::path named = dir.Path() / Utf8Path("\xc3\x9c" "ber \xe6\xbc\xa2\xe5\xad\x97");
  fs::create_directory(named);
  EXPECT_TRUE(CanWriteIn(Utf8Text(named)));
}

// The test program lies in a folder of the build tree, which it can write:
// without ZEBWIN_HOME a Windows program there keeps its files beside itself.
TEST(StandardPlaces, AWindowsProgramInAFolderItCanWriteKeepsItsFilesThere) {
  if (!OnWindows) GTEST_SKIP() << "Linux uses the XDG places";
  // The earlier value is saved so it can be restored at the end; an empty saved value is taken to
  // mean the variable was not set.
  const std::string saved = EnvironmentVariable("ZEBWIN_HOME");
  UnsetEnvironment("ZEBWIN_HOME");
  // The running program's folder, with a trailing slash added.
  const std::string folder = THomeFolder::WithSlash(Utf8Text(Utf8Path(OwnProgramPath()).parent_path()));
  EXPECT_EQ(THomeFolder::SettingsFile(), folder + "ZEBWIN.INI");
  EXPECT_EQ(THomeFolder::UpdateListFile(), folder + "zebinet.dat");
  EXPECT_EQ(THomeFolder::CatalogCacheFile(), folder + "zeblocal.dat");
  EXPECT_EQ(THomeFolder::DefaultHintFolder(), folder);
  // ZEBWIN_HOME wins.
  SetEnvironment("ZEBWIN_HOME", "C:/portable");
  EXPECT_EQ(THomeFolder::SettingsFile(), "C:/portable/ZEBWIN.INI");
  // With ZEBWIN_HOME set, the hint folder becomes its "hints" subfolder rather than the folder
  // itself.
  EXPECT_EQ(THomeFolder::DefaultHintFolder(), "C:/portable/hints/");
  if (saved.empty()) {
    UnsetEnvironment("ZEBWIN_HOME");
  } else {
    SetEnvironment("ZEBWIN_HOME", saved);
  }
}

// The registry keys the browser defaults come from.
constexpr const char* MainKey = "HKCU\\Software\\Microsoft\\Internet Explorer\\Main";
constexpr const char* SettingsKey = "HKCU\\Software\\Microsoft\\Internet Explorer\\Settings";
constexpr const char* InternetKey = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings";

// Runs "reg" through the shell with all output discarded and returns the status from std::system,
// where 0 means success.
int Reg(const std::string& arguments) { return std::system(("reg " + arguments + " >NUL 2>&1").c_str()); }

void AddValue(const char* key, const std::string& name, const std::string& type, const std::string& data) {
  // /f overwrites without asking. ASSERT_EQ in a void helper returns only from the helper, so a
  // failed write is reported but the test goes on.
  ASSERT_EQ(Reg("add \"" + std::string(key) + "\" /v \"" + name + "\" /t " + type + " /d \"" + data + "\" /f"), 0)
      << key << " " << name;
}

void RemoveValues() {
  // Deletes the two whole keys but only the two proxy values from the shared internet settings
  // key. Failures are ignored because the keys or values may already be absent.
  for (const char* key : {MainKey, SettingsKey}) Reg("delete \"" + std::string(key) + "\" /f");
  for (const char* name : {"ProxyEnable", "ProxyServer"}) Reg("delete \"" + std::string(InternetKey) + "\" /v " + name + " /f");
}

TEST(BrowserDefaults, ReadFromTheUsersRegistryAsStored) {
  if (!OnWindows) GTEST_SKIP() << "no registry: the fixed colours and http_proxy";
  struct TValue {
    const char* Key;
    std::string Name, Type, Data;
  };
  const struct TCase {
    const char* What;
    std::vector<TValue> Values;
    TColor Link, Background, Text;
    std::string Switch, Host, Port;
  } cases[] = {
      {"nothing stored", {}, 0xFF0000, 0xFFFFFF, 0, "Off", "", ""},
      {"colours and a proxy",
       {{SettingsKey, "Anchor Color", "REG_SZ", "0,0,128"},
        {SettingsKey, "Background Color", "REG_SZ", "192,192,192"},
        {SettingsKey, "Text Color", "REG_SZ", "1,2,3"},
        {InternetKey, "ProxyEnable", "REG_DWORD", "1"},
        {InternetKey, "ProxyServer", "REG_SZ", "proxy.example:3128"}},
       0x800000, 0xC0C0C0, 0x030201, "On", "proxy.example", "3128"},
      {"the system's colours",
       {{MainKey, "Use_DlgBox_Colors", "REG_SZ", "yes"},
        {SettingsKey, "Anchor Color", "REG_SZ", "255,0,0"},
        {SettingsKey, "Background Color", "REG_SZ", "1,1,1"},
        {SettingsKey, "Text Color", "REG_SZ", "2,2,2"}},
       0x0000FF, 0x80000005, 0x80000008, "Off", "", ""},
      {"not exactly yes", {{MainKey, "Use_DlgBox_Colors", "REG_SZ", "Yes"}, {SettingsKey, "Text Color", "REG_SZ", "2,2,2"}},
       0xFF0000, 0xFFFFFF, 0x020202, "Off", "", ""},
      {"enabled as bytes", {{InternetKey, "ProxyEnable", "REG_BINARY", "01000000"}}, 0xFF0000, 0xFFFFFF, 0, "On", "", ""},
      {"disabled as bytes", {{InternetKey, "ProxyEnable", "REG_BINARY", "00000000"}}, 0xFF0000, 0xFFFFFF, 0, "Off", "", ""},
      {"a DWORD other than 1", {{InternetKey, "ProxyEnable", "REG_DWORD", "2"}}, 0xFF0000, 0xFFFFFF, 0, "Off", "", ""},
      {"another type", {{InternetKey, "ProxyEnable", "REG_SZ", "1"}}, 0xFF0000, 0xFFFFFF, 0, "", "", ""},
      {"a server without a port", {{InternetKey, "ProxyServer", "REG_SZ", "proxy.example"}}, 0xFF0000, 0xFFFFFF, 0,
       "Off", "", ""},
  };
  // Colours are triples, for example "0,0,128" gives 128 * 65536 = 0x800000. Use_DlgBox_Colors set
  // to exactly "yes" replaces the background and text colours, while the link colour still comes
  // from its triple. ProxyEnable switches the proxy on as DWORD 1 or as bytes starting with 01,
  // and another value type leaves the switch empty. A server with no port gives an empty host and
  // port.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Clearing before each case keeps one case's values out of the next.
    RemoveValues();
    for (const TValue& value : c.Values) AddValue(value.Key, value.Name, value.Type, value.Data);
    const TBrowserDefaults defaults = TBrowserDefaults::FromSystem();
    EXPECT_EQ(defaults.LinkColor, c.Link);
    EXPECT_EQ(defaults.BackgroundColor, c.Background);
    EXPECT_EQ(defaults.TextColor, c.Text);
    EXPECT_EQ(defaults.ProxySwitch, c.Switch);
    EXPECT_EQ(defaults.ProxyHost, c.Host);
    EXPECT_EQ(defaults.ProxyPort, c.Port);
  }
  // Read only: a key that is missing stays missing.
  RemoveValues();
  // The result is discarded: only the side effect on the registry is checked below.
  TBrowserDefaults::FromSystem();
  // The query fails only when the key is absent, so a non-zero status shows FromSystem created
  // nothing.
  EXPECT_NE(Reg("query \"" + std::string(SettingsKey) + "\""), 0) << "the key was created";
}

}  // namespace
