#pragma once
// TMDIChild: one project, the figures of one loaded cut file. The project
// window (TMDIChildWindow) draws it and turns the operator's clicks into
// calls; everything the window shows is kept here.
//
//   RecordedProjectHost host;                 // or the window's host
//   TMDIChild prj(konfig, host);
//   prj.ImportFileType = kFileHpgl;           // before loading
//   if (prj.Load(path, 255) != LoadOutcome::Loaded) close the window;
//
// Load reads the file figure by figure, drops invalid figures, those of
// colours not kept and those of fewer than two distinct points, joins open ends and drops exact duplicates
// (see FigureCollector.h), computes the box and runs the size check, then builds the plan that the work mode
// asks for (ZbudujPlan):
//
//   mode 0, 4, 5          ciecie            (the cut plan)
//   mode 1                ciecie_obrotowe   (rotary plan)
//   mode 2                StolikSwitch 0: ciecie_obrotowe, 1 or 2: ciecie
//   mode 3                StolikSwitch 2: ciecie, otherwise toczenie
//
// The plan builders are members of this class, each in its own file of this
// folder (the rotary and turning plans: RotaryPlan.h). A plan builder works on:
//   fig                  the figures, owned here, in list order (org_index =
//                        position after Ustaw_PPiPK);
//   pp, pk, size_x/y     the project's box (plotter units, 40 per mm);
//   settings()           the configuration values copied at load time;
//   konfig()             the whole configuration store;
//   AddLacznik / AddFigure  to append joins or outlines it builds;
//   polaczony, fig_start, jest_obrys, obrys, obrys_dodany_aut, nr_poziom,
//   max_poziom, total_lenwork, dsx_* / dsy_*  the plan results it sets.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "controller/PlotState.h"
#include "formats/ReaderMemory.h"
#include "geometry/figury.h"
#include "project/ProjectHost.h"
#include "project/ProjectSettings.h"

namespace tresmont {

class TDlgkonfig;
class EventPump;
struct CutProgramTarget;
struct CutPathOutcome;

enum class LoadOutcome {
  Loaded,          // figures are listed; the window stays open
  ReaderError,     // the file could not be opened; its message was shown
  Malformed,       // the reader stopped at bad input; nothing was kept, readError
                   // says where, and "plikUszkodzony" (past the point limit:
                   // "plikZaDuzy") was shown
  Empty,           // no figure was kept; "zbiorPusty" was shown
  NoRotationAxis,  // the rotary or turning plan found no axis, or no profile
                   // beside it; its message was shown and the window closes
};

// The plan a work mode builds after loading.
enum class PlanKind { None, Cut, Rotary, Turning };
PlanKind PlanForMode(int workMode, int StolikSwitch);

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// One entry of the recorded cutting order: the figure's key (its index plus
// the key base, which each yellow vertex passed raises by one), the vertex
// and its point in plotter units.
struct KolejnoscEntry {
  int32_t key = 0;
  int32_t vertex = 0;
  int32_t x = 0, y = 0;
  bool operator==(const KolejnoscEntry&) const = default;
};

class TMDIChild {
 public:
  TMDIChild(const TDlgkonfig& konfig, ProjectHost& host);
  TMDIChild(const TMDIChild&) = delete;
  TMDIChild& operator=(const TMDIChild&) = delete;
  ~TMDIChild();

  // ---- Loading ----
  // LoadColor 255 keeps every colour code; any other value keeps that code
  // and code 6 (yellow, both arms). Settings come from the configuration.
  LoadOutcome Load(const std::filesystem::path& fname, uint8_t LoadColor);
  // The same with the settings given (tools and tests).
  LoadOutcome Load(const std::filesystem::path& fname, uint8_t LoadColor, const ProjectSettings& s);

  // ---- Figures ----
  // A figure's derived values (extremes, box, centre, open/closed by the
  // join tolerance, load flags); a figure without points becomes invalid.
  void licz_parametry(tfigura& f) const;
  // Appends a figure of the drawing (orginal true) / a join of type typ
  // (orginal false), with its values computed.
  void AddFigure(tfigura nowaFig);
  void AddLacznik(tfigura nowaFig, uint8_t typ);
  // pp and pk over every figure's box, size_x/size_y, and org_index = position.
  void Ustaw_PPiPK();

  // ---- Direction ----
  // dir 1: every profile figure runs toward larger x; otherwise toward
  // smaller x. Clears every such figure's entry and status panel 0.
  void UstawKierunek(int dir);
  // Reverses figure nr (every figure for a negative nr): points and, when
  // present, the per-vertex plan values. Figures under 2 points stay.
  void OdwrocKierunek(int nr);
  // 0 for a negative nr. For a figure: 1 when it runs toward larger x,
  // -1 toward smaller x, 0 when its ends share x or nr is out of range.
  int JakiKierunek(int nr) const;

  // ---- Size check ----
  // True when the project, scaled by skala, is larger than the machine's
  // working range; then "projektZaDuzy" has been shown. Loading goes on.
  bool SprawdzRozmiar();

  // ---- Plans (see the top of this file) ----
  void ZbudujPlan();
  void ciecie();
  void ciecie_obrotowe();
  void toczenie();
  void toczenie_wrzeciono();
  void toczenie_stolik();
  // The turning order: the figures lying over another first, level 1
  // before level 0; the list is sorted by it (kolejnosc from 1).
  void sortuj_toczenie();

  // ---- Program (CutProgram.h) ----
  // The program of the whole plan, walked from fig_start, written to fname;
  // kat: the table or spindle rotation after it, turns. obrys must be set
  // (WriteCutProgram does). File errors of the writer are returned; the
  // file is then removed. walked, when given, receives the walk's outcome.
  std::error_code save_ciecie(const std::filesystem::path& fname, double kat, const CutProgramTarget& target,
                              CutPathOutcome* walked = nullptr);

  // ---- Rotary programs (RotaryProgram.h) ----
  // The profiles figura_start..figura_end written pass by pass into fname
  // as program kind target.saveindex, starting at target.rotaryStart.
  std::error_code Save_ciecie_obrotowe(const std::filesystem::path& fname, int figura_start, int figura_end,
                                       const CutProgramTarget& target);
  std::error_code Save_toczenie_wrzeciono(const std::filesystem::path& fname, int figura_start,
                                          int figura_end, const CutProgramTarget& target);
  std::error_code Save_toczenie_stolik(const std::filesystem::path& fname, int figura_start, int figura_end,
                                       const CutProgramTarget& target);
  // One window of a serial series on the spindle: from the linear position
  // start (steps, where the previous window's program ended), each profile
  // once, then the spindle turned by kat turns; end receives where it ended.
  std::error_code save_ciecie_seryjne_wrzeciono(const std::filesystem::path& fname, int figura_start,
                                                int figura_end, double kat, int dir,
                                                const CutProgramTarget& target, const tPlotPos& start,
                                                tPlotPos& end);

  // ---- Length and time (CuttingEstimate.cpp) ----
  // The plan's cutting length scaled by skala: metres for the display unit
  // mm, inches and feet otherwise; rotary and turning plans count every
  // pass (ilosckrokow). 0 in cross cutting and for an unknown unit.
  double GetCuttingLength() const;
  // Minutes: the scaled length in mm over the cutting speed, plus 0.03 for
  // every figure (joins too). 0 in cross cutting or without a speed.
  double GetEstimatedCuttingTime() const;

  // ---- Export ----
  // HPGL text: per figure "PA x,y;" at its first point, "PD x,y;" for every
  // further point and "PU;", one command a line. Every listed figure is
  // written, joins included. The old file stays when writing fails.
  std::error_code ZapiszHpgl(const std::filesystem::path& name) const;
  // DXF text of one POLYLINE per figure with points (joins included), the
  // points in millimetres with the display unit's decimals, or up to three
  // where a point needs them, so that reading the file back in a
  // millimetre configuration gives the same points. The old file stays when
  // writing fails.
  std::error_code ZapiszDXF(const std::filesystem::path& name) const;

  // ---- Selection ----
  // Selects figure nr (-1: none) and sets the window's status bar text.
  void Zaznacz(int nr);

  int FigCount() const { return int(fig.size()); }
  tfigura& Fig(int i) { return *fig[size_t(i)]; }
  const tfigura& Fig(int i) const { return *fig[size_t(i)]; }
  const ProjectSettings& settings() const { return settings_; }
  // The settings of a project that a generator builds instead of loading it
  // (copies of a pattern, a notching path): those of its source.
  void SetSettings(const ProjectSettings& s) { settings_ = s; }
  const TDlgkonfig& konfig() const { return konfig_; }
  ProjectHost& host() const { return host_; }

  // ---- Data ----
  bool brek = false;  // stop request for painting and program writing
  TRect selected_trect;
  int32_t os = 0;  // rotation-axis figure (rotary)
  TPoint pp, pk;   // lower-left and upper-right corner of the project
  bool polaczony = false;
  std::vector<std::unique_ptr<tfigura>> fig;
  int32_t size_x = 0, size_y = 0;
  int32_t dsx_z_lewej = 0, dsx_z_prawej = 0, dsy_powyzej = 0, dsy_ponizej = 0;
  bool symul = false;
  int32_t selected = -1;
  int32_t nr_poziom = 0, max_poziom = 0;
  double total_lenwork = 0, total_lenprzes = 0, total_lenpol = 0, total_lenz = 0;
  bool os_ponad = false, obrys = false, jest_obrys = false, obrys_dodany_aut = false;
  bool os_pozioma = false, os_pionowa = false;
  // The rotary or turning plan refused the drawing (no axis, no profile, no
  // rotation device); the window closes.
  bool planRefused = false;
  int32_t numer_serii = -1;
  int32_t ImportFileType = 1;  // 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code
  bool jednakreskaikoniec = false;
  bool Independed = false;
  bool GenerujKolejnosc = false;
  std::vector<KolejnoscEntry> kolejnosc;  // filled by RecordCuttingOrder (Simulation.h)
  int32_t fig_start = 0;
  int8_t kierPosuwuX_Symul = 1, kierPosuwuX_Ciecie = 1;
  double katObrotuSeryjnego = 0;
  std::string plikZrodlowy;
  bool DadoRozDxfFormat = false;
  // Key presses and left clicks that stop a long plan (none: it runs out).
  EventPump* pump = nullptr;
  // What readers keep from one file to the next, one record for the whole
  // program (none: the reader keeps its own for this one file).
  ReaderMemory* readerMemory = nullptr;
  // The "spline" switch: loads from the configuration read DXF splines as
  // B-splines only.
  bool SplineSwitch = false;
  // Most points the file may give (the installation's setting).
  uint64_t MaxPoints = kDefaultMaxPoints;
  // Figures the last cut plan found no admissible join for.
  int32_t niepolaczone = 0;
  // Figures the last load left out because they have fewer than two
  // distinct points (dots, close-path artefacts); the status bar counts them.
  int32_t droppedDegenerate = 0;

  // The window's status bar (simple text).
  std::string StatusBarText;
  // Why the reader stopped early on a malformed file ("" when it read to
  // the end); the project then keeps no figure.
  std::string readError;
  // What the reader of the last load left out of the drawing, and why
  // (block references it refused, commands it skipped); shown to the
  // operator after loading.
  std::vector<std::string> readerNotes;

 private:
  bool UstawOs(int search, const char* missingKey);
  void ZakonczPlanObrotowy(bool turning);
  void ShowReaderError(int rc, const std::filesystem::path& fname);

  const TDlgkonfig& konfig_;
  ProjectHost& host_;
  ProjectSettings settings_;
};

}  // namespace tresmont
