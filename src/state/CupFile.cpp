#include "state/CupFile.h"

#include <QFile>
#include <QStringDecoder>
#include <cmath>
#include <vector>

#include "platform/TextFile.h"
#include "state/Numbers.h"

namespace CupFile {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

// Metres to feet as the program always converted them; the product is rounded to a
// millionth of a foot before its fraction is dropped, so that an exact number of feet
// (304.8 m) is not lost to the last digits of the factor.
int MetresToFeet(double metres) {
  const double ft = metres * 3.280839895;
  return Numbers::CInt(std::round(ft * 1e6) / 1e6);
}

// A coordinate: degreeDigits digits of degrees, then minutes with their decimals,
// then the hemisphere letter; negative for the letter given.
double Coordinate(const QString& field, int degreeDigits, QChar negative) {
  QString t = field.trimmed();
  bool neg = false;
  if (!t.isEmpty() && t.back().isLetter()) {
    neg = t.back().toUpper() == negative;
    t.chop(1);
    t = t.trimmed();
  }
  const double d = std::fabs(Numbers::Val(t.left(degreeDigits)));
  const double m = Numbers::Val(t.mid(degreeDigits));
  const double r = d + m / 60.0;
  return neg ? -r : r;
}

QString Lower(const QString& s) { return s.trimmed().toLower(); }

}  // namespace

QStringList DecodeLines(const QByteArray& bytes) {
  QString text;
  QByteArray body = bytes;
  if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  text = utf8.decode(body);
  if (utf8.hasError()) text = TextFile::FromMacRoman(body);

  return TextFile::SplitLines(text);
}

namespace {

struct Field {
  QString value;
  qsizetype start = 0;  // where the field's text begins in the line
  bool quoted = false;
};

std::vector<Field> Split(const QString& line) {
  std::vector<Field> fields;
  const qsizetype n = line.size();
  qsizetype i = 0;
  while (true) {
    while (i < n && IsBlank(line[i])) ++i;
    Field f;
    f.start = i;
    if (i < n && line[i] == u'"') {
      f.quoted = true;
      ++i;
      bool closed = false;
      while (i < n && !closed) {
        const QChar c = line[i];
        if (c != u'"') {
          f.value += c;
          ++i;
          continue;
        }
        if (i + 1 < n && line[i + 1] == u'"') {  // a doubled quote
          f.value += u'"';
          i += 2;
          continue;
        }
        qsizetype j = i + 1;
        while (j < n && IsBlank(line[j])) ++j;
        if (j >= n || line[j] == u',') {  // the closing quote
          closed = true;
          i = j;
        } else {  // a stray quote inside the text
          f.value += c;
          ++i;
        }
      }
      // Anything between the closing quote and the comma belongs to the field.
      QString rest;
      while (i < n && line[i] != u',') rest += line[i++];
      f.value += rest.trimmed();
      f.value.squeeze();  // kept in a waypoint's cell: no room for more
    } else {
      const qsizetype from = i;
      while (i < n && line[i] != u',') ++i;
      f.value = line.mid(from, i - from).trimmed();
    }
    fields.push_back(std::move(f));
    if (i >= n) break;
    ++i;  // the comma
  }
  return fields;
}

}  // namespace

bool ReadLines(const QString& path, QStringList* lines, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    if (error) *error = file.errorString();
    return false;
  }
  *lines = DecodeLines(bytes);
  return true;
}

QStringList SplitFields(const QString& line) {
  QStringList out;
  for (Field& f : Split(line)) out << std::move(f.value);
  return out;
}

double Latitude(const QString& field) { return Coordinate(field, 2, u'S'); }
double Longitude(const QString& field) { return Coordinate(field, 3, u'W'); }

int ElevationFeet(const QString& field) {
  const QString t = field.trimmed();
  const double v = Numbers::Val(t);
  if (t.endsWith(QLatin1String("ft"), Qt::CaseInsensitive)) return Numbers::CInt(v);
  return MetresToFeet(v);
}

QString Category(const QString& field) {
  const double v = Numbers::Val(field);
  if (v >= 1 && v <= 17) return field.trimmed();
  return QStringLiteral("1");
}

Reader::Reader() {
  for (int c = 0; c < ColumnCount; ++c) column_[size_t(c)] = c;
}

bool Reader::TakeHeader(const QStringList& fields) {
  std::array<int, ColumnCount> col;
  col.fill(-1);
  for (int i = 0; i < fields.size(); ++i) {
    const QString f = Lower(fields[i]);
    auto set = [&](Column c) {
      if (col[size_t(c)] < 0) col[size_t(c)] = i;
    };
    if (f == u"name" || f == u"title") set(Name);
    else if (f == u"code") set(Code);
    else if (f == u"country") set(Country);
    else if (f == u"lat" || f == u"latitude") set(Lat);
    else if (f == u"lon" || f == u"long" || f == u"longitude") set(Lon);
    else if (f == u"elev" || f == u"elevation") set(Elev);
    else if (f == u"style") set(Style);
    else if (f == u"rwdir" || f == u"direction") set(RwDir);
    else if (f == u"rwlen" || f == u"length") set(RwLen);
    else if (f == u"freq" || f == u"frequency") set(Freq);
    else if (f == u"desc" || f == u"description") set(Desc);
  }
  // A header that does not say where the position is leaves the classic positions.
  if (col[Lat] < 0 || col[Lon] < 0) return false;
  column_ = col;
  descLast_ = col[Desc] >= 0 && col[Desc] == fields.size() - 1;
  return true;
}

Reader::Kind Reader::Read(const QString& line, Waypoint* out) {
  if (line.startsWith(QLatin1String("-----"))) return Kind::End;
  if (line.trimmed().isEmpty()) return Kind::Skip;

  const QString first = line.section(u',', 0, 0).trimmed();
  if (first.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0 ||
      first.compare(QLatin1String("title"), Qt::CaseInsensitive) == 0) {
    TakeHeader(SplitFields(line));
    return Kind::Skip;
  }

  const std::vector<Field> f = Split(line);
  const int count = int(f.size());
  auto field = [&](Column c) {
    const int i = column_[size_t(c)];
    return i >= 0 && i < count ? f[size_t(i)].value : QString();
  };

  Waypoint w;
  w.name = field(Name);
  w.code = Numbers::Str(Numbers::CInt(Numbers::Val(field(Code))));
  w.country = field(Country);
  w.latitude = Latitude(field(Lat));
  w.longitude = Longitude(field(Lon));
  w.elevationFt = ElevationFeet(field(Elev));
  w.style = Category(field(Style));
  w.runwayDirection = field(RwDir);
  w.runwayLength = field(RwLen);
  w.frequency = field(Freq);
  w.description = field(Desc);
  const int d = column_[Desc];
  int end = count;  // surplus fields after the last column, less trailing empty ones
  while (end > d + 1 && f[size_t(end - 1)].value.isEmpty()) --end;
  if (descLast_ && d >= 0 && d + 1 < end) {
    // A description written without quotes keeps its commas as the file has them.
    bool quoted = false;
    for (int i = d; i < end; ++i) quoted = quoted || f[size_t(i)].quoted;
    if (!quoted) {
      const Field& lastField = f[size_t(end - 1)];
      w.description = line.mid(f[size_t(d)].start, lastField.start + lastField.value.size() - f[size_t(d)].start);
    } else {
      QStringList parts;
      for (int i = d; i < end; ++i) parts << f[size_t(i)].value;
      w.description = parts.join(u',');
    }
  }
  *out = std::move(w);
  return Kind::Waypoint;
}

}  // namespace CupFile
