// The legend palette: its fields, Show Legend, Apply, Reset, Locate, activation and position.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "canvas/ImageView.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "state/Global_vars.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// Each case starts with the main window open, no palette alive, flight and legend presets
// restored, mode 1, the Monterey_Bay map, an Untitled document marked unchanged, and canvas
// refreshes and ring draws counted rather than done.
class LegendPalette : public ::testing::Test {
 protected:
  void SetUp() override {
    // As in the program: the main window is open (it places a palette of its own), and
    // each case starts from a palette that it reaches first.
    MainWindow::instance();
    // After a close, existing() returns null (the Locate case shows it), so instance() then builds
    // a fresh palette that loads its fields from the presets set below instead of keeping another
    // case's typing.
    if (LegendWindow* w = LegendWindow::existing()) w->close();
    G::FlightPresets();
    G::LegendPresets();
    G::mode = 1;
    G::MapFileName = QStringLiteral("Monterey_Bay.jpg");
    G::DocFileName = QStringLiteral("Untitled");
    G::FileUnchanged();
    // The lambdas capture this, so TearDown clears both services before the fixture is destroyed;
    // otherwise a later caller would reach a dead fixture.
    Services::RefreshCanvas = [this] { ++refreshes; };
    Services::DrawRing = [this] { ++rings; };
  }
  void TearDown() override {
    Services::RefreshCanvas = nullptr;
    Services::DrawRing = nullptr;
  }
  // No expectation is ever set on it, so any dialog shown during a case is unexpected.
  ScriptedUi ui;  // no dialog is expected anywhere here
  int refreshes = 0;
  int rings = 0;
};

}  // namespace

TEST_F(LegendPalette, OpensHiddenWithTheFieldsAndLabelsFilled) {
  G::MapTitle = QStringLiteral("Hollister 300");
  LegendWindow& w = LegendWindow::instance();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Map Legend Setup");
  // The palette's form size is fixed.
  EXPECT_EQ(w.size(), QSize(449, 438));
  EXPECT_EQ(w.mapTitlefield->text(), "Hollister 300");
  EXPECT_EQ(w.authorfield->text(), "Your Name Here");
  EXPECT_EQ(w.NotesField->toPlainText(), "Pilot Notes: ");
  // The map label shows the map file name without its .jpg extension.
  EXPECT_EQ(w.mapname->text(), "Map: Monterey_Bay");
  EXPECT_EQ(w.filename->text(), "File: Untitled");
  EXPECT_EQ(w.CirclingText->text(), "Circling Time: 20%");
  EXPECT_TRUE(w.MapTypeText->text().startsWith("Altitude Contours Mapping: "));
  // Apply starts disabled because nothing has been typed since the fields were loaded.
  EXPECT_FALSE(w.UpdateButton->isEnabled());
  // While the palette lives, instance() returns the same object.
  EXPECT_EQ(&LegendWindow::instance(), &w);
  EXPECT_EQ(w.findChild<QPushButton*>("PushButton1")->text(), "Locate");
}

TEST_F(LegendPalette, UpdateLegendWritesLabelsAlwaysAndThePictureOnlyWhileOn) {
  MainWindow::instance().UpdateLegend();
  // While the legend is off, no picture has been built, so G::L stays a null image.
  EXPECT_TRUE(G::L.isNull());  // off: no picture yet
  G::LegendOn = true;
  MainWindow::instance().UpdateLegend();
  // 670 wide matches the LegendWidth preset that the main window test checks.
  ASSERT_EQ(G::L.size(), QSize(670, 396));
  const QImage before = G::L;

  // Off again: the labels follow the settings, the picture stays as it was.
  G::LegendOn = false;
  G::wind_vel = 12;
  G::mode = 3;
  MainWindow::instance().UpdateLegend();
  LegendWindow& w = LegendWindow::instance();
  EXPECT_EQ(w.Wndspdtext->text(), "Wind Speed: 12 kts");
  EXPECT_TRUE(w.MapTypeText->text().startsWith("Altitude Contours Mapping: "));  // mode 3 keeps it
  // An equal cacheKey shows that G::L was neither reassigned nor drawn into while the legend was
  // off.
  EXPECT_EQ(G::L.cacheKey(), before.cacheKey());
}

TEST_F(LegendPalette, TypingEnablesApplyAndApplyCommits) {
  LegendWindow& w = LegendWindow::instance();
  w.mapTitlefield->selectAll();
  QTest::keyClicks(w.mapTitlefield, "Pinnacles");
  EXPECT_TRUE(w.UpdateButton->isEnabled());
  // Typing only enables Apply: the title keeps its preset and the document stays unchanged until
  // Apply is clicked.
  EXPECT_EQ(G::MapTitle, "Tovrin X-Country Planner");  // nothing committed yet
  EXPECT_FALSE(G::Changed());

  // Apply is disabled by hand so the notes edit is seen to enable it on its own.
  w.UpdateButton->setEnabled(false);
  w.NotesField->moveCursor(QTextCursor::End);
  QTest::keyClicks(w.NotesField, "Watch the sea breeze.");
  EXPECT_TRUE(w.UpdateButton->isEnabled());

  // With the legend on, Apply also rebuilds the legend picture, so its size can be checked
  // afterwards.
  G::LegendOn = true;
  w.UpdateButton->click();
  EXPECT_FALSE(w.UpdateButton->isEnabled());
  EXPECT_TRUE(G::Changed());
  EXPECT_EQ(G::MapTitle, "Pinnacles");
  EXPECT_EQ(G::PilotNotes, "Pilot Notes: Watch the sea breeze.");
  EXPECT_EQ(G::L.size(), QSize(670, 396));
  // Exactly one ring draw and one refresh: Apply rebuilds the map a single time.
  EXPECT_EQ(rings, 1);  // RebuildMap in ring mode 1
  EXPECT_EQ(refreshes, 1);
}

// Each click of Show Legend flips G::LegendOn, enables Apply and marks the document changed, yet
// neither click refreshes the canvas.
TEST_F(LegendPalette, ShowLegendActsAtOnceWithoutRedrawing) {
  LegendWindow& w = LegendWindow::instance();
  w.CheckBox1->click();
  EXPECT_TRUE(G::LegendOn);
  EXPECT_TRUE(w.UpdateButton->isEnabled());
  EXPECT_TRUE(G::Changed()) << "the switch is the plan's";
  G::FileUnchanged();
  w.CheckBox1->click();
  EXPECT_FALSE(G::LegendOn);
  EXPECT_EQ(refreshes, 0);
  EXPECT_TRUE(G::Changed());
}

TEST_F(LegendPalette, ResetKeepsOnOffAndPosition) {
  G::LegendOn = true;
  G::legendLeft = 4321;
  G::LegendTop = 1234;
  G::MapTitle = QStringLiteral("Old title");
  G::PilotName = QStringLiteral("Old name");
  // An old date, so the check below shows that Reset stamps today's date.
  G::ModifiedDate = QDateTime(QDate(2001, 2, 3), QTime(4, 5));
  LegendWindow& w = LegendWindow::instance();
  w.PushButton2->click();
  EXPECT_TRUE(G::LegendOn);
  EXPECT_EQ(G::legendLeft, 4321);
  EXPECT_EQ(G::LegendTop, 1234);
  EXPECT_EQ(G::MapTitle, "Tovrin X-Country Planner");
  EXPECT_EQ(G::PilotName, "Your Name Here");
  EXPECT_EQ(G::ModifiedDate.date(), QDate::currentDate());
  EXPECT_EQ(w.mapTitlefield->text(), "Tovrin X-Country Planner");
  EXPECT_EQ(w.authorfield->text(), "Your Name Here");
  EXPECT_TRUE(w.UpdateButton->isEnabled());
  EXPECT_TRUE(G::Changed()) << "the preset texts and date are the plan's now";
  EXPECT_EQ(refreshes, 0);

  // Run again with the legend off to show that Reset keeps the off state as well.
  G::LegendOn = false;
  w.PushButton2->click();
  EXPECT_FALSE(G::LegendOn);
}

// Locate saves the current mode and cursor in lastmode and LastCursor, switches to mode 6 with the
// "print" cursor, commits the typed fields without Apply, switches the legend on, builds its
// picture and closes the palette.
TEST_F(LegendPalette, LocateStartsThePlacementAndCloses) {
  G::DrawMode = 3;
  G::CursorType = QStringLiteral("move");
  LegendWindow& w = LegendWindow::instance();
  w.mapTitlefield->setText(QStringLiteral("Typed, not applied"));
  w.PushButton1->click();
  EXPECT_EQ(G::DrawMode, 6);
  EXPECT_EQ(G::CursorType, "print");
  EXPECT_EQ(G::lastmode, 3);
  EXPECT_EQ(G::LastCursor, "move");
  EXPECT_TRUE(G::Changed());
  EXPECT_TRUE(G::LegendOn);
  EXPECT_TRUE(w.CheckBox1->isChecked());
  EXPECT_FALSE(w.UpdateButton->isEnabled());
  EXPECT_EQ(G::MapTitle, "Typed, not applied");
  EXPECT_EQ(G::L.size(), QSize(670, 396));
  EXPECT_EQ(LegendWindow::existing(), nullptr);  // closed
  EXPECT_EQ(G::legendLeft, 100);                 // the release places it, not Locate
  EXPECT_EQ(G::LegendTop, 100);

  // Reaching it again makes a new palette, hidden, loaded from the settings.
  LegendWindow& again = LegendWindow::instance();
  EXPECT_NE(&again, &w);
  EXPECT_FALSE(again.isVisible());
  EXPECT_EQ(again.mapTitlefield->text(), "Typed, not applied");
  EXPECT_FALSE(again.UpdateButton->isEnabled());
}

// If a placement (mode 5, 6 or 7) is already under way, Locate leaves lastmode and LastCursor
// alone, so the end of the placement still returns to mode 2 and "hand" and not to a placement
// mode.
TEST_F(LegendPalette, LocateDuringAPlacementKeepsTheToolToReturnTo) {
  struct Case {
    int drawMode;
    const char* cursor;
  };
  for (const Case c : {Case{5, "print"}, Case{6, "print"}, Case{7, "print"}}) {
    G::DrawMode = c.drawMode;
    G::CursorType = QString::fromUtf8(c.cursor);
    G::lastmode = 2;
    G::LastCursor = QStringLiteral("hand");
    LegendWindow::instance().PushButton1->click();
    EXPECT_EQ(G::DrawMode, 6) << c.drawMode;
    EXPECT_EQ(G::lastmode, 2) << c.drawMode;
    EXPECT_EQ(G::LastCursor, "hand") << c.drawMode;
  }
}

// Locate draws the red outline on the real canvas where the legend stands before any release moves
// it.
TEST_F(LegendPalette, LocateOutlinesTheLegendWhereItStandsNow) {
  QImage white(3000, 2000, QImage::Format_RGB32);
  white.fill(Qt::white);
  G::map = white;
  G::MapScaled = white.scaled(1500, 1000);
  G::MapBuffer = G::MapScaled;
  G::W = 3000;
  G::H = 2000;
  G::Scale_Changed = G::Graphics_Changed = false;
  G::scale_factor = 0.5;
  G::dX = 20;
  G::dY = 10;
  ImageView* canvas = MainWindow::instance().ImageView1;
  ASSERT_NE(canvas, nullptr);
  canvas->resize(800, 600);
  LegendWindow::instance().PushButton1->click();
  const QImage shot = canvas->grab().toImage();
  const QRgb red = qRgb(255, 0, 40);
  // (100 - 20) * 0.5 = 40, (100 - 10) * 0.5 = 45; 335 x 198 at zoom 0.5.
  EXPECT_EQ(shot.pixel(40, 45), red);
  // The legend is 670 x 396, so at zoom 0.5 it is 335 x 198; its last outline pixel is at (40 +
  // 334, 45 + 197) and the pixels just outside both corners are not red.
  EXPECT_EQ(shot.pixel(40 + 334, 45 + 197), red);
  EXPECT_NE(shot.pixel(39, 44), red);
  EXPECT_NE(shot.pixel(40 + 335, 45 + 198), red);
}

// Activate reloads the fields from the settings, so unapplied typing is lost, and moves the
// palette to LWLeft, LWTop.
TEST_F(LegendPalette, ActivateDropsUnappliedEditsAndGoesToItsPlace) {
  LegendWindow& w = LegendWindow::instance();
  w.mapTitlefield->setText(QStringLiteral("Unapplied"));
  G::LegendOn = true;
  G::LWLeft = 210;
  G::LWTop = 160;
  w.Activate();
  EXPECT_EQ(w.mapTitlefield->text(), "Tovrin X-Country Planner");
  EXPECT_TRUE(w.CheckBox1->isChecked());
  EXPECT_FALSE(w.UpdateButton->isEnabled());
  EXPECT_EQ(w.pos(), QPoint(210, 160));
  EXPECT_EQ(G::L.size(), QSize(670, 396));
}

TEST_F(LegendPalette, MovesAreRemembered) {
  // 150 is the top the main window gives the palette when it opens.
  EXPECT_EQ(G::LWTop, 150);  // the main window's placement at its opening
  LegendWindow& w = LegendWindow::instance();
  w.move(300, 150);  // as the main window places it
  EXPECT_EQ(G::LWLeft, 300);
  EXPECT_EQ(G::LWTop, 150);
  // Deactivate leaves the remembered position as the last move set it.
  w.Deactivate();
  EXPECT_EQ(G::LWLeft, 300);
  EXPECT_EQ(G::LWTop, 150);
}

// Wind from 360 degrees at 60 kts, a cruise speed of 100 and an arrival altitude of 1500 give long
// label texts; each label must show its whole text within its width and end inside the palette.
TEST_F(LegendPalette, FigureLabelsShowTheirWholeTextInsideTheWindow) {
  G::wind_dir = 360;
  G::wind_vel = 60;
  G::CruiseSpeed = 100;
  G::arrival_alt = 1500;
  MainWindow::instance().UpdateLegend();
  LegendWindow& w = LegendWindow::instance();
  for (QLabel* l : {w.ArrivalText, w.Wndspdtext, w.windDirText, w.BestLDtext, w.CruiseSpdText,
                    w.CirclingText}) {
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    EXPECT_LE(l->geometry().right(), w.width() - 1) << l->objectName().toStdString();
  }
}
