/*
 * Shared plumbing of the commands that load a cut file. A command builds a HeadlessKonfig in the
 * folder KonfigFolder picks and applies an optional configuration file. It may then override the
 * work mode with ApplyWorkMode, and it calls Done before the configuration is used. Next it loads
 * the cut file with LoadCutFile and, after writing, turns the writer's status into an exit code
 * with ReportUnwritten or ReportRotaryUnwritten. The helpers that return an optional give nullopt
 * for carry on and otherwise the exit code: 1 for the project, 2 for unreadable input, 3 for a
 * file that cannot be written.
 */
#include "commands/ProjectInput.h"

#include <iostream>

#include "app/RegularFile.h"
#include "commands/CliTexts.h"
#include "formats/HPGL.h"
#include "geometry/Units.h"

namespace tresmont::cli {

namespace {
// The cap Apply passes to ReadRegularFile, so a configuration file is read up to 1 MiB.
constexpr std::uintmax_t kLargestConfig = 1u << 20;
}

// konfig_ is handed facts_ and messages_, which are declared before it in the class and so are
// constructed first; the straight-wire power limits start from default WorkPowerLimits.
HeadlessKonfig::HeadlessKonfig(const std::filesystem::path& dataDir) : konfig_(dataDir, facts_, messages_) {
  konfig_.SetStraightWirePowerLimits(WorkPowerLimits{});
}

bool HeadlessKonfig::Apply(const std::string& path) {
  std::error_code ec;
  const auto text = ReadRegularFile(path, kLargestConfig, ec);
  // An unreadable file and text that IsKonfig rejects both return false before anything is
  // applied; derived values are refreshed only after the text is in, so they follow the new
  // settings.
  if (!text || !konfig_.IsKonfig(*text)) return false;
  konfig_.ApplyKonfigText(*text);
  konfig_.RefreshDerived();
  return true;
}

void AddMaxPointsOption(CLI::App& cmd, uint64_t& maxPoints) {
  // CLI::PositiveNumber refuses 0 and negative counts.
  cmd.add_option("--max-points", maxPoints,
                 "most points the cut file may give, curves counted as flattened (default " +
                     std::to_string(kDefaultMaxPoints) + "); a file that gives more is refused")
      ->check(CLI::PositiveNumber);
}

std::filesystem::path KonfigFolder(const std::string& configFile, const std::filesystem::path& fallback) {
  // For example "cfg/Tresmont.tcf" gives "cfg", while a bare "Tresmont.tcf" gives an empty path
  // rather than fallback.
  return configFile.empty() ? fallback : std::filesystem::path(configFile).parent_path();
}

std::optional<int> LoadCutFile(TMDIChild& prj, const std::string& file, int type,
                               const ProjectSettings* settings, uint8_t colour) {
  // An explicit --type wins; when FileTypeFromExtension does not know the extension it gives 0,
  // and the next line falls back to HPGL.
  prj.ImportFileType = type != 0 ? type : FileTypeFromExtension(file);
  if (prj.ImportFileType == 0) prj.ImportFileType = kFileHpgl;
  // Without settings the project takes the configuration's own; the reader's notes below are
  // printed whatever the outcome.
  const LoadOutcome outcome = settings ? prj.Load(file, colour, *settings) : prj.Load(file, colour);
  // What the reader left out of the drawing goes beside the listing, never into it.
  for (const std::string& note : prj.readerNotes) std::cerr << "note: " << note << "\n";
  // The project's host has said why nothing was loaded.
  switch (outcome) {
    case LoadOutcome::ReaderError:
      return 2;
    case LoadOutcome::Malformed:
    case LoadOutcome::Empty:
    case LoadOutcome::NoRotationAxis:
      return 1;
    case LoadOutcome::Loaded:
      break;
  }
  return std::nullopt;
}

std::optional<int> ReportUnwritten(const CutProgramResult& r, const TMDIChild& prj,
                                   const std::filesystem::path& out) {
  switch (r.status) {
    case CutProgramStatus::Written:
      return std::nullopt;
    case CutProgramStatus::NoPlan:
      std::cerr << "error: the project has no start figure\n";
      return 1;
    case CutProgramStatus::Unjoined:
      std::cerr << "error: " << prj.niepolaczone
                << " figures could not be joined into the cut plan; no program written\n";
      return 1;
    case CutProgramStatus::NotACutPlan:
      std::cerr << "error: work mode " << prj.settings().WorkMode
                << " writes rotary or turning programs, which this command does not write\n";
      return 1;
    case CutProgramStatus::FileError:
      std::cerr << "error: cannot write " << out.string() << ": " << r.error.message() << "\n";
      return 3;
  }
  // Reached only for a status value outside the cases listed above.
  return 1;
}

void AddWorkModeOptions(CLI::App& cmd, WorkModeChoice& choice) {
  cmd.add_option("--mode", choice.mode,
                 "work mode to write for, over the configuration's: cutting, rotary (rotary cutting), serial "
                 "(serial cutting) or turning")
      ->check(CLI::IsMember({"cutting", "rotary", "serial", "turning"}));
  cmd.add_option("--device", choice.device,
                 "rotation device holding the material, over the configuration's: spindle, table or none")
      ->check(CLI::IsMember({"spindle", "table", "none"}));
}

void ApplyWorkMode(TDlgkonfig& konfig, const WorkModeChoice& choice) {
  // Each test stands alone, and an empty choice matches none of them, so the configuration's mode
  // or device stays as it was; the device indices are 0 spindle, 1 table, 2 none.
  if (choice.mode == "cutting") konfig.Mode.SetItemIndex(kModeCutting);
  if (choice.mode == "rotary") konfig.Mode.SetItemIndex(kModeRotary);
  if (choice.mode == "serial") konfig.Mode.SetItemIndex(kModeSerial);
  if (choice.mode == "turning") konfig.Mode.SetItemIndex(kModeTurning);
  if (choice.device == "spindle") konfig.StolikSwitch.SetItemIndex(0);
  if (choice.device == "table") konfig.StolikSwitch.SetItemIndex(1);
  if (choice.device == "none") konfig.StolikSwitch.SetItemIndex(2);
}

std::optional<int> ReportRotaryUnwritten(const RotaryProgramResult& r, const std::filesystem::path& out) {
  switch (r.status) {
    case RotaryProgramStatus::Written:
      return std::nullopt;
    case RotaryProgramStatus::NoProfile:
      std::cerr << "error: the project has no profile to cut\n";
      return 1;
    case RotaryProgramStatus::Refused:
      // The refusal is a text key, looked up in the Main_window section of the command-line texts.
      std::cerr << "error: " << CliTexts().Text("Main_window", r.refusal) << "\n";
      return 1;
    case RotaryProgramStatus::FileError:
      std::cerr << "error: cannot write " << out.string() << ": " << r.error.message() << "\n";
      return 3;
  }
  return 1;
}

}  // namespace tresmont::cli
