// tresmont-cli bender FILE: the notching path that bends a flat strip along
// the cut file's profile (one open line turning always to the same side),
// written as HPGL.
#include <iostream>
#include <memory>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/GeneratorSource.h"
#include "generators/Zaginacz.h"
#include "geometry/Units.h"
#include "project/okno_plt.h"

namespace tresmont::cli {
namespace {

// CLI11 fills these fields: depth is in mm, type 0 means the type is chosen by extension, and
// maxPoints is passed on to the load.
struct BenderOptions {
  std::string file;
  std::string out;
  double depth = 0;
  int type = 0;
  std::string config;
  uint64_t maxPoints = kDefaultMaxPoints;
};

// The exit code is the load's own failure code, 1 for a refused profile or overlapping notches, 3
// when the HPGL cannot be written, and 0 otherwise.
int RunBender(const BenderOptions& o) {
  GeneratorSource in(o.config);
  if (const auto failed = in.Load(o.file, o.type, o.maxPoints)) return *failed;
  TMDIChild& source = in.drawing();
  const CliTexts& texts = in.texts();

  // Every refusal prints its own reason together with the "wymaganaKrzywa" text, both from the
  // Arch_cutting section, and exits with 1.
  auto refuse = [&](const char* key) {
    std::cerr << "error: " << texts.Text("Arch_cutting", key) << " "
              << texts.Text("Arch_cutting", "wymaganaKrzywa") << "\n";
    return 1;
  };
  // Every case except Ok returns at once, so a notching path is built only from an accepted
  // profile.
  switch (CheckProfile(source, o.depth)) {
    case ProfileCheck::Ok:
      break;
    case ProfileCheck::NoInput:
      std::cerr << "error: the depth must be above 0 and the line must have at least three points\n";
      return 1;
    case ProfileCheck::NotOneLine:
      return refuse("projWieloelementNiedozwolony");
    case ProfileCheck::niedozwolonaWypuklosc:
      return refuse("niedozwolonaWypuklosc");
    case ProfileCheck::TooLarge:
      std::cerr << "error: " << texts.Text("Main_window", "projektZaDuzy") << "\n";
      return 1;
  }
  // The depth is converted from mm to drawing units before the path is made.
  const NotchingPath path = MakeNotchingPath(ProfileOf(source), MmNaJednostki(o.depth));
  // The notches go into a new project that shares the konfig and host, with the settings copied
  // and WorkMode set to 0, so the source drawing stays unchanged.
  TMDIChild notches(in.konfig(), in.host());
  ProjectSettings s = in.settings();
  s.WorkMode = 0;
  notches.SetSettings(s);
  notches.ImportFileType = source.ImportFileType;
  AddNotchingPath(path, notches);
  // The file is written before bladPrzebiegu is checked, so overlapping notches still leave the
  // path on disk.
  if (const std::error_code ec = notches.ZapiszHpgl(o.out)) {
    std::cerr << "error: cannot write " << o.out << ": " << ec.message() << "\n";
    return 3;
  }
  // The count is (points − 2) / 3, so 11 points give 3, and the length is the last point's X in
  // mm.
  std::cout << "notches " << (path.points.size() - 2) / 3 << ", length "
            << JednostkiNaMm(double(path.points.back().X)) << " mm\n";
  if (path.bladPrzebiegu) {
    std::cerr << "error: " << texts.Text("Arch_cutting", "blednyPrzebieg") << ": "
              << texts.Text("Arch_cutting", "bledneParametryDlaKrzywej") << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

void AddBenderCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand(
      "bender",
      "Write the notching path that bends a flat strip along the cut file's profile (one open line turning "
      "always to the same side) as HPGL: a line at the depth with one V-notch per corner. Exit code 1 for a "
      "refused profile, or when notches overlap (the path is written all the same)");
  auto o = std::make_shared<BenderOptions>();
  cmd->add_option("FILE", o->file, "the profile's cut file")->required();
  cmd->add_option("-o,--output", o->out, "the HPGL file to write")->required();
  cmd->add_option("--depth", o->depth, "notch depth in mm")->required()->check(CLI::Range(0.0, 9999.0));
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_option("--config", o->config, "machine configuration file (Tresmont.tcf)");
  AddMaxPointsOption(*cmd, o->maxPoints);
  // The callback holds the shared_ptr, so the options outlive this function until the command
  // runs.
  cmd->callback([&context, o] { context.exitCode = RunBender(*o); });
}

}  // namespace tresmont::cli
