// TMDIChild::ciecie_obrotowe, toczenie and sortuj_toczenie (see RotaryPlan.h).
#include "project/RotaryPlan.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "geometry/matma.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

bool IsLine(const tfigura& f) {
  // Only a two-point figure with distinct points is a line; a figure whose two points coincide is
  // never taken as an axis.
  return f.p.size() == 2 && f.p[0] != f.p[1];
}

// Moves every figure by (-dx, -dy): its points and its box.
void ShiftAll(TMDIChild& prj, int64_t dx, int64_t dy) {
  // The shift is computed in 64 bits and clamped back into the int32 range of TPoint.
  const auto shift = [dx, dy](TPoint& p) {
    p.X = Clamp32(p.X - dx);
    p.Y = Clamp32(p.Y - dy);
  };
  for (auto& f : prj.fig) {
    for (TPoint& p : f->p) shift(p);
    shift(f->fig_pp);
    shift(f->fig_pk);
    // The centre moves with the points so that it stays consistent with the figure.
    shift(f->cent);
  }
}

struct Extent {
  int32_t lo = 0, hi = 0;
};

Extent BoxesX(const TMDIChild& prj) {
  // The extent starts inverted; with no figures lo stays INT32_MAX and hi INT32_MIN.
  Extent e{INT32_MAX, INT32_MIN};
  for (const auto& f : prj.fig) {
    e.lo = std::min(e.lo, f->fig_pp.X);
    e.hi = std::max(e.hi, f->fig_pk.X);
  }
  return e;
}

Extent BoxesY(const TMDIChild& prj) {
  Extent e{INT32_MAX, INT32_MIN};
  for (const auto& f : prj.fig) {
    e.lo = std::min(e.lo, f->fig_pp.Y);
    e.hi = std::max(e.hi, f->fig_pk.Y);
  }
  return e;
}

}  // namespace

int FindRotationAxis(const TMDIChild& prj, AxisSearch search) {
  int best = -1;
  for (int i = 0; i < prj.FigCount(); ++i) {
    const tfigura& f = prj.Fig(i);
    if (!IsLine(f)) continue;
    const bool horizontal = f.p[0].Y == f.p[1].Y;
    const bool vertical = f.p[0].X == f.p[1].X;
    // HorizontalLowest keeps only horizontal lines; both vertical searches keep only vertical
    // lines.
    if (search == AxisSearch::HorizontalLowest ? !horizontal : !vertical) continue;
    if (best < 0) {
      best = i;
      continue;
    }
    const tfigura& b = prj.Fig(best);
    const bool better =
        search == AxisSearch::VerticalRightmost ? f.fig_pp.X > b.fig_pp.X : f.fig_pp.Y < b.fig_pp.Y;
    if (better) best = i;
  }
  return best;
}

// The axis found by search: the profiles are marked, the axis keeps its
// sizes; false (with the message shown) when there is no axis or nothing
// beside it.
bool TMDIChild::UstawOs(int search, const char* missingKey) {
  os = FindRotationAxis(*this, static_cast<AxisSearch>(search));
  if (os < 0) {
    host_.ShowError({{"Project_window", missingKey}, {}, ""});
    // planRefused stops WriteRotaryProgram from writing a program for this project.
    planRefused = true;
    return false;
  }
  if (FigCount() < 2) {
    host_.ShowError({{"Project_window", "projektBrakProfilu"}, {}, ""});
    planRefused = true;
    return false;
  }
  for (int i = 0; i < FigCount(); ++i) {
    tfigura& f = Fig(i);
    // Every figure except the axis becomes a profile, and any earlier plan status is cleared.
    f.profil = i != os;
    f.stat = 0;
  }
  tfigura& a = Fig(os);
  a.os_size_x = a.fig_x_size;
  a.os_size_y = a.fig_y_size;
  // Every figure, the axis included, carries the axis sizes.
  for (auto& f : fig) {
    f->os_size_x = a.os_size_x;
    f->os_size_y = a.os_size_y;
  }
  return true;
}

void TMDIChild::ciecie_obrotowe() {
  os_pozioma = os_pionowa = false;
  if (settings_.StolikSwitch != 0 && settings_.StolikSwitch != 1) {
    host_.ShowError({{"Project_window", "BrakSposobuMocowaniaMaterialu"}, {}, ""});
    planRefused = true;
    return;
  }
  const bool spindle = settings_.StolikSwitch == 0;
  if (!UstawOs(static_cast<int>(spindle ? AxisSearch::HorizontalLowest : AxisSearch::VerticalRightmost),
               spindle ? "projektBrakOsiObrotuPozProsta" : "projektBrakOsiObrotuPionProsta"))
    return;
  (spindle ? os_pozioma : os_pionowa) = true;
  // The y shift comes first: the axis's lower box y becomes 0, and the y extent is taken after it.
  // For example, with the axis at y 200 and the profile's top at 150, after the shift the axis is
  // at 0 and the profile's top is at -50. pk.Y is then 0, the axis's own height, so os_ponad is
  // set.
  ShiftAll(*this, 0, Fig(os).fig_pp.Y);
  const Extent y = BoxesY(*this);
  pp.Y = y.lo;
  pk.Y = y.hi;
  os_ponad = pk.Y == 0;
  // The x shift moves the axis's left box edge to x 0; the earlier y shift did not change that x.
  ShiftAll(*this, Fig(os).fig_pp.X, 0);
  const Extent x = BoxesX(*this);
  pp.X = x.lo;
  pk.X = x.hi;
  ZakonczPlanObrotowy(false);
}

void TMDIChild::toczenie() {
  os_pozioma = os_pionowa = false;
  if (settings_.StolikSwitch == 1) {
    toczenie_stolik();
  } else {
    toczenie_wrzeciono();
  }
}

void TMDIChild::toczenie_wrzeciono() {
  if (!UstawOs(static_cast<int>(AxisSearch::HorizontalLowest), "projektBrakOsiObrotuPozProsta")) return;
  os_pozioma = true;
  ShiftAll(*this, 0, Fig(os).fig_pp.Y);
  const Extent y = BoxesY(*this);
  pp.Y = y.lo;
  pk.Y = y.hi;
  // Part of the profile below the axis cannot be turned; said, and planned.
  if (pp.Y != 0) host_.ShowError({{"Project_window", "osMaBycPonizejProfilu"}, {}, ""});
  ShiftAll(*this, Fig(os).fig_pp.X, 0);
  // pp.X is set to 0, the axis start, rather than to the lowest box x, so any profile left of the
  // axis lies outside the project box.
  pp.X = 0;
  pk.X = BoxesX(*this).hi;
  ZakonczPlanObrotowy(true);
}

void TMDIChild::toczenie_stolik() {
  if (!UstawOs(static_cast<int>(AxisSearch::VerticalLowest), "projektBrakOsiObrotu")) return;
  os_pionowa = true;
  // On the turntable the axis's right box x becomes 0, which for a vertical line is its x. Then
  // its lower end becomes y 0, and pp.Y is fixed at 0.
  ShiftAll(*this, Fig(os).fig_pk.X, 0);
  const Extent x = BoxesX(*this);
  pp.X = x.lo;
  pk.X = x.hi;
  ShiftAll(*this, 0, Fig(os).fig_pp.Y);
  pp.Y = 0;
  pk.Y = BoxesY(*this).hi;
  ZakonczPlanObrotowy(true);
}

void TMDIChild::ZakonczPlanObrotowy(bool turning) {
  // The difference is taken in 64 bits and clamped, so extreme boxes cannot overflow the size.
  size_x = Clamp32(int64_t(pk.X) - pp.X);
  size_y = Clamp32(int64_t(pk.Y) - pp.Y);
  for (auto& f : fig) {
    // Every figure records the project's new lower-left corner.
    f->xp = pp.X;
    f->yp = pp.Y;
  }
  selected = -1;
  // Every profile runs toward larger x; turning on the spindle cuts an
  // upright profile toward the axis.
  const bool spindleTurning = turning && settings_.StolikSwitch == 0;
  for (int i = 0; i < FigCount(); ++i) {
    tfigura& f = Fig(i);
    if (!f.profil || f.p.size() < 2) continue;
    // An upright spindle profile that runs upward is reversed, so that it runs down toward the
    // axis. Its ends share one x, so the x test on the next line leaves it as it is.
    if (spindleTurning && f.p.front().X == f.p.back().X && f.p.front().Y < f.p.back().Y) OdwrocKierunek(i);
    if (f.p.back().X < f.p.front().X) OdwrocKierunek(i);
  }
  // Turning reorders the figures before the length is summed; the sum counts profiles only.
  if (turning) sortuj_toczenie();
  total_lenwork = 0;
  for (const auto& f : fig) {
    if (!f->profil) continue;
    for (size_t k = 1; k < f->p.size(); ++k)
      total_lenwork += std::hypot(double(f->p[k].X) - f->p[k - 1].X, double(f->p[k].Y) - f->p[k - 1].Y);
  }
  // polaczony marks the plan as done; WriteRotaryProgram refuses to write without it.
  polaczony = true;
}

void TMDIChild::sortuj_toczenie() {
  const int n = FigCount();
  for (auto& f : fig) {
    f->wycieta = false;
    f->kolejnosc = -1;
  }
  int32_t counter = 1;
  // visiting guards against chains of jestponad that lead back to a figure already in progress.
  std::vector<bool> visiting(size_t(n), false);
  // Depth first: the figures lying over a figure are numbered before it. A
  // chain that names itself again is numbered once.
  std::function<void(int)> number = [&](int i) {
    visiting[size_t(i)] = true;
    for (int j = 0; j < n; ++j) {
      const tfigura& g = Fig(j);
      // The figures whose jestponad names i are numbered first, recursively. For example, if
      // figure 2 lies over figure 1 and figure 3 lies over figure 2, then number(1) gives figure 3
      // the number 1, figure 2 the number 2 and figure 1 the number 3.
      if (g.kolejnosc == -1 && !visiting[size_t(j)] && g.jestponad == i && j != i) number(j);
    }
    tfigura& f = Fig(i);
    f.wycieta = true;
    f.kolejnosc = counter++;
  };
  // Level 1 is numbered before level 0, so every figure on level 1 comes ahead of the level-0
  // figures it did not pull in.
  for (const int level : {1, 0}) {
    for (int i = 0; i < n; ++i) {
      if (Fig(i).poziom == level && Fig(i).kolejnosc == -1) number(i);
    }
  }
  // Figures on other levels keep their place after the numbered ones.
  for (auto& f : fig)
    if (f->kolejnosc == -1) f->kolejnosc = counter++;
  // After sorting, org_index is reset to each figure's new position. os is found again as the
  // figure that is not a profile, which after UstawOs is the axis alone.
  std::stable_sort(fig.begin(), fig.end(),
                   [](const auto& a, const auto& b) { return a->kolejnosc < b->kolejnosc; });
  for (int i = 0; i < n; ++i) {
    Fig(i).org_index = i;
    if (!Fig(i).profil) os = i;
  }
}

}  // namespace tresmont
