/*
 * Checks a factory parameter file and writes it into the controller's parameter memory. The
 * path-taking RestoreFactoryParameters calls LoadFactoryFile, which reads the file through
 * ReadWhole and then runs DecodeFactoryFile. DecodeFactoryFile turns each 16-bit word into one
 * memory byte and asks SignedByteAt which addresses may hold negative words. Only after the whole
 * file has decoded does the byte-span overload write the bytes in order, report progress and wait
 * for the controller to settle. FactoryRestoreMessage maps every status to its language-file text.
 */
#include "controller/FactoryRestore.h"

#include <optional>

#include "app/RegularFile.h"
#include "controller/Controller.h"
#include "controller/ParameterMemory.h"

namespace tresmont {

namespace {

// Searches MemoryParameters linearly. DecodeFactoryFile accepts a word from 0xFF80 to 0xFFFF at
// address n only when this returns true.
bool SignedByteAt(std::size_t address) {
  for (const MemoryParameter& p : MemoryParameters())
    if (p.width == MemoryWidth::SignedByte && p.address == address) return true;
  return false;
}

// The file as the operator named it, never a pipe or a device. A file far
// past the memory's size is not read whole: it is too large either way.
std::optional<std::vector<uint8_t>> ReadWhole(const std::filesystem::path& file, bool& tooLarge) {
  // A full file is 2 * 256 = 512 bytes. A file between 512 bytes and this cap is read and then
  // refused by DecodeFactoryFile, and a file above the cap is refused without being read.
  constexpr std::uintmax_t kReadCap = 64 * 1024;
  std::error_code ec;
  const auto text = ReadRegularFile(file, kReadCap, ec);
  // Only file_too_large gives TooLarge; every other read failure becomes Missing in
  // LoadFactoryFile.
  tooLarge = ec == std::errc::file_too_large;
  if (!text) return std::nullopt;
  return std::vector<uint8_t>(text->begin(), text->end());
}

}  // namespace

FactoryRestoreResult DecodeFactoryFile(std::span<const uint8_t> file, std::vector<uint8_t>& bytes) {
  FactoryRestoreResult r;
  bytes.clear();
  // The checks run in this order, so a 513-byte file gives OddSize. A 514-byte file gives TooLarge
  // with word = 257.
  if (file.empty()) return {FactoryRestoreStatus::Empty};
  if (file.size() % 2 != 0) return {FactoryRestoreStatus::OddSize};
  const std::size_t words = file.size() / 2;
  if (words > kParameterMemoryBytes) return {FactoryRestoreStatus::TooLarge, words};
  for (std::size_t n = 0; n < words; ++n) {
    // Words are little-endian: the bytes 0xF6 0xFF give 0xFFF6 (-10). That word is stored as 0xF6
    // only at a signed address, while 0x0100 is refused at any address.
    const uint16_t w = static_cast<uint16_t>(file[2 * n] | (file[2 * n + 1] << 8));
    const bool fits = w <= 0xFF || (SignedByteAt(n) && w >= 0xFF80);
    if (!fits) {
      // The caller never receives part of a file that failed.
      bytes.clear();
      return {FactoryRestoreStatus::WordTooWide, n, w};
    }
    bytes.push_back(static_cast<uint8_t>(w & 0xFF));
  }
  // A default-constructed result: Restored, with 0 bytes sent.
  return r;
}

std::pair<std::string_view, std::string_view> FactoryRestoreMessage(FactoryRestoreStatus status) {
  switch (status) {
    case FactoryRestoreStatus::Restored:
      return {"Control", "factoryParametersRestored"};
    case FactoryRestoreStatus::Missing:
      return {"Universal", "zbioruNieMoznaOtworzyc"};
    case FactoryRestoreStatus::Empty:
      return {"Control", "eepromPusty"};
    case FactoryRestoreStatus::TooLarge:
      return {"Control", "eepromZaDuzy"};
    case FactoryRestoreStatus::OddSize:
      return {"Control", "eepromNieparzysty"};
    case FactoryRestoreStatus::WordTooWide:
      return {"Control", "eepromSzerokieSlowo"};
    case FactoryRestoreStatus::LinkFailed:
      return {"Control", "eepromPrzerwany"};
  }
  // Used for a status value that matches none of the enumerators: an empty pair.
  return {};
}

FactoryRestoreResult LoadFactoryFile(const std::filesystem::path& file, std::vector<uint8_t>& bytes) {
  bytes.clear();
  bool tooLarge = false;
  const auto content = ReadWhole(file, tooLarge);
  if (!content) return {tooLarge ? FactoryRestoreStatus::TooLarge : FactoryRestoreStatus::Missing};
  return DecodeFactoryFile(*content, bytes);
}

FactoryRestoreResult RestoreFactoryParameters(Controller& controller, Clock& clock,
                                              const std::filesystem::path& file,
                                              const std::function<void(std::size_t, std::size_t)>& progress,
                                              Clock::Ms settle) {
  std::vector<uint8_t> bytes;
  const FactoryRestoreResult r = LoadFactoryFile(file, bytes);
  // Nothing is sent unless the whole file decoded.
  if (!r.ok()) return r;
  return RestoreFactoryParameters(controller, clock, bytes, progress, settle);
}

FactoryRestoreResult RestoreFactoryParameters(Controller& controller, Clock& clock,
                                              std::span<const uint8_t> bytes,
                                              const std::function<void(std::size_t, std::size_t)>& progress,
                                              Clock::Ms settle) {
  FactoryRestoreResult r;
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    // At most 256 bytes reach this point, so n stays within WriteMemoryByte's address range
    // 0..255. On a failure the bytes already written stay in memory, and sent tells how many there
    // were.
    if (!controller.WriteMemoryByte(static_cast<int>(n), bytes[n])) {
      r.status = FactoryRestoreStatus::LinkFailed;
      r.word = n;
      return r;
    }
    r.sent = n + 1;
    if (progress) progress(r.sent, bytes.size());
  }
  // The settle wait happens only after every byte got through; LinkFailed returns without it.
  clock.Sleep(settle);
  return r;
}

}  // namespace tresmont
