/*
 * Reads the desktop's folders from XDG environment variables and derives the shared, per-user and
 * program folders from them. It checks on disk which candidate exists. ProcessEnvironment treats
 * an unset variable and an empty one alike, as no value.
 */
#include "app/Folders.h"

#include <cstdlib>

#include "app/Version.h"

namespace tresmont {

namespace fs = std::filesystem;

EnvironmentLookup ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
  };
}

ShellFolders ShellFoldersFromEnvironment(const EnvironmentLookup& env) {
  // Without HOME, the per-user and documents defaults fall under /tmp.
  const fs::path home = env("HOME").value_or("/tmp");
  ShellFolders f;
  f.localAppData = env("XDG_DATA_HOME") ? fs::path(*env("XDG_DATA_HOME")) : home / ".local" / "share";
  f.commonAppData = "/etc/xdg";
  if (auto dirs = env("XDG_CONFIG_DIRS")) {
    // "/opt/a:/etc/xdg" gives "/opt/a"; an empty first entry, as in ":/opt/a", keeps /etc/xdg.
    auto first = dirs->substr(0, dirs->find(':'));
    if (!first.empty()) f.commonAppData = first;
  }
  f.commonDocuments = env("XDG_DOCUMENTS_DIR") ? fs::path(*env("XDG_DOCUMENTS_DIR")) : home / "Documents";
  return f;
}

fs::path SharedFolder(const ShellFolders& shell, const fs::path& programDir) {
  const fs::path shared = shell.commonAppData / kMakerFolder / kApplicationTitle;
  std::error_code ec;
  if (fs::is_directory(shared, ec)) return shared;
  return programDir;
}

fs::path DataFolder(const CommandLine& cmd, const ShellFolders& shell) {
  // An empty dataDir='' is ignored like a missing one.
  if (auto v = cmd.CmdLineValue("dataDir"); v && !v->empty()) return fs::path(*v);
  return shell.localAppData / kMakerFolder / kApplicationTitle;
}

std::error_code EnsureFolder(const fs::path& folder) {
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return {};
  fs::create_directories(folder, ec);
  // Makes sure that success means a folder is really there, not some other kind of file.
  if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
  return ec;
}

fs::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  // Follows the /proc link to the running executable. If that fails, it uses argv0 made absolute
  // against the current folder, or "." when argv0 is null.
  auto self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return fs::absolute(fs::path(argv0 ? argv0 : "."), ec).parent_path();
}

fs::path ProgramFolder(const fs::path& executableFolder, const fs::path& installedDataFolder) {
  // The US language file is the one every program folder has.
  const auto hasTexts = [](const fs::path& folder) {
    std::error_code ec;
    return fs::is_regular_file(folder / "Tresmont_US.xml", ec);
  };
  if (hasTexts(executableFolder)) return executableFolder;
  // "/usr/bin" with "../share/tresmont" gives "/usr/share/tresmont".
  const fs::path installed = (executableFolder / installedDataFolder).lexically_normal();
  if (!installedDataFolder.empty() && hasTexts(installed)) return installed;
  return executableFolder;
}

}  // namespace tresmont
