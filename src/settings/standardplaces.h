#pragma once
// Where the program's files live when ZEBWIN_HOME does not say: one answer
// per platform (standardplaces_posix.cpp, standardplaces_windows.cpp).
// Folder texts end with "/".

#include <string>

struct TStandardPlaces {
  std::string SettingsFolder;  // ZEBWIN.INI
  std::string CacheFolder;     // zebinet.dat, zeblocal.dat
  std::string HintFolder;      // the default hint-file folder
};

// This platform's places. On Linux the XDG folders; on Windows the
// program's own folder when it can be written (a portable copy), else the
// user's folders (ProgramOrUserPlaces).
TStandardPlaces StandardPlaces();

// The rule on Windows, apart from the calls that find the folders: every
// file in the program's folder when it can be written; else the settings
// in the roaming application data, the caches in the local one, and hint
// files in "ZEB Hints" of the user's documents.
TStandardPlaces ProgramOrUserPlaces(const std::string& programFolder, bool programFolderWritable,
                                    const std::string& roamingData, const std::string& localData,
                                    const std::string& documents);

// Whether a file can be made in the folder: one is made and removed again.
bool CanWriteIn(const std::string& folder);
