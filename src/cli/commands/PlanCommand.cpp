// tresmont-cli plan FILE: loads a cut file as a project and prints its cut
// plan (start figure, every figure's parent, from and entry vertices, the
// joins added and the total cut length).
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "commands/CliTexts.h"
#include "commands/Commands.h"
#include "commands/ProjectInput.h"
#include "project/CutPlanListing.h"
#include "project/okno_plt.h"

namespace tresmont::cli {
namespace {

struct PlanOptions {
  std::string file;
  int type = 0;
  std::string config;
  bool frame = false;
  uint64_t maxPoints = kDefaultMaxPoints;
};

int RunPlan(const PlanOptions& o) {
  HeadlessKonfig headless(KonfigFolder(o.config, std::filesystem::temp_directory_path()));
  if (!o.config.empty() && !headless.Apply(o.config)) {
    std::cerr << "error: cannot open " << o.config << "\n";
    return 2;
  }
  TDlgkonfig& konfig = headless.konfig();
  if (o.frame) konfig.AddFrame.SetChecked(true);
  headless.Done();

  PrintedProjectHost host;
  TMDIChild prj(konfig, host);
  ProjectSettings s = ProjectSettingsFrom(konfig);
  s.WorkMode = 0;  // the cut plan, whatever the configuration's mode
  s.reader.MaxPoints = o.maxPoints;
  if (const auto failed = LoadCutFile(prj, o.file, o.type, &s)) return *failed;
  std::cout << CutPlanListing(prj);
  return prj.niepolaczone > 0 ? 1 : 0;
}

}  // namespace

void AddPlanCommand(CLI::App& app, Context& context) {
  auto* cmd = app.add_subcommand("plan",
                                 "Load a cut file and print its cut plan: start figure, per figure "
                                 "its parent z, from and entry vertices, the joins added and the "
                                 "total cut length in mm. Exit code 1 when figures stay unjoined");
  auto o = std::make_shared<PlanOptions>();
  cmd->add_option("FILE", o->file, "cut file")->required();
  cmd->add_option("--type", o->type,
                  "file type: 1 HPGL, 2 DXF, 3 AI/EPS, 4 G-code, 5 SVG (default: by extension)")
      ->check(CLI::Range(0, 5));
  cmd->add_option("--config", o->config, "machine configuration file (Tresmont.tcf)");
  cmd->add_flag("--frame", o->frame, "add a frame around the drawing (AddFrame)");
  AddMaxPointsOption(*cmd, o->maxPoints);
  cmd->callback([&context, o] { context.exitCode = RunPlan(*o); });
}

}  // namespace tresmont::cli
