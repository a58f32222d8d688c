#include "generators/Zaginacz.h"

#include <cmath>
#include <limits>

#include "geometry/Units.h"
#include "geometry/matma.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

// Half the notch at a corner turning by c, depth a (unrounded).
double HalfNotch(double c, double a) {
  return std::fabs(std::tan(c / 2) * a);
}

bool Fits(double v) {
  return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
}

}  // namespace

std::vector<TPoint> ProfileOf(const TMDIChild& source) {
  for (int i = 0; i < source.FigCount(); ++i)
    if (source.Fig(i).orginal) return source.Fig(i).p;
  return {};
}

bool IsSingleOpenLine(const TMDIChild& source) {
  int lines = 0;
  bool open = false;
  for (int i = 0; i < source.FigCount(); ++i) {
    const tfigura& f = source.Fig(i);
    if (!f.orginal) continue;
    ++lines;
    open = f.typ == 0;
  }
  return lines == 1 && open;
}

ProfileCheck CheckProfile(const TMDIChild& source, double depthMm) {
  const std::vector<TPoint> profile = ProfileOf(source);
  if (!(depthMm > 0) || profile.size() <= 2) return ProfileCheck::NoInput;
  if (!IsSingleOpenLine(source)) return ProfileCheck::NotOneLine;
  return CheckProfilePoints(profile, depthMm);
}

ProfileCheck CheckProfilePoints(const std::vector<TPoint>& profile, double depthMm) {
  if (!(depthMm > 0) || profile.size() <= 2) return ProfileCheck::NoInput;
  const double a = MmNaJednostki(depthMm);
  const bool leftToRight = profile.front().X < profile.back().X;
  // The strip is as long as the profile; a notch wider than the whole strip
  // (a turn at or near a reversal) cannot be cut into it.
  double length = 0;
  for (size_t i = 0; i + 1 < profile.size(); ++i) length += Odleglosc(profile[i], profile[i + 1]);
  for (size_t i = 0; i + 2 < profile.size(); ++i) {
    const double c = KatZalamania(profile[i + 2], profile[i + 1], profile[i]);
    if (leftToRight ? c > 0 : c < 0) return ProfileCheck::niedozwolonaWypuklosc;
    const double h = HalfNotch(c, a);
    if (!std::isfinite(h) || h > length) return ProfileCheck::niedozwolonaWypuklosc;
  }
  // Every position is at most the rounded lengths plus one notch.
  if (!Fits(2 * length + double(profile.size()) + a)) return ProfileCheck::TooLarge;
  return ProfileCheck::Ok;
}

NotchingPath MakeNotchingPath(const std::vector<TPoint>& profile, int32_t a) {
  NotchingPath r;
  if (profile.size() < 2) return r;
  const size_t n = profile.size();
  // Positions in 64 bits: the checks keep the result within 32.
  auto add = [&r](int64_t x, int64_t y) { r.points.push_back({int32_t(x), int32_t(y)}); };
  int64_t x = 0;
  int64_t prevRight = 0;  // the start of the strip, then the previous notch's right edge
  add(0, a);
  for (size_t i = 0; i + 2 < n; ++i) {
    const double c = KatZalamania(profile[i + 2], profile[i + 1], profile[i]);
    const int64_t g = Round64(Odleglosc(profile[i], profile[i + 1])) + x;
    const int64_t h = Round64(HalfNotch(c, a));
    add(g - h, a);
    add(g, 0);
    add(g + h, a);
    if (g - h < prevRight) r.bladPrzebiegu = true;
    prevRight = g + h;
    x = g;
  }
  const int64_t end = Round64(Odleglosc(profile[n - 2], profile[n - 1])) + x;
  if (end < prevRight) r.bladPrzebiegu = true;
  add(end, a);
  return r;
}

void AddNotchingPath(const NotchingPath& path, TMDIChild& out) {
  out.fig.clear();
  tfigura f;
  f.p = path.points;
  out.AddFigure(std::move(f));
  out.Ustaw_PPiPK();
  out.max_poziom = 0;
  out.selected = -1;
  out.polaczony = false;
}

}  // namespace tresmont
