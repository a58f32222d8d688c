#pragma once
// What the commands that load a cut file share: a configuration read from a
// file without a controller or a window, the project loaded from the cut
// file, and the reasons a program could not be written.
#include <filesystem>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <cstdint>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "project/CutProgram.h"
#include "project/RotaryProgram.h"
#include "project/okno_plt.h"

namespace tresmont::cli {

// A configuration as the headless commands use it: the defaults, or a
// configuration file applied on top of them. Nothing is written back.
class HeadlessKonfig {
 public:
  explicit HeadlessKonfig(const std::filesystem::path& dataDir);
  HeadlessKonfig(const HeadlessKonfig&) = delete;
  HeadlessKonfig& operator=(const HeadlessKonfig&) = delete;

  // Applies a configuration file (at most 1 MiB); false when it cannot be
  // read or is not a configuration (a pipe or a device is never waited on).
  bool Apply(const std::string& path);
  // Ends the editing, as closing the dialog does.
  void Done() { konfig_.Deactivate(); }
  TDlgkonfig& konfig() { return konfig_; }

 private:
  NoControllerFacts facts_;
  RecordedKonfigMessages messages_;
  TDlgkonfig konfig_;
};

// The option "--max-points N": most points the cut file may give.
void AddMaxPointsOption(CLI::App& cmd, uint64_t& maxPoints);

// The folder a configuration file's settings belong to, or fallback.
std::filesystem::path KonfigFolder(const std::string& configFile, const std::filesystem::path& fallback);

// Loads the cut file into prj (type 0: by its extension, HPGL when unknown),
// with the given project settings or the configuration's. Returns the exit
// code when nothing was loaded (2 unreadable; 1 malformed or empty), the
// reason having gone through the project's host.
// colour: only figures of that colour code (and yellow ones); 255 every one.
std::optional<int> LoadCutFile(TMDIChild& prj, const std::string& file, int type,
                               const ProjectSettings* settings = nullptr, uint8_t colour = 255);

// Prints why no program was written and returns the exit code (1 for the
// project, 3 for the file); nullopt when it was written.
std::optional<int> ReportUnwritten(const CutProgramResult& r, const TMDIChild& prj,
                                   const std::filesystem::path& out);

// "--mode cutting|rotary|serial|turning" and "--device spindle|table|none":
// the work mode and the rotation device written for, over the configuration's.
struct WorkModeChoice {
  std::string mode;
  std::string device;
};
void AddWorkModeOptions(CLI::App& cmd, WorkModeChoice& choice);
// Sets them in the configuration before its editing ends.
void ApplyWorkMode(TDlgkonfig& konfig, const WorkModeChoice& choice);

// Prints why no rotary program was written and returns the exit code (1
// for the project or the machine, 3 for the file); nullopt when written.
std::optional<int> ReportRotaryUnwritten(const RotaryProgramResult& r, const std::filesystem::path& out);

}  // namespace tresmont::cli
