// tresmont-cli machine upgrade: writes a controller program image into the
// controller's program memory (erase, write, verify) as the upgrade window
// does; progress on the error output, and any refusal or failure ends with
// a non-zero exit code and what the operator must do.
//   tresmont-cli machine --virtual upgrade ROM/oZ/Morvex162.rom [--downgrade] [--restart]
//   tresmont-cli machine --virtual read-program FILE
#include <iostream>

#include "commands/MachineSession.h"
#include "controller/UpgradeEEProgram.h"

namespace tresmont::cli {

namespace {

// One instance is shared by the upgrade and read-program verbs. image is used by upgrade and
// readBack by read-program.
struct UpgradeOptions {
  std::string image;
  bool downgrade = false;
  bool restart = false;
  std::string readBack;
};

// Gives an empty name for None and for any step not listed. Callers use the empty name to skip
// progress lines and the step part of a result.
std::string_view StepName(UpgradeStep step) {
  switch (step) {
    case UpgradeStep::Erase:
      return "erase";
    case UpgradeStep::Write:
      return "write";
    case UpgradeStep::Verify:
      return "verify";
    case UpgradeStep::ReadBack:
      return "read";
    default:
      return "";
  }
}

std::string Version(ProgramVersion v) {
  return std::to_string(v.major) + "." + std::to_string(v.minor);
}

// Progress lines at every tenth of a step.
void ShowProgress(TUpgradeProgramForm& form) {
  // The last step and tenth are kept behind a shared_ptr so every copy of the lambda sees the same
  // state. They start at None/-1 so the first report of a step prints. The lambda captures form by
  // reference, so it may run only while that form exists.
  auto last = std::make_shared<std::pair<UpgradeStep, int>>(UpgradeStep::None, -1);
  form.onProgress = [&form, last] {
    const std::string_view name = StepName(form.step);
    if (name.empty()) return;
    // One line is printed per new tenth. In a write going 0, 4, 12, 15, the lines are "write 0%"
    // and "write 12%".
    const int tenth = form.Gauge / 10;
    if (last->first == form.step && last->second == tenth) return;
    *last = {form.step, tenth};
    std::cerr << name << " " << form.Gauge << "%\n";
  };
}

void PrintResult(MachineSession& s, const UpgradeResult& r) {
  const auto lines = UpgradeMessage(r);
  // The "error: " prefix appears only on failure. The message lines are joined with single spaces.
  std::cerr << (r.ok() ? "" : "error: ");
  for (std::size_t i = 0; i < lines.size(); ++i)
    std::cerr << (i ? " " : "") << s.texts().Text(lines[i].first, lines[i].second);
  // Only verify and link failures say where they stopped. When the step has no name, this is just
  // "word N".
  if (r.status == UpgradeStatus::VerifyFailed || r.status == UpgradeStatus::LinkFailed)
    std::cerr << " (" << StepName(r.step) << (StepName(r.step).empty() ? "" : ", ") << "word " << r.word
              << ")";
  std::cerr << "\n";
}

// Refusals (nothing was tried) exit 2, failures 1.
int ExitCode(const UpgradeResult& r) {
  switch (r.status) {
    case UpgradeStatus::Done:
      return 0;
    case UpgradeStatus::NotOffered:
    case UpgradeStatus::ImageMissing:
    case UpgradeStatus::ImageWrongLength:
    case UpgradeStatus::ImageWrongFamily:
    case UpgradeStatus::DowngradeRefused:
      return 2;
    default:
      return 1;
  }
}

int Upgrade(MachineSession& s, const UpgradeOptions& o) {
  TUpgradeProgramForm form(s.ctl(), s.clock(), ProgramFolder() / "ROM");
  form.UseImage(o.image);
  // Runs after UseImage. It sets the controller version and the image check that are printed next.
  form.FormActivate();
  if (form.ActualDeviceVer) std::cout << "controller program: " << Version(*form.ActualDeviceVer) << "\n";
  if (form.imageCheck == FirmwareImageCheck::Ok)
    std::cout << "image: " << Version(form.image.version) << " (" << o.image << ")\n";
  // Prints the question together with its answer, and returns the --downgrade flag as that answer.
  // It must be set before the upgrade button runs.
  form.askDowngrade = [&](ProgramVersion image, ProgramVersion controller) {
    std::cerr << s.texts().Text("Upgrade_firmware", "downgrade") << " (" << Version(controller) << " -> "
              << Version(image) << "): " << (o.downgrade ? "yes (--downgrade)" : "no; pass --downgrade")
              << "\n";
    return o.downgrade;
  };
  ShowProgress(form);
  UpgradeResult r;
  // With no controller version, the version query is repeated so that the result carries the link
  // failure.
  if (!form.ActualDeviceVer) {
    r = form.GetVersionClick();  // the link failed at the first question: say so
  } else {
    r = form.ButtonUpgradeClick();
  }
  PrintResult(s, r);
  if (!r.ok()) return ExitCode(r);
  // The restart happens only after a successful upgrade. A failed restart exits 1 after printing
  // its result.
  if (o.restart) {
    r = form.ButtonResetClick();
    if (!r.ok()) {
      PrintResult(s, r);
      return 1;
    }
  }
  if (form.ActualDeviceVer) std::cout << "controller program now: " << Version(*form.ActualDeviceVer) << "\n";
  return 0;
}

int ReadBack(MachineSession& s, const UpgradeOptions& o) {
  TUpgradeProgramForm form(s.ctl(), s.clock(), ProgramFolder() / "ROM");
  ShowProgress(form);
  // Any failed read gives exit code 1, whatever its status, unlike the status-based codes of
  // Upgrade.
  const UpgradeResult r = form.ReadProgramClick(o.readBack);
  if (!r.ok()) {
    PrintResult(s, r);
    return 1;
  }
  std::cout << "controller program " << Version(*form.ActualDeviceVer) << " read into " << o.readBack << "\n";
  return 0;
}

}  // namespace

void AddMachineUpgradeVerbs(CLI::App& machine, Context& context, std::shared_ptr<MachineOptions> options) {
  // o is shared by both verbs and kept alive by the callbacks that capture it. context is captured
  // by reference.
  auto o = std::make_shared<UpgradeOptions>();
  auto* upgrade = machine.add_subcommand(
      "upgrade",
      "Write a controller program image (erase, write, verify); an older image only with --downgrade");
  upgrade->add_option("IMAGE", o->image, "the image, in a folder named after the model family (oZ, o5)")
      ->required();
  upgrade->add_flag("--downgrade", o->downgrade,
                    "answer yes when the image is older than the controller's program");
  upgrade->add_flag("--restart", o->restart, "restart the controller after a successful upgrade");
  upgrade->callback([&context, options, o] {
    // The link opens only when a verb runs. When Open fails, it has already set context.exitCode.
    auto session = MachineSession::Open(*options, context);
    if (!session) return;
    context.exitCode = Upgrade(*session, *o);
  });
  auto* read =
      machine.add_subcommand("read-program", "Read the controller's program memory into an image file");
  read->add_option("FILE", o->readBack, "the image file to write (replaced only when every word was read)")
      ->required();
  read->callback([&context, options, o] {
    auto session = MachineSession::Open(*options, context);
    if (!session) return;
    context.exitCode = ReadBack(*session, *o);
  });
}

}  // namespace tresmont::cli
