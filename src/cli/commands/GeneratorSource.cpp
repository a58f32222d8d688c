/*
 * Prepares what a generator verb starts from. `Load` applies `--config` when one is named,
 * finishes the headless configuration, builds the drawing from it and copies its project settings
 * with the point limit. The cut file is then loaded under a copy of those settings whose
 * `WorkMode` is -1, while `settings()` keeps the unchanged mode.
 */
#include "commands/GeneratorSource.h"

#include <filesystem>
#include <iostream>

namespace tresmont::cli {

GeneratorSource::GeneratorSource(const std::string& configFile)
    : configFile_(configFile), headless_(KonfigFolder(configFile, std::filesystem::temp_directory_path())) {}

std::optional<int> GeneratorSource::Load(const std::string& file, int type, uint64_t maxPoints) {
  if (!configFile_.empty() && !headless_.Apply(configFile_)) {
    std::cerr << "error: cannot open " << configFile_ << "\n";
    return 2;
  }
  headless_.Done();
  // `emplace` rebuilds the drawing, so a second `Load` replaces the first one's drawing.
  drawing_.emplace(konfig(), host_);
  settings_ = ProjectSettingsFrom(konfig());
  settings_.reader.MaxPoints = maxPoints;
  ProjectSettings unplanned = settings_;
  unplanned.WorkMode = -1;  // the source's own plan is not needed
  return LoadCutFile(*drawing_, file, type, &unplanned);
}

}  // namespace tresmont::cli
