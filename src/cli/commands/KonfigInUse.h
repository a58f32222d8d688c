#pragma once
#include <filesystem>

namespace tresmont::cli {

// The configuration file a data folder uses, as "Tresmont.gcf" names it,
// found without writing there.
std::filesystem::path KonfigInUse(const std::filesystem::path& dataDir);

}  // namespace tresmont::cli
