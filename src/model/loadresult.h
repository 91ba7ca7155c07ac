#pragma once
// What a load of a hint file ended with: a result code, for a damaged file
// what is wrong with it, the reader's message, and the loaded objects.

#include <memory>
#include <string>
#include <vector>

#include "model/zebobject.h"

// A top-level list: it owns its objects.
using TObjectList = std::vector<std::unique_ptr<TZEBObject>>;

// Result codes of LoadHintFile. The numbers are the ones the tools print
// and return as their exit status.
enum class TLoadCode {
  Loaded = 0,
  NotHintFile = 1,
  BadChecksum = 2,  // a damaged file: see TDamage for what is wrong
  OutOfMemory = 3,
  ZipArchive = 4,
  CannotOpen = 5,
};

// The code's number, as printed and returned.
constexpr int CodeNumber(TLoadCode code) { return static_cast<int>(code); }

// What is wrong with a file that loads with code 2.
enum class TDamage {
  None,
  Checksum,       // the integrity checksum does not match
  NestedTooDeep,  // hunks nest deeper than the reader follows
  LineTooLong,    // a line of its text is longer than a line may be
};

// The code, the damage for code 2, and for a failure the reader's message,
// naming the file by the path it was loaded from. The objects are the
// file's top-level list when it loaded, and empty otherwise.
struct TLoadResult {
  TLoadCode Code = TLoadCode::Loaded;
  TDamage Damage = TDamage::None;
  std::string Message;
  TObjectList Objects;
  bool Loaded() const { return Code == TLoadCode::Loaded; }
  friend bool operator==(const TLoadResult& result, TLoadCode code) { return result.Code == code; }
};
