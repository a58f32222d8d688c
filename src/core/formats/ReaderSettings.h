#pragma once
// The machine settings the cut-file readers depend on, copied out of the
// configuration before a load so that a reader never reaches into it.
#include <cstdint>

namespace tresmont {

inline constexpr uint64_t kDefaultMaxPoints = 20'000'000;

struct ReaderSettings {
  // Gap below which figure ends count as joined, plotter units (0.25 mm).
  double JoinTolerance = 10.0;
  // Unit of the coordinates of files that carry none: 0 mm, 1 inch, 2 foot.
  int32_t DisplayUnit = 0;
  // Shortest segment of a flattened curve, millimetres.
  double DxfCurveStep = 2.0;
  // Process values a point starts with where the file gives none.
  double PauseInCorner = 200.0;  // milliseconds
  double WorkPower = 3000.0;
  double CuttingSpeed = 1000.0;  // mm/min
  // Limits of the work power as the configuration sets them now (they
  // follow the wire output: rpm with straight wire, heating power otherwise).
  double WorkPowerMin = 3000.0;
  double WorkPowerMax = 5000.0;
  // G-code arcs: centres absolute (true) or relative to the current position.
  bool AbsoluteArcCentres = false;
  // DXF: the "spline" command-line switch; splines are then always
  // evaluated as B-splines, never as chains of cubic Bezier pieces.
  bool SplineSwitch = false;
  // EPS: chord length whose half is the tolerance Bezier samples are
  // reduced with, millimetres.
  double EpsChordLength = 0.2;
  // Most points one file may give (curves counted as flattened): far above
  // any real drawing, far below what would exhaust the memory.
  uint64_t MaxPoints = kDefaultMaxPoints;
};

class TDlgkonfig;

// The values above as the machine configuration holds them now.
ReaderSettings ReaderSettingsFromKonfig(const TDlgkonfig& konfig);

}  // namespace tresmont
