#pragma once
// The program's folders. The shell folders of the desktop the program runs
// on are read once into ShellFolders; everything else is derived from them.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "app/CommandLine.h"

namespace tresmont {

// Reads one environment variable; tests pass their own.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
EnvironmentLookup ProcessEnvironment();

struct ShellFolders {
  std::filesystem::path localAppData;     // per-user application data
  std::filesystem::path commonAppData;    // machine-wide application data
  std::filesystem::path commonDocuments;  // documents shared with the operator
};

// Linux mapping: $XDG_DATA_HOME (~/.local/share), the first folder of
// $XDG_CONFIG_DIRS (/etc/xdg), $XDG_DOCUMENTS_DIR (~/Documents).
ShellFolders ShellFoldersFromEnvironment(const EnvironmentLookup& env);

inline constexpr const char* kMakerFolder = "Quorvant";

// commonAppData/Quorvant/Tresmont when it exists, otherwise the program folder.
std::filesystem::path SharedFolder(const ShellFolders& shell, const std::filesystem::path& programDir);

// The per-user data folder: the "dataDir" setting, else localAppData/Quorvant/Tresmont.
std::filesystem::path DataFolder(const CommandLine& cmd, const ShellFolders& shell);

// Creates the folder with its parents; an existing folder is fine.
std::error_code EnsureFolder(const std::filesystem::path& folder);

// The folder of the running executable.
std::filesystem::path ExecutableFolder(const char* argv0);

// The program folder: the executable's own folder when the language files lie
// beside it (a build tree, a copied folder), else the installed data folder
// found relative to it (bin/ -> share/tresmont/), else the executable's folder.
std::filesystem::path ProgramFolder(const std::filesystem::path& executableFolder,
                                    const std::filesystem::path& installedDataFolder);

}  // namespace tresmont
