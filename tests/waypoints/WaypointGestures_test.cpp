// Placing, moving, editing and erasing waypoints on the chart, on a recording canvas.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>
#include <QToolButton>

#include "canvas/Gestures.h"
#include "canvas/RecordingCanvas.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/WPTables.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"
#include "waypoints/WaypointGestures.h"

namespace G = Global_vars;

namespace {

QStringList Waypoint(const QString& id, int x, int y, const QString& shown = "1") {
  QStringList r = G::Waypoints.BlankRow();
  r[WPCol::ID] = id;
  r[WPCol::Name] = "WP " + id;
  r[WPCol::Elevation] = "123";
  for (int c = WPCol::ShowName; c <= WPCol::ShowDescription; ++c) r[c] = "0";
  r[WPCol::OnMap] = "1";
  r[WPCol::Shown] = shown;
  r[WPCol::MapX] = QString::number(x);
  r[WPCol::MapY] = QString::number(y);
  return r;
}

QStringList Turnpoint(const QString& x, const QString& y, const QString& alt) {
  QStringList r = G::turnpoints.BlankRow();
  r[2] = x;
  r[3] = y;
  r[4] = alt;
  return r;
}

// Latitude and longitude texts of a chart point as the projection gives them.
std::pair<QString, QString> LatLong(double x, double y) {
  G::XY_To_LatLong(x, y);
  return {Numbers::Str(G::Latitude), Numbers::Str(G::Longitude)};
}

struct WaypointGesture : ::testing::Test {
  ScriptedUi ui;
  RecordingCanvas canvas;
  Gestures gestures{canvas};
  void SetUp() override {
    RegisterWaypointLayer();
    doctest::LoadChart(doctest::Maps("Monterey_Bay.jpg"));
    G::FormatWPPresets();
    G::Waypoints.Clear();
    G::turnpoints.Clear();
    G::landouts.clear();
    G::StylePopIndex.clear();
    G::scale_factor = 1.0;
    G::dX = G::dY = 0;
    G::LFlag = G::TPFlag = G::WPFlag = -1;
    G::LFlag2 = G::TPFlag2 = G::WPFlag2 = -1;
    G::lastdragx = G::lastdragy = 0;
    G::FileUnchanged();
    G::DrawMode = 4;
    G::MarkerHi = G::TaskMarkHi = G::WayMarkHi = {};
  }
  void TearDown() override {
    if (WPEditor* e = WPEditor::existing()) e->close();
  }
  void Tool(const char* tool) { G::CursorType = QString::fromLatin1(tool); }
  const QStringList& Row(int r) const { return G::Waypoints.rows[size_t(r)]; }
};

}  // namespace

// ---- Add ----------------------------------------------------------------------------------------

TEST_F(WaypointGesture, AddTakesTheLandoutTheTurnpointOrTheWholePressPoint) {
  struct Case {
    const char* what;
    bool landout, turnpoint;
    int x, y, elevation;
  };
  for (const Case& c : {Case{"landout", true, true, 1010, 2020, 450}, Case{"turnpoint", false, true, 1500, 2500, 812},
                        Case{"free", false, false, 245, 141, 0}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    G::landouts = {1010, 2020, 450};
    G::turnpoints.Append(Turnpoint("1500.9", "2500.7", "812.6"));
    G::scale_factor = 0.75;
    G::dX = 200;
    G::dY = 100;
    // A press right on the object: (1010, 2020) and (1500, 2500) in chart pixels.
    const int px = c.landout ? 608 : c.turnpoint ? 975 : 34, py = c.landout ? 1440 : c.turnpoint ? 1800 : 31;
    G::LFlag = c.landout ? 0 : -1;
    G::TPFlag = c.turnpoint ? 0 : -1;
    Tool("pointer");
    EXPECT_FALSE(gestures.MouseDown(px, py));
    ASSERT_EQ(G::Waypoints.RowCount(), 1);
    const QStringList& r = Row(0);
    EXPECT_EQ(r[WPCol::ID], "1");
    EXPECT_EQ(r[WPCol::Name], "New WayPoint");
    EXPECT_EQ(r[WPCol::Code], "0");
    EXPECT_EQ(r[WPCol::Country], "US");
    EXPECT_EQ(r[WPCol::MapX], QString::number(c.x));
    EXPECT_EQ(r[WPCol::MapY], QString::number(c.y));
    EXPECT_EQ(r[WPCol::Elevation], QString::number(c.elevation));
    const auto [lat, lon] = LatLong(c.x, c.y);
    EXPECT_EQ(r[WPCol::Lat], lat);
    EXPECT_EQ(r[WPCol::Long], lon);
    EXPECT_EQ(r[WPCol::OnMap], "1");
    EXPECT_EQ(r[WPCol::Shown], "1");
    EXPECT_TRUE(G::Changed());
    ASSERT_NE(WPEditor::existing(), nullptr);
    EXPECT_TRUE(WPEditor::existing()->Visible());
  }
}

// A style ID is no category: the new waypoint is "Normal" whatever style it wears, and its
// label sits where "No Style" puts it.
TEST_F(WaypointGesture, AddWearsTheChosenStyleAsANormalWaypoint) {
  G::Waypoints.Append(Waypoint("41", 0, 0));
  G::WPStyle.SetCell(0, 16, "31");
  G::WPStyle.SetCell(0, 17, "47");
  // The style menu above the list on the style of ID 3.
  WPEditor& e = WPEditor::instance();
  e.PopulateWPEditor();
  const auto entry = std::find(G::StylePopIndex.begin(), G::StylePopIndex.end(), 3);
  ASSERT_NE(entry, G::StylePopIndex.end());
  {
    const QSignalBlocker quiet(e.MultiStylePop);
    e.MultiStylePop->setCurrentIndex(int(entry - G::StylePopIndex.begin()));
  }
  Tool("pointer");
  gestures.MouseDown(300, 300);
  ASSERT_EQ(G::Waypoints.RowCount(), 2);
  const QStringList& r = Row(1);
  EXPECT_EQ(r[WPCol::ID], "42");
  EXPECT_EQ(r[WPCol::Category], "1");
  EXPECT_EQ(r[WPCol::StyleID], "3");
  const int s = WPTables::StyleRow(3);
  ASSERT_GE(s, 0);
  EXPECT_EQ(r[WPCol::TextSize], G::WPStyle.Cell(s, 15));
  EXPECT_EQ(r[WPCol::LabelDistance], "31");
  EXPECT_EQ(r[WPCol::LabelAngle], "47");
}

// A hover index whose object is no longer under the pointer does not place the waypoint on it.
TEST_F(WaypointGesture, AddIgnoresAHoverLeftFarAway) {
  G::landouts = {5000, 5000, 99};
  G::LFlag = 0;
  Tool("pointer");
  gestures.MouseDown(10, 20);
  EXPECT_EQ(Row(0)[WPCol::MapX], "10");
  EXPECT_EQ(Row(0)[WPCol::Elevation], "0");
}

// ---- Move: the drag ------------------------------------------------------------------------------

TEST_F(WaypointGesture, MoveDragDrawsTheBandFromTheStoredCellsAndTheHighlightAsLeft) {
  G::Waypoints.Append(Waypoint("1", 0, 0));
  G::Waypoints.SetCell(0, WPCol::MapX, "100.9");
  G::Waypoints.SetCell(0, WPCol::MapY, "50.2");
  G::WayMarkHi = {QImage(10, 10, QImage::Format_RGB32), QImage(10, 10, QImage::Format_Grayscale8)};
  G::WPFlag = 0;
  G::scale_factor = 0.5;
  G::dX = 20;
  Tool("move");
  gestures.MouseDrag(300, 200);
  ASSERT_EQ(canvas.feedback.size(), 2u);
  EXPECT_EQ(canvas.feedback[0].line, QLine(300, 200, 40, 25));  // (100 - 20) * 0.5, 50 * 0.5
  EXPECT_EQ(canvas.feedback[1].what, "waypoint");
  EXPECT_EQ(canvas.feedback[1].rect, QRect(297, 197, 5, 5));
  EXPECT_EQ(canvas.Count("waymarkhi 0"), 0);
  // The pointer at rest: auto-pan only.
  canvas.calls.clear();
  gestures.MouseDrag(300, 200);
  EXPECT_EQ(canvas.calls, (std::vector<QString>{"autopan 300 200"}));
}

TEST_F(WaypointGesture, MoveDragLetsALandoutGoOnEveryMissWithoutARepaint) {
  G::Waypoints.Append(Waypoint("1", 0, 0));
  G::WPFlag = 0;
  Tool("move");
  G::landouts = {500, 440, 0, 100, 160, 0};
  gestures.MouseDrag(105, 157);
  EXPECT_EQ(G::LFlag2, 3);
  gestures.MouseDrag(300, 300);
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(canvas.Count("refresh"), 2);  // one per event, none for the misses

  // No landouts: nothing lets the target go, and the turnpoints are scanned.
  G::landouts.clear();
  G::turnpoints.Append(Turnpoint("300", "240", "0"));
  gestures.MouseDrag(301, 243);
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(G::TPFlag2, 0);
}

TEST_F(WaypointGesture, MoveDragTakesATurnpointOnlyWithoutALandoutTarget) {
  G::Waypoints.Append(Waypoint("1", 0, 0));
  G::WPFlag = 0;
  Tool("move");
  G::landouts = {300, 260, 0};
  G::turnpoints.Append(Turnpoint("315", "272", "0"));
  gestures.MouseDrag(302, 264);  // both in reach: the landout only
  EXPECT_EQ(G::LFlag2, 0);
  EXPECT_EQ(G::TPFlag2, -1);
  gestures.MouseDrag(333, 280);  // beyond the landout's 30, within the turnpoint's 20
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(G::TPFlag2, 0);
  const int before = canvas.Count("refresh");
  gestures.MouseDrag(400, 400);  // leaving it repaints
  EXPECT_EQ(G::TPFlag2, -1);
  EXPECT_EQ(canvas.Count("refresh"), before + 2);
}

// ---- Move: the release ---------------------------------------------------------------------------

// Dragged away and let go where it began, the waypoint keeps the latitude and longitude it was
// imported with, finer than its pixel, and the plan is not marked.
TEST_F(WaypointGesture, MoveReleaseOntoALandoutATurnpointOrTheFreeChart) {
  struct Case {
    const char* what;
    int landout, turnpoint;  // the press-to-release path ends on these, -1 for none
    double sf;
    QPoint release;
    const char *x, *y, *elevation;
    double latX, latY;  // -1: the latitude and longitude stay as stored
    bool marks;
  };
  for (const Case& c : {Case{"landout", 0, -1, 1.0, {432, 366}, "430", "370", "777", 430, 370, true},
                        Case{"turnpoint", -1, 0, 1.0, {642, 557}, "640.4", "559.6", "820.5", 640, 559, true},
                        Case{"free", -1, -1, 0.75, {601, 299}, "801.3333333333334", "398.6666666666667", "123", 801,
                             398, true},
                        Case{"let go where it began", -1, -1, 1.0, {100, 100}, "100", "100", "123", -1, -1, false},
                        Case{"let go where it began at 75 %", -1, -1, 0.75, {75, 75}, "100", "100", "123", -1, -1,
                             false}}) {
    SCOPED_TRACE(c.what);
    SetUp();
    G::scale_factor = c.sf;
    G::Waypoints.Append(Waypoint("7", 100, 100));
    G::Waypoints.SetCell(0, WPCol::Lat, "36.89305");
    G::Waypoints.SetCell(0, WPCol::Long, "-121.26333333333334");
    G::landouts = {430, 370, 777};
    G::turnpoints.Append(Turnpoint("640.4", "559.6", "820.5"));
    G::WPFlag = 0;
    G::FileUnchanged();
    Tool("move");
    const QPoint press(int(100 * c.sf), int(100 * c.sf));
    ASSERT_TRUE(gestures.MouseDown(press.x(), press.y()));
    gestures.MouseDrag(300, 500);  // away from everything
    gestures.MouseDrag(c.release.x(), c.release.y());
    EXPECT_EQ(G::LFlag2, c.landout);
    EXPECT_EQ(G::TPFlag2, c.turnpoint);
    gestures.MouseUp(c.release.x(), c.release.y());
    const QStringList& r = Row(0);
    EXPECT_EQ(r[WPCol::MapX], c.x);
    EXPECT_EQ(r[WPCol::MapY], c.y);
    EXPECT_EQ(r[WPCol::Elevation], c.elevation);
    const auto [lat, lon] = c.latX < 0 ? std::pair<QString, QString>("36.89305", "-121.26333333333334")
                                       : LatLong(c.latX, c.latY);
    EXPECT_EQ(r[WPCol::Lat], lat);
    EXPECT_EQ(r[WPCol::Long], lon);
    EXPECT_EQ(G::LFlag2, -1);
    EXPECT_EQ(G::TPFlag2, -1);
    EXPECT_EQ(G::Changed(), c.marks);
  }
}

// A move of the waypoint in the editor's form shows in the form what the move wrote (its place,
// and the elevation of the landout it took, over the elevation typed), and keeps every other
// field as the pilot typed it, Save Changes enabled.
TEST_F(WaypointGesture, AMoveShowsInTheEditorsFormWhatItWroteAndKeepsTheTyping) {
  G::Waypoints.Append(Waypoint("1", 100, 100));
  G::Waypoints.Append(Waypoint("2", 300, 100));
  WPEditor& e = WPEditor::instance();
  e.PopulateWPEditor();
  e.Update_WPRecord(0);
  G::landouts = {430, 370, 777};
  Tool("move");
  const auto move = [&](int row, QPoint from) {
    G::WPFlag = row;
    ASSERT_TRUE(gestures.MouseDown(from.x(), from.y()));
    gestures.MouseDrag(432, 366);
    gestures.MouseUp(432, 366);
  };
  e.WPName->setText("Renamed");
  e.WPElev->setText("999");
  move(1, {300, 100});  // another waypoint: the form keeps its own
  EXPECT_EQ(e.WPName->text(), "Renamed");
  EXPECT_EQ(e.WPElev->text(), "999");
  EXPECT_EQ(e.CurrentX, 100);
  move(0, {100, 100});
  EXPECT_EQ(e.WPElev->text(), "777");
  EXPECT_EQ(e.WPLat->text(), G::DMS(Numbers::Val(G::Waypoints.Cell(0, WPCol::Lat))));
  EXPECT_EQ(e.CurrentX, 430);
  EXPECT_EQ(e.CurrentY, 370);
  EXPECT_EQ(e.WPName->text(), "Renamed");
  EXPECT_TRUE(e.SaveButton->isEnabled());
  const QStringList moved = Row(0);
  e.SaveButton_Action();
  QStringList want = moved;
  want[WPCol::Name] = "Renamed";
  EXPECT_EQ(Row(0), want) << "the place and elevation the move gave, and the name typed";
  EXPECT_EQ(G::Waypoints.Cell(0, WPCol::MapX), "430");
  EXPECT_EQ(G::Waypoints.Cell(0, WPCol::Elevation), "777");
}

// A click with the move tool leaves the waypoint where it is: neither at the click nor on the
// target of an earlier gesture.
TEST_F(WaypointGesture, AMoveClickLeavesTheWaypointWhereItIs) {
  G::Waypoints.Append(Waypoint("1", 100, 100));
  G::landouts = {900, 900, 5};
  G::LFlag2 = 0;
  G::TPFlag2 = 0;
  G::WPFlag = 0;
  Tool("move");
  const QStringList before = Row(0);
  ASSERT_TRUE(gestures.MouseDown(103, 104));
  gestures.MouseUp(103, 104);
  EXPECT_EQ(Row(0), before);
  EXPECT_EQ(G::LFlag2, -1);
  EXPECT_EQ(G::TPFlag2, -1);
}

// A waypoint hidden after the hover found it is no longer under the pointer.
TEST_F(WaypointGesture, AHiddenWaypointIsNotPressed) {
  G::Waypoints.Append(Waypoint("1", 100, 100, "0"));
  for (const char* tool : {"move", "edit", "erase"}) {
    G::WPFlag = 0;
    Tool(tool);
    EXPECT_FALSE(gestures.MouseDown(100, 100)) << tool;
    EXPECT_EQ(G::Waypoints.RowCount(), 1) << tool;
  }
  // Shown, but the pointer left it without a hover: the same.
  G::Waypoints.SetCell(0, WPCol::Shown, "1");
  G::WPFlag = 0;
  Tool("move");
  EXPECT_FALSE(gestures.MouseDown(500, 100));
  G::WPFlag = 0;
  EXPECT_TRUE(gestures.MouseDown(113, 87));
}

// ---- Edit and Erase --------------------------------------------------------------------------------

TEST_F(WaypointGesture, EditOpensTheEditorOnExactlyThatWaypoint) {
  for (int i = 1; i <= 3; ++i) G::Waypoints.Append(Waypoint(QString::number(i), 100 * i, 100));
  WPEditor::instance().PopulateWPEditor();
  WPEditor::instance().SetListSelected(0, true);
  WPEditor::instance().DataTriangle->setChecked(false);
  WPEditor::instance().hide();
  G::WPFlag = 1;
  Tool("edit");
  EXPECT_TRUE(gestures.MouseDown(200, 100));
  WPEditor& e = *WPEditor::existing();
  EXPECT_TRUE(e.Visible());
  EXPECT_TRUE(e.DataTriangle->isChecked());
  ASSERT_EQ(e.ListCount(), 3);
  for (int l = 0; l < 3; ++l) EXPECT_EQ(e.ListSelected(l), l == 1) << l;
  EXPECT_EQ(e.WPName->text(), "WP 2");
  EXPECT_EQ(G::Waypoints.RowCount(), 3);
}

TEST_F(WaypointGesture, EraseDeletesOnceAndKeepsAHiddenEditorHidden) {
  for (int last : {0, 1}) {  // the middle row, then the last row
    SCOPED_TRACE(last);
    SetUp();
    for (int i = 1; i <= 3; ++i) G::Waypoints.Append(Waypoint(QString::number(i), 100 * i, 100));
    const int row = last ? 2 : 1;
    G::WPFlag = row;
    Tool("erase");
    const QPoint at(100 * (row + 1), 100);
    EXPECT_FALSE(gestures.MouseDown(at.x(), at.y()));
    ASSERT_EQ(G::Waypoints.RowCount(), 2);
    EXPECT_EQ(G::WPFlag, -1);
    EXPECT_TRUE(G::Changed());
    ASSERT_NE(WPEditor::existing(), nullptr);
    EXPECT_FALSE(WPEditor::existing()->Visible());
    // A double click: the second press finds nothing under the pointer.
    EXPECT_FALSE(gestures.MouseDown(at.x(), at.y()));
    EXPECT_EQ(G::Waypoints.RowCount(), 2);
  }
}
