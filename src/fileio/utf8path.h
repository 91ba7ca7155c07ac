#pragma once
// Paths travel through the program as UTF-8 text (std::string), as Qt hands
// them over. The system takes them as std::filesystem::path, which on
// Windows holds UTF-16: these two make the step without going through the
// system's 8-bit code page, so a name such as "Ünïcödé 漢字.ZEB" survives on
// every platform. On Linux both are plain copies.

#include <filesystem>
#include <string>
#include <string_view>

inline std::filesystem::path Utf8Path(std::string_view text) {
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string Utf8Text(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}
