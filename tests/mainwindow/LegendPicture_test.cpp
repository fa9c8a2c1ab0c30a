// The legend picture and the texts of the legend palette's labels, without windows.
#include <gtest/gtest.h>

#include "mainwindow/LegendPicture.h"
#include "state/Global_vars.h"

namespace G = Global_vars;

namespace {

void Presets() {
  G::FlightPresets();
  G::LegendPresets();
  G::mode = 1;
  G::MapFileName = QStringLiteral("Monterey_Bay.jpg");
  G::DocFileName = QStringLiteral("Untitled");
}

bool Dark(QRgb c) { return qGray(c) < 128; }

// Dark pixels in a band of the picture: text was drawn there.
int DarkPixels(const QImage& img, const QRect& band) {
  int n = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x) n += Dark(img.pixel(x, y));
  return n;
}

}  // namespace

TEST(LegendNames, ChartAndDocumentNames) {
  struct Case {
    const char* file;
    const char* chart;  // as the chart's file name
    const char* doc;    // as the document's file name
  };
  const Case cases[] = {
      {"Sectional.JPG", "Sectional", "Sectional.JPG"},
      {"Monterey_Bay.jpg", "Monterey_Bay", "Monterey_Bay.jpg"},
      {"Sectional.jpeg", "Sectional.jpeg", "Sectional.jpeg"},
      {".jpg", "", ".jpg"},
      {"Plan.Tvr", "Plan.Tvr", "Plan"},
      {"Plan.txt", "Plan.txt", "Plan"},
      {"Plan.TXT", "Plan.TXT", "Plan"},
      {"Plan.tvr.bak", "Plan.tvr.bak", "Plan.tvr.bak"},
      {"Untitled", "Untitled", "Untitled"},
      {"jpg", "jpg", "jpg"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LegendPicture::ChartName(QString::fromUtf8(c.file)), QString::fromUtf8(c.chart)) << c.file;
    EXPECT_EQ(LegendPicture::DocumentName(QString::fromUtf8(c.file)), QString::fromUtf8(c.doc)) << c.file;
  }
}

TEST(LegendNames, CirclingShareInGeneralNumberForm) {
  const std::pair<double, const char*> cases[] = {
      {0.2, "20"}, {0.125, "12.5"}, {0.0, "0"},         {1.0, "100"},
      {0.07, "7"}, {0.333, "33.3"}, {0.12345678, "12.34568"},
  };
  for (const auto& [ratio, text] : cases)
    EXPECT_EQ(LegendPicture::CirclingShare(ratio), QString::fromUtf8(text)) << ratio;
}

TEST(LegendLabels, TextsFromTheSettings) {
  Presets();
  G::DocFileName = QStringLiteral("Plan.tvr");
  G::arrival_alt = -200;
  G::wind_vel = 15;
  G::wind_dir = 270;
  G::CruiseSpeed = 65;
  const auto t = LegendPicture::Labels();
  EXPECT_EQ(t.mapname, "Map: Monterey_Bay");
  EXPECT_EQ(t.filename, "File: Plan");
  EXPECT_EQ(t.ArrivalText, "Arrival Altitude: -200 ft");
  EXPECT_EQ(t.Wndspdtext, "Wind Speed: 15 kts");
  EXPECT_EQ(t.windDirText, "Wind Direction: 270 True");
  EXPECT_EQ(t.BestLDtext, "Best L/D: 35:1    ");
  EXPECT_EQ(t.CruiseSpdText, "Cruising Airspeed: 65 kts");
  EXPECT_EQ(t.CirclingText, "Circling Time: 20%");
  EXPECT_EQ(t.datetext, "Date: " + LegendPicture::DateText(G::ModifiedDate));
  EXPECT_FALSE(LegendPicture::DateText(G::ModifiedDate).isEmpty());
  ASSERT_TRUE(t.MapTypeText.has_value());
  EXPECT_TRUE(t.MapTypeText->startsWith("Altitude Contours Mapping: Shows lines of equal elevation"));
  EXPECT_EQ(t.DisclaimerText, G::disclaimer);

  G::mode = 2;
  ASSERT_TRUE(LegendPicture::Labels().MapTypeText.has_value());
  EXPECT_EQ(*LegendPicture::Labels().MapTypeText,
            "Distance Contours Mapping: Shows lines of equal distance frome the marked landout "
            "sites.  Altitudes marked on rings indicate minimum requirement to make the associated "
            "landout.");
  G::mode = 3;
  EXPECT_FALSE(LegendPicture::Labels().MapTypeText.has_value());
}

TEST(LegendLabels, NoDateShowsAnEmptyDate) {
  Presets();
  G::ModifiedDate = QDateTime();
  EXPECT_EQ(LegendPicture::DateText(G::ModifiedDate), "");
  EXPECT_EQ(LegendPicture::Labels().datetext, "Date: ");
  EXPECT_EQ(LegendPicture::Render().size(), QSize(670, 396));
}

TEST(LegendImage, FillAndFrame) {
  Presets();
  const QImage pic = LegendPicture::Render();
  ASSERT_EQ(pic.size(), QSize(670, 396));
  EXPECT_FALSE(pic.hasAlphaChannel());
  const QRgb fill = qRgb(250, 250, 250), black = qRgb(0, 0, 0);
  // Sides 3 pixels wide, top and bottom 1 pixel high (probed away from the texts).
  for (int y : {10, 120, 380}) {
    for (int x : {0, 1, 2, 667, 668, 669}) EXPECT_EQ(pic.pixel(x, y), black) << x << "," << y;
    EXPECT_EQ(pic.pixel(3, y), fill) << y;
    EXPECT_EQ(pic.pixel(666, y), fill) << y;
  }
  for (int x : {3, 10, 20, 660}) {
    EXPECT_EQ(pic.pixel(x, 0), black) << x;
    EXPECT_EQ(pic.pixel(x, 395), black) << x;
    EXPECT_EQ(pic.pixel(x, 1), fill) << x;
    EXPECT_EQ(pic.pixel(x, 394), fill) << x;
  }
  EXPECT_EQ(pic.pixel(15, 200), fill);
  EXPECT_EQ(pic.pixel(600, 8), fill);
}

TEST(LegendImage, TextsStandOnTheirLines) {
  Presets();
  G::PilotNotes = QString();
  QImage pic = LegendPicture::Render();
  EXPECT_GT(DarkPixels(pic, QRect(30, 24, 300, 20)), 0);   // title, baseline 44
  EXPECT_GT(DarkPixels(pic, QRect(30, 118, 300, 14)), 0);  // mapping heading, baseline 132
  EXPECT_GT(DarkPixels(pic, QRect(30, 145, 600, 9)), 0);   // mapping body, baseline 154
  EXPECT_GT(DarkPixels(pic, QRect(480, 186, 150, 12)), 0); // wind direction, baseline 198
  EXPECT_EQ(DarkPixels(pic, QRect(10, 236, 640, 70)), 0);  // no notes: nothing until the disclaimer
  EXPECT_GT(DarkPixels(pic, QRect(30, 318, 600, 12)), 0);  // disclaimer, baseline 330
  // The left margin stays clear of text.
  EXPECT_EQ(DarkPixels(pic, QRect(3, 2, 24, 392)), 0);

  // A ring mode other than 1 or 2 leaves the mapping lines empty; the figures stay.
  G::mode = 3;
  pic = LegendPicture::Render();
  EXPECT_EQ(DarkPixels(pic, QRect(10, 115, 640, 63)), 0);
  EXPECT_GT(DarkPixels(pic, QRect(30, 186, 150, 12)), 0);
}

TEST(LegendImage, LongTextsWrapInsideTheMarginsOrAreCut) {
  Presets();
  G::MapTitle = QString(200, QChar('W'));
  G::PilotNotes = QString("word ").repeated(200);
  const QImage pic = LegendPicture::Render();
  ASSERT_EQ(pic.size(), QSize(670, 396));
  // Notes wrap within LegendWidth - 60: nothing in the right margin below the figures.
  EXPECT_EQ(DarkPixels(pic, QRect(645, 228, 20, 160)), 0);
  EXPECT_GT(DarkPixels(pic, QRect(30, 250, 600, 40)), 0);
}

TEST(LegendImage, LineBreaksInTheNotesStartNewLines) {
  Presets();
  G::PilotNotes = QStringLiteral("Line one\nLine two\r\nLine three");
  const QImage pic = LegendPicture::Render();
  EXPECT_GT(DarkPixels(pic, QRect(30, 232, 60, 11)), 0);   // first line, baseline 242
  EXPECT_EQ(DarkPixels(pic, QRect(100, 230, 540, 13)), 0); // ... and nothing run on after it
  EXPECT_GT(DarkPixels(pic, QRect(30, 248, 60, 8)), 0);    // second line below it
  EXPECT_GT(DarkPixels(pic, QRect(30, 262, 60, 8)), 0);    // third line below that
}
