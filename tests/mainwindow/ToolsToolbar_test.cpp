// The toolbar: its items in order, their pictures through their masks, and the three
// views with the canvas laid out under the toolbar.
#include <QMenu>
#include <QSignalSpy>

#include "platform/CustomScrollBar.h"
#include "mainwindow/ToolsFixture.h"

using namespace tools_test;

// The sixteen items include two separators, and each item's itemIndex counts from 1 in the same
// order as the list.
TEST_F(ToolsTest, ToolbarHoldsSixteenItemsInOrderAllEnabled) {
  QStringList names;
  for (ToolbarItem* item : w->Toolbar1->Items()) names << item->widget()->objectName();
  EXPECT_EQ(names, (QStringList{"handButton", "scale_button", "magnify_button", "reduce_button",
                                "LupeButton", "Separator1", "Alt_Button", "Distance_Button",
                                "task_Button", "waypoint_Button", "Separator2", "add_Button",
                                "insert_button", "Move_button", "delete_button", "edit_Button"}));
  for (int i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i].toStdString());
    EXPECT_EQ(w->Toolbar1->Items()[i]->itemIndex, i + 1);
    EXPECT_TRUE(w->Toolbar1->Items()[i]->widget()->isEnabled());
  }
  // The end cap closes the row.
  const QList<QAction*> actions = w->Toolbar1->actions();
  ASSERT_FALSE(actions.isEmpty());
  // The end cap's widget belongs to the last action, so it sits after every item.
  EXPECT_EQ(w->Toolbar1->widgetForAction(actions.last()), w->Toolbar1->Endcap());

  EXPECT_EQ(w->add_Button->text(), QStringLiteral("   Add   "));
  EXPECT_EQ(w->insert_button->toolTip(),
            QStringLiteral("Click on a Turnpoint and drag to Insert a new Turnpoint after it"));
  // Reduce has no mask of its own.
  EXPECT_EQ(w->reduce_button->MaskPicture(), ToolbarController::Picture("magnify2_mask"));
}

// Every listed picture must load and be square. Only reduce2 has no mask entry of its own.
TEST_F(ToolsTest, EveryToolbarPictureShips) {
  for (const char* name :
       {"hand2", "hand2_mask", "hand_sel", "scale", "scale_mask", "scale_sel4", "magnify2",
        "magnify2_mask", "reduce2", "Loupe2", "Loupe2_mask", "Loupe2_sel", "altitude",
        "altitude_mask", "altitude_sel", "distance", "distance_mask", "distance_sel", "task2",
        "task2_mask", "task_sel", "wp", "wp_mask", "wp_sel", "add", "add_mask", "add_sel", "insert",
        "insert_mask", "insert_sel", "move", "move_mask", "move_sel", "delete", "delete_mask",
        "delete_sel", "edit", "edit_mask", "edit_sel"}) {
    SCOPED_TRACE(name);
    const QImage p = ToolbarController::Picture(QString::fromLatin1(name));
    EXPECT_FALSE(p.isNull());
    EXPECT_EQ(p.width(), p.height());
  }
}

// Mask grey becomes inverted alpha. Grey 0 gives alpha 255 with the icon colour kept, grey 255
// gives alpha 0, and grey 128 gives about 255 - 128 = 127, within 1.
TEST(ToolbarButtonTest, IconIsDrawnThroughItsGreyMask) {
  QImage icon(3, 1, QImage::Format_RGB32);
  icon.fill(QColor(200, 10, 20));
  QImage mask(3, 1, QImage::Format_Grayscale8);
  mask.scanLine(0)[0] = 0;  // opaque
  mask.scanLine(0)[1] = 255;  // clear
  mask.scanLine(0)[2] = 128;
  const QImage out = ToolbarButton::Masked(icon, mask);
  EXPECT_EQ(qAlpha(out.pixel(0, 0)), 255);
  EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(200, 10, 20));
  EXPECT_EQ(qAlpha(out.pixel(1, 0)), 0);
  EXPECT_NEAR(qAlpha(out.pixel(2, 0)), 127, 1);
}

// Each row gives a view, the toolbar height, the canvas top, and how much less than the form the
// canvas is. The top is the height plus 18, and the shortfall is the top plus 16. For example,
// view 2 gives 21, then 39, then 55.
TEST_F(ToolsTest, ViewsLayTheCanvasOutUnderTheToolbar) {
  w->resize(792, 498);
  w->show();
  QWidget* form = w->ImageView1->parentWidget();
  QSignalSpy spy(w->Toolbar1, &ToolbarController::ViewChanged);
  struct Row {
    int view, height, top, less;
  };
  for (const Row& r : {Row{2, 21, 39, 55}, Row{0, 57, 75, 91}, Row{1, 41, 59, 75}}) {
    SCOPED_TRACE(r.view);
    w->Toolbar1->ChangeView(r.view);
    // ChangeView must emit ViewChanged once per call. takeFirst empties the spy, so each row can
    // expect a count of 1 again.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.takeFirst().at(0).toInt(), r.height);
    EXPECT_EQ(w->Toolbar1->height(), r.height);
    EXPECT_EQ(w->ImageView1->y(), r.top);
    EXPECT_EQ(w->ImageView1->height(), form->height() - r.less);
    EXPECT_EQ(w->VertScrollBar->y(), r.top);
    EXPECT_EQ(w->VertScrollBar->height(), form->height() - r.less);
  }
  // The end cap's menu chooses the view too.
  QAction* small = w->Toolbar1->ViewMenu()->actions().at(2);
  small->trigger();
  EXPECT_EQ(w->Toolbar1->CurrentView(), 2);
  EXPECT_EQ(w->ImageView1->y(), 39);
  EXPECT_TRUE(small->isChecked());
}

// In every view each button fits the toolbar's height, and captions sit under the icons only in
// view 0.
TEST_F(ToolsTest, ToolbarButtonsFitTheirViewAndShowCaptionsOnlyWhenLarge) {
  w->resize(792, 498);
  w->show();
  for (int view : {0, 1, 2}) {
    SCOPED_TRACE(view);
    w->Toolbar1->ChangeView(view);
    for (ToolbarItem* item : w->Toolbar1->Items()) {
      if (auto* b = dynamic_cast<ToolbarButton*>(item)) {
        EXPECT_LE(b->height(), w->Toolbar1->height());
        EXPECT_EQ(b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon, view == 0);
      }
    }
  }
}
