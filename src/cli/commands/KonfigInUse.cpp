/*
 * Finds the configuration file a data folder uses. The last-paths file, read up to 64 KiB, names
 * it when it decodes and holds a non-empty configuration path; otherwise the folder's default
 * configuration file is returned.
 */
#include "commands/KonfigInUse.h"

#include "app/RegularFile.h"
#include "config/LastPaths.h"
#include "config/konfig.h"

namespace tresmont::cli {

std::filesystem::path KonfigInUse(const std::filesystem::path& dataDir) {
  std::error_code ec;
  if (auto bytes = ReadRegularFile(dataDir / TDlgkonfig::kLastPathsFileName, 1 << 16, ec))
    if (auto paths = DecodeLastPaths(*bytes); paths && !paths->KonfigPath.empty()) return paths->KonfigFile();
  return dataDir / TDlgkonfig::kKonfigFileName;
}

}  // namespace tresmont::cli
