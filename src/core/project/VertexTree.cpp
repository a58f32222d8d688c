/*
 * Build moves the entries into a k-d tree: Make splits them recursively at the median and records
 * each entry's leaf. Build then indexes each figure's entries by their positions after that
 * reordering. RemoveFigure walks from each of the figure's leaves up to the root and lowers every
 * node's alive count. SearchBox skips a node once its count is zero, while the removed entries
 * stay in their leaves.
 */
#include "project/VertexTree.h"

namespace tresmont {

namespace {

constexpr uint32_t kLeafSize = 8;

}  // namespace

void VertexTree::Build(std::vector<VertexEntry> entries) {
  entries_ = std::move(entries);
  nodes_.clear();
  leafOf_.assign(entries_.size(), -1);
  figStart_.clear();
  figEntries_.clear();
  removed_.clear();
  if (entries_.empty()) return;
  nodes_.reserve(2 * (entries_.size() / kLeafSize) + 1);
  Make(0, uint32_t(entries_.size()));
  // Each figure's entries, for removing it.
  int32_t maxFig = 0;
  for (const VertexEntry& e : entries_) maxFig = std::max(maxFig, e.fig);
  // Two extra counters let figure f's entries run from figStart_[f] to figStart_[f + 1] in
  // figEntries_.
  figStart_.assign(size_t(maxFig) + 2, 0);
  removed_.assign(size_t(maxFig) + 1, 0);
  for (const VertexEntry& e : entries_) ++figStart_[size_t(e.fig) + 1];
  for (size_t f = 1; f < figStart_.size(); ++f) figStart_[f] += figStart_[f - 1];
  figEntries_.resize(entries_.size());
  std::vector<uint32_t> fill(figStart_.begin(), figStart_.end() - 1);
  for (uint32_t k = 0; k < entries_.size(); ++k) figEntries_[fill[size_t(entries_[k].fig)]++] = k;
}

void VertexTree::RemoveFigure(int32_t fig) {
  // A repeated or out-of-range removal does nothing, so no figure lowers the alive counts twice.
  if (fig < 0 || size_t(fig) + 1 >= figStart_.size() || removed_[size_t(fig)]) return;
  removed_[size_t(fig)] = 1;
  for (uint32_t i = figStart_[size_t(fig)]; i < figStart_[size_t(fig) + 1]; ++i)
    for (int32_t n = leafOf_[figEntries_[i]]; n >= 0; n = nodes_[size_t(n)].parent) --nodes_[size_t(n)].alive;
}

// Halving the entries at every level keeps the depth below 40 for any
// number of entries that fits the index type: the search's stack suffices.
int32_t VertexTree::Make(uint32_t begin, uint32_t end) {
  // The box starts at the first entry, so Make needs begin < end. Build calls it only on a
  // non-empty range, and any range that is split has at least nine entries, so both halves are
  // non-empty.
  Node n{entries_[begin].x, entries_[begin].y, entries_[begin].x, entries_[begin].y, begin, end};
  for (uint32_t k = begin + 1; k < end; ++k) {
    n.x0 = std::min(n.x0, entries_[k].x);
    n.y0 = std::min(n.y0, entries_[k].y);
    n.x1 = std::max(n.x1, entries_[k].x);
    n.y1 = std::max(n.y1, entries_[k].y);
  }
  n.alive = end - begin;
  const int32_t self = int32_t(nodes_.size());
  nodes_.push_back(n);
  // A range of at most eight entries becomes a leaf; 20 entries, for example, split into 10 and
  // 10, and each of those into two leaves of 5.
  if (end - begin <= kLeafSize) {
    for (uint32_t k = begin; k < end; ++k) leafOf_[k] = self;
    return self;
  }
  const uint32_t mid = begin + (end - begin) / 2;
  // The split goes across the longer side of the box, with x on a tie; the widths are taken in 64
  // bits so they cannot overflow.
  const bool byX = int64_t(n.x1) - n.x0 >= int64_t(n.y1) - n.y0;
  // nth_element places the median at mid, with nothing larger before it and nothing smaller after
  // it. The order inside each half is left unspecified.
  std::nth_element(entries_.begin() + begin, entries_.begin() + mid, entries_.begin() + end,
                   [byX](const VertexEntry& a, const VertexEntry& b) { return byX ? a.x < b.x : a.y < b.y; });
  const int32_t left = Make(begin, mid);
  const int32_t right = Make(mid, end);
  nodes_[size_t(self)].left = left;
  nodes_[size_t(self)].right = right;
  nodes_[size_t(left)].parent = self;
  nodes_[size_t(right)].parent = self;
  return self;
}

}  // namespace tresmont
