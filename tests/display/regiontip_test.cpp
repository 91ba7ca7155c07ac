// Finding a picture's hot regions: the tool tip that names where a region
// leads, at any zoom.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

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
