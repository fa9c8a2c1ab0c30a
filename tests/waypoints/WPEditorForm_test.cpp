// The waypoint editor's record form: loading a waypoint, the change check, Save Changes and
// Cancel, and a form whose waypoint has gone.
#include <QKeySequence>
#include <QTest>

#include "WPEditorFixture.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;
using namespace wptest;

namespace {
// A user style, ID 101, with the look of Row().
void AddUserStyle() {
  QStringList s = WPStyle.BlankRow();
  const char* cells[21] = {"101", "Mine", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0",
                           "1", "&h000000", "14", "30", "45", "10", "4", "&h38B7CD"};
  for (int c = 0; c < 21; ++c) s[c] = cells[c];
  WPStyle.Append(s);
}

WPEditor& EditorOn(int line) {
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(line);
  return e;
}
}  // namespace

TEST(WPEditorForm, LoadsCategoriesRunwaysAndFlags) {
  FormatWPPresets();
  struct Case { const char* category; int entry; bool runway; };
  const Case cases[] = {{"0", 0, false}, {"", 0, false}, {"18", 0, false}, {"2", 1, false},
                        {"3", 2, true},  {"4", 3, true}, {"5", 4, true},   {"6", 5, true}, {"7", 6, false}};
  for (const Case& c : cases) {
    QStringList r = Row(1, "A");
    r[8] = "12";
    r[9] = "3000";
    Reset({r, Row(2, "B")});
    WPEditor& e = WPEditor::instance();
    e.Update_WPList();
    Waypoints.SetCell(0, 7, c.category);  // after the list's repair
    e.Update_WPRecord(0);
    EXPECT_EQ(e.PopupWPType->currentIndex(), c.entry) << c.category;
    EXPECT_EQ(e.RWHead->isVisibleTo(e.DataBox), c.runway) << c.category;
    EXPECT_EQ(e.StaticText10->isVisibleTo(e.DataBox), c.runway) << c.category;
    EXPECT_EQ(Waypoints.Cell(0, 7), c.category);  // the load leaves the cell alone
    // The next waypoint has no runway: its empty texts replace the previous ones.
    e.Update_WPRecord(1);
    EXPECT_EQ(e.RWHead->text(), "");
    EXPECT_EQ(e.RWLen->text(), "");
    e.PopupWPType->setCurrentIndex(2);
    EXPECT_TRUE(e.RWHead->isVisibleTo(e.DataBox));
    EXPECT_EQ(e.RWHead->text(), "");
  }
}

TEST(WPEditorForm, CoordinatesAndTypeFlagsLoadAndSaveAsGroups) {
  FormatWPPresets();
  QStringList r = Row(1, "A");
  r[15] = "1";
  r[16] = "0";
  r[18] = "1";
  r[19] = "0";
  r[20] = "0";
  r[0] = "12.0";  // IDs compare as numbers
  Reset({r});
  FileUnchanged();
  WPEditor& e = WPEditor::instance();
  ASSERT_EQ(e.ListCell(0, 5), "12.0");
  EXPECT_EQ(e.WPName->text(), "A");
  // One box ticked for a group with either flag set; loading it writes nothing.
  EXPECT_TRUE(e.CLat->isChecked());
  EXPECT_TRUE(e.CType->isChecked());
  EXPECT_EQ(Waypoints.Cell(0, 16), "0");
  EXPECT_FALSE(Changed()) << "looking at a waypoint is no change";
  EXPECT_FALSE(e.SaveButton->isEnabled());
  e.WPName->setText("B");
  e.SaveButton_Action();
  // The boxes the pilot left alone leave their groups as stored.
  for (int c : {15, 18}) EXPECT_EQ(Waypoints.Cell(0, c), "1") << c;
  for (int c : {16, 19, 20}) EXPECT_EQ(Waypoints.Cell(0, c), "0") << c;
  EXPECT_TRUE(Changed());
  // Unticked, each box is one comparison and saves its whole group.
  e.CLat->setChecked(false);
  EXPECT_TRUE(e.SaveButton->isEnabled());
  e.CType->setChecked(false);
  e.SaveButton_Action();
  for (int c : {15, 16, 18, 19, 20}) EXPECT_EQ(Waypoints.Cell(0, c), "0") << c;
}

TEST(WPEditorForm, ALookUnlikeItsStyleStaysAndSaveStaysDisabled) {
  FormatWPPresets();
  QStringList r = Row(1, "A");
  r[27] = "1";  // "Approved Landing Site": size 15, green box; the waypoint's own differ
  Reset({r});
  WPEditor& e = WPEditor::instance();
  EXPECT_EQ(e.StylePop->currentText(), "Approved Landing Site");
  EXPECT_EQ(e.pts->text(), "14");
  EXPECT_EQ(Numbers::ColorText(e.BoxSwatch->FillColor()), "&h38B7CD");
  EXPECT_FALSE(e.CElev->isChecked());
  EXPECT_FALSE(e.SaveButton->isEnabled());
}

TEST(WPEditorForm, TextSizeArrows) {
  FormatWPPresets();
  Reset({Row(1, "A")});
  WPEditor& e = WPEditor::instance();
  struct Case { const char* from; bool up; const char* to; };
  const Case cases[] = {{"10", true, "10.5"}, {"5", false, "5"},  {"3", false, "5"},
                        {"", false, "5"},     {"", true, "0.5"},   {"998", true, "998.5"}};
  for (const Case& c : cases) {
    e.pts->setText(c.from);
    if (c.up) e.UpArrow->click();
    else e.DownArrow->click();
    EXPECT_EQ(e.pts->text(), c.to) << c.from;
  }
  // The arrows' text raises the field's own change event: the form differs now.
  EXPECT_TRUE(e.SaveButton->isEnabled());
}

TEST(WPEditorForm, ColourWells) {
  FormatWPPresets();
  Reset({Row(1, "A")});
  WPEditor& e = WPEditor::instance();
  e.CurrentAngle = 90;  // an edit no event reported
  {
    ScriptedUi ui;
    ui.ExpectColor(std::nullopt);
    e.TextSwatch_MouseDown();
  }
  EXPECT_EQ(Numbers::ColorText(e.TextSwatch->FillColor()), "&h000000");
  EXPECT_TRUE(e.SaveButton->isEnabled());  // the check ran
  e.CurrentAngle = 45;
  {
    ScriptedUi ui;
    ui.ExpectColor(QColor(255, 0, 0));
    e.BoxSwatch_MouseDown();
  }
  e.SaveButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 34), "&hFF0000");
}

// A press on either well opens the colour picker with its prompt, on the well's colour.
TEST(WPEditorForm, ColourWellsOpenThePickerOnTheirColour) {
  FormatWPPresets();
  QStringList r = Row(1, "A");
  r[28] = "&h0000FF";  // text
  r[34] = "&hFF8000";  // box
  Reset({r});
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(0);
  const struct {
    ColorWell* well;
    QColor colour;
  } cases[] = {{e.TextSwatch, QColor(0, 0, 255)}, {e.BoxSwatch, QColor(255, 128, 0)}};
  for (const auto& c : cases) {
    ScriptedUi ui;
    ui.ExpectColor(std::nullopt);
    QTest::mouseClick(c.well, Qt::LeftButton);
    EXPECT_EQ(ui.colorPrompts, QStringList{"Choose a color"}) << c.well->objectName().toStdString();
    EXPECT_EQ(ui.colorStarts, QList<QColor>{c.colour}) << c.well->objectName().toStdString();
  }
}

TEST(WPEditorForm, ChangeCheck) {
  FormatWPPresets();
  Reset({Row(1, "alpha")});
  WPEditor& e = WPEditor::instance();
  // Letter case alone is an edit, and typed back it is none.
  e.WPName->setText("Alpha");
  EXPECT_TRUE(e.SaveButton->isEnabled());
  e.WPName->setText("alpha");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  // A runway field the category hides is no edit.
  e.RWHead->setText("12");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  // An edit undone disables Save again.
  e.WPElev->setText("5001");
  EXPECT_TRUE(e.SaveButton->isEnabled());
  EXPECT_TRUE(e.SaveButton->isDefault());
  e.WPElev->setText("500");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  EXPECT_FALSE(e.SaveButton->isDefault());
  // Saving stores the new case; runway texts only for a runway category.
  e.WPElev->setText("501");
  e.WPName->setText("Alpha");
  e.SaveButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 1), "Alpha");
  EXPECT_EQ(Waypoints.Cell(0, 8), "");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  EXPECT_TRUE(Graphics_Changed);

  // An imported waypoint, with no country and a latitude finer than the form's seconds: an
  // undone edit leaves Save disabled, and a save of another field keeps both as stored.
  QStringList imported = Row(2, "Imported");
  imported[3] = "";
  imported[4] = "36.89305";
  Reset({imported});
  e.PopulateWPEditor();
  e.WPName->setText("Importedx");
  e.WPName->setText("Imported");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  e.WPElev->setText("501");
  e.SaveButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 3), "");
  EXPECT_EQ(Waypoints.Cell(0, 4), "36.89305");
  EXPECT_EQ(Waypoints.Cell(0, 24), "100") << "the chart point of an unmoved place";
}

TEST(WPEditorForm, SaveWritesTheFormAndKeepsOnMap) {
  FormatWPPresets();
  QStringList r = Row(1, "A");
  r[7] = "3";
  r[8] = "12";
  r[9] = "3000";
  Reset({r});
  WPEditor& e = WPEditor::instance();
  int refreshed = 0;
  Services::RefreshCanvas = [&] { ++refreshed; };
  e.WPLat->setText("38:5:0");
  e.RWLen->setText("3100");
  e.SaveButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 4), Numbers::Str(38 + 5 / 60.0));
  EXPECT_EQ(Waypoints.Cell(0, 8), "12");
  EXPECT_EQ(Waypoints.Cell(0, 9), "3100");
  EXPECT_EQ(Waypoints.Cell(0, 23), "1");
  EXPECT_EQ(Waypoints.Cell(0, 27), "0");
  EXPECT_EQ(refreshed, 1);
  EXPECT_EQ(e.ListCell(0, 2), "38:05:00");
  Services::RefreshCanvas = nullptr;
}

TEST(WPEditorForm, StyleOnSave) {
  FormatWPPresets();
  AddUserStyle();
  QStringList builtIn = Row(1, "Built");
  builtIn[27] = "4";  // "Turnpoint Only"
  for (int c : {28, 29, 32, 33, 34}) builtIn[c] = WPStyle.Cell(4, c == 28 ? 14 : c == 29 ? 15 : c - 14);
  QStringList user = Row(2, "User");
  user[27] = "101";
  Reset({builtIn, user, Row(3, "Plain")});
  WPEditor& e = WPEditor::instance();

  // No Style: the look may change freely, no question.
  e.Update_WPRecord(2);
  e.CElev->setChecked(true);
  EXPECT_FALSE(e.SChanged);
  EXPECT_FALSE(e.SaveStyle->isEnabled());
  {
    ScriptedUi ui;
    e.SaveButton_Action();
  }
  EXPECT_EQ(Waypoints.Cell(2, 17), "1");

  // A built-in style edited: one message, and the waypoint leaves its style.
  e.Update_WPRecord(0);
  ASSERT_EQ(e.StylePop->currentText(), "Turnpoint Only");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  e.CElev->setChecked(true);
  EXPECT_TRUE(e.SChanged);
  EXPECT_FALSE(e.SaveStyle->isEnabled());
  {
    ScriptedUi ui;
    ui.ExpectMessage(
        "The style of this waypoint will be changed to 'No Style' because built-in styles cannot be edited.");
    e.SaveButton_Action();
    EXPECT_EQ(ui.messages.size(), 1);
  }
  EXPECT_EQ(Waypoints.Cell(0, 27), "0");
  EXPECT_EQ(Waypoints.Cell(0, 17), "1");

  // A user style edited: Cancel writes nothing and leaves Save enabled.
  e.Update_WPRecord(1);
  ASSERT_EQ(e.StylePop->currentText(), "Mine");
  e.pts->setText("20");
  EXPECT_TRUE(e.SaveStyle->isEnabled());
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Alternate, "update all waypoints with this style'?");
    e.SaveButton_Action();
  }
  EXPECT_EQ(Waypoints.Cell(1, 29), "14");
  EXPECT_TRUE(e.SaveButton->isEnabled());
  // ... this point only: style "0", the menu shows "No Style".
  {
    ScriptedUi ui;
    ui.ExpectThreeButton(Ui::Button::Cancel);
    e.SaveButton_Action();
  }
  EXPECT_EQ(Waypoints.Cell(1, 29), "20");
  EXPECT_EQ(Waypoints.Cell(1, 27), "0");
  EXPECT_EQ(e.StylePop->currentIndex(), 0);
  EXPECT_FALSE(e.SaveStyle->isEnabled());
}

TEST(WPEditorForm, AStyleGoneFromTheTableCountsAsNoStyle) {
  FormatWPPresets();
  AddUserStyle();
  QStringList r = Row(1, "A");
  r[27] = "101";
  Reset({r});
  WPEditor& e = WPEditor::instance();
  ASSERT_EQ(e.StylePop->currentText(), "Mine");
  WPStyle.RemoveRow(7);  // the menus are stale now
  e.pts->setText("20");
  EXPECT_FALSE(e.SChanged);
  EXPECT_FALSE(e.SaveStyle->isEnabled());
  ScriptedUi ui;
  e.SaveButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 27), "0");
  EXPECT_EQ(Waypoints.Cell(0, 29), "20");
}

TEST(WPEditorForm, CancelReloadsTheListedWaypointOnly) {
  FormatWPPresets();
  Reset({Row(1, "A"), Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(1);
  e.WPName->setText("edited");
  EXPECT_TRUE(e.SaveButton->isEnabled());
  e.CancelButton->click();
  EXPECT_EQ(e.WPName->text(), "B");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  // No longer listed: Cancel only disables Save.
  e.WPName->setText("edited");
  Waypoints.SetCell(1, 23, "0");
  e.Update_WPList();
  e.CancelButton_Action();
  EXPECT_EQ(e.WPName->text(), "edited");
  EXPECT_FALSE(e.SaveButton->isEnabled());
}

TEST(WPEditorForm, CancelReloadsAWaypointWithAFractionalID) {
  FormatWPPresets();
  QStringList r = Row(2, "B");
  r[0] = "12.5";  // a document may hold such an ID
  Reset({Row(1, "A"), r});
  WPEditor& e = EditorOn(1);
  ASSERT_EQ(e.WPName->text(), "B");
  e.WPName->setText("edited");
  e.CancelButton->click();
  EXPECT_EQ(e.WPName->text(), "B");
  EXPECT_FALSE(e.SaveButton->isEnabled());
  EXPECT_EQ(Waypoints.Cell(1, 1), "B");
}

TEST(WPEditorForm, AFormWhoseWaypointIsGoneWritesNothing) {
  FormatWPPresets();
  Reset({Row(1, "A"), Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.show();
  e.Update_WPRecord(1);
  e.WPName->setText("edited");

  // The form's waypoint removed: its row now names nothing.
  Waypoints.RemoveRow(1);
  e.WaypointsRemoved();
  e.SaveButton_Action();
  EXPECT_EQ(Waypoints.RowCount(), 1);
  EXPECT_EQ(Waypoints.Cell(0, 1), "A");
  EXPECT_EQ(e.WPName->text(), "");

  // Another plan opened while the editor is shown: the same IDs, another table.
  e.Update_WPRecord(0);
  e.WPName->setText("edited");
  EraseWaypoints();
  Waypoints.Append(Row(1, "New plan"));
  e.DataBox->setEnabled(true);
  e.Update_WPList();  // the reader's refresh
  EXPECT_EQ(e.WPName->text(), "");
  e.WPName->setText("typed");
  e.SaveButton_Action();
  e.CancelButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 1), "New plan");

  // Every waypoint off the map: nothing is loaded, nothing is saved.
  e.close();
  QStringList off = Row(1, "Off");
  off[23] = "0";
  Reset({off});
  WPEditor& f = WPEditor::instance();
  EXPECT_EQ(f.ListCount(), 0);
  EXPECT_TRUE(f.DataBox->isEnabled());
  EXPECT_EQ(f.WPName->text(), "");
  f.WPName->setText("typed");
  f.SaveButton_Action();
  EXPECT_EQ(Waypoints.Cell(0, 1), "Off");
}

TEST(WPEditorForm, AMoveOnTheChartShowsTheFormsWaypointWhereItWent) {
  FormatWPPresets();
  Reset({Row(1, "A"), Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(1);
  Waypoints.SetCell(0, 24, "500");
  e.WaypointMoved(0);
  EXPECT_EQ(e.CurrentX, 100);
  Waypoints.SetCell(1, 4, "37.25");
  Waypoints.SetCell(1, 24, "700");
  e.WaypointMoved(1);
  EXPECT_EQ(e.CurrentX, 700);
  EXPECT_EQ(e.WPLat->text(), "37:15:00");
}

// The "999" masks judge each key against the text the field holds, whatever text the program put
// there: a refused key leaves it exactly as it was, with no message and nothing to save.
TEST(WPEditorForm, TheNumberMasksRefuseAKeyWhateverTextTheProgramPutThere) {
  FormatWPPresets();
  ScriptedUi ui;
  struct Case {
    const char* field;
    const char* loaded;  // the waypoint's cell, as the record load puts it into the field
    int caret;           // -1: at the end
    Qt::Key key;
    const char* after;
    bool save;
  };
  const Case cases[] = {
      {"WPCode", "12", -1, Qt::Key_A, "12", false},
      {"WPCode", "12", 0, Qt::Key_A, "12", false},
      {"WPCode", "123", -1, Qt::Key_4, "123", false},
      {"WPCode", "", -1, Qt::Key_A, "", false},
      {"WPCode", "1000", -1, Qt::Key_A, "1000", false},
      {"WPCode", "1000", -1, Qt::Key_5, "1000", false},
      {"WPCode", "12", -1, Qt::Key_3, "123", true},
      {"WPCode", "12345", -1, Qt::Key_Backspace, "1234", true},
      {"RWHead", "270", -1, Qt::Key_A, "270", false},
      {"RWHead", "2700", 0, Qt::Key_1, "2700", false},
      {"pts", "14", -1, Qt::Key_A, "14", false},
      {"pts", "14", 0, Qt::Key_A, "14", false},
      {"pts", "10.5", -1, Qt::Key_A, "10.5", false},
      {"pts", "10.5", -1, Qt::Key_5, "10.5", false},
      {"pts", "10.5", -1, Qt::Key_Period, "10.5", false},
      {"pts", "14", -1, Qt::Key_Period, "14.", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " \"" + c.loaded + "\" + " + QKeySequence(c.key).toString().toStdString());
    QStringList r = Row(1, "A");
    r[7] = "3";  // a runway category: the runway fields show
    r[2] = "7";
    r[8] = "90";
    r[29] = "14";
    const int column = QString(c.field) == "WPCode" ? 2 : QString(c.field) == "RWHead" ? 8 : 29;
    r[column] = c.loaded;
    Reset({r});
    WPEditor& e = WPEditor::instance();
    e.Update_WPList();
    e.Update_WPRecord(0);
    auto* f = e.findChild<QLineEdit*>(c.field);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->text(), c.loaded);
    ASSERT_FALSE(e.SaveButton->isEnabled());
    f->setCursorPosition(c.caret < 0 ? int(f->text().size()) : c.caret);
    QTest::keyClick(f, c.key);
    EXPECT_EQ(f->text().toStdString(), c.after);
    EXPECT_EQ(e.SaveButton->isEnabled(), c.save);
    EXPECT_TRUE(ui.messages.isEmpty()) << "the editor says nothing of a refused key";
  }
}
