// An error that no handler catches: one message, then the program ends with a failure status.
// The real application object is needed for that, so the test runs this executable again as a
// child that starts Tovrin, lets an event handler throw, and reports what it showed.
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>
#include <stdexcept>

#include "support/ChildProcess.h"
#include "support/DecliningUi.h"
#include "support/ProcessMemory.h"

#include "app/Tovrin.h"
#include "app/TovrinApplication.h"
#include "platform/Ui.h"

namespace {

const char* const kChildVar = "TOVRIN_UNHANDLED_CHILD";

// Writes every message to stdout; no other dialog is expected.
class EchoUi : public DecliningUi {
 public:
  void MsgBox(const QString& text) override { std::printf("MESSAGE[%s]\n", qPrintable(text)); std::fflush(stdout); }
  Button ThreeButton(Icon, const QString& m, const QString&, const QString&, const QString&, const QString&) override {
    std::printf("UNEXPECTED[%s]\n", qPrintable(m));
    return Button::Cancel;
  }
};

int RunChild() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tovrin";
  static char* argv[] = {name, nullptr};
  TovrinApplication app(argc, argv);
  EchoUi ui;
  Ui::Install(&ui);
  // This runs before the program's globals are set up, so it takes only the application
  // object and its menu bar, not the whole start-up: a timer's handler fails, nothing catches it
  // (its object runs no command: Qt's own, say).
  Tovrin::instance();
  static QObject* outside = new QObject;
  QTimer::singleShot(0, outside, [] { throw std::runtime_error("a handler failed"); });
  QTimer::singleShot(0, outside, [] { throw std::logic_error("and another"); });
  QTimer::singleShot(20000, &app, [] { std::_Exit(98); });
  const int rc = app.exec();
  std::printf("EXIT[%d]\n", rc);
  std::fflush(stdout);
  Ui::Install(nullptr);
  return rc;
}

// The same with the real message box, after memory ran out: the address space limited to what
// the child holds and every block the C library can still hand out taken, a handler fails for
// want of memory. The box's window is made in the headroom held from the start, and a timer set
// beforehand reads and closes it.
const char* const kNoMemoryChildVar = "TOVRIN_UNHANDLED_NO_MEMORY_CHILD";

int RunNoMemoryChild() {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tovrin";
  static char* argv[] = {name, nullptr};
  TovrinApplication app(argc, argv);
  Tovrin::instance();
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, &app, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      std::printf("MESSAGE[%s]\n", qPrintable(box->text()));
      std::fflush(stdout);
      box->done(0);
    }
  });
  closer.start(20);
  QTimer::singleShot(30000, &app, [] { std::_Exit(98); });
  static QObject* outside = new QObject;  // no command's: the failure is no command's to end
  QTimer::singleShot(0, outside, [] {
    // Held to the end: a limit lifted while the failure unwinds would leave room for anything.
    static AddressSpaceLimit* limit = new AddressSpaceLimit(0);
    if (!limit->ok) std::_Exit(97);
    // What the heap still has free goes too, in blocks chained through themselves.
    void* taken = nullptr;
    for (const size_t size : {size_t(65536), size_t(4096), size_t(256), size_t(32)})
      while (void* p = std::malloc(size)) {
        *static_cast<void**>(p) = taken;
        taken = p;
      }
    throw std::bad_alloc();
  });
  const int rc = app.exec();
  std::printf("EXIT[%d]\n", rc);
  std::fflush(stdout);
  std::_Exit(rc);  // the memory is gone: the clean-up at exit is not what this child shows
}

// Runs before the test main when this executable is started as a child.
const int kChild = qEnvironmentVariableIsSet(kChildVar)           ? (std::exit(RunChild()), 1)
                   : qEnvironmentVariableIsSet(kNoMemoryChildVar) ? RunNoMemoryChild()
                                                                  : 0;

}  // namespace

TEST(UnhandledError, ShowsOneMessageAndExitsWithFailure) {
  ASSERT_EQ(kChild, 0);
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  QProcess child;
  ASSERT_TRUE(RunSelfAsChild(kChildVar, child));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();
  EXPECT_EQ(child.exitCode(), Tovrin::kUnhandledExitCode) << out.toStdString();
  EXPECT_NE(child.exitCode(), 0);
  const QString message =
      "MESSAGE[Tovrin has encountered an unhandled exception, and needs to shut down.  Please report this error "
      "and the activity that produced it, at " + Tovrin::WebSite() + ".]";
  EXPECT_EQ(out.count(message), 1) << out.toStdString();
  EXPECT_EQ(out.count("MESSAGE["), 1) << "one message only";
  EXPECT_FALSE(out.contains("a handler failed")) << "the error itself is not shown";
  EXPECT_FALSE(out.contains("UNEXPECTED"));
  EXPECT_TRUE(out.contains(QString("EXIT[%1]").arg(Tovrin::kUnhandledExitCode)));
}

// Memory that ran out, in a handler that nothing caught: the message is shown all the same, in
// the headroom let go for it, and the program ends with the failure status, not the C++ runtime's
// abort.
TEST(UnhandledError, ShowsItsMessageWhenMemoryHasRunOut) {
  ASSERT_EQ(kChild, 0);
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in builds without the sanitizers: under AddressSanitizer an allocation that fails ends "
                  "the process, whatever room is let go";
#endif
  if (WholeRun()) GTEST_SKIP() << kRunsInItsChild;
  QProcess child;
  ASSERT_TRUE(RunSelfAsChild(kNoMemoryChildVar, child));
  const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
  const QString err = QString::fromLocal8Bit(child.readAllStandardError());
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err.toStdString();
  EXPECT_EQ(child.exitCode(), Tovrin::kUnhandledExitCode) << out.toStdString() << err.toStdString();
  const QString message =
      "MESSAGE[Tovrin has encountered an unhandled exception, and needs to shut down.  Please report this error "
      "and the activity that produced it, at " + Tovrin::WebSite() + ".]";
  EXPECT_EQ(out.count(message), 1) << out.toStdString() << err.toStdString();
  EXPECT_TRUE(out.contains(QString("EXIT[%1]").arg(Tovrin::kUnhandledExitCode))) << out.toStdString();
}
