/*
 * Declares the functions that add each subcommand and its options to the CLI11 app, and the
 * Context they share. The config and cut commands keep their options in shared objects that their
 * callbacks hold, and capture the Context by reference. So the Context must outlive both the parse
 * and the callbacks.
 */
#pragma once
// Each subcommand of tresmont-cli registers itself on the app here; the
// callbacks run after parsing and set the exit code.
#include <CLI/CLI.hpp>

namespace tresmont::cli {

// One Context is handed to every Add function. exitCode stays 0 unless a callback that ran writes
// another code.
struct Context {
  int exitCode = 0;
};

void AddFiguresCommand(CLI::App& app, Context& context);
void AddConfigCommand(CLI::App& app, Context& context);
void AddUsbCommand(CLI::App& app, Context& context);
void AddDecodeCommand(CLI::App& app, Context& context);
void AddPlanCommand(CLI::App& app, Context& context);
void AddMachineCommand(CLI::App& app, Context& context);
void AddProgramCommand(CLI::App& app, Context& context);
void AddCutCommand(CLI::App& app, Context& context);
void AddCalibrateCommand(CLI::App& app, Context& context);
void AddMemoryCommand(CLI::App& app, Context& context);
void AddLogsCommand(CLI::App& app, Context& context);
void AddDuplicateCommand(CLI::App& app, Context& context);
void AddBenderCommand(CLI::App& app, Context& context);
void AddGcodeCommand(CLI::App& app, Context& context);
void AddExportDxfCommand(CLI::App& app, Context& context);
void AddImportDadoRozCommand(CLI::App& app, Context& context);
void AddPanelsCommand(CLI::App& app, Context& context);
void AddJobCommand(CLI::App& app, Context& context);
void AddSerial3dCommand(CLI::App& app, Context& context);
void AddFunnelCommand(CLI::App& app, Context& context);
void AddFakePrinterCommand(CLI::App& app, Context& context);

}  // namespace tresmont::cli
