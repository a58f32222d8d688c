#pragma once
// The machine time and speed profile of a project's program, for a window
// that shows them beside the plan: the program is written as START writes
// it (nothing is sent to the controller), read back and timed
// (ProgramTime.h, SpeedProfile.h). Rotary, turning and serial spindle
// projects are written by their own writers, the wire taken to stand at X 0
// where those programs keep the wire's X.
//
//   CutProgramTarget t = CutProgramTargetFrom(konfig, machine, {}, front, back);
//   ProgramEstimate e = EstimateProgram(prj, t, scratchFile);
//   if (e.written) show(e.runSeconds, e.profile);
#include <filesystem>

#include "project/CutProgram.h"
#include "sim/SpeedProfile.h"

namespace tresmont {

class TMDIChild;

struct ProgramEstimate {
  bool written = false;   // false: no program for this project (no plan, a refused start, file error)
  double runSeconds = 0;  // from "G" to the end of the program
  SpeedProfile profile;
};

// scratch: a file the program is written to and removed from afterwards.
// The machine's acceleration is target.machine.params.AccelerationFactor.
ProgramEstimate EstimateProgram(TMDIChild& prj, const CutProgramTarget& target,
                                const std::filesystem::path& scratch);

}  // namespace tresmont
