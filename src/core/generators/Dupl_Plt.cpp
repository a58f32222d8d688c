/*
 * Builds a duplicate project. DuplicatePatternOf copies a project's drawing figures and finds
 * their box and entry vertex, and DuplicateGridFrom turns millimetre parameters into plotter
 * units. AddDuplicate lays the copies out and appends the serpentine connector from
 * DuplicateConnector. Coordinates are computed in 64 bits, and GridFits refuses any grid whose
 * points would leave the 32-bit range before out is touched. BuildDuplicate adds the cut plan only
 * after a successful build.
 */
#include "generators/Dupl_Plt.h"

#include <algorithm>
#include <limits>

#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

constexpr int32_t kMm = kUnitsPerMm;

bool Fits(int64_t v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

// Every point of the grid and its connector lies within the copies' box
// widened by the connector's margins.
bool GridFits(const DuplicatePattern& pat, const DuplicateGrid& g) {
  // The margin adds both connector distances, the sideways step u and two millimetres, covering
  // the offsets the connector takes beyond the copies' box.
  const int64_t margin = int64_t(g.dv) + g.dh + std::abs(int64_t(g.u)) + 2 * kMm;
  const int64_t lastX = int64_t(g.columns - 1) * g.sx, lastY = int64_t(g.rows - 1) * g.sy;
  const int64_t lowX = std::min<int64_t>(pat.pp.X, pat.pp.X + lastX) - margin;
  const int64_t highX = std::max<int64_t>(pat.pk.X, pat.pk.X + lastX) + margin + std::abs(int64_t(g.sx));
  const int64_t lowY = std::min<int64_t>(pat.pp.Y, pat.pp.Y + lastY) - margin;
  const int64_t highY = std::max<int64_t>(pat.pk.Y, pat.pk.Y + lastY) + margin + std::abs(int64_t(g.sy));
  return Fits(lowX) && Fits(highX) && Fits(lowY) && Fits(highY);
}

class ConnectorPath {
 public:
  void Add(int64_t x, int64_t y) {
    const TPoint q{int32_t(x), int32_t(y)};
    // Consecutive equal points are dropped, so zero-length steps (u = 0, or a row of one column)
    // never reach the path; the int32 casts rely on GridFits having checked the range.
    if (points_.empty() || points_.back() != q) points_.push_back(q);
  }
  void Add(const TPoint& q) { Add(q.X, q.Y); }
  std::vector<TPoint> Take() { return std::move(points_); }

 private:
  std::vector<TPoint> points_;
};

}  // namespace

double DuplicatePattern::WidthMm() const {
  return JednostkiNaMm(double(pk.X) - pp.X);
}
double DuplicatePattern::HeightMm() const {
  return JednostkiNaMm(double(pk.Y) - pp.Y);
}

DuplicateGrid DuplicateGridFrom(const DuplicationParameters& p) {
  DuplicateGrid g;
  g.columns = p.iloscElWwierszu;
  g.rows = p.iloscWierszy;
  g.sx = Round(kMm * p.przesMdzyEl);
  g.sy = Round(kMm * p.przesMdzyWier);
  // u is a tenth of the element spacing: a 50 mm spacing gives a 5 mm step.
  g.u = Round(kMm * p.przesMdzyEl * 10 / 100);
  // At least one unit, so a zero or negative distance still keeps the runs off the copies.
  g.dv = std::max(Round(kMm * p.odlElOdLaczPion), 1);
  g.dh = std::max(Round(kMm * p.odlElOdLaczPoziom), 1);
  return g;
}

DuplicatePattern DuplicatePatternOf(const TMDIChild& pattern) {
  DuplicatePattern pat;
  // An automatically added frame is the figure at fig_start and is skipped; without one, frame is
  // -1, which matches no index.
  const int frame = pattern.obrys_dodany_aut ? pattern.fig_start : -1;
  bool first = true;
  for (int i = 0; i < pattern.FigCount(); ++i) {
    const tfigura& f = pattern.Fig(i);
    // Only original, non-empty figures count; each copy keeps just the points, PPS list, colour,
    // speed and pen, with other fields left at their defaults.
    if (!f.orginal || i == frame || f.p.empty()) continue;
    tfigura copy;
    copy.p = f.p;
    copy.ListaPPS = f.ListaPPS;
    copy.org_color = f.org_color;
    copy.org_speed = f.org_speed;
    copy.pen = f.pen;
    for (const TPoint& q : f.p) {
      if (first) {
        pat.pp = pat.pk = pat.entry = q;
        first = false;
        continue;
      }
      pat.pp = {std::min(pat.pp.X, q.X), std::min(pat.pp.Y, q.Y)};
      pat.pk = {std::max(pat.pk.X, q.X), std::max(pat.pk.Y, q.Y)};
      // The entry is the lowest vertex with ties broken by smaller X: of (3,1) and (1,1), (1,1)
      // wins.
      if (q.Y < pat.entry.Y || (q.Y == pat.entry.Y && q.X < pat.entry.X)) pat.entry = q;
    }
    pat.figures.push_back(std::move(copy));
  }
  return pat;
}

std::vector<TPoint> DuplicateConnector(const DuplicatePattern& pat, const DuplicateGrid& g) {
  ConnectorPath path;
  if (g.rows < 1 || g.columns < 1) return {};
  const int64_t sx = g.sx, sy = g.sy, u = g.u, dh = g.dh, dv = g.dv;
  const int64_t W = int64_t(pat.pk.X) - pat.pp.X;
  const int last = g.columns - 1;
  const bool oddRows = g.rows % 2 == 1;
  // Entry of copy (r, c) and the left edge of copy (r, c)'s box.
  auto P = [&](int r, int c) { return TPoint{int32_t(pat.entry.X + c * sx), int32_t(pat.entry.Y + r * sy)}; };
  auto Left = [&](int c) { return int64_t(pat.pp.X) + c * sx; };
  // x0 lies one millimetre left of the vertical run, so the path starts and ends outside the grid.
  const int64_t x0 = int64_t(pat.pp.X) - dv - kMm;

  // Up the left side to the top row's first entry.
  const int64_t y0 = int64_t(pat.pp.Y) - dv - (oddRows ? kMm : 0);
  // y0 is dv below the box, one millimetre more when the row count is odd and the return leg runs
  // under the bottom row from its right end.
  path.Add(x0, y0);
  path.Add(x0, y0 + sy * (g.rows - 1));
  path.Add(P(g.rows - 1, 0));

  for (int r = g.rows - 1; r >= 0; --r) {
    // The top row (r = rows - 1) goes left to right; with 3 rows, rows 2 and 0 go left to right
    // and row 1 right to left.
    const bool leftToRight = (g.rows - 1 - r) % 2 == 0;
    if (leftToRight) {
      for (int c = 0; c <= last; ++c) {
        // The bottom row's last copy is skipped here; the closing leg after the loop enters it.
        if (r == 0 && c == last) continue;
        const TPoint p = P(r, c);
        path.Add(p);
        path.Add(p.X + u, p.Y - dh);
        if (c < last) {
          path.Add(p.X + sx - u, p.Y - dh);
          path.Add(p.X + sx, p.Y);
        } else {
          // Down the right side to the row below, back under it to its last entry.
          const int64_t side = Left(c) + W + dv;
          path.Add(side, p.Y - dh);
          if (r > 0) {
            path.Add(side, p.Y - dh - sy);
            path.Add(p.X + u, p.Y - dh - sy);
            path.Add(p.X, p.Y - sy);
          }
        }
      }
    } else {
      for (int c = last; c >= 0; --c) {
        const TPoint p = P(r, c);
        path.Add(p);
        if (c > 0) {
          path.Add(p.X - u, p.Y - dh);
          path.Add(p.X + u - sx, p.Y - dh);
          path.Add(p.X - sx, p.Y);
        } else if (r > 0) {
          // Down the left side to the row below.
          const int64_t side = Left(0) - dv;
          path.Add(side, p.Y - dh);
          path.Add(side, p.Y - dh - sy);
          path.Add(p.X, p.Y - sy);
        }
      }
    }
  }

  // Back to the lower left, under the bottom row.
  if (oddRows) {
    // Odd rows end on the bottom row's right: enter its last copy, drop dh plus a millimetre, and
    // run left to x0.
    const TPoint p = P(0, last);
    path.Add(p);
    path.Add(p.X, p.Y - dh - kMm);
    path.Add(x0, p.Y - dh - kMm);
  } else {
    // Even rows finish right to left at P(0, 0), already in the path so Add drops it, then return
    // to the start point itself, closing the loop.
    path.Add(P(0, 0));
    path.Add(x0, int64_t(pat.pp.Y) - dv);
  }
  return path.Take();
}

DuplicateOutcome AddDuplicate(const DuplicatePattern& pat, const DuplicateGrid& g, TMDIChild& out) {
  if (pat.figures.empty()) return DuplicateOutcome::NoFigures;
  if (g.rows < 1 || g.columns < 1) return DuplicateOutcome::NoFigures;
  // Points over all copies are counted in 64 bits and must stay within out.MaxPoints; this and the
  // coordinate range are checked before out is changed.
  uint64_t points = 0;
  for (const tfigura& f : pat.figures) points += f.p.size();
  const uint64_t copies = uint64_t(g.rows) * uint64_t(g.columns);
  if (!GridFits(pat, g) || points * copies > out.MaxPoints) return DuplicateOutcome::TooLarge;

  // Figures are replaced only after every check has passed, so a refused grid leaves out
  // unchanged.
  out.fig.clear();
  // One extra slot holds the connector.
  out.fig.reserve(size_t(copies * pat.figures.size() + 1));
  for (int r = 0; r < g.rows; ++r) {
    for (int c = 0; c < g.columns; ++c) {
      const int32_t dx = int32_t(int64_t(c) * g.sx), dy = int32_t(int64_t(r) * g.sy);
      for (const tfigura& f : pat.figures) {
        tfigura copy = f;
        for (TPoint& q : copy.p) q = {q.X + dx, q.Y + dy};
        out.AddFigure(std::move(copy));
      }
    }
  }
  tfigura connector;
  connector.p = DuplicateConnector(pat, g);
  // The connector is added as a closed join (type 1).
  out.AddLacznik(std::move(connector), 1);

  // The box is recomputed over the copies and connector, and the level, selection and joined flag
  // are reset.
  out.Ustaw_PPiPK();
  out.max_poziom = 0;
  out.selected = -1;
  out.polaczony = false;
  return DuplicateOutcome::Built;
}

DuplicateOutcome BuildDuplicate(const DuplicatePattern& pat, const DuplicateGrid& g, TMDIChild& out) {
  const DuplicateOutcome r = AddDuplicate(pat, g, out);
  // ciecie runs only on a duplicate that was built.
  if (r == DuplicateOutcome::Built) out.ciecie();
  return r;
}

}  // namespace tresmont
