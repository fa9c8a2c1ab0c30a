// Save Changes in the waypoint editor writes what the pilot edited and keeps every other value
// as stored: the demo plan's own waypoints, with latitudes finer than the form's seconds, no
// country, and runway texts on a category that shows no runway fields. A runway edit is saved
// like any other, typing outlasts a move of its waypoint on the chart, and a coordinate saved
// takes the waypoint on the chart to its new place, where it is drawn and pressed.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "app/Tovrin.h"
#include "canvas/ChartPoints.h"
#include "state/Documents.h"
#include "state/Services.h"
#include "state/WPTables.h"
#include "support/DemoPlanFixture.h"
#include "support/PilotMouse.h"
#include "waypoints/WPEditor.h"

namespace G = Global_vars;
using Numbers::Val;

namespace {

int RowNamed(const QString& name) {
  for (int r = 0; r < G::Waypoints.RowCount(); ++r)
    if (G::Waypoints.Cell(r, WPCol::Name) == name) return r;
  return -1;
}

// The editor open on the waypoint of that name, picked in its list and opened with Edit.
WPEditor& EditorOn(const QString& name) {
  Tovrin::instance().WindowWayPointEditor();
  WPEditor& e = *WPEditor::existing();
  e.UnselectAll();
  for (int l = 0; l < e.ListCount(); ++l)
    if (e.ListCell(l, 1) == name) e.SetListSelected(l, true);
  e.EditButton->click();
  return e;
}

// The pilot selects the whole field and types `text` over it.
void TypeOver(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClicks(field, text);
}

// The chart composed afresh, as the next paint shows it.
QImage Composed() {
  G::Graphics_Changed = true;
  MainWindow::instance().ImageView1->Refresh(false);
  return G::MapScaled.copy();
}

// What the composition shows where the icon of row would lie were it at chart point p.
QImage IconBox(const QImage& composed, int row, QPointF p) {
  const QSize icon = WPTables::IconPictures(G::Waypoints.Cell(row, WPCol::Icon))[0].size();
  const double sf = G::scale_factor;
  QRectF box(0, 0, icon.width() * sf, icon.height() * sf);
  box.moveCenter(p * sf);
  return composed.copy(box.toAlignedRect());
}

// With the editor on another waypoint, the pilot presses the Edit tool at chart point p, the
// pointer come from elsewhere: the name of the waypoint the editor then shows.
std::string EditPressAt(QPointF p) {
  EditorOn("Christensen");
  MainWindow& mw = MainWindow::instance();
  mw.SelectWP();
  mw.SelectEdit();
  const QPoint at = ChartPoints::CanvasPoint(p.x(), p.y());
  Send(QEvent::MouseMove, at + QPoint(250, 250), Qt::NoButton, Qt::NoButton);
  Click(at);
  return WPEditor::existing()->WPName->text().toStdString();
}

}  // namespace

// A field typed over with the text it shows is no edit: Save Changes stays disabled, and a save
// all the same writes the plan as it was. An edit writes that field alone.
TEST_F(DemoPlanOnScreen, WaypointEditorSavesOnlyWhatThePilotEdited) {
  struct Case {
    const char* waypoint;
    const char* what;
    const char* field;  // the field's name in the form
    const char* typed;  // nullptr: the text the field shows
    int column;         // the one cell that changes, -1 for none
  };
  const Case cases[] = {
      {"3Sisters", "elevation over itself", "WPElev", nullptr, -1},
      {"3Sisters", "latitude over itself", "WPLat", nullptr, -1},
      {"3Sisters", "longitude over itself", "WPLong", nullptr, -1},
      {"3Sisters", "elevation", "WPElev", "2800", WPCol::Elevation},
      // Letter case alone: the pilot tidies the capitals of an imported name.
      {"3Sisters", "name in capitals", "WPName", "3SISTERS", WPCol::Name},
      {"Christensen", "elevation over itself", "WPElev", nullptr, -1},
      {"Christensen", "name", "WPName", "Christensen Ranch", WPCol::Name},
      {"Bikle", "latitude over itself", "WPLat", nullptr, -1},
      {"Bikle", "elevation", "WPElev", "1021", WPCol::Elevation},
      // An outlanding field shows its runway: a runway edit alone is kept like any other.
      {"Bikle", "runway heading over itself", "RWHead", nullptr, -1},
      {"Bikle", "runway heading", "RWHead", "130", WPCol::RunwayHeading},
      {"Bikle", "runway length", "RWLen", "1140.0m", WPCol::RunwayLength},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.waypoint) + ", " + c.what);
    const int row = RowNamed(c.waypoint);
    ASSERT_GE(row, 0);
    WPEditor& e = EditorOn(c.waypoint);
    ASSERT_EQ(e.WPName->text(), c.waypoint);
    const QStringList plan = G::PlanLines();
    const QStringList stored = G::Waypoints.rows[size_t(row)];
    QLineEdit* field = e.findChild<QLineEdit*>(c.field);
    ASSERT_TRUE(field && field->isVisible());
    TypeOver(field, c.typed ? QString::fromUtf8(c.typed) : field->text());
    EXPECT_EQ(e.SaveButton->isEnabled(), c.column >= 0);
    // The pilot's click where Save Changes is enabled; a save all the same where it is not.
    if (e.SaveButton->isEnabled()) e.SaveButton->click();
    else e.SaveButton_Action();
    QStringList want = stored;
    if (c.column >= 0) want[c.column] = QString::fromUtf8(c.typed);
    EXPECT_EQ(G::Waypoints.rows[size_t(row)], want);
    if (c.column < 0) EXPECT_TRUE(G::PlanLines() == plan) << "the plan as it was";
    EXPECT_FALSE(e.SaveButton->isEnabled());
  }
}

// The pilot types into the form, then moves that very waypoint on the chart with the Move tool:
// the form shows the new place and keeps the typing, Save Changes stays enabled, and Save keeps
// the place the move gave and what was typed.
TEST_F(DemoPlanOnScreen, AMoveOfTheWaypointInTheFormKeepsWhatThePilotTyped) {
  using Numbers::Val;
  const int row = RowNamed("3Sisters");
  ASSERT_GE(row, 0);
  WPEditor& e = EditorOn("3Sisters");
  TypeOver(e.WPElev, "2800");
  TypeOver(e.descrip, "Three peaks");
  ASSERT_TRUE(e.SaveButton->isEnabled());

  MainWindow& m = MainWindow::instance();
  m.SelectWP();
  m.SelectMove();
  const QStringList stored = G::Waypoints.rows[size_t(row)];
  const double x = Val(stored[WPCol::MapX]), y = Val(stored[WPCol::MapY]);
  Services::SetScrollValues(int(x - 250 / G::scale_factor), int(y - 200 / G::scale_factor));
  const QPointF at = OnCanvas(x, y);
  Send(QEvent::MouseMove, at + QPointF(250, 250), Qt::NoButton, Qt::NoButton);
  Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(G::WPFlag, row);
  Gesture(at, at + QPointF(40, 0));

  const QStringList moved = G::Waypoints.rows[size_t(row)];
  ASSERT_NE(moved[WPCol::MapX], stored[WPCol::MapX]) << "the waypoint moved";
  ASSERT_EQ(moved[WPCol::Elevation], stored[WPCol::Elevation]) << "onto free chart";
  EXPECT_EQ(e.WPLat->text(), G::DMS(Val(moved[WPCol::Lat])));
  EXPECT_EQ(e.WPLong->text(), G::DMS(Val(moved[WPCol::Long])));
  EXPECT_EQ(e.WPElev->text(), "2800");
  EXPECT_EQ(e.descrip->text(), "Three peaks");
  EXPECT_EQ(e.WPName->text(), "3Sisters");
  ASSERT_TRUE(e.SaveButton->isEnabled());
  e.SaveButton->click();
  QStringList want = moved;
  want[WPCol::Elevation] = "2800";
  want[WPCol::Description] = "Three peaks";
  EXPECT_EQ(G::Waypoints.rows[size_t(row)], want);
  EXPECT_FALSE(e.SaveButton->isEnabled());
}

// A new latitude alone, and a new longitude alone, saved in the editor: the waypoint is drawn at
// the chart point of its new place, and a press of the Edit tool there finds it; at its old
// place, neither.
TEST_F(DemoPlanOnScreen, ACoordinateSavedAloneMovesTheWaypointOnTheChart) {
  struct Case {
    const char* what;
    QLineEdit* WPEditor::*field;
    int column;
    double by;  // degrees: some 200 chart pixels, towards the middle of the chart
  };
  const Case cases[] = {{"latitude", &WPEditor::WPLat, WPCol::Lat, 0.15},
                        {"longitude", &WPEditor::WPLong, WPCol::Long, -0.2}};
  MainWindow& mw = MainWindow::instance();
  const int row = RowNamed("3Sisters");
  ASSERT_GE(row, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QPointF before(Val(G::Waypoints.Cell(row, WPCol::MapX)), Val(G::Waypoints.Cell(row, WPCol::MapY)));
    WPEditor& e = EditorOn("3Sisters");
    TypeOver(e.*c.field, G::DMS(Val(G::Waypoints.Cell(row, c.column)) + c.by));
    e.SaveButton->click();
    G::LatLong_to_XY(Val(G::Waypoints.Cell(row, WPCol::Lat)), Val(G::Waypoints.Cell(row, WPCol::Long)));
    const QPointF after(G::Map_X, G::Map_Y);
    ASSERT_GT(QLineF(before, after).length(), 150) << "the new place well clear of the old";

    // Drawn: the chart with the waypoint against the chart without it.
    const QImage with = Composed();
    G::Waypoints.SetCell(row, WPCol::Shown, "0");
    const QImage without = Composed();
    G::Waypoints.SetCell(row, WPCol::Shown, "1");
    Composed();
    EXPECT_TRUE(IconBox(with, row, after) != IconBox(without, row, after)) << "drawn at its new place";
    EXPECT_TRUE(IconBox(with, row, before) == IconBox(without, row, before)) << "gone from its old place";

    // Pressed: a press at the old place finds nothing, one at the new place finds it.
    const QPointF middle = (before + after) / 2;
    Services::SetScrollValues(int(middle.x()) - 800, int(middle.y()) - 600);
    for (const QPointF p : {before, after})
      ASSERT_TRUE(mw.ImageView1->rect().contains(ChartPoints::CanvasPoint(p.x(), p.y())));
    EXPECT_EQ(EditPressAt(before), "Christensen") << "nothing found at its old place";
    EXPECT_EQ(EditPressAt(after), "3Sisters") << "found at its new place";
  }
}
