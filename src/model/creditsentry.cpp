/*
 * Adds a credits section to the end of a loaded tree's root: a blank spacer, then a new info hunk
 * titled "Credits and File Information" that holds copies of the file's info lines. It does this
 * only when the list holds both a version hunk reading "95a" or "96a" and an info hunk, and the
 * root holds items.
 */
#include "model/creditsentry.h"

#include <memory>

#include "model/datahunks.h"
#include "model/infohunk.h"
#include "model/metatexthunk.h"

void AppendCreditsEntry(const TObjectList& list, THunk& root) {
  const auto* version = dynamic_cast<const TMetaTextHunk*>(FindByKind(list, Kind::VerHunk));
  const auto* info = dynamic_cast<const TInfoHunk*>(FindByKind(list, Kind::Info));
  auto* owner = dynamic_cast<TItemsHunk*>(&root);
  if (version == nullptr || info == nullptr || owner == nullptr) return;
  if (version->Text != "95a" && version->Text != "96a") return;
  // A spacer line, then the credits: both stand on lines of their own.
  auto* spacer = new TBlankHunk(" ", owner);
  spacer->EndsLine = 1;
  owner->Append(spacer);
  // unique_ptr frees the credits hunk if appending a line throws.
  auto credits = std::make_unique<TInfoHunk>("Credits and File Information", owner);
  credits->EndsLine = 1;
  for (const TItemView line : info->Items) {
    // Each line becomes a fresh THunkLine that carries its flags, so the credits share no items
    // with the info hunk.
    auto* copy = new THunkLine(std::string(line.Text), nullptr);
    copy->EndsLine = line.Flags.EndsLine;
    copy->IsRule = line.Flags.IsRule;
    copy->Wraps = line.Flags.Wraps;
    copy->UseFixedFont = line.Flags.UseFixedFont;
    copy->SpaceAfter = line.Flags.SpaceAfter;
    credits->Append(copy);
  }
  owner->Append(credits.release());
}
