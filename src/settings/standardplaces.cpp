/*
 * Works out where the program keeps its files on Windows from folders already found, and tests a
 * folder for writing by making a probe file in it and removing it again.
 */
#include "settings/standardplaces.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "fileio/filecalls.h"
#include "fileio/utf8path.h"
#include "settings/homefolder.h"

TStandardPlaces ProgramOrUserPlaces(const std::string& programFolder, bool programFolderWritable,
                                    const std::string& roamingData, const std::string& localData,
                                    const std::string& documents) {
  // A writable program folder takes all three places, so a portable copy keeps settings, caches
  // and hint files together.
  if (programFolderWritable) {
    const std::string folder = THomeFolder::WithSlash(programFolder);
    return {folder, folder, folder};
  }
  return {THomeFolder::WithSlash(roamingData) + "ZEB Reader/", THomeFolder::WithSlash(localData) + "ZEB Reader/",
          THomeFolder::WithSlash(documents) + "ZEB Hints/"};
}

bool CanWriteIn(const std::string& folder) {
  // The process number and a counter that grows on each call keep probes of concurrent calls and
  // processes on different names.
  static std::atomic<unsigned> counter{0};
  const std::filesystem::path probe =
      Utf8Path(THomeFolder::WithSlash(folder)) /
      (".zebwin-probe-" + std::to_string(ProcessNumber()) + "-" + std::to_string(counter++));
  std::error_code error;
  // An existing file of that name is neither overwritten nor removed: the answer is false.
  if (std::filesystem::exists(probe, error)) return false;
  bool made = false;
  {
    std::ofstream out(probe, std::ios::binary);
    made = out.is_open() && static_cast<bool>(out << 'x') && static_cast<bool>(out.flush());
  }
  // Removal uses the error-code form, so a failure to remove throws nothing and does not change
  // the answer.
  std::filesystem::remove(probe, error);
  return made;
}
