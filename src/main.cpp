#include <QApplication>
#include <QImageReader>

int main(int argc, char** argv) {
  QImageReader::setAllocationLimit(0);
  QApplication app(argc, argv);
  return 0;
}
