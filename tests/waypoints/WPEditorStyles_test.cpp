// The editor's style menus: filling them, choosing a style for the form, applying one to the
// selected waypoints, saving a user style and creating one, with their dialogs.
#include <QFile>
#include <QTest>

#include "WPEditorFixture.h"
#include "app/Tovrin.h"
#include "platform/TextFile.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "state/Services.h"
#include "state/WPTables.h"
#include "support/ScriptedUi.h"
#include "waypoints/StyleDialogs.h"

using namespace Global_vars;
using namespace wptest;

namespace {
// A user style with the given ID and name and a look unlike every built-in one.
int AddUserStyle(const QString& id, const QString& name) {
  // Starts from the style table's blank row and overwrites its first 21 cells; any later cells
  // keep what BlankRow gives them.
  QStringList s = WPStyle.BlankRow();
  // Column 15 is the text size and 16 and 17 the style's own distance and angle, as the save test
  // checks. Size 11 and the rest are set so that a waypoint or form that takes this look can be
  // told apart from every built-in style.
  const char* cells[21] = {"", "", "0", "1", "0", "1", "1", "1", "0", "0", "0", "1", "0",
                           "1", "&h102030", "11", "77", "88", "22", "6", "&hA0B0C0"};
  for (int c = 0; c < 21; ++c) s[c] = cells[c];
  // ID and name are set after the loop, because the loop writes empty strings into cells 0 and 1.
  s[0] = id;
  s[1] = name;
  // Callers use the returned value as the style's row in WPStyle, as in WPStyle.Cell(s, 15).
  return WPStyle.Append(s);
}

// Keeps the item texts in menu order, so one comparison checks both the menu's contents and their
// order.
QStringList Names(const QComboBox* c) {
  QStringList out;
  for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
  return out;
}

// The pilot's choice in a menu.
void Choose(QComboBox* c, int entry) {
  // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice. The
  // helper emits it itself so the editor's handler runs as it would for the pilot's pick.
  c->setCurrentIndex(entry);
  emit c->activated(entry);
}

// The label columns a style gives a waypoint.
const int kLook[] = {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 27, 28, 29, 32, 33, 34};

// For its lifetime, counts each canvas refresh the editor asks for. The destructor clears the
// hook, so later code never calls a lambda that holds a destroyed Counter.
struct Counter {
  int refreshed = 0;
  Counter() { Services::RefreshCanvas = [this] { ++refreshed; }; }
  ~Counter() { Services::RefreshCanvas = nullptr; }
};
}  // namespace

// StylePopIndex maps each menu entry to a style ID. For the seven built-ins, entry and ID are
// equal.
TEST(WPEditorStyles, MenusListTheStylesAndAFillChangesNothing) {
  FormatWPPresets();
  WPEditor& e = WPEditor::instance();
  e.FillStylePop();
  const QStringList builtIn = {"No Style",      "Approved Landing Site", "Possible Landing Site", "Unlandable",
                               "Turnpoint Only", "Informational",        "Control Point Only"};
  EXPECT_EQ(Names(e.StylePop), builtIn);
  EXPECT_EQ(Names(e.MultiStylePop), builtIn);
  EXPECT_EQ(StylePopIndex, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

  AddUserStyle("101", "Ridge");
  // The ID text "250.0" is read as the number 250 in StylePopIndex.
  AddUserStyle("250.0", "Wave");
  QStringList look = Row(1, "A");
  // Column 27 holds the waypoint's style ID. The rest of Row's look stays as Row made it, so it
  // differs from the Informational style.
  look[27] = "5";  // Informational, with a look of its own
  Reset({look, Row(2, "B"), Row(3, "C")});
  e.PopulateWPEditor();
  EXPECT_EQ(Names(e.StylePop).mid(7), (QStringList{"Ridge", "Wave"}));
  EXPECT_EQ(StylePopIndex[7], 101);
  EXPECT_EQ(StylePopIndex[8], 250);

  // Rows selected, the form loaded and both menus elsewhere: a fill touches none of it.
  e.Update_WPRecord(0);
  ASSERT_EQ(e.StylePop->currentText(), "Informational");
  Choose(e.MultiStylePop, 8);
  for (int l = 0; l < e.ListCount(); ++l) e.SetListSelected(l, true);
  // Snapshots the rows and the list's style column, so the checks below can show that the refill
  // wrote nothing.
  const auto rows = Waypoints.rows;
  const QStringList styles = ListColumn(e, 6);
  FileUnchanged();
  e.FillStylePop();
  EXPECT_EQ(Waypoints.rows, rows);
  EXPECT_EQ(ListColumn(e, 6), styles);
  // After a refill both menus show entry 0, and the multi-style choice goes back to ID 0. The
  // loaded form's own values, such as size 14 and CCode, stay as they were.
  EXPECT_EQ(e.StylePop->currentIndex(), 0);
  EXPECT_EQ(e.MultiStylePop->currentIndex(), 0);
  EXPECT_EQ(e.pts->text(), "14");
  EXPECT_TRUE(e.CCode->isChecked());
  EXPECT_FALSE(Changed());
  EXPECT_EQ(e.MultiStyleID(), 0);
}

// Loading a waypoint whose style is Informational selects that style in the menu but keeps the
// row's own size, flags and icon. Row 1 is loaded first so that row 0 is loaded over a filled
// form.
TEST(WPEditorStyles, ALoadedWaypointKeepsItsOwnLook) {
  FormatWPPresets();
  QStringList r = Row(1, "A");
  r[27] = "5";  // Informational shows coordinates in size 12; this one does not
  Reset({r, Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(1);
  e.Update_WPRecord(0);
  EXPECT_EQ(e.StylePop->currentText(), "Informational");
  EXPECT_EQ(e.pts->text(), "14");
  EXPECT_FALSE(e.CLat->isChecked());
  EXPECT_EQ(e.CurrentIcon, 10);
  EXPECT_FALSE(e.SaveButton->isEnabled());
}

// Checks that choosing a style changes only the form. The rows and the plan's changed mark stay as
// they were until Save Changes.
TEST(WPEditorStyles, ChoosingAStyleLoadsItIntoTheForm) {
  FormatWPPresets();
  Reset({Row(1, "A")});
  WPEditor& e = WPEditor::instance();
  e.CurrentWPPad = 40;
  e.CurrentAngle = 200;
  FileUnchanged();
  const auto rows = Waypoints.rows;

  // "No Style" changes nothing.
  e.pts->setText("20");
  // Typing a new size is an edit, so Save Changes is already on before any style is chosen.
  ASSERT_TRUE(e.SaveButton->isEnabled());
  Choose(e.StylePop, 0);
  EXPECT_EQ(e.pts->text(), "20");
  EXPECT_TRUE(e.SaveButton->isEnabled());

  // Informational has every label flag on, size 12, icon 9 and frame 3. Distance and angle are not
  // part of what a choice loads.
  Choose(e.StylePop, 5);  // Informational
  EXPECT_TRUE(e.CName->isChecked());
  EXPECT_TRUE(e.CCode->isChecked());
  EXPECT_TRUE(e.CLat->isChecked());
  EXPECT_TRUE(e.CElev->isChecked());
  EXPECT_TRUE(e.CType->isChecked());
  EXPECT_TRUE(e.CFreq->isChecked());
  EXPECT_TRUE(e.CDescrip->isChecked());
  EXPECT_EQ(Numbers::ColorText(e.TextSwatch->FillColor()), "&h000000");
  EXPECT_EQ(Numbers::ColorText(e.BoxSwatch->FillColor()), "&hF2F4EA");
  EXPECT_EQ(e.pts->text(), "12");
  EXPECT_EQ(e.CurrentIcon, 9);
  EXPECT_EQ(e.CurrentFrame, 3);
  EXPECT_EQ(e.CurrentWPPad, 40);  // the waypoint's own distance and angle
  EXPECT_EQ(e.CurrentAngle, 200);
  // A built-in style can't be saved, so SaveStyle stays off and SChanged is false right after the
  // load.
  EXPECT_FALSE(e.SaveStyle->isEnabled());
  EXPECT_FALSE(e.SChanged);
  EXPECT_TRUE(e.SaveButton->isEnabled());
  EXPECT_TRUE(e.SaveButton->isDefault());
  EXPECT_EQ(Waypoints.rows, rows);
  EXPECT_FALSE(Changed());

  // The size is kept as "13.5" rather than rounded.
  Choose(e.StylePop, 6);  // Control Point Only: a half-point size as it stands
  EXPECT_EQ(e.pts->text(), "13.5");
  EXPECT_FALSE(e.CName->isChecked());
}

// The form holds row 3 while rows 0, 2 and 4 are selected. This shows that restyling the selection
// leaves the form alone.
TEST(WPEditorStyles, MultiStylePopRestylesTheSelectedWaypoints) {
  FormatWPPresets();
  Reset({Row(1, "A"), Row(2, "B"), Row(3, "C"), Row(4, "D"), Row(5, "E")});
  for (int r = 0; r < 5; ++r) {
    // Each row gets its own distance (30) and angle (31), so the checks can show that restyling
    // keeps them.
    Waypoints.SetCell(r, 30, QString::number(10 + r));
    Waypoints.SetCell(r, 31, QString::number(100 + r));
  }
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(3);
  Counter counter;
  const auto before = Waypoints.rows;

  // Three rows, the form's waypoint not among them.
  for (int l : {0, 2, 4}) e.SetListSelected(l, true);
  e.WPName->setText("edited");
  FileUnchanged();
  Choose(e.MultiStylePop, 5);  // Informational
  for (int r : {0, 2, 4}) {
    for (int c : kLook) {
      // Maps a look column to its style column. For example, 33 maps to 19 (the frame) and 28 to
      // 14.
      const int sc = c <= 22 ? c - 10 : c == 27 ? 0 : c == 28 ? 14 : c == 29 ? 15 : c - 14;
      EXPECT_EQ(Waypoints.Cell(r, c), WPStyle.Cell(5, sc)) << r << "," << c;
    }
    // Name, ID, the columns 23–25 and the distance and angle are kept.
    for (int c : {0, 1, 23, 24, 25, 30, 31}) EXPECT_EQ(Waypoints.Cell(r, c), before[size_t(r)][c]) << r << "," << c;
  }
  for (int r : {1, 3}) EXPECT_EQ(Waypoints.rows[size_t(r)], before[size_t(r)]);
  EXPECT_EQ(ListColumn(e, 6), (QStringList{"Informational", "No Style", "Informational", "No Style", "Informational"}));
  EXPECT_TRUE(Changed());
  EXPECT_TRUE(Graphics_Changed);
  // One refresh for the whole restyle, not one per row.
  EXPECT_EQ(counter.refreshed, 1);
  EXPECT_EQ(e.WPName->text(), "edited");  // the form was not reloaded
  for (int l : {0, 2, 4}) EXPECT_TRUE(e.ListSelected(l));

  // "No Style" on the form's waypoint gives it style 0's look and reloads the form.
  QStringList look = Row(6, "F");
  for (int c = 12; c <= 22; ++c) look[c] = "1";
  look[27] = "6";
  look[28] = "&h123456";
  look[29] = "9";
  look[32] = "1";
  look[33] = "8";
  look[34] = "&h654321";
  Waypoints.Append(look);
  e.Update_WPList();
  e.Update_WPRecord(5);
  e.SetListSelected(5, true);
  // Style 0 is applied to the form's own waypoint. Because that waypoint is selected, the form
  // reloads it: StylePop goes to 0, the frame to 4 and Save Changes turns off.
  Choose(e.MultiStylePop, 0);
  const QStringList& w = Waypoints.rows[5];
  EXPECT_EQ(w.mid(12, 11), (QStringList{"1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(w[27], "0");
  EXPECT_EQ(w[28], "&h000000");
  EXPECT_EQ(w[29], "14");
  EXPECT_EQ(w[32], "10");
  EXPECT_EQ(w[33], "4");
  EXPECT_EQ(w[34], "&h38B7CD");
  EXPECT_EQ(e.StylePop->currentIndex(), 0);
  EXPECT_FALSE(e.CDescrip->isChecked());
  EXPECT_EQ(e.CurrentFrame, 4);
  EXPECT_FALSE(e.SaveButton->isEnabled());

  // No selection: nothing applied, nothing marked, the chart still redrawn.
  e.UnselectAll();
  FileUnchanged();
  Graphics_Changed = false;
  const auto now = Waypoints.rows;
  // With nothing selected, no row changes and the plan is not marked. The count goes from 1 to 3:
  // one refresh for the "No Style" choice above and one for this choice.
  Choose(e.MultiStylePop, 3);
  EXPECT_EQ(Waypoints.rows, now);
  EXPECT_FALSE(Changed());
  EXPECT_TRUE(Graphics_Changed);
  EXPECT_EQ(counter.refreshed, 3);
  // The chosen ID is kept even though no row took it.
  EXPECT_EQ(e.MultiStyleID(), 3);  // and new waypoints take it
}

// Deleting style row 7 after the menus were filled leaves entry 7 in both menus naming a style
// that is gone.
TEST(WPEditorStyles, AnEntryWhoseStyleIsGoneIsIgnored) {
  FormatWPPresets();
  AddUserStyle("101", "Ridge");
  Reset({Row(1, "A"), Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.SetListSelected(0, true);
  WPStyle.RemoveRow(7);  // the menus are stale
  const auto rows = Waypoints.rows;
  const QString size = e.pts->text();
  Choose(e.MultiStylePop, 7);
  Choose(e.StylePop, 7);
  EXPECT_EQ(Waypoints.rows, rows);
  EXPECT_EQ(e.pts->text(), size);
  // The stale choice does not change the multi-style ID either.
  EXPECT_EQ(e.MultiStyleID(), 0);
  e.SaveCurStyleAs("Ridge");
  // Saving under the vanished style's name adds no row: the table stays at the seven built-ins.
  EXPECT_EQ(WPStyle.RowCount(), 7);
}

TEST(WPEditorStyles, OpeningADocumentRefillsTheMenusOfAHiddenEditor) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  // The demo plan with one user style of its own.
  const QString doc = dir.plan;
  {
    QFile f(doc);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("<wpstyle>\t300\tThermal\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t&h000000\t14\t\t\t10\t4\t&hFFFFFF\t\t\t\t\n");
  }
  // The services are installed before the open. The editor is built but hidden, and it already
  // lists the user style Ridge.
  Tovrin::InstallServices();
  FormatWPPresets();
  AddUserStyle("101", "Ridge");
  Reset({Row(1, "A")});
  WPEditor& e = WPEditor::instance();
  ASSERT_FALSE(e.isVisible());
  ASSERT_EQ(Names(e.MultiStylePop).last(), "Ridge");
  {
    // The ScriptedUi is scoped so that it answers only the dialogs raised while the file opens.
    ScriptedUi ui;
    ASSERT_TRUE(OpenFile(doc));
  }
  // After the open, Ridge is gone and the document's Thermal follows the built-ins in both menus.
  EXPECT_EQ(Names(e.StylePop).mid(7), QStringList{"Thermal"});
  EXPECT_EQ(Names(e.MultiStylePop).mid(7), QStringList{"Thermal"});
  EXPECT_EQ(StylePopIndex.back(), 300);

  // A style created in it is saved with it, after the document's own; built-in ones are not.
  e.PopulateWPEditor();
  e.BevelButton4->click();
  NewStyle* d = NewStyle::existing();
  ASSERT_NE(d, nullptr);
  d->StyleName->setText("Sea breeze");
  d->create->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return NewStyle::existing() == nullptr; }, 3000));
  // The new style takes ID 301, one past the document's 300.
  ASSERT_EQ(WPStyle.Cell(8, 0), "301");
  {
    ScriptedUi ui;
    ASSERT_TRUE(WriteFile("save"));
  }
  QStringList lines;
  ASSERT_TRUE(TextFile::ReadLines(doc, &lines));
  QStringList ids;
  for (const QString& l : lines)
    if (l.startsWith("<wpstyle>")) ids << l.section('\t', 1, 2);
  EXPECT_EQ(ids, (QStringList{"300\tThermal", "301\tSea breeze"}));
}

// Rows 0–2 use Ridge (101), row 2 is unlisted, row 3 uses Wave (102) and row 4 has no style. Every
// styled row has distance 55 and angle 66.
TEST(WPEditorStyles, SavingAUserStyleRestylesItsWaypoints) {
  FormatWPPresets();
  const int s = AddUserStyle("101", "Ridge");
  AddUserStyle("102", "Wave");
  QStringList a = Row(1, "A"), b = Row(2, "B"), off = Row(3, "Off"), wave = Row(4, "W");
  a[27] = b[27] = off[27] = "101";
  off[23] = "0";  // not listed
  wave[27] = "102";
  for (QStringList* r : {&a, &b, &off, &wave}) {
    (*r)[30] = "55";
    (*r)[31] = "66";
  }
  Reset({a, b, off, wave, Row(5, "Plain")});
  for (int r : {0, 1, 2}) WPTables::ApplyStyle(r, 101);
  WPTables::ApplyStyle(3, 102);
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(0);
  ASSERT_EQ(e.StylePop->currentText(), "Ridge");
  const int entry = e.StylePop->currentIndex();

  e.pts->setText("18.5");
  e.CDescrip->setChecked(true);
  e.CurrentFrame = 2;
  // ShowWPChange compares the edited form with Ridge. The new size, description flag and frame
  // make them differ, which turns SaveStyle on.
  e.ShowWPChange();
  ASSERT_TRUE(e.SaveStyle->isEnabled());
  const auto before = Waypoints.rows;

  // Save This Style: the dialog offers the name; Cancel changes nothing.
  FileUnchanged();
  e.SaveStyle->click();
  UpdateStyle* d = UpdateStyle::existing();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Create New Waypoint Style");
  EXPECT_EQ(d->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(d->StyleName->text(), "Ridge");
  EXPECT_TRUE(d->SaveStyleButton->isDefault());
  EXPECT_EQ(d->StaticText1->text(),
            "Saving changes updates all waypoints with this style.  Style name can be changed below if desired.");
  d->cancel->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return UpdateStyle::existing() == nullptr; }, 3000));
  EXPECT_EQ(Waypoints.rows, before);
  EXPECT_EQ(WPStyle.Cell(s, 15), "11");
  EXPECT_FALSE(Changed());

  // Renamed and saved.
  WPStyle.SetCell(s, 4, "1");
  WPStyle.SetCell(s, 13, "true");
  Counter counter;
  e.SaveStyle->click();
  d = UpdateStyle::existing();
  ASSERT_NE(d, nullptr);
  d->StyleName->setText("Ridge lift");
  d->SaveStyleButton->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return UpdateStyle::existing() == nullptr; }, 3000));
  EXPECT_EQ(WPStyle.Cell(s, 0), "101");
  EXPECT_EQ(WPStyle.Cell(s, 1), "Ridge lift");
  EXPECT_EQ(WPStyle.Cell(s, 4), "0");
  EXPECT_EQ(WPStyle.Cell(s, 13), "1");
  EXPECT_EQ(WPStyle.Cell(s, 12), "1");
  EXPECT_EQ(WPStyle.Cell(s, 15), "18.5");
  EXPECT_EQ(WPStyle.Cell(s, 19), "2");
  // The form's distance and angle are not written over the style's own 77 and 88.
  EXPECT_EQ(WPStyle.Cell(s, 16), "77");  // the style's own distance and angle
  EXPECT_EQ(WPStyle.Cell(s, 17), "88");
  EXPECT_EQ(e.StylePop->currentIndex(), entry);
  EXPECT_EQ(e.StylePop->currentText(), "Ridge lift");
  EXPECT_EQ(e.MultiStylePop->itemText(entry), "Ridge lift");
  EXPECT_FALSE(e.SaveStyle->isEnabled());
  EXPECT_TRUE(e.SaveButton->isEnabled());
  // All three rows with style 101 take the new look, including the unlisted one. Each keeps its
  // own distance 55 and angle 66.
  for (int r : {0, 1, 2}) {
    EXPECT_EQ(Waypoints.Cell(r, 29), "18.5") << r;
    EXPECT_EQ(Waypoints.Cell(r, 22), "1") << r;
    EXPECT_EQ(Waypoints.Cell(r, 33), "2") << r;
    EXPECT_EQ(Waypoints.Cell(r, 27), "101") << r;
    EXPECT_EQ(Waypoints.Cell(r, 30), "55") << r;
    EXPECT_EQ(Waypoints.Cell(r, 31), "66") << r;
  }
  for (int r : {3, 4}) EXPECT_EQ(Waypoints.rows[size_t(r)], before[size_t(r)]) << r;
  // The list has four lines because the unlisted row is not shown in it.
  EXPECT_EQ(ListColumn(e, 6), (QStringList{"Ridge lift", "Ridge lift", "Wave", "No Style"}));
  EXPECT_TRUE(Changed());
  EXPECT_TRUE(Graphics_Changed);
  EXPECT_EQ(counter.refreshed, 1);

  // A style no waypoint uses: only its row changes, and the plan is marked.
  for (int l = 0; l < e.ListCount(); ++l)
    if (e.ListCell(l, 1) == "Plain") e.Update_WPRecord(l);
  // Entry 8 is Wave. Row 3 is then moved off it, so no waypoint uses Wave.
  Choose(e.StylePop, 8);  // Wave, chosen for Plain's form
  Waypoints.SetCell(3, 27, "0");
  const auto snapshot = Waypoints.rows;
  FileUnchanged();
  e.SaveCurStyleAs("Wave");
  EXPECT_EQ(Waypoints.rows, snapshot);
  // The form holds exactly Wave's values, so saving leaves the rows as they were and does not mark
  // the plan.
  EXPECT_FALSE(Changed()) << "written with the values it held";

  // A built-in style is never written.
  Choose(e.StylePop, 5);
  const auto styles = WPStyle.rows;
  e.SaveCurStyleAs("Mine now");
  // The style table is left as it was for a built-in style, whatever name is given.
  EXPECT_EQ(WPStyle.rows, styles);
}

// Both rows use Ridge, and the form changes the name and the size.
TEST(WPEditorStyles, UpdateAllSavesTheStyleThenTheWaypoint) {
  FormatWPPresets();
  AddUserStyle("101", "Ridge");
  QStringList a = Row(1, "A"), b = Row(2, "B");
  a[27] = b[27] = "101";
  Reset({a, b});
  WPTables::ApplyStyle(0, 101);
  WPTables::ApplyStyle(1, 101);
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(0);
  e.WPName->setText("A2");
  e.pts->setText("16");
  ASSERT_TRUE(e.SaveStyle->isEnabled());
  ScriptedUi ui;
  // The question is answered with its default button, which saves the style and then the waypoint.
  ui.ExpectThreeButton(Ui::Button::Default, "update all waypoints with this style'?");
  e.SaveButton_Action();
  // The style keeps its name while taking the new size 16, and both of its rows take that size.
  // Only row 0 takes the new name.
  EXPECT_EQ(WPStyle.Cell(7, 1), "Ridge");
  EXPECT_EQ(WPStyle.Cell(7, 15), "16");
  EXPECT_EQ(Waypoints.Cell(0, 1), "A2");
  EXPECT_EQ(Waypoints.Cell(0, 29), "16");
  EXPECT_EQ(Waypoints.Cell(1, 29), "16");
  EXPECT_EQ(Waypoints.Cell(0, 27), "101");
  EXPECT_FALSE(e.SaveButton->isEnabled());
}

TEST(WPEditorStyles, CreatingAStyleFromTheForm) {
  FormatWPPresets();
  QStringList a = Row(1, "A");
  a[27] = "4";
  Reset({a, Row(2, "B")});
  WPEditor& e = WPEditor::instance();
  e.Update_WPRecord(0);
  e.SetListSelected(1, true);
  e.CElev->setChecked(true);
  // Sets icon 24, a checked elevation flag and size 13.5, so each can be found in the created row.
  e.CurrentIcon = 24;
  e.pts->setText("13.5");
  const auto rows = Waypoints.rows;
  FileUnchanged();

  // Cancel leaves everything.
  e.BevelButton4->click();
  NewStyle* d = NewStyle::existing();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->windowTitle(), "Create New Waypoint Style");
  EXPECT_EQ(d->StaticText1->text(),
            "To create a new style based on the currently edited waypoint, enter the Style Name below.");
  // With an empty name, Create starts disabled and neither button is default.
  EXPECT_FALSE(d->create->isEnabled());
  EXPECT_FALSE(d->create->isDefault());
  EXPECT_FALSE(d->create->autoDefault());
  EXPECT_FALSE(d->cancel->isDefault());
  EXPECT_FALSE(d->cancel->autoDefault());
  d->cancel->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return NewStyle::existing() == nullptr; }, 3000));
  EXPECT_EQ(WPStyle.RowCount(), 7);
  EXPECT_FALSE(Changed());

  // A name typed and deleted: an empty name, and Create stays the default.
  e.BevelButton4->click();
  d = NewStyle::existing();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->StyleName->text(), "");
  QTest::keyClicks(d->StyleName, "x");
  EXPECT_TRUE(d->create->isEnabled());
  EXPECT_TRUE(d->create->isDefault());
  // Clearing the name keeps Create as the default, and clicking it creates a style with an empty
  // name.
  d->StyleName->clear();
  EXPECT_TRUE(d->create->isDefault());
  d->create->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return NewStyle::existing() == nullptr; }, 3000));
  ASSERT_EQ(WPStyle.RowCount(), 8);
  // The row is ID 101, the first after the built-ins, with the form's flags, colours, size, icon
  // and frame. The distance and angle cells 16–17 stay empty.
  const QStringList want = {"101", "", "1", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0", "1",
                            "&h000000", "13.5", "", "", "24", "4", "&h38B7CD", "", "", "", ""};
  EXPECT_EQ(WPStyle.rows[7], want);
  EXPECT_EQ(e.StylePop->currentIndex(), 7);
  // Only StylePop moves to the new style. The multi-style menu stays at 0.
  EXPECT_EQ(e.MultiStylePop->currentIndex(), 0);
  EXPECT_FALSE(e.SaveStyle->isEnabled());
  EXPECT_FALSE(e.SChanged);
  EXPECT_TRUE(e.SaveButton->isEnabled());
  EXPECT_TRUE(e.SaveButton->isDefault());
  EXPECT_EQ(Waypoints.rows, rows);  // no waypoint takes it until Save Changes
  EXPECT_TRUE(Changed());             // the new style is part of the plan

  // A second one with a duplicate name gets the next ID.
  e.BevelButton4->click();
  d = NewStyle::existing();
  // The tab in the name is kept as typed. A second style with the same name gets ID 103, one past
  // the highest existing ID.
  d->StyleName->setText("Ridge\tlift");
  d->create->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return NewStyle::existing() == nullptr; }, 3000));
  EXPECT_EQ(WPStyle.Cell(8, 0), "102");
  EXPECT_EQ(WPStyle.Cell(8, 1), "Ridge\tlift");
  e.BevelButton4->click();
  d = NewStyle::existing();
  d->StyleName->setText("Ridge\tlift");
  d->create->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return NewStyle::existing() == nullptr; }, 3000));
  EXPECT_EQ(WPStyle.Cell(9, 0), "103");
  EXPECT_EQ(e.StylePop->itemText(9), "Ridge\tlift");

}

// Row 1 keeps Ridge's ID with size 20, and row 2 takes Informational then size 20.
TEST(WPEditorStyles, SaveThisStyleFollowsEachLoadedWaypoint) {
  // "Save This Style" is on exactly while the form's look differs from a user style.
  FormatWPPresets();
  AddUserStyle("101", "Ridge");
  Reset({Row(1, "Ridge as styled"), Row(2, "Ridge restyled"), Row(3, "Informational restyled")});
  WPTables::ApplyStyle(0, 101);
  WPTables::ApplyStyle(1, 101);
  Waypoints.SetCell(1, 29, "20");
  WPTables::ApplyStyle(2, 5);
  Waypoints.SetCell(2, 29, "20");
  WPEditor& e = WPEditor::instance();
  e.PopulateWPEditor();
  // line is the list line loaded, and edit means size 9 is typed after the load. differs and
  // saveStyle are the expected SChanged and SaveStyle states.
  struct Step { int line; bool edit; bool differs, saveStyle; };
  const Step steps[] = {
      {1, false, true, true},    // a user style's waypoint with a look of its own
      {0, false, false, false},  // one that looks as its style
      {2, false, true, false},   // a built-in style is never saved
      {0, true, true, true},     // edited in the form...
      {0, false, false, false},  // ...then loaded again
      {1, false, true, true},
  };
  for (const Step& st : steps) {
    // Each load recomputes the comparison, so the result of an edit does not carry over to the
    // next waypoint.
    e.Update_WPRecord(st.line);
    if (st.edit) e.pts->setText("9");
    EXPECT_EQ(e.SChanged, st.differs) << e.WPName->text().toStdString() << (st.edit ? ", edited" : "");
    EXPECT_EQ(e.SaveStyle->isEnabled(), st.saveStyle) << e.WPName->text().toStdString() << (st.edit ? ", edited" : "");
  }
}
