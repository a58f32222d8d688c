#pragma once
// VertexTree: a k-d tree over figure vertices for cheapest-first searches
// with a cost bound. Built once; a figure whose entries die is removed
// (searches no longer enter parts of the tree that hold only removed
// entries, though a leaf may still show one), and the caller builds the tree
// again from the survivors when they become few.
//
//   VertexTree t;  t.Build(entries);
//   t.Search(qx, qy, lb, bound, visit);
//   t.RemoveFigure(fig);
//
// Search visits every entry in a node whose box can still hold something
// not dearer than bound(): lb maps a squared distance to the least cost a
// vertex at that distance can have, and must never decrease as the
// distance grows. Nodes are split at the median of their longer side, so a
// search costs about the logarithm of the entries plus those it visits,
// however unevenly the vertices lie (dense figures far apart, long gaps).
// The order of the visits is not part of the contract: callers keep the
// best by a total order.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace tresmont {

struct VertexEntry {
  int32_t x = 0, y = 0;  // the point as costs see it
  int32_t fig = 0;       // local figure index of the search that owns the tree
  int32_t v = 0;         // vertex index in the figure
  int32_t w = -1;        // entry weight wspx when preferred, -1 otherwise
};

class VertexTree {
 public:
  void Build(std::vector<VertexEntry> entries);
  size_t size() const { return entries_.size(); }
  void RemoveFigure(int32_t fig);
  const std::vector<VertexEntry>& entries() const { return entries_; }

  template <class Lb, class Bound, class Visit>
  void Search(int64_t qx, int64_t qy, Lb lb, Bound bound, Visit visit) const {
    SearchBox(qx, qy, qx, qy, lb, bound, visit);
  }
  // As Search, for queries from anywhere in the box (x0, y0)-(x1, y1): lb
  // gets the least squared distance between the box and a node's box.
  template <class Lb, class Bound, class Visit>
  void SearchBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Lb lb, Bound bound, Visit visit) const;

 private:
  struct Node {
    int32_t x0, y0, x1, y1;  // box of the node's entries
    uint32_t begin, end;     // its entries
    int32_t left = -1, right = -1;
    int32_t parent = -1;
    uint32_t alive = 0;  // entries not removed
  };
  int32_t Make(uint32_t begin, uint32_t end);
  static int64_t Sq(int64_t d) {
    return d > 3037000499 ? INT64_MAX / 2 : d * d;  // saturates
  }
  static int64_t Distance2(const Node& n, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    const int64_t dx = x1 < n.x0 ? n.x0 - x1 : (x0 > n.x1 ? x0 - n.x1 : 0);
    const int64_t dy = y1 < n.y0 ? n.y0 - y1 : (y0 > n.y1 ? y0 - n.y1 : 0);
    return std::min<int64_t>(Sq(dx) + Sq(dy), INT64_MAX - 1);
  }

  std::vector<VertexEntry> entries_;
  std::vector<Node> nodes_;
  std::vector<int32_t> leafOf_;     // per entry: its leaf
  std::vector<uint32_t> figStart_;  // per figure: its entries in figEntries_
  std::vector<uint32_t> figEntries_;
  std::vector<char> removed_;
};

template <class Lb, class Bound, class Visit>
void VertexTree::SearchBox(int64_t x0, int64_t y0, int64_t x1, int64_t y1, Lb lb, Bound bound,
                           Visit visit) const {
  if (nodes_.empty()) return;
  // Depth-first, the nearer child first; a node is skipped when its box
  // is out of reach of the bound at the time it is taken.
  int32_t stack[128];
  int sp = 0;
  stack[sp++] = 0;
  while (sp > 0) {
    const Node& n = nodes_[size_t(stack[--sp])];
    if (n.alive == 0 || lb(Distance2(n, x0, y0, x1, y1)) > bound()) continue;
    if (n.left < 0) {
      for (uint32_t k = n.begin; k < n.end; ++k) visit(entries_[k]);
      continue;
    }
    const bool leftFirst = Distance2(nodes_[size_t(n.left)], x0, y0, x1, y1) <=
                           Distance2(nodes_[size_t(n.right)], x0, y0, x1, y1);
    stack[sp++] = leftFirst ? n.right : n.left;
    stack[sp++] = leftFirst ? n.left : n.right;
  }
}

}  // namespace tresmont
