// tresmont-cli export-dxf CUTFILE -o OUT: loads a cut file as a project and
// saves its figures as DXF, as "Save as DXF" does.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "project/okno_plt.h"

namespace tresmont::cli {
namespace {

struct ExportDxfOptions {
  std::string file;
  std::string out;
  int type = 0;
  std::string config;
  uint64_t maxPoints = kDefaultMaxPoints;
};

int RunExportDxf(const ExportDxfOptions& o) {
  HeadlessKonfig headless(KonfigFolder(o.config, std::filesystem::temp_directory_path()));
  // Apply runs only when --config is given. Its failure returns 2 before the cut file is touched.
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  // Done is called after any Apply and before konfig() feeds the project and its settings.
  headless.Done();
  PrintedProjectHost host;
  TMDIChild prj(headless.konfig(), host);
  ProjectSettings s = ProjectSettingsFrom(headless.konfig());
  // Work mode and point limit are set on this copy, which LoadCutFile receives by pointer.
  s.WorkMode = 0;
  s.reader.MaxPoints = o.maxPoints;
  // A returned value is the exit code: 1 for a malformed or empty file, 2 when it cannot be
  // opened.
  if (const auto failed = LoadCutFile(prj, o.file, o.type, &s)) return *failed;
  // A nonzero error_code from ZapiszDXF becomes exit code 3, and nothing is printed to stdout.
  if (const std::error_code ec = prj.ZapiszDXF(o.out)) {
    std::cerr << "error: cannot write " << o.out << ": " << ec.message() << "\n";
    return 3;
  }
  // The count printed is the project's figure count after loading, joins included.
  std::cout << prj.FigCount() << " figures written to " << o.out << "\n";
  return 0;
}

}  // namespace

void AddExportDxfCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("export-dxf",
                                 "Load a cut file as a project and save its figures (joins included) as "
                                 "DXF, one polyline per figure, in mm. Exit code 1 for a malformed or "
                                 "empty file, 2 when it cannot be opened, 3 when OUT cannot be written");
  auto o = std::make_shared<ExportDxfOptions>();
  cmd->add_option("CUTFILE", o->file, "cut file")->required();
  cmd->add_option("-o,--output", o->out, "DXF file to write")->required();
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_option("--config", o->config,
                  "machine configuration file (Tresmont.tcf): units, tolerances and the decimals "
                  "of its display unit");
  AddMaxPointsOption(*cmd, o->maxPoints);
  cmd->callback([&context, o] { context.exitCode = RunExportDxf(*o); });
}

}  // namespace tresmont::cli
