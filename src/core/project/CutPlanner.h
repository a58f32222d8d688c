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
#include <cstddef>
#include <cstdint>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;
class tfigura;
class EventPump;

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

class CutPlanner {
 public:
  CutPlanner(TMDIChild& w, EventPump* pump);
  CutPlanOutcome Run();

  // Candidate searches, one per join variant; C is the container.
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
  void PushLevelDown(int a);
  bool LiesIn(int a, int b) const;
  void StartAndOutline();
  void AddFrame();
  void AddStub();
  void StartFigureState();
  void LinkTouching(int child, int parent, int childVertex, int parentVertex);
  bool FindTouch(int child, int parent, int& childVertex, int& parentVertex) const;
  void TouchingLinks();
  void TouchPropagation();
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

  TMDIChild& w_;
  EventPump* pump_;
  double tol_;
  bool large_ = false;
};

// Squared distance scaled by a vertex weight: × wspx div 10 for a
// preferred vertex, unchanged otherwise.
int64_t Weighted(int64_t cost, bool pref, int32_t wspx);
// Every n-th vertex is sampled: n = max(1, round((count - 1) / 250)).
int SampleStep(std::size_t count);
// The previous vertex when join ends step back: before vertex 0 comes the
// second-to-last.
int PrevVertex(int v, std::size_t count);
// Edges of f crossed by the segment a-b, leaving out the two edges at
// vertex fv; stops at the first when firstOnly.
int EdgeCrossings(const tfigura& f, int fv, const TPoint& a, const TPoint& b, bool firstOnly);

}  // namespace tresmont
