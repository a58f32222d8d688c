#pragma once
// TouchIndex: the vertices of a project's figures in a flat grid of square
// cells at least as wide as the joining tolerance, so that the vertices
// touching a point (x and y each within the tolerance) lie in the cells
// that the tolerance square around it reaches: at most 3 x 3, mostly one.
// Within a cell, vertices are ordered by figure, so a
// search skips a figure's own vertices and the figures it no longer needs.
// Figures appended later and vertices the plan moves go to a short list
// beside the grid; when that list grows, the grid is built again.
//
//   TouchIndex idx(w, tol);            // indexes every figure listed now
//   idx.Sync();                        // adds figures appended since
//   idx.TouchesOther(q, self);         // first answer only
//   idx.Touchers(fig);                 // figures touching fig, ascending
//   idx.FindTouch(child, parent, cv, pv);
//   idx.Moved(fig, v, was);            // after changing fig.p[v] from was
//
// Touching is always decided on the figures' current points; a moved vertex
// may be met twice (where it was indexed and where it is now).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;

class TouchIndex {
 public:
  TouchIndex(const TMDIChild& w, double tol);
  void Sync();
  void Moved(int fig, int v, const TPoint& was);

  // Whether a vertex of a figure other than self touches q.
  bool TouchesOther(const TPoint& q, int self) const;
  // The figures other than fig with a vertex touching a vertex of fig, in
  // ascending order. Kept until a move or an appended figure changes them.
  const std::vector<int32_t>& Touchers(int fig);
  // The first figure of Touchers(fig) for which joined(figure) is false.
  // Figures passed over stay passed over until ResetScans: joined must
  // stay true once it is true.
  template <class Joined>
  int FirstToucher(int fig, Joined joined);
  void ResetScans();
  // The touching pair of the plan's rule: the parent's last vertex that
  // touches some vertex of the child, and the child's last vertex touching
  // it. False when the figures do not touch.
  bool FindTouch(int child, int parent, int& childVertex, int& parentVertex) const;

 private:
  struct Entry {
    int32_t fig, v;
  };
  struct Toucher {
    std::vector<int32_t> figs;
    std::size_t scanned = 0;
    bool known = false;
  };
  void Build();
  int64_t CellX(int64_t x) const;
  int64_t CellY(int64_t y) const;
  bool Touch(const TPoint& a, const TPoint& b) const;
  const TPoint& At(int fig, int v) const;
  // Calls f(entry) for the entries of the cells around q whose cell does
  // not hold only figure skip (-1: none); f returns false to stop.
  template <class F>
  bool ForEachNear(const TPoint& q, int skip, F f) const;
  // Calls g(cell) for the grid cells that the tolerance square around q
  // reaches until g answers false; false then.
  template <class G>
  bool ForEachCellAround(const TPoint& q, G g) const;
  // The same for the entries of one figure.
  template <class F>
  void ForEachNearOf(const TPoint& q, int fig, F f) const;
  void Forget(const TPoint& q);  // drops the lists of figures touching q

  const TMDIChild& w_;
  double tol_;
  int64_t cell_ = 1;
  int64_t reach_ = 0;  // the tolerance rounded up: touching points lie within it
  int64_t minX_ = 0, minY_ = 0;
  int64_t gx_ = 0, gy_ = 0;
  int indexed_ = 0;
  std::vector<uint32_t> start_;  // per cell: first entry; entries by (cell, fig, v)
  std::vector<Entry> entries_;
  std::vector<Entry> extra_;  // appended or moved since the grid was built
  std::vector<Toucher> touchers_;
  std::vector<uint32_t> seen_;  // Touchers: figures met for the current one
  uint32_t seenNow_ = 0;
};

template <class G>
bool TouchIndex::ForEachCellAround(const TPoint& q, G g) const {
  // Only the cells that the square of the tolerance around q reaches: one
  // to three per axis, mostly one when the cells are wider than it.
  const int64_t i0 = std::max<int64_t>(CellX(int64_t(q.X) - reach_), 0);
  const int64_t i1 = std::min<int64_t>(CellX(int64_t(q.X) + reach_), gx_ - 1);
  const int64_t j0 = std::max<int64_t>(CellY(int64_t(q.Y) - reach_), 0);
  const int64_t j1 = std::min<int64_t>(CellY(int64_t(q.Y) + reach_), gy_ - 1);
  for (int64_t j = j0; j <= j1; ++j)
    for (int64_t i = i0; i <= i1; ++i)
      if (!g(std::size_t(j * gx_ + i))) return false;
  return true;
}

template <class F>
bool TouchIndex::ForEachNear(const TPoint& q, int skip, F f) const {
  const bool whole = ForEachCellAround(q, [&](std::size_t c) {
    const uint32_t b = start_[c], e = start_[c + 1];
    if (b == e || (entries_[b].fig == skip && entries_[e - 1].fig == skip)) return true;
    for (uint32_t k = b; k < e; ++k)
      if (!f(entries_[k])) return false;
    return true;
  });
  if (!whole) return false;
  for (const Entry& x : extra_)
    if (!f(x)) return false;
  return true;
}

template <class F>
void TouchIndex::ForEachNearOf(const TPoint& q, int fig, F f) const {
  ForEachCellAround(q, [&](std::size_t c) {
    uint32_t b = start_[c], e = start_[c + 1];
    if (b == e || fig < entries_[b].fig || fig > entries_[e - 1].fig) return true;
    // Entries of a cell are ordered by figure: find fig's run.
    while (b < e) {
      const uint32_t m = b + (e - b) / 2;
      if (entries_[m].fig < fig)
        b = m + 1;
      else
        e = m;
    }
    for (uint32_t k = b; k < start_[c + 1] && entries_[k].fig == fig; ++k) f(entries_[k]);
    return true;
  });
  for (const Entry& x : extra_)
    if (x.fig == fig) f(x);
}

template <class Joined>
int TouchIndex::FirstToucher(int fig, Joined joined) {
  const std::vector<int32_t>& t = Touchers(fig);
  std::size_t& k = touchers_[std::size_t(fig)].scanned;
  while (k < t.size() && joined(t[k])) ++k;
  return k < t.size() ? t[k] : -1;
}

}  // namespace tresmont
