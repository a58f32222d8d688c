/*
 * Projects a front and a back contour through a block of material onto the two tower planes. It
 * checks the projected path against the machine's travel from where the towers stand, and can move
 * the wire to a suggested spot. TfFigNaMat::Start validates and remembers the width and distance,
 * calls ProjectOntoTowers to fill pRzut, then classifies the outcome. FiguresOnMaterialHeadless
 * chains Start, MoveWireTo and a second Start with freshly read tower positions.
 */
#include "generators/FigNaMat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controller/Commands.h"
#include "controller/Controller.h"
#include "controller/Moves.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

double Hundredths(double v) {
  // Rounds to two decimals: 12.346 becomes 12.35.
  return std::round(v * 100) / 100;
}

constexpr uint8_t kWireHeatSet = 2;

}  // namespace

ProjectedBox ProjectOntoTowers(TMDIChild& prj, double width, double distance, double frameSpacing) {
  ProjectedBox box;
  // With fewer than two figures the zero box is returned and no pRzut is touched.
  if (prj.FigCount() < 2) return box;
  tfigura& F = prj.Fig(0);
  tfigura& B = prj.Fig(1);
  // Both projected lists are emptied before the other checks, so empty contours or a bad width
  // leave them empty.
  F.pRzut.clear();
  B.pRzut.clear();
  if (F.p.empty() || B.p.empty() || width <= 0) return box;
  bool first = true;
  const auto extend = [&](double x, double y) {
    if (first) {
      box = {x, y, x, y};
      first = false;
      return;
    }
    box.minX = std::min(box.minX, x);
    box.minY = std::min(box.minY, y);
    box.maxX = std::max(box.maxX, x);
    box.maxY = std::max(box.maxY, y);
  };
  const double pz = distance, qz = distance + width;
  for (std::size_t i = 0; i < F.p.size(); ++i) {
    const TPoint& fp = F.p[i];
    // The index is clamped, so a shorter back contour repeats its last point for the remaining
    // front points.
    const TPoint& bp = B.p[std::min(i, B.p.size() - 1)];
    const double px = JednostkiNaMm(fp.X), py = JednostkiNaMm(fp.Y);
    const double qx = JednostkiNaMm(bp.X), qy = JednostkiNaMm(bp.Y);
    // The wire runs from the front point at z = distance to the back point at z = distance +
    // width. The factor front extends it back to z = 0, and back extends it to z = FrameSpacing
    // with a negative factor. Example: distance 100 and width 600 give front = 1/6.
    const double front = pz / (qz - pz), back = (pz - frameSpacing) / (qz - pz);
    const double ax = px - (qx - px) * front, ay = py - (qy - py) * front;
    const double cx = px - (qx - px) * back, cy = py - (qy - py) * back;
    F.pRzut.push_back({MmNaJednostki(ax), MmNaJednostki(ay)});
    B.pRzut.push_back({MmNaJednostki(cx), MmNaJednostki(cy)});
    extend(ax, ay);
    extend(cx, cy);
  }
  // Rounding happens after the box is built, so the projected points themselves are not rounded.
  box = {Hundredths(box.minX), Hundredths(box.minY), Hundredths(box.maxX), Hundredths(box.maxY)};
  return box;
}

TfFigNaMat::TfFigNaMat(MaterialPlacement& remembered) : remembered_(remembered) {
  if (remembered.width > 0) feuSzerMat = remembered.width;
  if (remembered.distance > 0) feuOdlMatOdFrontu = remembered.distance;
}

FigNaMatStart TfFigNaMat::Start(TMDIChild& prj, const FigNaMatMachine& m) {
  FigNaMatStart r;
  const double width = feuSzerMat, distance = feuOdlMatOdFrontu;
  // Written as "not above 0" so that NaN is refused too.
  if (!(width > 0)) {
    r.messageKey = "PodajSzerMat";
    return r;
  }
  if (width > m.FrameSpacing) {
    r.messageKey = "MaterialZaSzeroki";
    return r;
  }
  // A negative distance would put the block in front of the front tower.
  if (!(distance >= 0) || distance + width > m.FrameSpacing) {
    r.messageKey = "MaterialPozaMaszyna";
    return r;
  }
  // Inputs are remembered only once they pass, before the projection.
  remembered_ = {width, distance};

  const ProjectedBox box = ProjectOntoTowers(prj, width, distance, m.FrameSpacing);
  r.W = box.Width();
  r.H = box.Height();
  // The box sizes stay in r for the message shown to the operator.
  if (r.W > m.LimitX || r.H > m.LimitY) {
    r.outcome = FigNaMatOutcome::TooLarge;
    return r;
  }
  const tfigura& F = prj.Fig(0);
  const double ox = JednostkiNaMm(F.xp), oy = JednostkiNaMm(F.yp);
  // The path is placed relative to figure 0's origin (xp, yp) and shifted by where each tower
  // stands. The low edge must stay at or above 0 for the smaller position, and the high edge
  // within the limit for the larger.
  const bool fits =
      box.minX + std::min(m.XF, m.XB) - ox >= 0 && box.maxX + std::max(m.XF, m.XB) - ox <= m.LimitX &&
      box.minY + std::min(m.YF, m.YB) - oy >= 0 && box.maxY + std::max(m.YF, m.YB) - oy <= m.LimitY;
  if (fits) {
    r.outcome = FigNaMatOutcome::Ok;
    return r;
  }
  r.outcome = FigNaMatOutcome::Outside;
  // The suggested spot is the box's low corner relative to the origin, truncated, taken as a
  // magnitude, plus 1 mm: minX - ox = -12.7 gives 13.
  r.mx = std::fabs(std::trunc(box.minX - ox)) + 1;
  r.my = std::fabs(std::trunc(box.minY - oy)) + 1;
  return r;
}

std::string FigNaMatSizeLines(double xMm, double yMm, int displayUnit) {
  // Inches and feet both show inches: the unit text names them so.
  const bool mm = displayUnit == 0;
  // Any unit but 0 shows inches: 25.4 mm shows as 1.000.
  const double f = mm ? 1.0 : 1 / 25.4;
  char buf[96];
  std::snprintf(buf, sizeof buf, mm ? "x = %.2f [mm]\r\ny = %.2f [mm]" : "x = %.3f [inch]\r\ny = %.3f [inch]",
                xMm * f, yMm * f);
  return buf;
}

bool MoveWireTo(Controller& ctl, Clock& clock, double mx, double my, const WireMoveSettings& s) {
  // Positions are read first; abspos holds hundredths of a millimetre, hence the division by 100.
  if (!ctl.ReadPositions()) return false;
  const auto& at = ctl.PlotState.abspos;
  const double dxf = mx - at[XF] / 100.0, dyf = my - at[YF] / 100.0;
  const double dxb = mx - at[XB] / 100.0, dyb = my - at[YB] / 100.0;
  // Each distance becomes steps as mm times 100 times the axis scale, rounded.
  const auto steps = [](double mm, double scale) { return Round64(mm * 100 * scale); };
  CompositeDistances d;
  d.xFront = steps(dxf, ctl.Params.ScaleX);
  d.xBack = steps(dxb, ctl.Params.ScaleX);
  d.yFront = steps(dyf, ctl.Params.ScaleY);
  d.yBack = steps(dyb, ctl.Params.ScaleY);
  // When there is nothing to move, not even the heat is switched on.
  if (d.xFront == 0 && d.xBack == 0 && d.yFront == 0 && d.yBack == 0) return true;
  if (!ctl.SendCommand(BuildHeat(true, kWireHeatSet))) return false;
  // The corner pause and then the heat-up time, with negative values treated as 0.
  clock.Sleep(Clock::Ms(std::max<int64_t>(Round64(s.cornerPauseMs), 0)));
  clock.Sleep(Clock::Ms(std::max<int64_t>(Round64(s.heatUpMs), 0)));
  const int32_t multiplier = std::max<int32_t>(ctl.Params.StepMultiplier, 1);
  // The period is computed for the multiplied speed and divided back; only K-family controllers
  // take it above 16 bits.
  const int64_t period = ctl.SpeedToPeriod(Round64(s.speedMmMin * multiplier)) / multiplier;
  ctl.SendCommand(BuildSpeedPeriod(0, ctl.Params.KFamily ? period : std::min<int64_t>(period, 0xFFFF),
                                   PeriodWidth::Bits32));
  const bool moved = ctl.SendMove(BuildCompositeMove('A', ctl.Params.StepMultiplier, d));
  // Waits only when the move was taken.
  if (moved) ctl.WaitIdle();
  // The wire is not left hot while the operator looks at the dialog.
  ctl.SendCommand(BuildHeat(false, kWireHeatSet));
  // Positions are refreshed so the next check uses where the towers now stand.
  ctl.ReadPositions();
  return moved;
}

FigNaMatMachine FigNaMatMachineFrom(Controller& ctl) {
  ctl.ReadPositions();
  FigNaMatMachine m;
  m.FrameSpacing = ctl.Memory.FrameSpacing;
  m.LimitX = ctl.Params.LimitX;
  m.LimitY = ctl.Params.LimitY;
  const auto& at = ctl.PlotState.abspos;
  m.XF = at[XF] / 100.0;
  m.YF = at[YF] / 100.0;
  m.XB = at[XB] / 100.0;
  m.YB = at[YB] / 100.0;
  return m;
}

FigNaMatStart FiguresOnMaterialHeadless(TMDIChild& prj, Controller& ctl, Clock& clock,
                                        MaterialPlacement& placement, const WireMoveSettings& s) {
  TfFigNaMat dlg(placement);
  // The placement's values are set directly, including the zeros that the constructor skips.
  dlg.feuSzerMat = placement.width;
  dlg.feuOdlMatOdFrontu = placement.distance;
  FigNaMatStart r = dlg.Start(prj, FigNaMatMachineFrom(ctl));
  // Only Outside leads to a wire move; if the move fails, the first answer is returned.
  if (r.outcome != FigNaMatOutcome::Outside) return r;
  if (!MoveWireTo(ctl, clock, r.mx, r.my, s)) return r;
  return dlg.Start(prj, FigNaMatMachineFrom(ctl));
}

}  // namespace tresmont
