// The phrases the Find boxes offer again: a new phrase in front, no repeats,
// at most ten; the settings value they are kept in, and values that were
// damaged or edited by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "settings/findhistory.h"
#include "settings/inifile.h"
#include "settings/options.h"
#include "support/fixtures.h"

namespace {
using TList = std::vector<std::string>;

// Numbered gives "phrase from" through "phrase to" in rising order, both ends included. For
// example, Numbered(1, 3) gives phrase 1, phrase 2, phrase 3.
TList Numbered(int from, int to) {
  TList list;
  for (int i = from; i <= to; ++i) list.push_back("phrase " + std::to_string(i));
  return list;
}
}  // namespace

TEST(FindHistory, ANewPhraseGoesInFrontOnceAndTheListKeepsTen) {
  struct TCase {
    const char* Why;
    TList Before;
    std::string Phrase;
    TList After;
  };
  // This is the expected list after "new" is added to Numbered(1, 10): "new" goes in front, then
  // phrase 1 to phrase 9. Phrase 10 sits at the back, so it counts as the oldest and is dropped.
  TList eleventh = Numbered(1, 9);
  eleventh.insert(eleventh.begin(), "new");
  const TCase cases[] = {
      {"the first phrase", {}, "lever", {"lever"}},
      {"newest first", {"gate", "key"}, "lever", {"lever", "gate", "key"}},
      {"a repeat moves to the front", {"gate", "lever", "key"}, "lever", {"lever", "gate", "key"}},
      {"case does not make another phrase; the new spelling stays", {"gate", "Lever"}, "LEVER", {"LEVER", "gate"}},
      {"the oldest goes when ten are kept", Numbered(1, 10), "new", eleventh},
      {"an empty phrase is not kept", {"gate"}, "", {"gate"}},
      {"nor an overlong one", {"gate"}, std::string(MaxFindPhraseLength + 1, 'x'), {"gate"}},
      {"nor one on two lines", {"gate"}, "gate\nkey", {"gate"}},
      {"the longest kept", {}, std::string(MaxFindPhraseLength, 'x'), {std::string(MaxFindPhraseLength, 'x')}},
  };
  // SCOPED_TRACE adds the row's Why text to any failure, so a failing case can be told from the
  // others in the table.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    // WithFindPhrase returns a new list instead of changing Before. Whole vectors are compared, so
    // the order must match as well as the contents.
    EXPECT_EQ(WithFindPhrase(c.Before, c.Phrase), c.After);
  }
}

TEST(FindHistory, StoredValuesReadBackAndBadOnesAreReadAsFarAsTheyMakeSense) {
  struct TCase {
    const char* Why;
    std::string Stored;
    TList Phrases;
  };
  std::string twelve;
  // This builds "p1|p2|...|p12": twelve parts with a bar between each pair. The reader keeps the
  // first ten and drops p11 and p12.
  for (int i = 1; i <= 12; ++i) twelve += (i > 1 ? "|" : "") + std::string("p") + std::to_string(i);
  const TCase cases[] = {
      {"none", "", {}},
      {"escapes", "100%25 %7C sure|a%0Db", {"100% | sure"}},  // a line break is no phrase
      {"a bad escape stays as typed", "50%|%zz|%4", {"50%", "%zz", "%4"}},
      {"empty parts and repeats go", "|gate||GATE|key|", {"gate", "key"}},
      {"an overlong phrase goes", "gate|" + std::string(MaxFindPhraseLength + 1, 'y') + "|key", {"gate", "key"}},
      {"control characters go", std::string("ga\x01te|key"), {"key"}},
      {"ten at most", twelve, {"p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9", "p10"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Why);
    EXPECT_EQ(TextToFindPhrases(c.Stored), c.Phrases);
  }
}

TEST(FindHistory, EveryKeptListFitsOneSettingsValueWhole) {
  // Ten of the longest phrases, each all escapes, are too long for one
  // value: the oldest are left out whole rather than cut.
  const TList longest(MaxFindPhrases, std::string(MaxFindPhraseLength, '|'));
  // A bar must be escaped in the stored text, so ten phrases of the longest length would pass
  // TIniFile::MaxValueLength if all were written.
  const std::string text = FindPhrasesToText(longest);
  EXPECT_LE(text.size(), TIniFile::MaxValueLength);
  const TList back = TextToFindPhrases(text);
  ASSERT_FALSE(back.empty());
  // Every phrase that reads back must equal a whole original, so no cut-off phrase slips into the
  // value.
  for (const std::string& phrase : back) EXPECT_EQ(phrase, longest.front());

  TList varied;
  // Each phrase holds a bar and a percent sign that need escaping, plus about a hundred plain
  // characters. Ten of them still fit, so all ten must come back unchanged and in order.
  for (int i = 0; i < 10; ++i) varied.push_back(std::to_string(i) + " a|b%c " + std::string(100, 'k'));
  EXPECT_EQ(TextToFindPhrases(FindPhrasesToText(varied)), varied);
}

TEST(FindHistory, KeptInTheSettingsFileAcrossASaveAndALoad) {
  TTempDir dir;
  const std::string path = (dir.Path() / "ZEBWIN.INI").string();
  TOptions saved;
  // Adding phrase 1 to phrase 12 in turn leaves phrase 12 in front. Phrase 1 and phrase 2 are
  // pushed out as the oldest.
  for (const std::string& phrase : Numbered(1, 12)) saved.FindPhrases = WithFindPhrase(saved.FindPhrases, phrase);
  {
    // The braces end this TIniFile before a second one opens the same path. The load therefore
    // goes through a new object.
    TIniFile ini(path);
    ASSERT_TRUE(SaveSettings(ini, saved, nullptr, nullptr));
  }
  TIniFile ini(path);
  TOptions loaded;
  LoadSettings(ini, loaded, {}, "/hints/");
  // Reversed, this reads phrase 12 down to phrase 3: newest first, as WithFindPhrase leaves the
  // list.
  TList expected = Numbered(3, 12);
  std::reverse(expected.begin(), expected.end());
  EXPECT_EQ(loaded.FindPhrases, expected);
}
