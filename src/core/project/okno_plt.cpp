/*
 * Loads a cut file into a project and keeps its figures ready for planning. Load resets the
 * project state and reads figures one at a time from the reader. It drops invalid figures,
 * unwanted colours and figures with fewer than two distinct points, and passes the rest to a
 * FigureCollector. It then computes the box with Ustaw_PPiPK, runs the size check and builds the
 * plan that the work mode selects. The remaining methods edit the list after loading (appending,
 * reversing, selecting). Each return from Load clears the host's busy flag.
 */
#include "project/okno_plt.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "config/konfig.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"
#include "project/FigureCollector.h"

namespace tresmont {
namespace {

// A LoadColor of 255 turns the colour filter off; any other value keeps that colour code plus
// yellow (6).
constexpr uint8_t kAllColours = 255;
constexpr uint8_t kColourYellow = 6;
// Figures read between two looks at the window's pending events.
constexpr size_t kFiguresPerPump = 512;

// False for an empty figure (the lambda never runs) and for one whose points all coincide.
bool HasTwoDistinctPoints(const tfigura& f) {
  return std::any_of(f.p.begin(), f.p.end(), [&](const TPoint& q) { return q != f.p.front(); });
}

}  // namespace

// For example, mode 2 with StolikSwitch 0 gives Rotary and with 1 or 2 gives Cut; mode 3 gives Cut
// only for StolikSwitch 2. Any other mode plans nothing.
PlanKind PlanForMode(int workMode, int StolikSwitch) {
  switch (workMode) {
    case 0:
    case 4:
    case 5:
      return PlanKind::Cut;
    case 1:
      return PlanKind::Rotary;
    case 2:
      return StolikSwitch == 0 ? PlanKind::Rotary : PlanKind::Cut;
    case 3:
      return StolikSwitch == 2 ? PlanKind::Cut : PlanKind::Turning;
    default:
      return PlanKind::None;
  }
}

TMDIChild::TMDIChild(const TDlgkonfig& konfig, ProjectHost& host) : konfig_(konfig), host_(host) {}

TMDIChild::~TMDIChild() = default;

// The settings come from the configuration, but the spline switch and point limit come from this
// object's fields, so set those before calling.
LoadOutcome TMDIChild::Load(const std::filesystem::path& fname, uint8_t LoadColor) {
  ProjectSettings s = ProjectSettingsFrom(konfig_);
  s.reader.SplineSwitch = SplineSwitch;
  s.reader.MaxPoints = MaxPoints;
  return Load(fname, LoadColor, s);
}

// Every flag and the figure list are reset before the first early return, so a failed load leaves
// an empty project rather than the previous file's figures.
LoadOutcome TMDIChild::Load(const std::filesystem::path& fname, uint8_t LoadColor, const ProjectSettings& s) {
  settings_ = s;
  obrys_dodany_aut = false;
  polaczony = false;
  planRefused = false;
  Independed = false;
  plikZrodlowy = fname.string();
  readError.clear();
  readerNotes.clear();
  // CatDir 1 reverses the X feed direction for both simulation and cutting.
  const int8_t feed = settings_.CatDir == 1 ? -1 : 1;
  kierPosuwuX_Symul = feed;
  kierPosuwuX_Ciecie = feed;

  host_.ShowMainStatus("Open file " + fname.string());
  host_.SetCaption(fname.string());
  host_.SetBusy(true);

  fig.clear();
  droppedDegenerate = 0;
  selected = -1;
  size_x = size_y = 0;
  // std::optional lets either reader constructor (shared memory or its own) build the reader in
  // place on the stack.
  std::optional<Thpgl> held;
  if (readerMemory != nullptr)
    held.emplace(settings_.reader, *readerMemory);
  else
    held.emplace(settings_.reader);
  Thpgl& reader = *held;
  reader.DadoRozDxfFormat = DadoRozDxfFormat;
  // A non-zero rc is an open failure; fig has already been cleared, so nothing from the old file
  // remains.
  if (const int rc = reader.open(fname, ImportFileType); rc != 0) {
    ShowReaderError(rc, fname);
    host_.SetBusy(false);
    return LoadOutcome::ReaderError;
  }

  FigureCollector collector(settings_.reader.JoinTolerance);
  size_t read = 0;
  while (!reader.EndOfFile()) {
    auto f = std::make_unique<tfigura>();
    reader.get_figura(*f);
    // Rejected figures are counted too, so pending events are processed every 512 figures read,
    // whatever the filter keeps.
    if (++read % kFiguresPerPump == 0) host_.ProcessPending();
    if (!f->valid) continue;
    // With a specific colour chosen, yellow figures pass the filter as well.
    if (LoadColor != kAllColours && f->org_color != LoadColor && f->org_color != kColourYellow) continue;
    if (!HasTwoDistinctPoints(*f)) {
      // A dot or a close-path artefact: nothing to cut, and planned it would
      // only cut a slit into the part to reach it.
      ++droppedDegenerate;
      continue;
    }
    collector.Add(std::move(f));
  }
  readerNotes = reader.notes();
  katObrotuSeryjnego = 100.0 * reader.PenWidth(1);
  if (reader.error()) {
    // Half a drawing is never planned or cut: what was read before the
    // fault goes with the rest.
    readError = reader.error().message;
    // A point-limit stop shows "plikZaDuzy"; any other reader fault shows "plikUszkodzony".
    const bool tooBig = reader.error().kind == ReadErrorKind::TooManyPoints;
    reader.close();
    host_.ShowError({{"Project_window", tooBig ? "plikZaDuzy" : "plikUszkodzony"},
                     {"Universal", "nieprawidlowyFormatPliku"},
                     fname.string() + ": " + readError});
    host_.SetBusy(false);
    return LoadOutcome::Malformed;
  }
  reader.close();
  // fig is filled only here, after a clean read, so a malformed file never leaves partial figures.
  fig = collector.Take();

  if (fig.empty()) {
    host_.ShowError({{"Project_window", "zbiorPusty"}, {}, fname.string()});
    host_.SetBusy(false);
    return LoadOutcome::Empty;
  }

  // Ustaw_PPiPK must run first: it numbers the figures and sets pp, which is then copied into
  // every figure's offset.
  Ustaw_PPiPK();
  for (auto& f : fig) {
    f->xp = pp.X;
    f->yp = pp.Y;
    f->tocut = false;
  }
  max_poziom = 0;
  selected = -1;
  // For example, 12 kept and 3 dropped figures give the count 12, followed by the dropped-figures
  // text and 3.
  StatusBarText = host_.Txt("Project_window", "iloscFigur") + std::to_string(fig.size());
  if (droppedDegenerate > 0)
    StatusBarText +=
        "; " + host_.Txt("Project_window", "figuryPominiete") + std::to_string(droppedDegenerate);
  host_.ShowMainStatus("");

  // The result is ignored: an oversized project is only warned about and still gets planned.
  SprawdzRozmiar();
  ZbudujPlan();
  host_.SetBusy(false);
  // planRefused is set by the rotary and turning builders during ZbudujPlan.
  return planRefused ? LoadOutcome::NoRotationAxis : LoadOutcome::Loaded;
}

// rc is matched against the reader's own codes and errno values; anything unmatched gets the
// generic cannot-open message.
void TMDIChild::ShowReaderError(int rc, const std::filesystem::path& fname) {
  if (rc == kOpenNotPostScript) {
    host_.ShowError(
        {{"Project_window", "obslugiwanyFormatAI"}, {"Universal", "nieprawidlowyFormatPliku"}, ""});
  } else if (rc == kOpenNotRegularFile || rc == EISDIR) {
    // Refused at once: reading a pipe or a device would wait for ever.
    host_.ShowError({{"Universal", "zbioruNieMoznaOtworzyc"},
                     {},
                     fname.string() + " (" + host_.Txt("Universal", "toNieJestPlik") + ")"});
  } else if (rc == EBUSY || rc == ETXTBSY) {
    // The file is held by another process.
    host_.ShowError({{"Project_window", "zbioruUzywaInnyProces"}, {}, fname.string()});
  } else {
    host_.ShowError({{"Universal", "zbioruNieMoznaOtworzyc"}, {}, fname.string()});
  }
}

void TMDIChild::licz_parametry(tfigura& f) const {
  f.PrzeliczPoWczytaniu(settings_.reader.JoinTolerance);
}

// Values are computed before storing; org_index and the project box stay stale until Ustaw_PPiPK
// runs again.
void TMDIChild::AddFigure(tfigura nowaFig) {
  licz_parametry(nowaFig);
  nowaFig.orginal = true;
  fig.push_back(std::make_unique<tfigura>(std::move(nowaFig)));
}

void TMDIChild::AddLacznik(tfigura nowaFig, uint8_t typ) {
  licz_parametry(nowaFig);
  nowaFig.typ = typ;
  nowaFig.orginal = false;
  fig.push_back(std::make_unique<tfigura>(std::move(nowaFig)));
}

// The first figure seeds the box and later ones widen it. For example, boxes (0,0)-(100,50) and
// (-20,10)-(40,80) give pp (-20,0), pk (100,80) and a size of 120 by 80. With no figures, pp and
// pk keep their old values.
void TMDIChild::Ustaw_PPiPK() {
  bool first = true;
  for (size_t i = 0; i < fig.size(); ++i) {
    tfigura& f = *fig[i];
    f.org_index = int32_t(i);
    if (first) {
      pp = f.fig_pp;
      pk = f.fig_pk;
      first = false;
      continue;
    }
    pp.X = std::min(pp.X, f.fig_pp.X);
    pp.Y = std::min(pp.Y, f.fig_pp.Y);
    pk.X = std::max(pk.X, f.fig_pk.X);
    pk.Y = std::max(pk.Y, f.fig_pk.Y);
  }
  // Coordinates span at most 2^32 units; the sizes saturate rather than wrap.
  size_x = int32_t(std::min<int64_t>(int64_t(pk.X) - pp.X, INT32_MAX));
  size_y = int32_t(std::min<int64_t>(int64_t(pk.Y) - pp.Y, INT32_MAX));
}

void TMDIChild::UstawKierunek(int dir) {
  for (int i = 0; i < FigCount(); ++i) {
    tfigura& f = Fig(i);
    if (!f.profil) continue;
    if (!f.p.empty()) {
      // With dir 1, a figure ending at a smaller X than it starts is reversed; for any other dir,
      // one ending at a larger X is reversed. Figures without points still get their entry
      // cleared.
      const bool reverse = dir == 1 ? f.p.back().X < f.p.front().X : f.p.front().X < f.p.back().X;
      if (reverse) OdwrocKierunek(i);
    }
    f.entry = 0;
  }
  host_.ShowMainStatus("");
}

// A positive nr at or past the end does nothing. par is reversed with p so per-vertex values stay
// with their points.
void TMDIChild::OdwrocKierunek(int nr) {
  auto reverse = [](tfigura& f) {
    if (f.p.size() < 2) return;
    std::reverse(f.p.begin(), f.p.end());
    if (!f.par.empty()) std::reverse(f.par.begin(), f.par.end());
  };
  if (nr < 0) {
    for (auto& f : fig) reverse(*f);
  } else if (nr < FigCount()) {
    reverse(Fig(nr));
  }
}

int TMDIChild::JakiKierunek(int nr) const {
  if (nr < 0 || nr >= FigCount()) return 0;
  const tfigura& f = Fig(nr);
  if (f.p.size() < 2 || f.p.back().X == f.p.front().X) return 0;
  // For example, a figure from x 10 to x 4 returns -1.
  return f.p.back().X > f.p.front().X ? 1 : -1;
}

bool TMDIChild::SprawdzRozmiar() {
  const auto range = host_.MachineRange();
  if (!range) return false;
  // skala is a percentage: 200 doubles the size, and the result is rounded to units before
  // conversion to mm. Without a machine range, no check is made and false is returned.
  auto mm = [&](int32_t units) { return JednostkiNaMm(Round(double(units) * settings_.skala / 100.0)); };
  if (mm(size_x) > range->x || mm(size_y) > range->y) {
    host_.ShowError({{"Main_window", "projektZaDuzy"}, {}, ""});
    return true;
  }
  return false;
}

void TMDIChild::ZbudujPlan() {
  // Cleared first so that a skipped or non-rotary plan never reports a refusal left over from an
  // earlier plan.
  planRefused = false;
  // The independent mix is complete from the start (Pomieszaj.h): planning
  // its two figures again would undo it.
  if (Independed) return;
  switch (PlanForMode(settings_.WorkMode, settings_.StolikSwitch)) {
    case PlanKind::Cut:
      ciecie();
      break;
    case PlanKind::Rotary:
      ciecie_obrotowe();
      break;
    case PlanKind::Turning:
      toczenie();
      break;
    case PlanKind::None:
      break;
  }
}

void TMDIChild::Zaznacz(int nr) {
  // An out-of-range nr clears the selection and the status text.
  selected = nr >= 0 && nr < FigCount() ? nr : -1;
  StatusBarText =
      selected >= 0 ? host_.Txt("Project_window", "wybranaFiguraNr") + std::to_string(selected) : "";
}

}  // namespace tresmont
