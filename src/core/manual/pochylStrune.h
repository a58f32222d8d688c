#pragma once
// Wire tilt on the independent-Y machines: the wire is set at an angle by
// raising (or lowering) one tower, after checking the angle limit, the Y
// travel and that the tilted wire clears an obstacle standing on the
// rotary table; levelling brings the lower end up to the higher one.
//
// Geometry, in millimetres: x runs along the wire from the front wheel's
// centre (0) to the back wheel's centre (S = FrameSpacing +
// ActuatorExtension); y is a tower's height (its Y position). Tilting by α
// makes the towers differ by D = S × tan α. The obstacle is a rectangle on
// the table: near edge X₀, width W along the wire, top H.
#include <string>

#include "manual/MotionContext.h"

namespace tresmont {

enum class Clearance {
  Clears,
  Collides,
  TangentNotFound,  // the wire's line could not be computed (zero wheel radius)
};

// Whether the wire, running under both wheels (radius r) whose centres
// stand at (e, f) and (S, b), passes above the obstacle (W, H, X₀). No
// obstacle (all three 0) clears.
Clearance WireClearsObstacle(double W, double H, double X0, double r, double b, double S, double f, double e);

// Tilt directions.
inline constexpr int kBackHigher = 0;   // "Przód < Tył"
inline constexpr int kFrontHigher = 1;  // "Przód > Tył"

// The tilt dialog's model.
class TfPochylStrune {
 public:
  static constexpr double kDefaultObstacleWidth = 1210;

  // Creation: the obstacle from the controller's stored geometry.
  explicit TfPochylStrune(MotionContext& ctx);

  double feNachylenieStrunyKat = 0;       // degrees
  double feNachylenieStrunyProcenty = 0;  // slope, per cent
  int rgKierunekNachyleniaStruny = kBackHigher;
  double fePrzeszkodaXodFrontu = 0;  // X₀
  double fePrzeszkodaY = 0;          // H
  double fePrzeszkodaSzerokosc = 0;  // W
  bool ObstacleShown() const { return fePrzeszkodaY > 0; }

  // The angle and the slope follow each other.
  void SetAngle(double degrees);
  void SetPercent(double percent);

  // The set button: refused while the machine moves; else the tilt. True
  // when the wire was tilted.
  bool btnWykonajClick();
  // Tilts the wire by alpha degrees in direction; false (with a message
  // where the operator needs one) when nothing moved.
  bool TiltWire(int direction, double alpha);
  // The level button.
  bool btnWyrownajYClick();

 private:
  MotionContext& ctx_;
};

// Levelling: the lower end of the wire is raised to the higher one. The
// panel runs it after a roof-panel program that asked for it.
bool wyrownajStrune(MotionContext& ctx);

// The span S and the wheel radius of the machine's stored geometry.
double WireSpan(const Controller& ctl);

}  // namespace tresmont
