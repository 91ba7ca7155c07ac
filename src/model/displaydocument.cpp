/*
 * Builds the display of a hint tree. Each hunk kind appends its heading and content to a
 * TDisplayDocument, which keeps the items (borrowing the tree's, owning the ones it makes) and
 * calls Shown after each. When Writer is set, the document instead passes every item straight to a
 * text writer and keeps nothing. WriteText writes an item list as plain text, and DecodeToText
 * combines labelling, display building and writing into one pass.
 */
#include "model/displaydocument.h"

#include <algorithm>
#include <ostream>
#include <utility>

#include "model/datahunks.h"
#include "model/labelline.h"
#include "model/pngobject.h"
#include "model/texthunk.h"

namespace {
constexpr const char* NotRecognized =
    "This data type was not recognized.  You may need to upgrade your ZEB reader.";
constexpr const char* UnsupportedImage =
    "This section contains image data in an unsupported format.  You will need to get a newer version of "
    "this hint file to display the image.";
constexpr const char* SoundData =
    "This section contains sound data.  You will need to open it from within the reader to play the sound.";
constexpr const char* CannotConvert = "This section contains graphics or sounds that cannot be converted to text.";

bool IsHintList(Kind kind) { return kind == Kind::Hint || kind == Kind::NestHint; }
}  // namespace

// The document is itself a subject hunk with no owner.
TDisplayDocument::TDisplayDocument(std::string title) : TMetaTextHunk(std::move(title), nullptr, Kind::Subject) {}

TDisplayDocument::~TDisplayDocument() { Forget(); }

// Used by the destructor and between chunks. MadeItems owns the made objects, so clearing it frees
// them.
void TDisplayDocument::Forget() {
  Items.ForgetBorrowed();
  NodeItems = 0;
  MadeItems.clear();
}

void TDisplayDocument::Keep(TZEBObject* item) {
  Items.push_back(item);
  Counted(item);
  // Shown runs after each kept item, so a subclass such as the chunked document can hand items on
  // as they arrive.
  Shown();
}

void TDisplayDocument::Borrow(TZEBObject& item) {
  // With a writer, the item is written at once and never kept.
  if (Writer != nullptr) {
    Writer->Write(ViewOf(item));
    return;
  }
  Keep(&item);
}

void TDisplayDocument::BorrowFrom(const TItemsHunk& node, std::size_t index) {
  if (Writer != nullptr) {
    Writer->Write(node.Items.View(index));
    return;
  }
  // An item with an object is kept by pointer; a plain text item is added as a view into the
  // node's items.
  if (TZEBObject* item = node.Items.ObjectAt(index)) {
    Keep(item);
    return;
  }
  Items.PushViewOf(node.Items, index);
  Shown();
}

void TDisplayDocument::AppendMade(std::string text, bool endsLine) {
  if (Writer != nullptr) {
    TItemView made;
    made.Text = text;
    made.Flags.EndsLine = endsLine ? 1 : 0;
    Writer->Write(made);
    return;
  }
  AppendMade(std::make_unique<TZEBObject>(std::move(text), this, endsLine));
}

void TDisplayDocument::AppendMade(std::unique_ptr<TZEBObject> item) {
  if (Writer != nullptr) {
    Writer->Write(ViewOf(*item));
    return;
  }
  // Ownership moves to MadeItems before the pointer is kept.
  item->Owner = this;
  MadeItems.push_back(std::move(item));
  Keep(MadeItems.back().get());
}

bool TDisplayDocument::Made(const TZEBObject* item) const {
  return std::any_of(MadeItems.begin(), MadeItems.end(), [item](const auto& made) { return made.get() == item; });
}

// ---- headings and displays -------------------------------------------------

void THunk::AppendHeading(TDisplayDocument& document) {
  // A hunk with no label gets no heading at all.
  if (Label.empty()) return;
  const bool ownerIsSubject = Owner != nullptr && Owner->KindCode() == Kind::Subject;
  // Two blank lines come before each heading, except for "1." directly under the subject.
  if (!(Label == "1." && ownerIsSubject)) {
    document.AppendMade("", true);
    document.AppendMade("", true);
  }
  // A label "2.3" with text "Maps" gives "2.3 Maps".
  document.AppendMade(std::make_unique<TLabelLine>(Label + " " + Text, nullptr, true));
  if (KindCode() != Kind::Subject) document.AppendMade("", true);
}

void THunk::AppendDisplay(TDisplayDocument& document) {
  AppendHeading(document);
  document.AppendMade(NotRecognized, true);
}

void TItemsHunk::AppendDisplay(TDisplayDocument& document) {
  AppendHeading(document);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (THunk* node = NodeAt(i)) {
      node->AppendDisplay(document);
    } else {
      document.BorrowFrom(*this, i);
    }
  }
}

void TMetaTextHunk::AppendDisplay(TDisplayDocument& document) {
  AppendHeading(document);
  const bool subject = Kind == Kind::Subject;
  // In hint lists, a "-" item separates hints. If any exists, a bullet opens the first hint, and
  // each "-" below becomes the next bullet.
  if (IsHintList(Kind)) {
    for (std::size_t i = 0; i < Items.size(); ++i) {
      if (Items.View(i).Text == "-") {
        document.AppendMade("* ", false);  // the first hint's bullet
        break;
      }
    }
  }
  for (std::size_t i = 0; i < Items.size(); ++i) {
    // The NodeItems check avoids looking up nodes when the hunk holds none.
    if (THunk* node = NodeItems != 0 ? NodeAt(i) : nullptr) {
      // A subject shows its nodes only in the second pass below.
      if (subject) continue;
      if (node->KindCode() == Kind::PngObject) {
        document.Borrow(*node);
      } else {
        // Non-picture nodes appear inline as cross references, e.g. "Key [see 3.1]"; their full
        // display follows in the second pass.
        document.AppendMade(node->Text + " [see " + node->GetLabel() + "]", node->EndsLine != 0);
      }
    } else if (Items.View(i).Text == "-") {
      document.AppendMade("* ", false);  // the next hint's bullet
    } else {
      document.BorrowFrom(*this, i);
    }
  }
  // An unfinished last line is closed with an empty line-ending item.
  if (!subject && !Items.empty() && Items.View(Items.size() - 1).Flags.EndsLine == 0) document.AppendMade("", true);
  if (NodeItems == 0) return;
  // Second pass: full displays of the child nodes; pictures were already shown inline.
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (THunk* node = NodeAt(i); node != nullptr && node->KindCode() != Kind::PngObject) node->AppendDisplay(document);
  }
}

void TTextHunk::AppendDisplay(TDisplayDocument& document) {
  AppendHeading(document);
  for (std::size_t i = 0; i < Items.size(); ++i) document.BorrowFrom(*this, i);
}

void TPNGObject::AppendDisplay(TDisplayDocument& document) {
  document.Borrow(*this);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    // Overlays are skipped; other child nodes display after the picture.
    if (THunk* node = NodeAt(i); node != nullptr && node->KindCode() != Kind::Overlay) node->AppendDisplay(document);
  }
}

void TGIFaHunk::AppendDisplay(TDisplayDocument& document) {
  AppendHeading(document);
  document.AppendMade(UnsupportedImage, true);
}

void TSoundHunk::AppendDisplay(TDisplayDocument& document) {
  AppendHeading(document);
  document.AppendMade(SoundData, true);
}

void TOverlayHunk::AppendDisplay(TDisplayDocument& document) { AppendHeading(document); }
void TLinkHunk::AppendDisplay(TDisplayDocument&) {}
void TBlankHunk::AppendDisplay(TDisplayDocument&) {}

// ---- text output -----------------------------------------------------------

void THunk::WriteText(std::ostream& out, int) const {
  // Unknown kinds get the upgrade notice; other kinds get the cannot-convert line.
  out << (KindCode() == Kind::Unknown ? NotRecognized : CannotConvert) << TextLineEnd;
}

void TItemsHunk::WriteText(std::ostream& out, int count) const {
  // A negative count means all items. A count of 3 on 10 items writes 3.
  const std::size_t n = count < 0 ? Items.size() : std::min<std::size_t>(static_cast<std::size_t>(count), Items.size());
  const bool bullets = IsHintList(KindCode());
  TTextWriter writer(out);
  if (bullets) {
    for (std::size_t i = 0; i < n; ++i) {
      if (Items.View(i).Text == "-") {
        writer.WriteRaw("* ");
        break;
      }
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const TItemView item = Items.View(i);
    // Only a non-node "-" becomes a bullet.
    if (bullets && !item.IsNode() && item.Text == "-") {
      writer.WriteRaw("* ");
      continue;
    }
    writer.Write(item);
  }
  writer.Finish();
}

// ---- decoding --------------------------------------------------------------

void DecodeToText(THunk& root, std::ostream& out) {
  // Labels are assigned before the display is built, since headings read them.
  auto document = std::make_unique<TDisplayDocument>("Hints for " + root.GetText());
  root.AssignLabels("");
  // The title line is followed by two blank lines.
  out << "ZEB: " << document->Text << TextLineEnd << TextLineEnd << TextLineEnd;
  // The items go out as the display is built: the document stays empty.
  TTextWriter writer(out);
  document->Writer = &writer;
  root.AppendDisplay(*document);
  // Writer is cleared before the document is destroyed; the writer lives on this stack.
  document->Writer = nullptr;
  writer.Finish();
}
