// The record of revealed hints: saved as one text per file, restored from
// it, reset, and checked against the hints a file really has.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/hintwriter.h"
#include "model/datahunks.h"
#include "model/itemshunk.h"
#include "model/loader.h"
#include "model/metatexthunk.h"
#include "support/fixtures.h"

namespace {

TMetaTextHunk* AddNode(TItemsHunk& parent, const std::string& title, Kind kind) {
  auto* node = new TMetaTextHunk(title, &parent, kind);
  parent.AddLine(node);
  return node;
}

// A hint list whose hints are separated by "-" rules.
TMetaTextHunk* AddHints(TItemsHunk& parent, Kind kind, int hints) {
  // Rules go only between hints, so n hints give 2n-1 items: 3 hints are 5 items, the count
  // HintWithTwoSeparatorsHoldsThreeHints checks.
  TMetaTextHunk* node = AddNode(parent, "Question", kind);
  for (int i = 0; i < hints; ++i) {
    if (i > 0) node->AddLine(MakeSeparator());
    node->AddLine(new THunkLine("Hint number " + std::to_string(i + 1) + ".", nullptr));
  }
  return node;
}

// root -+- Q1 (HINT)
//       +- S (SUBJECT) -+- N (NESTHINT) --- Q3 (HINT)
//       |               +- "text"
//       +- C (COMMENT)
//       +- L (LINK)
//       +- Q4 (HINT)
// Pre-order of the hint lists: Q1, N, Q3, Q4.
class HintsShownTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order of these calls fixes the pre-order the record follows: Q1, then N before its child
    // Q3, then Q4.
    Q1 = AddHints(Root, Kind::Hint, 3);
    S = AddNode(Root, "S", Kind::Subject);
    N = AddHints(*S, Kind::NestHint, 2);
    Q3 = AddHints(*N, Kind::Hint, 2);
    S->AddLine(new THunkLine("text", nullptr));
    C = AddNode(Root, "C", Kind::Comment);
    // The link, the comment node and the plain text line sit among the hint lists, so the walks
    // must pass over items that hold no hints.
    Root.AddLine(new TLinkHunk("L", &Root));
    Q4 = AddHints(Root, Kind::Hint, 4);
    // Counts on nodes that hold no hints must be left out of the record.
    Root.HintsShown = 7;
    S->HintsShown = 8;
    C->HintsShown = 9;
  }

  void SetCounts(std::vector<int> counts) {
    // Count i goes to the i-th list of Lists(); with fewer counts the remaining lists keep what
    // they had.
    for (std::size_t i = 0; i < counts.size(); ++i) Lists()[i]->HintsShown = counts[i];
  }
  std::vector<int> Counts() const {
    std::vector<int> counts;
    for (const TMetaTextHunk* list : Lists()) counts.push_back(list->HintsShown);
    return counts;
  }
  // The same order as the saved record, so index i here is the i-th number of a record.
  std::vector<TMetaTextHunk*> Lists() const { return {Q1, N, Q3, Q4}; }
  void ExpectOthersUntouched() const {
    EXPECT_EQ(Root.HintsShown, 7);
    EXPECT_EQ(S->HintsShown, 8);
    EXPECT_EQ(C->HintsShown, 9);
  }

  TMetaTextHunk Root{"Root", nullptr, Kind::Subject};
  TMetaTextHunk *Q1 = nullptr, *S = nullptr, *N = nullptr, *Q3 = nullptr, *C = nullptr,
                *Q4 = nullptr;
};

TEST_F(HintsShownTree, SaveWritesHintListsInPreOrder) {
  SetCounts({2, 0, 1, 3});
  std::string record;
  // Every number, the last one too, is followed by a ",".
  Root.SaveHintsShown(record);
  EXPECT_EQ(record, "2,0,1,3,");

  // The record is appended to what the text already holds.
  std::string more = "x";
  // N's record covers N and the Q3 below it: "0," from N and "1," from Q3.
  N->SaveHintsShown(more);
  EXPECT_EQ(more, "x0,1,");
}

TEST(HintsShown, SaveOfTwoHintLists) {
  TMetaTextHunk root("Root", nullptr, Kind::Subject);
  AddHints(root, Kind::Hint, 3)->HintsShown = 2;
  AddHints(root, Kind::Hint, 1)->HintsShown = 0;
  std::string record;
  root.SaveHintsShown(record);
  EXPECT_EQ(record, "2,0,");
}

TEST_F(HintsShownTree, RestoreReadsOneNumberPerHintList) {
  struct TCase {
    std::string Record;
    std::vector<int> Counts;
    std::string Left;
  };
  // Each case starts from counts of 6, and no expected vector holds a 6, so every case sets all
  // four lists. In "3,9" the rest "9" has no "," after it, so Q1 gets 3 and the three others get 9
  // while "9" is left in the text.
  const TCase cases[] = {
      {"2,0,1,3,", {2, 0, 1, 3}, ""},
      {"2,0,1,3,5,", {2, 0, 1, 3}, "5,"},  // more numbers than lists
      {"5,,x,4,", {5, 0, 0, 4}, ""},       // no number reads as 0
      {"1,2,", {1, 2, 0, 0}, ""},          // the empty rest is read as 0 for the others
      {"3,9", {3, 9, 9, 9}, "9"},          // no "," left: the last value repeats
      {"7", {7, 7, 7, 7}, "7"},
      {"", {0, 0, 0, 0}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE("record \"" + c.Record + "\"");
    SetCounts({6, 6, 6, 6});
    std::string record = c.Record;
    Root.RestoreHintsShown(record);
    EXPECT_EQ(Counts(), c.Counts);
    // Left is what remains after one number per list is read: in "2,0,1,3,5," the fifth number
    // stays.
    EXPECT_EQ(record, c.Left);
    ExpectOthersUntouched();
  }
}

TEST_F(HintsShownTree, ResetClearsEveryHintList) {
  SetCounts({2, 1, 2, 4});
  Root.ResetHintsShown();
  EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0}));
  ExpectOthersUntouched();
}

TEST_F(HintsShownTree, SavedRecordRestoresTheSameCounts) {
  SetCounts({3, 2, 1, 4});
  std::string record;
  Root.SaveHintsShown(record);
  // The reset between save and restore means the restored counts can only come from the record.
  Root.ResetHintsShown();
  Root.RestoreHintsShown(record);
  EXPECT_EQ(Counts(), (std::vector<int>{3, 2, 1, 4}));
  ExpectOthersUntouched();
}

TEST_F(HintsShownTree, ValidUpToTheNumberOfHints) {
  // Only hint lists carry counts in a real tree.
  Root.HintsShown = S->HintsShown = C->HintsShown = 0;
  // Q1 has 3 hints, N 2, Q3 2, Q4 4.
  SetCounts({3, 2, 2, 4});
  EXPECT_TRUE(Root.HintsShownValid());
  EXPECT_TRUE(Q1->HintsShownValid());

  // 3 is more than Q3's 2 hints; every node above Q3 up to Root fails with it, while Q1 and Q4
  // beside it stay valid.
  Q3->HintsShown = 3;
  EXPECT_FALSE(Q3->HintsShownValid());
  EXPECT_FALSE(N->HintsShownValid()) << "N holds Q3";
  EXPECT_FALSE(S->HintsShownValid()) << "S holds N";
  EXPECT_FALSE(Root.HintsShownValid());
  EXPECT_TRUE(Q1->HintsShownValid()) << "siblings stay valid";
  EXPECT_TRUE(Q4->HintsShownValid());
  Q3->HintsShown = 2;

  // Q4 has 4 hints, so 5 is too many; Q3 was set back to 2 first, so only Q4 can make Root fail
  // here.
  Q4->HintsShown = 5;
  EXPECT_FALSE(Root.HintsShownValid()) << "the last item of the root counts too";
}

TEST(HintsShown, HintWithTwoSeparatorsHoldsThreeHints) {
  TMetaTextHunk root("Root", nullptr, Kind::Subject);
  TMetaTextHunk* subject = AddNode(root, "Subject", Kind::Subject);
  TMetaTextHunk* hint = AddHints(*subject, Kind::Hint, 3);
  ASSERT_EQ(hint->ItemCount(), 5u);

  hint->HintsShown = 3;
  EXPECT_TRUE(hint->HintsShownValid());
  EXPECT_TRUE(subject->HintsShownValid());
  EXPECT_TRUE(root.HintsShownValid());

  // 4 is one more than the three hints the list holds.
  hint->HintsShown = 4;
  EXPECT_FALSE(hint->HintsShownValid());
  EXPECT_FALSE(subject->HintsShownValid());
  EXPECT_FALSE(root.HintsShownValid());
}

TEST(HintsShown, OnlyTextItemsOfExactlyDashSeparateHints) {
  TMetaTextHunk hint("Question", nullptr, Kind::Hint);
  hint.AddLine(new THunkLine("First.", nullptr));
  // The node titled "-" and the lines "- " and "--" are not separators, so "First." and the rest
  // form one hint: a count of 1 is valid, 2 is not.
  hint.AddLine(new TMetaTextHunk("-", &hint, Kind::Subject));  // a node, not a separator
  hint.AddLine(new THunkLine("- ", nullptr));
  hint.AddLine(new THunkLine("--", nullptr));
  hint.HintsShown = 1;
  EXPECT_TRUE(hint.HintsShownValid());
  hint.HintsShown = 2;
  EXPECT_FALSE(hint.HintsShownValid());

  // A plain "-" line counts even without the rule flag.
  hint.Append(new THunkLine("-", nullptr));
  EXPECT_TRUE(hint.HintsShownValid());
}

TEST(HintsShown, OtherItemNodesAnswerForTheirChildren) {
  // A plain TItemsHunk, not a TMetaTextHunk, so its answer comes only from its items.
  TItemsHunk holder("holder", nullptr);
  TMetaTextHunk* hint = AddHints(holder, Kind::Hint, 1);
  auto* link = new TLinkHunk("L", &holder);
  holder.AddLine(link);
  EXPECT_TRUE(holder.HintsShownValid());
  EXPECT_TRUE(link->HintsShownValid());
  // The single hint list gets 2 for its one hint, and the holder reports the failure.
  hint->HintsShown = 2;
  EXPECT_FALSE(holder.HintsShownValid());
}

TEST(HintsShownLoaded, RecordOfALoadedFile) {
  THintFileWriter writer;
  // Three hint lists in pre-order: "Two hints" with 2 hints, "Nested" with its one text line, and
  // "Inner" with 3 hints, so each record has three numbers.
  writer.Hunks = {Subject("Root", {Hint("Two hints", {"First.", "-", "Second."}),
                                   NestHint("Nested", {"Only one.", Hint("Inner", {"A", "-", "B", "-", "C"})})})};
  TLoaded loaded;
  LoadBytes(writer.Build(), loaded);
  ASSERT_EQ(loaded.Code, TLoadCode::Loaded);
  auto* root = ListRootNode(loaded.List);
  ASSERT_NE(root, nullptr);

  std::string fresh;
  root->SaveHintsShown(fresh);
  // A freshly loaded file has a count of 0 on every hint list.
  EXPECT_EQ(fresh, "0,0,0,");

  // The counts 2, 1 and 3 equal the hints of the three lists, the highest valid values.
  std::string record = "2,1,3,";
  root->RestoreHintsShown(record);
  std::string saved;
  root->SaveHintsShown(saved);
  EXPECT_EQ(saved, "2,1,3,");
  EXPECT_TRUE(root->HintsShownValid());

  // The first number goes to "Two hints".
  record = "3,1,3,";
  root->RestoreHintsShown(record);
  EXPECT_FALSE(root->HintsShownValid()) << "the first list has only two hints";

  // The third number goes to "Inner".
  record = "2,1,4,";
  root->RestoreHintsShown(record);
  EXPECT_FALSE(root->HintsShownValid()) << "the inner list has only three hints";

  root->ResetHintsShown();
  std::string reset;
  root->SaveHintsShown(reset);
  EXPECT_EQ(reset, "0,0,0,");
}

}  // namespace
