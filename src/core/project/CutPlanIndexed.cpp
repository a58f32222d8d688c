// The steps of the cut plan that compare every figure with every other, done
// through indexes (boxes, touching vertices, centres) with the same results
// and in the same order as the plain scans in CutPlanner.cpp.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "geometry/matma.h"
#include "project/CutPlanner.h"
#include "project/TouchIndex.h"
#include "project/VertexTree.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

constexpr int64_t kMaxCellsPerBox = 64;

}  // namespace

// For every figure a, the closed figures b (ascending) it lies in. A box that
// holds a's box holds its lower-left corner, so each closed figure is listed
// in the grid cells its box covers (very large boxes in one extra list) and
// a looks only in the cell of its corner.
std::vector<std::vector<int>> CutPlanner::ContainersOf() const {
  const int n = N();
  std::vector<std::vector<int>> out(static_cast<size_t>(n));
  if (n == 0) return out;
  int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
  for (int i = 0; i < n; ++i) {
    x0 = std::min<int64_t>(x0, F(i).fig_pp.X);
    y0 = std::min<int64_t>(y0, F(i).fig_pp.Y);
    x1 = std::max<int64_t>(x1, F(i).fig_pk.X);
    y1 = std::max<int64_t>(y1, F(i).fig_pk.Y);
  }
  const double w = double(x1 - x0) + 1, h = double(y1 - y0) + 1;
  const double cell = std::max({std::sqrt(w * h / n), w / 2048, h / 2048, 1.0});
  const int64_t cs = int64_t(std::ceil(cell));
  const int64_t gx = std::min<int64_t>((x1 - x0) / cs + 1, 2049),
                gy = std::min<int64_t>((y1 - y0) / cs + 1, 2049);
  auto cx = [&](int64_t x) { return std::clamp<int64_t>((x - x0) / cs, 0, gx - 1); };
  auto cy = [&](int64_t y) { return std::clamp<int64_t>((y - y0) / cs, 0, gy - 1); };
  std::vector<std::vector<int>> cells(size_t(gx * gy));
  std::vector<int> big;
  for (int b = 0; b < n; ++b) {
    const tfigura& f = F(b);
    if (f.typ != 1 || f.p.empty()) continue;
    const int64_t i0 = cx(f.fig_pp.X), i1 = cx(f.fig_pk.X), j0 = cy(f.fig_pp.Y), j1 = cy(f.fig_pk.Y);
    if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMaxCellsPerBox) {
      big.push_back(b);
      continue;
    }
    for (int64_t j = j0; j <= j1; ++j)
      for (int64_t i = i0; i <= i1; ++i) cells[size_t(j * gx + i)].push_back(b);
  }
  for (int a = 0; a < n; ++a) {
    const tfigura& f = F(a);
    if (f.p.empty()) continue;
    auto& list = out[size_t(a)];
    for (const int b : cells[size_t(cy(f.fig_pp.Y) * gx + cx(f.fig_pp.X))])
      if (LiesIn(a, b)) list.push_back(b);
    for (const int b : big)
      if (LiesIn(a, b)) list.push_back(b);
    std::sort(list.begin(), list.end());
  }
  return out;
}

bool CutPlanner::TouchesOther(int i, const TPoint& q) const {
  if (touch_) return touch_->TouchesOther(q, i);
  for (int j = 0; j < N(); ++j) {
    if (j == i) continue;
    for (const TPoint& r : F(j).p)
      if (Touch(q, r)) return true;
  }
  return false;
}

// The lowest unjoined figure with a vertex touching a vertex of figure i.
// Figures only ever join while touches propagate, so each figure's list of
// touching figures is walked once per propagation.
int CutPlanner::FirstTouchingUnjoined(int i) const {
  return touch_->FirstToucher(i, [&](int k) { return F(k).stat == 0; });
}

void CutPlanner::TouchingLinksIndexed() {
  touch_->Sync();
  const int s = w_.fig_start;
  // Linking may move a vertex of the start figure (a generated stub snaps
  // onto the figure it touches): then the figures touching it are found anew.
  int from = 0;
  for (bool again = true; again;) {
    again = false;
    const std::vector<int32_t> cand = touch_->Touchers(s);
    for (const int i : cand) {
      if (i < from) continue;
      int cv = 0, pv = 0;
      if (F(i).stat == 0 || !touch_->FindTouch(i, s, cv, pv)) continue;
      const TPoint was = F(s).p[size_t(pv)];
      LinkTouching(i, s, cv, pv);
      if (F(s).p[size_t(pv)] != was) {
        from = i + 1;
        again = true;
        break;
      }
    }
  }
  TouchPropagation();
}

void CutPlanner::TouchPropagationIndexed() {
  touch_->Sync();
  touch_->ResetScans();
  // Joined figures still to be tried as sources, in list order.
  std::set<int> active;
  for (int i = 0; i < N(); ++i) {
    F(i).pomoc = 1;
    if (F(i).stat == 0) active.insert(i);
  }
  bool linked = true;
  while (linked) {
    linked = false;
    int cursor = 0;
    for (auto it = active.lower_bound(cursor); it != active.end(); it = active.lower_bound(cursor)) {
      const int i = *it;
      const int k = FirstTouchingUnjoined(i);
      if (k < 0) {
        F(i).pomoc = 0;
        active.erase(it);
        cursor = i + 1;
        continue;
      }
      int cv = 0, pv = 0;
      touch_->FindTouch(k, i, cv, pv);
      LinkTouching(k, i, cv, pv);
      active.insert(k);
      linked = true;
      if (k < 2) break;  // a new pass begins
      cursor = k;        // k is the next source
    }
  }
}

// The 22 nearest figures by centre distance, by nearest-first searches over
// the centres of each level. Figures of lower levels and those lying directly
// in this one carry a penalty; they are looked at only when the others do
// not fill the list with keys below it.
void CutPlanner::NeighbourListsIndexed() {
  const int n = N();
  std::map<int32_t, std::vector<VertexEntry>> atLevel;
  std::vector<std::vector<int>> inside(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const tfigura& f = F(i);
    // The entry carries what a key needs, so that a search reads no figure.
    atLevel[f.poziom].push_back({f.cent.X, f.cent.Y, i, f.lezy_w, 0});
    if (f.lezy_w >= 0 && f.lezy_w < n) inside[size_t(f.lezy_w)].push_back(i);
  }
  std::map<int32_t, VertexTree> trees;
  for (auto& [level, entries] : atLevel) trees[level].Build(std::move(entries));

  struct Key {
    int64_t key;
    int idx;
    bool operator<(const Key& o) const { return key != o.key ? key < o.key : idx < o.idx; }
  };
  std::vector<Key> best;  // max-heap of the best kNeighbours so far
  for (int i = 0; i < n; ++i) {
    tfigura& f = F(i);
    best.clear();
    auto offer = [&](Key k) {
      if (best.size() < kNeighbours) {
        best.push_back(k);
        std::push_heap(best.begin(), best.end());
      } else if (k < best.front()) {
        std::pop_heap(best.begin(), best.end());
        best.back() = k;
        std::push_heap(best.begin(), best.end());
      }
    };
    auto bound = [&] { return best.size() < kNeighbours ? INT64_MAX : best.front().key; };
    auto keyAt = [&](const TPoint& cent, int32_t level, int32_t lezyW) {
      int64_t k = Round64(Odleglosc(f.cent, cent));
      if (level < f.poziom) k += kLevelPenalty;
      if (lezyW == i) k += kLevelPenalty;
      return k;
    };
    auto keyOf = [&](int j) { return keyAt(F(j).cent, F(j).poziom, F(j).lezy_w); };
    // The rounded distance is at least the floor of the least distance - 1.
    auto lbAt = [](int64_t penalty) {
      return [penalty](int64_t d2) { return (d2 <= 0 ? 0 : int64_t(std::sqrt(double(d2))) - 1) + penalty; };
    };
    // Plain names, not structured bindings: the lambdas below capture the level.
    for (const auto& levelTree : trees) {
      const int32_t level = levelTree.first;
      const auto& tree = levelTree.second;
      if (level < f.poziom) continue;
      tree.Search(f.cent.X, f.cent.Y, lbAt(0), bound, [&](const VertexEntry& e) {
        if (e.v != i) offer({keyAt({e.x, e.y}, level, e.v), e.fig});
      });
    }
    if (best.size() < kNeighbours || best.front().key >= kLevelPenalty) {
      for (const auto& levelTree : trees) {
        const int32_t level = levelTree.first;
        const auto& tree = levelTree.second;
        if (level >= f.poziom) continue;
        tree.Search(f.cent.X, f.cent.Y, lbAt(kLevelPenalty), bound, [&](const VertexEntry& e) {
          offer({keyAt({e.x, e.y}, level, e.v), e.fig});
        });
      }
      for (const int j : inside[size_t(i)])
        if (F(j).poziom >= f.poziom) offer({keyOf(j), j});
    }
    std::sort(best.begin(), best.end());
    f.tab_naj.resize(best.size());
    for (size_t k = 0; k < best.size(); ++k) f.tab_naj[k] = best[k].idx;
  }
}

}  // namespace tresmont
