#pragma once
// The numbers of a command's bytes, least significant byte first, as the
// firmware reads them.
#include <cstdint>

namespace tresmont {

inline uint16_t U16(const uint8_t* b) {
  return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

inline uint32_t U24(const uint8_t* b) {
  return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
         (static_cast<uint32_t>(b[2]) << 16);
}

inline int32_t I32(const uint8_t* b) {
  return static_cast<int32_t>(U24(b) | (static_cast<uint32_t>(b[3]) << 24));
}

}  // namespace tresmont
