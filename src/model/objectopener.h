#pragma once
// What opening an object of a tree does. The model knows no windows: the
// program that shows them passes an opener to Open, and the object says
// which of these it is.

#include <cstdint>
#include <string>

class THunk;

class TObjectOpener {
 public:
  // The node's window (or, for a link or a picture region, its target's).
  virtual void OpenNode(THunk& node) = 0;
  // The hint file at path, read again when it is the open one.
  virtual void OpenHintFile(const std::string& path) = 0;
  // The hint file at path unless it is the open one, then the window of the
  // node whose header is at line (0: the file's top window).
  virtual void OpenHintFileAt(const std::string& path, std::int32_t line) = 0;

 protected:
  ~TObjectOpener() = default;
};
