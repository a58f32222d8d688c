#pragma once
// TouchIndex: the vertices of a project's figures in square cells as wide as
// the joining tolerance, so that the vertices touching a point (x and y each
// within the tolerance) are found in the 3 x 3 cells around it. The figures
// listed at construction are kept in one sorted array; figures appended
// later and vertices the plan moves go to a small table beside it.
//
//   TouchIndex idx(w, tol);            // indexes every figure listed now
//   idx.Sync();                        // adds figures appended since
//   idx.ForEachTouching(q, [&](int fig, int v) { ... });
//   idx.Moved(fig, v);                 // after changing fig.p[v]
//
// Touching is always decided on the figures' current points; a moved vertex
// may be reported twice.
#include <algorithm>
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
  void Moved(int fig, int v);

  template <class F>
  void ForEachTouching(const TPoint& q, F f) const;

 private:
  struct Entry {
    uint64_t key;
    int32_t fig, v;
  };
  uint64_t Key(int64_t cx, int64_t cy) const { return (uint64_t(cx) << 32) ^ uint64_t(uint32_t(cy)); }
  int64_t CellOf(int32_t c) const;
  bool Touch(const TPoint& a, const TPoint& b) const;
  const TPoint& At(int fig, int v) const;
  void Insert(int fig, int v);

  const TMDIChild& w_;
  double tol_;
  int64_t cell_;
  int indexed_ = 0;
  std::vector<Entry> sorted_;  // by key
  std::unordered_map<uint64_t, std::vector<std::pair<int32_t, int32_t>>> extra_;
};

template <class F>
void TouchIndex::ForEachTouching(const TPoint& q, F f) const {
  const int64_t cx = CellOf(q.X), cy = CellOf(q.Y);
  for (int64_t i = cx - 1; i <= cx + 1; ++i) {
    for (int64_t j = cy - 1; j <= cy + 1; ++j) {
      const uint64_t key = Key(i, j);
      auto it = std::lower_bound(sorted_.begin(), sorted_.end(), key,
                                 [](const Entry& e, uint64_t k) { return e.key < k; });
      for (; it != sorted_.end() && it->key == key; ++it)
        if (Touch(At(it->fig, it->v), q)) f(it->fig, it->v);
      if (extra_.empty()) continue;
      const auto x = extra_.find(key);
      if (x == extra_.end()) continue;
      for (const auto& [fig, v] : x->second)
        if (Touch(At(fig, v), q)) f(fig, v);
    }
  }
}

}  // namespace tresmont
