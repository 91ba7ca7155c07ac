/*
 * Builds the JSON data block of a hint page from a loaded node tree. TPageDataWriter first numbers
 * every node it can reach from the root, depth-first, recording each node's parent view and
 * whether it lies under a hint. Only after that does it write them, so links, items and picture
 * regions can name any node by its number, earlier or later. Pictures get numbers of their own but
 * no node entry; their bytes are read through THintFileBytes and embedded as base64. Titles are
 * cut to the shown length, and titles under hints and every text line are scrambled.
 */
#include "webpage/pagedata.h"

#include <unordered_map>
#include <vector>

#include "model/datahunks.h"
#include "model/itemshunk.h"
#include "model/pngobject.h"
#include "webpage/filebytes.h"
#include "webpage/pagetext.h"

namespace {

// As the reader tells them: a line "-" that is not a node.
bool IsSeparator(const TItemView& item) { return !item.IsNode() && item.Text == "-"; }

// Packs the item flags into five bits. Wrapping is stored inverted, so bit 4 marks a line that
// does not wrap: EndsLine plus fixed font on a wrapping line gives 1 | 8 = 9.
int FlagBits(const TItemFlags& flags) {
  return (flags.EndsLine ? 1 : 0) | (flags.IsRule ? 2 : 0) | (flags.Wraps ? 0 : 4) | (flags.UseFixedFont ? 8 : 0) |
         (flags.SpaceAfter ? 16 : 0);
}

class TPageDataWriter {
 public:
  TPageDataWriter(THintFileBytes& file, std::string& out) : File(file), Out(out) {}

  void Write(THunk& root, const TPageMemoryKeys& keys) {
    // Numbering must finish before any writing, because a link or region may name a node that
    // comes later in the list.
    Number(root, -1, false);
    Out += "{\"title\":";
    AppendJsonBytes(Out, ShownTitle(root.Text));
    Out += ",\"key\":";
    AppendJsonBytes(Out, keys.Key);
    Out += ",\"oldKey\":";
    AppendJsonBytes(Out, keys.OldKey);
    Out += ",\"nodes\":[";
    // Nodes are written in numbering order, so a node's position in the array is its number; the
    // root is 0, with parent -1.
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
      if (i > 0) Out += ",\n";
      WriteNode(*Nodes[i].Node, Nodes[i].Parent, Nodes[i].InHint);
    }
    Out += "]}";
  }

 private:
  // One numbered node: the number of the view it is shown from (-1 for the root), and whether its
  // title is written scrambled.
  struct TEntry {
    THunk* Node;
    int Parent;
    bool InHint;
  };

  // Numbers the node and every node below it, pictures' region targets
  // included; parent is the view they are shown from. inHint: the node
  // stands among the hints of a question, or below a node that does.
  void Number(THunk& node, int parent, bool inHint) {
    // A node reached a second time, through another item or a region, keeps its first number,
    // parent and hint state, and the walk cannot loop.
    if (Index.contains(&node)) return;
    const int own = static_cast<int>(Nodes.size());
    Index.emplace(&node, own);
    Nodes.push_back({&node, parent, inHint});
    auto* items = dynamic_cast<TItemsHunk*>(&node);
    if (items == nullptr) return;
    // Children of a node with its own window, or of the root, are shown from this node. Other
    // nodes pass their own view on, so a chain of windowless nodes all point at the nearest
    // windowed ancestor.
    const int shownFrom = HasOwnWindow(node.KindCode()) || parent < 0 ? own : parent;
    // Once set, the hint state passes to everything below.
    const bool childrenInHint = inHint || node.KindCode() == Kind::Hint || node.KindCode() == Kind::NestHint;
    for (std::size_t i = 0; i < items->Items.size(); ++i) {
      const TItemView item = items->Items.View(i);
      if (!item.IsNode()) continue;
      auto* child = const_cast<THunk*>(static_cast<const THunk*>(item.Object));
      if (child->KindCode() == Kind::PngObject) {
        // If a picture is met again, emplace keeps its first number.
        Pictures.emplace(child, static_cast<int>(Pictures.size()));
        // The picture itself has no entry: its regions lead to its items.
        auto* picture = static_cast<TPNGObject*>(child);
        for (std::size_t j = 0; j < picture->Items.size(); ++j) {
          const TItemView target = picture->Items.View(j);
          if (target.IsNode())
            Number(*const_cast<THunk*>(static_cast<const THunk*>(target.Object)), shownFrom, childrenInHint);
        }
        continue;
      }
      Number(*child, shownFrom, childrenInHint);
    }
  }

  int IndexOf(const THunk* node) const {
    const auto found = Index.find(node);
    return found == Index.end() ? -1 : found->second;
  }

  void WriteNode(THunk& node, int parent, bool inHint) {
    const Kind kind = node.KindCode();
    Out += "{\"k\":" + std::to_string(CodeNumber(kind));
    // A title among hints gives away as much as the hint it stands in.
    if (inHint) {
      Out += ",\"s\":1,\"t\":";
      AppendJsonBytes(Out, ScrambleForPage(ShownTitle(node.GetText())));
    } else {
      Out += ",\"t\":";
      AppendJsonBytes(Out, ShownTitle(node.GetText()));
    }
    Out += ",\"p\":" + std::to_string(parent);
    if (kind == Kind::Link) {
      // A link whose final target was never numbered writes -1.
      Out += ",\"to\":" + std::to_string(IndexOf(static_cast<TLinkHunk&>(node).FinalTarget()));
    } else if (kind == Kind::Overlay) {
      auto& overlay = static_cast<TOverlayHunk&>(node);
      const auto picture = Pictures.find(overlay.Owner);
      // Writes -1 when the overlay's owner is not a numbered picture.
      Out += ",\"g\":" + std::to_string(picture == Pictures.end() ? -1 : picture->second);
      Out += ",\"x\":" + std::to_string(overlay.X) + ",\"y\":" + std::to_string(overlay.Y);
      WritePng(overlay.DataOffset, overlay.DataLength);
    } else if (HasOwnWindow(kind) || parent < 0) {
      if (auto* items = dynamic_cast<TItemsHunk*>(&node)) WriteItems(*items);
    }
    Out += '}';
  }

  void WriteItems(const TItemsHunk& node) {
    Out += ",\"i\":[";
    for (std::size_t i = 0; i < node.Items.size(); ++i) {
      if (i > 0) Out += ',';
      const TItemView item = node.Items.View(i);
      if (item.IsNode()) {
        const auto* child = static_cast<const THunk*>(item.Object);
        if (child->KindCode() == Kind::PngObject) {
          WritePicture(*static_cast<const TPNGObject*>(child));
        } else {
          Out += '[' + std::to_string(IndexOf(child)) + ',' + std::to_string(FlagBits(item.Flags)) + ']';
        }
      } else if (IsSeparator(item)) {
        // A separator is written as -1, which no node index can be.
        Out += "-1";
      } else {
        // An object's text as the reader draws it; a compact line's is its Text.
        const std::string text = item.Object != nullptr ? item.Object->GetText() : std::string(item.Text);
        // A text line's first character encodes its flags as '@' plus the bits. That runs from '@'
        // for none to '_' for all five, so flags 9 give 'I'. The text itself is scrambled whether
        // or not it stands under a hint.
        std::string scrambled(1, static_cast<char>('@' + FlagBits(item.Flags)));
        scrambled += ScrambleForPage(text);
        AppendJsonBytes(Out, scrambled);
      }
    }
    Out += ']';
  }

  void WritePicture(const TPNGObject& picture) {
    // at cannot miss here: WriteItems runs only for numbered nodes, and numbering recorded every
    // picture among their items.
    Out += "{\"g\":" + std::to_string(Pictures.at(&picture));
    WritePng(picture.DataOffset, picture.DataLength);
    Out += ",\"r\":[";
    bool first = true;
    for (const TRegion& region : picture.Regions) {
      const int target = IndexOf(region.Target);
      // Regions whose target was never numbered are dropped, so this list can be shorter than the
      // picture's regions.
      if (target < 0) continue;
      if (!first) Out += ',';
      first = false;
      Out += '[' + std::to_string(region.Left) + ',' + std::to_string(region.Top) + ',' + std::to_string(region.Right) +
             ',' + std::to_string(region.Bottom) + ',' + std::to_string(target) + ']';
    }
    Out += "]}";
  }

  // The size and the stream, unless the stream is damaged.
  void WritePng(std::int64_t offset, std::int64_t length) {
    const std::optional<std::string> png = File.Read(offset, length);
    const std::optional<TPngSize> size = png ? PngSize(*png) : std::nullopt;
    // A picture that cannot be read, or is not a valid PNG, gets no w, h or d keys at all.
    if (!size) return;
    Out += ",\"w\":" + std::to_string(size->Width) + ",\"h\":" + std::to_string(size->Height) + ",\"d\":\"";
    AppendBase64(Out, *png);
    Out += '"';
  }

  THintFileBytes& File;
  std::string& Out;
  // Kept in numbering order; a node's position here is the number the page uses.
  std::vector<TEntry> Nodes;
  std::unordered_map<const THunk*, int> Index;
  // Maps each picture to its number, which is written as the g key.
  std::unordered_map<const TZEBObject*, int> Pictures;
};
}  // namespace

std::string PageDataJson(THunk& root, THintFileBytes& file, const TPageMemoryKeys& keys) {
  std::string out;
  // Each call builds a fresh writer, so numbering starts again at 0.
  TPageDataWriter(file, out).Write(root, keys);
  return out;
}
