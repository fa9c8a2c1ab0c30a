// The two altitude sheets: what they offer, what OK and Cancel do, and how they behave as
// windows.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <climits>

#include "PlanRig.h"
#include "canvas/AltitudeSheets.h"
#include "mainwindow/MainWindow.h"
#include "platform/KeyState.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace G = Global_vars;

namespace {

void Type(QLineEdit* field, const QString& text) {
  // Selecting everything first makes the key clicks replace the field's text rather than add to
  // it, as a user retyping the value would.
  field->selectAll();
  QTest::keyClicks(field, text);
}

}  // namespace

// ---- Window_alt ------------------------------------------------------------------------------

TEST(LandoutSheet, IsASmallUntitledSheetWithItsControlsInPlace) {
  Window_alt& s = Window_alt::instance();
  EXPECT_EQ(s.size(), QSize(300, 90));
  EXPECT_TRUE(s.windowTitle().isEmpty());
  EXPECT_EQ(s.StaticText1->text(), "Enter altitude (MSL) of Landout");
  EXPECT_EQ(s.StaticText1->geometry(), QRect(11, 19, 187, 20));
  EXPECT_EQ(s.EditField1->geometry(), QRect(210, 19, 67, 22));
  EXPECT_EQ(s.cancel_Button->geometry(), QRect(108, 50, 80, 20));
  EXPECT_EQ(s.PushButton1->geometry(), QRect(200, 50, 80, 20));
  EXPECT_TRUE(s.PushButton1->isDefault());
  EXPECT_EQ(&s, Window_alt::existing());
}

// xt and yt hold the press position and TurnAlt the offered altitude; OK is expected to append
// exactly these three numbers to landouts.
TEST(LandoutSheet, OffersTheAltitudeSelectedAndReturnAddsTheLandoutWhereThePressPutIt) {
  G::xt = 300;
  G::yt = 400;
  G::TurnAlt = 3500;
  AddTurnpoint("900", "900");
  G::TPFlag = 0;  // a turnpoint hovered at the press: the position is still the press's choice
  Window_alt& s = Window_alt::instance();
  s.ShowAt({50, 60});
  EXPECT_TRUE(s.isVisible());
  EXPECT_EQ(s.pos(), QPoint(50, 60));
  EXPECT_EQ(s.EditField1->text(), "3500");
  EXPECT_EQ(s.EditField1->selectedText(), "3500");
  // ShowAt uses up the offer: once TurnAlt is in the field it is reset to 0.
  EXPECT_EQ(G::TurnAlt, 0);
  EXPECT_TRUE(AltitudeSheetShown());
  // PushButton1 is the default button, so Return in the field acts as OK.
  QTest::keyClick(s.EditField1, Qt::Key_Return);
  // landouts is flat, three ints per landout: x, y, then altitude, here {300, 400, 3500}.
  EXPECT_EQ(G::landouts, (std::vector<int>{300, 400, 3500}));
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(G::Changed());
  EXPECT_FALSE(AltitudeSheetShown());
}

// One parsing case: the raw field text and the altitude the OK action is expected to store for it.
struct AltitudeCase {
  const char* typed;
  int altitude;
};
// Lets gtest name a failing case by its quoted text instead of printing raw bytes.
void PrintTo(const AltitudeCase& c, std::ostream* os) { *os << '"' << c.typed << '"'; }
class LandoutAltitude : public ::testing::TestWithParam<AltitudeCase> {};

// The size check of 3 needs landouts to be empty when each case starts, so that exactly one
// landout is present after OK and entry 2 is its altitude.
TEST_P(LandoutAltitude, IsTheLeadingNumberTruncated) {
  G::TurnAlt = 0;
  Window_alt& s = Window_alt::instance();
  s.ShowAt({0, 0});
  s.EditField1->setText(QString::fromLatin1(GetParam().typed));
  s.PushButton1_Action();
  ASSERT_EQ(G::landouts.size(), 3u);
  EXPECT_EQ(G::landouts[2], GetParam().altitude);
}

// Only the leading number counts: "812.6" is cut to 812 rather than rounded, a sign is kept, text
// before the digits gives 0, empty gives 0, and a value too large for int is clamped to INT_MAX.
INSTANTIATE_TEST_SUITE_P(Cases, LandoutAltitude,
                         ::testing::Values(AltitudeCase{"1250", 1250}, AltitudeCase{"", 0},
                                           AltitudeCase{"812.6", 812}, AltitudeCase{"-200", -200},
                                           AltitudeCase{"ft 900", 0}, AltitudeCase{"99999999999", INT_MAX}));

// Escape does nothing here; only Cancel or a window close hides the sheet, and neither adds a
// landout nor marks the plan changed.
TEST(LandoutSheet, CancelEscapeAndTheWindowManagersClose) {
  Window_alt& s = Window_alt::instance();
  G::TurnAlt = 1250;
  s.ShowAt({0, 0});
  Type(s.EditField1, "777");
  QTest::keyClick(s.EditField1, Qt::Key_Escape);
  EXPECT_TRUE(s.isVisible()) << "Escape is bound to nothing";
  s.cancel_Button_Action();
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(G::landouts.empty());
  EXPECT_FALSE(G::Changed());

  // A new offer before the next ShowAt must replace the "777" typed during the cancelled showing.
  G::TurnAlt = 42;
  s.ShowAt({0, 0});
  EXPECT_EQ(s.EditField1->text(), "42") << "the new offer, not what was typed before";
  // A close() from outside has to behave like Cancel and add no landout.
  s.close();
  EXPECT_FALSE(s.isVisible());
  EXPECT_TRUE(G::landouts.empty());
}

// The field is filled from the offer in ShowAt only, so activating the shown sheet again must keep
// what the user has typed.
TEST(LandoutSheet, FillsItsFieldOncePerShowing) {
  Window_alt& s = Window_alt::instance();
  G::TurnAlt = 3500;
  s.ShowAt({0, 0});
  Type(s.EditField1, "812");
  s.Activate();  // activated again while shown
  EXPECT_EQ(s.EditField1->text(), "812");
}

// ---- Window_alt1 -------------------------------------------------------------------------------

class TurnpointSheet : public ::testing::Test {
 protected:
  // FileUnchanged clears the changed mark, so each test's Changed() check sees only its own edits;
  // the presets reset the flight and task state, newtask included.
  void SetUp() override {
    MainWindow::instance();  // the canvas that draws the legs
    G::FlightPresets();
    G::FormatTaskPresets();
    G::FileUnchanged();
  }
  // The sheet is a singleton, so every test works on the same widget and its state carries over
  // between tests.
  Window_alt1& s = Window_alt1::instance();
  // One complete add: the press point goes in through xp and yp, OpenFor(false, -1) opens the
  // sheet for an add rather than an insert, and OK takes the typed text.
  void Add(int x, int y, const QString& typed) {
    G::xp = x;
    G::yp = y;
    s.OpenFor(false, -1);
    s.ShowAt({0, 0});
    s.EditField1->setText(typed);
    s.PushButton1_Action();
  }
};

TEST_F(TurnpointSheet, IsASmallUntitledSheetWithItsControlsInPlace) {
  EXPECT_EQ(s.size(), QSize(300, 90));
  EXPECT_EQ(s.StaticText1->text(), "Enter altitude (MSL) of Turnpoint");
  EXPECT_EQ(s.PushButton2->geometry(), QRect(102, 50, 80, 20));
  EXPECT_EQ(s.PushButton1->geometry(), QRect(200, 50, 80, 20));
  EXPECT_TRUE(s.PushButton1->isDefault());
}

// Column 0 is the turnpoint number, 2 the x, 4 the altitude and 5 the length of the leg from the
// row before.
TEST_F(TurnpointSheet, AddsTheStartThenLegsFromThePointBefore) {
  ASSERT_TRUE(G::newtask);
  Add(100, 100, "1");
  ASSERT_EQ(G::turnpoints.RowCount(), 1);
  EXPECT_EQ(G::turnpoints.Cell(0, 0), "1");
  EXPECT_EQ(G::turnpoints.Cell(0, 2), "100");
  EXPECT_EQ(G::turnpoints.Cell(0, 4), "1");
  EXPECT_EQ(G::turnpoints.Cell(0, 5), "0") << "the start's leg has no length";
  EXPECT_FALSE(G::newtask);
  EXPECT_EQ(std::pair(G::LastTPX, G::LastTPY), std::pair(100, 100));
  EXPECT_TRUE(G::Changed());

  Add(100, 1000, "-50");
  ASSERT_EQ(G::turnpoints.RowCount(), 2);
  EXPECT_EQ(G::turnpoints.Cell(1, 0), "2");
  EXPECT_EQ(G::turnpoints.Cell(1, 4), "-50");
  // The leg from (100, 100) to (100, 1000) has a nonzero length, so column 5 must be positive.
  EXPECT_GT(Numbers::Val(G::turnpoints.Cell(1, 5)), 0.0) << "the leg from the first point";
  EXPECT_EQ(std::pair(G::LastTPX, G::LastTPY), std::pair(100, 1000));

  // Text with no leading number is stored as altitude 0, as in the landout cases.
  Add(200, 200, "abc");
  EXPECT_EQ(G::turnpoints.Cell(2, 4), "0");
}

TEST_F(TurnpointSheet, OffersTheSnappedAltitude) {
  G::TurnAlt = 3500;
  s.OpenFor(false, -1);
  s.ShowAt({0, 0});
  EXPECT_EQ(s.EditField1->selectedText(), "3500");
  QTest::keyClick(s.EditField1, Qt::Key_Return);
  EXPECT_EQ(G::turnpoints.Cell(0, 4), "3500");
}

// Cancelling an add leaves the table empty: no row is kept and no change is marked.
TEST_F(TurnpointSheet, CancelAfterAnAddMarksNothing) {
  G::xp = G::yp = 10;
  s.OpenFor(false, -1);
  s.ShowAt({0, 0});
  s.PushButton2_Action();
  EXPECT_TRUE(G::turnpoints.Empty());
  EXPECT_FALSE(G::Changed());
  EXPECT_FALSE(s.isVisible());
}

// The x "150.5" of the middle row checks that OK after an insert rewrites column 4 only and leaves
// the fractional x text as it was.
TEST_F(TurnpointSheet, AfterAnInsertOkWritesTheAltitudeOnlyAndCancelRemovesTheRow) {
  AddTurnpoint("100", "100", "1");
  AddTurnpoint("150.5", "120", "1");  // opened by the insert
  AddTurnpoint("200", "100", "3");
  G::TPFlag = G::TPFlag2 = G::LFlag = G::LFlag2 = 0;
  s.OpenFor(true, 1);
  s.ShowAt({0, 0});
  // A tool lent meanwhile does not turn the insert into an add.
  G::CursorType = "Lupe";
  s.EditField1->setText("2500");
  s.PushButton1_Action();
  ASSERT_EQ(G::turnpoints.RowCount(), 3);
  EXPECT_EQ(G::turnpoints.Cell(1, 2), "150.5");
  EXPECT_EQ(G::turnpoints.Cell(1, 4), "2500");
  // After OK every hover and snap flag is expected to be released to -1.
  for (int i : {G::TPFlag, G::TPFlag2, G::LFlag, G::LFlag2}) EXPECT_EQ(i, -1);

  s.OpenFor(true, 1);
  s.ShowAt({0, 0});
  G::CursorType = "pointer";
  // Cancel after an insert removes row 1, so the old last row, with altitude "3", moves up to
  // index 1.
  s.PushButton2_Action();
  ASSERT_EQ(G::turnpoints.RowCount(), 2);
  EXPECT_EQ(G::turnpoints.Cell(1, 4), "3");
}

namespace {
struct HeldKeys : KeyState {
  bool l = false;
  bool KeyDown(int code) const override { return code == kLKey && l; }
  bool MouseDown() const override { return false; }
};
}  // namespace

// While a sheet is shown, CheckKeyDown must not lend a tool even with L held; once the sheet is
// hidden, the same check switches the cursor to "Lupe".
TEST_F(TurnpointSheet, HeldKeysLendNoToolWhileASheetIsShown) {
  HeldKeys keys;
  KeyState::Install(&keys);
  G::CursorType = "insert";
  keys.l = true;
  s.OpenFor(true, 0);
  s.ShowAt({0, 0});
  MainWindow::instance().CheckKeyDown_Action();
  EXPECT_EQ(G::CursorType, "insert");
  s.hide();
  MainWindow::instance().CheckKeyDown_Action();
  EXPECT_EQ(G::CursorType, "Lupe");
  // keys lives on the stack, so it has to be uninstalled before the test returns, or later tests
  // would read a dangling pointer.
  KeyState::Install(nullptr);
}
