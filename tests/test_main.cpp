// Every test runs headless: the offscreen platform, and a QApplication for widgets.
#include <QApplication>
#include <QImageReader>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QImageReader::setAllocationLimit(0);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
