#include "controller/FirmwareImage.h"

#include <fstream>
#include <iterator>

namespace tresmont {

std::string_view FirmwareFamilyFolder(std::string_view family) {
  return family == "o5" ? "o5" : "oZ";
}

std::filesystem::path FirmwareImagePath(const std::filesystem::path& romFolder, std::string_view family,
                                        ProgramVersion controller) {
  const std::filesystem::path folder = romFolder / FirmwareFamilyFolder(family);
  if (family == "o5") return folder / "Morvex.rom";
  return folder / (controller.major > 1 ? "Morvex162.rom" : "Morvex81.rom");
}

FirmwareImageCheck DecodeFirmwareImage(std::span<const uint8_t> bytes, FirmwareImage& image) {
  if (bytes.size() != kProgramImageBytes) return FirmwareImageCheck::WrongLength;
  auto word = [&](std::size_t i) { return static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)); };
  image.version = {word(0), word(1)};
  image.words.resize(kProgramImageWords);
  for (std::size_t i = 0; i < kProgramImageWords; ++i) image.words[i] = word(2 + i);
  return FirmwareImageCheck::Ok;
}

FirmwareImageCheck LoadFirmwareImage(const std::filesystem::path& file, std::string_view family,
                                     FirmwareImage& image) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return FirmwareImageCheck::Missing;
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return FirmwareImageCheck::Missing;
  if (file.parent_path().filename() != FirmwareFamilyFolder(family)) return FirmwareImageCheck::WrongFamily;
  return DecodeFirmwareImage(bytes, image);
}

bool UpgradeOffered(ProgramVersion c) {
  if (c.major == 0 || c.minor == 0 || c.major >= 10) return false;
  return c.major != 1 || c.minor > 1;
}

}  // namespace tresmont
