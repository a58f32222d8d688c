// The program of a serial series (see SerialSeries.h).
#include "project/SerialSeries.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "config/konfig.h"
#include "geometry/Units.h"
#include "project/CutProgram.h"
#include "project/RotaryProgram.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// Drawing units become millimetres through JednostkiNaMm, then are scaled by skala as a
// percentage: with skala 100 the value is plain millimetres, with skala 50 it is halved.
double SeriesMm(const TMDIChild& prj, double units) {
  return JednostkiNaMm(units) * prj.settings().skala / 100.0;
}

// Appends the whole of part to out; false when it cannot be read.
bool AppendFile(std::ofstream& out, const std::filesystem::path& part) {
  // Opened in binary so the window's program is copied byte for byte; rdbuf streams the whole part
  // into out, and the result reports the state of out.
  std::ifstream in(part, std::ios::binary);
  if (!in) return false;
  out << in.rdbuf();
  return static_cast<bool>(out);
}

// Only status and the window's index in the series are set; callers add refusal, error or unjoined
// as the status needs.
SerialProgramResult Failed(SerialProgramStatus status, int window) {
  SerialProgramResult r;
  r.status = status;
  r.window = window;
  return r;
}

}  // namespace

// Null windows and numbers outside 0 to kLastSeriesNumber are dropped. stable_sort keeps the given
// order among equal numbers: windows numbered 3, 1, 3 come out as 1, then the two 3s as given.
std::vector<TMDIChild*> SeriesOrder(std::span<TMDIChild* const> windows) {
  std::vector<TMDIChild*> series;
  for (TMDIChild* w : windows)
    if (w && w->numer_serii >= 0 && w->numer_serii <= kLastSeriesNumber) series.push_back(w);
  std::stable_sort(series.begin(), series.end(),
                   [](const TMDIChild* a, const TMDIChild* b) { return a->numer_serii < b->numer_serii; });
  return series;
}

// catDir 1 gives -1 for every window; catDir 2 starts at +1 and flips after each, so n = 3 gives
// +1, -1, +1; any other value gives +1 throughout.
std::vector<int> SeriesDirections(int catDir, std::size_t n) {
  std::vector<int> dirs;
  int dir = catDir == 1 ? -1 : 1;
  for (std::size_t i = 0; i < n; ++i) {
    dirs.push_back(dir);
    if (catDir == 2) dir = -dir;
  }
  return dirs;
}

SerialStartPoints SerialStartFor(const TMDIChild& first, const WriterSettings& s) {
  SerialStartPoints at;
  const double radius = s.Srednicamaterialu / 2;
  // On the spindle the rotary start at the spindle's X supplies both points, so approach and start
  // coincide.
  if (first.settings().StolikSwitch == 0) {
    const RotaryStartValues v = RotaryStartFor(first, s, s.Xwrzeciona);
    at.approachX = at.startX = v.wireX;
    at.approachY = at.startY = v.wireY;
    at.refusal = v.refusal;
    return at;
  }
  at.table = true;
  // The entry is the fig_start figure's entry vertex, clamped into its points; it stays at pp when
  // fig_start is out of range or the figure has no points.
  TPoint entry = first.pp;
  if (first.fig_start >= 0 && first.fig_start < first.FigCount()) {
    const tfigura& f = first.Fig(first.fig_start);
    if (!f.p.empty())
      entry = f.p[static_cast<std::size_t>(std::clamp<int32_t>(f.entry, 0, int32_t(f.p.size()) - 1))];
  }
  const double halfWidth = SeriesMm(first, first.size_x) / 2;
  const double middleX = first.pp.X + first.size_x / 2.0;
  // halfWidth is in mm while middleX stays in drawing units. The approach stands outside both the
  // drawing and the material: Xstolika 500, halfWidth 40 and radius 60 give approachX 440.
  at.approachX = s.Xstolika - std::max(halfWidth, radius);
  at.startX = s.Xstolika + SeriesMm(first, entry.X - middleX);
  at.startY = at.approachY = s.Ystolika + SeriesMm(first, double(entry.Y) - first.pp.Y);
  const bool finite = std::isfinite(at.approachX) && std::isfinite(at.startX) && std::isfinite(at.startY);
  // A non-finite or negative coordinate is refused with the Main_window key, and the result is
  // still returned.
  if (!finite || at.approachX < 0 || at.startX < 0 || at.startY < 0) at.refusal = "projektZaDuzaWysokosc";
  return at;
}

SerialProgramResult WriteSerialProgram(const std::vector<TMDIChild*>& series,
                                       const std::filesystem::path& fname, const CutProgramTarget& target,
                                       const SerialSeriesOptions& o) {
  if (series.empty()) return Failed(SerialProgramStatus::Empty, -1);
  const int n = static_cast<int>(series.size());
  // Every window is checked before anything is written.
  const bool spindle = series.front()->settings().StolikSwitch == 0;
  for (int i = 0; i < n; ++i) {
    const TMDIChild& prj = *series[static_cast<std::size_t>(i)];
    const bool planned =
        spindle ? prj.polaczony && !prj.planRefused : prj.fig_start >= 0 && prj.fig_start < prj.FigCount();
    if (prj.settings().WorkMode != kModeSerial ||
        prj.settings().StolikSwitch != series.front()->settings().StolikSwitch || !planned)
      return Failed(SerialProgramStatus::NoProfile, i);
  }
  const std::vector<int> dirs = SeriesDirections(o.catDir, series.size());
  std::filesystem::path gathered = fname;
  // The suffix is appended to the whole name, so out.cn is gathered in out.cntmp.
  gathered += "tmp";
  std::ofstream out(gathered, std::ios::binary | std::ios::trunc);
  SerialProgramResult r;
  if (!out) {
    r.status = SerialProgramStatus::FileError;
    r.error = std::make_error_code(std::errc::io_error);
    return r;
  }
  // On the spindle, at carries the wire from the end of one window's program to the start of the
  // next.
  tPlotPos at = o.spindleStart;
  std::error_code ec;
  // The loop stops at the first window whose write fails, since r then leaves Written.
  for (int i = 0; i < n && r.status == SerialProgramStatus::Written; ++i) {
    TMDIChild& prj = *series[static_cast<std::size_t>(i)];
    const int dir = dirs[static_cast<std::size_t>(i)];
    const bool last = i == n - 1;
    // Turns the window's figures to this feed direction, so the series' windows are changed by
    // writing.
    prj.UstawKierunek(dir);
    CutProgramTarget t = target;
    // Only the last window ends the program; the others lead on to the next.
    t.programEnd = last;
    if (spindle) {
      SerialSpindlePass pass;
      pass.start = at;
      pass.dir = dir;
      // kat is in turns: degrees / 360 per window, or else an even share such as 0.25 each for n =
      // 4.
      pass.kat = o.anglePerRun ? prj.katObrotuSeryjnego / 360 : 1.0 / n;
      const RotaryStartValues start = RotaryStartFor(prj, t.settings, t.settings.Xwrzeciona);
      // Every window is written to fname itself, and that file is appended to the gathered file
      // below.
      const RotaryProgramResult w = WriteRotaryProgram(prj, fname, t, start, pass);
      switch (w.status) {
        case RotaryProgramStatus::Written:
          at = w.end;
          break;
        case RotaryProgramStatus::NoProfile:
          r = Failed(SerialProgramStatus::NoProfile, i);
          break;
        case RotaryProgramStatus::Refused:
          r = Failed(SerialProgramStatus::Refused, i);
          r.refusal = w.refusal;
          break;
        case RotaryProgramStatus::FileError:
          r = Failed(SerialProgramStatus::FileError, i);
          r.error = w.error;
          break;
      }
    } else {
      if (last && o.serialReturn)
        t.serialReturn = SerialReturn{SeriesMm(prj, prj.size_x) / 2, prj.numer_serii};
      CutProgramRequest request;
      request.cutFrame = true;
      // The table turns half a turn over the whole series unless angles are given, so n = 2 gives
      // 0.25 per window.
      request.kat = o.anglePerRun ? prj.katObrotuSeryjnego / 360 : 0.5 / n;
      const CutProgramResult w = WriteCutProgram(prj, fname, t, request);
      switch (w.status) {
        case CutProgramStatus::Written:
          break;
        case CutProgramStatus::Unjoined:
          r = Failed(SerialProgramStatus::Unjoined, i);
          r.unjoined = prj.niepolaczone;
          break;
        case CutProgramStatus::FileError:
          r = Failed(SerialProgramStatus::FileError, i);
          r.error = w.error;
          break;
        // Any other status of the cut writer counts as nothing to cut.
        default:
          r = Failed(SerialProgramStatus::NoProfile, i);
          break;
      }
    }
    if (r.status == SerialProgramStatus::Written && !AppendFile(out, fname)) {
      r = Failed(SerialProgramStatus::FileError, i);
      r.error = std::make_error_code(std::errc::io_error);
    }
  }
  out.close();
  if (r.status == SerialProgramStatus::Written && !out) {
    r.status = SerialProgramStatus::FileError;
    r.error = std::make_error_code(std::errc::io_error);
  }
  // fname is removed in every case: on success the gathered file takes its place, and on failure
  // only the last window's program would remain there.
  std::filesystem::remove(fname, ec);
  if (r.status == SerialProgramStatus::Written) {
    std::filesystem::rename(gathered, fname, ec);
    if (ec) {
      r.status = SerialProgramStatus::FileError;
      r.error = ec;
    }
  }
  // On failure the gathered file goes too, so neither file is left.
  if (r.status != SerialProgramStatus::Written) std::filesystem::remove(gathered, ec);
  return r;
}

}  // namespace tresmont
