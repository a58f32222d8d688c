#include "project/CutPath.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/figury.h"
#include "geometry/matma.h"
#include "project/okno_plt.h"

namespace tresmont {

bool GentleTurn(const tfigura& f, std::size_t v) {
  return v < f.par.size() && std::fabs(f.par[v].katy) <= kGentleTurn;
}

namespace {

constexpr int kSerialMode = 2;

// One figure being walked. The walk keeps these on a stack of its own:
// chains of joins in large projects are far deeper than the call stack
// could hold.
struct Frame {
  int f = 0;
  int c = 0;     // vertex count
  int n = 0;     // c - 1
  int reps = 0;  // moves to make: c, or c - 1 in serial cutting
  int i = 0;     // step counter
  int v = 0;     // current vertex
  bool forward = true;
  bool open = false;
  // Children (from vertex, figure) in from order, list order kept within a
  // vertex; [next, end) are those still to walk at v.
  std::vector<std::pair<int32_t, int32_t>> kids;
  std::size_t next = 0, end = 0;
  bool kidsFound = false;
  bool tailDone = false;  // serial cutting: the children of the last vertex reached
  // An open figure entered at a middle vertex follows a route of its own
  // (see MiddleRoute); route empty: the usual turns of the loop.
  struct RouteStep {
    int v;
    bool wayBack;  // limits of the way back, else those of a forward move
    bool kids;     // the children of v are cut on arrival
  };
  std::vector<RouteStep> route;
  std::size_t r = 0;
};

class Walker {
 public:
  Walker(TMDIChild& prj, CutPathSink& sink)
      : prj_(prj),
        sink_(sink),
        independent_(prj.Independed),
        single_(prj.jednakreskaikoniec),
        dado_(prj.DadoRozDxfFormat),
        serial_(prj.settings().WorkMode == kSerialMode) {}

  CutPathOutcome Run() {
    CutPathOutcome out;
    const int count = prj_.FigCount();
    if (prj_.fig_start < 0 || prj_.fig_start >= count) return out;
    children_.assign(size_t(count), {});
    for (int k = 0; k < count; ++k) {
      const int z = prj_.Fig(k).z;
      if (k != prj_.fig_start && z >= 0 && z < count && z != k) children_[size_t(z)].push_back(k);
    }
    visited_.assign(size_t(count), false);
    Begin(prj_.fig_start);
    while (!stack_.empty()) {
      if (prj_.brek) {
        out.stopped = true;
        break;
      }
      Frame& fr = stack_.back();
      if (!fr.route.empty()) {
        if (!WalkKids(fr)) continue;
        if (fr.r == fr.route.size()) {
          sink_.CornerPause();
          stack_.pop_back();
        } else {
          RouteMove(fr, fr.route[fr.r++]);
        }
        continue;
      }
      // Serial cutting makes one move fewer and so never starts a turn at
      // the vertex it ends on; the children there are cut before leaving.
      const bool tail = fr.i >= fr.reps;
      if (tail && (!serial_ || fr.tailDone)) {
        sink_.CornerPause();
        stack_.pop_back();
        continue;
      }
      if (!WalkKids(fr)) continue;
      if (tail) {
        fr.tailDone = true;
        continue;
      }
      Step(fr);
    }
    out.figuresWalked = walked_;
    return out;
  }

 private:
  // Walks the children of fr's vertex v one at a time: false when a child
  // was begun (it is now on top of the stack and fr may have moved), true
  // when none is left.
  bool WalkKids(Frame& fr) {
    if (!fr.kidsFound) {
      const auto range =
          std::equal_range(fr.kids.begin(), fr.kids.end(), std::pair<int32_t, int32_t>{fr.v, 0},
                           [](const auto& a, const auto& b) { return a.first < b.first; });
      fr.next = size_t(range.first - fr.kids.begin());
      fr.end = size_t(range.second - fr.kids.begin());
      fr.kidsFound = true;
    }
    while (fr.next < fr.end) {
      const int child = fr.kids[fr.next++].second;
      if (!visited_[size_t(child)]) {
        Begin(child);
        return false;
      }
    }
    return true;
  }

  // An open figure entered at a middle vertex m: reversing it would not
  // bring the entry to vertex 0, and the wire, standing at m, would cut
  // straight to vertex 1 and end at vertex 0. It is cut out from m to its
  // last vertex, back to vertex 0 (cutting the children of the vertices
  // before m on arrival) and forward again to m, where the walk entered.
  static std::vector<Frame::RouteStep> MiddleRoute(int m, int n) {
    std::vector<Frame::RouteStep> route;
    for (int k = m + 1; k <= n; ++k) route.push_back({k, false, true});
    for (int k = n; k >= 0; --k) route.push_back({k, true, k < m});
    for (int k = 1; k <= m; ++k) route.push_back({k, false, false});
    return route;
  }

  void RouteMove(Frame& fr, const Frame::RouteStep& st) {
    const tfigura& F = prj_.Fig(fr.f);
    fr.v = st.v;
    fr.kidsFound = !st.kids;
    fr.next = fr.end = 0;
    if (fr.f == prj_.fig_start && !prj_.obrys) return;
    const auto& pts = Points(F);
    const bool gentle = GentleTurn(F, size_t(st.v));
    if (st.wayBack) {
      sink_.Move(fr.f, st.v, Rel(pts[size_t(st.v)]), gentle ? kLimitWayBack : kLimitStop);
      if (!gentle) sink_.CornerPause();
      return;
    }
    if (dado_ && size_t(st.v) < F.ListaPPS.size()) sink_.VertexValues(F.ListaPPS[size_t(st.v)]);
    sink_.Move(fr.f, st.v, Rel(pts[size_t(st.v)]), gentle ? kLimitPass : kLimitStop);
    if (!gentle) sink_.CornerPause();
    lastPause_ = !gentle;
  }

  const std::vector<TPoint>& Points(const tfigura& f) const { return independent_ ? f.pRzut : f.p; }

  TPoint Rel(const TPoint& q) const {
    return {Clamp32(int64_t(q.X) - prj_.pp.X), Clamp32(int64_t(q.Y) - prj_.pp.Y)};
  }

  // Steps 1 to 4 of one figure: direction, the opening corner pause, the
  // reversal of an open figure entered away from its start.
  void Begin(int fi) {
    visited_[size_t(fi)] = true;
    ++walked_;
    tfigura& F = prj_.Fig(fi);
    Frame fr;
    fr.f = fi;
    const auto& pts = Points(F);
    fr.c = int(pts.size());
    fr.n = fr.c - 1;
    fr.open = F.typ != 1;
    fr.v = F.entry >= 0 && F.entry < fr.c ? F.entry : 0;
    if (independent_ || fr.n <= 1 || dado_) {
      fr.forward = true;
    } else {
      const int after = fr.v == fr.n ? 1 : fr.v + 1;
      const int before = fr.v == 0 ? fr.c - 2 : fr.v - 1;
      fr.forward = !(pts[size_t(after)].Y < pts[size_t(before)].Y);
    }
    sink_.CornerPause();
    // A single two-point line entered at its far end is turned too: run
    // forward from vertex 1 it would never be cut.
    const bool turnable = fr.c > 2 || (single_ && fr.c == 2);
    const bool middle =
        fr.open && fr.c > 2 && fr.v > 0 && fr.v < fr.n && !single_ && !serial_ && !independent_;
    if (middle) {
      fr.route = MiddleRoute(fr.v, fr.n);
    } else if (fr.open && turnable) {
      fr.forward = true;
      if (fr.v != 0) {
        Reverse(F);
        F.entry = 0;
        for (const int k : children_[size_t(fi)]) prj_.Fig(k).from = fr.n - prj_.Fig(k).from;
        fr.v = 0;
      }
    }
    fr.reps = serial_ ? std::max(fr.c - 1, 0) : fr.c;
    for (const int k : children_[size_t(fi)]) fr.kids.emplace_back(prj_.Fig(k).from, k);
    std::stable_sort(fr.kids.begin(), fr.kids.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    stack_.push_back(std::move(fr));
  }

  void Reverse(tfigura& F) const {
    auto& pts = independent_ ? F.pRzut : F.p;
    const std::size_t c = pts.size();
    std::reverse(pts.begin(), pts.end());
    if (F.par.size() == c) std::reverse(F.par.begin(), F.par.end());
    // The per-vertex values belong to their points.
    if (F.ListaPPS.size() == c) std::reverse(F.ListaPPS.begin(), F.ListaPPS.end());
  }

  bool IndependentGentle(int v) const {
    if (prj_.FigCount() < 2) return false;
    return GentleTurn(prj_.Fig(0), size_t(v)) && GentleTurn(prj_.Fig(1), size_t(v));
  }

  // Independent move to vertex v; false when a projected list lacks it.
  bool IndependentMove(int v) {
    if (prj_.FigCount() < 2) return false;
    const auto& front = prj_.Fig(0).pRzut;
    const auto& back = prj_.Fig(1).pRzut;
    if (size_t(v) >= front.size() || size_t(v) >= back.size()) return false;
    sink_.MoveIndependent(v, Rel(front[size_t(v)]), Rel(back[size_t(v)]));
    return true;
  }

  // Steps 3 to 7 of one turn of the loop.
  void Step(Frame& fr) {
    const tfigura& F = prj_.Fig(fr.f);
    const auto& pts = Points(F);
    if (fr.forward)
      fr.v = (fr.v + 1) % fr.c;
    else
      fr.v = fr.v == 0 ? fr.n : fr.v - 1;
    fr.kidsFound = false;

    // The way back along an open figure, from its last vertex to vertex 0.
    if (!single_ && fr.open && fr.i == fr.n && fr.c > 2 && !serial_) {
      for (int k = fr.i; k >= 0; --k) {
        if (independent_) {
          IndependentMove(k);
          if (!IndependentGentle(k)) sink_.CornerPause();
        } else if (GentleTurn(F, size_t(k))) {
          sink_.Move(fr.f, k, Rel(pts[size_t(k)]), kLimitWayBack);
        } else {
          sink_.Move(fr.f, k, Rel(pts[size_t(k)]), kLimitStop);
          sink_.CornerPause();
        }
      }
    }

    const bool skip = (single_ && fr.v == 0) || (fr.f == prj_.fig_start && !prj_.obrys);
    if (!skip) {
      if (fr.open && !lastPause_ && fr.v == 0) sink_.CornerPause();
      bool paused = false;
      if (independent_) {
        IndependentMove(fr.v);
        if (!IndependentGentle(fr.v)) {
          sink_.CornerPause();
          paused = true;
        }
      } else {
        if (dado_ && size_t(fr.v) < F.ListaPPS.size()) sink_.VertexValues(F.ListaPPS[size_t(fr.v)]);
        const bool gentle = GentleTurn(F, size_t(fr.v));
        sink_.Move(fr.f, fr.v, Rel(pts[size_t(fr.v)]), gentle ? kLimitPass : kLimitStop);
        if (!gentle) {
          sink_.CornerPause();
          paused = true;
        }
      }
      lastPause_ = paused;
    }
    ++fr.i;
  }

  TMDIChild& prj_;
  CutPathSink& sink_;
  const bool independent_, single_, dado_, serial_;
  std::vector<std::vector<int32_t>> children_;
  std::vector<bool> visited_;
  std::vector<Frame> stack_;
  bool lastPause_ = false;
  int walked_ = 0;
};

}  // namespace

CutPathOutcome WalkCutPath(TMDIChild& prj, CutPathSink& sink) {
  return Walker(prj, sink).Run();
}

}  // namespace tresmont
