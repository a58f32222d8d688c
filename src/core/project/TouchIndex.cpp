#include "project/TouchIndex.h"

#include <algorithm>
#include <cmath>

#include "geometry/matma.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// Appended or moved vertices kept beside the grid before it is built again.
constexpr size_t kMaxExtra = 32;
// The grid has at most about this many cells per indexed vertex.
constexpr double kCellsPerVertex = 0.5;

}  // namespace

TouchIndex::TouchIndex(const TMDIChild& w, double tol)
    : w_(w), tol_(tol), reach_(tol > 0 ? int64_t(std::min(std::ceil(tol), 1.0e12)) : 0) {
  Build();
}

int64_t TouchIndex::CellX(int64_t x) const {
  return FloorDiv(x - minX_, cell_);
}

int64_t TouchIndex::CellY(int64_t y) const {
  return FloorDiv(y - minY_, cell_);
}

bool TouchIndex::Touch(const TPoint& a, const TPoint& b) const {
  return std::fabs(double(a.X) - b.X) <= tol_ && std::fabs(double(a.Y) - b.Y) <= tol_;
}

const TPoint& TouchIndex::At(int fig, int v) const {
  return w_.Fig(fig).p[size_t(v)];
}

// Every vertex of every listed figure, at its current point. Cells are at
// least as wide as the tolerance (touching vertices lie in neighbouring
// cells) and wide enough that the grid stays below the number of vertices:
// with millions of vertices the grid's memory, not the scan of a cell,
// is what costs.
void TouchIndex::Build() {
  indexed_ = w_.FigCount();
  extra_.clear();
  size_t n = 0;
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  for (int f = 0; f < indexed_; ++f)
    for (const TPoint& q : w_.Fig(f).p) {
      ++n;
      x0 = std::min<int64_t>(x0, q.X);
      y0 = std::min<int64_t>(y0, q.Y);
      x1 = std::max<int64_t>(x1, q.X);
      y1 = std::max<int64_t>(y1, q.Y);
    }
  if (n == 0) x0 = y0 = x1 = y1 = 0;
  const double w = double(x1 - x0) + 1, h = double(y1 - y0) + 1;
  const double cells = kCellsPerVertex * double(n) + 1024;
  const double c = std::max({std::ceil(tol_), 1.0, std::ceil(std::sqrt(w * h / cells)), std::ceil(w / cells),
                             std::ceil(h / cells)});
  cell_ = c > 1e12 ? int64_t(1e12) : int64_t(c);
  minX_ = x0;
  minY_ = y0;
  gx_ = (x1 - x0) / cell_ + 1;
  gy_ = (y1 - y0) / cell_ + 1;

  // Counting sort by cell; figures and vertices go in ascending order, so
  // each cell's entries come out ordered by (figure, vertex).
  // The cell starts serve as fill positions and are shifted back after, so
  // that a project of millions of vertices touches no second array.
  start_.assign(size_t(gx_ * gy_) + 1, 0);
  auto cellOf = [&](const TPoint& q) { return size_t(CellY(q.Y) * gx_ + CellX(q.X)); };
  for (int f = 0; f < indexed_; ++f)
    for (const TPoint& q : w_.Fig(f).p) ++start_[cellOf(q) + 1];
  for (size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
  entries_.resize(n);
  for (int f = 0; f < indexed_; ++f) {
    const auto& p = w_.Fig(f).p;
    for (size_t v = 0; v < p.size(); ++v) entries_[start_[cellOf(p[v])]++] = {f, int32_t(v)};
  }
  for (size_t k = start_.size() - 1; k > 0; --k) start_[k] = start_[k - 1];
  start_[0] = 0;
  touchers_.resize(size_t(indexed_));
}

void TouchIndex::Forget(const TPoint& q) {
  ForEachNear(q, -1, [&](const Entry& e) {
    if (size_t(e.fig) < touchers_.size() && Touch(At(e.fig, e.v), q)) touchers_[size_t(e.fig)].known = false;
    return true;
  });
}

void TouchIndex::Sync() {
  const int n = w_.FigCount();
  if (n == indexed_) return;
  size_t added = 0;
  for (int f = indexed_; f < n; ++f) added += w_.Fig(f).p.size();
  touchers_.resize(size_t(n));
  // The figures the new ones touch list them from now on.
  const int first = indexed_;
  if (extra_.size() + added > kMaxExtra) {
    Build();
  } else {
    for (int f = indexed_; f < n; ++f)
      for (size_t v = 0; v < w_.Fig(f).p.size(); ++v) extra_.push_back({f, int32_t(v)});
    indexed_ = n;
  }
  for (int f = first; f < n; ++f)
    for (const TPoint& q : w_.Fig(f).p) Forget(q);
}

void TouchIndex::Moved(int fig, int v, const TPoint& was) {
  if (fig >= indexed_) return;  // indexed with its current points at Sync
  // The entry where the vertex was stays; it is only ever matched against
  // the vertex's current point.
  if (extra_.size() + 1 > kMaxExtra)
    Build();
  else
    extra_.push_back({fig, int32_t(v)});
  touchers_[size_t(fig)].known = false;
  Forget(was);
  Forget(At(fig, v));
}

bool TouchIndex::TouchesOther(const TPoint& q, int self) const {
  return !ForEachNear(q, self, [&](const Entry& e) { return e.fig == self || !Touch(At(e.fig, e.v), q); });
}

const std::vector<int32_t>& TouchIndex::Touchers(int fig) {
  Toucher& t = touchers_[size_t(fig)];
  if (t.known) return t.figs;
  t.known = true;
  t.scanned = 0;
  t.figs.clear();
  seen_.resize(touchers_.size(), 0);
  if (++seenNow_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seenNow_ = 1;
  }
  seen_[size_t(fig)] = seenNow_;
  for (const TPoint& q : w_.Fig(fig).p) {
    ForEachNear(q, fig, [&](const Entry& e) {
      uint32_t& s = seen_[size_t(e.fig)];
      if (s != seenNow_ && Touch(At(e.fig, e.v), q)) {
        s = seenNow_;
        t.figs.push_back(e.fig);
      }
      return true;
    });
  }
  std::sort(t.figs.begin(), t.figs.end());
  return t.figs;
}

void TouchIndex::ResetScans() {
  for (Toucher& t : touchers_) t.scanned = 0;
}

bool TouchIndex::FindTouch(int child, int parent, int& childVertex, int& parentVertex) const {
  const auto& c = w_.Fig(child).p;
  const auto& p = w_.Fig(parent).p;
  int pv = -1;
  if (c.size() <= p.size()) {
    // Every parent vertex touching some child vertex; the last one wins.
    for (const TPoint& q : c)
      ForEachNearOf(q, parent, [&](const Entry& e) {
        if (e.v > pv && Touch(At(parent, e.v), q)) pv = e.v;
      });
  } else {
    for (int k = int(p.size()) - 1; k >= 0 && pv < 0; --k) {
      bool hit = false;
      ForEachNearOf(p[size_t(k)], child,
                    [&](const Entry& e) { hit = hit || Touch(At(child, e.v), p[size_t(k)]); });
      if (hit) pv = k;
    }
  }
  if (pv < 0) return false;
  int cv = -1;
  const TPoint& q = p[size_t(pv)];
  ForEachNearOf(q, child, [&](const Entry& e) {
    if (e.v > cv && Touch(At(child, e.v), q)) cv = e.v;
  });
  childVertex = cv;
  parentVertex = pv;
  return cv >= 0;
}

}  // namespace tresmont
