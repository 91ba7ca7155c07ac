// What the printed pages keep together and how they look: a heading or a
// label never ends a page without the line it belongs to, separator lines
// print in one weight, and a print to a file offers a name after the
// document printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "display/displaycontext.h"
#include "display/hunkprintout.h"
#include "display/printfilename.h"
#include "model/infohunk.h"
#include "model/labelline.h"
#include "support/pdftext.h"
#include "support/scripteddialogs.h"
#include "windowfixture.h"

using namespace wintest;

namespace {

class PrintedPages : public WindowTest {
 protected:
  std::string PdfPath(const std::string& name) const { return (Dir.Path() / name).string(); }

  std::unique_ptr<QPrinter> A4Pdf(const std::string& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(path));
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    return printer;
  }

  // The pages of a job laid out for the printer, without printing.
  static void Lay(THunkPrintout& job, QPrinter& printer) {
    job.SetUpPage(printer);
    job.Format(printer);
  }

  // The page that holds the first piece of the item with the text (0: none).
  static int PageOf(THunkPrintout& job, const std::string& text) {
    for (int page = 1; page <= job.PageCount(); ++page) {
      bool found = false;
      job.VisitPagePieces(page, [&](const TWrapInfo& piece) { found = found || piece.Item->Text == text; });
      if (found) return page;
    }
    return 0;
  }

  // Lines a page holds.
  int LinesPerPage() {
    TMetaTextHunk& probe = MakeNode("Probe", Kind::Subject);
    AddText(probe, "Line");
    auto printer = A4Pdf(PdfPath("probe.pdf"));
    THunkPrintout job(Context, probe, 1, false);
    Lay(job, *printer);
    return job.PrintRect().Height() / job.LineHeight();
  }

  TScriptedDialogs Dialogs;
};

// The page break falls at every place around the last lines of page 1:
// what a heading or a label heads always shares its page, and plain lines
// still fill a page to its end.
TEST_F(PrintedPages, AHeadingOrALabelStaysOnThePageOfTheLineItBelongsTo) {
  struct TLine {
    std::string Text;
    bool Heading = false;  // marked as a heading, as the display marks its own
  };
  struct TCase {
    const char* Name;
    std::vector<TLine> Lines;
    std::string First, Last;  // must share a page
  };
  const TCase cases[] = {
      {"a label line and its value", {{"ZEB Version:"}, {"96a"}}, "ZEB Version:", "96a"},
      {"a heading over a blank line", {{"2. Chapter Two", true}, {" "}, {"Look at the lever."}}, "2. Chapter Two",
       "Look at the lever."},
      {"a heading over a heading",
       {{"1. Chapter", true}, {" "}, {" "}, {"1.1. Gate", true}, {" "}, {"Pull it."}},
       "1. Chapter",
       "Pull it."},
  };
  const int lines = LinesPerPage();
  ASSERT_GT(lines, 10);
  for (const TCase& c : cases) {
    for (int filler = lines - 6; filler <= lines; ++filler) {
      SCOPED_TRACE(std::string(c.Name) + ", lines before: " + std::to_string(filler));
      TMetaTextHunk& node = MakeNode("Keeping", Kind::Subject);
      for (int i = 1; i <= filler; ++i) AddText(node, "Line " + std::to_string(i));
      for (const TLine& line : c.Lines) {
        if (line.Heading)
          node.Append(new TLabelLine(line.Text, &node, true));
        else
          AddText(node, line.Text);
      }
      auto printer = A4Pdf(PdfPath("keep.pdf"));
      THunkPrintout job(Context, node, static_cast<int>(node.ItemCount()), false);
      Lay(job, *printer);
      ASSERT_NE(PageOf(job, c.First), 0);
      EXPECT_EQ(PageOf(job, c.First), PageOf(job, c.Last));
      EXPECT_EQ(PageOf(job, "Line " + std::to_string(filler)), 1) << "the lines before stay where they were";
    }
  }
  // Plain lines are no headings: the last line of a full page stays there.
  TMetaTextHunk& plain = MakeNode("Plain", Kind::Subject);
  for (int i = 1; i <= lines; ++i) AddText(plain, "Line " + std::to_string(i));
  AddText(plain, "After");
  auto printer = A4Pdf(PdfPath("plain.pdf"));
  THunkPrintout job(Context, plain, static_cast<int>(plain.ItemCount()), false);
  Lay(job, *printer);
  EXPECT_EQ(PageOf(job, "Line " + std::to_string(lines)), 1);
  EXPECT_EQ(PageOf(job, "After"), 2);
}

// The printed credits of a file: whichever line the page ends at, each
// label stands on the page of its value; read back from the PDF where the
// label would have ended page 1.
TEST_F(PrintedPages, TheCreditsNeverPartALabelFromItsValue) {
  const int lines = LinesPerPage();
  TMetaTextHunk& version = MakeNode("96a", Kind::Comment);
  AddText(version, "Compiler 1.0");
  std::unique_ptr<TInfoHunk> moved;  // the credits whose label moved to page 2
  int movedLines = 0;
  for (int copyright = 1; copyright <= lines + 2; ++copyright) {
    SCOPED_TRACE("copyright lines: " + std::to_string(copyright));
    auto info = std::make_unique<TInfoHunk>("", nullptr);
    info->ReadField("AUTHOR=Jo Smith");
    for (int i = 1; i <= copyright; ++i) info->ReadField("COPYRIGHT=Copyright line " + std::to_string(i));
    info->Finish(&version);
    auto printer = A4Pdf(PdfPath("credits.pdf"));
    THunkPrintout job(Context, *info, static_cast<int>(info->ItemCount()), false);
    Lay(job, *printer);
    for (const auto& [label, value] : {std::pair<std::string, std::string>{"ZEB Version:", "96a"},
                                       {"Compiler Info:", "Compiler 1.0"},
                                       {"Copyright:", "Copyright line 1"}}) {
      ASSERT_NE(PageOf(job, label), 0) << label;
      EXPECT_EQ(PageOf(job, label), PageOf(job, value)) << label;
    }
    // Where the label opens page 2 after a page whose last line is the last
    // copyright line, the label alone would have fitted on page 1.
    if (!moved && PageOf(job, "ZEB Version:") == 2 &&
        PageOf(job, "Copyright line " + std::to_string(copyright)) == 1) {
      moved = std::move(info);
      movedLines = copyright;
    }
  }
  ASSERT_TRUE(moved) << "no page break fell between the label and its value";
  const std::string path = PdfPath("credits.pdf");
  auto printer = A4Pdf(path);
  THunkPrintout job(Context, *moved, static_cast<int>(moved->ItemCount()), false);
  ASSERT_EQ(job.Print(*printer), THunkPrintout::TOutcome::Printed);
  const std::string first = pdf::Text(path, 1);
  const std::string second = pdf::Text(path, 2);
  EXPECT_NE(first.find("Copyright line " + std::to_string(movedLines) + "\n"), std::string::npos) << first;
  EXPECT_EQ(first.find("ZEB Version:"), std::string::npos) << first;
  EXPECT_NE(second.find("ZEB Version:"), std::string::npos) << second;
  EXPECT_NE(second.find("96a"), std::string::npos) << second;
}

// One column of a page drawn by poppler in grey levels (0 black, 255 white),
// top to bottom; empty when it could not be drawn.
std::vector<int> DrawnColumn(const std::string& pdfPath, int dpi, double atWidth, int& width) {
  const std::string stem = pdfPath + ".page";
  pdf::Run("pdftoppm -gray -r " + std::to_string(dpi) + " -f 1 -l 1 -singlefile " + pdf::Quoted(pdfPath) + " " +
           pdf::Quoted(stem));
  std::ifstream in(stem + ".pgm", std::ios::binary);
  std::string magic;
  int height = 0;
  int maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  if (magic != "P5" || width <= 0 || height <= 0) return {};
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  const int x = static_cast<int>(width * atWidth);
  std::vector<int> column;
  for (int y = 0; y < height; ++y) column.push_back(pixels[static_cast<std::size_t>(y) * width + x]);
  return column;
}

// Separators at many heights print alike: the same ink across the page and
// black, never a grey hairline beside a black line.
TEST_F(PrintedPages, SeparatorLinesPrintInOneWeight) {
  TMetaTextHunk& node = MakeNode("Rules", Kind::Hint);
  int separators = 0;
  for (int gap = 1; gap <= 7; ++gap) {
    for (int i = 0; i < gap; ++i) AddText(node, "a");
    AddSeparator(node);
    ++separators;
  }
  AddText(node, "end");
  const std::string path = PdfPath("rules.pdf");
  auto printer = A4Pdf(path);
  THunkPrintout job(Context, node, static_cast<int>(node.ItemCount()), false);
  ASSERT_EQ(job.Print(*printer), THunkPrintout::TOutcome::Printed);
  // Drawn as a viewer draws it, at zooms where three quarters of a point
  // is a whole number of pixels (a viewer rounds a line's edges to its
  // pixels): every separator alike, and of that width.
  for (const int dpi : {96, 192}) {
    SCOPED_TRACE(std::to_string(dpi) + " dpi");
    int width = 0;
    const std::vector<int> column = DrawnColumn(path, dpi, 0.6, width);
    ASSERT_FALSE(column.empty()) << "pdftoppm drew nothing";
    struct TMark {
      int Ink = 0;
      int Darkest = 255;
    };
    std::vector<TMark> marks;
    bool inside = false;
    for (const int value : column) {
      if (value < 250) {
        if (!inside) marks.emplace_back();
        inside = true;
        marks.back().Ink += 255 - value;
        marks.back().Darkest = std::min(marks.back().Darkest, value);
      } else {
        inside = false;
      }
    }
    ASSERT_EQ(static_cast<int>(marks.size()), separators) << "the column crosses the separators and nothing else";
    for (std::size_t i = 0; i < marks.size(); ++i) {
      SCOPED_TRACE("separator " + std::to_string(i + 1));
      EXPECT_NEAR(marks[i].Ink, marks[0].Ink, marks[0].Ink * 0.2) << "another weight";
      EXPECT_LT(marks[i].Darkest, 100) << "a grey hairline";
    }
    const double expected = 255.0 * 0.75 * dpi / 72.0;
    EXPECT_NEAR(marks[0].Ink, expected, expected * 0.2) << "not three quarters of a point";
  }
}

// A print to a file offers the file named after the document printed now,
// in the folder printed to last; a file the user named stays, and a
// printer prints on.
TEST_F(PrintedPages, APrintToAFileOffersTheDocumentsNameInTheLastFolder) {
  const std::string folder = (Dir.Path() / "printouts").string();
  std::filesystem::create_directories(folder);
  const QString qFolder = QString::fromStdString(folder);
  struct TCase {
    const char* Name;
    QString LastFile;  // the printer's file before (empty: a printer)
    QString Offered;
  };
  const TCase cases[] = {
      {"the last job's name", QDir(qFolder).filePath("ZEB Hints for Moonfall.pdf"),
       QDir(qFolder).filePath("ZEB ZEBWIN Documentation.pdf")},
      {"the name Qt's dialog made of the last job", QDir(qFolder).filePath("ZEB: Hints for Moonfall.pdf"),
       QDir(qFolder).filePath("ZEB ZEBWIN Documentation.pdf")},
      {"a name the user gave", QDir(qFolder).filePath("my notes.pdf"), QDir(qFolder).filePath("my notes.pdf")},
      {"a printer", QString(), QString()},
  };
  TMetaTextHunk& help = MakeNode("ZEBWIN Documentation", Kind::Subject);
  AddText(help, "Choose Open on the File menu.");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setDocName("ZEB: Hints for Moonfall");
    printer.setOutputFileName(c.LastFile);
    Context.Printer = &printer;
    QString offered = "not asked";
    Dialogs.BeforePrintAnswer = [&offered](QPrinter& asked) { offered = asked.outputFileName(); };
    Dialogs.PrintAnswers = {std::nullopt};
    RunPrintJob(Context, help, static_cast<int>(help.ItemCount()), false, nullptr);
    EXPECT_EQ(offered, c.Offered);
    Context.Printer = nullptr;
  }
  EXPECT_EQ(PdfNameFor("ZEB: Hints for Moonfall", QDir(qFolder).filePath("gone")).endsWith("/ZEB Hints for Moonfall.pdf"),
            true)
      << "a folder that is gone gives way to the documents or the home folder";
}

}  // namespace
