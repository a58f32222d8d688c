// A whole project from any bytes, as `tresmont-cli program` builds it: the
// cut file loaded by the reader its first byte chooses (then joined, freed of
// duplicates and planned), and the program of the plan written and decoded
// again. Whatever the file holds, the load ends, and a program that is
// written reads back command by command.
//
// First byte: bits 0-1 file type (HPGL, DXF, AI/EPS, G-code), bit 2 leave
// out an added frame, bit 3 the "spline" switch, bit 4 DadoROZ DXF, bits 5-6
// the machine (KSP, KSX, oZ, KSP).
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzInput.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/WorkPowerLimits.h"
#include "config/konfig.h"
#include "controller/MachineParams.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"
#include "program/StreamDecoder.h"
#include "project/CutProgram.h"
#include "project/ProjectHost.h"
#include "project/okno_plt.h"
#include "sim/CutterModel.h"

namespace {

using namespace tresmont;
namespace fs = std::filesystem;

// The load and the writer work on files: one folder per fuzzing process,
// removed when it ends.
struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("tresmont-project-fuzz-" + std::to_string(getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// The machine as its identification sets it, with the configured
// acceleration, as the program command takes it.
WriterMachine MachineFor(const CutterModel& m, const TDlgkonfig& konfig) {
  const DecodeMachine d = DecodeMachineFor(m.product, m.firmware);
  WriterMachine w{d.params, m.product, d.params.TurntableKind != 0, true};
  const double a = konfig.AccelerationFactor();
  if (a > 0) {
    w.params.AccelerationFactor = std::clamp(Round(a), 1, 14);
  } else if (const auto def = ModelDefaultAcceleration(m.product, m.firmware)) {
    w.params.AccelerationFactor = *def;
  }
  return w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (fuzz::PastCap(size) || size == 0) return 0;
  static Scratch scratch;
  const uint8_t selector = data[0];
  const int type = 1 + (selector & 3);
  static const char* const kModels[] = {"KSP", "KSX", "oZ", "KSP"};
  const auto model = FindCutterModel(kModels[(selector >> 5) & 3]);
  if (!model) std::abort();

  const fs::path cutFile = scratch.dir / "drawing";
  const fs::path program = scratch.dir / "out.cn";
  {
    std::ofstream out(cutFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
  }
  std::error_code ec;
  fs::remove(program, ec);

  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(scratch.dir, facts, messages);
  konfig.SetStraightWirePowerLimits(WorkPowerLimits{});
  konfig.Deactivate();

  RecordedProjectHost host;
  TMDIChild prj(konfig, host);
  prj.ImportFileType = type;
  prj.SplineSwitch = selector & 8;
  prj.DadoRozDxfFormat = selector & 16;
  if (prj.Load(cutFile, 255) != LoadOutcome::Loaded) return 0;

  const CutProgramTarget target = CutProgramTargetFrom(konfig, MachineFor(*model, konfig), {}, true, true);
  CutProgramRequest request;
  request.cutFrame = !(selector & 4);
  if (prj.settings().WorkMode == 2 && prj.settings().StolikSwitch == 1) request.kat = 0.5;
  const CutProgramResult written = WriteCutProgram(prj, program, target, request);
  if (written.status != CutProgramStatus::Written) return 0;

  std::ifstream in(program, std::ios::binary);
  if (!in) std::abort();
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodeMachine dm = DecodeMachineFor(model->product, model->firmware);
  const DecodeResult decoded = DecodeStream(bytes, dm);
  if (decoded.errorOffset) std::abort();
  (void)Summarise(decoded, dm);
  return 0;
}
