// zebtool print: a whole hint file printed as Print File prints it (the same
// print job, fonts, header and footer) into a PDF, without a display.

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <regex>

#include <QApplication>
#include <QPrinter>

#include "dialogs/dialogs.h"
#include "display/displaycontext.h"
#include "display/hunkprintout.h"
#include "model/hunk.h"
#include "settings/homefolder.h"
#include "settings/inifile.h"
#include "settings/options.h"
#include "tools/batchdialogs.h"
#include "tools/commands.h"

int PrintCommand(const TArgs& args, std::ostream&, std::ostream& err) {
  std::string path;
  std::string outPath;
  std::optional<TDialogs::TPageRange> pages;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o") {
      if (++i == args.size()) return UsageError(err, "-o needs a file name");
      outPath = args[i];
    } else if (args[i] == "--pages") {
      std::smatch match;
      // Each side has at most six digits, so stoi cannot overflow. For example, "2-5" gives pages
      // 2 to 5, while "x-5" and "1234567-8" fail the match.
      if (++i == args.size() || !std::regex_match(args[i], match, std::regex("([0-9]{1,6})-([0-9]{1,6})")))
        return UsageError(err, "--pages needs a range A-B, such as 2-5");
      pages = TDialogs::TPageRange{std::stoi(match[1]), std::stoi(match[2]), true};
      // "0-3" and "5-2" pass the pattern but are refused here.
      if (pages->From < 1 || pages->To < pages->From) return UsageError(err, "--pages needs 1 <= A <= B");
    } else if (path.empty()) {
      path = args[i];
    } else {
      return UsageError(err, "print takes one FILE");
    }
  }
  if (path.empty() || outPath.empty()) return UsageError(err, "print takes FILE -o OUT.pdf");
  // The check runs before anything is loaded or written, so a refusal leaves both files untouched.
  if (const int refused = RefuseOutputsOverInputs({outPath}, {path}, err)) return refused;

  TObjectList list;
  const TLoadCode code = LoadForCommand(path, list, err);
  if (code != TLoadCode::Loaded) return CodeNumber(code);
  THunk* root = ListRootNode(list);
  // Before returning, the loaded objects are freed.
  if (root == nullptr) {
    ClearList(list);
    err << "zebtool: " << path << " holds nothing to print\n";
    return ExitCode::Usage;
  }

  const THeadlessApplication app;
  TOptions options;
  TIniFile ini(THomeFolder::SettingsFile());
  LoadSettings(ini, options, TBrowserDefaults::FromSystem(), THomeFolder::DefaultHintFolder());
  TDisplayContext context;
  context.SetOptions(&options);
  // Every object of the tree reports the same source path.
  context.FileOfTree = [&path](const TZEBObject&) { return path; };
  TBatchDialogs dialogs(err);
  // With no --pages, Pages stays empty and the whole file is printed.
  dialogs.Pages = pages;

  QPrinter printer(QPrinter::HighResolution);
  // The job's pages go into a PDF at outPath rather than to a printer.
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(outPath));

  THunkPrintout job(context, *root, "Hints for " + root->GetText());
  const THunkPrintout::TOutcome outcome = job.Print(printer);
  // The tree is freed once the job has run, whatever its outcome.
  ClearList(list);
  // Every outcome other than Printed is reported as a failure to write the PDF.
  if (outcome != THunkPrintout::TOutcome::Printed) {
    err << "zebtool: cannot write " << outPath << "\n";
    return ExitCode::CannotCreate;
  }
  return ExitCode::Ok;
}
