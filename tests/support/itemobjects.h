#pragma once
// The items of a list as objects, for tests that inspect items as objects:
// compact lines are materialised (and then belong to the list).

#include <vector>

#include "model/itemlist.h"

inline std::vector<TZEBObject*> MaterializedItems(const TItemList& items) {
  std::vector<TZEBObject*> objects;
  objects.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) objects.push_back(items.Materialize(i));
  return objects;
}
