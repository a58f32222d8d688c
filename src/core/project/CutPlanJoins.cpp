// Join candidates of the cut plan and the making of a join. Every search
// scans targets, sources, target vertices and source vertices in ascending
// order and keeps a candidate only when it is strictly cheaper.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "geometry/matma.h"
#include "project/CutPlanner.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// Target number of steps per figure for a sampled scan. SampleStep divides a figure's last vertex
// index by this, so a long figure has about kSampling + 1 of its vertices visited and a short one
// has every vertex visited.
constexpr int kSampling = 250;

// Replaces best only on a strictly lower cost, so among equal costs the first candidate met in the
// caller's loop order stays.
void Consider(JoinCandidate& best, int t, int tv, int s, int sv, int64_t cost) {
  if (cost < best.cost) best = {t, tv, s, sv, cost};
}

}  // namespace

// Linear search of S's tab_naj for t. An empty list never matches, which leaves only the
// open-figure exceptions in the large searches.
bool InNeighbours(const tfigura& s, int t) {
  return std::find(s.tab_naj.begin(), s.tab_naj.end(), t) != s.tab_naj.end();
}

// Adds by to both coordinates in 64 bits and clamps back to int32, so a point at INT32_MAX shifted
// by 2 stays at INT32_MAX instead of wrapping.
TPoint ShiftedBy(const TPoint& p, int32_t by) {
  return {int32_t(std::clamp<int64_t>(int64_t(p.X) + by, INT32_MIN, INT32_MAX)),
          int32_t(std::clamp<int64_t>(int64_t(p.Y) + by, INT32_MIN, INT32_MAX))};
}

// Step for a sampled vertex scan. Count 0 returns 1 before count - 1 could wrap. Example: 1001
// vertices give 1000 / 250 = 4, so vertices 0, 4, ..., 1000 are visited. 200 vertices give 0.796,
// which rounds to 1, and the max keeps the step at least 1.
int SampleStep(size_t count) {
  if (count == 0) return 1;
  return std::max(1, int(RoundHalfEven(double(count - 1) / kSampling)));
}

// Steps back one vertex. Vertex 0 wraps to count - 2, skipping the last point in the same way
// TurnAngles takes p[n - 2] before vertex 0. Counts 0 and 1 give 0.
int PrevVertex(int v, size_t count) {
  if (v > 0) return v - 1;
  return std::max(0, int(count) - 2);
}

// Counts the edges of f that OdcinkiPrzecinajaSie reports against a-b, skipping the two edges that
// meet at fv, where the join itself starts. With firstOnly it returns 1 at the first hit. A closed
// figure (typ 1) also has its closing edge, from the last point to the first, tested.
int EdgeCrossings(const tfigura& f, int fv, const TPoint& a, const TPoint& b, bool firstOnly) {
  const size_t n = f.p.size();
  int count = 0;
  for (size_t k = 0; k + 1 < n; ++k) {
    if (int(k) == fv || int(k) + 1 == fv) continue;
    if (OdcinkiPrzecinajaSie(a, b, f.p[k], f.p[k + 1])) {
      ++count;
      if (firstOnly) return count;
    }
  }
  if (f.typ == 1 && n >= 2 && OdcinkiPrzecinajaSie(a, b, f.p[n - 1], f.p[0])) ++count;
  return count;
}

// Join from the start figure. The source is fixed at its vertex nearest w_.pp. Every vertex of
// each unjoined figure below level 2 is tried as the target, unsampled, with the cost weighted by
// the pref and wspx of both ends. An empty start figure returns the default candidate.
JoinCandidate CutPlanner::FirstJoinCandidate() const {
  JoinCandidate best;
  const int s = w_.fig_start;
  const tfigura& S = F(s);
  if (S.p.empty()) return best;
  const int sv = NearestVertexTo(S, w_.pp);
  const TPoint& sp = S.p[size_t(sv)];
  const tpar& spar = S.par[size_t(sv)];
  for (int t = 0; t < N(); ++t) {
    const tfigura& T = F(t);
    // stat 0 marks a figure already joined; only figures at levels 0 and 1 are targets here.
    if (T.stat == 0 || T.poziom >= 2) continue;
    for (size_t tv = 0; tv < T.p.size(); ++tv) {
      int64_t cost = KwadratOdleglosci(T.p[tv], sp);
      cost = Weighted(cost, T.par[tv].pref, T.par[tv].wspx);
      cost = Weighted(cost, spar.pref, spar.wspx);
      Consider(best, t, int(tv), s, sv, cost);
    }
  }
  return best;
}

// Cheapest join inside container C. Targets are unjoined figures lying directly in C without werr.
// Sources are joined original figures lying in C, or C itself. Both are scanned with SampleStep
// steps.
JoinCandidate CutPlanner::ContainerCandidate(int C) const {
  JoinCandidate best;
  for (int t = 0; t < N(); ++t) {
    const tfigura& T = F(t);
    if (T.stat == 0 || T.lezy_w != C || T.werr) continue;
    const int tn = SampleStep(T.p.size());
    // The shifts depend on level parity and move only the points compared, not the recorded
    // indices. Coincident vertices of an even target (+2) and an odd source (-1) end up 3 apart on
    // each axis; those of an even target and an even source end up 1 apart.
    const int32_t tShift = (T.poziom & 1) ? -2 : 2;
    for (int s = 0; s < N(); ++s) {
      const tfigura& S = F(s);
      if (!S.orginal || !((S.lezy_w == C && S.stat == 0) || s == C)) continue;
      const int sn = SampleStep(S.p.size());
      const int32_t sShift = (S.poziom & 1) ? -1 : 1;
      for (size_t tv = 0; tv < T.p.size(); tv += size_t(tn)) {
        const TPoint tp = ShiftedBy(T.p[tv], tShift);
        for (size_t sv = 0; sv < S.p.size(); sv += size_t(sn)) {
          int64_t cost = KwadratOdleglosci(tp, ShiftedBy(S.p[sv], sShift));
          cost = Weighted(cost, T.par[tv].pref, T.par[tv].wspx);
          cost = Weighted(cost, S.par[sv].pref, S.par[sv].wspx);
          Consider(best, t, int(tv), s, int(sv), cost);
        }
      }
    }
  }
  return best;
}

// Unsampled variant used for containers with many figures. Only vertices with pref set are tried,
// and the source scan starts at vertex 1. The cost comes from LargeContainerCost of the raw
// distance, without the wspx weights.
JoinCandidate CutPlanner::LargeContainerCandidate(int C) const {
  JoinCandidate best;
  for (int t = 0; t < N(); ++t) {
    const tfigura& T = F(t);
    if (T.stat == 0 || T.lezy_w != C || T.werr) continue;
    for (int s = 0; s < N(); ++s) {
      const tfigura& S = F(s);
      if (!S.orginal || !((S.lezy_w == C && S.stat == 0) || s == C)) continue;
      // A closed pair is tried only when t is in S's neighbour list; an open figure on either side
      // lifts that limit.
      if (!(InNeighbours(S, t) || S.typ == 0 || T.typ == 0)) continue;
      for (size_t tv = 0; tv < T.p.size(); ++tv) {
        if (!T.par[tv].pref) continue;
        for (size_t sv = 1; sv < S.p.size(); ++sv) {
          if (!S.par[sv].pref) continue;
          const int64_t cost = LargeContainerCost(KwadratOdleglosci(T.p[tv], S.p[sv]));
          Consider(best, t, int(tv), s, int(sv), cost);
        }
      }
    }
  }
  return best;
}

namespace {

// Sources a global join may use for target T.
bool GlobalSource(const tfigura& S, int s, const tfigura& T, int fig_start) {
  if (S.stat != 0 || !S.orginal) return false;
  // A source sits at the target's level or above, never deeper.
  if (S.poziom > T.poziom) return false;
  // A closed start figure is never a global source.
  if (s == fig_start && S.typ == 1) return false;
  // At the same level beyond 1, source and target must lie in the same container.
  if (S.poziom > 1 && S.poziom == T.poziom && S.lezy_w != T.lezy_w) return false;
  return true;
}

}  // namespace

// Global search over all unjoined targets and every source GlobalSource accepts, sampled as in
// ContainerCandidate but without the level shifts.
JoinCandidate CutPlanner::GlobalCandidate() const {
  JoinCandidate best;
  for (int t = 0; t < N(); ++t) {
    const tfigura& T = F(t);
    if (T.stat == 0) continue;
    const int tn = SampleStep(T.p.size());
    for (int s = 0; s < N(); ++s) {
      const tfigura& S = F(s);
      if (!GlobalSource(S, s, T, w_.fig_start)) continue;
      const int sn = SampleStep(S.p.size());
      for (size_t tv = 0; tv < T.p.size(); tv += size_t(tn)) {
        for (size_t sv = 0; sv < S.p.size(); sv += size_t(sn)) {
          int64_t cost = KwadratOdleglosci(T.p[tv], S.p[sv]);
          cost = Weighted(cost, T.par[tv].pref, T.par[tv].wspx);
          cost = Weighted(cost, S.par[sv].pref, S.par[sv].wspx);
          Consider(best, t, int(tv), s, int(sv), cost);
        }
      }
    }
  }
  return best;
}

// Unsampled global variant for large projects. Only pref vertices are tried, and the neighbour
// limit applies only when both figures are closed. LargeGlobalCost takes the raw distance and both
// wspx values.
JoinCandidate CutPlanner::LargeGlobalCandidate() const {
  JoinCandidate best;
  for (int t = 0; t < N(); ++t) {
    const tfigura& T = F(t);
    if (T.stat == 0) continue;
    for (int s = 0; s < N(); ++s) {
      const tfigura& S = F(s);
      if (!GlobalSource(S, s, T, w_.fig_start)) continue;
      if (!InNeighbours(S, t) && S.typ == 1 && T.typ == 1) continue;
      for (size_t tv = 0; tv < T.p.size(); ++tv) {
        if (!T.par[tv].pref) continue;
        for (size_t sv = 0; sv < S.p.size(); ++sv) {
          if (!S.par[sv].pref) continue;
          const int64_t cost =
              LargeGlobalCost(KwadratOdleglosci(T.p[tv], S.p[sv]), T.par[tv].wspx, S.par[sv].wspx);
          Consider(best, t, int(tv), s, int(sv), cost);
        }
      }
    }
  }
  return best;
}

void CutPlanner::MakeJoin(JoinCandidate c, int lezyW, int level) {
  const tfigura& T = F(c.t);
  const tfigura& S = F(c.s);
  const size_t tn = T.p.size(), sn = S.p.size();
  // Step the ends back until the join crosses neither figure (T is tested
  // first). The walk is deterministic in (tv, sv), so a pair met again means
  // it would go round for ever: then the best pair met is taken.
  const int tv0 = c.tv, sv0 = c.sv;
  int tv = tv0, sv = sv0;
  // Both tests read tv and sv by reference, so each call checks the pair as it stands at that
  // point in the walk.
  auto crossesT = [&] { return EdgeCrossings(T, tv, T.p[size_t(tv)], S.p[size_t(sv)], true) > 0; };
  auto crossesS = [&] { return EdgeCrossings(S, sv, T.p[size_t(tv)], S.p[size_t(sv)], true) > 0; };
  // Most joins cross nothing at once: only a walk keeps the pairs it met.
  std::set<std::pair<int, int>> seen;
  bool clear = !crossesT() && !crossesS();
  // The walk ends once the pair is clear, once all tn * sn pairs were seen, or when a pair
  // repeats.
  while (!clear && seen.size() < tn * sn && seen.insert({tv, sv}).second) {
    if (crossesT()) {
      tv = PrevVertex(tv, tn);
      // After a full lap of T back to tv0 without a clear pair, the source end moves too. Example
      // with tn 5 and tv0 2: tv runs 2, 1, 0, 3, 2, and then sv steps back.
      if (tv == tv0) sv = PrevVertex(sv, sn);
    } else if (crossesS()) {
      sv = PrevVertex(sv, sn);
      if (sv == sv0) tv = PrevVertex(tv, tn);
    } else {
      clear = true;
      break;
    }
  }
  if (!clear) {
    // Fewest crossings, then the shortest, then the lowest vertex pair.
    int bestX = INT32_MAX;
    int64_t bestD = INT64_MAX;
    for (const auto& [t, s] : seen) {
      const TPoint& a = T.p[size_t(t)];
      const TPoint& b = S.p[size_t(s)];
      const int x = EdgeCrossings(T, t, a, b, false) + EdgeCrossings(S, s, a, b, false);
      const int64_t d = KwadratOdleglosci(a, b);
      if (x < bestX || (x == bestX && d < bestD)) {
        bestX = x;
        bestD = d;
        tv = t;
        sv = s;
      }
    }
  }
  c.tv = tv;
  c.sv = sv;

  tfigura j;
  // The join runs from S at sv (point 0) to T at tv (point 1). It hangs off S through z and from,
  // and T hangs off the join at point 1.
  j.p = {S.p[size_t(sv)], T.p[size_t(tv)]};
  // A level of -1 from the caller means the deeper of the two figures' levels.
  const int joinLevel = level >= 0 ? level : std::max(S.poziom, T.poziom);
  w_.AddLacznik(j, 0);
  // The join is taken as the last figure after AddLacznik.
  const int ji = N() - 1;
  tfigura& r = F(ji);
  r.pen = 3;
  r.orginal = false;
  r.z = c.s;
  r.from = sv;
  r.entry = 0;
  unjoined_ += r.stat != 0;  // appended figures come unjoined
  // The increment above and SetStat's decrement cancel, so adding a joined join leaves unjoined_
  // unchanged; without the increment the count would drop by one.
  SetStat(r, 0);
  r.lezy_w = lezyW;
  r.poziom = joinLevel;
  r.len = Round(Odleglosc(r.p[0], r.p[1]));
  r.iloscw = 0;
  r.werr = false;
  r.powt = false;
  // Both join points are preferred, with weight 5 and angle pi/2.
  r.par.assign(2, tpar{std::numbers::pi / 2, 5, true});

  tfigura& t = F(c.t);
  t.entry = tv;
  t.z = ji;
  t.from = 1;
  // Joining T lowers unjoined_ by one through SetStat, and joinedLog_ records T for the JoinSearch
  // instances built with that log.
  SetStat(t, 0);
  joinedLog_.push_back(c.t);
}

}  // namespace tresmont
