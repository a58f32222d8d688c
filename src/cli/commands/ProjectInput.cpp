#include "commands/ProjectInput.h"

#include <iostream>

#include "app/RegularFile.h"
#include "formats/HPGL.h"

namespace tresmont::cli {

namespace {
constexpr std::uintmax_t kLargestConfig = 1u << 20;
}

HeadlessKonfig::HeadlessKonfig(const std::filesystem::path& dataDir) : konfig_(dataDir, facts_, messages_) {
  konfig_.SetStraightWirePowerLimits(WorkPowerLimits{});
}

bool HeadlessKonfig::Apply(const std::string& path) {
  std::error_code ec;
  const auto text = ReadRegularFile(path, kLargestConfig, ec);
  if (!text || !konfig_.IsKonfig(*text)) return false;
  konfig_.ApplyKonfigText(*text);
  konfig_.RefreshDerived();
  return true;
}

void AddMaxPointsOption(CLI::App& cmd, uint64_t& maxPoints) {
  cmd.add_option("--max-points", maxPoints,
                 "most points the cut file may give, curves counted as flattened (default " +
                     std::to_string(kDefaultMaxPoints) + "); a file that gives more is refused")
      ->check(CLI::PositiveNumber);
}

std::filesystem::path KonfigFolder(const std::string& configFile, const std::filesystem::path& fallback) {
  return configFile.empty() ? fallback : std::filesystem::path(configFile).parent_path();
}

std::optional<int> LoadCutFile(TMDIChild& prj, const std::string& file, int type,
                               const ProjectSettings* settings, uint8_t colour) {
  prj.ImportFileType = type != 0 ? type : FileTypeFromExtension(file);
  if (prj.ImportFileType == 0) prj.ImportFileType = kFileHpgl;
  const LoadOutcome outcome = settings ? prj.Load(file, colour, *settings) : prj.Load(file, colour);
  // What the reader left out of the drawing goes beside the listing, never into it.
  for (const std::string& note : prj.readerNotes) std::cerr << "note: " << note << "\n";
  // The project's host has said why nothing was loaded.
  switch (outcome) {
    case LoadOutcome::ReaderError:
      return 2;
    case LoadOutcome::Malformed:
    case LoadOutcome::Empty:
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
  return 1;
}

}  // namespace tresmont::cli
