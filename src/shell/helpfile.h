#pragma once
// The program's help file "ZEBWIN.ZEB", loaded once at start from the
// program's folder and kept apart from the open hint file: its topics open
// in hint windows like any node.

#include <string>

#include "model/loader.h"

class QWidget;
class THunk;
class TObjectOpener;
class TZEBObject;

class THelpFile {
 public:
  // programDir ends with "/". A missing help file leaves it empty.
  explicit THelpFile(const std::string& programDir);
  ~THelpFile();
  THelpFile(const THelpFile&) = delete;
  THelpFile& operator=(const THelpFile&) = delete;

  THunk* Root() const;
  const std::string& Path() const { return FilePath; }
  // Whether the top object of a tree is this file's.
  bool Holds(const TZEBObject& top) const;

  // Opens the node of that title; false when there is none.
  bool ShowTopic(const std::string& title, TObjectOpener& opener) const;
  // The index (or the top window); tells the owner when there is no help file.
  void Show(QWidget* owner, TObjectOpener& opener) const;
  // Lets go of the tree (its windows close with it).
  void Close();

 private:
  std::string FilePath;
  TObjectList Objects;
};

// What the user is told when the help file could not be found.
inline constexpr const char* NoHelpFile = "Unable to locate help file.";
