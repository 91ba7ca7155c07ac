// Finding a picture's hot regions: the tool tip that names where a region
// leads, and the focus frame two pixels thick that shows on any picture.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QToolTip>

#include "display/focusbox.h"
#include "display/regiontip.h"
#include "display/stringchild.h"
#include "display/stringcontrol.h"
#include "display/zoom.h"
#include "model/datahunks.h"
#include "model/pngobject.h"
#include "windowfixture.h"

using namespace wintest;

namespace {

class RegionTips : public WindowTest {
 protected:
  // "Map": a 120 x 80 picture, drawn at its own size, with three regions:
  // a hint, an overlay and a link to a hint elsewhere in the file.
  THintForm* OpenMap() {
    UseArea();
    Options.StretchGraphics = false;
    THintFileWriter writer;
    auto cellar = Hint("In the cellar", {"Behind the barrels."});
    auto lamp = writer.Overlay("Lit lamp", TinyPng(4, 4), 2, 2);
    auto map = writer.HyperPng("Map", TinyPng(120, 80),
                               {{10, 10, 40, 30, Hint("Under the rug", {"A trapdoor."})},
                                {50, 10, 80, 30, lamp},
                                {10, 40, 40, 70, Link("Down the stairs", cellar)}});
    writer.Hunks = {Subject("Game", {map, cellar})};
    TItemsHunk* root = Load(writer);
    if (root == nullptr) return nullptr;
    return Open(*root->FindByTitle("Map"));
  }

  // The tool tip the control shows for the mouse resting at the point.
  static QString TipAt(TStringControl* control, QPoint at) {
    // A tip hides after a short delay: the last one must be gone first.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
    QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  }
};

}  // namespace

// Resting on a region names what it opens: a node by its title, an overlay
// by its own, a link by the node at its end. Off the regions there is none.
TEST_F(RegionTips, EachRegionNamesWhereItLeads) {
  THintForm* form = OpenMap();
  ASSERT_NE(form, nullptr);
  TStringControl* control = form->Control();
  std::vector<TLinkInfo> regions;
  for (const TLinkInfo& link : control->Links())
    if (link.InPicture) regions.push_back(link);
  ASSERT_EQ(regions.size(), 3u);
  const QString expected[] = {"Under the rug", "Lit lamp", "In the cellar"};
  for (int zoom : {100, 200}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    const int before = Options.Zoom;
    Options.Zoom = zoom;
    ApplyZoom(*form, before);
    Settle();
    std::vector<TLinkInfo> now;
    for (const TLinkInfo& link : control->Links())
      if (link.InPicture) now.push_back(link);
    ASSERT_EQ(now.size(), 3u);
    for (std::size_t i = 0; i < now.size(); ++i) {
      SCOPED_TRACE(expected[i].toStdString());
      EXPECT_EQ(TipAt(control, QPoint(now[i].Rect.Right - 1, now[i].Rect.Bottom - 1)), expected[i]);
    }
    // Right of the overlay's region, where no region is: no tip.
    const TRect& last = now[1].Rect;
    EXPECT_EQ(TipAt(control, QPoint(last.Right + 5, last.Top)), QString());
  }
}

TEST(RegionTip, ALinkWithoutAnEndNamesNothing) {
  TLinkHunk dangling("Nowhere", nullptr);
  dangling.TargetLine = 999;
  EXPECT_EQ(RegionTip(dangling), QString());
}

namespace {
struct TRingInk {
  int Black = 0;
  int White = 0;
};

// The black and the white pixels of the ring of rect that lies `inset`
// pixels inside its edge.
TRingInk RingInk(const QImage& image, const QRect& rect, int inset) {
  const QRect ring = rect.adjusted(inset, inset, -inset - 1, -inset - 1);
  TRingInk ink;
  const auto look = [&](int x, int y) {
    const int grey = qGray(image.pixel(x, y));
    if (grey < 40) ++ink.Black;
    if (grey > 220) ++ink.White;
  };
  for (int x = ring.left(); x <= ring.right(); ++x) {
    look(x, ring.top());
    look(x, ring.bottom());
  }
  for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
    look(ring.left(), y);
    look(ring.right(), y);
  }
  return ink;
}
}  // namespace

// The region's frame is two rings of black and white dots, so it shows on
// a black, a white or a grey picture alike; the frame of text links stays
// one pixel.
TEST(RegionFocusBox, TwoPixelsOfBlackAndWhiteOnAnyPicture) {
  const QRect box(10, 10, 60, 40);
  for (const QColor picture : {QColor(Qt::black), QColor(Qt::white), QColor(128, 128, 128), QColor(200, 30, 30)}) {
    SCOPED_TRACE(picture.name().toStdString());
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(picture);
    {
      QPainter painter(&image);
      DrawRegionFocusBox(painter, box);
    }
    for (int inset : {0, 1}) {
      SCOPED_TRACE("ring " + std::to_string(inset));
      const TRingInk ink = RingInk(image, box, inset);
      EXPECT_GT(ink.Black, box.width() / 2);
      EXPECT_GT(ink.White, box.width() / 2);
    }
    QImage single(80, 60, QImage::Format_RGB32);
    single.fill(picture);
    {
      QPainter painter(&single);
      DrawFocusBox(painter, box);
    }
    int changed = 0;
    const QRect inner = box.adjusted(1, 1, -2, -2);
    for (int x = inner.left(); x <= inner.right(); ++x)
      for (int y : {inner.top(), inner.bottom()}) changed += single.pixelColor(x, y) != picture ? 1 : 0;
    EXPECT_EQ(changed, 0) << "the frame of text links drew a second ring";
  }
}
