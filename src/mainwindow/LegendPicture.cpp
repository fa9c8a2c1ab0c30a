#include "mainwindow/LegendPicture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include "state/Global_vars.h"
#include "state/Numbers.h"

namespace LegendPicture {

namespace G = Global_vars;
using Numbers::Str;

QString ChartName(const QString& mapFileName) {
  if (mapFileName.right(4).compare(QStringLiteral(".jpg"), Qt::CaseInsensitive) == 0)
    return mapFileName.left(mapFileName.size() - 4);
  return mapFileName;
}

QString DocumentName(const QString& docFileName) {
  const QString end = docFileName.right(4);
  if (end.compare(QStringLiteral(".tvr"), Qt::CaseInsensitive) == 0 ||
      end.compare(QStringLiteral(".txt"), Qt::CaseInsensitive) == 0)
    return docFileName.left(docFileName.size() - 4);
  return docFileName;
}

QString CirclingShare(double circleRatio) { return QString::number(circleRatio * 100.0, 'g', 7); }

QString DateText(const QDateTime& date) {
  if (!date.isValid()) return QString();
  return QLocale::system().toString(date.date(), QLocale::ShortFormat);
}

namespace {

const QString kAltHeading = QStringLiteral("Altitude Contours Mapping: ");
const QString kDistHeading = QStringLiteral("Distance Contours Mapping: ");

}  // namespace

LabelTexts Labels() {
  LabelTexts t;
  t.mapname = QStringLiteral("Map: ") + ChartName(G::MapFileName);
  t.filename = QStringLiteral("File: ") + DocumentName(G::DocFileName);
  t.ArrivalText = QStringLiteral("Arrival Altitude: ") + Str(G::arrival_alt) + QStringLiteral(" ft");
  t.Wndspdtext = QStringLiteral("Wind Speed: ") + Str(G::wind_vel) + QStringLiteral(" kts");
  t.windDirText = QStringLiteral("Wind Direction: ") + Str(G::wind_dir) + QStringLiteral(" True");
  t.BestLDtext = QStringLiteral("Best L/D: ") + Str(G::glide_ratio) + QStringLiteral(":1    ");
  t.CruiseSpdText = QStringLiteral("Cruising Airspeed: ") + Str(G::CruiseSpeed) + QStringLiteral(" kts");
  t.CirclingText = QStringLiteral("Circling Time: ") + CirclingShare(G::CircleRatio) + QStringLiteral("%");
  t.datetext = QStringLiteral("Date: ") + DateText(G::ModifiedDate);
  if (G::mode == 1)
    t.MapTypeText = kAltHeading +
        QStringLiteral("Shows lines of equal elevation required to get to one of the marked landout "
                       "sites at the indicated arrival altitude.");
  else if (G::mode == 2)
    t.MapTypeText = kDistHeading +
        QStringLiteral("Shows lines of equal distance frome the marked landout sites.  Altitudes "
                       "marked on rings indicate minimum requirement to make the associated landout.");
  t.DisclaimerText = G::disclaimer;
  return t;
}

namespace {

// Text on the legend: sizes are picture pixels (points at 72 dots per inch), so that
// the layout's 22-pixel line pitch holds whatever the screen's resolution.
class LegendPen {
 public:
  // A Helvetica-like face: the fixed layout was made for its widths.
  explicit LegendPen(QPainter& p) : p_(p), font_(QStringLiteral("Helvetica")) {
    font_.setStyleHint(QFont::SansSerif);
  }

  void Set(int size, bool bold) {
    font_.setPixelSize(size);
    font_.setBold(bold);
    p_.setFont(font_);
  }

  // One line, its left end at x and its baseline at y.
  void Text(int x, int y, const QString& text) {
    if (!text.isEmpty()) p_.drawText(QPointF(x, y), text);
  }

  // Broken into lines at word boundaries to fit width; the first baseline at y, each
  // further line one line height lower.
  void Wrapped(int x, int y, int width, const QString& text) {
    if (text.isEmpty()) return;
    // Line breaks typed into the notes start new lines (a layout would run them together).
    QString lines = text;
    lines.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    lines.replace(QLatin1Char('\r'), QChar::LineSeparator);
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font_, p_.device());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const QFontMetricsF fm(font_, p_.device());
    // A line pitch close to the type size: faces with a tall line spacing would push the
    // disclaimer's last line past the legend's bottom edge.
    const qreal pitch = qMin(fm.lineSpacing(), font_.pixelSize() > 0 ? font_.pixelSize() * 1.2 : fm.lineSpacing());
    layout.beginLayout();
    for (int i = 0;; ++i) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(qMax(width, 1));
      line.setPosition(QPointF(0, i * pitch));
    }
    layout.endLayout();
    layout.draw(&p_, QPointF(x, y - fm.ascent()));
  }

 private:
  QPainter& p_;
  QFont font_;
};

}  // namespace

QImage Render() {
  const int w = G::LegendWidth, h = G::LegendHeight;
  QImage pic(qMax(w, 0), qMax(h, 0), QImage::Format_RGB32);
  if (pic.isNull()) return pic;

  pic.fill(QColor(250, 250, 250));
  // A frame drawn by a pen 3 wide and 1 high stays inside the rectangle: 3-pixel sides,
  // 1-pixel top and bottom.
  {
    QPainter f(&pic);
    f.fillRect(0, 0, qMin(3, w), h, Qt::black);
    f.fillRect(qMax(w - 3, 0), 0, qMin(3, w), h, Qt::black);
    f.fillRect(0, 0, w, 1, Qt::black);
    f.fillRect(0, h - 1, w, 1, Qt::black);
  }

  QPainter p(&pic);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(Qt::black);
  LegendPen t(p);
  const int wrap = w - 60;
  const QString chart = ChartName(G::MapFileName);
  const QString doc = DocumentName(G::DocFileName);
  const QString date = DateText(G::ModifiedDate);
  const QString circling = CirclingShare(G::CircleRatio);
  const QString arrival = Str(G::arrival_alt);

  t.Set(26, true);
  t.Text(30, 44, G::MapTitle);

  t.Set(16, false);
  t.Text(50, 66, QStringLiteral("Author: ") + G::PilotName);
  t.Text(480, 66, QStringLiteral("Date: ") + date);
  t.Text(50, 88, QStringLiteral("File: ") + doc);
  t.Text(50, 110, QStringLiteral("Map: ") + chart);

  t.Set(16, true);
  if (G::mode == 1) {
    t.Text(30, 132, kAltHeading);
    t.Set(12, false);
    t.Wrapped(30, 154, wrap,
              QStringLiteral("Shows lines of equal elevation required to get to one of the marked "
                             "landout sites at ") +
                  arrival + QStringLiteral("ft AGL above the landout."));
  } else if (G::mode == 2) {
    t.Text(30, 132, kDistHeading);
    t.Set(12, false);
    t.Wrapped(30, 154, wrap,
              QStringLiteral("Shows lines of equal distance frome the marked landout sites.  "
                             "Altitudes marked on rings indicate elevation required to get to one "
                             "of the marked landout sites at ") +
                  arrival + QStringLiteral("ft AGL above the landout."));
  }

  t.Set(16, true);
  t.Text(30, 198, QStringLiteral("Arrival Altitude: ") + arrival + QStringLiteral("ft"));
  t.Text(260, 198, QStringLiteral("Wind Speed: ") + Str(G::wind_vel) + QStringLiteral(" kts"));
  t.Text(480, 198, QStringLiteral("Wind Direction: ") + Str(G::wind_dir));
  t.Text(30, 220, QStringLiteral("Glide Ratio: ") + Str(G::glide_ratio) + QStringLiteral(":1"));
  t.Text(260, 220, QStringLiteral("Cruise Speed: ") + Str(G::CruiseSpeed) + QStringLiteral(" kts"));
  t.Text(480, 220, QStringLiteral("Circling Time: ") + circling + QStringLiteral("%"));

  t.Set(12, false);
  t.Wrapped(30, 242, wrap, G::PilotNotes);

  t.Set(16, true);
  t.Wrapped(30, 330, wrap, QStringLiteral("Disclaimer: ") + G::disclaimer);
  return pic;
}

}  // namespace LegendPicture
