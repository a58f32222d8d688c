#pragma once
// Point records shared by the figures, the readers and the helpers. Figure
// coordinates are plotter units (40 per millimetre); trealpoint holds
// millimetres inside the readers.
#include <cstdint>

namespace tresmont {

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct trealpoint {
  double x = 0.0;
  double y = 0.0;
  friend bool operator==(const trealpoint&, const trealpoint&) = default;
};

struct tpoint3d {
  int32_t x = 0;
  int32_t y = 0;
  int32_t z = 0;
  friend bool operator==(const tpoint3d&, const tpoint3d&) = default;
};

}  // namespace tresmont
