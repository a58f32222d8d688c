/*
 * Finds, reads and checks controller program images, and decides whether an upgrade is offered.
 * FirmwareImagePath picks the family folder and then a file by the controller's major version.
 * LoadFirmwareImage reads the file with a size cap, compares its folder with the family and passes
 * the bytes to DecodeFirmwareImage. DecodeFirmwareImage splits the bytes into two version words
 * and 65537 program words.
 */
#include "controller/FirmwareImage.h"

#include "app/RegularFile.h"

namespace tresmont {

std::string_view FirmwareFamilyFolder(std::string_view family) {
  // Every family other than "o5" maps to "oZ", including an empty one.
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
  // Words 0 and 1 are the major and minor version; the program words start at word 2.
  image.version = {word(0), word(1)};
  image.words.resize(kProgramImageWords);
  for (std::size_t i = 0; i < kProgramImageWords; ++i) image.words[i] = word(2 + i);
  return FirmwareImageCheck::Ok;
}

FirmwareImageCheck LoadFirmwareImage(const std::filesystem::path& file, std::string_view family,
                                     FirmwareImage& image) {
  // One byte past the image's length is enough to know the length is wrong;
  // a pipe or a device in the image's place is refused, not read.
  std::error_code ec;
  const auto text = ReadRegularFile(file, kProgramImageBytes + 1, ec);
  const bool tooLong = ec == std::errc::file_too_large;
  if (!text && !tooLong) return FirmwareImageCheck::Missing;
  // Only the name of the file's immediate parent folder is compared. Because this check comes
  // before the length check, an over-long file in the wrong folder reports WrongFamily.
  if (file.parent_path().filename() != FirmwareFamilyFolder(family)) return FirmwareImageCheck::WrongFamily;
  if (!text) return FirmwareImageCheck::WrongLength;
  const std::vector<uint8_t> bytes(text->begin(), text->end());
  return DecodeFirmwareImage(bytes, image);
}

bool UpgradeOffered(ProgramVersion c) {
  // Examples: 1.1 is refused and 1.2 is offered; 2.0 is refused because its minor is 0, and 10.3
  // is refused because its major is 10.
  if (c.major == 0 || c.minor == 0 || c.major >= 10) return false;
  return c.major != 1 || c.minor > 1;
}

}  // namespace tresmont
