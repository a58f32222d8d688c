#include "sim/ProgramEstimate.h"

#include <fstream>
#include <iterator>

#include "program/StreamDecoder.h"
#include "project/RotaryProgram.h"
#include "project/okno_plt.h"
#include "sim/ProgramTime.h"

namespace tresmont {

namespace {

// The program as START writes it: a rotary, turning or serial spindle
// project from the start values of its work mode, the wire taken to stand
// at X 0 where the program keeps its X; any other as its cut plan.
bool WriteForEstimate(TMDIChild& prj, const CutProgramTarget& target, const std::filesystem::path& scratch) {
  if (!IsRotaryProgram(prj.settings().WorkMode, prj.settings().StolikSwitch))
    return WriteCutProgram(prj, scratch, target, {}).status == CutProgramStatus::Written;
  const RotaryStartValues start = RotaryStartFor(prj, target.settings, 0);
  const MachineParams& m = target.machine.params;
  return WriteRotaryProgram(prj, scratch, target, start, LoneSerialPass(prj, start, m.ScaleX, m.ScaleY))
             .status == RotaryProgramStatus::Written;
}

}  // namespace

ProgramEstimate EstimateProgram(TMDIChild& prj, const CutProgramTarget& target,
                                const std::filesystem::path& scratch) {
  ProgramEstimate e;
  CutProgramTarget quiet = target;
  quiet.send = {};
  quiet.speedTooSlow = {};
  if (WriteForEstimate(prj, quiet, scratch)) {
    Bytes bytes;
    {
      std::ifstream in(scratch, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    const DecodeMachine dm = DecodeMachineFor(target.machine.model, target.machine.params.Firmware);
    const DecodeResult decoded = DecodeStream(bytes, dm);
    if (!decoded.errorOffset) {
      const ProgramTiming timing = ProgramTiming::Of(target.machine.params, target.machine.model);
      const int32_t factor = target.machine.params.AccelerationFactor;
      e.profile = ProgramSpeedProfile(decoded, timing, factor);
      e.runSeconds = e.profile.seconds;
      e.written = true;
    }
  }
  std::error_code ec;
  std::filesystem::remove(scratch, ec);
  return e;
}

}  // namespace tresmont
