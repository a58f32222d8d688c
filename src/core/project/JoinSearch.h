#pragma once
// JoinSearch: the cheapest join candidate of one join variant, found without
// scanning every pair and identical to the full scan (CutPlanner's candidate
// functions), ties included.
//
//   JoinSearch s(w, JoinVariant::LargeGlobal, -1, members, joinedLog);
//   for (;;) { JoinCandidate c = s.Best(); if (!c.found()) break; join it;
//              joinedLog.push_back(c.t); }
//
// Targets only ever leave (they join) and sources only ever arrive (a joined
// target becomes a source), so every source keeps its cheapest target: a
// cached best stays exact while its target is unjoined, and one whose target
// has joined can only have grown dearer. A queue ordered like the full scan
// (cost, target, source, target vertex, source vertex) therefore yields the
// overall best once its head names an unjoined target; a stale head is
// recomputed and pushed back. A source's best is found in trees of target
// vertices, nearest nodes first, cut off by a lower bound of the cost at a
// distance (the weights only scale the squared distance by a known least
// factor: the least weight of the targets' vertices, known once the trees
// are built, since targets never arrive).
#include <algorithm>
#include <cstdint>
#include <queue>
#include <vector>

#include "geometry/figury.h"
#include "project/CutPlanner.h"
#include "project/VertexTree.h"

namespace tresmont {

class TMDIChild;
class tfigura;

enum class JoinVariant { Container, LargeContainer, Global, LargeGlobal };

class JoinSearch {
 public:
  // members: ascending figure indices that may ever be targets or sources
  // (container variants: C and the figures lying in it). container: C, or
  // -1 for the global variants. joinedLog: targets joined so far, in order;
  // what is appended after construction is read on the next Best().
  JoinSearch(const TMDIChild& w, JoinVariant v, int container, std::vector<int> members,
             const std::vector<int>& joinedLog);
  JoinCandidate Best();

 private:
  struct Cand {
    int64_t cost = INT64_MAX;
    int32_t t = -1, s = -1, tv = -1, sv = -1;  // t and s are local indices
  };
  struct After {  // priority: the head is the candidate the full scan keeps
    bool operator()(const Cand& a, const Cand& b) const;
  };
  struct Box {  // of a target's vertices as its candidates see them
    int32_t x0 = INT32_MAX, y0 = INT32_MAX, x1 = INT32_MIN, y1 = INT32_MIN;
    void Add(const TPoint& p) {
      x0 = std::min(x0, p.X), y0 = std::min(y0, p.Y), x1 = std::max(x1, p.X), y1 = std::max(y1, p.Y);
    }
    int64_t Distance2(const TPoint& q) const;  // the least squared distance of a vertex in it
  };
  struct From {  // a source vertex as the costs see it
    TPoint q;
    tpar sp;
    int32_t sv;
  };
  struct Bucket {
    VertexTree tree;
    int32_t level = 0;
    bool open = false;
    size_t dead = 0;
  };

  const tfigura& Fig(int local) const;
  bool Large() const { return v_ == JoinVariant::LargeContainer || v_ == JoinVariant::LargeGlobal; }
  bool Container() const { return v_ == JoinVariant::Container || v_ == JoinVariant::LargeContainer; }
  bool IsTarget(int local) const;
  bool IsSource(int local) const;
  bool PairAllowed(int s, int t) const;
  bool TargetVertex(const tfigura& f, size_t v) const;
  bool SourceVertex(const tfigura& f, size_t v) const;
  int TargetStep(const tfigura& f) const;
  int SourceStep(const tfigura& f) const;
  int32_t Shift(const tfigura& f, bool target) const;
  int Local(int figure) const;
  void AddTarget(int local);
  void AddSource(int local);
  void TargetJoined(int local);
  void Rebuild(Bucket& b);
  Cand BestFor(int s) const;
  int64_t Cost(int64_t d2, int32_t tw, const tpar& sp) const;  // tw: target weight, -1 not preferred
  int32_t SourceWeight(const tpar& sp) const;
  int64_t LeastCost(int64_t d2, int32_t sw) const;  // at d2, from sources weighing at least sw
  void ReadLog();

  const TMDIChild& w_;
  JoinVariant v_;
  int C_;
  std::vector<int> figs_;       // local -> figure
  std::vector<int32_t> dense_;  // figure -> local (-1 none) when members are dense
  const std::vector<int>& log_;
  size_t logRead_;
  int32_t minW_ = 10;               // the least weight of a target vertex (non-preferred: 10)
  mutable std::vector<From> from_;  // BestFor's source vertices, kept for their memory
  // What the pair rules read of a member, kept together for the searches'
  // sake; a search lasts while joins are appended, which change none of it.
  struct Facts {
    int32_t level = 0, lezyW = -1;
    bool open = false;
  };
  std::vector<Facts> facts_;
  std::vector<char> alive_;      // an unjoined target
  std::vector<int32_t> bucket_;  // target's bucket, -1 none
  std::vector<int32_t> nEntries_;
  std::vector<Box> boxes_;  // per target
  std::vector<Bucket> buckets_;
  std::priority_queue<Cand, std::vector<Cand>, After> queue_;
};

}  // namespace tresmont
