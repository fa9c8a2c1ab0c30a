// The floating palettes: owned by the main window, so that a window manager keeps them above
// it, and showing the plan's values as soon as the Window menu shows them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>
#include <functional>

#include "app/Tovrin.h"
#include "mainwindow/LegendWindow.h"
#include "mainwindow/MainWindow.h"
#include "planning/TaskWindow.h"
#include "planning/parameters.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"
#include "waypoints/WPEditor.h"

using namespace Global_vars;

namespace {
void StartUp() {
  Tovrin::InstallServices();
  Tovrin::instance().InitializeApp();
}

// Records, for every palette that comes on screen, whether its owner was on screen by then: a
// window manager takes a window's owner when the window is shown, and an owner not yet on
// screen is no owner to it (the palette then drops behind the main window at the first click).
struct OwnerAtShow : QObject {
  QStringList shownWithoutOwner, shown;
  bool eventFilter(QObject* o, QEvent* e) override {
    auto* w = qobject_cast<QWidget*>(o);
    if (e->type() == QEvent::Show && w && w->isWindow() && w->windowType() == Qt::Tool) {
      shown << w->objectName();
      const QWindow* owner = w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
      if (!owner || !owner->isVisible()) shownWithoutOwner << w->objectName();
    }
    return false;
  }
};
}  // namespace

TEST(Palettes, OwnedByTheMainWindow) {
  OwnerAtShow watch;
  qApp->installEventFilter(&watch);
  StartUp();
  EXPECT_TRUE(watch.shown.contains("parameters")) << "shown at start-up";
  MainWindow& mw = MainWindow::instance();
  ASSERT_NE(mw.windowHandle(), nullptr);
  struct Palette {
    const char* name;
    void (Tovrin::*command)();
    std::function<QWidget*()> existing;
  } palettes[] = {
      {"parameters", &Tovrin::WindowParameters, [] { return parameters::existing(); }},
      {"TaskWindow", &Tovrin::WindowTaskSummary, [] { return TaskWindow::existing(); }},
      {"LegendWindow", &Tovrin::WindowLegend, [] { return LegendWindow::existing(); }},
      {"WPEditor", &Tovrin::WindowWayPointEditor, [] { return WPEditor::existing(); }},
  };
  for (const Palette& p : palettes) {
    SCOPED_TRACE(p.name);
    (Tovrin::instance().*p.command)();
    QWidget* w = p.existing();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowType(), Qt::Tool);
    EXPECT_EQ(w->parentWidget(), &mw);
    // What a window manager sees: the palette is transient for the main window.
    ASSERT_NE(w->windowHandle(), nullptr);
    EXPECT_EQ(w->windowHandle()->transientParent(), mw.windowHandle());
  }
  qApp->removeEventFilter(&watch);
  EXPECT_TRUE(watch.shownWithoutOwner.isEmpty()) << watch.shownWithoutOwner.join(", ").toStdString();
}

TEST(Palettes, LegendSetupShowsThePlanOpenedSinceStartUp) {
  StartUp();
  ASSERT_NE(LegendWindow::existing(), nullptr) << "made hidden by the main window at start-up";
  {
    ScriptedUi ui;
    ASSERT_TRUE(OpenFile(QStringLiteral(TOVRIN_MAPS "/Monterey_Bay_demo.tvr")));
  }
  LegendOn = false;  // no recomposition writes the labels for it
  Tovrin::instance().WindowLegend();
  LegendWindow& lw = *LegendWindow::existing();
  ASSERT_TRUE(lw.isVisible());
  EXPECT_EQ(lw.mapTitlefield->text(), "Hollister task: Los Banos, Metz, Salinas");
  EXPECT_EQ(lw.authorfield->text(), PilotName);
  EXPECT_EQ(lw.NotesField->toPlainText(), PilotNotes);
  EXPECT_FALSE(lw.CheckBox1->isChecked());
  EXPECT_TRUE(lw.filename->text().contains("Monterey_Bay_demo")) << lw.filename->text().toStdString();
  EXPECT_TRUE(lw.mapname->text().contains("Monterey_Bay")) << lw.mapname->text().toStdString();
  EXPECT_TRUE(lw.ArrivalText->text().contains("1500")) << lw.ArrivalText->text().toStdString();
  EXPECT_TRUE(lw.BestLDtext->text().contains("35:1")) << lw.BestLDtext->text().toStdString();
  EXPECT_TRUE(lw.datetext->text().contains("2024")) << lw.datetext->text().toStdString();
  EXPECT_FALSE(lw.UpdateButton->isEnabled());
}
