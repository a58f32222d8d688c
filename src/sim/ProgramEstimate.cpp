#include "sim/ProgramEstimate.h"

#include <fstream>
#include <iterator>

#include "program/StreamDecoder.h"
#include "sim/ProgramTime.h"

namespace tresmont {

ProgramEstimate EstimateProgram(TMDIChild& prj, const CutProgramTarget& target,
                                const std::filesystem::path& scratch) {
  ProgramEstimate e;
  CutProgramTarget quiet = target;
  quiet.send = {};
  quiet.speedTooSlow = {};
  const CutProgramResult r = WriteCutProgram(prj, scratch, quiet, {});
  if (r.status == CutProgramStatus::Written) {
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
