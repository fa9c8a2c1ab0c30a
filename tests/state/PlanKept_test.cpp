// The plan kept around every command is the whole plan: a command that changes any part of it
// and then runs out of memory leaves it as it was, and a variable added to the plan later, one
// a save writes or one that points into its tables, cannot be left out without a test failing.
#include <gtest/gtest.h>

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSet>
#include <functional>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "platform/Commands.h"
#include "state/Global_vars.h"
#include "state/Plan.h"
#include "state/PlanKept.h"
#include "support/SourceNames.h"

namespace G = Global_vars;

namespace {

// A part of the plan: its name, a change a command could make to it, and whether it is as it
// was when the part was listed.
struct Part {
  QString name;
  std::function<void()> change;
  std::function<bool()> asItWas;
};

template <typename T>
bool Same(const T& a, const T& b) {
  return a == b;
}
bool Same(const TextTable& a, const TextTable& b) { return a.columns == b.columns && a.rows == b.rows; }

template <typename T>
Part Changed(const char* name, T& variable, std::type_identity_t<T> other) {
  return {QString::fromLatin1(name), [&variable, other] { variable = other; },
          [&variable, was = variable] { return Same(variable, was); }};
}

QImage Picture(QColor colour) {
  QImage image(4, 4, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// Every part of the plan, listed here by hand and not from the plan's own list, each with a
// change that makes it differ from the plan of the case.
std::vector<Part> EveryPart() {
  using namespace Global_vars;
  TextTable rows = Waypoints;
  rows.Append({QStringLiteral("9"), QStringLiteral("Added")});
  TextTable task = turnpoints;
  task.Append({QStringLiteral("Added")});
  TextTable styles = WPStyle;
  styles.Append({QStringLiteral("99"), QStringLiteral("Added")});
  std::vector<std::array<QImage, 4>> icons = WPIcon;
  icons.push_back({Picture(Qt::red), Picture(Qt::red), Picture(Qt::red), Picture(Qt::red)});
  PageSetupData setup = PageSetup;
  setup.landscape = !setup.landscape.value_or(false);
  QList<QStringList> savedRows = SavedWaypoints;
  savedRows.append(QStringList{QStringLiteral("Added")});
  return {
      // the tables and what goes with them
      Changed("landouts", landouts, std::vector<int>{1, 2, 3}), Changed("turnpoints", turnpoints, task),
      Changed("Waypoints", Waypoints, rows), Changed("WaypointsErased", WaypointsErased, WaypointsErased + 1),
      Changed("WPStyle", WPStyle, styles), Changed("WPIcon", WPIcon, icons),
      Changed("WPCatagoryList", WPCatagoryList, WPCatagoryList + QStringList{QStringLiteral("Added")}),
      Changed("StylePopIndex", StylePopIndex, std::vector<int>{7}),
      Changed("FrameStyleCount", FrameStyleCount, FrameStyleCount + 1),
      // the document
      Changed("SavedLines", SavedLines, SavedLines + QStringList{QStringLiteral("<added>")}),
      Changed("SavedWaypoints", SavedWaypoints, savedRows),
      Changed("MarkedBeyondLines", MarkedBeyondLines, !MarkedBeyondLines),
      Changed("DocFileName", DocFileName, QStringLiteral("Other.tvr")),
      Changed("DocFolderItem", DocFolderItem, QStringLiteral("/elsewhere/Other.tvr")),
      Changed("Doc_Version", Doc_Version, QStringLiteral("0.1")), Changed("units", units, QStringLiteral("km")),
      // the flight settings, the rings' and the task's looks
      Changed("glide_ratio", glide_ratio, glide_ratio + 1), Changed("airspeed", airspeed, airspeed + 1),
      Changed("CruiseSpeed", CruiseSpeed, CruiseSpeed + 1), Changed("CircleRatio", CircleRatio, CircleRatio + 0.5),
      Changed("arrival_alt", arrival_alt, arrival_alt + 1), Changed("wind_vel", wind_vel, wind_vel + 1),
      Changed("wind_dir", wind_dir, wind_dir + 1), Changed("mode", mode, mode == 1 ? 2 : 1),
      Changed("cring_color", cring_color, QColor(1, 2, 3)), Changed("text_color", text_color, QColor(1, 2, 3)),
      Changed("cring_trans", cring_trans, cring_trans + 1), Changed("cring_thick", cring_thick, cring_thick + 1),
      Changed("label_trans", label_trans, label_trans + 1), Changed("RingAlt_Max", RingAlt_Max, RingAlt_Max + 1),
      Changed("RingAlt_Min", RingAlt_Min, RingAlt_Min + 1), Changed("dring_color", dring_color, QColor(1, 2, 3)),
      Changed("dtext_color", dtext_color, QColor(1, 2, 3)), Changed("dring_trans", dring_trans, dring_trans + 1),
      Changed("dring_thick", dring_thick, dring_thick + 1), Changed("dlabel_trans", dlabel_trans, dlabel_trans + 1),
      Changed("RingDist_max", RingDist_max, RingDist_max + 1), Changed("RingDist_Min", RingDist_Min, RingDist_Min + 1),
      Changed("spectrum", spectrum, !spectrum), Changed("TPColor", TPColor, QColor(1, 2, 3)),
      Changed("TPLine_color", TPLine_color, QColor(1, 2, 3)), Changed("TPText_color", TPText_color, QColor(1, 2, 3)),
      Changed("TPLine_thick", TPLine_thick, TPLine_thick + 1), Changed("Use_BestGlide", Use_BestGlide, !Use_BestGlide),
      Changed("Use_Circling", Use_Circling, !Use_Circling), Changed("Use_Triangle", Use_Triangle, !Use_Triangle),
      Changed("Show_Leg_label", Show_Leg_label, !Show_Leg_label),
      // the legend
      Changed("LegendOn", LegendOn, !LegendOn), Changed("MapTitle", MapTitle, QStringLiteral("Other title")),
      Changed("PilotName", PilotName, QStringLiteral("Other pilot")),
      Changed("PilotNotes", PilotNotes, QStringLiteral("Other notes")),
      Changed("ModifiedDate", ModifiedDate, QDateTime(QDate(2020, 5, 4), QTime(3, 2, 1))),
      Changed("legendLeft", legendLeft, legendLeft + 1), Changed("LegendTop", LegendTop, LegendTop + 1),
      Changed("LegendWidth", LegendWidth, LegendWidth + 1), Changed("LegendHeight", LegendHeight, LegendHeight + 1),
      Changed("disclaimer", disclaimer, QStringLiteral("Other words")), Changed("L", L, Picture(Qt::blue)),
      // the print settings
      Changed("Printer_Set", Printer_Set, !Printer_Set), Changed("Settings", Settings, QByteArray("added")),
      Changed("SettingsBase64", SettingsBase64, QStringLiteral("QUJD")),
      Changed("PageSetup", PageSetup, setup), Changed("page_w", page_w, page_w + 1),
      Changed("page_h", page_h, page_h + 1), Changed("page_hrez", page_hrez, page_hrez + 1),
      Changed("page_vrez", page_vrez, page_vrez + 1), Changed("TileHeader", TileHeader, !TileHeader),
      Changed("TileArrows", TileArrows, !TileArrows), Changed("TileOverlap", TileOverlap, TileOverlap + 1),
      Changed("PageScale", PageScale, PageScale + 0.5), Changed("PrintAreaLeft", PrintAreaLeft, PrintAreaLeft + 1),
      Changed("PrintAreaTop", PrintAreaTop, PrintAreaTop + 1),
      Changed("PrintAreaWidth", PrintAreaWidth, PrintAreaWidth + 1),
      Changed("PrintAreaHeight", PrintAreaHeight, PrintAreaHeight + 1),
      Changed("PrintLeft", PrintLeft, PrintLeft + 1), Changed("PrintTop", PrintTop, PrintTop + 1),
      // what points into the tables
      Changed("LFlag", LFlag, LFlag + 1), Changed("TPFlag", TPFlag, TPFlag + 1), Changed("WPFlag", WPFlag, WPFlag + 1),
      Changed("LFlag2", LFlag2, LFlag2 + 1), Changed("TPFlag2", TPFlag2, TPFlag2 + 1),
      Changed("WPFlag2", WPFlag2, WPFlag2 + 1), Changed("CurrentWPID", CurrentWPID, CurrentWPID + 1),
      Changed("TPRowIndex", TPRowIndex, TPRowIndex + 1), Changed("TPInsertPoint", TPInsertPoint, TPInsertPoint + 1),
      Changed("TPCount", TPCount, TPCount + 1), Changed("newtask", newtask, !newtask),
  };
}

QSet<QString> ThePlansList() {
  QSet<QString> names;
#define TOVRIN_NAME(name) names.insert(QStringLiteral(#name));
  TOVRIN_PLAN(TOVRIN_NAME)
#undef TOVRIN_NAME
  return names;
}

}  // namespace

// A command that changes every part of the plan and runs out at its end leaves each as it was.
TEST(PlanKept, ACommandThatRunsOutPutsBackEveryPartOfThePlan) {
  G::FormatWPPresets();
  G::FlightPresets();
  G::Waypoints.Append({QStringLiteral("1"), QStringLiteral("3Sisters")});
  G::FileUnchanged();
  Commands::KeepPlan = [] { return std::make_unique<G::PlanKept>(); };
  const std::vector<Part> parts = EveryPart();

  // Every part the plan's own list names has its row here.
  QSet<QString> listed;
  for (const Part& p : parts) listed.insert(p.name);
  for (const QString& name : ThePlansList()) EXPECT_TRUE(listed.contains(name)) << "no row for " << name.toStdString();

  const bool ended = Commands::Run("Change Everything", [&] {
    for (const Part& p : parts) {
      p.change();
      EXPECT_FALSE(p.asItWas()) << p.name.toStdString() << " was not changed";
    }
    throw std::bad_alloc();
  });
  EXPECT_FALSE(ended);
  for (const Part& p : parts) EXPECT_TRUE(p.asItWas()) << p.name.toStdString() << " was not put back";
}

// The plan's list covers every variable the document writer writes, but for the chart, which the
// chart commands keep themselves, the view and the projection's results the writer keeps itself;
// and every index into the plan's tables, as Global_vars.h declares them in their section.
TEST(PlanKept, ThePlansListCoversEveryVariableTheWriterWritesAndEveryIndexIntoTheTables) {
  const QString globalsText = SourceNames::SourceText(QStringLiteral("state/Global_vars.h"));
  const QString writerText = SourceNames::SourceText(QStringLiteral("state/DocumentWriter.cpp"));
  ASSERT_FALSE(globalsText.isEmpty());
  ASSERT_FALSE(writerText.isEmpty());
  const QStringList globals = SourceNames::InlineVariables(globalsText);
  const QSet<QString> plan = ThePlansList();
  for (const QString& name : plan) EXPECT_TRUE(globals.contains(name)) << name.toStdString() << " is no global";

  const QSet<QString> notThePlan = {
      QStringLiteral("MapFileName"), QStringLiteral("MapFilePath"),  // the chart: ChartBefore keeps it
      QStringLiteral("scale_factor"),                                // the view
      QStringLiteral("Latitude"), QStringLiteral("Longitude"),       // the projection's results
  };
  const QSet<QString> named = SourceNames::IdentifiersIn(writerText);
  QStringList written;
  for (const QString& g : globals)
    if (named.contains(g)) written << g;
  EXPECT_TRUE(written.contains("PrintAreaLeft") && written.contains("glide_ratio") && written.contains("Waypoints"))
      << "the writer read: " << written.join(' ').toStdString();
  for (const QString& g : written)
    EXPECT_TRUE(plan.contains(g) || notThePlan.contains(g)) << "the writer writes " << g.toStdString()
                                                            << ", which the plan's list leaves out";

  const QStringList indices =
      SourceNames::InlineVariables(SourceNames::Section(globalsText, QStringLiteral("Indices into the plan's tables")));
  EXPECT_TRUE(indices.contains("CurrentWPID") && indices.contains("TPInsertPoint")) << indices.join(' ').toStdString();
  for (const QString& g : indices)
    EXPECT_TRUE(plan.contains(g)) << "the index " << g.toStdString() << " is left out of the plan's list";
}
