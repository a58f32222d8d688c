/*
 * Tilts or levels the wire by moving one tower, with the other held where it is. MachineStill
 * gates every action: controller present, status readable, no run or work bit, safety circuit
 * closed. TiltWire reads the position and works out the tower difference from the span. It picks
 * which tower moves and where, then asks WireClearsObstacle whether the tilted wire passes over
 * the table obstacle. MoveOneTower selects only the moving tower for the move and reselects both
 * afterwards, so later moves drive both towers again.
 */
#include "manual/pochylStrune.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "app/Numbers.h"
#include "manual/move_delta.h"

namespace tresmont {

namespace {

// Radians per degree; multiplying degrees by it feeds std::tan, dividing std::atan's result by it
// gives degrees.
constexpr double kDegree = std::numbers::pi / 180.0;

struct Point {
  double x, y;
};

// The lower of the two points where the perpendicular to the line of
// centres through centre c meets the wheel's circle, from the quadratic of
// line and circle; none without two distinct roots.
std::optional<Point> LowerTangentPoint(Point c, double r, double k, bool largerX) {
  // Perpendicular: y = k (x - c.x) + c.y; circle: (x - c.x)² + (y - c.y)² = r².
  const double qa = 1 + k * k;
  // Substituting the perpendicular into the circle gives qa·x² + qb·x + qc = 0 with qa = 1 + k².
  // The discriminant then reduces to 4·qa·r², so it is zero, and nothing is returned, exactly when
  // r is 0. Example: c = (0, 0), r = 1, k = 0 gives roots ±1, and largerX picks (1, 0).
  const double qb = -2 * c.x * qa;
  const double qc = c.x * c.x * qa - r * r;
  const double disc = qb * qb - 4 * qa * qc;
  if (!std::isfinite(disc) || disc <= 0) return std::nullopt;
  const double root = std::sqrt(disc);
  const double x1 = (-qb + root) / (2 * qa), x2 = (-qb - root) / (2 * qa);
  // Which root lies lower depends on the sign of k; the caller chooses the side through largerX.
  const double x = largerX ? std::max(x1, x2) : std::min(x1, x2);
  return Point{x, k * (x - c.x) + c.y};
}

MotionMessage TiltError(const char* key) {
  return ErrorMessage("PochylStrune", key);
}

// The steps run in order, and the PlotState bits are only meaningful after ReadStatus succeeded. A
// true result from RequireController ends the check with no message of its own here.
bool MachineStill(MotionContext& ctx) {
  Controller& ctl = ctx.ctl;
  if (ctl.RequireController()) return false;
  if (!ctl.ReadStatus()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return false;
  }
  if (ctl.PlotState.Bit(sb::kRun | sb::kWork)) {
    MotionMessage m = InformationMessage("PochylStrune", "msgMaszynaWruchu");
    m.headerKey = "msgOpcjaNiedostepna";
    ctx.host.Show(m);
    return false;
  }
  return SafetyCircuitClosed(ctx);
}

// Where the wire stands: X, the towers' heights (mm) and the table angle.
struct WirePosition {
  double x, front, back, angle;
};
std::optional<WirePosition> ReadWirePosition(MotionContext& ctx) {
  Controller& ctl = ctx.ctl;
  if (!ctl.ReadPositions()) {
    ctx.host.Show(ErrorMessage("Control", "ploterBrakLacznosci"));
    return std::nullopt;
  }
  const tplotstate& ps = ctl.PlotState;
  // abspos is divided by 100 to give millimetres, so 12345 becomes 123.45 mm; the table angle is
  // taken as stored.
  return WirePosition{ps.abspos[XF] / 100.0, ps.abspos[YF] / 100.0, ps.abspos[YB] / 100.0, ps.KatAbsPos[S]};
}

// One tower to height y at the current X and table angle, then both towers
// chosen again.
bool MoveOneTower(MotionContext& ctx, bool front, double y, double x, double angle) {
  Controller& ctl = ctx.ctl;
  // Only the tower that moves is selected, so MoveToPosition leaves the other one where it is.
  ctl.SetFrontBack(front, !front);
  MotionOutcome o = MoveToPosition(ctx, front, !front, angle, y, x);
  if (o == MotionOutcome::Done) o = WaitMotionEnd(ctx);
  // Both towers are reselected whatever the outcome, even after a failed or stopped move.
  ctl.SetFrontBack(true, true);
  return o == MotionOutcome::Done;
}

}  // namespace

// The wire line y = m·x + c is the common tangent under both wheels. It is tested only at the
// obstacle edge where that line is lowest.
Clearance WireClearsObstacle(double W, double H, double X0, double r, double b, double S, double f,
                             double e) {
  if (X0 == 0 && H == 0 && W == 0) return Clearance::Clears;
  double m = 0, c = 0;
  if (f == b) {
    // A level wire touches both wheel bottoms at centre height minus r, e.g. f = 100 and r = 5
    // give c = 95.
    c = f - r;
  } else {
    // Centres at the same x would give tangent points at equal x, and the slope below would divide
    // by zero.
    if (S == e) return Clearance::TangentNotFound;
    // Perpendicular to the line of centres (e, f)-(S, b).
    const double k = -(S - e) / (b - f);
    // Example: e = 0, f = 0, S = 100, b = 10, r = 5 gives k = −10 and largerX true. The points
    // come out near (0.50, −4.98) and (100.50, 5.02), so m = 0.1 and c ≈ −4.975, parallel to the
    // line of centres and r below it.
    const bool largerX = f < b;
    const auto front = LowerTangentPoint({e, f}, r, k, largerX);
    const auto back = LowerTangentPoint({S, b}, r, k, largerX);
    if (!front || !back || back->x == front->x) return Clearance::TangentNotFound;
    m = (back->y - front->y) / (back->x - front->x);
    c = front->y - m * front->x;
  }
  if (!std::isfinite(m) || !std::isfinite(c)) return Clearance::TangentNotFound;
  // A rising wire (m > 0) is lowest over the obstacle's near edge; otherwise over its far edge X0
  // + W. The test clears when the line there is at least H − r, e.g. c = 95, m = 0, H = 90, r = 5
  // clears.
  const double edge = m > 0 ? X0 : X0 + W;
  return H - r - m * edge <= c ? Clearance::Clears : Clearance::Collides;
}

double WireSpan(const Controller& ctl) {
  // S, the x of the back wheel's centre when the front wheel is at 0.
  return ctl.Memory.FrameSpacing + ctl.Memory.ActuatorExtension;
}

TfPochylStrune::TfPochylStrune(MotionContext& ctx) : ctx_(ctx) {
  const MachineMemory& mem = ctx.ctl.Memory;
  // The obstacle starts from the stored geometry; the dialog fields can change it afterwards.
  fePrzeszkodaXodFrontu = mem.WheelToTableAxis + mem.ActuatorExtension;
  fePrzeszkodaY = mem.TableClearance;
  fePrzeszkodaSzerokosc = kDefaultObstacleWidth;
}

void TfPochylStrune::SetAngle(double degrees) {
  feNachylenieStrunyKat = degrees;
  // Example: 45° gives 100 %; SetPercent is the inverse, so 100 % gives 45°.
  feNachylenieStrunyProcenty = std::tan(degrees * kDegree) * 100;
}

void TfPochylStrune::SetPercent(double percent) {
  feNachylenieStrunyProcenty = percent;
  feNachylenieStrunyKat = std::atan(percent / 100) / kDegree;
}

bool TfPochylStrune::btnWykonajClick() {
  if (!MachineStill(ctx_)) return false;
  ctx_.ctl.StopRequested = false;
  return TiltWire(rgKierunekNachyleniaStruny, feNachylenieStrunyKat);
}

bool TfPochylStrune::TiltWire(int direction, double alpha) {
  Controller& ctl = ctx_.ctl;
  // A zero, negative or NaN angle refuses silently, with no message.
  if (!std::isfinite(alpha) || alpha <= 0) return false;
  const double maxAngle = ctl.Memory.MaxWireInclination;
  if (alpha > maxAngle) {
    MotionMessage m = TiltError("msgZaDuzyKat");
    m.suffix = " " + FormatReal(maxAngle) + "°";
    ctx_.host.Show(m);
    return false;
  }
  // Any motion still running must end before positions are read; otherwise they could go stale.
  if (WaitMotionEnd(ctx_) != MotionOutcome::Done) return false;
  const auto at = ReadWirePosition(ctx_);
  if (!at) return false;
  const auto [x, front, back, angle] = *at;
  const double span = WireSpan(ctl);
  // Example: S = 2000 mm and α = 5° give d ≈ 175 mm.
  const double d = span * std::tan(alpha * kDegree);
  const double limitY = ctl.Params.LimitY;
  // If the whole Y travel is shorter than d, no placement of the two towers can reach the angle.
  if (limitY < d) {
    ctx_.host.Show(TiltError("msgObszarYzaMalyDlaKata"));
    return false;
  }

  bool moveFront;
  double target;
  // Raising is tried before lowering, and each target is measured from the other tower's height.
  // Example: front = back = 50, d = 175, LimitY = 300 and kBackHigher send the back tower to 225.
  // With LimitY = 200 it would try 50 − 175 < 0 and refuse.
  if (direction == kBackHigher && front + d <= limitY) {
    moveFront = false, target = front + d;
  } else if (direction == kBackHigher && back - d >= 0) {
    moveFront = true, target = back - d;
  } else if (direction == kFrontHigher && back + d <= limitY) {
    moveFront = true, target = back + d;
  } else if (direction == kFrontHigher && front - d >= 0) {
    moveFront = false, target = front - d;
  } else {
    ctx_.host.Show(TiltError("msgPochylenieStrunyNiemozliweWtymMiejscu"));
    return false;
  }

  const double axisX = ctl.Memory.TableAxisX;
  // The obstacle is checked only when TableAxisX is set (non-zero) and the wire stands at or
  // beyond it. The front wheel is placed at x = 0 and the back wheel at x = span.
  if (axisX != 0 && x >= axisX) {
    const double newFront = moveFront ? target : front;
    const double newBack = moveFront ? back : target;
    const Clearance c = WireClearsObstacle(fePrzeszkodaSzerokosc, fePrzeszkodaY, fePrzeszkodaXodFrontu,
                                           ctl.Memory.WheelDiameter / 2, newBack, span, newFront, 0);
    if (c == Clearance::TangentNotFound) {
      // Without the wire's line nobody knows it clears: nothing moves.
      ctx_.host.Show(TiltError("msgBladObliczaniaStycznej"));
      return false;
    }
    if (c == Clearance::Collides) {
      ctx_.host.Show(TiltError("msgWykrytoKolizjeRuchAnulowany"));
      return false;
    }
  }
  return MoveOneTower(ctx_, moveFront, target, x, angle);
}

bool TfPochylStrune::btnWyrownajYClick() {
  return wyrownajStrune(ctx_);
}

// The lower tower goes up to the higher one's height; equal heights count as levelled without any
// move.
bool wyrownajStrune(MotionContext& ctx) {
  if (!MachineStill(ctx)) return false;
  Controller& ctl = ctx.ctl;
  ctl.StopRequested = false;
  const auto at = ReadWirePosition(ctx);
  if (!at) return false;
  const auto [x, front, back, angle] = *at;
  // Back lower: the back tower, selected by passing false, rises to the front's height.
  if (back < front) return MoveOneTower(ctx, false, front, x, angle);
  if (back > front) return MoveOneTower(ctx, true, back, x, angle);
  return true;
}

}  // namespace tresmont
