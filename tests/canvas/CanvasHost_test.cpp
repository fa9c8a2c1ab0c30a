// What the canvas asks of the window around it goes to its host, and only there.
#include <gtest/gtest.h>

#include <memory>

#include "canvas/AltitudeSheets.h"
#include "canvas/CanvasPort.h"
#include "canvas/CanvasRig.h"
#include "canvas/RecordingHost.h"
#include "state/Global_vars.h"
#include "state/Services.h"

namespace G = Global_vars;

// existing() gives the newest live host; destroying it falls back to the newest one still alive,
// whatever order the hosts are destroyed in.
TEST(CanvasHost, ExistingIsTheNewestHostAlive) {
  // At the start no host exists, so all three lookups are null.
  EXPECT_EQ(CanvasHost::existing(), nullptr);
  EXPECT_EQ(CanvasHost::ExistingWindow(), nullptr);
  EXPECT_EQ(CanvasHost::ExistingCanvas(), nullptr);
  auto first = std::make_unique<RecordingHost>();
  ImageView view;
  first->canvas = &view;
  EXPECT_EQ(CanvasHost::existing(), first.get());
  EXPECT_EQ(CanvasHost::ExistingWindow(), &first->window);
  EXPECT_EQ(CanvasHost::ExistingCanvas(), &view);
  {
    RecordingHost second;
    EXPECT_EQ(CanvasHost::existing(), &second);
  }
  EXPECT_EQ(CanvasHost::existing(), first.get()) << "the older host is found again";
  RecordingHost third;
  first.reset();
  EXPECT_EQ(CanvasHost::existing(), &third) << "a host that goes leaves the newer one";
}

// A canvas with no host keeps its port calls to itself, except ScaleTo, which goes to
// Services::ScaleTo; WindowTopLeft then gives a null point.
TEST(CanvasHost, TheCanvasAsksItsOwnHostAndABareCanvasNobody) {
  RecordingHost host;
  CanvasRig rig(400, 300);
  ImageView& view = rig.view;
  double servicedScale = 0;
  Services::ScaleTo = [&servicedScale](double s) { servicedScale = s; };

  // A bare canvas: no host to ask, and the zoom goes to the planner state's hook.
  view.MouseEnter();
  view.MouseExit();
  view.Port().Hint("nobody");
  view.Port().ScaleTo(0.25);
  view.Port().LegendFollowsTask();
  EXPECT_EQ(view.Port().WindowTopLeft(), QPoint());
  EXPECT_TRUE(host.calls.empty());
  EXPECT_EQ(servicedScale, 0.25);

  // Once a host is set, each port call is recorded by the host in order, and WindowTopLeft is the
  // top-left of the host window's geometry, here (120, 80).
  view.SetHost(&host);
  EXPECT_EQ(view.Host(), &host);
  host.window.setGeometry(120, 80, 500, 400);
  view.MouseEnter();
  view.MouseExit();
  view.Port().Hint("Latitude");
  view.Port().ScaleTo(0.5);
  view.Port().LegendFollowsTask();
  EXPECT_EQ(host.calls, (std::vector<QString>{"keys on", "keys off", "hint Latitude", "scaleto 0.5", "legend palette"}));
  EXPECT_EQ(view.Port().WindowTopLeft(), QPoint(120, 80));
  EXPECT_EQ(servicedScale, 0.25) << "the host zooms, not the hook";
}

// Graphics_Changed is set before each clip() so that both calls compose; a legend call is expected
// only from the composition done while LegendOn is true.
TEST(CanvasHost, TheLegendIsUpdatedForEachCompositionWhileItIsOn) {
  RecordingHost host;
  CanvasRig rig(200, 200);
  rig.view.SetHost(&host);
  G::map = TestChart(400, 300);
  G::scale_factor = 1.0;
  G::LegendOn = false;
  G::Graphics_Changed = true;
  rig.view.clip();
  EXPECT_EQ(host.Count("legend"), 0);
  G::LegendOn = true;
  G::Graphics_Changed = true;
  rig.view.clip();
  EXPECT_EQ(host.Count("legend"), 1);
}

// instance() is expected to parent both sheets to the window of the current host.
TEST(CanvasHost, TheAltitudeSheetsSitOnTheHostWindow) {
  RecordingHost host;
  EXPECT_EQ(Window_alt::instance().parentWidget(), &host.window);
  EXPECT_EQ(Window_alt1::instance().parentWidget(), &host.window);
}
