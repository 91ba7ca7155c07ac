// Zoom: Ctrl++ (Ctrl+=), Ctrl+-, Ctrl+0 and Ctrl with the wheel scale the
// text and pictures of every hint window in steps; the layout follows, so
// a hot region answers where it is drawn; the zoom is kept in the settings
// and changes neither the fonts there nor printing.

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QMdiArea>
#include <QPrinter>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>

#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "display/zoom.h"
#include "model/pngobject.h"
#include "shell/mainfixture.h"
#include "support/pdftext.h"

namespace {

TStringForm* FormOf(const THunk* node) { return node != nullptr ? dynamic_cast<TStringForm*>(node->Window) : nullptr; }

// The first laid-out piece of text in the control.
const TWrapInfo* FirstTextPiece(const TStringControl& control) {
  for (const TWrapInfo& piece : control.Pieces())
    if (piece.Item->KindCode() != Kind::PngObject && !piece.Item->IsRule && piece.Length > 0) return &piece;
  return nullptr;
}

const TWrapInfo* PicturePiece(const TStringControl& control) {
  for (const TWrapInfo& piece : control.Pieces())
    if (piece.Item->KindCode() == Kind::PngObject) return &piece;
  return nullptr;
}

class ZoomTest : public MainWindowTest {
 protected:
  static constexpr int PictureWidth = 120;
  static constexpr int PictureHeight = 80;

  // Moonfall: a question, and "Map", a 120 x 80 picture whose region
  // (10, 10)-(40, 30) opens "Under the rug".
  std::string SaveMapGame() {
    THintFileWriter writer;
    auto map = writer.HyperPng("Map", TinyPng(PictureWidth, PictureHeight),
                               {{10, 10, 40, 30, Hint("Under the rug", {"A trapdoor."})}});
    writer.Hunks = {Subject("Moonfall", {Hint("How do I open the gate?", {"Look at the lever."}), map})};
    return Save("MAP.ZEB", std::move(writer));
  }

  // The root window, in front with its text focused.
  TStringForm* OpenGame(TZEBMain& main) {
    main.OptionsRecord().StretchGraphics = false;  // the picture at its own size, times the zoom
    main.OpenHintFile(SaveMapGame());
    Settle();
    TStringForm* root = FormOf(main.FileRoot());
    if (root != nullptr) root->Control()->setFocus();
    Settle();
    return root;
  }

  // The height of a line of the main font at the zoom.
  int LineHeightAt(TZEBMain& main, int zoom) {
    return QFontMetrics(ZoomedFont(main.OptionsRecord().MainFont, zoom)).height();
  }
};

}  // namespace

// Each key moves one step from where the zoom is; the ends hold. Every
// step lays the open window out again in the scaled font, and the font of
// the settings stays as it was.
TEST_F(ZoomTest, TheKeysStepTheZoomWithinItsBounds) {
  TZEBMain& main = StartShown();
  TStringForm* root = OpenGame(main);
  ASSERT_NE(root, nullptr);
  const TFontSpec font = main.OptionsRecord().MainFont;
  ASSERT_EQ(main.OptionsRecord().Zoom, 100);

  const struct {
    const char* What;
    int Key;
    int Times;
    int Zoom;
  } steps[] = {
      {"Ctrl+=", Qt::Key_Equal, 1, 110},     {"Ctrl++", Qt::Key_Plus, 1, 125},   {"Ctrl+-", Qt::Key_Minus, 1, 110},
      {"Ctrl+- twice", Qt::Key_Minus, 2, 90}, {"Ctrl+0", Qt::Key_0, 1, 100},     {"Ctrl+- to the end", Qt::Key_Minus, 9, 50},
      {"Ctrl+= from 50", Qt::Key_Equal, 1, 67}, {"Ctrl++ to the end", Qt::Key_Plus, 15, 300}, {"Ctrl+0 from 300", Qt::Key_0, 1, 100},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    for (int i = 0; i < step.Times; ++i) Press(step.Key, Qt::ControlModifier);
    EXPECT_EQ(main.OptionsRecord().Zoom, step.Zoom);
    const TWrapInfo* text = FirstTextPiece(*root->Control());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Rect.Height(), LineHeightAt(main, step.Zoom)) << "the window was not laid out at the zoom";
    EXPECT_EQ(main.OptionsRecord().MainFont, font);
  }
  // The menu shows the keys.
  EXPECT_EQ(main.Action("WindowsZoomIn")->shortcuts(), QList<QKeySequence>({QKeySequence("Ctrl++"), QKeySequence("Ctrl+=")}));
  EXPECT_EQ(main.Action("WindowsZoomOut")->shortcut(), QKeySequence("Ctrl+-"));
  EXPECT_EQ(main.Action("WindowsActualSize")->shortcut(), QKeySequence("Ctrl+0"));
}

// At 200% the picture is drawn twice its size and its region with it: a
// click where the region is drawn opens its node; a click where it was at
// 100% (now on the picture, outside the region) opens nothing. A window
// opened after the zoom is laid out at it from the start.
TEST_F(ZoomTest, AHotRegionOpensWhereItIsDrawnAtTheZoom) {
  TZEBMain& main = StartShown();
  ASSERT_NE(OpenGame(main), nullptr);
  Press(Qt::Key_Plus, Qt::ControlModifier);  // 110
  main.SetZoom(200);
  Settle();
  THunk* map = FileNode("Map");
  THunk* rug = FileNode("Under the rug");
  ASSERT_NE(map, nullptr);
  ASSERT_NE(rug, nullptr);
  map->Open(main.Context());
  Settle();
  TStringForm* form = FormOf(map);
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  const TWrapInfo* picture = PicturePiece(*control);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Rect.Width(), 2 * PictureWidth);
  EXPECT_EQ(picture->Rect.Height(), 2 * PictureHeight);
  const QPoint origin(picture->Rect.Left, picture->Rect.Top);
  ASSERT_EQ(control->Links().size(), 1u);
  EXPECT_EQ(control->Links()[0].Rect, (TRect{origin.x() + 20, origin.y() + 20, origin.x() + 80, origin.y() + 60}));

  QTest::mouseClick(control, Qt::LeftButton, {}, origin + QPoint(15, 15));  // inside the region at 100%
  Settle();
  EXPECT_EQ(rug->Window, nullptr) << "the region answered at its unzoomed place";
  QTest::mouseClick(control, Qt::LeftButton, {}, origin + QPoint(78, 58));  // inside it at 200% only
  Settle();
  EXPECT_NE(FormOf(rug), nullptr) << "a click on the drawn region opened nothing";

  // Back to 100%: the open picture's region moves back.
  main.ActualSizeClick();
  Settle();
  EXPECT_EQ(control->Links()[0].Rect, (TRect{origin.x() + 10, origin.y() + 10, origin.x() + 40, origin.y() + 30}));
  EXPECT_EQ(PicturePiece(*control)->Rect.Width(), PictureWidth);
}

// Ctrl with the wheel zooms a notch a step; the wheel alone scrolls and
// leaves the zoom alone.
TEST_F(ZoomTest, CtrlWithTheWheelZooms) {
  TZEBMain& main = StartShown();
  TStringForm* root = OpenGame(main);
  ASSERT_NE(root, nullptr);
  QWidget* control = root->Control();
  const auto wheel = [control](int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(20, 20);
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
    Settle();
  };
  wheel(120, Qt::ControlModifier);
  EXPECT_EQ(main.OptionsRecord().Zoom, 110);
  wheel(240, Qt::ControlModifier);
  EXPECT_EQ(main.OptionsRecord().Zoom, 150);
  wheel(60, Qt::ControlModifier);  // half a notch: not yet a step
  EXPECT_EQ(main.OptionsRecord().Zoom, 150);
  wheel(-180, Qt::ControlModifier);  // the half notch and one more back
  EXPECT_EQ(main.OptionsRecord().Zoom, 125);
  wheel(-120, Qt::NoModifier);
  EXPECT_EQ(main.OptionsRecord().Zoom, 125);
  EXPECT_EQ(FirstTextPiece(*root->Control())->Rect.Height(), LineHeightAt(main, 125));
}

// The zoom is written with the settings and read back by the next run; the
// stored fonts are the ones set, whatever the zoom.
TEST_F(ZoomTest, TheZoomIsKeptAcrossARestart) {
  {
    TZEBMain& main = StartShown();
    ASSERT_NE(OpenGame(main), nullptr);
    Press(Qt::Key_Plus, Qt::ControlModifier);
    Press(Qt::Key_Plus, Qt::ControlModifier);
    Press(Qt::Key_Plus, Qt::ControlModifier);
    ASSERT_EQ(main.OptionsRecord().Zoom, 150);
    main.close();
    Main.reset();
    FlushDeletes();
  }
  EXPECT_EQ(Settings().ReadIniString("ZEBWIN", "Zoom", ""), "150");
  EXPECT_EQ(Settings().ReadIniString("ZEBWIN", "MainFont", ""), "Arial,10,400,0");
  EXPECT_EQ(Settings().ReadIniString("ZEBWIN", "FixedFont", ""), "Courier New,9,400,0");

  TZEBMain& again = StartShown();
  EXPECT_EQ(again.OptionsRecord().Zoom, 150);
  TStringForm* root = OpenGame(again);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(FirstTextPiece(*root->Control())->Rect.Height(), LineHeightAt(again, 150));
}

// Printing a window gives the same pages at any zoom.
TEST_F(ZoomTest, PrintingIgnoresTheZoom) {
  TZEBMain& main = StartShown();
  ASSERT_NE(OpenGame(main), nullptr);
  main.PrintSetup().setOutputFormat(QPrinter::PdfFormat);
  std::vector<std::string> printed;
  for (int zoom : {100, 300}) {
    main.SetZoom(zoom);
    Settle();
    const std::string path = (Files.Path() / ("zoom" + std::to_string(zoom) + ".pdf")).string();
    main.PrintSetup().setOutputFileName(QString::fromStdString(path));
    main.Action("WindowsPrint")->trigger();
    Settle();
    printed.push_back(path);
  }
  ASSERT_FALSE(pdf::Text(printed[0]).empty());
  EXPECT_EQ(pdf::Text(printed[1]), pdf::Text(printed[0]));
  const auto layout = [](const std::string& path) {
    std::string boxes;
    for (const pdf::TWord& word : pdf::Words(path))
      boxes += word.Text + "@" + std::to_string(word.Page) + ":" + std::to_string(word.XMin) + "," +
               std::to_string(word.YMin) + "," + std::to_string(word.Height()) + "\n";
    return boxes;
  };
  EXPECT_EQ(layout(printed[1]), layout(printed[0])) << "the words moved on the page";
}
