/*
 * Holds the start-up inputs and results. Start loads the texts, then creates the data folder, then
 * loads the installation settings, and returns at the first failure without running the later
 * steps. texts() dereferences a pointer that is set only by Start, so hasTexts should be checked
 * first.
 */
#include "app/Startup.h"

#include "app/Version.h"

namespace tresmont {

ProgramContext::ProgramContext(CommandLine cmd, std::filesystem::path programDir, ShellFolders shell,
                               int systemCountry)
    : cmd_(std::move(cmd)),
      switches_(ParseSwitches(cmd_)),
      programDir_(std::move(programDir)),
      shell_(std::move(shell)),
      systemCountry_(systemCountry) {}

std::optional<StartupFailure> ProgramContext::Start() {
  texts_ = std::make_unique<tInterfejs>(cmd_, systemCountry_, programDir_, kProgramVersionMajorMinor);
  texts_->arabski = texts_->country == 966;
  if (!texts_->langOk) return StartupFailure{texts_->failureText(), tInterfejs::failureHeader()};

  dataDir_ = DataFolder(cmd_, shell_);
  // A true result from EnsureFolder counts as failure. The empty header makes the windows use the
  // texts' error header.
  if (EnsureFolder(dataDir_))
    return StartupFailure{
        texts_->dajTxt("Universal", "nieMoznaUtworzycKatalogu") + "\n\r" + dataDir_.string(), ""};

  appCfg_ = LoadAppConfig(cmd_, shell_, programDir_);
  return std::nullopt;
}

}  // namespace tresmont
