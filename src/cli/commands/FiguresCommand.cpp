// tresmont-cli figures FILE: reads a cut file and lists its figures.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "commands/Commands.h"
#include "config/konfig.h"
#include "formats/FigureListing.h"

namespace tresmont::cli {
namespace {

struct FiguresOptions {
  std::string file;
  int type = 0;
  std::string config;
};

// The reader settings of a configuration file, read without writing anything.
bool SettingsFromKonfigFile(const std::string& path, ReaderSettings& settings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::path(path).parent_path(), facts, messages);
  konfig.SetStraightWirePowerLimits(WorkPowerLimits{});
  konfig.ApplyKonfigText(text.str());
  konfig.RefreshDerived();
  konfig.Deactivate();
  settings = ReaderSettingsFromKonfig(konfig);
  return true;
}

int RunFigures(const FiguresOptions& o) {
  ReaderSettings settings;
  if (!o.config.empty() && !SettingsFromKonfigFile(o.config, settings)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  const FigureListing listing = ListFigures(o.file, o.type, settings);
  std::cout << listing.text;
  if (!listing.error.empty()) std::cerr << "error: " << listing.error << "\n";
  return listing.exitCode;
}

}  // namespace

void AddFiguresCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("figures",
                                 "List the figures of a cut file: index, open/closed, points, colour, "
                                 "bounding box in mm, and a total. Exit code 1 for a malformed file, "
                                 "2 when it cannot be opened");
  auto o = std::make_shared<FiguresOptions>();
  cmd->add_option("FILE", o->file, "cut file")->required();
  cmd->add_option("--type", o->type, "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code (default: by extension)")
      ->check(CLI::Range(0, 4));
  cmd->add_option("--config", o->config,
                  "machine configuration file (Tresmont.tcf) whose units and "
                  "tolerances the reader uses (default: built-in values)");
  cmd->callback([&context, o] { context.exitCode = RunFigures(*o); });
}

}  // namespace tresmont::cli
