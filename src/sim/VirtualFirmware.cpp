#include "sim/VirtualFirmware.h"

namespace tresmont {

std::string VirtualFirmwareImage(ProgramVersion version) {
  std::string bytes;
  bytes.reserve(kProgramImageBytes);
  const auto put = [&bytes](uint16_t w) {
    bytes.push_back(static_cast<char>(w & 0xFF));
    bytes.push_back(static_cast<char>(w >> 8));
  };
  put(version.major);
  put(version.minor);
  put(static_cast<uint16_t>((version.major & 0xFF) | ((version.minor & 0xFF) << 8)));
  // A pattern of its own for every version, never an erased word.
  const uint32_t seed = version.major * 1000u + version.minor;
  for (std::size_t i = 1; i < kProgramImageWords; ++i)
    put(static_cast<uint16_t>(((i * 2654435761u + seed * 40503u) >> 11) & 0x7FFF));
  return bytes;
}

}  // namespace tresmont
