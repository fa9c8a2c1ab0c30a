// Page setup: the command with its dialog, the setup's stored text, and the setup's bytes
// in the document.
#include <gtest/gtest.h>

#include <QPrinter>

#include "app/Tovrin.h"
#include "mainwindow/MainWindow.h"
#include "printing/Printers.h"
#include "printing/PrintRig.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// The same text the palette test expects when Set Print Area runs without a page setup.
const QString kNoPageSetup =
    "Before using 'Print...' or 'Set Print Area', please go to Page Setup under the 'file' menu and configure "
    "your printer and paper size.";

class PageSetupCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    Tovrin::InstallPrintServices();
    MainWindow::instance();
    G::FileUnchanged();
  }
  // The hint shows the page width and horizontal resolution after each setup run, with 0s when
  // none is set.
  QString Hint() const { return MainWindow::instance().Hint->text(); }
  // A fixture member, so the printers it provides last through every command the test runs.
  PdfPrinters printers;
};

// Builds a fresh printer, lets the case pick its page, and captures that printer's setup for
// comparison.
PageSetupData SetupOf(void (*pick)(QPrinter&)) {
  auto p = Printers::NewPrinter();
  pick(*p);
  return PageSetupData::fromPrinter(*p);
}

}  // namespace

TEST_F(PageSetupCommand, CancelledFirstRunKeepsNoSetup) {
  ScriptedUi ui;
  ui.ExpectPageSetup(false, PickLetter18);
  Tovrin::instance().FilePageSetup();
  EXPECT_FALSE(G::Printer_Set);
  EXPECT_TRUE(G::Settings.isEmpty());
  EXPECT_EQ(G::page_w, 0);
  EXPECT_EQ(Hint(), "Page width: 0  horiz rezolution: 0");
  EXPECT_FALSE(G::Changed());

  ui.ExpectMessage(kNoPageSetup);
  Tovrin::instance().FileSetPrintArea();
}

// Letter is 612 × 792 points; less 18-point margins on each side this gives 576 × 756 dots at 72
// dpi.
TEST_F(PageSetupCommand, AcceptedSetupGivesThePageInDots) {
  ScriptedUi ui;
  ui.ExpectPageSetup(true, PickLetter18);
  Tovrin::instance().FilePageSetup();
  EXPECT_TRUE(G::Printer_Set);
  EXPECT_EQ(G::page_w, 576);
  EXPECT_EQ(G::page_h, 756);
  EXPECT_EQ(G::page_hrez, 72);
  EXPECT_EQ(G::page_vrez, 72);
  EXPECT_EQ(Hint(), "Page width: 576  horiz rezolution: 72");
  EXPECT_TRUE(G::Changed());
  // The stored bytes decode to the same setup the program holds, so saving and reopening a
  // document gives it back.
  EXPECT_EQ(PageSetupData::fromBytes(G::Settings), G::PageSetup);

  // The second run opens on the stored setup; cancelling it keeps the setup and the mark clear.
  G::FileUnchanged();
  const QByteArray stored = G::Settings;
  // The checks run inside the dialog, proving the second run starts from the stored Letter setup;
  // the A4 change is dropped when the dialog is cancelled.
  ui.ExpectPageSetup(false, [](QPrinter& p) {
    EXPECT_EQ(p.pageLayout().pageSize().id(), QPageSize::Letter);
    EXPECT_EQ(p.pageLayout().margins(QPageLayout::Point), QMarginsF(18, 18, 18, 18));
    EXPECT_EQ(p.width(), 576);
    p.setPageSize(QPageSize(QPageSize::A4));  // changed, then cancelled
  });
  Tovrin::instance().FilePageSetup();
  EXPECT_EQ(G::Settings, stored);
  EXPECT_EQ(G::page_w, 576);
  EXPECT_FALSE(G::Changed());
  EXPECT_EQ(Hint(), "Page width: 576  horiz rezolution: 72");

  // Accepted without a change: nothing to save.
  ui.ExpectPageSetup(true);
  Tovrin::instance().FilePageSetup();
  EXPECT_FALSE(G::Changed());
  EXPECT_EQ(G::page_w, 576);
}

TEST(PageSetupText, RoundTripsThroughAPrinter) {
  PdfPrinters printers;
  const std::pair<const char*, void (*)(QPrinter&)> cases[] = {
      {"Letter", PickLetter18},
      {"A4 landscape",
       [](QPrinter& p) {
         p.setPageSize(QPageSize(QPageSize::A4));
         p.setPageOrientation(QPageLayout::Landscape);
         p.setPageMargins(QMarginsF(10, 20, 30, 40), QPageLayout::Point);
         p.setColorMode(QPrinter::GrayScale);
       }},
      {"custom",
       [](QPrinter& p) {
         p.setPageSize(QPageSize(QSizeF(500, 700), QPageSize::Point, QString(), QPageSize::ExactMatch));
         p.setPageMargins(QMarginsF(12.5, 12.5, 12.5, 12.5), QPageLayout::Point);
         p.setResolution(300);
       }},
  };
  for (const auto& [what, pick] : cases) {
    const PageSetupData setup = SetupOf(pick);
    const QByteArray text = setup.toBytes();
    // The text starts with a header line carrying the format version; fromBytes rejects text
    // without it.
    ASSERT_TRUE(text.startsWith("Tovrin page setup 1\n")) << what;
    const auto back = PageSetupData::fromBytes(text);
    ASSERT_TRUE(back) << what;
    EXPECT_EQ(*back, setup) << what << "\n" << text.toStdString();

    // Applied to a fresh printer, it gives the same page.
    auto fresh = Printers::NewPrinter();
    // Applying the parsed setup to a default printer must reproduce both the setup and the page
    // size in dots.
    back->apply(*fresh);
    auto original = Printers::NewPrinter();
    pick(*original);
    EXPECT_EQ(PageSetupData::fromPrinter(*fresh), setup) << what;
    EXPECT_EQ(fresh->width(), original->width()) << what;
    EXPECT_EQ(fresh->height(), original->height()) << what;
  }
}

TEST(PageSetupText, UnknownKeysPassMissingKeysKeepTheDefaultAndOthersTextIsNotOurs) {
  // Version 3 is still read: the unknown key and the line without an equals sign are skipped,
  // three margin numbers and a negative resolution are dropped, and a missing orientation stays
  // portrait.
  const auto s = PageSetupData::fromBytes(
      "Tovrin page setup 3\nfuture=whatever\npage=A5\nmargins=1 2 3\nresolution=-4\nno equals sign\n");
  ASSERT_TRUE(s) << "a later version is read for what it shares";
  EXPECT_EQ(s->pageKey, "A5");
  EXPECT_FALSE(s->margins) << "three numbers are not margins";
  EXPECT_FALSE(s->resolution);
  EXPECT_FALSE(s->landscape);

  PdfPrinters printers;
  auto p = Printers::NewPrinter();
  // A setup with no resolution leaves the printer's own resolution as it was.
  const int res = p->resolution();
  s->apply(*p);
  EXPECT_EQ(p->pageLayout().pageSize().id(), QPageSize::A5);
  EXPECT_EQ(p->resolution(), res);

  // Empty bytes, binary data, XML, a header without a version and version 0 are all rejected.
  for (const QByteArray& other :
       {QByteArray(), QByteArray("\x00\x01\x02", 3), QByteArray("<?xml version=\"1.0\"?><dict/>"),
        QByteArray("Tovrin page setup\npage=A4"), QByteArray("Tovrin page setup 0\n")})
    EXPECT_FALSE(PageSetupData::fromBytes(other)) << other.toStdString();
}

// ---- the setup in the document --------------------------------------------------------------

namespace {

// Loads a chart, fills a plan and points the document at Plan.tvr in the temporary folder, so
// WriteFile("save") and OpenFile work on that file.
struct DocumentRig {
  doctest::Hooks hooks;
  doctest::ChartFolder folder;
  DocumentRig() {
    doctest::LoadChart(folder.chart);
    doctest::FillPlan();
    G::DocFolderItem = folder.Path("Plan.tvr");
    G::DocFileName = "Plan.tvr";
  }
  QStringList SetupLines() const {
    const QStringList l = doctest::ReadDoc(folder.Path("Plan.tvr"));
    const int start = l.indexOf("<pagesetup_start>");
    const int end = l.indexOf("<pagesetup_end>");
    // The lines between the two markers; an empty list if either marker is missing or they are out
    // of order.
    return start >= 0 && end > start ? l.mid(start + 1, end - start - 1) : QStringList();
  }
};

}  // namespace

// All 256 byte values must survive the save and the reopen, and opening also runs the
// PageSetupFromSettings hook.
TEST(PageSetupInDocument, EveryByteComesBack) {
  DocumentRig rig;
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  G::Settings = all;
  ScriptedUi ui;
  ASSERT_TRUE(G::WriteFile("save"));
  G::Settings.clear();
  G::Printer_Set = false;
  ASSERT_TRUE(G::OpenFile(rig.folder.Path("Plan.tvr")));
  EXPECT_TRUE(G::Printer_Set);
  EXPECT_EQ(G::Settings, all);
  EXPECT_TRUE(rig.hooks.calls.contains("PageSetupFromSettings"));
}

// Text in the setup section that is not Base64 is kept as read and written back unchanged on the
// next save.
TEST(PageSetupInDocument, TextThatIsNotBase64IsWrittenBackAsRead) {
  DocumentRig rig;
  ScriptedUi ui;
  ASSERT_TRUE(G::WriteFile("save"));
  QStringList l = doctest::ReadDoc(rig.folder.Path("Plan.tvr"));
  const int start = l.indexOf("<pagesetup_start>");
  ASSERT_GE(start, 0);
  l[start + 1] = "not *Base64* at all";
  doctest::WriteDoc(rig.folder.Path("Plan.tvr"), l);

  ASSERT_TRUE(G::OpenFile(rig.folder.Path("Plan.tvr")));
  EXPECT_TRUE(G::Printer_Set);
  ASSERT_TRUE(G::WriteFile("save"));
  EXPECT_EQ(rig.SetupLines(), QStringList{"not *Base64* at all"});
}

TEST(PageSetupInDocument, ASetupNotOursKeepsItsBytesAndTheDefaultPrintersPage) {
  DocumentRig rig;
  PdfPrinters printers;
  Tovrin::InstallPrintServices();
  // Bytes in another format are kept as they are, while the page comes from the default printer at
  // 72 dpi.
  const QByteArray foreign("<?xml version=\"1.0\"?><plist><dict>PMPageFormat</dict></plist>");
  G::Settings = foreign;
  ScriptedUi ui;
  ASSERT_TRUE(G::WriteFile("save"));
  G::page_w = G::page_hrez = 0;
  ASSERT_TRUE(G::OpenFile(rig.folder.Path("Plan.tvr")));
  EXPECT_TRUE(G::Printer_Set);
  EXPECT_EQ(G::Settings, foreign);
  auto p = Printers::NewPrinter();
  EXPECT_EQ(G::page_w, p->width());
  EXPECT_EQ(G::page_hrez, 72);

  // Ours: the reader rebuilds the page from it.
  auto letter = Printers::NewPrinter();
  PickLetter18(*letter);
  G::Settings = PageSetupData::fromPrinter(*letter).toBytes();
  ASSERT_TRUE(G::WriteFile("save"));
  G::page_w = G::page_h = 0;
  ASSERT_TRUE(G::OpenFile(rig.folder.Path("Plan.tvr")));
  EXPECT_EQ(G::page_w, 576);
  EXPECT_EQ(G::page_h, 756);
  EXPECT_EQ(G::PageSetup.pageKey, "Letter");
}

TEST(PageSetupInDocument, TheDemoPlanIsWrittenBackUnchanged) {
  doctest::Hooks hooks;
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  const QByteArray before = doctest::ReadBytes(dir.plan);
  ScriptedUi ui;
  ASSERT_TRUE(G::OpenFile(dir.plan));
  EXPECT_FALSE(G::Printer_Set);
  ASSERT_TRUE(G::WriteFile("save"));
  // Byte for byte, but for the chart's path, which the reader makes absolute.
  const auto withoutPath = [](QByteArray doc) {
    // Removes from the path tag up to, but not including, its newline, so the rest of both
    // documents lines up for the comparison.
    const int at = doc.indexOf("<MapFilePath>");
    return doc.remove(at, doc.indexOf('\n', at) - at);
  };
  const QByteArray after = doctest::ReadBytes(dir.plan);
  EXPECT_TRUE(withoutPath(after) == withoutPath(before));
  // The demo plan has no page setup: printer_set is false and the setup section is empty.
  EXPECT_TRUE(before.contains("<printer_set>\tfalse\n<pagesetup_start>\n<pagesetup_end>"));
}
