// zebtool html: a hint file as one self-contained web page.

#include <ostream>

#include "model/creditsentry.h"
#include "model/hunk.h"
#include "tools/commands.h"
#include "webpage/webpage.h"

// Turns one hint file into a single web page. LoadTreeAsShown loads the file and adds the credits
// entry the reader shows, and WritePageFile turns the page writer's result into an exit status;
// publishcommand.cpp calls both for each page it writes. HtmlCommand writes the page to the file
// named by -o through WritePageFile, or else straight to standard output.
int LoadTreeAsShown(const std::string& path, TObjectList& list, std::ostream& err, THunk*& root) {
  root = nullptr;
  const TLoadCode code = LoadForCommand(path, list, err);
  if (code != TLoadCode::Loaded) return CodeNumber(code);
  root = ListRootNode(list);
  // A file that loads but has no root node still fails, with the not-a-hint-file status, and root
  // stays null.
  if (root == nullptr) {
    err << "zebtool: " << path << " holds no hints to show\n";
    return CodeNumber(TLoadCode::NotHintFile);
  }
  // The tree as the reader shows it once the file is open.
  AppendCreditsEntry(list, *root);
  return ExitCode::Ok;
}

int WritePageFile(THunk& root, const std::string& hintFilePath, const std::string& outPath, TAtomicFile::TLinks links,
                  std::ostream& err) {
  std::string error;
  switch (WriteWebPageFile(root, hintFilePath, outPath, links, error)) {
    case TPageFileResult::Written:
      return ExitCode::Ok;
    case TPageFileResult::HintFileUnreadable:
      err << "zebtool: " << error << "\n";
      return CodeNumber(TLoadCode::CannotOpen);
    case TPageFileResult::CannotWrite:
      // CannotWrite leaves the switch and reaches the shared message and CannotCreate below, as
      // does any result the switch does not name.
      break;
  }
  err << "zebtool: " << error << "\n";
  return ExitCode::CannotCreate;
}

int HtmlCommand(const TArgs& args, std::ostream& out, std::ostream& err) {
  std::string path;
  std::string outPath;
  // A nonzero result is already an exit status, with the usage text printed.
  if (const int usage = ReadFileAndOutput(args, "html", path, outPath, err)) return usage;
  if (!outPath.empty())
    if (const int refused = RefuseOutputsOverInputs({outPath}, {path}, err)) return refused;
  TObjectList list;
  THunk* root = nullptr;
  // On any failure root is still null, so returning here keeps it from being dereferenced.
  if (const int code = LoadTreeAsShown(path, list, err, root)) return code;
  if (!outPath.empty()) return WritePageFile(*root, path, outPath, TAtomicFile::TLinks::Follow, err);
  // A false result is reported as the hint file not being readable a second time.
  if (!WriteWebPage(*root, path, out)) {
    err << "zebtool: cannot read " << path << " again\n";
    return CodeNumber(TLoadCode::CannotOpen);
  }
  out.flush();
  return ExitCode::Ok;
}
