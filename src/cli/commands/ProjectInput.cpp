#include "commands/ProjectInput.h"

#include <fstream>
#include <iostream>
#include <sstream>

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
  const auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kLargestConfig) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  konfig_.ApplyKonfigText(text.str());
  konfig_.RefreshDerived();
  return true;
}

std::filesystem::path KonfigFolder(const std::string& configFile, const std::filesystem::path& fallback) {
  return configFile.empty() ? fallback : std::filesystem::path(configFile).parent_path();
}

std::optional<int> LoadCutFile(TMDIChild& prj, const std::string& file, int type,
                               const ProjectSettings* settings) {
  prj.ImportFileType = type != 0 ? type : FileTypeFromExtension(file);
  if (prj.ImportFileType == 0) prj.ImportFileType = kFileHpgl;
  const LoadOutcome outcome = settings ? prj.Load(file, 255, *settings) : prj.Load(file, 255);
  // What the reader left out of the drawing goes beside the listing, never into it.
  for (const std::string& note : prj.readerNotes) std::cerr << "note: " << note << "\n";
  switch (outcome) {
    case LoadOutcome::ReaderError:
      std::cerr << "error: cannot read " << file << "\n";
      return 2;
    case LoadOutcome::Empty:
      std::cerr << "error: no figures in " << file << "\n";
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
