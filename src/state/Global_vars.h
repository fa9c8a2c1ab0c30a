#pragma once
// The planner's whole state: the plan, its settings, the chart, the view and the
// tool state, as the global properties every window and the canvas share. Which of them make up
// the plan is listed in state/Plan.h.
// Everything here is touched from the event loop only.
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "state/PageSetupData.h"
#include "state/TextTable.h"

// A picture that carries a grey-level mask of the same size (255 clear, 0 opaque).
struct MaskedPicture {
  QImage image;
  QImage mask;
  bool IsNull() const { return image.isNull(); }
};

namespace Global_vars {

// ---- Document tables -------------------------------------------------------
inline std::vector<int> landouts;                 // LandoutEntry: x, y, elevation ft
inline TextTable turnpoints{7};                   // TurnpointRecord rows, task order
inline TextTable Waypoints{36};                   // WPRecord rows
inline int WaypointsErased = 0;                   // times EraseWaypoints replaced the table
inline TextTable WPStyle{25};                     // WPStyleRecord rows
inline std::vector<std::array<QImage, 4>> WPIcon; // icon, mask, highlight, highlight mask
inline QStringList WPCatagoryList;
inline std::vector<int> StylePopIndex;
inline int FrameStyleCount = 10;

// ---- Document identity and reading ----------------------------------------
// The plan as its file holds it (a new plan: as it was made): the lines a save writes of it but
// the waypoints', and the waypoint rows, shared with the table's while no command writes them;
// and whether the plan differs from its file beyond them. See Changed.
inline QStringList SavedLines;
inline QList<QStringList> SavedWaypoints;
inline bool MarkedBeyondLines = false;
inline QString DocFileName;
inline QString DocFolderItem;  // path of the plan's document file; empty for none
inline QString Doc_Version;
inline QString units = QStringLiteral("nm");
inline bool Bailout = false;
inline QStringList doctext;
inline QStringList Doc2;

// ---- Chart -----------------------------------------------------------------
inline QImage map;
inline QString MapFileName;
inline QString MapFilePath;
inline int MapRez = 0;
inline int W = 0, H = 0;
inline double InchesPerNM = 0.0;
inline double Rearth = 0, Std_par_1 = 0, Std_par_2 = 0, Ref_Lat = 0, Ref_Long = 0;
inline double Conic_n = 0, Conic_F = 0, Conic_Po = 0;
inline double World_X_Scale = 0, World_y_Scale = 0, World_Map_Left = 0, World_Map_top = 0;
inline double Map_Boundary_West = 0, Map_Boundary_East = 0, Map_Boundary_North = 0, Map_Boundary_South = 0;
inline int Map_X = 0, Map_Y = 0;
inline double Latitude = 0, Longitude = 0;

// ---- Flight settings -------------------------------------------------------
inline int glide_ratio = 0;
inline int airspeed = 0;
inline int CruiseSpeed = 0;
inline double CircleRatio = 0;
inline int arrival_alt = 0;
inline int wind_vel = 0;
inline int wind_dir = 0;

// ---- Ring mode and ring look -----------------------------------------------
inline int mode = 1;
inline QColor cring_color, text_color;
inline int cring_trans = 0, cring_thick = 0, label_trans = 0;
inline int RingAlt_Max = 0, RingAlt_Min = 0;
inline QColor dring_color, dtext_color;
inline int dring_trans = 0, dring_thick = 0, dlabel_trans = 0;
inline int RingDist_max = 0, RingDist_Min = 0;
inline bool spectrum = false;

// ---- Task look ---------------------------------------------------------------
inline QColor TPColor, TPLine_color, TPText_color;
inline int TPLine_thick = 0;
inline bool Use_BestGlide = false, Use_Circling = false, Use_Triangle = false;
inline bool Show_Leg_label = false;

// ---- Legend ------------------------------------------------------------------
inline bool LegendOn = false;
inline QString MapTitle, PilotName, PilotNotes;
inline QDateTime ModifiedDate;
inline int legendLeft = 0, LegendTop = 0;
inline int LegendWidth = 0, LegendHeight = 0;
inline QString disclaimer;
inline QImage L;

// ---- Printing ----------------------------------------------------------------
inline bool Printer_Set = false;
inline QByteArray Settings;     // the stored page setup, byte for byte
inline QString SettingsBase64;  // the document's text when it was not Base64: written back as read
inline PageSetupData PageSetup;
inline int page_w = 0, page_h = 0, page_hrez = 0, page_vrez = 0;
inline bool TileHeader = false, TileArrows = false;
inline int TileOverlap = 0;
inline double PageScale = 1.0;
inline int PrintAreaLeft = 0, PrintAreaTop = 0, PrintAreaWidth = 0, PrintAreaHeight = 0;
inline int PrintLeft = 0, PrintTop = 0;
inline bool Printing = false;

// ---- View and zoom -----------------------------------------------------------
inline double scale_factor = 1.0;
inline std::vector<double> ZoomLevel;  // the zoom steps, largest first
// The steps the program starts with.
inline const std::vector<double> kStandardZoomSteps = {1.0, 0.75, 0.5, 0.33, 0.25, 0.15};
inline int dX = 0, dY = 0;
inline int ZoomLeft = 0, ZoomTop = 0, ZoomWidth = 0, ZoomHeight = 0;
inline bool DragScaleTool = false;

// ---- Tools and layers --------------------------------------------------------
inline int DrawMode = 1;
inline QString CursorType;
// Tool and layer names compare without regard to case.
inline bool SameName(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
inline int lastmode = 1;
inline QString LastCursor;
inline bool KeyOn = false;
inline bool lupeon = false;
inline QString tab = QStringLiteral("left");

// ---- Indices into the plan's tables ----------------------------------------------
// The landout, turnpoint or waypoint under the pointer or snapped to, the waypoint being edited,
// and where the task is being drawn: part of the plan (state/Plan.h), as the rows they point to.
inline int LFlag = -1, TPFlag = -1, WPFlag = -1;
inline int LFlag2 = -1, TPFlag2 = -1, WPFlag2 = -1;
inline int CurrentWPID = 0;
inline bool newtask = true;
inline int TPRowIndex = 0;
inline int TPCount = 0;
inline int TPInsertPoint = 0;

// ---- Redraw flags --------------------------------------------------------------
inline bool Scale_Changed = true;
inline bool Graphics_Changed = true;
inline bool supress = false;
inline QString LastDrawn = QStringLiteral("alt");

// ---- The rings on the view -----------------------------------------------------
// Whether the view shows the landouts' rings and, where it does not, why and whether the pilot
// was told: one state, kept by the ring layer. Its drawing (canvas/Rings.cpp) records what the
// overlay (q, QMask) holds; the canvas (canvas/ImageView_rings.cpp) records the rings it let go
// to make room for a picture and what its composition lacks, tries once after each
// recomposition to bring them back, and tells the pilot; the ring layer's hint, the print and
// the export read it. It lives beside the overlay, which a new chart blanks together with it.
class RingState {
 public:
  // Why the overlay lacks the rings.
  enum class Out {
    No,       // it holds the rings drawn last, or there are none to draw
    Refused,  // their drawing could not get its memory
    GaveWay,  // its memory was let go to make room for a picture of the view or of a print
  };
  Out Overlay() const { return out_; }
  // The overlay the rings need, chart pixels, while they are out of it; empty otherwise.
  QSize Missing() const { return missing_; }
  // The view's composition (MapScaled) lacks the rings, out of the overlay or for want of
  // their picture resampled for the zoom; the landouts' marks stand in for them.
  bool ViewLacks() const { return lacking_ && !lacking_->isEmpty(); }
  QSize Lacking() const { return lacking_.value_or(QSize()); }  // the picture it lacks
  // What the ring layer's hint says: the rings cannot be shown.
  bool LeftOut() const { return out_ != Out::No || ViewLacks(); }

  // ---- the ring drawing ----
  // The overlay holds what the drawing drew (nothing, where there are no rings to draw).
  void Drawn() {
    out_ = Out::No;
    missing_ = {};
    refusedJustNow_ = false;
  }
  // The overlay's memory could not be had. A drawing that a command asked for is not tried
  // again by the recomposition right after it; the canvas's own try (again) is, at the next.
  void Refused(QSize rings, bool again) {
    out_ = Out::Refused;
    missing_ = rings;
    refusedJustNow_ = !again;
  }
  // The overlay blanked: no rings, none refused.
  void Blank() {
    out_ = Out::No;
    missing_ = {};
    refusedJustNow_ = false;
  }

  // ---- the canvas ----
  // The overlay's memory let go to make room for a picture. Room made for the windows (`once`)
  // is not taken back by the recomposition right after it; the next ones try.
  void GaveWay(QSize rings, bool once = false) {
    out_ = Out::GaveWay;
    missing_ = rings;
    if (once) refusedJustNow_ = true;
  }
  // A recomposition begins: a drawing refused just before it, or room the rings make for its
  // zoom, keeps its try from bringing them back.
  void Recomposing() {
    barred_ = refusedJustNow_;
    refusedJustNow_ = false;
    madeRoomFor_ = 0;
  }
  // The view at zoom was made in the room the rings gave.
  void MadeRoomFor(double zoom) { madeRoomFor_ = zoom; }
  // The recomposition's one try to draw rings out of the overlay again, for the view at zoom:
  // never while printing, nor right after a drawing that was refused, nor for the zoom they
  // have just made room for. (Rings that gave way in vain, the view kept at another zoom, are
  // tried at once.)
  bool MayComeBack(double zoom, bool printing) const {
    return out_ != Out::No && !printing && !barred_ && madeRoomFor_ != zoom;
  }
  // The view composed, lacking the rings' picture of that size (empty: lacking none); or no
  // view, which lacks nothing worth telling.
  void Composed(QSize lacking) { lacking_ = lacking; }
  void NotComposed() { lacking_.reset(); }
  // Whether the pilot is to be told now that the view lacks the rings: once, until a
  // composition has them again. Not asked while printing: the print says what it printed.
  bool ToTell() {
    if (!lacking_) return false;
    if (lacking_->isEmpty()) {
      told_ = false;  // shown: a refusal after this is told again
      return false;
    }
    if (told_) return false;
    told_ = true;
    return true;
  }
  // The pilot has been told (a print said it went without them).
  void Told() {
    if (ViewLacks()) told_ = true;
  }
  // Whether the hint is to follow: LeftOut() has changed since it last did.
  bool HintDue() {
    if (LeftOut() == hinted_) return false;
    hinted_ = LeftOut();
    return true;
  }

 private:
  Out out_ = Out::No;
  QSize missing_;
  std::optional<QSize> lacking_;  // nothing while there is no composition
  bool told_ = false;             // told, and no composition has had them since
  bool hinted_ = false;           // what the hint last followed: left out
  bool refusedJustNow_ = false;   // a command's drawing was refused, or room made, since the last recomposition
  bool barred_ = false;           // ... before the one under way
  double madeRoomFor_ = 0;        // the zoom of the view under way made in their room; 0: none
};

// ---- Pictures and overlays -----------------------------------------------------
inline QImage q;       // ring overlay
inline QImage QMask;   // its grey-level mask, 0 opaque
inline int MinX = 0, MinY = 0;
inline RingState RingsOnView;  // whether the view shows the rings, and why not
inline QImage MapScaled;
inline QImage MapBuffer;
inline MaskedPicture Lupe;
inline MaskedPicture Marker, MarkerHi;
inline MaskedPicture TaskMark, TaskMarkHi;
inline MaskedPicture WayMark, WayMarkHi;

// ---- Palettes (screen px) -------------------------------------------------------
inline int PWtop = 0, PWleft = 0;
inline int TWTop = 0, TWLeft = 0;
inline int LWTop = 0, LWLeft = 0;
inline int WPtop = 0, WPleft = 0;
inline bool PW_was_open = true;
inline bool TW_was_open = false, LW_was_open = false;
inline bool WP_was_open = false;
inline bool WPEditor_Expanded = false;

// ---- Task drawing and values handed between gestures ----------------------------
inline int LastTPX = 0, LastTPY = 0;
inline int xt = 0, yt = 0;
inline int xp = 0, yp = 0;
inline int TurnAlt = 0;
inline int XStart = 0, YStart = 0;
inline int lastdragx = 0, lastdragy = 0;
inline int LastX = 0, LastY = 0;
inline int x2 = 0, y2 = 0, xn = 0, yn = 0;
inline int radius = 0, landout_elev = 0;

// ---- Developer timing log (never switched on) ------------------------------------
inline bool T_active = false;
void T_Log(const QString& message);

// ---- The unsaved-changes mark and table operations ------------------------------------
// Whether a save would write something other than the plan's file as last opened or saved (a
// new plan: as it was made). Asked, never kept: the lines a save writes now against those, so
// that whatever a command did, a change undone by hand, a Cancel or an option clicked twice
// leave the plan unmarked. Cheap on big plans: a waypoint row no command touched is still the
// row saved, and its line is not made; nor is the line of any row kept.
bool Changed();
// The plan as it stands is its file's: after an open, a save, a new or reset plan.
void FileUnchanged();
// The plan differs from its file in what its lines do not show (a chart the pilot found moved,
// waypoints the reader repaired): marked until the next save or open.
void MarkUntilSaved();
void RebuildMap();
void EraseLandouts();
void EraseTurnpoints();
void InsertTP(int n);
void RemoveTP(int n);
void DeleteAllData();
// The placement modes (5 print area move, 6 legend, 7 print area define) take the "print"
// tool; the layer and tool from before the first of them are kept to return to.
void BeginPlacement(int drawMode);
void EndPlacement();
// Whether one of the placement modes holds the canvas.
bool PlacementUnderWay();
// Ends a placement under way, whichever it is, as a choice of tool or layer or the legend's
// own release does: the layer and tool it returns to come back, the print-area palette's tools
// are released and the canvas is refreshed, which wipes what the placement drew and shows the
// legend that Locate switched on.
void EndAnyPlacement();
// The layer and tool the toolbar shows: while a placement is under way, the ones it returns to.
int ShownLayer();
QString ShownTool();
// Ends a print-area tool (Define, Move) after its drag, or when a click lands elsewhere:
// the layer and tool from before come back and the palette's tools are released, as
// EndAnyPlacement does, but nothing is repainted: the area and its page grid stay on screen
// where the drag left them. Does nothing unless a print-area tool is on and the print-area
// palette is shown.
void DeactivateSetPrintArea();
// The empty ring overlay: a blank 20 x 20 picture whose mask lets nothing through, at 0, 0,
// and no refusal (RingsOnView) left from the plan or the chart before.
void BlankOverlay();
// The same, and what the rings and the pictures let go before held (the chart before, once its
// undo has gone) given back to the system before it returns, with what the commands under way
// kept of the plan on it (Commands::LetKeptPlanGo): room for a new chart's view and rings.
void BlankOverlayAndGiveBack();

// ---- Presets ----------------------------------------------------------------------------
void FlightPresets();
void FormatAltPresets();
void FormatDistPresets();
void FormatTaskPresets();
void LegendPresets();

// ---- Zoom steps and loupe -----------------------------------------------------------------
void enlarge();
void reduce();
// The zoom brought within the largest and smallest steps; as it is when there are none.
double ClampToZoomSteps(double zoom);
void BuildLupe(int size);

// ---- Geometry and coordinate text (Geometry.cpp) ------------------------------------
std::array<int, 2> vector(int x, int y, int angle, int length);
int LineAngle(int x1, int y1, int x2, int y2);
QString Trunc(double value, int places);
double Deg(const QString& text);
QString DMS(double value);
bool BooleanOf(const QString& text);
int RoundUp(double x);

// ---- Tagged text (TaggedText.cpp) -------------------------------------------------------
QString TheStringOf(const QString& tag);
QString StringOfDoc2(const QString& tag);
void EraseDocText();

// ---- Chart projection and world file (Projection.cpp) ------------------------------------
void Load_Map_Projection(const QString& chartPath);
void Conic_Constants(double phi1, double phi2, double phi0);
void LatLong_to_XY(double latitude, double longitude);
void XY_To_LatLong(double x, double y);
bool InsideBoundaries(double latitude, double longitude);

// ---- Waypoint styles, icons and categories (WPStyles.cpp) ----------------------------------
void FormatWPPresets();
void EraseWaypoints();
void EraseWPStyle();

// ---- Documents (DocumentWriter.cpp, DocumentReader.cpp) ----------------------------------------
void UpdateTitle();  // with MapFileName and DocFileName (two-name form in state/Documents.h)
bool WriteFile(const QString& mode);
bool OpenFile(const QString& path);
void Resolve_version_conflict();

// ---- SeeYou import (CupImport.cpp) ----------------------------------------------------------------
QString StripQuotes(const QString& text);
void Import_CUP();

}  // namespace Global_vars
