// File > Import Waypoint File of 10,000 waypoints (a SeeYou file made of real ones) under a limit
// on the address space, by a pilot with an edit still to save, in a child under the limit: where
// the import does not fit it is undone whole, its address space given back, and where it fits it
// is done without a word; either way Save then writes the plan under the same limit.
//
// A throwing allocation that fails ends a process under AddressSanitizer whatever it is told, so
// the case runs in the build without the sanitizers.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QProcess>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/MenuBar1.h"
#include "app/Tovrin.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/ChildProcess.h"
#include "support/DemoWindow.h"
#include "support/ManyWaypoints.h"
#include "support/ProcessMemory.h"
#include "support/ScriptedUi.h"

using namespace Global_vars;

namespace {

constexpr char kChildVar[] = "TOVRIN_IMPORT_MEMORY_CHILD";
constexpr char kDone[] = "IMPORTS DONE OR UNDONE";
constexpr qint64 kMiB = qint64(1) << 20;
constexpr int kMany = 10000;

const QString kStopped = QString::fromUtf8(
    "There is not enough memory to finish “Import Waypoint File”: what it needed did not fit, and it was stopped "
    "there.");

// The pilot opens the menu (its items enabled as the plan has it) and picks item.
void Trigger(const char* item) {
  Tovrin::instance().EnableMenuItems();
  Tovrin::instance().menuBar()->Item(QString::fromLatin1(item))->trigger();
}

}  // namespace

TEST(ImportUnderALimit, IsDoneOrUndoneWholeAndSaveWritesThePlanAfterIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "runs in builds without the sanitizers: under AddressSanitizer an allocation that fails ends "
                  "the process";
#endif
  if (!qEnvironmentVariableIsSet(kChildVar)) {
    QProcess child;
    StartUnderAddressSpaceLimit(child);
    // Its two imports of 10,000 waypoints take some 4 s on a quiet machine and up to a minute on
    // a busy one (load 70 on 8 cores): the child has four times that.
    ASSERT_TRUE(RunCaseAsChild(kChildVar, QStringLiteral("ImportUnderALimit.*"), child, UnderMemoryLimit(), 240000));
    const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString() << child.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(QLatin1String(kDone))) << out.toStdString();
    return;
  }
  doctest::DemoPlanFolder folder;
  ASSERT_TRUE(folder.copied);
  ASSERT_TRUE(OpenDemoPlan(folder.plan));
  const QString cup = folder.Path("many.cup");
  ASSERT_TRUE(ManyWaypoints::Write(cup, kMany, {Map_Boundary_South, Map_Boundary_North, Map_Boundary_West, Map_Boundary_East},
                                   QStringLiteral(TOVRIN_FIXTURES "/cup")));
  glide_ratio = 31;  // the pilot's edit, stored as the parameters palette does
  MakeHelpersFirst();

  // Room for the commands of the plan as it is, not for the import; then room for the import.
  struct Room {
    qint64 bytes;
    bool fits;
  };
  for (const Room& room : {Room{0, false}, Room{128 * kMiB, true}}) {
    SCOPED_TRACE(room.bytes / kMiB);
    const QStringList plan = PlanLines();
    const int waypoints = Waypoints.RowCount();
    const qint64 heap = HeapInUse();
    qint64 heapAfter = 0;
    {
      // The room past what the program holds, its headroom and the room beside it.
      const AddressSpaceLimit limit(room.bytes + Headroom::kBeside + (Headroom::Held() ? 0 : Headroom::kBytes));
      ASSERT_TRUE(limit.ok);
      {
        ScriptedUi ui;
        ui.ExpectOpenFile(cup).ExpectThreeButton(Ui::Button::Default, "already contains");
        if (!room.fits) ui.ExpectMessage(kStopped);
        Trigger("FileLoadTurnpointFile");
      }
      heapAfter = HeapInUse();
      ScriptedUi ui;  // no message: the plan is saved
      Trigger("FileSave");
    }
    if (room.fits) {
      EXPECT_EQ(Waypoints.RowCount(), waypoints + kMany);
    } else {
      EXPECT_TRUE(PlanLines() == plan) << "the plan as before";
      EXPECT_LT(heapAfter - heap, kMiB) << "the memory given back";
    }
    EXPECT_FALSE(Changed()) << "saved";
    QFile saved(folder.plan);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray text = saved.readAll();
    EXPECT_TRUE(text.contains("<glide_ratio>\t31")) << "the edit saved";
    EXPECT_EQ(text.contains("3Sisters 1\t"), room.fits) << "the waypoints imported saved";
  }
  if (!HasFailure()) std::printf("%s\n", kDone);
  std::fflush(stdout);
}
