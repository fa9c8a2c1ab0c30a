/*
 * Builds a plan document's lines from the planner's global state and writes them to a .tvr file;
 * it also makes the window title, the .tvr name and the maps folder path. DocumentLines is the
 * single source of those lines. WriteFile encodes the full set, with view and waypoints. PlanLines
 * and PlanLinesButWaypoints give a set without the zoom and scroll lines. Landouts and turnpoints
 * are held as chart pixels and written as latitude and longitude through XY_To_LatLong, which
 * overwrites the globals Latitude and Longitude. So a loaded projection is required, and the
 * callers that only ask for lines restore those globals afterwards.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>

#include "platform/TextFile.h"
#include "platform/Ui.h"
#include "state/AppInfo.h"
#include "state/TvrTypes.h"
#include "state/Documents.h"
#include "state/Global_vars.h"
#include "state/Numbers.h"
#include "state/Projection.h"
#include "state/Services.h"
#include "state/TaggedText.h"

namespace Global_vars {

namespace {

using Numbers::BoolText;
using Numbers::ColorText;
using Numbers::Str;
using TaggedText::Escape;

// Suffix test that ignores case, so "Trip.TVR" and "Trip.txt" both match their endings.
bool EndsWithCI(const QString& text, const char* end) {
  return text.endsWith(QLatin1String(end), Qt::CaseInsensitive);
}

// One tag, a tab, then the value, e.g. Value("<mode>", "2") gives "<mode>\t2"; text values are
// escaped by the caller.
QString Value(const char* tag, const QString& v) { return QLatin1String(tag) + QLatin1Char('\t') + v; }

// Each field follows the tag after its own tab; an empty list gives the bare tag.
QString Record(const char* tag, const QStringList& fields) {
  QString line = QLatin1String(tag);
  for (const QString& f : fields) line += QLatin1Char('\t') + f;
  return line;
}

// Always 36 cells, with a short row padded by empty cells through value(), so every waypoint line
// has the 36 fields the reader takes from field 2 on.
QString WaypointLine(const QStringList& row) {
  QStringList cells;
  cells.reserve(36);
  for (int c = 0; c < 36; ++c) cells << Escape(row.value(c));
  return Record("<waypoint>", cells);
}

// The lines of the document, in their order: the 66 of the format and the escape mark.
// Without the view, the zoom and scroll lines are left out: those are the lines the unsaved-changes
// mark compares, asked for at any time, so they say nothing of a user style's bad flag (the save
// does). Without the waypoints, one line naming their count stands in place of their lines.
QStringList DocumentLines(bool withView = true, bool withWaypoints = true) {
  // Separator lines hold one space rather than nothing.
  const QString blank = QStringLiteral(" ");
  const QPoint scroll = withView ? Services::Get(Services::ScrollValues, QPoint()) : QPoint();
  QStringList l;
  l << QStringLiteral("Tovrin Document\r\r");
  l << Value("<version>", Escape(LongVersion()));
  l << TaggedText::EscapeMarkLine();
  l << Value("<MapFileName>", Escape(MapFileName));
  l << Value("<MapFilePath>", Escape(MapFilePath));
  // Left out when withView is false; the reader then keeps the zoom and scroll it already has,
  // because an empty value leaves a property unchanged.
  if (withView) {
    l << Value("<scale_factor>", Str(scale_factor));
    l << Value("<horz_offset>", Str(scroll.x()));
    l << Value("<vert_offset>", Str(scroll.y()));
  }
  l << Value("<mode>", Str(mode));
  l << Value("<units>", Escape(units));
  l << Value("<maptitle>", Escape(MapTitle));
  l << Value("<pilotname>", Escape(PilotName));
  l << Value("<pilotnotes>", Escape(PilotNotes));
  l << Value("<modifieddate>", ModifiedDate.toString(Qt::ISODate));
  l << Value("<legendleft>", Str(legendLeft));
  l << Value("<legendtop>", Str(LegendTop));
  l << Value("<legendon>", BoolText(LegendOn));
  l << Value("<glide_ratio>", Str(glide_ratio));
  l << Value("<airspeed>", Str(airspeed));
  l << Value("<arrival_alt>", Str(arrival_alt));
  l << Value("<wind_vel>", Str(wind_vel));
  l << Value("<wind_dir>", Str(wind_dir));
  l << Value("<cruisespeed>", Str(CruiseSpeed));
  l << Value("<circleratio>", Str(CircleRatio));
  l << Value("<cring_color>", ColorText(cring_color));
  l << Value("<text_color>", ColorText(text_color));
  l << Value("<cring_trans>", Str(cring_trans));
  l << Value("<cring_thick>", Str(cring_thick));
  l << Value("<label_trans>", Str(label_trans));
  l << Value("<RingAlt_Max>", Str(RingAlt_Max));
  l << Value("<RingAlt_Min>", Str(RingAlt_Min));
  l << blank;
  l << Value("<dring_color>", ColorText(dring_color));
  l << Value("<dtext_color>", ColorText(dtext_color));
  l << Value("<dring_trans>", Str(dring_trans));
  l << Value("<dring_thick>", Str(dring_thick));
  l << Value("<dlabel_trans>", Str(dlabel_trans));
  l << Value("<ringdist_max>", Str(RingDist_max));
  l << Value("<ringdist_Min>", Str(RingDist_Min));
  l << Value("<spectrum>", BoolText(spectrum));
  l << blank;
  l << Value("<tpcolor>", ColorText(TPColor));
  l << Value("<tpline_color>", ColorText(TPLine_color));
  l << Value("<tptext_color>", ColorText(TPText_color));
  l << Value("<tpline_thick>", Str(TPLine_thick));
  l << Value("<use_bestglide>", BoolText(Use_BestGlide));
  l << Value("<use_circling>", BoolText(Use_Circling));
  l << Value("<use_triangle>", BoolText(Use_Triangle));
  l << Value("<show_leg_label>", BoolText(Show_Leg_label));
  // Landouts are flat triples of x, y and a value; the i + 2 bound drops an incomplete tail, e.g.
  // a size of 7 gives two records.
  for (size_t i = 0; i + 2 < landouts.size(); i += 3) {
    XY_To_LatLong(landouts[i], landouts[i + 1]);
    l << Record("<landout>", {Str(Latitude), Str(Longitude), Str(landouts[i + 2])});
  }
  l << blank;
  for (const QStringList& r : std::as_const(turnpoints.rows)) {
    // Cells 2 and 3 hold pixel text, rounded to whole pixels before projecting; the output order
    // 0, 1, lat, lon, 4, 5, 6 matches the reader's fields 2 to 8.
    XY_To_LatLong(Numbers::CInt(Numbers::Val(r.value(2))), Numbers::CInt(Numbers::Val(r.value(3))));
    l << Record("<turnpoint>", {Escape(r.value(0)), Escape(r.value(1)), Str(Latitude), Str(Longitude),
                                Escape(r.value(4)), Escape(r.value(5)), Escape(r.value(6))});
  }
  if (withWaypoints) {
    for (const QStringList& r : std::as_const(Waypoints.rows)) l << WaypointLine(r);
  } else {
    // Only the count, e.g. "<waypoints>\t120", so a comparison of these lines notices added or
    // removed rows but not edited cells.
    l << Value("<waypoints>", Str(Waypoints.RowCount()));
  }
  for (const QStringList& r : std::as_const(WPStyle.rows)) {
    const QString user = r.value(13);
    // Only user styles, flagged in column 13, are written. Without the view the flag test is
    // spelled out: only "1", or "true" in any case, counts.
    const bool kept = withView ? BooleanOf(user)
                               : user.compare(QLatin1String("1")) == 0 || user.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    if (!kept) continue;
    QStringList cells;
    // 25 cells per style, the count the reader reads back.
    for (int c = 0; c < 25; ++c) cells << Escape(r.value(c));
    l << Record("<wpstyle>", cells);
  }
  l << blank;
  l << Value("<tileheader>", BoolText(TileHeader));
  l << Value("<tilearrows>", BoolText(TileArrows));
  l << Value("<tileoverlap>", Str(TileOverlap));
  l << Value("<pagescale>", Str(PageScale));
  l << Value("<printarealeft>", Str(PrintAreaLeft));
  l << Value("<printareatop>", Str(PrintAreaTop));
  l << Value("<printareawidth>", Str(PrintAreaWidth));
  l << Value("<printareaheight>", Str(PrintAreaHeight));
  l << Value("<printer_set>", BoolText(Printer_Set));
  l << QStringLiteral("<pagesetup_start>");
  // Base64 of the setup bytes, unless SettingsBase64 holds text that was not valid Base64 when
  // read; that text is written back unchanged.
  if (Printer_Set) l << (SettingsBase64.isEmpty() ? QString::fromLatin1(Settings.toBase64()) : SettingsBase64);
  l << QStringLiteral("<pagesetup_end>");
  return l;
}

// Asks before a save replaces another file; true to go on.
bool MayReplace(const QString& path) {
  // The middle button has no label, so only Replace, the Default button, lets the save go on;
  // Cancel gives false.
  const Ui::Button b = Ui::Get().ThreeButton(
      Ui::Icon::Caution,
      QStringLiteral("\u201C") + QFileInfo(path).fileName() +
          QStringLiteral("\u201D already exists. Do you want to replace it?"),
      QStringLiteral("A file with the same name already exists in this folder. Replacing it will overwrite "
                     "its current contents."),
      QStringLiteral("Replace"), QString(), QStringLiteral("Cancel"));
  return b == Ui::Button::Default;
}

QString ProposedSavePath() {
  QString folder;
  // The folder of the last saved document, then the user's Documents folder, then home; the
  // proposed name has no extension, which the dialog's filter and TvrFileName add.
  if (!DocFolderItem.isEmpty()) folder = QFileInfo(DocFolderItem).absolutePath();
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return QDir(folder).filePath(QStringLiteral("Tovrin Map"));
}

// The lines place the landouts and the task through the projection's results; whoever asks
// between a projection and its use keeps its own.
QStringList LinesKeepingTheProjection(bool withWaypoints) {
  // DocumentLines projects every landout and turnpoint, each call overwriting Latitude and
  // Longitude, so the caller's values are saved first and restored afterwards.
  const double latitude = Latitude, longitude = Longitude;
  QStringList l = DocumentLines(false, withWaypoints);
  Latitude = latitude;
  Longitude = longitude;
  return l;
}

}  // namespace

QStringList PlanLines() { return LinesKeepingTheProjection(true); }

QStringList PlanLinesButWaypoints() { return LinesKeepingTheProjection(false); }

// Creates "maps" beside the executable when missing; a failed mkpath is not reported and the path
// is returned anyway.
QString MapsFolder() {
  const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("maps"));
  if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
  return folder;
}

// "Trip.txt" and "Trip.TVR" both give "Trip.tvr", and "Trip" gives "Trip.tvr"; only the last four
// characters are replaced.
QString TvrFileName(const QString& docName) {
  QString base = docName;
  if (EndsWithCI(base, ".tvr") || EndsWithCI(base, ".txt")) base.chop(4);
  return base + QStringLiteral(".tvr");
}

// E.g. chart "Denver.jpg" and document "Trip.tvr" give "Sectional: Denver     Document: Trip".
QString TitleText(const QString& chartName, const QString& docName) {
  QString doc = docName, chart = chartName;
  if (EndsWithCI(doc, ".tvr") || EndsWithCI(doc, ".txt")) doc.chop(4);
  if (EndsWithCI(chart, ".jpg")) chart.chop(4);
  return QStringLiteral("Sectional: ") + chart + QStringLiteral("     Document: ") + doc;
}

void UpdateTitle(const QString& chartName, const QString& docName) {
  Services::Call(Services::SetTitle, TitleText(chartName, docName));
}

void UpdateTitle() { UpdateTitle(MapFileName, DocFileName); }

bool WriteFile(const QString& mode) {
  // A plan without a chart could not be read back: the reader needs the chart and its
  // projection to place the landouts and the task.
  if (MapFilePath.isEmpty() || !ProjectionLoaded()) {
    Ui::Get().MsgBox(QStringLiteral(
        "This plan cannot be saved because no map is loaded.  Please load a map first with Load New Map."));
    return false;
  }

  // Asks for a file when the user chose Save As, when the document is still "Untitled", or when a
  // path is known but no name.
  const bool saveAs = mode.compare(QLatin1String("save as"), Qt::CaseInsensitive) == 0 ||
                      DocFileName.compare(QLatin1String("Untitled"), Qt::CaseInsensitive) == 0 ||
                      (DocFileName.isEmpty() && !DocFolderItem.isEmpty());
  QString name = DocFileName;
  QString target;
  if (saveAs) {
    const QString chosen = Ui::Get().SaveFile(QStringLiteral("Save Tovrin Document"), ProposedSavePath(),
                                              TvrTypes::TovrinDoc().Filter());
    if (chosen.isEmpty()) return false;
    const QFileInfo fi(chosen);
    name = fi.fileName();
    // The stored name is the chosen one, but the file written always ends in .tvr.
    target = QDir(fi.absolutePath()).filePath(TvrFileName(name));
    if (QFileInfo::exists(target) && !MayReplace(target)) return false;
  } else {
    // A plain save with no known path does nothing and reports failure without asking.
    if (DocFolderItem.isEmpty()) return false;
    const QFileInfo fi(DocFolderItem);
    target = QDir(fi.absolutePath()).filePath(TvrFileName(name));
    // Our own file is rewritten without a question; another file of the final name is not.
    if (QFileInfo(target).absoluteFilePath() != fi.absoluteFilePath() && QFileInfo::exists(target) &&
        !MayReplace(target))
      return false;
  }

  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
  // or commit leaves the old file whole.
  const QByteArray bytes = TextFile::Encode(DocumentLines());
  QSaveFile file(target);
  QString error;
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
  } else if (file.write(bytes) != bytes.size()) {
    error = file.errorString();
    file.cancelWriting();
  } else if (!file.commit()) {
    error = file.errorString();
  }
  // error stays null only when every step succeeded; an error string that happens to be empty
  // still counts as a failure.
  if (!error.isNull()) {
    // The old file, the plan, its names and its changed mark stay as they were.
    Ui::Get().MsgBox(QStringLiteral("The document could not be saved as \u201C") + target +
                     QStringLiteral("\u201D: ") + error +
                     QStringLiteral(".  Your plan is still open and has not been saved."));
    return false;
  }

  // The names and the unchanged mark move to the new file only after the commit succeeded.
  DocFileName = name;
  DocFolderItem = target;
  UpdateTitle(MapFileName, DocFileName);
  FileUnchanged();
  return true;
}

}  // namespace Global_vars
