// The object tree of a hint file: classes and kind codes, construction,
// navigation, outline numbering, ownership and node windows.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/hintwriter.h"
#include "model/datahunks.h"
#include "model/displaydocument.h"
#include "model/hunk.h"
#include "model/incentivehunk.h"
#include "model/infohunk.h"
#include "model/itemshunk.h"
#include "model/loader.h"
#include "model/metatexthunk.h"
#include "model/objectopener.h"
#include "model/pngobject.h"
#include "model/texthunk.h"
#include "model/zebobject.h"
#include "support/fixtures.h"
#include "support/itemobjects.h"

namespace {

using TLog = std::vector<std::string>;

// A text item that writes "delete <text>" to a log when it goes.
class TLoggedLine : public THunkLine {
 public:
  // Stores the log by reference, so the log must outlive every line that writes to it.
  TLoggedLine(std::string text, TZEBObject* owner, TLog& log)
      : THunkLine(std::move(text), owner), Log(log) {}
  // Logs on destruction, which lets the tests see whether the model or something else deleted the
  // item, and in what order.
  ~TLoggedLine() override { Log.push_back("delete " + Text); }

 private:
  TLog& Log;
};

// A node window that writes "close <name>" to a log when the model closes it.
class TFakeWindow : public TNodeWindow {
 public:
  TFakeWindow(std::string name, TLog& log) : Name(std::move(name)), Log(log) {}
  // Only records the call; the model is expected to call it as it deletes the node.
  void CloseNodeWindow() override { Log.push_back("close " + Name); }

 private:
  std::string Name;
  TLog& Log;
};

// The new node gets parent as owner and its line number before AddLine, so the parent holds it
// from then on and later searches by line can find it; the returned pointer is not an owning one.
TMetaTextHunk* AddNode(TItemsHunk& parent, const std::string& title, Kind kind,
                       std::int32_t line) {
  auto* node = new TMetaTextHunk(title, &parent, kind);
  node->LineNumber = line;
  parent.AddLine(node);
  return node;
}

// For node classes whose constructor takes just a title and an owner, such as the link, blank and
// overlay nodes.
template <class T>
T* AddLeaf(TItemsHunk& parent, const std::string& title, std::int32_t line) {
  auto* node = new T(title, &parent);
  node->LineNumber = line;
  parent.AddLine(node);
  return node;
}

// Texts of the node's items in item order, as materialized through MaterializedItems.
std::vector<std::string> Texts(const TItemsHunk& node) {
  std::vector<std::string> texts;
  for (const TZEBObject* item : MaterializedItems(node.Items)) texts.push_back(item->Text);
  return texts;
}

// ---------------------------------------------------------------------------
// Classes and kind codes

TEST(ObjectModel, EachClassReportsItsKindCode) {
  struct TCase {
    const char* Name;
    std::function<TZEBObject*()> Make;
    ::Kind Kind;
    bool IsNode;
  };
  // The plain object and the text line report Abstract and are not nodes; the two base node
  // classes report Unknown; each concrete node class reports its own code.
  const std::vector<TCase> cases = {
      {"TZEBObject", [] { return new TZEBObject("t", nullptr, false); }, Kind::Abstract, false},
      {"THunkLine", [] { return new THunkLine("t", nullptr); }, Kind::Abstract, false},
      {"THunk", [] { return new THunk("t", nullptr); }, Kind::Unknown, true},
      {"TItemsHunk", [] { return new TItemsHunk("t", nullptr); }, Kind::Unknown, true},
      {"TBlankHunk", [] { return new TBlankHunk("t", nullptr); }, Kind::Blank, true},
      {"TLinkHunk", [] { return new TLinkHunk("t", nullptr); }, Kind::Link, true},
      {"TOverlayHunk", [] { return new TOverlayHunk("t", nullptr); }, Kind::Overlay, true},
      {"TGIFaHunk", [] { return new TGIFaHunk("t", nullptr); }, Kind::Gifa, true},
      {"TSoundHunk", [] { return new TSoundHunk("t", nullptr); }, Kind::Sound, true},
      {"TTextHunk", [] { return new TTextHunk("t", nullptr); }, Kind::Text, true},
      {"THyperPNGHunk", [] { return new THyperPNGHunk("t", nullptr); }, Kind::HyperPng, true},
      {"TPNGObject", [] { return new TPNGObject("t", nullptr); }, Kind::PngObject, true},
      {"TInfoHunk", [] { return new TInfoHunk("t", nullptr); }, Kind::Info, true},
      {"TIncentiveHunk", [] { return new TIncentiveHunk("t", nullptr); }, Kind::Incentive, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Owns the object, so each case's object is deleted at the end of its iteration.
    std::unique_ptr<TZEBObject> object(c.Make());
    EXPECT_EQ(object->KindCode(), c.Kind);
    EXPECT_EQ(object->IsNode(), c.IsNode);
  }
}

TEST(ObjectModel, MetaTextNodeReportsTheKindItWasGiven) {
  // The class serves SUBJECT, HINT, NESTHINT, COMMENT, CREDIT and VERSION
  // nodes and display documents alike.
  for (Kind kind : {Kind::Comment, Kind::Credit, Kind::Hint, Kind::Subject,
                            Kind::VerHunk, Kind::NestHint}) {
    TMetaTextHunk node("t", nullptr, kind);
    EXPECT_EQ(node.KindCode(), kind);
    EXPECT_EQ(node.Kind, kind);
  }
  TMetaTextHunk node("t", nullptr, Kind::Hint);
  // Changing Kind after construction must change what KindCode reports.
  node.Kind = Kind::Subject;
  EXPECT_EQ(node.KindCode(), Kind::Subject) << "KindCode reads the member, not a copy";
}

TEST(ObjectModel, KindNamesFollowTheCodes) {
  const char* const expected[] = {"COMMENT", "CREDIT",  "GIFA",     "HINT",     "SUBJECT",
                                  "VERHUNK", "BLANK",   "INCENTIVE", "INFO",    "LINK",
                                  "NESTHINT", "TEXT",   "HYPERPNG", "OVERLAY",  "SOUND",
                                  "UNKNOWN", "PNGOBJECT", "ABSTRACT"};
  // Walks codes 0 to 17, which must match the 18 entries of expected one for one.
  for (int code = 0; code < 18; ++code) EXPECT_STREQ(KindNames[code], expected[code]) << code;
}

TEST(ObjectModel, BlankNodeHasNoTextButKeepsItsTitle) {
  // The blank node's GetText is empty even though Text holds the title, while a subject's GetText
  // gives its title.
  TBlankHunk blank("title line", nullptr);
  EXPECT_EQ(blank.GetText(), "");
  EXPECT_EQ(blank.Text, "title line");
  TMetaTextHunk subject("Subject", nullptr, Kind::Subject);
  EXPECT_EQ(subject.GetText(), "Subject");
}

// ---------------------------------------------------------------------------
// Construction

TEST(ObjectModel, ConstructionDefaults) {
  TMetaTextHunk owner("owner", nullptr, Kind::Subject);
  // Built with true as the third argument; with that, the plain object ends its line and has no
  // space after.
  TZEBObject object("text", &owner, true);
  EXPECT_EQ(object.Text, "text");
  EXPECT_EQ(object.Owner, &owner);
  EXPECT_EQ(object.EndsLine, 1);
  EXPECT_EQ(object.IsRule, 0);
  EXPECT_EQ(object.Wraps, 1);
  EXPECT_EQ(object.UseFixedFont, 0);
  EXPECT_EQ(object.SpaceAfter, 0);

  THunkLine line("line", &owner);
  // Unlike the plain object above, a text line starts without ending its line.
  EXPECT_EQ(line.EndsLine, 0);
  EXPECT_EQ(line.Wraps, 1);
  EXPECT_EQ(line.Owner, &owner);

  TMetaTextHunk node("Title", &owner, Kind::Hint);
  EXPECT_EQ(node.Text, "Title");
  EXPECT_EQ(node.Owner, &owner);
  EXPECT_EQ(node.EndsLine, 0);
  EXPECT_EQ(node.Wraps, 1);
  EXPECT_EQ(node.LineNumber, 0);
  EXPECT_EQ(node.LineCount, 0);
  EXPECT_EQ(node.Window, nullptr);
  EXPECT_EQ(node.Label, "");
  EXPECT_EQ(node.LineMode, LineMode::Automatic);
  EXPECT_EQ(node.BreakMode, BreakMode::Default);
  EXPECT_EQ(node.FontMode, FontMode::Default);
  const TItemsHunk* asNode = &node;
  // The items of a plain node are its own; only a TDisplayDocument borrows them.
  EXPECT_EQ(dynamic_cast<const TDisplayDocument*>(asNode), nullptr) << "a node owns its items; only a display document borrows";
  EXPECT_TRUE(node.Items.empty());
  EXPECT_EQ(node.HintsShown, 0);
}

TEST(ObjectModel, WhoOwnsTheItemsFollowsTheType) {
  TLog log;
  // The same line is first borrowed and then appended, so the document must be gone before the
  // node that owns it deletes the line.
  auto* line = new TLoggedLine("line", nullptr, log);
  {
    TDisplayDocument document("Document");
    document.Borrow(*line);
    // Made is false for a borrowed item, which is how the document knows not to delete it.
    EXPECT_FALSE(document.Made(line));
  }
  EXPECT_TRUE(log.empty()) << "a display document borrows";
  {
    TItemsHunk node("n", nullptr);
    node.Append(line);
  }
  EXPECT_EQ(log, (TLog{"delete line"})) << "a node owns";
}

// ---------------------------------------------------------------------------
// Navigation

// root(1) -+- A(3) --- deep(20, "Twin")
//          +- "text line"  (a line whose text equals a title)
//          +- B(20, "Twin") --- C(30)
//          +- link(40)
class NavigationTree : public ::testing::Test {
 protected:
  // Children are added to the member Root, which owns them, so the whole tree goes when the
  // fixture ends.
  void SetUp() override {
    Root.LineNumber = 1;
    A = AddNode(Root, "A", Kind::Subject, 3);
    Deep = AddNode(*A, "Twin", Kind::Hint, 20);
    // A text line whose text matches a later node's title sits between A and B, so a title search
    // must pass over it.
    Root.AddLine(new THunkLine("C", nullptr));
    B = AddNode(Root, "Twin", Kind::Subject, 20);
    C = AddNode(*B, "C", Kind::Hint, 30);
    Link = AddLeaf<TLinkHunk>(Root, "link", 40);
  }

  // Initialized before SetUp runs, so AddNode can attach to it at once.
  TMetaTextHunk Root{"Root", nullptr, Kind::Subject};
  TMetaTextHunk* A = nullptr;
  TMetaTextHunk* Deep = nullptr;
  TMetaTextHunk* B = nullptr;
  TMetaTextHunk* C = nullptr;
  TLinkHunk* Link = nullptr;
};

TEST_F(NavigationTree, FindByLineIsDepthFirstInItemOrder) {
  EXPECT_EQ(Root.FindByLine(1), &Root);
  EXPECT_EQ(Root.FindByLine(3), A);
  EXPECT_EQ(Root.FindByLine(30), C);
  EXPECT_EQ(Root.FindByLine(40), Link);
  // Two nodes share 20: the one inside A comes first in the file.
  EXPECT_EQ(Root.FindByLine(20), Deep);
  // A node compares its own line number before searching its items, so B matches itself.
  EXPECT_EQ(B->FindByLine(20), B);
  EXPECT_EQ(Root.FindByLine(2), nullptr);
  EXPECT_EQ(Root.FindByLine(-1), nullptr);
  EXPECT_EQ(A->FindByLine(30), nullptr) << "only the node's own subtree is searched";
  // A leaf node checks only its own line number.
  EXPECT_EQ(Link->FindByLine(40), Link);
  EXPECT_EQ(Link->FindByLine(41), nullptr);
}

TEST_F(NavigationTree, FindByTitleComparesExactlyAndSkipsTextLines) {
  EXPECT_EQ(Root.FindByTitle("Root"), &Root);
  EXPECT_EQ(Root.FindByTitle("Twin"), Deep);
  EXPECT_EQ(Root.FindByTitle("C"), C) << "the text line \"C\" is not a node";
  EXPECT_EQ(Root.FindByTitle("link"), Link);
  // Titles are compared exactly: a different case or a trailing space finds nothing.
  EXPECT_EQ(Root.FindByTitle("twin"), nullptr);
  EXPECT_EQ(Root.FindByTitle("Twin "), nullptr);
  EXPECT_EQ(Root.FindByTitle("Missing"), nullptr);
}

TEST_F(NavigationTree, RootFollowsOwnersToTheTop) {
  // Root follows Owner links until an object without an owner.
  EXPECT_EQ(C->Root(), &Root);
  EXPECT_EQ(C->RootNode(), &Root);
  EXPECT_EQ(Root.Root(), &Root);
  THunkLine loose("loose", nullptr);
  EXPECT_EQ(loose.Root(), &loose);
  // A piece owned by C reaches the top through C's owners, even though it is not among C's items.
  THunkLine piece("piece", C);
  EXPECT_EQ(piece.Root(), &Root);
}

TEST(ObjectModel, RootNodeIsNoneWhenTheTopIsNotANode) {
  THunkLine top("top", nullptr);
  TMetaTextHunk node("n", &top, Kind::Subject);
  // Root returns the top object even when it is a text line, while RootNode then gives nullptr.
  EXPECT_EQ(node.Root(), &top);
  EXPECT_EQ(node.RootNode(), nullptr);
}

// ---------------------------------------------------------------------------
// Outline numbering

TEST(AssignLabels, BlankTakesTheNumberOfTheSiblingBefore) {
  TMetaTextHunk subject("S", nullptr, Kind::Subject);
  auto* blank = AddLeaf<TBlankHunk>(subject, "", 2);
  auto* inner = AddNode(subject, "Inner", Kind::Subject, 3);
  auto* hint = AddNode(subject, "Hint", Kind::Hint, 4);
  // Worked numbers: the blank comes before any numbered sibling and takes "0."; Inner and Hint
  // count as 1 and 2. The empty prefix leaves the subject's own label empty.
  subject.AssignLabels("");
  EXPECT_EQ(subject.Label, "");
  EXPECT_EQ(blank->Label, "0.");
  EXPECT_EQ(inner->Label, "1.");
  EXPECT_EQ(hint->Label, "2.");
}

TEST(AssignLabels, NestedNodesExtendTheirParentsNumber) {
  // root -+- S1 -+- H "1.1." -+- link "1.1." -+- "text" -+- N "1.2." --- H "1.2.1."
  //       |      +- overlay "1.2."
  //       +- "text"
  //       +- S2 --- link "2.0." --- H "2.1."
  TMetaTextHunk root("root", nullptr, Kind::Subject);
  auto* s1 = AddNode(root, "S1", Kind::Subject, 2);
  auto* h11 = AddNode(*s1, "H", Kind::Hint, 3);
  auto* link11 = AddLeaf<TLinkHunk>(*s1, "L", 4);
  s1->AddLine(new THunkLine("text", nullptr));
  auto* n12 = AddNode(*s1, "N", Kind::NestHint, 5);
  auto* h121 = AddNode(*n12, "H", Kind::Hint, 6);
  auto* overlay12 = AddLeaf<TOverlayHunk>(*s1, "O", 7);
  root.AddLine(new THunkLine("text", nullptr));
  auto* s2 = AddNode(root, "S2", Kind::Subject, 8);
  auto* link20 = AddLeaf<TLinkHunk>(*s2, "L", 9);
  auto* h21 = AddNode(*s2, "H", Kind::Hint, 10);

  // Text lines are skipped. A link or overlay takes the number of the sibling before it without
  // counting itself, so link11 shares "1.1." with h11 and link20 gets "2.0.".
  root.AssignLabels("");
  const std::vector<std::pair<THunk*, std::string>> expected = {
      {s1, "1."},         {h11, "1.1."},  {link11, "1.1."}, {n12, "1.2."}, {h121, "1.2.1."},
      {overlay12, "1.2."}, {s2, "2."},    {link20, "2.0."}, {h21, "2.1."}};
  for (const auto& [node, label] : expected) EXPECT_EQ(node->Label, label) << node->Text;
  EXPECT_EQ(h121->GetLabel(), "1.2.1.");

  // Numbering again from another prefix replaces every label.
  s2->AssignLabels("7.");
  EXPECT_EQ(h21->Label, "7.1.");
  EXPECT_EQ(link20->Label, "7.0.");
}

// ---------------------------------------------------------------------------
// Ownership

TEST(RemoveItem, RemovesOnlyTheLastOccurrence) {
  TLog log;
  TItemsHunk node("n", nullptr);
  auto* x = new TLoggedLine("x", nullptr, log);
  auto* a = new TLoggedLine("a", nullptr, log);
  auto* b = new TLoggedLine("b", nullptr, log);
  node.Append(x);
  node.Append(a);
  // Pushed straight into Items, bypassing Append, so x appears twice; Items is then x, a, x, b.
  node.Items.push_back(x);  // a list may hold an item twice; the last one goes
  node.Append(b);
  // TakeOut removes the last occurrence of x, at index 2, and hands it back without deleting it.
  std::unique_ptr<TZEBObject> taken = node.TakeOut(x);
  ASSERT_EQ(taken.get(), x);
  ASSERT_EQ(node.ItemCount(), 3u);
  EXPECT_EQ(node.MaterializeItem(0), x);
  EXPECT_EQ(node.MaterializeItem(1), a);
  EXPECT_EQ(node.MaterializeItem(2), b);
  EXPECT_TRUE(log.empty()) << "an item taken out is handed over, not deleted";
  node.RemoveItem(x);
  (void)taken.release();  // RemoveItem deleted it
  EXPECT_EQ(Texts(node), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(log, (TLog{"delete x"}));
}

TEST(RemoveItem, DeletesTheItemItRemovesAndLeavesAStrangerAlone) {
  TLog log;
  TItemsHunk node("n", nullptr);
  auto* a = new TLoggedLine("a", nullptr, log);
  auto* b = new TLoggedLine("b", nullptr, log);
  node.Append(a);
  node.Append(b);
  node.RemoveItem(a);
  EXPECT_EQ(log, (TLog{"delete a"}));
  EXPECT_EQ(Texts(node), (std::vector<std::string>{"b"}));

  // An item that is not in the list: nothing happens.
  TLoggedLine stranger("stranger", nullptr, log);
  // A stack object that is not in the list is neither removed nor deleted.
  node.RemoveItem(&stranger);
  EXPECT_EQ(log, (TLog{"delete a"}));
  EXPECT_EQ(node.ItemCount(), 1u);
}

TEST(Ownership, DeletingANodeDeletesItsItemsInOrder) {
  TLog log;
  auto* node = new TMetaTextHunk("n", nullptr, Kind::Subject);
  node->Append(new TLoggedLine("first", node, log));
  node->Append(new TLoggedLine("second", node, log));
  node->Append(new TLoggedLine("third", nullptr, log));
  // Items are deleted in list order, whatever their Owner field says; "third" has no owner and
  // still goes.
  delete node;
  EXPECT_EQ(log, (TLog{"delete first", "delete second", "delete third"}));
}

// Rows a results document is given (a file hit, a folder entry) are its
// own: Adopt makes it their Owner, and ClearItems or the document's end
// deletes them.
TEST(Ownership, AdoptedItemsBelongToTheNode) {
  TLog log;
  {
    TMetaTextHunk results("Search Results", nullptr, Kind::Subject);
    // Adopt takes a unique_ptr and makes the node both the holder and the Owner of the item.
    results.Adopt(std::make_unique<TLoggedLine>("first row", nullptr, log));
    results.Adopt(std::make_unique<TMetaTextHunk>("A node", nullptr, Kind::Hint));
    ASSERT_EQ(results.ItemCount(), 2u);
    EXPECT_EQ(results.Items.ObjectAt(0)->Owner, &results);
    EXPECT_EQ(results.Items.ObjectAt(1)->Owner, &results);
    // Counts only items that are nodes, so the row is not counted and the node is.
    EXPECT_EQ(results.NodeItemCount(), 1u);
    // Deletes every adopted item; the adopted node is deleted too but logs nothing, as it is not a
    // TLoggedLine.
    results.ClearItems();
    EXPECT_EQ(log, (TLog{"delete first row"}));
    EXPECT_EQ(results.ItemCount(), 0u);
    EXPECT_EQ(results.NodeItemCount(), 0u);
    // Adopted after the clear, so this row goes when results goes at the end of the scope.
    results.Adopt(std::make_unique<TLoggedLine>("second row", nullptr, log));
  }
  EXPECT_EQ(log, (TLog{"delete first row", "delete second row"}));
}

TEST(Ownership, DisplayDocumentLeavesBorrowedItemsIntact) {
  TLog log;
  TMetaTextHunk tree("Tree", nullptr, Kind::Subject);
  tree.AddLine(new TLoggedLine("tree line", nullptr, log));
  TMetaTextHunk* hint = AddNode(tree, "Question", Kind::Hint, 5);
  hint->AddLine(new TLoggedLine("hint line", nullptr, log));

  // The builder's way: borrowed items and items it made, owned by the document.
  auto* document = new TDisplayDocument("Document");
  document->AppendMade(std::make_unique<TLoggedLine>("made heading", nullptr, log));
  document->Borrow(*tree.MaterializeItem(0));
  document->Borrow(*hint);
  // Borrows hint's item 0, the "hint line", without taking it out of hint.
  document->BorrowFrom(*hint, 0);
  document->AppendMade(std::make_unique<TLoggedLine>("made rule", nullptr, log));
  EXPECT_EQ(document->ItemCount(), 5u);
  // A made item gets the document as its Owner.
  EXPECT_EQ(document->Items.ObjectAt(0)->Owner, document);

  // Deleting the document deletes what it made and nothing it borrowed.
  delete document;

  EXPECT_EQ(log, (TLog{"delete made heading", "delete made rule"}));
  ASSERT_EQ(tree.ItemCount(), 2u);
  EXPECT_EQ(tree.MaterializeItem(0)->Text, "tree line");
  EXPECT_EQ(tree.MaterializeItem(1), hint);
  ASSERT_EQ(hint->ItemCount(), 1u);
  EXPECT_EQ(hint->MaterializeItem(0)->Text, "hint line");
  // The tree's line search still finds the hint, so the borrowing left the tree's structure
  // untouched.
  EXPECT_EQ(tree.FindByLine(5), hint);
}

// ---------------------------------------------------------------------------
// Node windows

TEST(NodeWindow, DeletingANodeClosesItsWindowBeforeItsItemsGo) {
  TLog log;
  TFakeWindow window("node", log);
  auto* node = new TMetaTextHunk("n", nullptr, Kind::Hint);
  node->Window = &window;
  node->Append(new TLoggedLine("item", node, log));
  delete node;
  // The window closes before any item is deleted, so it never sees a half-deleted node.
  EXPECT_EQ(log, (TLog{"close node", "delete item"}));
}

TEST(NodeWindow, DeletingATreeClosesTheWindowOfEveryNode) {
  TLog log;
  TFakeWindow rootWindow("root", log);
  TFakeWindow hintWindow("hint", log);
  TFakeWindow linkWindow("link", log);
  auto* root = new TMetaTextHunk("root", nullptr, Kind::Subject);
  TMetaTextHunk* subject = AddNode(*root, "S", Kind::Subject, 2);
  TMetaTextHunk* hint = AddNode(*subject, "H", Kind::Hint, 3);
  TLinkHunk* link = AddLeaf<TLinkHunk>(*root, "L", 4);
  root->Window = &rootWindow;
  hint->Window = &hintWindow;
  link->Window = &linkWindow;
  delete root;
  // The subject has no window and logs nothing; windows close in tree order, a nested hint before
  // a later sibling link.
  EXPECT_EQ(log, (TLog{"close root", "close hint", "close link"}));
}

TEST(NodeWindow, CloseWindowClosesOnceAndForgetsTheWindow) {
  TLog log;
  TFakeWindow window("w", log);
  TBlankHunk node("b", nullptr);
  // Returns 0 in every case, so the return value cannot tell whether a window was closed.
  EXPECT_EQ(node.CloseWindow(), 0) << "no window: nothing to close";
  node.Window = &window;
  EXPECT_EQ(node.CloseWindow(), 0);
  // The pointer is cleared, so the next call finds no window and does not close it again.
  EXPECT_EQ(node.Window, nullptr);
  EXPECT_EQ(node.CloseWindow(), 0);
  EXPECT_EQ(log, (TLog{"close w"}));
}

// Records what the objects ask of it.
class TRecordingOpener : public TObjectOpener {
 public:
  // Stores the node pointer only; each pointer stays valid only while the test's objects live.
  void OpenNode(THunk& node) override { Nodes.push_back(&node); }
  void OpenHintFile(const std::string& path) override { Files.push_back(path); }
  void OpenHintFileAt(const std::string& path, std::int32_t line) override {
    Files.push_back(path + ":" + std::to_string(line));
  }
  std::vector<THunk*> Nodes;
  std::vector<std::string> Files;
};

TEST(Opening, ANodeAsksTheOpenerForItsWindowAndALineForNothing) {
  TRecordingOpener opener;
  TMetaTextHunk subject("S", nullptr, Kind::Subject);
  TLinkHunk link("L", nullptr);
  THunkLine line("line", nullptr);
  subject.Open(opener);
  link.Open(opener);
  line.Open(opener);
  // Nodes ask the opener to open themselves; a text line's Open makes no call.
  EXPECT_EQ(opener.Nodes, (std::vector<THunk*>{&subject, &link})) << "a text line opens nothing";
  EXPECT_TRUE(opener.Files.empty()) << "a node of the tree opens no file";
}

// ---------------------------------------------------------------------------
// Links

class LinkLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    Root.LineNumber = 1;
    Subject = AddNode(Root, "S", Kind::Subject, 3);
    Hint = AddNode(*Subject, "H", Kind::Hint, 5);
    // Labels are assigned before any link is made, so links made later get no label of their own,
    // and GetLabel has to resolve one through TargetLine.
    Root.AssignLabels("");
  }
  TLinkHunk* MakeLink(std::int32_t line, std::int32_t target) {
    TLinkHunk* link = AddLeaf<TLinkHunk>(Root, "link", line);
    link->TargetLine = target;
    return link;
  }
  TMetaTextHunk Root{"Root", nullptr, Kind::Subject};
  TMetaTextHunk* Subject = nullptr;
  TMetaTextHunk* Hint = nullptr;
};

TEST_F(LinkLabels, LinkTakesTheLabelOfItsTarget) {
  ASSERT_EQ(Hint->Label, "1.1.");
  EXPECT_EQ(MakeLink(50, 5)->GetLabel(), "1.1.");
  EXPECT_EQ(MakeLink(51, 3)->GetLabel(), "1.");
  EXPECT_EQ(MakeLink(52, 999)->GetLabel(), "") << "no node has that line";
}

TEST_F(LinkLabels, LinkToALinkTakesTheLabelAtTheEndOfTheChain) {
  MakeLink(60, 5);
  MakeLink(61, 60);
  // The chain runs 62 to 61 to 60 to 5, and the label comes from the node at the end of it.
  EXPECT_EQ(MakeLink(62, 61)->GetLabel(), "1.1.");
}

TEST_F(LinkLabels, CycleOfLinksEndsWithoutALabel) {
  TLinkHunk* self = MakeLink(70, 70);
  // A link that points at itself must still return, with an empty label.
  EXPECT_EQ(self->GetLabel(), "");
  TLinkHunk* first = MakeLink(71, 72);
  TLinkHunk* second = MakeLink(72, 71);
  EXPECT_EQ(first->GetLabel(), "");
  EXPECT_EQ(second->GetLabel(), "");
  // A chain that enters the 71/72 cycle also ends with an empty label.
  EXPECT_EQ(MakeLink(73, 71)->GetLabel(), "") << "a chain that runs into a cycle";
}

TEST_F(LinkLabels, OnlyTheRootsSubtreeIsSearched) {
  // A later top-level node has the root as owner but is not among its items.
  TMetaTextHunk later("Later", &Root, Kind::Subject);
  later.LineNumber = 80;
  later.Label = "9.";
  EXPECT_EQ(MakeLink(81, 80)->GetLabel(), "");
}

TEST(LinkLabelsLoaded, LinkResolvesThroughTheLineNumbersOfTheFile) {
  THintFileWriter writer;
  // The "-" line sits among the hint's lines, just as Hint is given it.
  TWHunkPtr question = Hint("Where is the key?", {"Look down.", "-", "Under the mat."});
  TWHunkPtr other = Hint("Other question", {"Nothing."});
  writer.Hunks = {Subject("Root", {Subject("Keys", {other, question}), Link("See", question)})};
  TLoaded loaded;
  LoadBytes(writer.Build(), loaded);
  ASSERT_EQ(loaded.Code, TLoadCode::Loaded);
  auto* root = ListRootNode(loaded.List);
  ASSERT_NE(root, nullptr);
  root->AssignLabels("");

  // Looks up the loaded node by the line number kept on the writer's hunk for the question.
  THunk* found = root->FindByLine(question->LineNumber);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->Text, "Where is the key?");
  // "Keys" is the first subject under the root ("1."), and the question is its second hint, after
  // "Other question", so it gets "1.2.".
  EXPECT_EQ(found->Label, "1.2.");
  EXPECT_EQ(root->FindByTitle("Where is the key?"), found);

  THunk* link = root->FindByTitle("See");
  ASSERT_NE(link, nullptr);
  ASSERT_EQ(link->KindCode(), Kind::Link);
  // The loaded link resolves to its target's label through the file's line numbers.
  EXPECT_EQ(link->GetLabel(), "1.2.");
}

// ---------------------------------------------------------------------------
// Top-level lists

TEST(TopLevelList, ListRootDependsOnTheNumberOfObjects) {
  TObjectList list;
  // An empty list has no root.
  EXPECT_EQ(ListRoot(list), nullptr);
  list.push_back(std::make_unique<TMetaTextHunk>("88a", nullptr, Kind::Subject));
  // With one object, that object is the root.
  EXPECT_EQ(ListRoot(list), list[0].get());
  list.push_back(std::make_unique<TMetaTextHunk>("root", nullptr, Kind::Subject));
  // With two or more, the second object is the root, and a third object does not change that.
  EXPECT_EQ(ListRoot(list), list[1].get());
  list.push_back(std::make_unique<TInfoHunk>("info", list[1].get()));
  EXPECT_EQ(ListRoot(list), list[1].get());
  // Empties the list with ClearList before it goes out of scope.
  ClearList(list);
}

TEST(TopLevelList, FindByKindReturnsTheFirstObjectOfThatKind) {
  TObjectList list;
  EXPECT_EQ(FindByKind(list, Kind::Subject), nullptr);
  list.push_back(std::make_unique<TMetaTextHunk>("88a", nullptr, Kind::Subject));
  list.push_back(std::make_unique<TMetaTextHunk>("root", nullptr, Kind::Subject));
  list.push_back(std::make_unique<TMetaTextHunk>("v1", nullptr, Kind::VerHunk));
  list.push_back(std::make_unique<TMetaTextHunk>("v2", nullptr, Kind::VerHunk));
  list.push_back(std::make_unique<TInfoHunk>("info", nullptr));
  // When kinds repeat, the first object of that kind in list order wins.
  EXPECT_EQ(FindByKind(list, Kind::Subject), list[0].get());
  EXPECT_EQ(FindByKind(list, Kind::VerHunk), list[2].get());
  EXPECT_EQ(FindByKind(list, Kind::Info), list[4].get());
  EXPECT_EQ(FindByKind(list, Kind::Incentive), nullptr);
  ClearList(list);
}

TEST(TopLevelList, ClearListDeletesEveryObjectInOrder) {
  TLog log;
  TObjectList list;
  TFakeWindow window("root", log);
  auto root = std::make_unique<TMetaTextHunk>("root", nullptr, Kind::Subject);
  root->Window = &window;
  root->Append(new TLoggedLine("root item", root.get(), log));
  list.push_back(std::make_unique<TLoggedLine>("88a", nullptr, log));
  list.push_back(std::move(root));
  list.push_back(std::make_unique<TLoggedLine>("last", nullptr, log));
  ClearList(list);
  EXPECT_TRUE(list.empty());
  // Each object is deleted in full, window closed and items deleted, before the next object in the
  // list goes.
  EXPECT_EQ(log, (TLog{"delete 88a", "close root", "delete root item", "delete last"}));
  // A second clear on an empty list is harmless.
  ClearList(list);  // an empty list stays empty
  EXPECT_TRUE(list.empty());
}

}  // namespace
