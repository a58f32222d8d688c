/*
 * Draws one step's silhouette. Each vertex is turned about the vertical y axis through the model's
 * box centre, every triangle is filled by sampling segments into the grid as covered cells, and
 * then cells surrounded by coverage are marked interior. TriangleFiller maps millimetres to cells,
 * with the box centre at the middle of the grid.
 */
#include "generators/SerialRaster.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

struct TurnedVertex {
  double x = 0, y = 0, z = 0;
};

double Length3(const TurnedVertex& a, const TurnedVertex& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}

class TriangleFiller {
 public:
  TriangleFiller(tpix2d& grid) : grid_(grid), halfW_(grid.W() / 2.0), halfH_(grid.H() / 2.0) {}

  // False when stopped.
  bool Fill(TurnedVertex p0, TurnedVertex p1, TurnedVertex p2, const std::stop_token& stop) {
    // Nearest the viewer first.
    if (p0.z > p1.z) std::swap(p0, p1);
    if (p1.z > p2.z) std::swap(p1, p2);
    if (p0.z > p1.z) std::swap(p0, p1);
    // u counts the cells along the longer of the two edges from p0, plus one. For edges of 1 mm
    // and 2 mm, u = 11 and 23 segments are drawn, about two per cell, so neighbouring segments
    // leave no gap.
    const int64_t u = Round64(std::max(Length3(p0, p1) / kPixelMm + 1, Length3(p0, p2) / kPixelMm + 1));
    const int64_t parts = 2 * u;
    for (int64_t k = 0; k <= parts; ++k) {
      if (stop.stop_requested()) return false;
      const double t = double(k) / double(parts);
      const TurnedVertex a{p0.x + t * (p2.x - p0.x), p0.y + t * (p2.y - p0.y), p0.z + t * (p2.z - p0.z)};
      const TurnedVertex b{p0.x + t * (p1.x - p0.x), p0.y + t * (p1.y - p0.y), p0.z + t * (p1.z - p0.z)};
      Segment(a, b);
    }
    return true;
  }

 private:
  void Segment(const TurnedVertex& a, const TurnedVertex& b) {
    // n + 1 samples are spaced less than one cell apart; depth is counted in the length, which
    // only adds samples.
    const int64_t n = Round64(Length3(a, b) / kPixelMm) + 1;
    for (int64_t j = 0; j <= n; ++j) {
      const double f = double(j) / double(n);
      Cover(a.x + f * (b.x - a.x), a.y + f * (b.y - a.y));
    }
  }

  void Cover(double x, double y) {
    // Clamping puts any point outside the grid onto its border cells instead of indexing outside.
    const int32_t col = std::clamp(Round(x / kPixelMm + halfW_), 0, grid_.W());
    const int32_t row = std::clamp(Round(y / kPixelMm + halfH_), 0, grid_.H());
    grid_(col, row) = kCellCovered;
  }

  tpix2d& grid_;
  double halfW_, halfH_;
};

bool AllCovered(const tpix2d& g, int32_t col, int32_t row) {
  for (int32_t dc = -1; dc <= 1; ++dc)
    for (int32_t dr = -1; dr <= 1; ++dr)
      if (g(col + dc, row + dr) <= kCellEmpty) return false;
  return true;
}

void MarkInterior(tpix2d& g) {
  // Rows and columns start at 1 and stop before W and H, so all eight neighbours lie inside the
  // grid.
  for (int32_t col = 1; col < g.W(); ++col)
    for (int32_t row = 1; row < g.H(); ++row)
      if (AllCovered(g, col, row)) g(col, row) = kCellInterior;
  // The base: from the first covered cell on, every cell followed by
  // another covered one, so that only the base's two ends stay.
  int32_t j = 0;
  while (j <= g.W() && g(j, 0) != kCellCovered) ++j;
  // For example, with row 0 covered in columns 5 ... 9: j = 5, columns 6 ... 8 become interior,
  // and 9 stays because the cell after it is empty. Only the first covered run of the base is
  // thinned.
  for (int32_t col = j + 1; col < g.W() && g(col, 0) == kCellCovered && g(col + 1, 0) == kCellCovered; ++col)
    g(col, 0) = kCellInterior;
}

}  // namespace

bool RysujKrok(const RawModel& model, double angleDeg, SerialGridSize size, tpix2d& grid,
               std::stop_token stop) {
  // Each call refills the whole grid, so one worker's grid serves step after step.
  grid.Reset(size, kCellEmpty);
  const RawBounds& b = model.bounds;
  const double cx = b.cx(), cy = b.cy(), cz = b.cz();
  const double a = angleDeg * kPi / 180.0;
  const double c = std::cos(a), s = std::sin(a);
  const auto turn = [&](float x, float y, float z) {
    // A rotation about y through the box centre: y is only shifted, so the model's base lands near
    // row 0, and x stays within half the x-z diagonal, which the grid's width covers.
    return TurnedVertex{c * (x - cx) - s * (z - cz), y - cy, s * (x - cx) + c * (z - cz)};
  };
  TriangleFiller filler(grid);
  for (const TRawTriangle& t : model.triangles) {
    if (!filler.Fill(turn(t.x1, t.y1, t.z1), turn(t.x2, t.y2, t.z2), turn(t.x3, t.y3, t.z3), stop))
      return false;
  }
  // Checked once more, so a stop after the last fill skips MarkInterior and returns false.
  if (stop.stop_requested()) return false;
  MarkInterior(grid);
  return true;
}

}  // namespace tresmont
