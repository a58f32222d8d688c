#pragma once
// The plans of the work modes that turn the material while cutting:
// rotary cutting (mode 1, and serial cutting on the spindle) and turning
// (mode 3). The drawing carries the rotation axis as a plain two-point
// line; the plan finds it, moves the project so that the axis is the
// origin, orders and directs the profiles and sums their length. The
// programs are written pass by pass (RotaryProgram.h).
//
//   spindle (StolikSwitch 0): the axis is a horizontal line, the lowest one
//   turntable (1), rotary plan: a vertical line, the rightmost one
//   turntable (1), turning:     a vertical line, the lowest one
//
// A line whose two points coincide is not an axis. Without an axis, or
// without a profile beside it, the plan shows why and the window closes
// (TMDIChild::Load answers NoRotationAxis).
#include <cstdint>

namespace tresmont {

class TMDIChild;

// Which line is the axis.
enum class AxisSearch {
  HorizontalLowest,   // the spindle
  VerticalRightmost,  // the turntable, rotary plan
  VerticalLowest,     // the turntable, turning
};

// The index of the axis figure among the project's two-point lines; -1
// when there is none. Of several candidates the first in list order wins
// a tie.
int FindRotationAxis(const TMDIChild& prj, AxisSearch search);

}  // namespace tresmont
