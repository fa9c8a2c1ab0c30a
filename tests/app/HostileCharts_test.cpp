// Charts that promise more than they hold: a header that claims a huge picture, and data that
// end before the last row. Every chart command refuses them before it allocates the picture,
// and leaves the chart, the plan, the names and the title as they were.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <sys/resource.h>

#include "app/Tovrin.h"
#include "platform/PictureKit.h"
#include "platform/SystemMemory.h"
#include "state/ChartFile.h"
#include "state/DocumentFixture.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;
using namespace doctest;

namespace {
const QString kNotAMapCommand = "This is not a valid Map file.";
const QString kNotAMapReader = "This is not a valid Map File";
constexpr qint64 kGiB = qint64(1) << 30;

// A real small JPEG whose frame header is rewritten to claim w x h pixels, padded with bytes
// after its end so that the file is `bytes` long.
QString ForgedChart(const ChartFolder& folder, const QString& name, int w, int h, qint64 bytes = 0) {
  QImage img(64, 48, QImage::Format_RGB32);
  img.fill(QColor(120, 160, 200));
  QByteArray data;
  QBuffer buf(&data);
  buf.open(QIODevice::WriteOnly);
  EXPECT_TRUE(img.save(&buf, "JPEG", 90));
  const qsizetype sof = data.indexOf(QByteArray("\xFF\xC0", 2));
  EXPECT_GT(sof, 0);
  data[sof + 5] = char(h >> 8);
  data[sof + 6] = char(h & 0xFF);
  data[sof + 7] = char(w >> 8);
  data[sof + 8] = char(w & 0xFF);
  if (bytes > data.size()) data.append(QByteArray(bytes - data.size(), '\0'));
  const QString path = folder.Path(name + ".jpg");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
  f.close();
  // A world file beside it, so that only the picture can stop the load.
  QFile::copy(folder.Path("Monterey_Bay.tfw"), folder.Path(name + ".tfw"));
  return path;
}

// The demo chart cut off at 60 % of its bytes, with its world file.
QString TruncatedChart(const ChartFolder& folder) {
  const QByteArray whole = ReadBytes(folder.chart);
  const QString path = folder.Path("Cut.jpg");
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(whole.left(whole.size() * 6 / 10));
  f.close();
  QFile::copy(folder.Path("Monterey_Bay.tfw"), folder.Path("Cut.tfw"));
  return path;
}

// The process's peak resident memory so far, in bytes.
qint64 PeakResident() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return qint64(ru.ru_maxrss) * 1024;
}

struct Plan {
  QString chartPath;
  QImage chart;
  std::vector<int> landouts;
};

Plan PlanOnChart(const ChartFolder& folder) {
  LoadChart(folder.chart);
  FormatWPPresets();
  Global_vars::landouts = {1258, 1063, 230};
  turnpoints.Clear();
  turnpoints.Append({"1", "", "1258", "1063", "230", "", ""});
  glide_ratio = 41;
  PilotName = "Mine";
  DocFileName = "Plan.tvr";
  DocFolderItem = folder.Path("Plan.tvr");
  MarkUntilSaved();
  return {MapFilePath, map, Global_vars::landouts};
}

void ExpectUnchanged(const Plan& plan) {
  EXPECT_EQ(MapFilePath, plan.chartPath);
  EXPECT_EQ(MapFileName, "Monterey_Bay.jpg");
  EXPECT_EQ(map.size(), plan.chart.size());
  EXPECT_EQ(W, 2094);
  EXPECT_EQ(landouts, plan.landouts);
  EXPECT_EQ(turnpoints.RowCount(), 1);
  EXPECT_EQ(glide_ratio, 41);
  EXPECT_EQ(PilotName, "Mine");
  EXPECT_EQ(DocFileName, "Plan.tvr");
  EXPECT_NEAR(World_X_Scale, 84.6667, 1e-4);
  EXPECT_TRUE(Changed());
  EXPECT_FALSE(supress);
}

// A document on the demo chart that names the given chart instead.
QString DocumentNaming(const ChartFolder& folder, const QString& chart) {
  const Plan saved = PlanOnChart(folder);
  FileUnchanged();
  EXPECT_TRUE(WriteFile("save"));
  QStringList lines = ReadDoc(folder.Path("Plan.tvr"));
  for (QString& l : lines)
    if (l.startsWith("<MapFilePath>")) l = "<MapFilePath>\t" + chart;
  WriteDoc(folder.Path("Other.tvr"), lines);
  return folder.Path("Other.tvr");
}

enum class Command { New, Replace, Open, OpenMoved };

// Runs one chart command on `chart` with the plan in place and the title "previous"; returns
// the messages shown.
QStringList RunCommand(Command command, Hooks& hooks, const ChartFolder& folder, const QString& chart) {
  ScriptedUi ui;
  switch (command) {
    case Command::New:
      ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(chart).ExpectMessage();
      hooks.title = "previous";
      Tovrin::instance().FileNew();
      break;
    case Command::Replace:
      ui.ExpectThreeButton(Ui::Button::Alternate).ExpectOpenFile(chart).ExpectMessage();
      hooks.title = "previous";
      Tovrin::instance().FileReplaceMap();
      break;
    case Command::Open: {
      const QString doc = DocumentNaming(folder, chart);
      PlanOnChart(folder);
      ui.ExpectMessage();
      hooks.title = "previous";
      EXPECT_FALSE(OpenFile(doc));
      break;
    }
    case Command::OpenMoved: {
      const QString doc = DocumentNaming(folder, folder.Path("Gone/Monterey_Bay.jpg"));
      PlanOnChart(folder);
      // Moved, then the caution about a chart scanned differently, then the refusal.
      ui.ExpectMessage().ExpectOpenFile(chart).ExpectMessage().ExpectMessage();
      hooks.title = "previous";
      EXPECT_FALSE(OpenFile(doc));
      break;
    }
  }
  return ui.messages;
}

const std::pair<Command, const char*> kCommands[] = {
    {Command::New, "Load New Map"}, {Command::Replace, "Replace Map"}, {Command::Open, "Open"},
    {Command::OpenMoved, "Open, chart picked again"}};

struct PretendMemory {
  explicit PretendMemory(SystemMemory::Figures f) { SystemMemory::Pretend(f); }
  ~PretendMemory() { SystemMemory::Pretend(std::nullopt); }
};
}  // namespace

// 30,000 x 30,000 pixels promised by a 3.6 KB file, on a machine of 8 GB.
TEST(HostileCharts, ForgedSizeIsRefusedBeforeItIsAllocated) {
  const PretendMemory memory({8 * kGiB, 6 * kGiB});
  const qint64 peakBefore = PeakResident();
  for (const auto& [command, name] : kCommands) {
    SCOPED_TRACE(name);
    Hooks hooks;
    ChartFolder folder;
    const QString forged = ForgedChart(folder, "Forged", 30000, 30000);
    EXPECT_LT(QFileInfo(forged).size(), 4000);
    const Plan plan = PlanOnChart(folder);
    const QStringList messages = RunCommand(command, hooks, folder, forged);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QString::fromUtf8("30000 × 30000 pixels needs 3.4 GB")))
        << messages.last().toStdString();
    EXPECT_TRUE(messages.last().contains(command == Command::New || command == Command::Replace
                                             ? "The map was not loaded."
                                             : "The document was not opened."));
    ExpectUnchanged(plan);
    EXPECT_EQ(hooks.title, "previous");
  }
  EXPECT_LT(PeakResident() - peakBefore, 300 << 20) << "the promised picture was never allocated";
}

// On any machine: with the machine's own figures, a 65,500 x 65,500 picture (17 GB) that the file
// cannot hold is refused one way or the other, without the memory being taken.
TEST(HostileCharts, LargestForgedSizeOnThisMachine) {
  const qint64 peakBefore = PeakResident();
  Hooks hooks;
  ChartFolder folder;
  const QString forged = ForgedChart(folder, "Huge", 65500, 65500);
  const Plan plan = PlanOnChart(folder);
  const QStringList messages = RunCommand(Command::New, hooks, folder, forged);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0] == kNotAMapCommand || messages[0].contains(QString::fromUtf8("65500 × 65500 pixels")))
      << messages[0].toStdString();
  ExpectUnchanged(plan);
  EXPECT_LT(PeakResident() - peakBefore, 300 << 20);
}

// A chart whose data end before its last row cannot be decoded: no grey fill.
TEST(HostileCharts, TruncatedChartIsRefused) {
  for (const auto& [command, name] : kCommands) {
    SCOPED_TRACE(name);
    Hooks hooks;
    ChartFolder folder;
    const QString cut = TruncatedChart(folder);
    JpegHeader::Info header;
    QString why;
    ASSERT_EQ(CheckChart(cut, &header, &why), ChartVerdict::Ok) << "the header itself is sound";
    const Plan plan = PlanOnChart(folder);
    const QStringList messages = RunCommand(command, hooks, folder, cut);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), command == Command::New || command == Command::Replace ? kNotAMapCommand
                                                                                      : kNotAMapReader);
    ExpectUnchanged(plan);
    EXPECT_EQ(hooks.title, "previous");
  }
}

// A header that promises more rows than the file can hold is no chart, on a machine with the
// memory for its picture too: refused before the picture is allocated, not decoded and found
// short. (The picture kit gets no fresh memory here, so that a picture asked for would be
// refused as one for which there is no memory.)
TEST(HostileCharts, ShortChartIsNoChartEvenWhereItsPictureWouldFit) {
  const PretendMemory memory({64 * kGiB, 60 * kGiB});
  PictureKit::PretendMemoryLimit(0);
  for (const auto& [command, name] : kCommands) {
    SCOPED_TRACE(name);
    Hooks hooks;
    ChartFolder folder;
    const QString forged = ForgedChart(folder, "Short", 8000, 6000);  // 192 MB promised by 3.6 KB
    const Plan plan = PlanOnChart(folder);
    const QStringList messages = RunCommand(command, hooks, folder, forged);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), command == Command::New || command == Command::Replace ? kNotAMapCommand
                                                                                      : kNotAMapReader);
    ExpectUnchanged(plan);
    EXPECT_EQ(hooks.title, "previous");
  }
}

// What the machine's memory allows: the picture must fit in what is available now, and with
// its overlays (about 2.5 times the chart again) in the machine.
TEST(HostileCharts, MemoryRule) {
  ChartFolder folder;
  // The chart in use, its composition and its scaled chart go back once the new chart is in
  // place: with the overlays they count as memory it can have, the picture alone does not.
  constexpr qint64 kMB = 1000 * 1000;
  struct Case {
    int w, h;
    qint64 physical, available;
    QSize held;  // the chart in use, its composition and its scaled chart, each
    ChartVerdict verdict;
  };
  const Case cases[] = {
      {20000, 15000, 16 * kGiB, 12 * kGiB, {}, ChartVerdict::Ok},     // 1.1 GB, 3.9 GB with overlays
      {20000, 15000, 4 * kGiB, 3 * kGiB, {}, ChartVerdict::TooBig},
      {30000, 30000, 8 * kGiB, 6 * kGiB, {}, ChartVerdict::TooBig},   // 3.4 GB, 11.7 GB with overlays
      {30000, 30000, 64 * kGiB, 2 * kGiB, {}, ChartVerdict::TooBig},  // not even the picture fits now
      {30000, 30000, 64 * kGiB, 40 * kGiB, {}, ChartVerdict::Ok},
      {2094, 1868, 0, 0, {}, ChartVerdict::Ok},                       // figures unknown: no refusal
      // 4 MB, 14 MB with overlays: 9 MB available and 2 MB held three times are enough, 1.5 MB
      // held three times are not.
      {1000, 1000, 16 * kGiB, 9 * kMB, {1000, 500}, ChartVerdict::Ok},
      {1000, 1000, 16 * kGiB, 9 * kMB, {1000, 375}, ChartVerdict::TooBig},
      // Memory held makes room for the overlays, not for the picture itself: 3 MB available.
      {1000, 1000, 16 * kGiB, 3 * kMB, {2000, 1000}, ChartVerdict::TooBig},
      // 6 MB, 21 MB with overlays: more than a machine of 20 MB has, whatever it holds.
      {1500, 1000, 20 * kMB, 19 * kMB, {2000, 1000}, ChartVerdict::TooBig},
      {1500, 1000, 22 * kMB, 19 * kMB, {2000, 1000}, ChartVerdict::Ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " on " << c.physical << "/" << c.available << " holding 3 x "
                                    << c.held.width() << "x" << c.held.height());
    // Long enough to hold every row, so that only the memory decides.
    const QString path = ForgedChart(folder, "Padded", c.w, c.h, qint64(c.w) * c.h / 256);
    const PretendMemory memory({c.physical, c.available});
    for (QImage* held : {&map, &MapScaled, &MapBuffer})
      *held = c.held.isEmpty() ? QImage() : QImage(c.held, QImage::Format_RGB32);
    JpegHeader::Info header;
    QString why;
    EXPECT_EQ(CheckChart(path, &header, &why), c.verdict) << why.toStdString();
    EXPECT_EQ(header.width, c.w);
    if (c.verdict == ChartVerdict::TooBig) EXPECT_TRUE(why.contains(QString::number(c.w) + QString::fromUtf8(" × ")));
  }
  for (QImage* held : {&map, &MapScaled, &MapBuffer}) *held = QImage();
  // The same header in a file too short to hold its rows is no chart, whatever the memory.
  const QString shortFile = ForgedChart(folder, "Short", 20000, 15000);
  const PretendMemory memory({64 * kGiB, 60 * kGiB});
  JpegHeader::Info header;
  QString why;
  EXPECT_EQ(CheckChart(shortFile, &header, &why), ChartVerdict::NotAChart);
  EXPECT_EQ(CheckChart(folder.chart, &header, &why), ChartVerdict::Ok) << "the real chart";
  EXPECT_FALSE(header.TooShort());
}

// The memory the picture kit keeps idle goes back before a new chart is mapped: it counts as
// memory the chart can have.
TEST(HostileCharts, IdleMemoryCountsAsMemoryTheChartCanHave) {
  ChartFolder folder;
  // 48 MB, 168 MB with its overlays: more than the 100 MB available.
  const QString path = ForgedChart(folder, "Padded", 4000, 3000, qint64(4000) * 3000 / 256);
  const PretendMemory memory({16 * kGiB, 100 << 20});
  JpegHeader::Info header;
  QString why;
  PictureKit::GiveBackIdleMemory();
  EXPECT_EQ(CheckChart(path, &header, &why), ChartVerdict::TooBig);
  // A 96 MB picture freed: idle, and enough with the 100 MB available.
  PictureKit::NewPicture(6000, 4000);
  ASSERT_GE(PictureKit::IdleMemory(), qsizetype(6000) * 4000 * 4);
  EXPECT_EQ(CheckChart(path, &header, &why), ChartVerdict::Ok) << why.toStdString();
  PictureKit::GiveBackIdleMemory();
  EXPECT_EQ(CheckChart(path, &header, &why), ChartVerdict::TooBig);
  // The picture itself may take idle memory: 4 MB with 3 MB available and 16 MB idle.
  const QString small = ForgedChart(folder, "Small", 1000, 1000, qint64(1000) * 1000 / 256);
  const PretendMemory little({16 * kGiB, 3 * 1000 * 1000});
  EXPECT_EQ(CheckChart(small, &header, &why), ChartVerdict::TooBig);
  PictureKit::NewPicture(2000, 2000);
  ASSERT_GE(PictureKit::IdleMemory(), qsizetype(2000) * 2000 * 4);
  EXPECT_EQ(CheckChart(small, &header, &why), ChartVerdict::Ok) << why.toStdString();
}

// The memory a chart needs is said in megabytes below a gigabyte and in gigabytes with one
// decimal from there on, where the machine refuses it and where its picture cannot be had.
TEST(HostileCharts, MemoryIsSaidInMegabytesBelowAGigabyte) {
  constexpr qint64 kMiB = qint64(1) << 20;
  ChartFolder folder;
  const struct {
    int w, h;
    qint64 physical, available;
    const char* said;
  } cases[] = {
      {2094, 1961, 64 * kMiB, 8 * kMiB,
       "2094 × 1961 pixels needs 16 MB of memory, and 55 MB with the overlays drawn over it, more than this computer "
       "can give it (8 MB available of 64 MB)."},
      // 1023.0 and 1023.5 MB: the second is a gigabyte as rounded.
      {16384, 16368, 2 * kGiB, 1023 * kMiB + kMiB / 3,
       "needs 1023 MB of memory, and 3.5 GB with the overlays drawn over it, more than this computer can give it "
       "(1023 MB available of 2.0 GB)."},
      {16384, 16376, 8 * kGiB, 2 * kGiB,
       "needs 1.0 GB of memory, and 3.5 GB with the overlays drawn over it, more than this computer can give it "
       "(2.0 GB available of 8.0 GB)."},
  };
  for (const auto& c : cases) {
    const QString path = ForgedChart(folder, "Sized", c.w, c.h);
    const PretendMemory memory({c.physical, c.available});
    JpegHeader::Info header;
    QString why;
    ASSERT_EQ(CheckChart(path, &header, &why), ChartVerdict::TooBig) << c.w << "x" << c.h;
    EXPECT_TRUE(why.endsWith(QString::fromUtf8(c.said))) << why.toStdString();
  }
  PictureKit::PretendMemoryLimit(0);
  QString noMemory;
  EXPECT_TRUE(DecodeChart(folder.chart, &noMemory).isNull());
  EXPECT_EQ(noMemory, QString::fromUtf8("The map “Monterey_Bay.jpg” cannot be opened: there is not enough memory "
                                        "for its picture of 2094 × 1961 pixels (16 MB)."));
}
