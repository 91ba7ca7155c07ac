/*
 * Keeps an INCENTIVE hunk's body lines as read; Apply later decodes each with the mask of the
 * root's title and removes from the tree the nodes whose line numbers are marked Y or Z.
 */
#include "model/incentivehunk.h"

#include <string_view>
#include <utility>

#include "model/encodings.h"
#include "model/loadcontext.h"
#include "model/numbers.h"

TIncentiveHunk::TIncentiveHunk(std::string title, TZEBObject* owner) : TItemsHunk(std::move(title), owner) {}

Kind TIncentiveHunk::KindCode() const { return Kind::Incentive; }
const char* TIncentiveHunk::ClassName() const { return "TIncentiveHunk"; }

void TIncentiveHunk::ReadBody(TLoadContext& context) {
  // Stops early once the load context reports it has stopped.
  for (std::int64_t i = 3; i <= LineCount && !context.Stopped(); ++i)
    AddLine(new THunkLine(context.ReadLine(), nullptr));
}

void TIncentiveHunk::Apply() {
  THunk* root = RootNode();
  if (root == nullptr) return;
  const std::string mask = TitleMask(root->Text);
  // Each item is decoded, then split into tokens such as 12Y: the number before the last letter is
  // a line number, the letter its class.
  for (const TItemView item : Items) {
    std::string decoded(item.Text);
    DecodeWithMask(decoded, mask, TMaskVariant::NestedHint);
    std::string_view t = decoded;
    while (!t.empty()) {
      // Tokens are separated by single spaces; a token keeps any further ones.
      std::string_view token = t;
      const std::size_t p = t.find(' ');
      // With two spaces after 12Y, everything after the first space becomes one last token that
      // starts with a space.
      if (p == std::string_view::npos || p == 0) {
        t = {};
      } else {
        token = t.substr(0, p);
        t = t.substr(p + 1);
      }
      // A token is never empty here, so it always has a last letter.
      const char letter = token.back();
      const std::int32_t line = LeadingNumber(token.substr(0, token.size() - 1));
      if (letter != 'Y' && letter != 'Z') continue;
      THunk* node = root->FindByLine(line);
      // The root itself has no owner to remove it from.
      if (node == nullptr || node == root || node->Owner == nullptr || !node->Owner->IsNode()) continue;
      // Only an owner with an item list can give the node up; any other owner leaves it in place.
      auto* owner = dynamic_cast<TItemsHunk*>(node->Owner);
      if (owner != nullptr) owner->RemoveItem(node);
    }
  }
}
