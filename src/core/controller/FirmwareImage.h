#pragma once
// The controller program image ("*.rom") and the checks made on it before
// the controller's program memory is touched: the file must be whole, meant
// for the controller's model family, and a downgrade must be asked for.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace tresmont {

// A version as the program memory reports it, compared as (major, minor):
// 1.12 is below 2.0.
struct ProgramVersion {
  uint16_t major = 0;
  uint16_t minor = 0;
  auto operator<=>(const ProgramVersion&) const = default;
};

inline constexpr std::size_t kProgramImageWords = 65537;
// Two version words, then the program words.
inline constexpr std::size_t kProgramImageBytes = 2 * (2 + kProgramImageWords);

// The image for a controller: "o5/Morvex.rom" for the family "o5", else
// "oZ/Morvex162.rom" above major version 1, else "oZ/Morvex81.rom"; under
// the program's "ROM" folder.
std::filesystem::path FirmwareImagePath(const std::filesystem::path& romFolder, std::string_view family,
                                        ProgramVersion controller);
// The family folder an image for that controller family lies in.
std::string_view FirmwareFamilyFolder(std::string_view family);

struct FirmwareImage {
  ProgramVersion version;
  std::vector<uint16_t> words;  // kProgramImageWords program words
};

enum class FirmwareImageCheck {
  Ok,
  Missing,      // cannot be read
  WrongLength,  // not exactly kProgramImageBytes
  WrongFamily,  // its folder names another model family than the controller's
};

// Reads and checks an image for a controller of that family.
FirmwareImageCheck LoadFirmwareImage(const std::filesystem::path& file, std::string_view family,
                                     FirmwareImage& image);
FirmwareImageCheck DecodeFirmwareImage(std::span<const uint8_t> bytes, FirmwareImage& image);

// The upgrade is offered only for a controller whose version is known and
// of a kind this upgrade understands: both numbers non-zero, major below
// 10, and for major 1 a minor above 1.
bool UpgradeOffered(ProgramVersion controller);
// Installing image over controller goes back to an older program.
inline bool IsDowngrade(ProgramVersion image, ProgramVersion controller) {
  return image < controller;
}

}  // namespace tresmont
