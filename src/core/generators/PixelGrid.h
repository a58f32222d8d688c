#pragma once
// The pixel grid of serial cutting from 3-D (tpix2d): the model turned by a
// step's angle and seen along the depth axis, one byte a cell of 0.2 mm,
// columns 0 ... W across, rows 0 ... H upwards (row 0 is the model's base).
//
// Cell values: 1 empty, 2 covered by the model, 4 interior (covered with all
// eight neighbours covered); the bit 8 marks a cell already taken into an
// outline.
//
// The grid's width is the diagonal of the model's x-z box: whatever the
// angle, the turned model's silhouette fits without being clipped. Its size
// is checked against the installation's limit from the model's extents
// before a single cell is allocated.
#include <cstdint>
#include <optional>
#include <vector>

#include "generators/RawMesh.h"

namespace tresmont {

inline constexpr double kPixelMm = 0.2;

inline constexpr uint8_t kCellEmpty = 1;
inline constexpr uint8_t kCellCovered = 2;
inline constexpr uint8_t kCellInterior = 4;
inline constexpr uint8_t kCellTraced = 8;

// Most cells one grid may have ("[Config] MaxGridCells"): 100 MB per worker.
inline constexpr uint64_t kDefaultMaxGridCells = 100'000'000;

struct SerialGridSize {
  int32_t W = 200;  // last column
  int32_t H = 200;  // last row
  uint64_t Cells() const { return uint64_t(W + 1) * uint64_t(H + 1); }
};

// The grid for the model's box; nullopt when it would have more than
// maxCells cells (or the box is empty or not finite).
std::optional<SerialGridSize> SerialGridFor(const RawBounds& bounds, uint64_t maxCells);

class tpix2d {
 public:
  // Sizes the grid and fills every cell with fill.
  void Reset(SerialGridSize size, uint8_t fill);

  int32_t W() const { return size_.W; }
  int32_t H() const { return size_.H; }
  bool Inside(int32_t col, int32_t row) const {
    return col >= 0 && row >= 0 && col <= size_.W && row <= size_.H;
  }
  uint8_t& operator()(int32_t col, int32_t row) { return cells_[Index(col, row)]; }
  uint8_t operator()(int32_t col, int32_t row) const { return cells_[Index(col, row)]; }

 private:
  std::size_t Index(int32_t col, int32_t row) const {
    return std::size_t(row) * std::size_t(size_.W + 1) + std::size_t(col);
  }

  SerialGridSize size_;
  std::vector<uint8_t> cells_;
};

}  // namespace tresmont
