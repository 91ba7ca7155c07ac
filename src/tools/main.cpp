// zebtool. The commands on hint files run here, in a program that needs the
// standard library only; the rest (printing, catalogs, the update server)
// need the GUI and network libraries and run in zebtool-full, which this
// program hands them over to.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "fileio/largepages.h"
#include "fileio/processcalls.h"
#include "fileio/utf8path.h"
#include "tools/commandtable.h"
#include "tools/commands.h"

namespace {
namespace fs = std::filesystem;

// zebtool-full beside this program, or in the library folder of an
// installation (bin/zebtool, lib/zebreader/zebtool-full).
std::string FullProgram() {
  const std::string name = ProgramFileName("zebtool-full");
  const std::string self = OwnProgramPath();
  if (self.empty()) return name;
  const fs::path folder = Utf8Path(self).parent_path();
  for (const fs::path& candidate : {folder / name, folder.parent_path() / "lib" / "zebreader" / name}) {
    if (IsRunnableProgram(Utf8Text(candidate))) return Utf8Text(candidate);
  }
  return Utf8Text(folder / name);
}
// Commands this program runs itself restart here; zebtool-full restarts
// for its own, as the setting may not reach it whole through this one.
bool WantsHugePages(const std::string& command) {
  const TCommandInfo* info = FindCommand(ZebtoolCommands, command);
  return info != nullptr && info->HugePages && info->RunBy == TRunBy::Zebtool;
}
}  // namespace

int main(int argc, char** argv) {
  // Output goes through the streams' own buffers, not through stdio's.
  std::ios::sync_with_stdio(false);
  UseBinaryStandardStreams();
  LeaveLoadedTreesAtExit();
  const TArgs args = ProgramArguments(argc, argv);
  int status = 0;
  if (args.empty()) return UsageError(std::cerr, "no command given");
  if (WantsHugePages(args[0])) RestartWithLargePages(argv);
  try {
    if (RunModelCommand(args, std::cout, std::cerr, status)) {
      std::cout.flush();
      return status;
    }
  } catch (const std::exception& error) {
    std::cerr << "zebtool: " << error.what() << "\n";
    return ExitCode::Software;
  }
  const std::string full = FullProgram();
  std::cout.flush();
  const THandOver handedOver = RunInstead(full, argc, argv);
  if (handedOver.Started) return handedOver.ExitCode;
  std::cerr << "zebtool: cannot run " << full << ": " << handedOver.Error << "\n";
  return ExitCode::Unavailable;
}
