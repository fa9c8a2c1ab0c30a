// The start values put back before each case cover every global of the planner's state and
// every window hook: one left out would carry over from case to case in a whole run.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPointer>

#include "canvas/CanvasLayers.h"
#include "support/FreshState.h"
#include "support/SourceNames.h"

namespace {

QStringList InlineVariables(const QString& header) {
  const QString text = SourceNames::SourceText(header);
  EXPECT_FALSE(text.isEmpty()) << header.toStdString();
  return SourceNames::InlineVariables(text);
}

}  // namespace

TEST(FreshState, EveryGlobalAndEveryHookIsPutBack) {
  const QStringList globals = InlineVariables(QStringLiteral("state/Global_vars.h"));
  ASSERT_GT(globals.size(), 100);
  EXPECT_TRUE(globals.contains("Rearth") && globals.contains("Conic_Po") && globals.contains("turnpoints"));
  for (const QString& name : globals)
    EXPECT_TRUE(FreshState::KeptGlobals().contains(name)) << "Global_vars::" << name.toStdString();
  const QStringList hooks = InlineVariables(QStringLiteral("state/Services.h"));
  ASSERT_GT(hooks.size(), 20);
  for (const QString& name : hooks)
    EXPECT_TRUE(FreshState::KeptHooks().contains(name)) << "Services::" << name.toStdString();
}

// The canvas's layer table is global too: a layer a case registered, with what it captured,
// would answer the next case's presses.
TEST(FreshState, TheLayerTableIsEmptiedBeforeEachCase) {
  const QStringList hooks = InlineVariables(QStringLiteral("canvas/CanvasLayers.h"));
  ASSERT_GE(hooks.size(), 4);
  for (const QString& name : hooks)
    EXPECT_TRUE(FreshState::KeptLayerHooks().contains(name)) << "CanvasLayers::" << name.toStdString();

  // A case registers every layer and drawing hook, capturing what it owns; the step the
  // listener runs before the next case empties the table again.
  for (int mode : {4, 5, 6, 7})
    CanvasLayers::SetGestures(mode, {[](CanvasPort&, int, int) { return true; }, {}, {}});
  CanvasLayers::ComposeWaypoints = [](ImageView&) {};
  CanvasLayers::WaypointHighlight = [](ImageView&, int) {};
  CanvasLayers::HideWaypointInfo = [](ImageView&) {};
  CanvasLayers::PrintAreaPreview = [](ImageView&) {};
  FreshState::BeforeEachCase();
  for (int mode : {4, 5, 6, 7}) EXPECT_EQ(CanvasLayers::GesturesOf(mode), nullptr) << "mode " << mode;
  EXPECT_FALSE(CanvasLayers::ComposeWaypoints);
  EXPECT_FALSE(CanvasLayers::WaypointHighlight);
  EXPECT_FALSE(CanvasLayers::HideWaypointInfo);
  EXPECT_FALSE(CanvasLayers::PrintAreaPreview);
}

// After each case every window goes, each with what it owns: the list a combo box pops up is a
// window of its own, and deleted apart from its combo box it would be read again, freed, when the
// combo box's window closes and hides it.
TEST(FreshState, AfterEachCaseTheWindowsGoWithWhatTheyOwn) {
  QStringList gone;
  std::vector<QPointer<QWidget>> popups;
  // Enough windows that deleting every window in the application's own order would meet a popup
  // list before its combo box.
  for (int i = 0; i < 16; ++i) {
    auto* w = new QWidget;
    auto* c = new QComboBox(w);
    c->addItems({QStringLiteral("Approved Landing Site"), QStringLiteral("Turnpoint Only")});
    QWidget* popup = c->view()->window();  // made on first asking, hidden, a window of its own
    ASSERT_NE(popup, w);
    popups.emplace_back(popup);
    QObject::connect(c, &QObject::destroyed, [&gone, i] { gone << QStringLiteral("combo %1").arg(i); });
    QObject::connect(popup, &QObject::destroyed, [&gone, i] { gone << QStringLiteral("popup %1").arg(i); });
    w->show();
  }
  FreshState::AfterEachCase();
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  for (int i = 0; i < 16; ++i) {
    EXPECT_TRUE(popups[size_t(i)].isNull());
    EXPECT_LT(gone.indexOf(QStringLiteral("combo %1").arg(i)), gone.indexOf(QStringLiteral("popup %1").arg(i)))
        << gone.join(", ").toStdString();
  }
}
