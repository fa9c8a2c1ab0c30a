// What the canvas composes and what the rings draw, pixel for pixel: the demo plan through
// the real program at every zoom step, in and out, after graphics changes and with each
// ring kind; and the ring overlays of a generated plan. The expected fingerprints were
// taken from the composition as it stood before the fast paths; any changed pixel fails.
//
// To take new fingerprints after a deliberate change of the picture, run with
// TOVRIN_RECORD_GUARD=1: the tables are printed instead of checked.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>
#include <map>
#include <string>
#include <vector>

#include "app/Tovrin.h"
#include "canvas/ImageView.h"
#include "canvas/Rings.h"
#include "mainwindow/MainWindow.h"
#include "state/DocumentFixture.h"
#include "state/Global_vars.h"
#include "support/DemoWindow.h"
#include "support/ScriptedUi.h"

namespace G = Global_vars;

namespace {

// Size, format and every pixel's bytes (not the padding at the rows' ends).
std::string Fingerprint(const QImage& img) {
  if (img.isNull()) return "null";
  QCryptographicHash h(QCryptographicHash::Sha1);
  const QByteArray head = QStringLiteral("%1x%2/%3").arg(img.width()).arg(img.height()).arg(int(img.format())).toLatin1();
  h.addData(head);
  const qsizetype rowBytes = (qsizetype(img.width()) * img.depth() + 7) / 8;
  for (int y = 0; y < img.height(); ++y)
    h.addData(QByteArrayView(reinterpret_cast<const char*>(img.constScanLine(y)), rowBytes));
  return h.result().toHex().left(20).toStdString();
}

bool Recording() { return qEnvironmentVariableIsSet("TOVRIN_RECORD_GUARD"); }

// Collects the fingerprints of a run and checks (or prints) them against a table.
struct Guard {
  std::vector<std::pair<std::string, std::string>> seen;
  void Take(const std::string& step, const QImage& img) { seen.push_back({step, Fingerprint(img)}); }
  void Note(const std::string& step, const std::string& value) { seen.push_back({step, value}); }
  void Check(const std::vector<std::pair<std::string, std::string>>& expected) const {
    if (Recording()) {
      for (const auto& [step, print] : seen) std::printf("      {\"%s\", \"%s\"},\n", step.c_str(), print.c_str());
      return;
    }
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].first, expected[i].first);
      EXPECT_EQ(seen[i].second, expected[i].second) << "changed pixels at step " << seen[i].first;
    }
  }
};

}  // namespace

TEST(ZoomComposition, DemoPlanStaysPixelForPixelAtEveryStepInAndOut) {
  doctest::DemoPlanFolder dir;
  ASSERT_TRUE(dir.copied);
  ASSERT_TRUE(StartOnScreen());
  MainWindow& m = MainWindow::instance();
  ScriptedUi ui;
  ASSERT_TRUE(G::OpenFile(dir.plan));
  ImageView& view = *m.ImageView1;
  // The legend on as well, so that every layer of the composition is there.
  G::LegendOn = true;
  G::Graphics_Changed = true;
  view.Refresh(false);

  Guard guard;
  guard.Note("overlay origin", std::to_string(G::MinX) + "," + std::to_string(G::MinY));
  auto zoom = [&](double f) {
    m.ScaleTo(f);
    const std::string step = "zoom " + std::to_string(f).substr(0, 4);
    guard.Take(step, G::MapScaled);
    guard.Take(step + " buffer", G::MapBuffer);
  };
  auto graphicsChange = [&](const std::string& what) {
    G::Graphics_Changed = true;
    view.Refresh(false);
    guard.Take(what, G::MapScaled);
  };
  // Every step of the zoom table out, then back in, and jumps both ways.
  for (double f : {1.0, 0.75, 0.5, 0.33, 0.25, 0.15, 0.25, 0.33, 0.5, 0.75, 1.0, 0.15, 1.0, 0.5})
    zoom(f);
  graphicsChange("graphics at 0.5");
  zoom(1.0);
  graphicsChange("graphics at 1.0");
  // The other ring kinds, drawn anew at 1.0 and then zoomed.
  G::mode = 2;
  G::spectrum = false;
  G::RebuildMap();
  guard.Take("distance rings at 1.0", G::MapScaled);
  zoom(0.5);
  G::spectrum = true;
  G::RebuildMap();
  guard.Take("spectrum rings at 0.5", G::MapScaled);
  zoom(1.0);
  zoom(0.33);
  // Fit to window: a factor off the table.
  zoom(std::min(double(view.width()) / G::W, double(view.height()) / G::H));

  guard.Check({
      {"overlay origin", "61,183"},
      {"zoom 1.00", "222f27b12d09306767a4"},
      {"zoom 1.00 buffer", "303f3a14b1444fba9a18"},
      {"zoom 0.75", "50c707233dd2c692e225"},
      {"zoom 0.75 buffer", "6c8fb3e158d185d1a092"},
      {"zoom 0.50", "f7ba49ae893f407fe327"},
      {"zoom 0.50 buffer", "eedbd11ce8ad2a29e0cf"},
      {"zoom 0.33", "c3370b6fbd3c52af60bf"},
      {"zoom 0.33 buffer", "7c425084fe58d31d6462"},
      {"zoom 0.25", "e59df31bb1bc7d8c82bf"},
      {"zoom 0.25 buffer", "7d13891613dca6014b15"},
      {"zoom 0.15", "91db8c6ed14aaf0759a2"},
      {"zoom 0.15 buffer", "18b7b2bcf6c1968bfce2"},
      {"zoom 0.25", "e59df31bb1bc7d8c82bf"},
      {"zoom 0.25 buffer", "7d13891613dca6014b15"},
      {"zoom 0.33", "c3370b6fbd3c52af60bf"},
      {"zoom 0.33 buffer", "7c425084fe58d31d6462"},
      {"zoom 0.50", "f7ba49ae893f407fe327"},
      {"zoom 0.50 buffer", "eedbd11ce8ad2a29e0cf"},
      {"zoom 0.75", "50c707233dd2c692e225"},
      {"zoom 0.75 buffer", "6c8fb3e158d185d1a092"},
      {"zoom 1.00", "222f27b12d09306767a4"},
      {"zoom 1.00 buffer", "303f3a14b1444fba9a18"},
      {"zoom 0.15", "91db8c6ed14aaf0759a2"},
      {"zoom 0.15 buffer", "18b7b2bcf6c1968bfce2"},
      {"zoom 1.00", "222f27b12d09306767a4"},
      {"zoom 1.00 buffer", "303f3a14b1444fba9a18"},
      {"zoom 0.50", "f7ba49ae893f407fe327"},
      {"zoom 0.50 buffer", "eedbd11ce8ad2a29e0cf"},
      {"graphics at 0.5", "f7ba49ae893f407fe327"},
      {"zoom 1.00", "222f27b12d09306767a4"},
      {"zoom 1.00 buffer", "303f3a14b1444fba9a18"},
      {"graphics at 1.0", "222f27b12d09306767a4"},
      {"distance rings at 1.0", "d3db07f94aacd97add6d"},
      {"zoom 0.50", "14f4faed6498a3d77aca"},
      {"zoom 0.50 buffer", "eedbd11ce8ad2a29e0cf"},
      {"spectrum rings at 0.5", "47987ee2b9d340958743"},
      {"zoom 1.00", "bfed8aa912a9d1447aaf"},
      {"zoom 1.00 buffer", "303f3a14b1444fba9a18"},
      {"zoom 0.33", "ef7c77d733ee70be3c9b"},
      {"zoom 0.33 buffer", "7c425084fe58d31d6462"},
      {"zoom 0.40", "3882782960b0f422ab62"},
      {"zoom 0.40 buffer", "de984ffe3f307a147bc9"},
  });
}

TEST(RingOverlayGuard, AltitudeDistanceAndSpectrumOverlaysStayTheSame) {
  G::FlightPresets();
  G::FormatAltPresets();
  G::FormatDistPresets();
  G::MapRez = 150;
  G::InchesPerNM = 0.1435;
  G::map = QImage(3000, 2400, QImage::Format_RGB32);
  G::map.fill(Qt::white);
  // Forty landouts, many close enough for their rings to merge, some near the edges and
  // one outside the chart.
  G::landouts.clear();
  unsigned seed = 99;
  auto next = [&seed](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 8) % unsigned(n));
  };
  for (int i = 0; i < 39; ++i) G::landouts.insert(G::landouts.end(), {20 + next(2960), 20 + next(2360), next(3000)});
  G::landouts.insert(G::landouts.end(), {3001, 1200, 100});

  Guard guard;
  auto take = [&](const std::string& what) {
    guard.Take(what + " colours", G::q);
    guard.Take(what + " mask", G::QMask);
    guard.Note(what + " origin", std::to_string(G::MinX) + "," + std::to_string(G::MinY));
  };
  Rings::DrawAltitudeRings();
  take("altitude");
  G::wind_vel = 15;
  G::wind_dir = 300;
  Rings::DrawAltitudeRings();
  take("altitude, wind");
  G::RingAlt_Min = G::RingAlt_Max;
  Rings::DrawAltitudeRings();
  take("altitude, one ring");
  Rings::DrawDistanceRings();
  take("distance");
  G::spectrum = true;
  Rings::DrawDistanceRings();
  take("distance, spectrum");
  // Three landouts away from the edges: an overlay that starts inside the chart.
  const std::vector<int> all = G::landouts;
  G::landouts = {1400, 1100, 200, 1700, 1300, 900, 1500, 1500, 2500};
  Rings::DrawDistanceRings();
  take("distance, spectrum, inside");
  G::landouts = all;
  G::dring_thick = 25;
  G::RingDist_max = 50;
  G::RingDist_Min = 6;
  Rings::DrawDistanceRings();
  take("distance, spectrum, thick, to 5 NM");
  // A coarse chart and a poor glide: rings so close that a ring's labels reach into the
  // interiors of the next ring in.
  G::MapRez = 60;
  G::glide_ratio = 15;
  G::RingAlt_Max = 18000;
  G::RingAlt_Min = 1000;
  G::wind_vel = 0;
  Rings::DrawAltitudeRings();
  take("altitude, close rings");
  G::spectrum = false;
  G::dring_thick = 3;
  Rings::DrawDistanceRings();
  take("distance, close rings");

  guard.Check({
      {"altitude colours", "1a7c038c11571f140827"},
      {"altitude mask", "8c1a94e765cc388e0d00"},
      {"altitude origin", "0,0"},
      {"altitude, wind colours", "e7f45093653081bf738e"},
      {"altitude, wind mask", "5db34938c23c2d4cffca"},
      {"altitude, wind origin", "0,0"},
      {"altitude, one ring colours", "c09b0db8ae65c1e9b30c"},
      {"altitude, one ring mask", "ace5783cfbd7caee08b9"},
      {"altitude, one ring origin", "0,0"},
      {"distance colours", "4cd9eb655327a906d139"},
      {"distance mask", "66671308938ffac99943"},
      {"distance origin", "0,0"},
      {"distance, spectrum colours", "d1ed21cd3bbff2bc184c"},
      {"distance, spectrum mask", "66671308938ffac99943"},
      {"distance, spectrum origin", "0,0"},
      {"distance, spectrum, inside colours", "b105d617ec752a5083e8"},
      {"distance, spectrum, inside mask", "8ae22899beef4e8c1aae"},
      {"distance, spectrum, inside origin", "647,347"},
      {"distance, spectrum, thick, to 5 NM colours", "a05d82152860512d3bd1"},
      {"distance, spectrum, thick, to 5 NM mask", "e57c531bdd412558f593"},
      {"distance, spectrum, thick, to 5 NM origin", "0,0"},
      {"altitude, close rings colours", "657a8a53b43b8ded2288"},
      {"altitude, close rings mask", "6fa07c7b6954b6d751f1"},
      {"altitude, close rings origin", "0,0"},
      {"distance, close rings colours", "1be69722fef29b8c836c"},
      {"distance, close rings mask", "3416a93c9211a5eb23fd"},
      {"distance, close rings origin", "0,0"},
  });
}
