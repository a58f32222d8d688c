/*
 * Checks and carries out the start points of a cross cut. Fo5StartMachineFrom reads the machine's
 * travel and the towers' positions, and Tfo5Start's four inputs start at those positions. Start
 * checks the scaled extents of both drawings around the inputs and, when they fit, stores the
 * inputs into the caller's CrossStartPoints. MoveTowersToStart then sets the travel speed and
 * drives the towers there through MoveTowers, which turns millimetre targets into step distances
 * from freshly read absolute positions. Fo5StartMessageKey maps a refusal to its message key.
 */
#include "generators/Fo5Start.h"

#include <algorithm>

#include "controller/Commands.h"
#include "controller/Controller.h"
#include "controller/Moves.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// One composite move of the chosen towers to their targets, mm.
bool MoveTowers(Controller& ctl, bool front, double fx, double fy, bool back, double bx, double by) {
  // Distances are relative to abspos, which is in hundredths of a mm, so positions are read first.
  // Example: target 150 mm, abspos 12000 (120 mm), scale 1 gives Round64(30 * 100 * 1) = 3000
  // steps.
  if (!ctl.ReadPositions()) return false;
  const auto& at = ctl.PlotState.abspos;
  const auto steps = [](double mm, double scale) { return Round64(mm * 100 * scale); };
  CompositeDistances d;
  if (front) {
    d.xFront = steps(fx - at[XF] / 100.0, ctl.Params.ScaleX);
    d.yFront = steps(fy - at[YF] / 100.0, ctl.Params.ScaleY);
  }
  if (back) {
    d.xBack = steps(bx - at[XB] / 100.0, ctl.Params.ScaleX);
    d.yBack = steps(by - at[YB] / 100.0, ctl.Params.ScaleY);
  }
  // When every tower already stands at its target, nothing is sent and there is nothing to wait
  // for.
  if (d.xFront == 0 && d.xBack == 0 && d.yFront == 0 && d.yBack == 0) return true;
  if (!ctl.SendMove(BuildCompositeMove('A', ctl.Params.StepMultiplier, d))) return false;
  // The wait comes before the second read so the positions returned are those at the end of the
  // move.
  ctl.WaitIdle();
  return ctl.ReadPositions();
}

}  // namespace

StartExtents StartExtentsOf(const TMDIChild& prj, double skala) {
  // Example: skala 50 and d 400 give Round64(200) = 200 units, which JednostkiNaMm then converts
  // to mm.
  const auto s = [skala](int32_t d) { return JednostkiNaMm(double(Round64(skala * d / 100))); };
  return {s(prj.dsx_z_lewej), s(prj.dsx_z_prawej), s(prj.dsy_powyzej), s(prj.dsy_ponizej)};
}

Tfo5Start::Tfo5Start(CrossStartPoints& remembered, const Fo5StartMachine& m)
    : feuFx(m.XF), feuFy(m.YF), feuBx(m.XB), feuBy(m.YB), remembered_(remembered), machine_(m) {}

Fo5StartCheck Tfo5Start::Start(const StartExtents& front, const StartExtents& side) {
  const Fo5StartMachine& m = machine_;
  // The front start plus the drawing's right and upper reach must stay within LimitX and LimitY,
  // and the start must lie at least left and below from zero. Example: feuFx 100 with left 120
  // fails, because the drawing would reach x = -20.
  const bool frontFits = feuFx + front.right <= m.LimitX && feuFy + front.above <= m.LimitY &&
                         feuFx >= front.left && feuFy >= front.below;
  if (!frontFits) return Fo5StartCheck::FrontOutside;
  // The side drawing is checked only when the front one fits, so FrontOutside wins when both fail.
  // Its top must also stay kWireClearanceMm under AreaY.
  const bool sideFits = feuBx + side.right <= m.AreaX && feuBy + side.above <= m.AreaY - kWireClearanceMm &&
                        feuBx >= side.left && feuBy >= side.below;
  if (!sideFits) return Fo5StartCheck::BackOutside;
  // The remembered points change only on Ok; a refusal leaves the previous ones in place.
  remembered_ = {feuFx, feuFy, feuBx, feuBy};
  return Fo5StartCheck::Ok;
}

std::string Fo5StartMessageKey(Fo5StartCheck r) {
  switch (r) {
    case Fo5StartCheck::FrontOutside:
      return "ZmienPktStartFrontu";
    case Fo5StartCheck::BackOutside:
      return "ZmienPktStartBocznego";
    // Ok has no message and yields an empty key.
    default:
      return {};
  }
}

Fo5StartMachine Fo5StartMachineFrom(Controller& ctl) {
  ctl.ReadPositions();
  Fo5StartMachine m;
  m.LimitX = ctl.Params.LimitX;
  m.LimitY = ctl.Params.LimitY;
  m.AreaX = ctl.Params.AreaX;
  m.AreaY = ctl.Params.AreaY;
  const auto& at = ctl.PlotState.abspos;
  m.XF = at[XF] / 100.0;
  m.YF = at[YF] / 100.0;
  m.XB = at[XB] / 100.0;
  m.YB = at[YB] / 100.0;
  return m;
}

bool MoveTowersToStart(Controller& ctl, const CrossStartPoints& p, double frontBelowMm, double speedMmMin) {
  // Travel speed as the manual speed, then selected.
  const int32_t multiplier = std::max<int32_t>(ctl.Params.StepMultiplier, 1);
  const int64_t period = ctl.SpeedToPeriod(Round64(speedMmMin * multiplier)) / multiplier;
  // Outside the K family the period is capped at 0xFFFF.
  if (!ctl.SendCommand(BuildSpeedPeriod(0, ctl.Params.KFamily ? period : std::min<int64_t>(period, 0xFFFF),
                                        PeriodWidth::Bits32)))
    return false;
  if (!ctl.SendCommand(BuildSelectSpeed(0))) return false;
  // The back tower moves first only when the front start is no more than the clearance above the
  // back start.
  if (p.Fy <= p.By + kWireClearanceMm) {
    // The back wire must pass under the front drawing; where that is not
    // above the bottom of its travel it goes to the bottom.
    const double low = std::min(p.Fy - frontBelowMm - kWireClearanceMm, p.By);
    if (!MoveTowers(ctl, false, 0, 0, true, p.Bx, std::max(low, 0.0))) return false;
  }
  return MoveTowers(ctl, true, p.Fx, p.Fy, false, 0, 0);
}

}  // namespace tresmont
