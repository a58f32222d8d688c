#pragma once
// CutPlanner: builds the cut plan of one project (TMDIChild::ciecie). It
// turns the loose figures into a tree rooted at the start figure: every
// other figure gets the figure it is entered from (z), the parent's vertex
// where the path leaves it (from) and its own entry vertex (entry). Where
// figures do not touch, short straight joins (open, pen 3, orginal false)
// are appended, chosen greedily by a weighted squared distance.
//
//   CutPlanner plan(prj, pump);   // pump may be null: no abort
//   CutPlanOutcome r = plan.Run();
//
// Costs are 64-bit integers; a candidate replaces the best one only when it
// is strictly cheaper, so ties keep the first candidate in the order target
// figure, source figure, target vertex, source vertex.
//
// Run finds candidates, containers, touching figures and neighbours through
// indexes (JoinSearch, TouchIndex, VertexTree; docs/cut-plan.md); with
// CutPlanOptions::reference every step scans all pairs instead. Both give
// the same plan.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;
class tfigura;
class EventPump;
class TouchIndex;

// How many nearest figures a figure keeps as its neighbours in large
// projects, and what a neighbour's distance gains when it lies on an outer
// level or inside the figure (so such figures come last).
inline constexpr size_t kNeighbours = 22;
inline constexpr int64_t kLevelPenalty = 500000000;

enum class CutPlanOutcome {
  Complete,    // every figure joined, polaczony true
  Touching,    // every figure joined by touching alone (polaczony unchanged)
  Aborted,     // a key press or left click stopped it
  Unjoinable,  // some figures have no admissible join; they stay unjoined
};

// One join candidate: target figure and vertex, source figure and vertex.
struct JoinCandidate {
  int t = -1, tv = -1, s = -1, sv = -1;
  int64_t cost = INT64_MAX;
  bool found() const { return t >= 0; }
};

struct CutPlanOptions {
  // Every step scans all pairs of figures and vertices as the plan is
  // defined, without indexes: the yardstick tests and benchmarks hold the
  // indexed searches against. Plans are identical either way.
  bool reference = false;
};

class CutPlanner {
 public:
  CutPlanner(TMDIChild& w, EventPump* pump, CutPlanOptions options = {});
  ~CutPlanner();
  CutPlanOutcome Run();

  // Candidate searches, one per join variant, scanning every pair; C is the
  // container. Run uses them with the reference option, JoinSearch otherwise.
  JoinCandidate FirstJoinCandidate() const;
  JoinCandidate ContainerCandidate(int C) const;
  JoinCandidate LargeContainerCandidate(int C) const;
  JoinCandidate GlobalCandidate() const;
  JoinCandidate LargeGlobalCandidate() const;

  // Appends the join of c (after stepping its ends back until it crosses
  // neither figure) and links the target through it. level < 0: the deeper
  // of the two figures' levels. lezyW: lezy_w of the join.
  void MakeJoin(JoinCandidate c, int lezyW, int level);

  bool Touch(const TPoint& a, const TPoint& b) const;
  int UnjoinedCount() const;

 private:
  tfigura& F(int i) const;
  int N() const;
  void TurnAngles();
  void Nesting();
  void PushLevelDown(int a, const std::vector<std::vector<int>>* inside);
  std::vector<std::vector<int>> ContainersOf() const;  // indexed: the b each a lies in
  bool LiesIn(int a, int b) const;
  void StartAndOutline();
  void AddFrame();
  void AddStub();
  void StartFigureState();
  void LinkTouching(int child, int parent, int childVertex, int parentVertex);
  bool FindTouch(int child, int parent, int& childVertex, int& parentVertex) const;
  void TouchingLinks();
  void TouchPropagation();
  bool UseTouchIndex();  // creates it on first use; false for the reference
  void TouchingLinksIndexed();
  void TouchPropagationIndexed();
  int FirstTouchingUnjoined(int i) const;
  bool TouchesOther(int i, const TPoint& q) const;
  void NeighbourListsIndexed();
  void EntryWeights();
  void NeighbourLists();
  bool FirstJoinWanted() const;
  void FirstJoin();
  bool ContainerJoins();  // false when aborted
  CutPlanOutcome GlobalJoins();
  void FixOpenStartEntry();
  void Finish();
  void ShowProgress();
  bool AbortRequested();
  int NearestVertexTo(const tfigura& f, const TPoint& q) const;

  void SetStat(tfigura& f, uint8_t stat);
  void ResetGenerated(tfigura& f);

  TMDIChild& w_;
  EventPump* pump_;
  CutPlanOptions opt_;
  std::unique_ptr<TouchIndex> touch_;  // indexed runs only
  std::vector<uint32_t> stamp_;        // PushLevelDown: figures met in this step
  uint32_t stampNow_ = 0;
  double tol_;
  bool large_ = false;
  int unjoined_ = 0;            // figures with stat non-zero
  std::vector<int> joinedLog_;  // targets of joins, in order (read by JoinSearch)
};

// Squared distance scaled by a vertex weight: × wspx div 10 for a
// preferred vertex, unchanged otherwise.
// (Inline: the join searches cost millions of pairs.)
inline int64_t SaturatedCost(__int128 v) {
  return v > INT64_MAX ? INT64_MAX : int64_t(v);
}
inline int64_t Weighted(int64_t cost, bool pref, int32_t wspx) {
  return pref ? SaturatedCost(__int128(cost) * wspx / 10) : cost;
}
// The large variants' costs: squared distance × 5 div 10 × 5 div 10, and
// squared distance × wspx of both ends (saturated).
inline int64_t LargeContainerCost(int64_t d2) {
  return int64_t(__int128(d2) * 5 / 10 * 5 / 10);
}
inline int64_t LargeGlobalCost(int64_t d2, int32_t wt, int32_t ws) {
  return SaturatedCost(__int128(d2) * wt * ws);
}
// Whether figure t is among the neighbours of s (large projects).
bool InNeighbours(const tfigura& s, int t);
// A vertex moved by `by` on both axes (container joins keep levels apart).
TPoint ShiftedBy(const TPoint& p, int32_t by);

// The turn angle at every vertex of f into fresh plan values (pref false):
// a closed figure's ends turn towards each other, an open one's ends count
// as right angles.
void TurnAngles(tfigura& f);
// Every n-th vertex is sampled: n = max(1, round((count - 1) / 250)).
int SampleStep(std::size_t count);
// The previous vertex when join ends step back: before vertex 0 comes the
// second-to-last.
int PrevVertex(int v, std::size_t count);
// Edges of f crossed by the segment a-b, leaving out the two edges at
// vertex fv; stops at the first when firstOnly.
int EdgeCrossings(const tfigura& f, int fv, const TPoint& a, const TPoint& b, bool firstOnly);

}  // namespace tresmont
