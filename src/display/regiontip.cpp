/*
 * Builds a picture region's tip: a link is followed to its final target, whose trimmed item text
 * is returned, or "" when the link ends nowhere.
 */
#include "display/regiontip.h"

#include "display/textlayout.h"
#include "model/datahunks.h"
#include "model/zebobject.h"

QString RegionTip(const TZEBObject& target) {
  const TZEBObject* shown = &target;
  if (target.KindCode() == Kind::Link) {
    shown = static_cast<const TLinkHunk&>(target).FinalTarget();
    if (shown == nullptr) return QString();
  }
  return ItemText(*shown).trimmed();
}
