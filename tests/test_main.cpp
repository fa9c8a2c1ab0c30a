// Every test runs headless: the offscreen platform, and a QApplication for widgets. Each
// case starts from the program's start values, also when all run in one process.
#include <QApplication>
#include <QImageReader>
#include <gtest/gtest.h>

#include "support/FreshState.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QImageReader::setAllocationLimit(0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  FreshState::Install();
  return RUN_ALL_TESTS();
}
