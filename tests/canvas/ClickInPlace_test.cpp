// A click with the Move tool or in a placement moves nothing, at any zoom and wherever within
// the object's reach it lands, and neither does a move dragged away and let go where it began; a
// drag along one axis lands where it is let go and keeps the other coordinate as stored. The real
// program on the demo plan, through the canvas's mouse events.
#include <gtest/gtest.h>

#include <QPushButton>
#include <algorithm>
#include <string>

#include "canvas/ChartPoints.h"
#include "canvas/Gestures.h"
#include "mainwindow/LegendWindow.h"
#include "platform/CustomScrollBar.h"
#include "printing/PagePrintWindow.h"
#include "state/Documents.h"
#include "state/Services.h"
#include "state/WPTables.h"
#include "support/DemoPlanFixture.h"
#include "support/PilotMouse.h"

namespace G = Global_vars;
using Numbers::Val;

namespace {

// A landout is moved on either ring layer: the altitude rings' and the distance rings'.
enum class Thing { Waypoint, Landout, LandoutOnDistanceRings, Turnpoint, Legend, PrintAreaMove, PrintAreaDefine };

std::string Name(Thing t) {
  switch (t) {
    case Thing::Waypoint: return "Waypoint";
    case Thing::Landout: return "Landout";
    case Thing::LandoutOnDistanceRings: return "LandoutOnDistanceRings";
    case Thing::Turnpoint: return "Turnpoint";
    case Thing::Legend: return "Legend";
    case Thing::PrintAreaMove: return "PrintAreaMove";
    case Thing::PrintAreaDefine: return "PrintAreaDefine";
  }
  return "?";
}

// The demo plan's waypoint 3Sisters, its first landout and its second turnpoint; the legend and
// the print area where the scroll bars can bring them under any canvas point.
constexpr int kLandout = 0;
constexpr int kTurnpoint = 1;

int WaypointRow() {
  for (int r = 0; r < G::Waypoints.RowCount(); ++r)
    if (G::Waypoints.Cell(r, WPCol::Name) == "3Sisters") return r;
  return -1;
}

struct DemoPlanMoves : DemoPlanOnScreen {
  void SetUp() override {
    DemoPlanOnScreen::SetUp();
    // Small enough that the chart scrolls both ways even at 33 %.
    MainWindow::instance().resize(640, 520);
    ASSERT_GE(WaypointRow(), 0);
    ASSERT_EQ(G::turnpoints.RowCount(), 5);
    G::LegendOn = true;
    G::legendLeft = 1001;
    G::LegendTop = 801;
    G::PrintAreaLeft = 1201;
    G::PrintAreaTop = 901;
    G::PrintAreaWidth = 600;
    G::PrintAreaHeight = 400;
    // A page set up, so that Set Print Area opens its palette.
    G::Printer_Set = true;
    G::page_w = 576;
    G::page_h = 756;
    G::page_hrez = G::page_vrez = 72;
  }

  // The layer and tool, or the placement, of one gesture on `t`.
  void Take(Thing t) {
    MainWindow& m = MainWindow::instance();
    switch (t) {
      case Thing::Waypoint: m.SelectWP(); m.SelectMove(); break;
      case Thing::Landout: m.SelectContour(); m.SelectMove(); break;
      case Thing::LandoutOnDistanceRings: m.SelectRing(); m.SelectMove(); break;
      case Thing::Turnpoint: m.SelectTask(); m.SelectMove(); break;
      case Thing::Legend: LegendWindow::instance().PushButton1->click(); break;
      case Thing::PrintAreaMove:
        Tovrin::instance().FileSetPrintArea();
        PagePrintWindow::existing()->MoveButton->click();
        break;
      case Thing::PrintAreaDefine:
        Tovrin::instance().FileSetPrintArea();
        PagePrintWindow::existing()->DefineButton->click();
        break;
    }
  }

  // Where `t` lies on the chart: the centre of a waypoint, landout or turnpoint, the top-left
  // corner of the legend and of the print area.
  static QPointF ChartPlace(Thing t) {
    switch (t) {
      case Thing::Waypoint: {
        const int r = WaypointRow();
        return {Val(G::Waypoints.Cell(r, WPCol::MapX)), Val(G::Waypoints.Cell(r, WPCol::MapY))};
      }
      case Thing::Landout:
      case Thing::LandoutOnDistanceRings: return QPointF(G::landouts[kLandout], G::landouts[kLandout + 1]);
      case Thing::Turnpoint:
        return {Val(G::turnpoints.Cell(kTurnpoint, 2)), Val(G::turnpoints.Cell(kTurnpoint, 3))};
      case Thing::Legend: return QPointF(G::legendLeft, G::LegendTop);
      case Thing::PrintAreaMove:
      case Thing::PrintAreaDefine: return QPointF(G::PrintAreaLeft, G::PrintAreaTop);
    }
    return {};
  }

  // What `t` keeps of its place, as stored.
  static QStringList Stored(Thing t) {
    switch (t) {
      case Thing::Waypoint: {
        const QStringList& r = G::Waypoints.rows[size_t(WaypointRow())];
        return {r[WPCol::MapX], r[WPCol::MapY], r[WPCol::Lat], r[WPCol::Long]};
      }
      case Thing::Landout:
      case Thing::LandoutOnDistanceRings:
        return {QString::number(G::landouts[kLandout]), QString::number(G::landouts[kLandout + 1])};
      case Thing::Turnpoint: return {G::turnpoints.Cell(kTurnpoint, 2), G::turnpoints.Cell(kTurnpoint, 3)};
      case Thing::Legend: return {QString::number(G::legendLeft), QString::number(G::LegendTop)};
      case Thing::PrintAreaMove:
      case Thing::PrintAreaDefine:
        return {QString::number(G::PrintAreaLeft), QString::number(G::PrintAreaTop),
                QString::number(G::PrintAreaWidth), QString::number(G::PrintAreaHeight)};
    }
    return {};
  }

  // The hover has found `t` under the pointer; a placement takes any press.
  static bool UnderThePointer(Thing t) {
    switch (t) {
      case Thing::Waypoint: return G::WPFlag == WaypointRow();
      case Thing::Landout:
      case Thing::LandoutOnDistanceRings: return G::LFlag == kLandout;
      case Thing::Turnpoint: return G::TPFlag == kTurnpoint;
      default: return G::PlacementUnderWay();
    }
  }

  // Zoomed to `sf` and scrolled so that `t` shows near canvas (250, 200), the scroll values of
  // the parities asked: at 50 % they decide whether the canvas pixels show odd or even chart
  // pixels.
  void ZoomOnto(Thing t, double sf, int xParity, int yParity) {
    MainWindow::instance().ScaleTo(sf);
    ASSERT_EQ(G::scale_factor, sf);
    const QPointF p = ChartPlace(t);
    const auto scroll = [](double want, int parity, int most) {
      int v = std::clamp(int(want), 0, most);
      if ((v & 1) != parity) v += v < most ? 1 : -1;
      return v;
    };
    ASSERT_GT(View().HorzScrollbar->maximum(), 1);
    ASSERT_GT(View().VertScrollbar->maximum(), 1);
    const int dx = scroll(p.x() - 250 / sf, xParity, View().HorzScrollbar->maximum());
    const int dy = scroll(p.y() - 200 / sf, yParity, View().VertScrollbar->maximum());
    Services::SetScrollValues(dx, dy);
    ASSERT_EQ(G::dX, dx);
    ASSERT_EQ(G::dY, dy);
  }

  static QPointF OnCanvas(const QPointF& chart) {
    return ChartPoints::CanvasPoint(chart.x(), chart.y());
  }

  // The pointer comes to `at` from elsewhere, so that the hover looks again.
  static void PointTo(QPointF at) {
    Send(QEvent::MouseMove, at + QPointF(250, 250), Qt::NoButton, Qt::NoButton);
    Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  }
};

std::string Text(const QStringList& cells) { return cells.join(QStringLiteral(" | ")).toStdString(); }

// The first line where two plans differ, for the failure message.
std::string FirstDifference(const QStringList& before, const QStringList& after) {
  for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i) {
    const QString a = before.value(i), b = after.value(i);
    if (a != b) return ("line " + QString::number(i) + ": \"" + a + "\" became \"" + b + "\"").toStdString();
  }
  return "none";
}

}  // namespace

// ---- a click -----------------------------------------------------------------------------------

// A press and a release with no drag step between them, or a hand that trembles by a pixel on
// each axis, at every zoom step and one of the zoom rectangle's, on the object's centre and 3
// screen pixels off it on one axis and on both, over odd and even chart pixels.
struct ClickInPlace : DemoPlanMoves, ::testing::WithParamInterface<Thing> {};

TEST_P(ClickInPlace, ChangesNothing) {
  const Thing t = GetParam();
  ASSERT_LT(2, Gestures::DragDistance()) << "a tremble of one pixel on each axis is within it";
  for (const double sf : {0.33, 0.5, 0.75, 1.0, 0.81}) {
    for (const int parity : {0, 1}) {
      ZoomOnto(t, sf, parity, parity);
      for (const QPointF off : {QPointF(0, 0), QPointF(3, 0), QPointF(-3, 3)}) {
        for (const bool tremble : {false, true}) {
          SCOPED_TRACE(Name(t) + " at " + std::to_string(sf) + ", scrolled to " + std::to_string(G::dX) + ", " +
                       std::to_string(G::dY) + ", " + std::to_string(int(off.x())) + ", " +
                       std::to_string(int(off.y())) + " off" + (tremble ? ", trembling" : ""));
          Take(t);
          const QPointF at = OnCanvas(ChartPlace(t)) + off;
          PointTo(at);
          ASSERT_TRUE(UnderThePointer(t));
          const QStringList plan = G::PlanLines();
          const QStringList stored = Stored(t);
          Send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
          const QPointF release = tremble ? at + QPointF(1, 1) : at;
          if (tremble) Send(QEvent::MouseMove, release, Qt::NoButton, Qt::LeftButton);
          Send(QEvent::MouseButtonRelease, release, Qt::LeftButton, Qt::NoButton);
          EXPECT_EQ(Text(Stored(t)), Text(stored));
          EXPECT_TRUE(G::PlanLines() == plan) << FirstDifference(plan, G::PlanLines());
          EXPECT_FALSE(G::PlacementUnderWay()) << "a placement's click ends it";
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachMovable, ClickInPlace,
                         ::testing::Values(Thing::Waypoint, Thing::Landout, Thing::Turnpoint, Thing::Legend,
                                           Thing::PrintAreaMove, Thing::PrintAreaDefine),
                         [](const auto& info) { return Name(info.param); });

// ---- a drag away and back ---------------------------------------------------------------------

// Pressed on its place or beside it, dragged away and let go on the pixel pressed or on the one
// it is shown on (its whole chart pixel), at every zoom step over odd and even chart pixels: the
// object keeps every stored value, those finer than a pixel too (the waypoint's surveyed
// latitude and longitude, the turnpoint's fraction, the altitudes of what lies beside it).
struct DragAwayAndBack : DemoPlanMoves, ::testing::WithParamInterface<Thing> {};

TEST_P(DragAwayAndBack, KeepsEveryStoredValue) {
  const Thing t = GetParam();
  for (const double sf : {1.0, 0.75, 0.5, 0.33}) {
    for (const int parity : {0, 1}) {
      ZoomOnto(t, sf, parity, parity);
      const QPointF place = ChartPlace(t);
      const QPointF own = OnCanvas(QPointF(Numbers::CInt(place.x()), Numbers::CInt(place.y())));
      for (const QPointF off : {QPointF(0, 0), QPointF(3, 0), QPointF(-3, 3)}) {
        for (const bool ontoItsOwn : {false, true}) {
          SCOPED_TRACE(Name(t) + " at " + std::to_string(sf) + ", scrolled to " + std::to_string(G::dX) + ", " +
                       std::to_string(G::dY) + ", pressed " + std::to_string(int(off.x())) + ", " +
                       std::to_string(int(off.y())) + " off, let go " +
                       (ontoItsOwn ? "on its own pixel" : "where pressed"));
          Take(t);
          const QPointF at = OnCanvas(place) + off;
          PointTo(at);
          ASSERT_TRUE(UnderThePointer(t));
          const QStringList plan = G::PlanLines();
          const QStringList stored = Stored(t);
          const QPointF away = at + QPointF(60, 40);
          PressAndDrag(at, away);
          Send(QEvent::MouseMove, away, Qt::NoButton, Qt::LeftButton);
          Release(ontoItsOwn ? own : at);
          EXPECT_EQ(Text(Stored(t)), Text(stored));
          EXPECT_TRUE(G::PlanLines() == plan) << FirstDifference(plan, G::PlanLines());
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachMovable, DragAwayAndBack,
                         ::testing::Values(Thing::Waypoint, Thing::Landout, Thing::LandoutOnDistanceRings,
                                           Thing::Turnpoint),
                         [](const auto& info) { return Name(info.param); });

// ---- a drag along one axis ------------------------------------------------------------------------

// Pressed right on its place and dragged straight across or straight up, at 100 % and at 50 %
// (scrolled so that the canvas pixel shows the object's own chart pixel): the object lands
// where it is let go, and the coordinate the drag did not change keeps its stored text. A
// waypoint takes the latitude and longitude of its new chart point.
struct DragAlongAnAxis : DemoPlanMoves, ::testing::WithParamInterface<Thing> {};

TEST_P(DragAlongAnAxis, LandsWhereLetGoAndKeepsTheOtherCoordinate) {
  const Thing t = GetParam();
  for (const double sf : {1.0, 0.5}) {
    for (const QPoint step : {QPoint(60, 0), QPoint(0, -60)}) {
      SCOPED_TRACE(Name(t) + " at " + std::to_string(sf) + (step.y() == 0 ? ", across" : ", up"));
      const QPointF place = ChartPlace(t);
      ZoomOnto(t, sf, int(place.x()) & 1, int(place.y()) & 1);
      Take(t);
      const QPointF at = OnCanvas(place);
      ASSERT_EQ(ChartPoints::ChartPoint(int(at.x()), int(at.y())), place) << "pressed right on it";
      PointTo(at);
      ASSERT_TRUE(UnderThePointer(t));
      const QStringList before = Stored(t);
      const int across = step.y() == 0 ? 0 : 1;  // the coordinate the drag changes
      const QPointF to = at + step;
      Gesture(at, to);
      const QStringList after = Stored(t);
      // The coordinate the drag did not change, as stored.
      EXPECT_EQ(after[1 - across].toStdString(), before[1 - across].toStdString());
      const QPointF dropped = ChartPoints::ChartPoint(int(to.x()), int(to.y()));
      const double moved = across == 0 ? dropped.x() : dropped.y();
      switch (t) {
        case Thing::Waypoint: {
          EXPECT_EQ(after[across].toStdString(), Numbers::Str(moved).toStdString());
          G::XY_To_LatLong(Val(after[0]), Val(after[1]));
          EXPECT_EQ(after[2].toStdString(), Numbers::Str(G::Latitude).toStdString());
          EXPECT_EQ(after[3].toStdString(), Numbers::Str(G::Longitude).toStdString());
          break;
        }
        case Thing::Turnpoint: EXPECT_EQ(after[across].toStdString(), Numbers::Str(moved).toStdString()); break;
        case Thing::PrintAreaMove:
          EXPECT_EQ(Val(after[across]), Val(before[across]) + (across == 0 ? step.x() : step.y()) / sf);
          EXPECT_EQ(Text(after.mid(2)), Text(before.mid(2))) << "the size";
          break;
        default: EXPECT_EQ(after[across].toStdString(), std::to_string(Numbers::CInt(moved)));
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EachMovable, DragAlongAnAxis,
                         ::testing::Values(Thing::Waypoint, Thing::Landout, Thing::Turnpoint, Thing::Legend,
                                           Thing::PrintAreaMove),
                         [](const auto& info) { return Name(info.param); });
