// A double click on the chart, as Qt delivers it to the canvas: press, release, double click,
// release. The double click is a second press, except with the Add tool on the waypoint layer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <vector>

#include "canvas/CanvasRig.h"
#include "canvas/PlanRig.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WaypointGestures.h"

namespace G = Global_vars;

namespace {

// The mouse buttons' events that reach a widget, in order.
struct ButtonEvents : QObject {
  std::vector<QEvent::Type> seen;
  bool eventFilter(QObject*, QEvent* e) override {
    const QEvent::Type t = e->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick)
      seen.push_back(t);
    return false;
  }
};

// A chart with its projection on the canvas at zoom 1, and an empty plan.
struct DoubleClick : ::testing::Test {
  ScriptedUi ui;
  CanvasRig rig{400, 300};
  void SetUp() override {
    ASSERT_TRUE(rig.exposed);
    RegisterWaypointLayer();
    G::map = TestChart(2000, 1500);
    G::MapScaled = G::map.copy();
    G::MapBuffer = G::MapScaled;
    G::scale_factor = 1.0;
    G::Scale_Changed = G::Graphics_Changed = false;
    G::Bailout = false;
    G::MapRez = 150;
    G::Load_Map_Projection(QStringLiteral(TOVRIN_FIXTURES "/Monterey_Bay.jpg"));
    G::mode = 3;  // a redraw only marks the graphics
    G::FormatWPPresets();
    G::StylePopIndex.clear();
    G::Waypoints.Clear();
    G::turnpoints.Clear();
    G::landouts.clear();
    G::LFlag = G::TPFlag = G::WPFlag = -1;
    G::LFlag2 = G::TPFlag2 = G::WPFlag2 = -1;
    G::lastdragx = G::lastdragy = 0;
    G::FileUnchanged();
    rig.view.ResetScrollbars();
  }
  void TearDown() override {
    if (WPEditor* e = WPEditor::existing()) e->close();
  }
};

}  // namespace

TEST_F(DoubleClick, TheAddToolPlacesOneWaypointAndElsewhereItIsASecondPress) {
  const char* const kOnTop = "A Landout cannot be placed directly on top of another Landout";
  struct Case {
    const char* what;
    int layer;
    const char* tool;
    bool landout;  // one under the pointer
    int waypoints;
    int refusals;
  };
  const Case cases[] = {
      {"Add on the waypoint layer", 4, "pointer", false, 1, 0},
      {"Add on the waypoint layer over a landout", 4, "pointer", true, 1, 0},
      {"Add on the landout layer over a landout", 1, "pointer", true, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.landout) AddLandout(100, 120, 84);
    Layer(c.layer, c.tool);
    for (int i = 0; i < c.refusals; ++i) ui.ExpectMessage(kOnTop);
    // The pointer comes to rest over the spot first, as a hand on the mouse brings it.
    QMouseEvent hover(QEvent::MouseMove, QPointF(100, 120), rig.view.mapToGlobal(QPointF(100, 120)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&rig.view, &hover);
    ButtonEvents events;
    rig.view.installEventFilter(&events);
    // Through the window, as the window system delivers it: QTest's widget form sends the
    // double click event alone.
    QTest::mouseDClick(rig.view.windowHandle(), Qt::LeftButton, {}, QPoint(100, 120));
    rig.view.removeEventFilter(&events);
    ASSERT_EQ(events.seen, (std::vector<QEvent::Type>{QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                                      QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}));
    EXPECT_EQ(G::Waypoints.RowCount(), c.waypoints);
    if (c.landout && c.waypoints == 1) EXPECT_EQ(G::Waypoints.Cell(0, 6), "84") << "placed on the landout";
    EXPECT_EQ(ui.messages.size(), c.refusals);
    ui.messages.clear();
  }
}
