// Menu shortcuts act on the enabled state of the moment, as an open menu does: the real
// application object recomputes it before a shortcut matches. That needs TovrinApplication, so
// the test runs this executable again as a child that starts Tovrin and presses the keys.
#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/DecliningUi.h"

#include "app/Tovrin.h"
#include "app/TovrinApplication.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/about.h"
#include "platform/Ui.h"
#include "state/Global_vars.h"

namespace {

const char* const kChildVar = "TOVRIN_SHORTCUT_CHILD";

// Writes every dialog to stdout and answers no.
class EchoUi : public DecliningUi {
 public:
  void MsgBox(const QString& text) override { Say("MESSAGE", text); }
  Button ThreeButton(Icon, const QString& m, const QString&, const QString&, const QString&, const QString&) override {
    Say("QUESTION", m);
    return Button::Cancel;
  }
  QString OpenFile(const QString& title, const QString&, const QString&) override { Say("OPEN", title); return {}; }
  QString SaveFile(const QString& title, const QString&, const QString&) override { Say("SAVE", title); return {}; }
  static void Say(const char* what, const QString& text) {
    std::printf("%s[%s]\n", what, qPrintable(text));
    std::fflush(stdout);
  }
};

void Press(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods, const char* label) {
  EchoUi::Say("PRESS", QString::fromLatin1(label));
  QTest::keyClick(w, key, mods);
}

int RunChild() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tovrin";
  static char* argv[] = {name, nullptr};
  TovrinApplication app(argc, argv);
  EchoUi ui;
  Ui::Install(&ui);
  Tovrin::instance();
  QTimer::singleShot(0, &app, [] {
    using namespace Global_vars;
    Tovrin::instance().Open();
    if (about* splash = about::existing()) splash->close();
    MainWindow& w = *MainWindow::existing();
    w.activateWindow();
    // Shortcuts reach only the active window.
    if (!QTest::qWaitForWindowActive(&w)) std::_Exit(97);
    w.ImageView1->setFocus();

    // Save was last shown disabled; an edit since then makes Ctrl+S save.
    FileUnchanged();
    DrawMode = 4;
    Tovrin::instance().EnableMenuItems();
    MarkUntilSaved();
    DrawMode = 1;
    Press(w.ImageView1, Qt::Key_S, Qt::ControlModifier, "save");
    // Edit was last shown enabled on the waypoint layer; on the altitude layer it is off.
    Press(w.ImageView1, Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, "edit");
    EchoUi::Say("TOOL", CursorType);
    std::_Exit(0);
  });
  QTimer::singleShot(20000, &app, [] { std::_Exit(98); });
  return app.exec();
}

// Runs before the test main when this executable is started as the child.
const int kChild = qEnvironmentVariableIsSet(kChildVar) ? (std::exit(RunChild()), 1) : 0;

}  // namespace

TEST(MenuShortcuts, FollowTheEnablingOfTheMoment) {
  ASSERT_EQ(kChild, 0);
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  QProcess child;
  ASSERT_TRUE(RunSelfAsChild(kChildVar, child));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  ASSERT_NE(child.exitCode(), 97) << "the main window never became active";
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
  const qsizetype save = out.indexOf("PRESS[save]"), edit = out.indexOf("PRESS[edit]");
  ASSERT_GE(save, 0) << out.toStdString();
  ASSERT_GT(edit, save) << out.toStdString();
  // Ctrl+S reached the save (which here finds no chart to save a plan with).
  EXPECT_TRUE(out.mid(save, edit - save).contains("MESSAGE[")) << out.toStdString();
  EXPECT_TRUE(out.contains("TOOL[dragscale]")) << out.toStdString();
}
