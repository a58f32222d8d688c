// tresmont-cli program FILE -o out.cn: loads a cut file, builds its cut plan
// and writes the machine program headlessly for a configuration and a
// machine model, then prints the cutting length and the number of commands
// read back from the written file, the plan's length and quick time
// estimate, and with --estimate the machine time the written program takes
// on the chosen model (its ramps and pauses as the controller runs them).
// --speed-plot draws the program's speed along the path into a PNG; only
// that picture needs Qt's painting, on the offscreen platform.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "commands/ProjectShape.h"
#include "config/konfig.h"
#include "controller/Controller.h"
#include "geometry/Units.h"
#include "program/StreamDecoder.h"
#include "project/CutProgram.h"
#include "project/okno_plt.h"
#include "sim/CutterModel.h"
#include "sim/ProgramTime.h"
#include "sim/SpeedProfile.h"

#ifdef TRESMONT_WITH_PLOT
#include <QGuiApplication>

#include "plot/SpeedPlot.h"
#endif

namespace tresmont::cli {
namespace {

// The speed plot's picture, pixels.
constexpr int kPlotWidth = 1200;
constexpr int kPlotHeight = 600;

struct ProgramOptions {
  std::string file;
  std::string config;
  std::string model = "KSP";
  std::string out;
  int type = 0;
  bool skipFrame = false;
  uint64_t maxPoints = kDefaultMaxPoints;
  bool estimate = false;
  std::string speedPlot;
  ShapeOptions shape;
  WorkModeChoice workMode;
};

const char* UnitName(int displayUnit) {
  switch (displayUnit) {
    case 0:
      return "m";
    case 1:
      return "in";
    case 2:
      return "ft";
    default:
      return "";
  }
}

// The waits of a cut start before "G": the wire drive reaching its speed
// (looked at every 100 ms) and the heat-up time, unless the configuration
// skips them.
double StartWaitSeconds(const CutterModel& m, const TDlgkonfig& konfig) {
  double ms = 0;
  if (m.wireDrive && !konfig.cbPominCzekanieNaObroty.Checked()) {
    constexpr double kDrivePollMs = 100;
    ms += std::max(1.0, std::ceil(static_cast<double>(m.driveSpinUp.count()) / kDrivePollMs)) * kDrivePollMs;
  }
  if (!konfig.cbPominOpoznienieStartu.Checked()) ms += std::max(0, konfig.HeatUpTime());
  return ms / 1000.0;
}

// The machine as its identification would set it, with the acceleration a
// cut on it runs with.
WriterMachine MachineFor(const CutterModel& m, const TDlgkonfig& konfig) {
  const DecodeMachine d = DecodeMachineFor(m.product, m.firmware);
  WriterMachine w{d.params, m.product, d.params.TurntableKind != 0, true};
  if (const auto a = CutAcceleration(konfig.AccelerationFactor(), m.product, m.firmware))
    w.params.AccelerationFactor = *a;
  return w;
}

// The speed plot as PNG; 0, or the exit code after the message.
int SaveSpeedPlot(const DecodeResult& decoded, const CutterModel& model, int32_t acceleration,
                  const std::string& file) {
#ifdef TRESMONT_WITH_PLOT
  const SpeedProfile profile = ProgramSpeedProfile(decoded, ProgramTiming::Of(model), acceleration);
  // Painting text needs the platform's fonts, not a screen.
  static char name[] = "tresmont-cli", option[] = "-platform", platform[] = "offscreen";
  char* argv[] = {name, option, platform, nullptr};
  int argc = 3;
  QGuiApplication app(argc, argv);
  const CliTexts texts;
  const auto t = [&texts](const char* key) { return QString::fromStdString(texts.Text("SpeedPlot", key)); };
  const std::string why =
      SaveSpeedPlotPng(profile, {t("caption"), t("osX"), t("osY"), t("pauzy"), t("czas"), t("brak")},
                       QSize(kPlotWidth, kPlotHeight), file);
  if (why.empty()) {
    std::cout << "speed plot: " << file << "\n";
    return 0;
  }
  std::cerr << "error: cannot write the speed plot " << file << ": " << why << "\n";
  return 3;
#else
  std::cerr << "error: this build of tresmont-cli draws no pictures (built without Qt)\n";
  return 2;
#endif
}

int RunProgram(const ProgramOptions& o) {
  const auto model = FindCutterModel(o.model);
  if (!model) {
    std::cerr << "error: unknown machine model " << o.model << " (KSP, KSX or oZ)\n";
    return 2;
  }
  HeadlessKonfig headless(KonfigFolder(o.config, std::filesystem::temp_directory_path()));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot read configuration " << o.config << "\n";
    return 2;
  }
  ApplyWorkMode(headless.konfig(), o.workMode);
  headless.Done();
  TDlgkonfig& konfig = headless.konfig();

  PrintedProjectHost host;
  std::unique_ptr<TMDIChild> shaped;
  if (const auto failed = LoadShapedProject(shaped, konfig, host, o.file, o.type, o.maxPoints, o.shape))
    return *failed;
  TMDIChild& prj = *shaped;

  const WriterMachine machine = MachineFor(*model, konfig);
  if (o.shape.mix) {
    // The towers' paths of the block between them; where the wire will
    // stand is the cut's business.
    FigNaMatMachine m;
    m.FrameSpacing = MachineMemory{}.FrameSpacing;
    m.LimitX = machine.params.LimitX;
    m.LimitY = machine.params.LimitY;
    MaterialPlacement placement = MaterialOf(o.shape, m.FrameSpacing);
    TfFigNaMat dlg(placement);
    dlg.feuSzerMat = placement.width;
    dlg.feuOdlMatOdFrontu = placement.distance;
    FigNaMatStart r = dlg.Start(prj, m);
    if (r.outcome == FigNaMatOutcome::Outside) r.outcome = FigNaMatOutcome::Ok;
    if (const auto failed = PutOnMaterial(prj, r)) return *failed;
  }
  const CutProgramTarget target = CutProgramTargetFrom(konfig, machine, {}, true, true);
  if (IsRotaryProgram(prj.settings().WorkMode, prj.settings().StolikSwitch)) {
    // The wire is taken to stand at X 0 where the program keeps its X.
    const RotaryStartValues start = RotaryStartFor(prj, target.settings, 0);
    const RotaryProgramResult r = WriteRotaryProgram(
        prj, o.out, target, start, LoneSerialPass(prj, start, machine.params.ScaleX, machine.params.ScaleY));
    if (const auto failed = ReportRotaryUnwritten(r, o.out)) return *failed;
    char at[96];
    std::snprintf(at, sizeof at, "start: %.2f %.2f mm\n", start.wireX, start.wireY);
    std::cout << at;
  } else {
    CutProgramRequest request;
    request.cutFrame = !o.skipFrame;
    // Serial cutting on the table turns it after the program: by the angle
    // of the run when it is given per run, else half a turn (one window).
    if (prj.settings().WorkMode == 2 && prj.settings().StolikSwitch == 1)
      request.kat = konfig.rgKatObrotu.ItemIndex() == 1 ? prj.katObrotuSeryjnego / 360 : 0.5;
    if (const auto failed = ReportUnwritten(WriteCutProgram(prj, o.out, target, request), prj, o.out))
      return *failed;
  }

  std::ifstream in(o.out, std::ios::binary);
  const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const DecodeMachine dm = DecodeMachineFor(model->product, model->firmware);
  const DecodeResult decoded = DecodeStream(bytes, dm);
  const DecodeSummary sum = Summarise(decoded, dm);
  char line[160];
  std::snprintf(line, sizeof line, "cutting length: %.1f mm\ncommands: %zu\n", sum.pathMm, sum.commands);
  std::cout << "program: " << o.out << " (" << model->product << ", " << bytes.size() << " bytes)\n" << line;
  std::snprintf(line, sizeof line, "plan cutting length: %.3f %s\nestimated cutting time: %.1f min\n",
                prj.GetCuttingLength(), UnitName(konfig.DisplayUnit()), prj.GetEstimatedCuttingTime());
  std::cout << line;
  if (o.estimate && !decoded.errorOffset) {
    const double seconds = StartWaitSeconds(*model, konfig) +
                           ProgramRunSeconds(decoded, *model, machine.params.AccelerationFactor);
    std::snprintf(line, sizeof line, "estimated machine time: %.1f s\n", seconds);
    std::cout << line;
  }
  if (decoded.errorOffset) {
    std::cerr << "error: the written program does not read back: " << decoded.error << "\n";
    return 3;
  }
  if (!o.speedPlot.empty())
    return SaveSpeedPlot(decoded, *model, machine.params.AccelerationFactor, o.speedPlot);
  return 0;
}

}  // namespace

void AddProgramCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("program",
                                 "Load a cut file, build its cut plan and write the machine program "
                                 "(as START writes out.cn) for a configuration and a machine model; "
                                 "prints the cutting length and the number of commands. Exit code 1 "
                                 "when no program can be written for the project, 2 for bad input, "
                                 "3 when the file cannot be written");
  auto o = std::make_shared<ProgramOptions>();
  cmd->add_option("FILE", o->file, "cut file")->required();
  cmd->add_option("-c,--config", o->config,
                  "machine configuration file (Tresmont.tcf); default settings without");
  cmd->add_option("--model", o->model, "machine model: KSP, KSX or oZ (default KSP)");
  cmd->add_option("-o,--output", o->out, "program file to write, e.g. out.cn")->required();
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_flag("--skip-frame", o->skipFrame, "leave out the moves of a frame added around the drawing");
  AddWorkModeOptions(*cmd, o->workMode);
  AddMaxPointsOption(*cmd, o->maxPoints);
  AddShapeOptions(*cmd, o->shape);
  cmd->add_flag("--estimate", o->estimate,
                "also print the machine time the written program takes on the model: its moves with their "
                "acceleration ramps, its pauses and the waits of the start");
  cmd->add_option("--speed-plot", o->speedPlot,
                  "also draw the program's speed along the path (speed against the length cut, pauses "
                  "marked) as a 1200 x 600 PNG picture into this file");
  cmd->callback([&context, o] { context.exitCode = RunProgram(*o); });
}

}  // namespace tresmont::cli
