/*
 * Turns a loaded object list into ordered JSON. TreeToJson walks the top-level list. ObjectToJson
 * writes each object's common fields and then, for nodes, the fields of the first kind it matches.
 * ItemToJson lets list items recurse back into ObjectToJson, or stand alone as compact lines. Text
 * goes through BytesToUtf8 so each byte survives as one code point, and Utf8ToBytes reverses that
 * mapping.
 */
#include "tools/treejson.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "model/datahunks.h"
#include "model/infohunk.h"
#include "model/metatexthunk.h"
#include "model/pngobject.h"
#include "model/texthunk.h"

using json = nlohmann::ordered_json;

// Bytes below 0x80 stay single. Every other byte becomes two bytes, with a lead of 0xC2 or 0xC3
// carrying its top two bits, so 0xE9 becomes C3 A9 and the output is at most twice the input.
std::string BytesToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) {
      out += c;
    } else {
      out += static_cast<char>(0xC0 | (b >> 6));
      out += static_cast<char>(0x80 | (b & 0x3F));
    }
  }
  return out;
}

// Accepts only ASCII and the two-byte forms BytesToUtf8 writes. The lead's low two bits become the
// byte's top bits and the next byte's low six bits the rest, so C3 A9 gives 0xE9. Any other lead,
// or a lead as the last byte, returns false; since bytes is cleared first, it then holds only what
// was decoded before.
bool Utf8ToBytes(std::string_view utf8, std::string& bytes) {
  bytes.clear();
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      bytes += static_cast<char>(b);
    } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()) {
      bytes += static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      return false;
    }
  }
  return true;
}

namespace {
// An item of a list: the object, or a compact line dumped as the text line it stands for.
json ItemToJson(const TItemView& item);
}  // namespace

json ObjectToJson(const TZEBObject& object) {
  json out;
  out["class"] = object.ClassName();
  out["kind"] = CodeNumber(object.KindCode());
  out["text"] = BytesToUtf8(object.Text);
  // The five flags as an array in this fixed order; ItemToJson writes compact lines in the same
  // order, so both read alike.
  out["flags"] = {object.EndsLine, object.IsRule, object.Wraps, object.UseFixedFont, object.SpaceAfter};
  // Only nodes go on to carry a line, a count and kind-specific fields.
  if (!object.IsNode()) return out;

  const auto& node = static_cast<const THunk&>(object);
  out["line"] = node.LineNumber;
  out["count"] = node.LineCount;
  // Kept outside the else-if chain below, so an items hunk gets both its list and the fields of
  // whichever branch it also matches.
  if (const auto* items = dynamic_cast<const TItemsHunk*>(&node)) {
    out["modes"] = {CodeNumber(items->LineMode), CodeNumber(items->BreakMode), CodeNumber(items->FontMode)};
    json list = json::array();
    for (const TItemView item : items->Items) list.push_back(ItemToJson(item));
    out["items"] = std::move(list);
  }
  // The casts are tried in this order, and only the first that matches adds its fields.
  if (const auto* meta = dynamic_cast<const TMetaTextHunk*>(&node)) {
    out["hintsShown"] = meta->HintsShown;
  } else if (const auto* text = dynamic_cast<const TTextHunk*>(&node)) {
    out["textFlags"] = text->TextFlags;
    out["offset"] = text->DataOffset;
    out["length"] = text->DataLength;
  } else if (const auto* png = dynamic_cast<const TPNGObject*>(&node)) {
    out["offset"] = png->DataOffset;
    out["length"] = png->DataLength;
    json regions = json::array();
    for (const TRegion& region : png->Regions) {
      // Each region names its target by position among the picture's own items. A target not found
      // there gives at - begin equal to the item count.
      const auto at = std::find_if(png->Items.begin(), png->Items.end(),
                                   [&region](const TItemView& item) { return item.Object == region.Target; });
      regions.push_back({region.Left, region.Top, region.Right, region.Bottom, at - png->Items.begin()});
    }
    out["regions"] = std::move(regions);
  } else if (const auto* overlay = dynamic_cast<const TOverlayHunk*>(&node)) {
    out["offset"] = overlay->DataOffset;
    out["length"] = overlay->DataLength;
    out["x"] = overlay->X;
    out["y"] = overlay->Y;
  } else if (const auto* data = dynamic_cast<const TDataHunk*>(&node)) {
    out["offset"] = data->DataOffset;
    out["length"] = data->DataLength;
  } else if (const auto* link = dynamic_cast<const TLinkHunk*>(&node)) {
    out["target"] = link->TargetLine;
  } else if (const auto* info = dynamic_cast<const TInfoHunk*>(&node)) {
    out["author"] = BytesToUtf8(info->Author);
    out["publisher"] = BytesToUtf8(info->Publisher);
    out["date"] = BytesToUtf8(info->Date);
    out["time"] = BytesToUtf8(info->Time);
    out["fileLength"] = info->FileLength;
  }
  return out;
}

namespace {
json ItemToJson(const TItemView& item) {
  if (item.Object != nullptr) return ObjectToJson(*item.Object);
  json out;
  out["class"] = "THunkLine";
  out["kind"] = CodeNumber(Kind::Abstract);
  out["text"] = BytesToUtf8(item.Text);
  const TItemFlags& f = item.Flags;
  out["flags"] = {f.EndsLine, f.IsRule, f.Wraps, f.UseFixedFont, f.SpaceAfter};
  return out;
}
}  // namespace

json TreeToJson(TLoadCode result, const TObjectList& list) {
  json objects = json::array();
  for (const auto& object : list) objects.push_back(ObjectToJson(*object));
  // The load result comes first, then one entry per top-level object in list order.
  return json{{"result", CodeNumber(result)}, {"objects", std::move(objects)}};
}
