// The held keys: L lends the loupe, the space bar the hand, and letting go gives the
// tool back; the key state itself comes from the application's events.
#include <QKeyEvent>
#include <QKeySequence>
#include <QTest>
#include <functional>
#include <QTimer>

#include "platform/KeyState.h"
#include "mainwindow/ToolsFixture.h"

using namespace tools_test;
namespace gv = Global_vars;

namespace {

struct FakeKeys : KeyState {
  bool l = false, space = false, mouse = false;
  bool KeyDown(int code) const override {
    return (code == kLKey && l) || (code == kSpaceBar && space);
  }
  bool MouseDown() const override { return mouse; }
};

const char* const kLHint = "Hold the 'L' key down to temporarily invoke the 'loupe' tool";
const char* const kSpaceHint =
    "Hold the SpaceBar down to temporarily invoke the 'Hand' tool for dragging the map.";

class HeldKeysTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    KeyState::Install(&keys);
  }
  void TearDown() override { KeyState::Install(nullptr); }

  // One tick with `held` ("L", "S", "LS" or "") and the mouse button.
  void Tick(const char* held, bool mouse = false) {
    const QByteArray h(held);
    keys.l = h.contains('L');
    keys.space = h.contains('S');
    keys.mouse = mouse;
    w->CheckKeyDown_Action();
  }
  FakeKeys keys;
};

struct Step {
  const char* held;
  bool mouse;
  const char* tool;  // CursorType after the tick
  bool keyOn;
  const char* hint;  // the hint line after the tick
};

}  // namespace

TEST_F(HeldKeysTest, TransitionsOfTheHeldKeys) {
  struct Case {
    const char* what;
    void (MainWindow::*start)();
    std::vector<Step> steps;
  };
  const char* kStart = "start";
  const Case cases[] = {
      {"L lends the loupe and gives the Add tool back",
       &MainWindow::SelectPointer,
       {{"L", false, "Lupe", true, kLHint},
        {"L", false, "Lupe", true, kLHint},
        {"", false, "pointer", false, kLHint},
        {"", false, "pointer", false, kLHint}}},
      {"L beats the space bar",
       &MainWindow::SelectDragScale,
       {{"LS", false, "Lupe", true, kLHint}, {"", false, "dragscale", false, kLHint}}},
      {"space, then L as well, then both up: the tool from before the space bar",
       &MainWindow::SelectErase,
       {{"S", false, "hand", true, kSpaceHint},
        {"LS", false, "Lupe", true, kLHint},
        {"S", false, "hand", true, kSpaceHint},
        {"", false, "erase", false, kSpaceHint}}},
      {"nothing while the button is down",
       &MainWindow::SelectMove,
       {{"L", true, "move", false, kStart},
        {"S", true, "move", false, kStart},
        {"L", false, "Lupe", true, kLHint},
        {"", true, "Lupe", true, kLHint},  // let go in the middle of a drag
        {"", false, "move", false, kLHint}}},
      {"L while the loupe is already chosen",
       &MainWindow::SelectLupe,
       {{"L", false, "Lupe", false, kStart}, {"", false, "Lupe", false, kStart}}},
      {"space while the hand is already chosen",
       &MainWindow::SelectHand,
       {{"S", false, "hand", false, kStart}, {"LS", false, "Lupe", true, kLHint},
        {"", false, "hand", false, kLHint}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gv::KeyOn = false;
    std::invoke(c.start, *w);
    w->Hint->setText(QString::fromLatin1(kStart));
    int n = 0;
    for (const Step& s : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++n));
      Tick(s.held, s.mouse);
      EXPECT_EQ(gv::CursorType, QString::fromLatin1(s.tool));
      EXPECT_EQ(gv::KeyOn, s.keyOn);
      EXPECT_EQ(w->Hint->text(), QString::fromLatin1(s.hint));
    }
  }
}

TEST_F(HeldKeysTest, LentToolsSetTheCanvasCursorAndTheButtons) {
  w->SelectPointer();
  w->ImageView1->setCursor(Qt::CrossCursor);
  Tick("S");
  EXPECT_EQ(w->ImageView1->cursor().shape(), Qt::OpenHandCursor);
  EXPECT_TRUE(ShowsPicture(w->handButton, "hand_sel"));
  EXPECT_TRUE(ShowsPicture(w->add_Button, "add"));
  Tick("");
  EXPECT_EQ(w->ImageView1->cursor().shape(), Qt::SizeAllCursor);
  EXPECT_TRUE(ShowsPicture(w->add_Button, "add_sel"));
  EXPECT_TRUE(ShowsPicture(w->handButton, "hand2"));
}

TEST_F(HeldKeysTest, ToolChosenWhileKeyHeldIsTheOneGivenBack) {
  w->SelectPointer();
  Tick("S");
  ASSERT_EQ(gv::CursorType, QStringLiteral("hand"));
  w->Move_button->click();  // ends the lending
  EXPECT_FALSE(gv::KeyOn);
  EXPECT_EQ(gv::CursorType, QStringLiteral("move"));
  Tick("S");  // the key is still down: the hand is lent again
  EXPECT_EQ(gv::CursorType, QStringLiteral("hand"));
  EXPECT_EQ(w->tempcursor, QStringLiteral("move"));
  Tick("");
  EXPECT_EQ(gv::CursorType, QStringLiteral("move"));
}

// A placement acts by its layer alone: a held key lends it no tool, so the toolbar never shows
// one the press does not use.
TEST_F(HeldKeysTest, KeysLendNoToolDuringAPlacement) {
  for (const int placement : {5, 6, 7}) {
    SCOPED_TRACE("placement " + std::to_string(placement));
    w->task_Button->click();
    w->Move_button->click();
    gv::BeginPlacement(placement);
    for (const char* held : {"L", "S", "LS", ""}) {
      Tick(held);
      EXPECT_EQ(gv::DrawMode, placement) << held;
      EXPECT_EQ(gv::CursorType, QStringLiteral("print")) << held;
      EXPECT_FALSE(gv::KeyOn) << held;
      EXPECT_EQ(SelectedTools(*w), QStringList{"move"}) << held;
    }
    gv::EndPlacement();
  }
}

TEST_F(ToolsTest, CheckKeyDownTicksEvery50msWhilePointerIsOverCanvas) {
  ASSERT_NE(w->CheckKeyDown, nullptr);
  EXPECT_EQ(w->CheckKeyDown->interval(), 50);
  EXPECT_FALSE(w->CheckKeyDown->isSingleShot());
  w->EnableCheckKeyDown(true);
  EXPECT_TRUE(w->CheckKeyDown->isActive());
  w->EnableCheckKeyDown(false);
  EXPECT_FALSE(w->CheckKeyDown->isActive());
}

// ---- the key state from events --------------------------------------------------------

TEST(KeyStateTest, FollowsKeyAndMouseEventsOfTheApplication) {
  QWidget target;
  KeyState& keys = KeyState::Get();
  EXPECT_FALSE(keys.KeyDown(KeyState::kLKey));

  QTest::keyPress(&target, Qt::Key_L);
  EXPECT_TRUE(keys.KeyDown(KeyState::kLKey));
  EXPECT_FALSE(keys.KeyDown(KeyState::kSpaceBar));
  QTest::keyPress(&target, Qt::Key_Space);
  EXPECT_TRUE(keys.KeyDown(KeyState::kSpaceBar));

  // Auto-repeat's releases do not let the key go.
  QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_L, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(&target, &repeatUp);
  EXPECT_TRUE(keys.KeyDown(KeyState::kLKey));

  QTest::keyRelease(&target, Qt::Key_L);
  EXPECT_FALSE(keys.KeyDown(KeyState::kLKey));
  EXPECT_TRUE(keys.KeyDown(KeyState::kSpaceBar));
  QTest::keyRelease(&target, Qt::Key_Space);
  EXPECT_FALSE(keys.KeyDown(KeyState::kSpaceBar));

  // A capital L is the same key.
  QTest::keyPress(&target, Qt::Key_L, Qt::ShiftModifier);
  EXPECT_TRUE(keys.KeyDown(KeyState::kLKey));

  EXPECT_FALSE(keys.MouseDown());
  QTest::mousePress(&target, Qt::LeftButton);
  EXPECT_TRUE(keys.MouseDown());
  QTest::mouseRelease(&target, Qt::LeftButton);
  EXPECT_FALSE(keys.MouseDown());

  // Leaving the application forgets what was held: its releases never come.
  QTest::keyPress(&target, Qt::Key_Space);
  QTest::mousePress(&target, Qt::LeftButton);
  QEvent leave(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &leave);
  EXPECT_FALSE(keys.KeyDown(KeyState::kLKey));
  EXPECT_FALSE(keys.KeyDown(KeyState::kSpaceBar));
  EXPECT_FALSE(keys.MouseDown());
}

// A key pressed with Ctrl, Alt or Meta is a shortcut's (Cmd+Shift+L is Legend Setup): it lends
// nothing, and letting it go gives nothing back. Shift alone makes no shortcut of the program's,
// and a capital L is still the L key.
TEST_F(ToolsTest, OnlyAKeyPressedAloneOrWithShiftLendsItsTool) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers with;
    const char* lent;  // nullptr: nothing
  };
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  const Case cases[] = {
      {Qt::Key_L, Qt::NoModifier, "Lupe"},         {Qt::Key_L, Qt::ShiftModifier, "Lupe"},
      {Qt::Key_L, Qt::ControlModifier, nullptr},   {Qt::Key_L, Qt::AltModifier, nullptr},
      {Qt::Key_L, Qt::MetaModifier, nullptr},      {Qt::Key_L, ctrlShift, nullptr},
      {Qt::Key_Space, Qt::NoModifier, "hand"},     {Qt::Key_Space, Qt::ShiftModifier, "hand"},
      {Qt::Key_Space, Qt::ControlModifier, nullptr}, {Qt::Key_Space, Qt::AltModifier, nullptr},
      {Qt::Key_Space, Qt::MetaModifier, nullptr},
  };
  QWidget target;
  for (const Case& c : cases) {
    SCOPED_TRACE(QKeySequence(int(c.with) | c.key).toString().toStdString());
    w->SelectPointer();
    w->Hint->setText(QStringLiteral("start"));
    QTest::keyPress(&target, c.key, c.with);
    w->CheckKeyDown_Action();
    EXPECT_EQ(Global_vars::CursorType, QString::fromLatin1(c.lent ? c.lent : "pointer"));
    EXPECT_EQ(Global_vars::KeyOn, c.lent != nullptr);
    if (!c.lent) EXPECT_EQ(w->Hint->text(), "start");
    // The modifiers go first, then the key.
    QTest::keyRelease(&target, c.key, Qt::NoModifier);
    w->CheckKeyDown_Action();
    EXPECT_EQ(Global_vars::CursorType, QStringLiteral("pointer"));
    EXPECT_FALSE(Global_vars::KeyOn);
    if (!c.lent) EXPECT_EQ(w->Hint->text(), "start");
  }
}

TEST_F(ToolsTest, HeldSpaceBarOverTheWindowLendsTheHand) {
  w->SelectPointer();
  QTest::keyPress(w->ImageView1, Qt::Key_Space);
  w->CheckKeyDown_Action();
  EXPECT_EQ(Global_vars::CursorType, QStringLiteral("hand"));
  QTest::keyRelease(w->ImageView1, Qt::Key_Space);
  w->CheckKeyDown_Action();
  EXPECT_EQ(Global_vars::CursorType, QStringLiteral("pointer"));
}
