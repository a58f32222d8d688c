// tresmont-cli import-dadoroz FILE -o OUT: the DadoROZ import without its
// windows: the part program interpreted and written as a DXF drawing with
// per-vertex pause, power and speed.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "gcode/ToolPathListing.h"
#include "peripherals/DadoRozImport.h"

namespace tresmont::cli {
namespace {

// Columns and rows are doubles, range-checked as 0 to 10000, and default to 1; `parts` is set in
// the callback when either was given.
struct ImportDadoRozOptions {
  std::string file;
  std::string out;
  std::string config;
  double columns = 1, rows = 1;
  bool parts = false;
};

int RunImportDadoRoz(const ImportDadoRozOptions& o) {
  HeadlessKonfig headless(KonfigFolder(o.config, std::filesystem::temp_directory_path()));
  // A `--config` that cannot be applied gives exit code 2 before the program is touched; without
  // one, the built-in cutting speed and work power are used.
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  headless.Done();
  DadoRozImportRequest request;
  request.program = o.file;
  request.target = o.out;
  // When neither `--columns` nor `--rows` is given, `fileOfParts` is false, but the request still
  // carries the default 1 by 1.
  request.fileOfParts = o.parts;
  // Whole numbers, as the question window takes them.
  request.columns = int32_t(o.columns);
  // The `int32_t` conversion drops the fraction, so 2.7 becomes 2; the 0 to 10000 range check
  // keeps the value within `int32_t`.
  request.rows = int32_t(o.rows);
  request.feedRate = headless.konfig().CuttingSpeed();
  request.power = headless.konfig().WorkPower();
  const DadoRozImportResult r = ImportDadoRoz(request);
  // An interpreter error is reported before any write error is looked at. Only a program file that
  // does not exist gives 2.
  if (r.error != GCE_NO_ERROR) {
    std::cerr << o.file << ": " << NCErrorMessage(r.error, r.line, r.column) << "\n";
    return r.error == GCE_PROGRAM_FILE_NOT_EXIST ? 2 : 1;
  }
  // A write failure is reached only after a clean interpretation and gives its own exit code 3.
  if (r.writeError) {
    std::cerr << "error: cannot write " << o.out << ": " << r.writeError.message() << "\n";
    return 3;
  }
  std::cout << r.vertices << " vertices written to " << o.out << "\n";
  return 0;
}

}  // namespace

void AddImportDadoRozCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "import-dadoroz",
      "Interpret a DadoROZ part program and write it as a DXF drawing whose vertices carry their pause, "
      "power and speed (the file the import opens as a project). Exit code 1 for an error in the "
      "program (printed with its number, line and column), 2 when it cannot be read, 3 when OUT "
      "cannot be written");
  auto o = std::make_shared<ImportDadoRozOptions>();
  cmd->add_option("FILE", o->file, "DadoROZ part program")->required();
  cmd->add_option("-o,--output", o->out, "DXF file to write")->required();
  cmd->add_option("--config", o->config,
                  "machine configuration file (Tresmont.tcf) whose cutting speed and work power the "
                  "program starts with (default: built-in values)");
  auto* cols = cmd->add_option("--columns", o->columns, "a partial drawing: elements in a row")
                   ->check(CLI::Range(0.0, 10000.0));
  auto* rows = cmd->add_option("--rows", o->rows, "a partial drawing: number of rows")
                   ->check(CLI::Range(0.0, 10000.0));
  cmd->callback([&context, o, cols, rows] {
    // Unlike `gcode`, a count that was not given is not reset here; it simply keeps its default of
    // 1.
    o->parts = cols->count() > 0 || rows->count() > 0;
    context.exitCode = RunImportDadoRoz(*o);
  });
}

}  // namespace tresmont::cli
