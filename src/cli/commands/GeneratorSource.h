#pragma once
// What the generator verbs (duplicate, bender) start from: the configuration
// (the defaults, or --config over them), the command line's texts and the
// cut file loaded without a plan, since a generator plans its own result.
#include <cstdint>
#include <optional>
#include <string>

#include "commands/CliTexts.h"
#include "commands/ProjectInput.h"
#include "project/ProjectSettings.h"
#include "project/okno_plt.h"

namespace tresmont::cli {

class GeneratorSource {
 public:
  explicit GeneratorSource(const std::string& configFile);
  GeneratorSource(const GeneratorSource&) = delete;
  GeneratorSource& operator=(const GeneratorSource&) = delete;

  // Reads the configuration, then the cut file (type 0: by its extension).
  // Returns the exit code when either could not be read.
  std::optional<int> Load(const std::string& file, int type, uint64_t maxPoints);

  TDlgkonfig& konfig() { return headless_.konfig(); }
  ProjectHost& host() { return host_; }
  const CliTexts& texts() const { return texts_; }
  // The loaded drawing; only after a successful Load.
  TMDIChild& drawing() { return *drawing_; }
  // The configuration's project settings with the point limit, for the
  // generated project.
  const ProjectSettings& settings() const { return settings_; }

 private:
  std::string configFile_;
  HeadlessKonfig headless_;
  CliTexts texts_;
  PrintedProjectHost host_;
  ProjectSettings settings_;
  std::optional<TMDIChild> drawing_;
};

}  // namespace tresmont::cli
