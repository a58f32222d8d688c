/*
 * Builds the installation-wide settings in three layers, each overriding the one before: built-in
 * defaults, then the keys of the shared "Tresmont.ini", then key='value' settings on the command
 * line. A settings-file value that is missing, or not positive where a count is required, keeps
 * the earlier value without notice. A command-line value that fails to convert changes nothing and
 * is kept as text in Rejected.
 */
#include "app/AppConfig.h"

#include "app/IniFile.h"
#include "app/Numbers.h"
#include "app/Text.h"
#include "app/Version.h"

namespace tresmont {

namespace fs = std::filesystem;

// Built from SharedFolder, so a CommonAppDataDir setting moves AppDataDir but never the settings
// file itself.
fs::path SettingsFileName(const ShellFolders& shell, const fs::path& programDir) {
  return SharedFolder(shell, programDir) / "Tresmont.ini";
}

// Examples: " TRUE " gives true, "0" gives false, "12" gives true, and "yes" gives no value.
std::optional<bool> ParseBooleanWord(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoreCase(text, "true")) return true;
  if (EqualsIgnoreCase(text, "false")) return false;
  if (auto n = ParseInteger(text)) return *n != 0;
  return std::nullopt;
}

TAppCfg LoadAppConfig(const CommandLine& cmd, const ShellFolders& shell, const fs::path& programDir) {
  TAppCfg cfg;
  const fs::path ourDocuments = shell.commonDocuments / kMakerFolder / kApplicationTitle;

  // 1. Defaults.
  cfg.AppDir = programDir;
  cfg.DadoRozPrgDir = shell.commonDocuments / "BPS-GMBH" / "DadoROZ" / "Data";
  cfg.DxfExportDir = ourDocuments / "Data" / "Dxf";
  cfg.AppDataDir = SharedFolder(shell, programDir);
  cfg.LogsDir = SharedFolder(shell, programDir) / "Logs";
  cfg.LogRetention = 92;
  cfg.EnableWorkFolderMonitor = true;
  cfg.WorkFolder = ourDocuments / "Data";

  // 2. The settings file; each missing or unreadable key keeps its field.
  const IniFile ini = IniFile::Load(SettingsFileName(shell, programDir));
  // A key present in the file replaces the field with its text as read.
  auto readPath = [&](const char* section, const char* key, fs::path& field) {
    if (auto v = ini.ReadString(section, key)) field = *v;
  };
  readPath("File Import", "DadoRozPrgDir", cfg.DadoRozPrgDir);
  readPath("File Import", "DxfExportDir", cfg.DxfExportDir);
  readPath("Config", "CommonAppDataDir", cfg.AppDataDir);
  readPath("Config", "LogsDir", cfg.LogsDir);
  if (auto v = ini.ReadInteger("Config", "LogRetention")) cfg.LogRetention = *v;
  if (auto v = ini.ReadInteger("Work Folder Monitor", "Enabled")) cfg.EnableWorkFolderMonitor = *v != 0;
  readPath("Work Folder Monitor", "WorkFolder", cfg.WorkFolder);
  // A count of zero or below keeps the default.
  if (auto v = ini.ReadInteger("Config", "MaxPoints"); v && *v > 0) cfg.MaxPoints = uint64_t(*v);
  if (auto v = ini.ReadInteger("Config", "MaxGridCells"); v && *v > 0) cfg.MaxGridCells = uint64_t(*v);

  // 3. The command line.
  auto cmdPath = [&](const char* key, fs::path& field) {
    if (auto v = cmd.CmdLineValue(key)) field = *v;
  };
  cmdPath("DadoRozPrgDir", cfg.DadoRozPrgDir);
  cmdPath("DxfExportDir", cfg.DxfExportDir);
  cmdPath("CommonAppDataDir", cfg.AppDataDir);
  cmdPath("LogsDir", cfg.LogsDir);
  if (auto v = cmd.CmdLineValue("LogRetention")) {
    if (auto n = ParseInt32(*v))
      cfg.LogRetention = *n;
    else
      cfg.Rejected.push_back("LogRetention='" + *v + "'");
  }
  if (auto v = cmd.CmdLineValue("EnableWorkFolderMonitor")) {
    if (auto b = ParseBooleanWord(*v))
      cfg.EnableWorkFolderMonitor = *b;
    else
      cfg.Rejected.push_back("EnableWorkFolderMonitor='" + *v + "'");
  }
  cmdPath("WorkFolder", cfg.WorkFolder);
  // On the command line MaxPoints must parse as a 32-bit integer and be positive. So
  // "MaxPoints='0'" is recorded in Rejected and the default stays. MaxGridCells below uses
  // ParseInteger instead.
  if (auto v = cmd.CmdLineValue("MaxPoints")) {
    if (auto n = ParseInt32(*v); n && *n > 0)
      cfg.MaxPoints = uint64_t(*n);
    else
      cfg.Rejected.push_back("MaxPoints='" + *v + "'");
  }
  if (auto v = cmd.CmdLineValue("MaxGridCells")) {
    if (auto n = ParseInteger(*v); n && *n > 0)
      cfg.MaxGridCells = uint64_t(*n);
    else
      cfg.Rejected.push_back("MaxGridCells='" + *v + "'");
  }
  return cfg;
}

}  // namespace tresmont
