#pragma once
// The controller's firmware version and the comparisons the program makes
// on it.
#include <cstdint>
#include <string>

namespace tresmont {

struct FirmwareVersion {
  uint16_t major = 0;
  uint16_t minor = 0;
  uint16_t build = 0;

  // major * 100 + minor compared with a * 100 + b.
  bool AtLeast(int a, int b) const { return major * 100 + minor >= a * 100 + b; }
  // (major, minor, build) compared in that order.
  bool AtLeast(int a, int b, int c) const {
    if (major != a) return major > a;
    if (minor != b) return minor > b;
    return build >= c;
  }
  // "major.minor.build"
  std::string Text() const {
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
  }
  bool operator==(const FirmwareVersion&) const = default;
};

}  // namespace tresmont
