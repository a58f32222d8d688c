/*
 * Maps plotter units to window pixels and answers the window's drawing questions for a project.
 * MakeProjectView fits the project's box into the client area, and its ScreenX and ScreenY are
 * what FigureAt uses to test a click against every segment. PenOf picks a figure's pen from the
 * work mode and the selection. FormatMm and PointListText build the millimetre point list and do
 * not depend on the locale.
 */
#include "project/ProjectView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

// The colour codes compared with org_color when the work mode is 4.
constexpr uint8_t kGreen = 4, kRed = 3, kYellow = 6;
constexpr double kSelectPixels = 3.0;

// Turning (mode 3) with the spindle or the turntable, that is any StolikSwitch other than 2.
bool RotaryDeviceTurning(const ProjectSettings& s) {
  return s.WorkMode == 3 && s.StolikSwitch != 2;
}

double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax, dy = by - ay;
  const double len2 = dx * dx + dy * dy;
  // t is the projection of P onto AB as a fraction of AB, clamped to the segment; a zero-length
  // segment gives t 0, the distance to A. For P(5,3), A(0,0) and B(10,0): t is 0.5, the nearest
  // point is (5,0) and the distance is 3.
  double t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

int ProjectView::ScreenX(int32_t x) const {
  return left + Round((double(x) - origin.X) * scale);
}

int ProjectView::ScreenY(int32_t y) const {
  // Screen y grows downward, so a larger plotter y gives a smaller screen y.
  return bottom - Round((double(y) - origin.Y) * scale);
}

ProjectView MakeProjectView(const TMDIChild& prj, const ViewArea& area) {
  ProjectView v;
  v.origin = prj.pp;
  // bottom is set before the flat check, so even a view that cannot be drawn has a placed origin.
  v.bottom = area.clientHeight - area.statusBarHeight - 7;
  // A project flat in x or y keeps scale 0 and drawable false.
  if (prj.size_x < 1 || prj.size_y < 1) return v;
  const double width = area.clientWidth - 20;
  const double height = area.clientHeight - 2.0 * area.statusBarHeight - 10;
  double fit = prj.size_y;
  if (RotaryDeviceTurning(prj.settings()))
    fit = std::max(fit, prj.settings().Srednicamaterialu / 2 * kUnitsPerMm);
  // The tighter of the two fits wins. For example, with a height of 400 px and fit 999 the
  // vertical fit is 0.4; with a width of 780 px and size_x 3899 the horizontal fit is 0.2, so
  // scale is 0.2.
  v.scale = std::min(height / (fit + 1), width / (double(prj.size_x) + 1));
  v.drawable = v.scale > 0;
  return v;
}

FigurePen PenOf(const TMDIChild& prj, int i) {
  // The selection overrides every work mode.
  if (i == prj.selected) return FigurePen::White;
  const tfigura& f = prj.Fig(i);
  const ProjectSettings& s = prj.settings();
  switch (s.WorkMode) {
    case 4:
      if (f.org_color == kGreen) return FigurePen::Green;
      if (f.org_color == kRed) return FigurePen::Red;
      if (f.org_color == kYellow) return FigurePen::Yellow;
      return FigurePen::Black;
    case 1:
      return i == prj.os ? FigurePen::Green : FigurePen::Black;
    case 3:
      if (RotaryDeviceTurning(s)) return i == prj.os ? FigurePen::Green : FigurePen::Black;
      return f.otwarta ? FigurePen::Blue : FigurePen::Black;
    default:
      // A nonzero stat marks a figure not yet joined into the plan.
      if (f.stat != 0) return FigurePen::Red;
      return f.otwarta ? FigurePen::Blue : FigurePen::Black;
  }
}

int FigureAt(const TMDIChild& prj, const ProjectView& view, int x, int y) {
  if (!view.drawable) return -1;
  // The list is walked backward, so where segments of several figures are near the click, the last
  // figure in list order wins.
  for (int i = prj.FigCount() - 1; i >= 0; --i) {
    const auto& p = prj.Fig(i).p;
    // A figure with fewer than two points has no segment and can never be picked.
    for (size_t k = 1; k < p.size(); ++k) {
      const double d = SegmentDistance(x, y, view.ScreenX(p[k - 1].X), view.ScreenY(p[k - 1].Y),
                                       view.ScreenX(p[k].X), view.ScreenY(p[k].Y));
      if (d < kSelectPixels) return i;
    }
  }
  return -1;
}

std::string FormatMm(double mm) {
  // to_chars never looks at the locale; the separator is always ".".
  char buf[64];
  // NaN and infinity print as "0.00".
  if (!std::isfinite(mm)) return "0.00";
  // Scientific form with 6 fraction digits is 7 significant digits; parsing it back gives the
  // value rounded to 7 significant digits.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mm, std::chars_format::scientific, 6);
  if (ec != std::errc()) return "0.00";
  // Rounded to 7 significant digits; more than 7 integer digits take the
  // exponent form, with an exponent of at least three digits.
  double rounded = 0;
  std::from_chars(buf, end, rounded);
  // For example, 12345678 gives "1.234568e+07", which reads back as 12345680 and so prints as
  // "1.234568E+007". 9999999.6 rounds up to 1e7 and also takes the exponent form.
  if (std::fabs(rounded) >= 1e7) {
    std::string s(buf, end);
    const size_t e = s.find('e');
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(digits.begin(), '0');
    return s.substr(0, e) + "E" + s[e + 1] + digits;
  }
  // Below 1e7 the rounded value is printed with two decimals. For example, 12.3456789 rounds to
  // 12.34568 and prints as "12.35".
  auto [end2, ec2] = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 2);
  return ec2 == std::errc() ? std::string(buf, end2) : "0.00";
}

std::string PointListText(const tfigura& f) {
  std::string s = "[mm]\r\n";
  // Lines are separated by "\r\n"; each point line starts with that separator, so the text ends
  // without one.
  for (size_t i = 0; i < f.p.size(); ++i) {
    s += "\r\np" + std::to_string(i) + ":(" + FormatMm(JednostkiNaMm(f.p[i].X)) + " ; " +
         FormatMm(JednostkiNaMm(f.p[i].Y)) + ")";
  }
  return s;
}

}  // namespace tresmont
