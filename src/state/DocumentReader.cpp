#include <algorithm>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <optional>

#include "platform/JpegHeader.h"
#include "platform/PictureKit.h"
#include "platform/TextFile.h"
#include "platform/Ui.h"
#include "state/AppInfo.h"
#include "state/ChartFile.h"
#include "state/TvrTypes.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "state/Services.h"
#include "state/TaggedText.h"

namespace Global_vars {

namespace {

// Whether the document being read marks its values as escaped; an older document's values
// are taken as they stand.
bool g_escaped = false;
QString Unescape(const QString& v) { return g_escaped ? TaggedText::Unescape(v) : v; }

// ---- value conversions of the settings tables: an empty value leaves the property ----

void ReadText(const char* tag, QString& p) {
  const QString v = TheStringOf(QLatin1String(tag));
  if (!v.isEmpty()) p = Unescape(v);
}
// A legend text the pilot emptied is written as an empty value and reads back empty; only a
// missing line leaves the text as it was.
void ReadLegendText(const char* tag, QString& p) {
  const QString v = TheStringOf(QLatin1String(tag));
  if (!v.isEmpty() || TaggedText::FindTag(doctext, QLatin1String(tag)) >= 0) p = Unescape(v);
}
void ReadWhole(const char* tag, int& p) {
  const QString v = TheStringOf(QLatin1String(tag));
  if (!v.isEmpty()) p = Numbers::CInt(Numbers::Val(v));
}
void ReadNumber(const char* tag, double& p) {
  const QString v = TheStringOf(QLatin1String(tag));
  if (!v.isEmpty()) p = Numbers::Val(v);
}
void ReadColour(const char* tag, QColor& p) {
  const QString v = TheStringOf(QLatin1String(tag));
  if (!v.isEmpty()) p = Numbers::ColorOf(v);
}
// "true" or "false" in any case; other text leaves the flag.
void ReadFlag(const char* tag, bool& p) {
  const QString v = TheStringOf(QLatin1String(tag));
  if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) p = true;
  else if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) p = false;
}
void ReadDate(const char* tag, QDateTime& p) {
  const QString v = TheStringOf(QLatin1String(tag)).trimmed();
  if (v.isEmpty()) return;
  QDateTime d = QDateTime::fromString(v, Qt::ISODate);
  if (!d.isValid()) {
    // Long date texts of other writers.
    for (const QLocale& loc : {QLocale::c(), QLocale::system()}) {
      const QDate day = loc.toDate(v, QLocale::LongFormat);
      if (day.isValid()) {
        d = day.startOfDay();
        break;
      }
    }
  }
  if (d.isValid()) p = d;
}

// A tag whose absence the reader forgives: missing or empty gives the value, and is no failure.
template <typename T, typename R>
void ReadTolerated(const char* tag, T& p, T whenEmpty, R read) {
  const bool before = Bailout;
  const QString v = TheStringOf(QLatin1String(tag));
  Bailout = before;
  if (v.isEmpty()) p = whenEmpty;
  else read(tag, p);
}

// Field k of a record line (1 the tag, 2 the first value); empty beyond the line.
QString Field(const QStringList& fields, int k) { return fields.value(k - 1); }


// The plan as it stands when a read fails before it touched the plan: the chart, its
// projection, the title and the redraw hold go back as they were, and the view of them, whose
// pictures made room for the new chart's, is composed again.
struct Undo {
  ChartBefore chart;
  bool supress = Global_vars::supress;
  QString title = Services::Get(Services::GetTitle, QString());
  // The read refused with why: all put back, or, where the chart before cannot be read again,
  // said too and the start-up state taken.
  void operator()(const QString& why) const {
    QString lost;
    const bool back = chart.PutBack(&lost);
    Global_vars::supress = supress;
    if (back) {
      Services::Call(Services::SetTitle, title);
      Scale_Changed = true;
      Services::Call(Services::RefreshCanvas);
      Services::Call(Services::HideProgress);
    }
    Ui::Get().MsgBox(why);
    if (back) return;
    Ui::Get().MsgBox(lost);
    Reinitialize();
  }
};

// The chart the document names, or the one the user picks when it has moved (`userPicked`
// says which); empty when none.
QString FindChart(const QString& stored, const QString& docPath, bool* userPicked) {
  *userPicked = false;
  QString path = stored;
  // A relative path is taken from the document's folder (the shipped demo plan uses one).
  if (QDir::isRelativePath(path)) path = QFileInfo(docPath).dir().filePath(path);
  if (QFileInfo(path).isFile()) return QFileInfo(path).absoluteFilePath();

  Ui::Get().MsgBox(QStringLiteral("The associated map file:  (") + stored +
                   QStringLiteral(")  to this document may have been moved, renamed, or deleted.  Please "
                                  "locate and select the appropriate map file."));
  const QString picked =
      Ui::Get().OpenFile(QStringLiteral("Select a Sectional Map"), MapsFolder(), TvrTypes::jpegMap().Filter());
  if (picked.isEmpty() || !QFileInfo(picked).isFile()) {
    Ui::Get().MsgBox(NotAValidMapFile());
    return QString();
  }
  Ui::Get().MsgBox(QStringLiteral(
      "The map you selected may have been scanned differently from the one this plan was made on, so "
      "landouts and turnpoints may not line up with it.  Please check them, and drag any that are out "
      "of place to where they belong with the Move tool."));
  *userPicked = true;
  return QFileInfo(picked).absoluteFilePath();
}

}  // namespace

void Resolve_version_conflict() {
  static const char* const kRefused[] = {"Version 1.0.1c", "Version 1.0.1e", "Version 1.0.2f",
                                         "Version 1.0.2p", "Version 1.1r",   "Version 1.1s"};
  for (const char* v : kRefused) {
    if (Doc_Version.compare(QLatin1String(v), Qt::CaseInsensitive) == 0) {
      Ui::Get().MsgBox(
          QStringLiteral("This is an older file format and cannot be opened by this version of Tovrin."));
      Bailout = true;
      return;
    }
  }
}

bool OpenFile(const QString& path) {
  const PictureKit::GiveBackIdleMemoryOnReturn giveBack;
  // 1. Nothing to read.
  Bailout = false;
  if (path.isEmpty()) return false;
  const QFileInfo docInfo(path);
  const QString docPath = docInfo.absoluteFilePath();
  const QString docName = docInfo.fileName();

  // 3. The lines. The document's name and file are taken only once the read succeeds.
  QStringList lines;
  if (!TextFile::ReadLines(docPath, &lines)) {
    Ui::Get().MsgBox(QStringLiteral("The document \u201C") + docName +
                     QStringLiteral("\u201D cannot be read."));
    Services::Call(Services::HideProgress);
    return false;
  }
  EraseDocText();
  doctext = lines;
  g_escaped = TaggedText::HasEscapeMark(doctext);

  // 4. Version: this file's own, nothing remembered from an earlier read.
  Doc_Version = TheStringOf(QStringLiteral("<version>"));
  if (Bailout || Doc_Version.isEmpty()) {
    Ui::Get().MsgBox(QStringLiteral(
        "This document has no version and cannot be opened by this version of Tovrin."));
    Services::Call(Services::HideProgress);
    return false;
  }
  Doc_Version = Unescape(Doc_Version);
  if (Doc_Version.compare(LongVersion(), Qt::CaseInsensitive) != 0) {
    Resolve_version_conflict();
    if (Bailout) {
      Services::Call(Services::HideProgress);
      return false;
    }
  }

  // 5. Chart path.
  const QString storedChart = Unescape(TheStringOf(QStringLiteral("<MapFilePath>")));
  if (storedChart.isEmpty()) {
    Ui::Get().MsgBox(QStringLiteral("No Map File was found in this document"));
    Services::Call(Services::HideProgress);
    return false;
  }

  // 6. The chart, asked for when it has moved.
  bool chartPicked = false;
  const QString chartPath = FindChart(storedChart, docPath, &chartPicked);
  if (chartPath.isEmpty()) {
    Services::Call(Services::HideProgress);
    return false;
  }

  // 7. and 8. Header and picture, both read before the plan changes; the picture only when
  // the machine can hold it. The pictures of the view go first, to make room for it: the chart
  // and its rings stay, to be shown again should the read fail.
  JpegHeader::Info header;
  QString tooBig;
  const ChartVerdict verdict = CheckChart(chartPath, &header, &tooBig);
  if (verdict != ChartVerdict::Ok) {
    Ui::Get().MsgBox(verdict == ChartVerdict::TooBig ? tooBig + QStringLiteral("  The document was not opened.")
                                                     : NotAValidMapFile());
    Services::Call(Services::HideProgress);
    return false;
  }
  std::optional<Undo> undo(std::in_place);
  Services::Call(Services::LetViewGo);
  QString noMemory;
  QImage picture = DecodeChartReplacing(chartPath, undo->chart, &noMemory);
  if (picture.isNull()) {
    (*undo)(!noMemory.isEmpty() ? noMemory + QStringLiteral("  The document was not opened.") : NotAValidMapFile());
    return false;
  }

  MapRez = header.dpi;
  MapFileName = QFileInfo(chartPath).fileName();
  MapFilePath = chartPath;
  supress = true;
  map = picture;
  picture = QImage();
  UpdateTitle(MapFileName, docName);
  W = map.width();
  H = map.height();

  // 9. World file. On failure the previous chart and plan stay.
  Load_Map_Projection(MapFilePath);
  if (Bailout) {
    (*undo)(QStringLiteral("Some Parameters in the .tfw file are missing or corrupted.  The document was not opened."));
    return false;
  }
  // The new chart is in place: the previous one and its rings go back to the system before the
  // new plan's rings and view are made, there for pictures of any size. (A read that fails from
  // here on starts the planner afresh.)
  undo.reset();
  BlankOverlayAndGiveBack();

  // 10. Waypoint tables back to the presets.
  EraseWaypoints();
  Services::Call(Services::RefreshWPEditor);
  EraseWPStyle();
  FormatWPPresets();
  Services::Call(Services::RefreshWPEditor);

  // 11. View.
  double zoom = scale_factor;
  ReadNumber("<scale_factor>", zoom);
  if (!(zoom > 0 && std::isfinite(zoom))) zoom = 1.0;
  // Within the zoom table's steps: a damaged zoom must not ask for a canvas of any size.
  scale_factor = ClampToZoomSteps(zoom);
  Services::Call(Services::SetViewLabel,
                 QStringLiteral("View: ") + Numbers::Str(scale_factor * 100) + QStringLiteral("%"));
  Services::Call(Services::ResetScrollbars);
  {
    const QPoint now = Services::Get(Services::ScrollValues, QPoint());
    int h = now.x(), v = now.y();
    ReadWhole("<horz_offset>", h);
    ReadWhole("<vert_offset>", v);
    Services::Call(Services::SetScrollValues, h, v);
  }

  // 12. Settings.
  ReadWhole("<mode>", mode);
  ReadText("<units>", units);
  ReadLegendText("<maptitle>", MapTitle);
  ReadLegendText("<pilotname>", PilotName);
  ReadLegendText("<pilotnotes>", PilotNotes);
  ReadDate("<modifieddate>", ModifiedDate);
  ReadWhole("<legendtop>", LegendTop);
  ReadWhole("<legendleft>", legendLeft);
  ReadFlag("<legendon>", LegendOn);
  ReadWhole("<glide_ratio>", glide_ratio);
  ReadWhole("<airspeed>", airspeed);
  ReadWhole("<arrival_alt>", arrival_alt);
  ReadWhole("<wind_vel>", wind_vel);
  ReadWhole("<wind_dir>", wind_dir);
  ReadWhole("<cruisespeed>", CruiseSpeed);
  ReadNumber("<circleratio>", CircleRatio);
  ReadColour("<text_color>", text_color);
  ReadColour("<cring_color>", cring_color);
  ReadWhole("<cring_trans>", cring_trans);
  ReadWhole("<cring_thick>", cring_thick);
  ReadWhole("<label_trans>", label_trans);
  ReadWhole("<ringalt_max>", RingAlt_Max);
  ReadWhole("<ringalt_min>", RingAlt_Min);
  ReadColour("<dtext_color>", dtext_color);
  ReadColour("<dring_color>", dring_color);
  ReadWhole("<dring_trans>", dring_trans);
  ReadWhole("<dring_thick>", dring_thick);
  ReadWhole("<dlabel_trans>", dlabel_trans);
  ReadWhole("<ringdist_max>", RingDist_max);
  ReadWhole("<ringdist_min>", RingDist_Min);
  // The palette offers 1000 to 18000 ft and 5 to 50 NM; a damaged value outside them would
  // ask for millions of ring passes.
  RingAlt_Max = std::clamp(RingAlt_Max, 1000, 18000);
  RingAlt_Min = std::clamp(RingAlt_Min, 1000, 18000);
  RingDist_max = std::clamp(RingDist_max, 5, 50);
  RingDist_Min = std::clamp(RingDist_Min, 5, 50);
  ReadFlag("<spectrum>", spectrum);
  ReadColour("<tpcolor>", TPColor);
  ReadColour("<tpline_color>", TPLine_color);
  ReadColour("<tptext_color>", TPText_color);
  ReadWhole("<tpline_thick>", TPLine_thick);
  ReadFlag("<use_bestglide>", Use_BestGlide);
  ReadFlag("<use_circling>", Use_Circling);
  ReadFlag("<use_triangle>", Use_Triangle);
  ReadTolerated("<show_leg_label>", Show_Leg_label, true, ReadFlag);

  // 13.
  Services::Call(Services::UpdatePallets);

  // 14. Landouts, placed by the projection of the chart just loaded.
  EraseLandouts();
  for (const QString& line : doctext) {
    if (!TaggedText::IsTagLine(line, QStringLiteral("<landout>"))) continue;
    const QStringList f = TaggedText::Fields(line);
    LatLong_to_XY(Numbers::Val(Field(f, 2)), Numbers::Val(Field(f, 3)));
    landouts.push_back(Map_X);
    landouts.push_back(Map_Y);
    landouts.push_back(Numbers::CInt(Numbers::Val(Field(f, 4))));
  }

  // 15. Task.
  EraseTurnpoints();
  for (const QString& line : doctext) {
    if (!TaggedText::IsTagLine(line, QStringLiteral("<turnpoint>"))) continue;
    const QStringList f = TaggedText::Fields(line);
    LatLong_to_XY(Numbers::Val(Field(f, 4)), Numbers::Val(Field(f, 5)));
    turnpoints.Append({Unescape(Field(f, 2)), Unescape(Field(f, 3)), Numbers::Str(Map_X), Numbers::Str(Map_Y),
                       Unescape(Field(f, 6)), Unescape(Field(f, 7)), Unescape(Field(f, 8))});
  }

  // 16. to 18. Waypoints at their stored chart positions, then the user's styles.
  Services::Call(Services::ShowProgress, QStringLiteral("Loading Waypoints..."), 0, 0);
  int count = 0;
  QElapsedTimer shown;
  for (const QString& line : doctext) {
    if (!TaggedText::IsTagLine(line, QStringLiteral("<waypoint>"))) continue;
    ++count;
    // The count is shown a few times a second, not at every row of a long list.
    if (!shown.isValid() || shown.elapsed() >= 40) {
      Services::Call(Services::SetProgressText, QStringLiteral("Loading Waypoint ") + QString::number(count));
      shown.start();
    }
    const QStringList f = TaggedText::Fields(line);
    QStringList row;
    for (int c = 0; c < 36; ++c) row << Unescape(Field(f, c + 2));
    Waypoints.Append(row);
  }
  for (const QString& line : doctext) {
    if (!TaggedText::IsTagLine(line, QStringLiteral("<wpstyle>"))) continue;
    Services::Call(Services::SetProgressText, QStringLiteral("Loading Styles"));
    const QStringList f = TaggedText::Fields(line);
    QStringList row;
    for (int c = 0; c < 25; ++c) row << Unescape(Field(f, c + 2));
    WPStyle.Append(row);
  }

  // 19. A shown editor lists the waypoints, repairing those of a style or category the plan
  // does not have.
  const QList<QStringList> waypointsRead = Waypoints.rows;
  Services::Call(Services::RefreshWPEditor);
  const bool repaired = Waypoints.rows != waypointsRead;

  // 20. Print settings.
  ReadTolerated("<tileheader>", TileHeader, true, ReadFlag);
  ReadTolerated("<tilearrows>", TileArrows, true, ReadFlag);
  ReadTolerated("<tileoverlap>", TileOverlap, 0, ReadWhole);
  ReadTolerated("<pagescale>", PageScale, 1.0, ReadNumber);
  ReadWhole("<printarealeft>", PrintAreaLeft);
  ReadWhole("<printareatop>", PrintAreaTop);
  ReadWhole("<printareawidth>", PrintAreaWidth);
  ReadWhole("<printareaheight>", PrintAreaHeight);
  ReadFlag("<printer_set>", Printer_Set);

  // 21. Page setup.
  if (Printer_Set) {
    QString text;
    const int start = TaggedText::FindTag(doctext, QStringLiteral("<pagesetup_start>"));
    if (start >= 0) {
      for (int i = start + 1; i < doctext.size(); ++i) {
        if (TaggedText::IsTagLine(doctext[i], QStringLiteral("<pagesetup_end>"))) break;
        text += doctext[i];
      }
    }
    // The setup is bytes; text that is not Base64 is kept as read, to be written back so.
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded) {
      Settings = std::move(*decoded);
      SettingsBase64.clear();
    } else {
      Settings.clear();
      SettingsBase64 = text;
    }
    Services::Call(Services::PageSetupFromSettings);
  }

  // 22. The plan as read is the file's. A ring mode other than 1 stands for the distance rings,
  // drawn on their layer: the reader's own choice, no change of the pilot's, and so made first.
  // A plan stored with another mode (3, 0) opens unmarked; a save writes 2.
  if (mode != 1) mode = 2;
  FileUnchanged();

  // 23. Missing values: back to the start-up state.
  if (Bailout) {
    Ui::Get().MsgBox(QStringLiteral(
        "Some values in the .tvr file are corrupted or missing.  Tovrin must now re-initialize."));
    Reinitialize();
    supress = false;
    return false;
  }

  // 24. The plan is the document's.
  DocFolderItem = docPath;
  DocFileName = docName;
  UpdateTitle(MapFileName, DocFileName);
  supress = false;
  Scale_Changed = true;
  RebuildMap();
  // The document's ring layer, with the tool in use.
  Services::Call(Services::PlanReplaced, mode, ShownTool());
  // The plan now names the chart the pilot picked, or holds the waypoints the list repaired:
  // only a save keeps it from asking again.
  if (chartPicked || repaired) MarkUntilSaved();
  return true;
}

}  // namespace Global_vars
