#pragma once
// Installation-wide settings: built-in defaults, then "Tresmont.ini", then
// the command line. Filled once at start-up and only read afterwards.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Folders.h"
#include "formats/ReaderSettings.h"
#include "generators/PixelGrid.h"

namespace tresmont {

struct TAppCfg {
  std::filesystem::path AppDir;  // folder of the executable
  std::filesystem::path DadoRozPrgDir;
  std::filesystem::path DxfExportDir;
  std::filesystem::path AppDataDir;
  std::filesystem::path LogsDir;
  int32_t LogRetention = 92;  // days
  bool EnableWorkFolderMonitor = true;
  std::filesystem::path WorkFolder;
  // Most points one cut file may give ("[Config] MaxPoints", "MaxPoints=").
  uint64_t MaxPoints = kDefaultMaxPoints;
  // Most cells of one pixel grid of serial cutting from 3-D ("[Config]
  // MaxGridCells", "MaxGridCells=").
  uint64_t MaxGridCells = kDefaultMaxGridCells;

  // Command-line values that did not convert; the session log reports them.
  std::vector<std::string> Rejected;
};

// The settings file: the shared folder (not an overridden AppDataDir) + "Tresmont.ini".
std::filesystem::path SettingsFileName(const ShellFolders& shell, const std::filesystem::path& programDir);

TAppCfg LoadAppConfig(const CommandLine& cmd, const ShellFolders& shell,
                      const std::filesystem::path& programDir);

// "0"/"1", any integer (zero false), or true/false in any letter case.
std::optional<bool> ParseBooleanWord(std::string_view text);

}  // namespace tresmont
