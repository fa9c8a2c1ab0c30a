#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/Ui.h"
#include "state/Global_vars.h"

namespace Fuzz {
namespace {

// Every dialog answered at once: messages are read, the default button is pressed, the open
// dialog picks the small chart and every other dialog is cancelled.
class AnsweringUi : public Ui {
 public:
  void MsgBox(const QString&) override {}
  Button ThreeButton(Icon, const QString&, const QString&, const QString&, const QString&,
                     const QString&) override {
    return Button::Default;
  }
  QString OpenFile(const QString&, const QString&, const QString&) override { return Chart(); }
  QString SaveFile(const QString&, const QString&, const QString&) override { return QString(); }
  std::optional<QColor> PickColor(const QColor&, const QString&) override { return std::nullopt; }
  bool PageSetupDialog(QPrinter&) override { return false; }
  bool PrintDialog(QPrinter&, int) override { return false; }
  void Beep() override {}
  void OpenURL(const QString&) override {}
};

QTemporaryDir* g_dir = nullptr;
constexpr int kChartDpi = 15;
QSize g_chartSize;

void Must(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz set-up failed: %s\n", what);
  std::abort();
}
}  // namespace

QString Folder() { return g_dir->path(); }
QString Chart() { return g_dir->filePath(QStringLiteral("Monterey_Bay.jpg")); }

QString WriteFile(const QString& name, const QByteArray& bytes) {
  const QString path = g_dir->filePath(name);
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

void UseSmallChart() {
  Global_vars::MapRez = kChartDpi;
  Global_vars::W = g_chartSize.width();
  Global_vars::H = g_chartSize.height();
}

void Start() {
  if (g_dir) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz";
  static char* argv[] = {name, nullptr};
  new QGuiApplication(argc, argv);
  QImageReader::setAllocationLimit(0);
  static AnsweringUi ui;
  Ui::Install(&ui);
  g_dir = new QTemporaryDir;
  Must(g_dir->isValid(), "private folder");
  // The fuzzer ends through exit(): take the folder away then, not at each input.
  std::atexit([] {
    delete g_dir;
    g_dir = nullptr;
  });

  // The demo chart at a tenth of its size keeps each run short; its world file is the
  // real one, so documents land somewhere on it.
  const QString maps = QStringLiteral(TOVRIN_MAPS);
  QImage chart(maps + QStringLiteral("/Monterey_Bay.jpg"));
  Must(!chart.isNull(), "demo chart");
  chart = chart.scaled(chart.width() / 10, chart.height() / 10);
  g_chartSize = chart.size();
  chart.setDotsPerMeterX(qRound(kChartDpi / 0.0254));
  chart.setDotsPerMeterY(qRound(kChartDpi / 0.0254));
  Must(chart.save(Chart(), "JPEG", 80), "small chart");
  Must(QFile::copy(maps + QStringLiteral("/Monterey_Bay.tfw"), g_dir->filePath(QStringLiteral("Monterey_Bay.tfw"))),
       "world file");

  Global_vars::ZoomLevel = Global_vars::kStandardZoomSteps;
  Global_vars::FormatWPPresets();
}

}  // namespace Fuzz
