// tresmont-cli gcode FILE: runs a part program through the lexer, parser
// and interpreter and prints the tool path, one entry a line; an error is
// printed with its number, line and column.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "gcode/ToolPathListing.h"
#include "gcode/nc_interpreter.h"

namespace tresmont::cli {
namespace {

// Filled by the option parser: columns and rows stay 0 unless given, `parts` is set only in the
// callback, and `maxEntries` starts at `kDefaultMaxToolPath`.
struct GcodeOptions {
  std::string file;
  std::string config;
  int columns = 0, rows = 0;
  bool parts = false;
  bool parameters = false;
  size_t maxEntries = kDefaultMaxToolPath;
};

int RunGcode(const GcodeOptions& o) {
  // The configuration is built before the interpreter because the interpreter takes its cutting
  // speed and work power. A named `--config` that cannot be applied ends the run with exit code 2
  // before any program is read. Without `--config`, only the built-in values are used.
  HeadlessKonfig headless(KonfigFolder(o.config, std::filesystem::temp_directory_path()));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  // `Done` is called before `konfig()` is read, on both the default and the applied path.
  headless.Done();
  const TDlgkonfig& konfig = headless.konfig();
  // Parts mode (`imFromParts`) is chosen only when `--columns` or `--rows` was given; otherwise
  // the program is run linearly with both counts at 0.
  TGCInterpreter in(o.parts ? imFromParts : imLinear, o.columns, o.rows, konfig.CuttingSpeed(),
                    konfig.WorkPower());
  if (o.parameters) in.EnableParameters();
  in.SetMaxToolPath(o.maxEntries);
  in.LoadFile(o.file);
  // `RunPrg` is skipped when `LoadFile` already set an error. The tool path is printed either way,
  // so a failed run still prints whatever entries `ToolPath()` holds.
  if (in.InterpretError() == GCE_NO_ERROR) in.RunPrg();
  std::cout << ListToolPath(in.ToolPath());
  if (in.InterpretError() == GCE_NO_ERROR) return 0;
  std::cerr << o.file << ": " << NCErrorMessage(in.InterpretError(), in.LineNumber(), in.ErrorColumn())
            << "\n";
  // Only a program file that does not exist gives 2; every other interpreter error gives 1.
  return in.InterpretError() == GCE_PROGRAM_FILE_NOT_EXIST ? 2 : 1;
}

}  // namespace

void AddGcodeCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "gcode",
      "Run a DadoROZ part program through the interpreter and print its tool path: per entry its index, "
      "move or set, X and Y in mm and the dwell, speed, power and tool it changes. An error is printed "
      "with its number, line and column; exit code 1 (2 when the file cannot be read)");
  // The options are held by a `shared_ptr` so that the callback, which runs after this function
  // has returned, still owns them.
  auto o = std::make_shared<GcodeOptions>();
  cmd->add_option("FILE", o->file, "part program")->required();
  cmd->add_option("--config", o->config,
                  "machine configuration file (Tresmont.tcf) whose cutting speed and work power start "
                  "the run (default: built-in values)");
  auto* cols = cmd->add_option("--columns", o->columns, "a program of parts: elements in a row")
                   ->check(CLI::Range(0, 10000));
  auto* rows =
      cmd->add_option("--rows", o->rows, "a program of parts: number of rows")->check(CLI::Range(0, 10000));
  cmd->add_flag("--parameters", o->parameters, "read parameters (#n=...) and [expressions] in word values");
  cmd->add_option("--max-entries", o->maxEntries, "most tool path entries")
      ->check(CLI::Range(size_t(1), size_t(100'000'000)));
  // Giving only one of the two counts makes the other 1. For example, `--columns 3` alone runs 3
  // columns by 1 row, while neither option leaves linear mode with 0 and 0.
  cmd->callback([&context, o, cols, rows] {
    o->parts = cols->count() > 0 || rows->count() > 0;
    if (o->parts && cols->count() == 0) o->columns = 1;
    if (o->parts && rows->count() == 0) o->rows = 1;
    context.exitCode = RunGcode(*o);
  });
}

}  // namespace tresmont::cli
