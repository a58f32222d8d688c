#pragma once
// VertexGrid: a uniform grid over figure vertices for nearest-first
// searches with a cost bound. Cells are stored flat (one offset table and
// one entry array), built once; entries that die are skipped by the caller
// and the grid is rebuilt from the survivors when they become few.
//
//   VertexGrid g;  g.Build(entries);
//   g.Search(qx, qy, lb, bound, visit);
//
// Search visits every entry whose cell can still hold something not dearer
// than bound(): lb maps a squared distance to the least cost a vertex at
// that distance can have, and must never decrease as the distance grows.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace tresmont {

struct VertexEntry {
  int32_t x = 0, y = 0;  // the point as costs see it
  int32_t fig = 0;       // local figure index of the search that owns the grid
  int32_t v = 0;         // vertex index in the figure
  int32_t w = -1;        // entry weight wspx when preferred, -1 otherwise
};

class VertexGrid {
 public:
  void Build(std::vector<VertexEntry> entries);
  size_t size() const { return entries_.size(); }
  const std::vector<VertexEntry>& entries() const { return entries_; }

  template <class Lb, class Bound, class Visit>
  void Search(int64_t qx, int64_t qy, Lb lb, Bound bound, Visit visit) const;

 private:
  static int64_t Sq(int64_t d) {
    return d > 3037000499 ? INT64_MAX / 2 : d * d;  // saturates
  }
  void Cell(int i, int j, int64_t qx, int64_t qy, const auto& lb, const auto& bound,
            const auto& visit) const {
    const int64_t x0 = minX_ + int64_t(i) * cell_, x1 = x0 + cell_ - 1;
    const int64_t y0 = minY_ + int64_t(j) * cell_, y1 = y0 + cell_ - 1;
    const int64_t dx = qx < x0 ? x0 - qx : (qx > x1 ? qx - x1 : 0);
    const int64_t dy = qy < y0 ? y0 - qy : (qy > y1 ? qy - y1 : 0);
    if (lb(std::min<int64_t>(Sq(dx) + Sq(dy), INT64_MAX - 1)) > bound()) return;
    const size_t c = size_t(j) * size_t(gx_) + size_t(i);
    for (uint32_t k = start_[c]; k < start_[c + 1]; ++k) visit(entries_[k]);
  }

  std::vector<VertexEntry> entries_;
  std::vector<uint32_t> start_;
  int64_t minX_ = 0, minY_ = 0, cell_ = 1;
  int gx_ = 0, gy_ = 0;
};

template <class Lb, class Bound, class Visit>
void VertexGrid::Search(int64_t qx, int64_t qy, Lb lb, Bound bound, Visit visit) const {
  if (entries_.empty()) return;
  const int cx = int(std::clamp<int64_t>((qx - minX_) / cell_ - (qx < minX_ ? 1 : 0), 0, gx_ - 1));
  const int cy = int(std::clamp<int64_t>((qy - minY_) / cell_ - (qy < minY_ ? 1 : 0), 0, gy_ - 1));
  const int maxR = std::max({cx, gx_ - 1 - cx, cy, gy_ - 1 - cy});
  for (int r = 0; r <= maxR; ++r) {
    // Every cell of ring r lies at least r - 1 cells away from the query.
    if (r >= 1 && lb(Sq(int64_t(r - 1) * cell_)) > bound()) break;
    if (r == 0) {
      Cell(cx, cy, qx, qy, lb, bound, visit);
      continue;
    }
    const int i0 = std::max(0, cx - r), i1 = std::min(gx_ - 1, cx + r);
    if (cy - r >= 0)
      for (int i = i0; i <= i1; ++i) Cell(i, cy - r, qx, qy, lb, bound, visit);
    if (cy + r < gy_)
      for (int i = i0; i <= i1; ++i) Cell(i, cy + r, qx, qy, lb, bound, visit);
    const int j0 = std::max(0, cy - r + 1), j1 = std::min(gy_ - 1, cy + r - 1);
    if (cx - r >= 0)
      for (int j = j0; j <= j1; ++j) Cell(cx - r, j, qx, qy, lb, bound, visit);
    if (cx + r < gx_)
      for (int j = j0; j <= j1; ++j) Cell(cx + r, j, qx, qy, lb, bound, visit);
  }
}

}  // namespace tresmont
