/*
 * Recomputes a figure's derived data after loading (extreme-point indices, bounding box, centre,
 * open or closed state) and writes its points as text. PrzeliczPoWczytaniu runs ObliczObwiednie
 * before ContourCloses, whose extent callback reads the box just computed.
 */
#include "geometry/figury.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/AtomicFile.h"
#include "geometry/matma.h"

namespace tresmont {
void tfigura::ObliczObwiednie() {
  if (p.empty()) return;
  TPoint lo = p.front(), hi = p.front();
  for (const TPoint& q : p) {
    lo.X = std::min(lo.X, q.X);
    lo.Y = std::min(lo.Y, q.Y);
    hi.X = std::max(hi.X, q.X);
    hi.Y = std::max(hi.Y, q.Y);
  }
  fig_pp = lo;
  fig_pk = hi;
  // The difference is taken in 64 bits, so extremes near opposite 32-bit limits do not overflow
  // before clamping.
  fig_x_size = Clamp32(int64_t(hi.X) - lo.X);
  fig_y_size = Clamp32(int64_t(hi.Y) - lo.Y);
}

void tfigura::PrzeliczPoWczytaniu(double joinTolerance) {
  if (p.empty()) {
    valid = false;
    return;
  }
  wxmin = wxmax = wymin = wymax = 0;
  for (size_t i = 1; i < p.size(); ++i) {
    // Strict comparisons: the first point reaching an extreme wins.
    if (p[i].X < p[wxmin].X) wxmin = int32_t(i);
    if (p[i].X > p[wxmax].X) wxmax = int32_t(i);
    if (p[i].Y < p[wymin].Y) wymin = int32_t(i);
    if (p[i].Y > p[wymax].Y) wymax = int32_t(i);
  }
  ObliczObwiednie();
  // Integer division truncates toward zero.
  cent.X = int32_t((int64_t(fig_pp.X) + fig_pk.X) / 2);
  cent.Y = int32_t((int64_t(fig_pp.Y) + fig_pk.Y) / 2);
  valid = true;
  poziom = 0;
  // The lambda reads fig_x_size and fig_y_size, so it depends on the ObliczObwiednie call above.
  otwarta = !ContourCloses(p.size(), p.front(), p.back(), joinTolerance,
                           [&] { return std::max(fig_x_size, fig_y_size); });
  typ = otwarta ? 0 : 1;
  orginal = true;
  profil = true;
  stat = 1;
  werr = false;
}

bool tfigura::ClosedWithGap(double joinTolerance) const {
  // With otwarta set by ContourCloses, this is true when the ends are within the tolerance but
  // more than one unit apart on some axis.
  return !otwarta && p.size() >= 3 && !EndsCoincide(p.front(), p.back(), joinTolerance);
}

std::error_code tfigura::ZapiszPunktyFigury(const std::filesystem::path& plik) const {
  std::string text;
  text.reserve(p.size() * 16);
  for (const TPoint& q : p) {
    text += std::to_string(q.X);
    text += ' ';
    text += std::to_string(q.Y);
    text += ' ';
    text += std::to_string(unsigned(org_color));
    text += "\r\n";
  }
  return WriteFileAtomically(plik, text);
}

}  // namespace tresmont
