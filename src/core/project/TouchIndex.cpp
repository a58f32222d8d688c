#include "project/TouchIndex.h"

#include <cmath>

#include "project/okno_plt.h"

namespace tresmont {

TouchIndex::TouchIndex(const TMDIChild& w, double tol) : w_(w), tol_(tol) {
  // A cell at least as wide as the tolerance keeps touching points in
  // neighbouring cells; a huge tolerance simply makes few large cells.
  const double c = std::ceil(std::max(1.0, tol));
  cell_ = c > 1e12 ? int64_t(1e12) : int64_t(c);
  for (; indexed_ < w_.FigCount(); ++indexed_) {
    const auto& p = w_.Fig(indexed_).p;
    for (size_t v = 0; v < p.size(); ++v)
      sorted_.push_back({Key(CellOf(p[v].X), CellOf(p[v].Y)), indexed_, int32_t(v)});
  }
  std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
}

int64_t TouchIndex::CellOf(int32_t c) const {
  const int64_t v = c;
  return v >= 0 ? v / cell_ : -((-v + cell_ - 1) / cell_);
}

bool TouchIndex::Touch(const TPoint& a, const TPoint& b) const {
  return std::fabs(double(a.X) - b.X) <= tol_ && std::fabs(double(a.Y) - b.Y) <= tol_;
}

const TPoint& TouchIndex::At(int fig, int v) const {
  return w_.Fig(fig).p[size_t(v)];
}

void TouchIndex::Insert(int fig, int v) {
  const TPoint& p = At(fig, v);
  extra_[Key(CellOf(p.X), CellOf(p.Y))].push_back({fig, v});
}

void TouchIndex::Sync() {
  for (; indexed_ < w_.FigCount(); ++indexed_)
    for (size_t v = 0; v < w_.Fig(indexed_).p.size(); ++v) Insert(indexed_, int(v));
}

void TouchIndex::Moved(int fig, int v) {
  // The entry where the vertex was stays; it is only ever matched against
  // the vertex's current point.
  if (fig < indexed_) Insert(fig, v);
}

}  // namespace tresmont
