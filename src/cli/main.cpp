// tresmont-cli: headless commands over the same core as the program.
#include <CLI/CLI.hpp>
#include <iostream>

#include "app/Version.h"
#include "commands/Commands.h"

int main(int argc, char** argv) {
  CLI::App app{"Tresmont command-line tools: read cut files, write and inspect programs, drive the cutter"};
  app.set_version_flag("--version", std::string("tresmont-cli ") + tresmont::kProgramVersion);
  // Zero or one subcommand: running with none is allowed and prints the help below.
  app.require_subcommand(0, 1);
  // Every command's callback gets this by reference and sets its exitCode, so it must outlive the
  // parse, which is where the callbacks run.
  tresmont::cli::Context context;
  // Subcommands, one Add...Command per file in commands/.
  tresmont::cli::AddFiguresCommand(app, context);
  tresmont::cli::AddConfigCommand(app, context);
  tresmont::cli::AddUsbCommand(app, context);
  tresmont::cli::AddDecodeCommand(app, context);
  tresmont::cli::AddPlanCommand(app, context);
  tresmont::cli::AddMachineCommand(app, context);
  tresmont::cli::AddProgramCommand(app, context);
  tresmont::cli::AddCutCommand(app, context);
  tresmont::cli::AddCalibrateCommand(app, context);
  tresmont::cli::AddMemoryCommand(app, context);
  tresmont::cli::AddLogsCommand(app, context);
  tresmont::cli::AddDuplicateCommand(app, context);
  tresmont::cli::AddBenderCommand(app, context);
  tresmont::cli::AddGcodeCommand(app, context);
  tresmont::cli::AddExportDxfCommand(app, context);
  tresmont::cli::AddImportDadoRozCommand(app, context);
  tresmont::cli::AddPanelsCommand(app, context);
  tresmont::cli::AddJobCommand(app, context);
  tresmont::cli::AddSerial3dCommand(app, context);
  tresmont::cli::AddFunnelCommand(app, context);
  tresmont::cli::AddFakePrinterCommand(app, context);

  // Runs the chosen subcommand's callback. On a parse error, --help or --version, the macro
  // returns from main itself with CLI11's exit code.
  CLI11_PARSE(app, argc, argv);
  if (app.get_subcommands().empty()) std::cout << app.help();
  // The exit code that a command's callback left in the context.
  return context.exitCode;
}
