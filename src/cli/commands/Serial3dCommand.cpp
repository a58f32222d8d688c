// tresmont-cli serial3d MESH.raw: the outlines of serial cutting from 3-D,
// one HPGL file a step ("001_<mesh>.plt" ...), numbered as the serial mode
// opens a folder of files.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "generators/GenSer.h"
#include "generators/PixelGrid.h"
#include "generators/RawMesh.h"
#include "generators/SerialOutlineRun.h"
#include "geometry/Units.h"
#include "project/ProjectSettings.h"
#include "project/okno_plt.h"

namespace tresmont::cli {
namespace {

namespace fs = std::filesystem;

// Options of serial3d; the ranges of steps and workers and the positivity of both limits come from
// the options registered in AddSerial3dCommand.
struct Serial3dOptions {
  std::string mesh;
  std::string out;
  int32_t steps = kSerialStepsDefault;
  int32_t workers = 2;
  bool keepClosed = false;
  std::string config;
  uint64_t maxPoints = kDefaultMaxPoints;
  uint64_t maxGridCells = kDefaultMaxGridCells;
};

// The step number is zero-padded to three digits: step 7 of mesh "vase" gives "007_vase.plt", and
// a step above 999 simply gets more digits.
std::string SerialFileName(int32_t step, const std::string& stem) {
  char number[16];
  std::snprintf(number, sizeof number, "%03d_", int(step));
  return number + stem + ".plt";
}

int RunSerial3d(const Serial3dOptions& o) {
  // The configuration supplies the display unit the mesh is read in and the settings of the
  // written projects; no work mode option is applied here.
  HeadlessKonfig headless(KonfigFolder(o.config, fs::temp_directory_path()));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  headless.Done();
  TDlgkonfig& konfig = headless.konfig();
  PrintedProjectHost host;
  const CliTexts texts;

  const RawRead read = ReadRawMesh(o.mesh, konfig.DisplayUnit(), o.maxPoints);
  if (read.error != RawReadError::None) {
    const TextKey t = RawReadErrorText(read.error);
    std::cerr << "error: " << texts.Text(t.section, t.key) << " " << o.mesh;
    if (read.error == RawReadError::NonFinite) std::cerr << ":" << read.line;
    std::cerr << "\n";
    // A mesh that is missing, not a file or unreadable gives 2. Any other read error, a non-finite
    // number among them, is a refused mesh and gives 1.
    const bool unreadable = read.error == RawReadError::Missing || read.error == RawReadError::NotAFile ||
                            read.error == RawReadError::Unreadable;
    return unreadable ? 2 : 1;
  }
  const RawModel& model = read.model;
  // No grid comes back when the model's bounds would need more than maxGridCells cells; that is a
  // refusal with exit code 1.
  const auto grid = SerialGridFor(model.bounds, o.maxGridCells);
  if (!grid) {
    const TextKey t = GridTooLargeText();
    std::cerr << "error: " << texts.Text(t.section, t.key) << " (--max-grid-cells " << o.maxGridCells
              << ")\n";
    return 1;
  }
  std::cout << "model " << model.triangles.size() << " triangles, " << model.bounds.dx() << " x "
            << model.bounds.dy() << " x " << model.bounds.dz() << " mm, grid " << grid->W + 1 << " x "
            << grid->H + 1 << "\n";

  // The outlines of every step are traced before any file is written, so a Failed run leaves no
  // step files behind.
  const SerialOutlines run = ComputeSerialOutlines(model, *grid, o.steps, o.workers);
  if (run.end == SerialRunEnd::Failed) {
    std::cerr << "error: not enough memory for the pixel grid\n";
    return 1;
  }
  std::error_code ec;
  fs::create_directories(o.out, ec);
  ProjectSettings settings = ProjectSettingsFrom(konfig);
  settings.WorkMode = -1;  // written as traced, without a plan
  const std::string stem = fs::path(o.mesh).stem().string();
  for (const SerialStepOutline& step : run.steps) {
    // A fresh project for each step keeps one step's figures out of the next step's file.
    TMDIChild prj(konfig, host);
    prj.SetSettings(settings);
    for (tfigura& f : WindowFigures(step.figures, o.keepClosed)) prj.AddFigure(std::move(f));
    // Runs once all of the step's figures are in and before the project is written.
    prj.Ustaw_PPiPK();
    const fs::path file = fs::path(o.out) / SerialFileName(step.step, stem);
    // The first write that fails ends the run with 3; the files of earlier steps stay on disk.
    if (const std::error_code wec = prj.ZapiszHpgl(file)) {
      std::cerr << "error: cannot write " << file.string() << ": " << wec.message() << "\n";
      return 3;
    }
    std::cout << SerialStepCaption(stem, step.angle) << ": " << prj.FigCount() << " figure"
              << (prj.FigCount() == 1 ? "" : "s") << ", " << JednostkiNaMm(prj.size_x) << " x "
              << JednostkiNaMm(prj.size_y) << " mm -> " << file.string() << "\n";
    // A step with more than one figure is still written; the note is only a warning.
    if (prj.FigCount() > 1)
      std::cerr << "note: " << SerialStepCaption(stem, step.angle) << ": "
                << texts.Text("SerialCutFrom3D", "wieleFigur") << "\n";
  }
  return 0;
}

}  // namespace

void AddSerial3dCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "serial3d",
      "Trace the outline of a RAW triangle mesh (y up) turned in N steps over half a turn and write one "
      "HPGL file a step, numbered for serial cutting. Exit code 1 for a refused mesh, 2 for one that "
      "cannot be read");
  auto o = std::make_shared<Serial3dOptions>();
  cmd->add_option("MESH", o->mesh, "the RAW mesh (nine numbers a line, in the configuration's unit)")
      ->required();
  cmd->add_option("-o,--output", o->out, "the folder the step files are written to")->required();
  // Steps are held to kSerialStepsMin..kSerialStepsMax and workers to 1..64, and both limits below
  // must be positive.
  cmd->add_option("--steps", o->steps, "rotation steps over half a turn (default 18)")
      ->check(CLI::Range(kSerialStepsMin, kSerialStepsMax));
  cmd->add_option("--workers", o->workers, "worker threads (default 2)")->check(CLI::Range(1, 64));
  cmd->add_flag("--keep-closed", o->keepClosed, "also write closed outlines (holes seen through the model)");
  cmd->add_option("--config", o->config, "machine configuration file (Tresmont.tcf)");
  cmd->add_option("--max-points", o->maxPoints,
                  "most vertices the mesh may give (default " + std::to_string(kDefaultMaxPoints) + ")")
      ->check(CLI::PositiveNumber);
  cmd->add_option("--max-grid-cells", o->maxGridCells,
                  "most cells of the pixel grid (default " + std::to_string(kDefaultMaxGridCells) +
                      "); a larger model is refused")
      ->check(CLI::PositiveNumber);
  cmd->callback([&context, o] { context.exitCode = RunSerial3d(*o); });
}

}  // namespace tresmont::cli
