#pragma once
// The hint file open in the reader: its tree and its path. A new file is
// loaded into a list of its own and swapped in only once it has loaded, so
// that a file that fails leaves the open one as it was; the settings, with
// the open file's hint memory, are saved before every swap.

#include <string>

#include "model/loader.h"

class TIniFile;
class THunk;
struct TOptions;

class TOpenFile {
 public:
  // The record and the settings file outlive the object.
  TOpenFile(const TOptions& options, TIniFile& ini) : Options(options), Ini(ini) {}
  ~TOpenFile();
  TOpenFile(const TOpenFile&) = delete;
  TOpenFile& operator=(const TOpenFile&) = delete;

  // Saves the settings and the open file's hint memory; false when the
  // settings file could not be written (it keeps what it held).
  bool SaveSettings();
  // Loads the file at path (an absolute path) apart from the open one.
  static TLoadResult Load(const std::string& path);
  // The loaded file takes the place of the open one, whose tree goes: with
  // the credits entry when the options ask for it, listed first among the
  // recent files, its remembered hints restored.
  void Swap(TLoadResult loaded, const std::string& path);
  // Lets go of the tree (its windows close with it); the path stays.
  void Close();
  // The hint memory the settings file holds for the file, when it fits the
  // tree; otherwise every node starts with no hint shown.
  void RestoreRememberedHints();

  THunk* Root() const { return ListRootNode(Objects); }
  const std::string& Path() const { return FilePath; }
  const TObjectList& Tree() const { return Objects; }

 private:
  const TOptions& Options;
  TIniFile& Ini;
  std::string FilePath;
  TObjectList Objects;
};
