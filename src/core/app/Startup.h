#pragma once
// The headless part of the program's start: program folder, texts, data
// folder and installation settings, in that order. The windows show what
// failed; nothing here needs a screen.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/AppConfig.h"
#include "app/CommandLine.h"
#include "app/Folders.h"
#include "app/Interfejs.h"
#include "app/Switches.h"

namespace tresmont {

struct StartupFailure {
  std::string text;
  std::string header;  // empty: the error header of the texts
};

class ProgramContext {
 public:
  ProgramContext(CommandLine cmd, std::filesystem::path programDir, ShellFolders shell, int systemCountry);

  // Runs the start-up steps; nullopt when the program may go on.
  std::optional<StartupFailure> Start();

  const CommandLine& cmd() const { return cmd_; }
  // The switches and settings of the command line, read once.
  const ProgramSwitches& switches() const { return switches_; }
  const std::filesystem::path& programDir() const { return programDir_; }
  const ShellFolders& shell() const { return shell_; }
  const tInterfejs& texts() const { return *texts_; }
  bool hasTexts() const { return texts_ != nullptr; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  const TAppCfg& AppCfg() const { return appCfg_; }

 private:
  CommandLine cmd_;
  ProgramSwitches switches_;
  std::filesystem::path programDir_;
  ShellFolders shell_;
  int systemCountry_;
  std::unique_ptr<tInterfejs> texts_;
  std::filesystem::path dataDir_;
  TAppCfg appCfg_;
};

}  // namespace tresmont
