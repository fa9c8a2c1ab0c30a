#pragma once
// A big SeeYou file made of real ones: the waypoint rows of hllstr22.cup and wsc_16.cup,
// repeated, each copy numbered in its name and shifted so that every waypoint lands inside a
// box of latitude and longitude (the chart's coverage). 20,000 waypoints make a file of about
// 1.9 MB. Header only, for the tests and the benchmarks alike.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cmath>

#include "state/CupFile.h"

namespace ManyWaypoints {

struct Box {
  double south = 0, north = 0, west = 0, east = 0;
};

namespace detail {

// v moved into [low, high) by whole periods of its width.
inline double Wrap(double v, double low, double high) {
  const double span = high - low;
  return low + (std::fmod(std::fmod(v - low, span) + span, span));
}

// A coordinate in the file's form: degreeDigits digits of degrees, minutes with three decimals,
// the hemisphere letter.
inline QByteArray Coordinate(double v, int degreeDigits, char positive, char negative) {
  const double a = std::fabs(v);
  int degrees = int(a);
  double minutes = std::round((a - degrees) * 60000.0) / 1000.0;
  if (minutes >= 60) {
    ++degrees;
    minutes -= 60;
  }
  return QByteArray::number(degrees).rightJustified(degreeDigits, '0') +
         QByteArray::number(minutes, 'f', 3).rightJustified(6, '0') + (v < 0 ? negative : positive);
}

inline QByteArray Quoted(const QString& s) {
  QString t = s;
  t.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return '"' + t.toUtf8() + '"';
}

}  // namespace detail

// The file's text: a header naming the columns, then count waypoints, two rows of hllstr22.cup
// for every three of wsc_16.cup, each file's rows in turn. cupFolder holds the two real files;
// an empty result when they cannot be read.
inline QByteArray File(int count, const Box& box, const QString& cupFolder) {
  // Each file's rows: name, code, country, lat, lon, elev, style, rwdir, rwlen, freq, desc.
  QList<QList<QStringList>> files;
  for (const char* name : {"hllstr22.cup", "wsc_16.cup"}) {
    QStringList lines;
    QString why;
    if (!CupFile::ReadLines(cupFolder + QLatin1Char('/') + QLatin1String(name), &lines, &why)) return {};
    QList<QStringList> rows;
    for (int i = 1; i < lines.size(); ++i) {  // after the header
      if (lines[i].startsWith(QLatin1String("-----"))) break;  // the tasks
      if (lines[i].trimmed().isEmpty()) continue;
      QStringList f = CupFile::SplitFields(lines[i]);
      while (f.size() < 11) f << QString();
      rows << f.mid(0, 11);
    }
    if (rows.isEmpty()) return {};
    files << rows;
  }
  QByteArray out = "name,code,country,lat,lon,elev,style,rwdir,rwlen,freq,desc\r\n";
  out.reserve(qsizetype(count) * 100);
  int taken[2] = {0, 0};
  for (int i = 0; i < count; ++i) {
    const int file = i % 5 < 2 ? 0 : 1;
    const QList<QStringList>& rows = files[file];
    const int n = taken[file]++;
    const QStringList& f = rows[n % rows.size()];
    const int copy = n / int(rows.size()) + 1;
    // Each copy a little further on, wrapped back into the box.
    const double lat = detail::Wrap(CupFile::Latitude(f[3]) + copy * 0.0731, box.south, box.north);
    const double lon = detail::Wrap(CupFile::Longitude(f[4]) + copy * 0.1173, box.west, box.east);
    out += detail::Quoted(f[0] + QStringLiteral(" %1").arg(copy)) + ',' + detail::Quoted(f[1]) + ',' +
           f[2].toUtf8() + ',' + detail::Coordinate(lat, 2, 'N', 'S') + ',' + detail::Coordinate(lon, 3, 'E', 'W') +
           ',' + f[5].toUtf8() + ',' + f[6].toUtf8() + ',' + f[7].toUtf8() + ',' + f[8].toUtf8() + ',' +
           detail::Quoted(f[9]) + ',' + detail::Quoted(f[10]) + "\r\n";
  }
  return out;
}

// The same written to path; false when it cannot be.
inline bool Write(const QString& path, int count, const Box& box, const QString& cupFolder) {
  const QByteArray text = File(count, box, cupFolder);
  QFile f(path);
  return !text.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

}  // namespace ManyWaypoints
