#pragma once
// Find in File without its prompt and window: the search of the whole tree
// into a results document titled after the phrase.

#include <memory>
#include <string>

#include "model/metatexthunk.h"
#include "model/textcase.h"

// "Search Results for "<phrase>"".
std::string SearchTitle(const std::string& phrase);

// An empty results document for the phrase. Unlike a display document it
// owns its rows: the links, ":" and " " items a search adds are its own
// items, freed with it, as a node's items are.
std::unique_ptr<TMetaTextHunk> MakeResults(const std::string& phrase);

// What Find in File found: the results document, and whether any node matched.
struct TFindResult {
  std::unique_ptr<TMetaTextHunk> Results;
  bool Found = false;
};

// Searches the root's tree. A leading " " item (a match in the root's own
// text) is then removed, so a match in the root alone gives an empty
// document although something was found.
TFindResult FindInFile(THunk& root, const std::string& phrase);
