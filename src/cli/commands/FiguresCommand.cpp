// tresmont-cli figures FILE: reads a cut file and lists its figures as the
// project window holds them, or with --raw as the reader hands them over.
#include <iostream>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "config/konfig.h"
#include "formats/FigureListing.h"
#include "project/ProjectListing.h"

namespace tresmont::cli {
namespace {

// Colour 255 keeps every colour. Any other code keeps that colour plus yellow, and only in the
// project listing.
struct FiguresOptions {
  std::string file;
  int type = 0;
  std::string config;
  bool raw = false;
  int colour = 255;
  uint64_t maxPoints = kDefaultMaxPoints;
};

// The reader settings of a configuration file, read without writing anything.
bool SettingsFromKonfigFile(const std::string& path, ReaderSettings& settings) {
  // KonfigFolder gets an empty second path here, unlike commands that pass a folder.
  HeadlessKonfig headless(KonfigFolder(path, {}));
  // Returns false when the file cannot be applied, and the caller turns that into exit code 2.
  if (!headless.Apply(path)) return false;
  headless.Done();
  settings = ReaderSettingsFromKonfig(headless.konfig());
  return true;
}

int RunFigures(const FiguresOptions& o) {
  // Without --config the default-constructed ReaderSettings are used.
  ReaderSettings settings;
  if (!o.config.empty() && !SettingsFromKonfigFile(o.config, settings)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  // Set after the configuration is read, so --max-points always overrides it.
  settings.MaxPoints = o.maxPoints;
  ProjectSettings project;
  // The project settings copy the reader settings after MaxPoints is set, so both listings use the
  // same limit.
  project.reader = settings;
  PrintedProjectHost host;
  // --raw lists through the reader alone and ignores --colour and the host. Otherwise the project
  // listing applies the colour filter.
  const FigureListing listing = o.raw ? ListFigures(o.file, o.type, settings)
                                      : ListProjectFigures(o.file, o.type, uint8_t(o.colour), project, host);
  // Whatever text was produced is printed before the error, so a partial listing can precede the
  // message on stderr.
  std::cout << listing.text;
  if (!listing.error.empty()) std::cerr << "error: " << listing.error << "\n";
  // The exit code comes from the listing, not from this function.
  return listing.exitCode;
}

}  // namespace

void AddFiguresCommand(CLI::App& app, Context& context) {
  auto* cmd =
      app.add_subcommand("figures",
                         "List the figures of a cut file as the project holds them (open ends "
                         "joined, duplicates dropped; --raw: as read): index, open/closed, points, colour, "
                         "bounding box in mm, and a total. Exit code 1 for a malformed file, "
                         "2 when it cannot be opened");
  auto o = std::make_shared<FiguresOptions>();
  cmd->add_option("FILE", o->file, "cut file")->required();
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_option("--config", o->config,
                  "machine configuration file (Tresmont.tcf) whose units and "
                  "tolerances the reader uses (default: built-in values)");
  cmd->add_flag("--raw", o->raw, "list the figures as the reader gives them: nothing joined or dropped");
  cmd->add_option("--colour", o->colour, "keep only this colour code and yellow (6); 255 keeps all")
      ->check(CLI::Range(0, 255));
  AddMaxPointsOption(*cmd, o->maxPoints);
  cmd->callback([&context, o] { context.exitCode = RunFigures(*o); });
}

}  // namespace tresmont::cli
