/*
 * Build lays the entries into a flat grid by counting sort: one pass counts the entries per cell,
 * prefix sums turn the counts into start_, and a second pass places each entry, so cell c holds
 * entries_[start_[c]] up to entries_[start_[c + 1]]. Empty input leaves no cells and no entries,
 * and Search returns at once.
 */
#include "project/VertexGrid.h"

#include <cmath>

namespace tresmont {

void VertexGrid::Build(std::vector<VertexEntry> entries) {
  entries_.clear();
  start_.clear();
  gx_ = gy_ = 0;
  if (entries.empty()) return;
  int64_t maxX = entries[0].x, maxY = entries[0].y;
  minX_ = entries[0].x;
  minY_ = entries[0].y;
  for (const VertexEntry& e : entries) {
    minX_ = std::min<int64_t>(minX_, e.x);
    minY_ = std::min<int64_t>(minY_, e.y);
    maxX = std::max<int64_t>(maxX, e.x);
    maxY = std::max<int64_t>(maxY, e.y);
  }
  const double w = double(maxX - minX_) + 1, h = double(maxY - minY_) + 1;
  const double n = double(entries.size());
  // About one entry a cell, and never more than 4096 cells along a side.
  double cell = std::sqrt(w * h / n);
  cell = std::max({cell, w / 4096, h / 4096, 1.0});
  cell_ = int64_t(std::ceil(cell));
  gx_ = int(std::min<int64_t>((maxX - minX_) / cell_ + 1, 4097));
  gy_ = int(std::min<int64_t>((maxY - minY_) / cell_ + 1, 4097));
  start_.assign(size_t(gx_) * size_t(gy_) + 1, 0);
  auto cellOf = [&](const VertexEntry& e) {
    return size_t((e.y - minY_) / cell_) * size_t(gx_) + size_t((e.x - minX_) / cell_);
  };
  for (const VertexEntry& e : entries) ++start_[cellOf(e) + 1];
  for (size_t c = 1; c < start_.size(); ++c) start_[c] += start_[c - 1];
  entries_.resize(entries.size());
  // Fill positions are a copy, so start_ keeps each cell's first entry.
  std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
  // Entries keep their order within a cell.
  for (const VertexEntry& e : entries) entries_[fill[cellOf(e)]++] = e;
}

}  // namespace tresmont
