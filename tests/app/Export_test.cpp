// The JPEG writer and the export command.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "mainwindow/MainWindow.h"
#include "platform/Jpeg.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {

struct Jfif {
  bool ok = false;
  int unit = -1, x = -1, y = -1;
};

// The density record of the JFIF segment that must follow the start of the picture.
Jfif ReadJfif(const QString& path) {
  QFile f(path);
  Jfif j;
  if (!f.open(QIODevice::ReadOnly)) return j;
  const QByteArray b = f.read(20);
  if (b.size() < 18) return j;
  auto u8 = [&](int i) { return int(static_cast<unsigned char>(b[i])); };
  if (u8(0) != 0xFF || u8(1) != 0xD8 || u8(2) != 0xFF || u8(3) != 0xE0) return j;
  if (b.mid(6, 5) != QByteArray("JFIF\0", 5)) return j;
  j.ok = true;
  j.unit = u8(13);
  j.x = u8(14) << 8 | u8(15);
  j.y = u8(16) << 8 | u8(17);
  return j;
}

// A picture of four flat quarters, so colours can be checked away from the edges.
QImage Quarters(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      img.setPixel(x, y, x < w / 2 ? (y < h / 2 ? qRgb(200, 30, 30) : qRgb(30, 200, 30))
                                   : (y < h / 2 ? qRgb(30, 30, 200) : qRgb(240, 240, 240)));
  return img;
}

void ExpectNear(QRgb a, QRgb b) {
  EXPECT_NEAR(qRed(a), qRed(b), 3);
  EXPECT_NEAR(qGreen(a), qGreen(b), 3);
  EXPECT_NEAR(qBlue(a), qBlue(b), 3);
}

// Every file in the folder, hidden ones too: a temporary file left beside the target shows.
QStringList FilesIn(const QTemporaryDir& dir) { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* kScaleMessage =
    "Export uses the current scale of the viewed map (%1%) to create the exported JPEG file.  Maximum "
    "resolution can be achieved by viewing the map at 100% before exporting.";

}  // namespace

TEST(JPEGExporter, WritesThePictureWithItsDensity) {
  QTemporaryDir dir;
  struct Case {
    int x, y, unit;
  } cases[] = {{150, 150, 1}, {300, 72, 1}, {65535, 1, 1}, {96, 96, 2}};
  for (const Case& c : cases) {
    JPEGExporter j;
    j.HorizontalResolution = c.x;
    j.VerticalResolution = c.y;
    j.ResolutionUnit = c.unit;
    j.File = dir.filePath("out.jpg");
    j.Picture = Quarters(64, 48);
    j.Quality = 100;
    ASSERT_TRUE(j.Export()) << j.ErrorMessage.toStdString();
    EXPECT_EQ(j.ErrorCode, 0);
    const Jfif d = ReadJfif(j.File);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.unit, c.unit);
    EXPECT_EQ(d.x, c.x);
    EXPECT_EQ(d.y, c.y);
    const QImage back(j.File);
    ASSERT_EQ(back.size(), QSize(64, 48));
    ExpectNear(back.pixel(8, 8), qRgb(200, 30, 30));
    ExpectNear(back.pixel(56, 40), qRgb(240, 240, 240));
  }

  // A picture with transparency and one of another format are written all the same.
  JPEGExporter j;
  j.File = dir.filePath("argb.jpg");
  j.Picture = Quarters(20, 20).convertToFormat(QImage::Format_Indexed8);
  EXPECT_TRUE(j.Export());
  EXPECT_EQ(QImage(j.File).size(), QSize(20, 20));

  // Failures say why and leave no file behind.
  j.File = dir.filePath("missing-folder/x.jpg");
  EXPECT_FALSE(j.Export());
  EXPECT_NE(j.ErrorCode, 0);
  EXPECT_FALSE(j.ErrorMessage.isEmpty());
  j.File = dir.filePath("null.jpg");
  j.Picture = QImage();
  EXPECT_FALSE(j.Export());
  EXPECT_FALSE(QFile::exists(j.File));
}

TEST(FileExport, WritesTheCompositionAtTheCurrentZoom) {
  QTemporaryDir dir;
  MainWindow::instance();
  map = Quarters(400, 300);
  W = 400;
  H = 300;
  MapRez = 150;
  FileUnchanged();  // an export leaves the plan as saved
  struct Case {
    double zoom;
    const char* percent;  // nullptr: no message
  } cases[] = {{1.0, nullptr}, {0.5, "50"}, {0.33, "33"}, {0.4567891234, "45.6789"}, {1.25, "125"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    scale_factor = c.zoom;
    // The composition the canvas made at its last paint.
    MapScaled = map.scaled(int(W * c.zoom), int(H * c.zoom));
    Scale_Changed = Graphics_Changed = false;
    const QString path = dir.filePath(QString("map%1").arg(n++));  // no extension is added
    {
      ScriptedUi ui;
      if (c.percent) ui.ExpectMessage(QString(kScaleMessage).arg(c.percent));
      ui.ExpectSaveFile(path);
      Tovrin::instance().FileExport();
      ASSERT_EQ(ui.saveProposals.size(), 1);
      EXPECT_TRUE(ui.saveProposals[0].endsWith("ExportedMap.jpg"));
    }
    const QImage back(path, "JPEG");
    EXPECT_EQ(back.size(), MapScaled.size());
    const Jfif d = ReadJfif(path);
    EXPECT_TRUE(d.ok);
    EXPECT_EQ(d.unit, 1);
    EXPECT_EQ(d.x, 150);
    EXPECT_EQ(d.y, 150);
  }
  // At zoom 0.5 the file is half the chart's width and height.
  EXPECT_EQ(QImage(dir.filePath("map1")).size(), QSize(200, 150));
  EXPECT_FALSE(Changed());
}

TEST(FileExport, CancelReplaceAndFailure) {
  QTemporaryDir dir;
  MainWindow::instance();
  scale_factor = 1.0;
  MapRez = 200;
  MapScaled = Quarters(40, 30);
  Scale_Changed = Graphics_Changed = false;

  {  // Cancelling the save dialog writes nothing and says nothing.
    ScriptedUi ui;
    ui.ExpectSaveFile(QString());
    Tovrin::instance().FileExport();
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());

  // An existing file is replaced only when the user says so.
  const QString path = dir.filePath("old.jpg");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(path).ExpectThreeButton(Ui::Button::Cancel, "already exists");
    Tovrin::instance().FileExport();
  }
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
  }
  {
    ScriptedUi ui;
    ui.ExpectSaveFile(path).ExpectThreeButton(Ui::Button::Default, "already exists");
    Tovrin::instance().FileExport();
  }
  EXPECT_EQ(QImage(path).size(), QSize(40, 30));
  EXPECT_EQ(ReadJfif(path).x, 200);

  {  // A write that fails says why.
    ScriptedUi ui;
    ui.ExpectSaveFile(dir.filePath("no-such-folder/x.jpg"));
    ui.ExpectMessage();
    Tovrin::instance().FileExport();
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith("The map could not be exported to \"x.jpg\": ")) << ui.messages[0].toStdString();
    EXPECT_GT(ui.messages[0].size(), QString("The map could not be exported to \"x.jpg\": ").size());
  }
}

// Each step of an export that needs memory of its own runs out once: the writer says which in its
// own words and writes nothing, and the command passes that on and says nothing of a file
// exported. A file already at the target stays as it was, and no temporary file is left beside it.
TEST(FileExport, MemoryThatRunsOutWritesNothingAndSaysWhere) {
  QTemporaryDir dir;
  MainWindow::instance();
  scale_factor = 1.0;
  MapRez = 150;
  struct Case {
    JPEGExporter::Step step;
    QImage::Format format;  // the picture's: a 24-bit one is converted to 32 bits first
    const char* message;
  } cases[] = {
      {JPEGExporter::Step::Conversion, QImage::Format_RGB888, "There is not enough memory to export the picture."},
      {JPEGExporter::Step::Encoding, QImage::Format_RGB32,
       "There is not enough memory to encode the picture of 40 × 30 pixels."},
      {JPEGExporter::Step::Writing, QImage::Format_RGB32, "There is not enough memory to write the picture."},
  };
  for (const Case& c : cases) {
    const QString message = QString::fromUtf8(c.message);
    SCOPED_TRACE(c.message);
    const QImage picture = Quarters(40, 30).convertToFormat(c.format);

    // The writer, to a new file.
    JPEGExporter j;
    j.File = dir.filePath("new.jpg");
    j.Picture = picture;
    JPEGExporter::PretendOutOfMemory(c.step);
    EXPECT_FALSE(j.Export());
    EXPECT_NE(j.ErrorCode, 0);
    EXPECT_EQ(j.ErrorMessage.toStdString(), c.message);
    EXPECT_EQ(FilesIn(dir).join(' ').toStdString(), "");
    // It ran out once: the next export is written whole.
    EXPECT_TRUE(j.Export()) << j.ErrorMessage.toStdString();
    EXPECT_EQ(QImage(j.File).size(), QSize(40, 30));
    QFile::remove(j.File);

    // The command, over a file the pilot said to replace.
    const QString path = dir.filePath("old.jpg");
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("old");
    }
    MapScaled = picture;
    Scale_Changed = Graphics_Changed = false;
    {
      ScriptedUi ui;
      ui.ExpectSaveFile(path).ExpectThreeButton(Ui::Button::Default, "already exists").ExpectMessage();
      JPEGExporter::PretendOutOfMemory(c.step);
      Tovrin::instance().FileExport();
      EXPECT_EQ(ui.messages.join('\n').toStdString(),
                ("The map could not be exported to \"old.jpg\": " + message).toStdString());
    }
    EXPECT_EQ(Contents(path), QByteArray("old"));
    EXPECT_EQ(FilesIn(dir).join(' ').toStdString(), "old.jpg");
    QFile::remove(path);
  }
}

// Needs the canvas composition: a composition that is missing or out of date is made
// anew before it is written.
TEST(FileExport, RecomposesAMissingComposition) {
  QTemporaryDir dir;
  MainWindow& mw = MainWindow::instance();
  map = Quarters(400, 300);
  W = 400;
  H = 300;
  MapRez = 150;
  scale_factor = 0.5;
  Scale_Changed = true;
  mw.ImageView1->clip();
  ASSERT_FALSE(MapScaled.isNull());

  MapScaled = QImage();
  Scale_Changed = true;
  const QString path = dir.filePath("fresh.jpg");
  {
    ScriptedUi ui;
    ui.ExpectMessage().ExpectSaveFile(path);
    Tovrin::instance().FileExport();
  }
  EXPECT_EQ(QImage(path).size(), QSize(200, 150));
  EXPECT_FALSE(Scale_Changed);

  // An out-of-date composition (the zoom changed since it was made) is made again.
  scale_factor = 0.25;
  Scale_Changed = true;
  {
    ScriptedUi ui;
    ui.ExpectMessage().ExpectSaveFile(path).ExpectThreeButton(Ui::Button::Default);
    Tovrin::instance().FileExport();
  }
  EXPECT_EQ(QImage(path).size(), QSize(100, 75));
}
