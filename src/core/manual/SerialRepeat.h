#pragma once
// The serial repeat: a serial series cut again a number of times, each run
// starting lower by a fixed offset. The serial START arms it with where its
// program started; the manual panel's poll takes one pass whenever no
// program runs, and disarms it when no pass is left.
//
//   SerialRepeat r;
//   r.Arm({start, 2, 10.0, 600});   // two more runs, 10 mm lower each
//   if (r.Armed() && r.PassesLeft() > 0) { tPlotPos at = r.TakePass(); ... }
#include "controller/PlotState.h"

namespace tresmont {

struct SerialRepeatStart {
  tPlotPos start;                // where the series' program started (abspos units)
  int runs = 0;                  // runs after the first one
  double offsetMm = 0;           // how much lower each run starts
  double cuttingSpeedMmMin = 0;  // the speed the wire goes down to each run's start at
};

class SerialRepeat {
 public:
  // Armed only when at least one run is asked for.
  void Arm(const SerialRepeatStart& s);
  void Disarm() { armed_ = false; }

  bool Armed() const { return armed_; }
  int PassesLeft() const { return passesLeft_; }
  // The Y offset of the last pass taken: 0, -offset, -2 offset ... (mm).
  double YOffsetMm() const { return yOffsetMm_; }
  double CuttingSpeed() const { return s_.cuttingSpeedMmMin; }

  // One pass fewer, the offset one step lower; answers where the pass
  // starts: the stored start with both towers' Y lowered by the offset.
  tPlotPos TakePass();

 private:
  SerialRepeatStart s_;
  bool armed_ = false;
  int passesLeft_ = 0;
  double yOffsetMm_ = 0;
};

}  // namespace tresmont
