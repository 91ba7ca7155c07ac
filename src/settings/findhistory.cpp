/*
 * Keeps the Find boxes' history as a list of at most MaxFindPhrases phrases and turns it into one
 * settings value and back. WithFindPhrase puts the new phrase in front and drops older copies that
 * differ only in case. FindPhrasesToText escapes each phrase, joins them with "|" and stops before
 * the value would pass TIniFile::MaxValueLength. TextToFindPhrases splits on "|" and unescapes,
 * then filters again with the same Keepable test and duplicate check, so hand-edited values obey
 * the list's rules.
 */
#include "settings/findhistory.h"

#include "model/textcase.h"
#include "settings/inifile.h"

namespace {
constexpr char Separator = '|';

// Rejects empty phrases, phrases over MaxFindPhraseLength bytes and any byte below 0x20 or equal
// to 0x7F, which includes CR, LF and tab.
bool Keepable(const std::string& phrase) {
  if (phrase.empty() || phrase.size() > MaxFindPhraseLength) return false;
  for (const char c : phrase)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unescaped(const std::string& text) {
  std::string plain;
  plain.reserve(text.size());
  // "a%7Cb" becomes "a|b", while "%zz" or a "%" with fewer than two characters after it is copied
  // unchanged.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      plain += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      plain += text[i];
    }
  }
  return plain;
}
}  // namespace

// With phrases ["b", "A"] and phrase "a", the result is ["a", "b"]: the old "A" is dropped as a
// case-insensitive copy.
std::vector<std::string> WithFindPhrase(const std::vector<std::string>& phrases, const std::string& phrase) {
  if (!Keepable(phrase)) return phrases;
  std::vector<std::string> list{phrase};
  for (const std::string& old : phrases)
    if (list.size() < MaxFindPhrases && Keepable(old) && !EqualIgnoringCase(old, phrase)) list.push_back(old);
  return list;
}

std::string FindPhrasesToText(const std::vector<std::string>& phrases) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 0; i < phrases.size() && i < MaxFindPhrases; ++i) {
    std::string escaped;
    for (const char c : phrases[i]) {
      if (c == '%' || c == Separator || c == '\r' || c == '\n') {
        escaped += '%';
        escaped += digits[static_cast<unsigned char>(c) >> 4];
        escaped += digits[static_cast<unsigned char>(c) & 15];
      } else {
        escaped += c;
      }
    }
    // The settings file cuts a longer value short, and would keep half a
    // phrase: the oldest ones that do not fit are left out whole.
    if (text.size() + 1 + escaped.size() > TIniFile::MaxValueLength) break;
    if (i > 0) text += Separator;
    text += escaped;
  }
  return text;
}

std::vector<std::string> TextToFindPhrases(const std::string& text) {
  std::vector<std::string> phrases;
  std::size_t at = 0;
  // Text "x||y" gives the pieces "x", "" and "y", and the empty one fails Keepable; after the last
  // piece `at` passes the text's size and ends the loop.
  while (at <= text.size() && phrases.size() < MaxFindPhrases) {
    std::size_t end = text.find(Separator, at);
    if (end == std::string::npos) end = text.size();
    const std::string phrase = Unescaped(text.substr(at, end - at));
    bool repeated = false;
    for (const std::string& kept : phrases) repeated = repeated || EqualIgnoringCase(kept, phrase);
    if (Keepable(phrase) && !repeated) phrases.push_back(phrase);
    at = end + 1;
  }
  return phrases;
}
