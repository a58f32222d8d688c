#pragma once
// TouchIndex: the vertices of a project's figures in square cells as wide as
// the joining tolerance, so that the vertices touching a point (x and y each
// within the tolerance) are found in the 3 x 3 cells around it. Vertices that
// the plan moves are moved in the index too.
//
//   TouchIndex idx(w, tol);            // indexes every figure listed now
//   idx.Sync();                        // adds figures appended since
//   idx.ForEachTouching(q, [&](int fig, int v) { ... });
//   idx.Moved(fig, v, oldPoint);       // after changing fig.p[v]
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;

class TouchIndex {
 public:
  TouchIndex(const TMDIChild& w, double tol);
  void Sync();
  void Moved(int fig, int v, const TPoint& from);

  // Calls f(fig, v) for every vertex touching q (each vertex once).
  template <class F>
  void ForEachTouching(const TPoint& q, F f) const;

 private:
  uint64_t Key(int64_t cx, int64_t cy) const { return (uint64_t(cx) << 32) ^ uint64_t(uint32_t(cy)); }
  int64_t CellOf(int32_t c) const;
  bool Touch(const TPoint& a, const TPoint& b) const;
  const TPoint& At(int fig, int v) const;
  void Insert(int fig, int v);

  const TMDIChild& w_;
  double tol_;
  int64_t cell_;
  int indexed_ = 0;
  std::unordered_map<uint64_t, std::vector<std::pair<int32_t, int32_t>>> cells_;
};

template <class F>
void TouchIndex::ForEachTouching(const TPoint& q, F f) const {
  const int64_t cx = CellOf(q.X), cy = CellOf(q.Y);
  for (int64_t i = cx - 1; i <= cx + 1; ++i) {
    for (int64_t j = cy - 1; j <= cy + 1; ++j) {
      const auto it = cells_.find(Key(i, j));
      if (it == cells_.end()) continue;
      for (const auto& [fig, v] : it->second)
        if (Touch(At(fig, v), q)) f(fig, v);
    }
  }
}

}  // namespace tresmont
