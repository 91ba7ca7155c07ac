#include <windows.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "settings/options.h"

// The browser's settings of the current user, read as they are stored:
// every key opened for reading only (never created), a missing key or value
// leaving the fixed default.
namespace {
class TRegistryKey {
 public:
  explicit TRegistryKey(const wchar_t* path) {
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_QUERY_VALUE, &Handle) != ERROR_SUCCESS) Handle = nullptr;
  }
  ~TRegistryKey() {
    if (Handle != nullptr) ::RegCloseKey(Handle);
  }
  TRegistryKey(const TRegistryKey&) = delete;
  TRegistryKey& operator=(const TRegistryKey&) = delete;

  struct TValue {
    DWORD Type = REG_NONE;
    std::vector<BYTE> Bytes;
  };
  // The value's type and bytes; none when the key or the value is missing.
  std::optional<TValue> Value(const wchar_t* name) const {
    if (Handle == nullptr) return std::nullopt;
    TValue value;
    DWORD size = 0;
    if (::RegQueryValueExW(Handle, name, nullptr, &value.Type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    value.Bytes.resize(size);
    if (size > 0 && ::RegQueryValueExW(Handle, name, nullptr, &value.Type, value.Bytes.data(), &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    value.Bytes.resize(size);
    return value;
  }
  // A value's text (UTF-8, up to its first NUL); a value of another type
  // reads as empty text.
  std::optional<std::string> Text(const wchar_t* name) const {
    const std::optional<TValue> value = Value(name);
    if (!value) return std::nullopt;
    if (value->Type != REG_SZ && value->Type != REG_EXPAND_SZ) return std::string();
    std::wstring wide(value->Bytes.size() / sizeof(wchar_t), L'\0');
    std::memcpy(wide.data(), value->Bytes.data(), wide.size() * sizeof(wchar_t));
    wide.resize(std::wcslen(wide.c_str()));
    const std::u8string text = std::filesystem::path(wide).u8string();
    return std::string(text.begin(), text.end());
  }

 private:
  HKEY Handle = nullptr;
};

std::uint32_t FirstFourBytes(const std::vector<BYTE>& bytes) {
  std::uint32_t value = 0;
  std::memcpy(&value, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
  return value;
}
}  // namespace

TBrowserDefaults TBrowserDefaults::FromSystem() {
  TBrowserDefaults defaults;
  const TRegistryKey main(L"Software\\Microsoft\\Internet Explorer\\Main");
  const bool systemColors = main.Text(L"Use_DlgBox_Colors") == std::optional<std::string>("yes");

  const TRegistryKey settings(L"Software\\Microsoft\\Internet Explorer\\Settings");
  if (const auto link = settings.Text(L"Anchor Color")) defaults.LinkColor = ParseColorTriple(*link);
  if (const auto background = settings.Text(L"Background Color")) {
    defaults.BackgroundColor = systemColors ? 0x80000005u : ParseColorTriple(*background);
  }
  if (const auto text = settings.Text(L"Text Color")) defaults.TextColor = systemColors ? 0x80000008u : ParseColorTriple(*text);

  const TRegistryKey internet(L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");
  if (const auto enable = internet.Value(L"ProxyEnable")) {
    if (enable->Type == REG_DWORD && enable->Bytes.size() >= 4) {
      defaults.ProxySwitch = FirstFourBytes(enable->Bytes) == 1 ? "On" : "Off";
    } else if (enable->Type == REG_BINARY) {
      defaults.ProxySwitch = FirstFourBytes(enable->Bytes) != 0 ? "On" : "Off";
    } else {
      defaults.ProxySwitch.clear();  // another type: no switch, which counts as off
    }
  }
  if (const auto server = internet.Text(L"ProxyServer")) {
    const std::size_t colon = server->find(':');
    if (colon != std::string::npos) {
      defaults.ProxyHost = server->substr(0, colon);
      defaults.ProxyPort = server->substr(colon + 1);
    }
  }
  return defaults;
}
