// Every test runs headless: the offscreen platform, and a QApplication for widgets. Each
// case starts from the program's start values, also when all run in one process; a whole run
// in which no case ran fails.
#include <QApplication>
#include <QImageReader>
#include <cstdio>
#include <gtest/gtest.h>

#include "support/FreshState.h"

namespace {
bool wholeRun = false;
}  // namespace

// Whether this is the program's whole run (tests/support/ChildProcess.h).
bool WholeRun() { return wholeRun; }

int main(int argc, char** argv) {
  wholeRun = qEnvironmentVariableIsSet("TOVRIN_WHOLE_RUN");
  qunsetenv("TOVRIN_WHOLE_RUN");  // a child runs one case, never a whole run
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QImageReader::setAllocationLimit(0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  FreshState::Install();
  const int result = RUN_ALL_TESTS();
  // A whole run whose every case passed itself over has run nothing, and would pass all the same.
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (wholeRun && run.successful_test_count() + run.failed_test_count() == 0) {
    std::fprintf(stderr, "The whole run ran no case: every case passed itself over.\n");
    return 1;
  }
  return result;
}
