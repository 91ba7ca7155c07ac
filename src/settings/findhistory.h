#pragma once
// The phrases the Find boxes offer again: the last ones searched for, the
// newest first, kept in the settings file as one value.

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t MaxFindPhrases = 10;
// A longer phrase is not kept: ten of them still fit one settings value.
inline constexpr std::size_t MaxFindPhraseLength = 150;

// The list with phrase in front: an older copy of it (the letters A to Z in
// any case) goes, and the list keeps at most MaxFindPhrases. An empty,
// overlong or multi-line phrase leaves the list as it is.
std::vector<std::string> WithFindPhrase(const std::vector<std::string>& phrases, const std::string& phrase);

// The settings value: the phrases joined by "|", with "%", "|" and line
// breaks written as %XX; the oldest phrases that would make the value too
// long for the settings file are left out.
std::string FindPhrasesToText(const std::vector<std::string>& phrases);
// The list a stored value holds. A value edited by hand is read as far as it
// makes sense: bad escapes stay as typed, and empty, overlong, multi-line
// and repeated phrases are dropped, as are any after the tenth.
std::vector<std::string> TextToFindPhrases(const std::string& text);
