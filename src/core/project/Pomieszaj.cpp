#include "project/Pomieszaj.h"

#include <algorithm>
#include <cmath>

#include "geometry/Units.h"
#include "project/CutPlanner.h"
#include "project/Simulation.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

constexpr uint8_t kFrontColour = 4;
constexpr uint8_t kBackColour = 3;
constexpr double kMergeBelow = 20;  // plotter units: 0.5 mm

using Recording = std::vector<KolejnoscEntry>;

double Distance(const TPoint& a, const TPoint& b) {
  return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
}

TPoint At(const KolejnoscEntry& e) {
  return {e.x, e.y};
}

double PolylineLength(const Recording& r, std::size_t from, std::size_t to) {
  double len = 0;
  for (std::size_t k = from; k < to; ++k) len += Distance(At(r[k]), At(r[k + 1]));
  return len;
}

// The last index of the run of one key that starts at from.
std::size_t GroupEnd(const Recording& r, std::size_t from) {
  std::size_t e = from;
  while (e + 1 < r.size() && r[e + 1].key == r[from].key) ++e;
  return e;
}

// Where each group of the recording ends: a group runs from the end of the
// one before (its first point) through the entries of one key.
std::vector<std::size_t> GroupEnds(const Recording& r) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i + 1 < r.size();) {
    i = GroupEnd(r, i + 1);
    ends.push_back(i);
  }
  return ends;
}

// The figures of the drawing: the joins and lead-ins each plan adds for
// itself (a circle gets a lead-in, a square does not) are no part of it.
int DrawingFigures(const TMDIChild& prj) {
  int n = 0;
  for (int i = 0; i < prj.FigCount(); ++i) n += prj.Fig(i).orginal;
  return n;
}

Recording RecordOrder(TMDIChild& prj) {
  prj.kolejnosc.clear();
  RecordCuttingOrder(prj);
  Recording r = std::move(prj.kolejnosc);
  prj.kolejnosc.clear();
  return r;
}

tfigura MixFigure(uint8_t colour) {
  tfigura f;
  f.org_color = colour;
  f.typ = 1;
  f.otwarta = false;
  f.poziom = 0;
  f.lezy_w = 0;
  f.werr = false;
  f.z = -1;
  f.from = -1;
  f.entry = 0;
  f.stat = 1;
  f.iloscw = 0;
  f.valid = true;
  return f;
}

// One group of each side into T and U (step 6 of the mix).
void MixGroup(const Recording& F, std::size_t iF, std::size_t eF, const Recording& B, std::size_t iB,
              std::size_t eB, tfigura& T, tfigura& U) {
  if (eF - iF == eB - iB) {
    for (std::size_t k = iF; k < eF; ++k) T.p.push_back(At(F[k]));
    for (std::size_t k = iB; k < eB; ++k) U.p.push_back(At(B[k]));
    return;
  }
  T.p.push_back(At(F[iF]));
  U.p.push_back(At(B[iB]));
  T.LenRzutowane = PolylineLength(F, iF, eF);
  U.LenRzutowane = PolylineLength(B, iB, eB);
  const std::size_t kT = T.p.size() - 1, kU = U.p.size() - 1;
  for (std::size_t k = iF + 1; k <= eF; ++k) T.p.push_back(At(F[k]));
  for (std::size_t k = iB + 1; k <= eB; ++k) U.p.push_back(At(B[k]));
  for (std::size_t k = iF + 1; k < eF; ++k) {
    const double f = T.LenRzutowane > 0 ? PolylineLength(F, iF, k) / T.LenRzutowane : 0;
    InsertAtFraction(U.p, kU, f, U.LenRzutowane);
  }
  for (std::size_t k = iB + 1; k < eB; ++k) {
    const double f = U.LenRzutowane > 0 ? PolylineLength(B, iB, k) / U.LenRzutowane : 0;
    InsertAtFraction(T.p, kT, f, T.LenRzutowane);
  }
}

// Step 7: points closer than 0.5 mm to the one before on both faces go.
void ThinOut(tfigura& T, tfigura& U) {
  std::size_t w = 0;
  while (w + 1 < T.p.size() && w + 1 < U.p.size()) {
    if (Distance(T.p[w], T.p[w + 1]) < kMergeBelow && Distance(U.p[w], U.p[w + 1]) < kMergeBelow) {
      T.p.erase(T.p.begin() + std::ptrdiff_t(w + 1));
      U.p.erase(U.p.begin() + std::ptrdiff_t(w + 1));
    } else {
      ++w;
    }
  }
}

}  // namespace

std::size_t InsertAtFraction(std::vector<TPoint>& pts, std::size_t from, double f, double length) {
  const double target = f * length;
  double walked = 0;
  for (std::size_t s = from; s + 1 < pts.size(); ++s) {
    const double seg = Distance(pts[s], pts[s + 1]);
    if (walked + seg >= target && seg > 0) {
      const double t = std::clamp((target - walked) / seg, 0.0, 1.0);
      const TPoint a = pts[s], b = pts[s + 1];
      const TPoint q{Round(a.X + (double(b.X) - a.X) * t), Round(a.Y + (double(b.Y) - a.Y) * t)};
      pts.insert(pts.begin() + std::ptrdiff_t(s + 1), q);
      return s + 1;
    }
    walked += seg;
  }
  // Past the end (rounding): the point goes before the last one.
  const std::size_t at = pts.empty() ? 0 : pts.size() - 1;
  pts.insert(pts.begin() + std::ptrdiff_t(at), pts.empty() ? TPoint{} : pts.back());
  return at;
}

MixOutcome pomieszaj(TMDIChild& front, TMDIChild& back, TMDIChild& mix) {
  if (DrawingFigures(front) != DrawingFigures(back)) return MixOutcome::FigureCountsDiffer;

  mix.SetSettings(front.settings());
  mix.pp = {std::min(front.pp.X, back.pp.X), std::min(front.pp.Y, back.pp.Y)};
  mix.pk = {std::max(front.pk.X, back.pk.X), std::max(front.pk.Y, back.pk.Y)};
  mix.size_x = std::max(front.size_x, back.size_x);
  mix.size_y = std::max(front.size_y, back.size_y);
  mix.polaczony = true;
  mix.selected = -1;
  mix.fig.clear();

  Recording F = RecordOrder(front);
  Recording B = RecordOrder(back);
  if (F.empty() || B.empty()) return MixOutcome::FigureCountsDiffer;

  const auto align = [](KolejnoscEntry& a, KolejnoscEntry& b) {
    const int32_t x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    a.x = b.x = x;
    a.y = b.y = y;
  };
  align(F.front(), B.front());
  align(F.back(), B.back());

  tfigura T = MixFigure(kFrontColour), U = MixFigure(kBackColour);
  const std::vector<std::size_t> endsF = GroupEnds(F), endsB = GroupEnds(B);
  if (endsF.size() == endsB.size()) {
    std::size_t iF = 0, iB = 0;
    for (std::size_t g = 0; g < endsF.size(); ++g) {
      MixGroup(F, iF, endsF[g], B, iB, endsB[g], T, U);
      iF = endsF[g];
      iB = endsB[g];
    }
  } else if (F.size() > 1 && B.size() > 1) {
    // The faces' walks do not pair up stretch by stretch (one plan joined
    // its figures through a lead-in the other did not need): each whole
    // walk is one stretch, resampled against the other.
    MixGroup(F, 0, F.size() - 1, B, 0, B.size() - 1, T, U);
  }
  ThinOut(T, U);
  TurnAngles(T);
  TurnAngles(U);
  for (tfigura* f : {&T, &U}) {
    f->ObliczObwiednie();
    mix.fig.push_back(std::make_unique<tfigura>(std::move(*f)));
  }
  mix.Independed = true;
  mix.total_lenwork = std::max(front.total_lenwork, back.total_lenwork);
  mix.size_x = std::max(front.size_x, back.size_x);
  mix.size_y = std::max(front.size_y, back.size_y);

  const TPoint shift = mix.pp;
  for (auto& f : mix.fig) {
    for (TPoint& q : f->p) q = {q.X - shift.X, q.Y - shift.Y};
    f->ObliczObwiednie();
    f->xp = f->yp = 0;
  }
  // The box moves with the figures: a corner left where it was would size
  // the window and the travel checks for a drawing that is not there.
  mix.pp = {0, 0};
  mix.pk = {mix.pk.X - shift.X, mix.pk.Y - shift.Y};
  mix.fig_start = 0;
  const TPoint e = mix.Fig(0).p.empty() ? TPoint{} : mix.Fig(0).p.front();
  mix.dsx_z_lewej = e.X - mix.pp.X;
  mix.dsx_z_prawej = mix.pk.X - e.X;
  mix.dsy_ponizej = e.Y - mix.pp.Y;
  mix.dsy_powyzej = mix.pk.Y - e.Y;
  mix.niepolaczone = 0;
  return MixOutcome::Mixed;
}

}  // namespace tresmont
