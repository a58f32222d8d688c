// The steps of the cut plan in their order; the candidate searches and the
// making of joins are in CutPlanJoins.cpp.
#include "project/CutPlanner.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "app/Clock.h"
#include "config/konfig.h"
#include "geometry/matma.h"
#include "project/JoinSearch.h"
#include "project/TouchIndex.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

constexpr double kTurnThreshold = 0.6283185307179586;  // 36 degrees
constexpr int32_t kFrameMargin = 400;                  // 10 mm
// From 21 figures on, Run builds neighbour lists and GlobalJoins uses the large variant.
constexpr int kLargeProject = 21;
// A container whose iloscw exceeds 20 switches to the large variant after its first join.
constexpr int kLargeContainer = 20;
// Above this figure count, GlobalJoins enters its retry branch on every pass.
constexpr int kManyFigures = 9999;

// Brings an angle into (-pi, pi].
double Normalized(double a) {
  const double pi = std::numbers::pi;
  while (a > pi) a -= 2 * pi;
  while (a <= -pi) a += 2 * pi;
  return a;
}

// Crossing count of vertex v against the edges of b: edges whose x range
// holds v.x (first end included, second end excluded, in b's order), not
// vertical, passing above / below v. Edges through v are not counted.
void CrossingCount(const tfigura& b, const TPoint& v, int& above, int& below) {
  above = below = 0;
  const size_t n = b.p.size();
  for (size_t k = 0; k < n; ++k) {
    const TPoint& s = b.p[k];
    // The last edge wraps from the last point back to the first.
    const TPoint& e = b.p[k + 1 < n ? k + 1 : 0];
    if (s.X == e.X) continue;
    // The half-open range counts a vertex once where two edges meet. With edges spanning x 0..10
    // and 10..20, a vertex at x 10 falls only in the second.
    const bool inRange = s.X < e.X ? (s.X <= v.X && v.X < e.X) : (e.X < v.X && v.X <= s.X);
    if (!inRange) continue;
    // Sign of (height at v.X - v.Y), exactly: dx > 0 after orienting.
    __int128 dx = __int128(e.X) - s.X;
    // Each factor is a difference of two int32 values, up to about 2^32, so a product can reach
    // about 2^64 and needs 128 bits.
    __int128 lhs = (__int128(e.Y) - s.Y) * (__int128(v.X) - s.X);
    __int128 rhs = (__int128(v.Y) - s.Y) * dx;
    if (dx < 0) {
      lhs = -lhs;
      rhs = -rhs;
    }
    if (lhs > rhs) ++above;
    if (lhs < rhs) ++below;
  }
}

}  // namespace

// tol_ is the reader's JoinTolerance, used by Touch and passed to the touch index.
CutPlanner::CutPlanner(TMDIChild& w, EventPump* pump, CutPlanOptions options)
    : w_(w), pump_(pump), opt_(options), tol_(w.settings().reader.JoinTolerance) {}

CutPlanner::~CutPlanner() = default;

// Creates the touch index once, on first use, unless the reference option is set. In reference
// mode it stays null and the callers take their scanning paths.
bool CutPlanner::UseTouchIndex() {
  if (!opt_.reference && !touch_) touch_ = std::make_unique<TouchIndex>(w_, tol_);
  return touch_ != nullptr;
}

// Keeps unjoined_ equal to the number of figures with stat != 0. A change from 2 to 0 subtracts
// one and from 0 to 1 adds one; 0 to 0 and 1 to 2 change nothing.
void CutPlanner::SetStat(tfigura& f, uint8_t stat) {
  unjoined_ += int(stat != 0) - int(f.stat != 0);
  f.stat = stat;
}

tfigura& CutPlanner::F(int i) const {
  return w_.Fig(i);
}
int CutPlanner::N() const {
  return w_.FigCount();
}

// Per-axis test: the points touch when both coordinate differences are within tol_, a square box
// around a. Working in doubles keeps the difference from overflowing.
bool CutPlanner::Touch(const TPoint& a, const TPoint& b) const {
  return std::fabs(double(a.X) - b.X) <= tol_ && std::fabs(double(a.Y) - b.Y) <= tol_;
}

int CutPlanner::UnjoinedCount() const {
  return unjoined_;
}

// Returns the index of the first vertex with the smallest KwadratOdleglosci to q; an empty figure
// gives 0.
int CutPlanner::NearestVertexTo(const tfigura& f, const TPoint& q) const {
  int best = 0;
  int64_t bestD = INT64_MAX;
  for (size_t i = 0; i < f.p.size(); ++i) {
    const int64_t d = KwadratOdleglosci(f.p[i], q);
    if (d < bestD) {
      bestD = d;
      best = int(i);
    }
  }
  return best;
}

// The steps run in a fixed order. Nesting's levels decide the start figure, the start state is set
// before the touching links, and EntryWeights reads the levels after StartAndOutline raised them.
// An aborted run returns before Finish, since AbortRequested has already cleared the busy state.
CutPlanOutcome CutPlanner::Run() {
  w_.host().SetBusy(true);
  w_.niepolaczone = 0;
  unjoined_ = 0;
  // unjoined_ is recounted from the figures here, so from now on SetStat can keep it up to date by
  // differences.
  for (int i = 0; i < N(); ++i) unjoined_ += F(i).stat != 0;
  joinedLog_.clear();
  TurnAngles();
  Nesting();
  StartAndOutline();
  StartFigureState();
  TouchingLinks();
  EntryWeights();
  CutPlanOutcome outcome = CutPlanOutcome::Touching;
  // When touching links joined everything, no join is made and the outcome stays Touching.
  if (UnjoinedCount() > 0) {
    large_ = N() >= kLargeProject;
    if (large_) NeighbourLists();
    if (FirstJoinWanted()) FirstJoin();
    TouchPropagation();
    if (!ContainerJoins()) return CutPlanOutcome::Aborted;
    outcome = GlobalJoins();
    if (outcome == CutPlanOutcome::Aborted) return outcome;
  }
  FixOpenStartEntry();
  Finish();
  if (outcome == CutPlanOutcome::Unjoinable) {
    w_.niepolaczone = UnjoinedCount();
    w_.StatusBarText =
        w_.host().Txt("Project_window", "figuryNiepolaczone") + std::to_string(w_.niepolaczone);
  }
  return outcome;
}

// Sets katy at each vertex to the turn from the incoming to the outgoing direction, folded by
// Normalized: incoming 170 degrees and outgoing -170 differ by 340, folded to -20. A closed figure
// needs at least three points and treats its last point as a repeat of the first, so vertex 0
// looks back to p[n - 2] and the last vertex forward to p[1]. The ends of an open figure get pi/2.
void TurnAngles(tfigura& f) {
  const double halfPi = std::numbers::pi / 2;
  const size_t n = f.p.size();
  f.par.assign(n, tpar{});
  const bool closed = f.typ == 1 && n >= 3;
  // The edge into a vertex is the edge out of the one before: each
  // direction is measured once.
  double out = 0;
  bool haveOut = false;
  for (size_t v = 0; v < n; ++v) {
    if (!closed && (v == 0 || v + 1 == n)) {
      f.par[v].katy = halfPi;
      // Clearing haveOut makes the next vertex compute its incoming direction afresh.
      haveOut = false;
      continue;
    }
    const TPoint& prev = v == 0 ? f.p[n - 2] : f.p[v - 1];
    const TPoint& next = v + 1 == n ? f.p[1] : f.p[v + 1];
    const double in = v > 0 && haveOut ? out : KatWektora(prev, f.p[v]);
    out = KatWektora(f.p[v], next);
    haveOut = true;
    f.par[v].katy = Normalized(in - out);
  }
}

// Step 1: turn angle at every vertex; pref starts false.
void CutPlanner::TurnAngles() {
  for (int i = 0; i < N(); ++i) tresmont::TurnAngles(F(i));
}

// a lies in b only when b is closed, a's box lies strictly inside b's box and their point lists
// differ. The parity test then walks a's vertices until one gives above and below counts of equal
// parity, and b contains a when below is odd. For example, a vertex inside a rectangle sees one
// edge above and one below. When no vertex agrees, the last vertex's counts decide.
bool CutPlanner::LiesIn(int ia, int ib) const {
  if (ia == ib) return false;
  const tfigura& a = F(ia);
  const tfigura& b = F(ib);
  if (b.typ != 1 || a.p.empty() || b.p.empty()) return false;
  if (!(a.fig_pp.X > b.fig_pp.X && a.fig_pp.Y > b.fig_pp.Y && a.fig_pk.X < b.fig_pk.X &&
        a.fig_pk.Y < b.fig_pk.Y))
    return false;
  if (a.p == b.p) return false;
  int above = 0, below = 0;
  for (const TPoint& v : a.p) {
    CrossingCount(b, v, above, below);
    if ((above & 1) == (below & 1)) break;  // unambiguous
  }
  return (below & 1) == 1;
}

// inside: figures that were put in each figure (some may have moved on
// since), or null to scan every figure.
void CutPlanner::PushLevelDown(int a, const std::vector<std::vector<int>>* inside) {
  // Iterative walk down the nesting. Every figure lying directly in c takes c's level plus one and
  // is walked in turn, so moving a carries all its contents down with it. max_poziom is raised
  // along the way.
  std::vector<int> todo{a};
  while (!todo.empty()) {
    const int c = todo.back();
    todo.pop_back();
    w_.max_poziom = std::max(w_.max_poziom, F(c).poziom);
    auto visit = [&](int i) {
      if (i != c && F(i).lezy_w == c) {
        F(i).poziom = F(c).poziom + 1;
        todo.push_back(i);
      }
    };
    if (inside == nullptr) {
      for (int i = 0; i < N(); ++i) visit(i);
    } else {
      // A figure put in c, moved out and put back is listed twice.
      ++stampNow_;
      // A fresh stamp for each container visited lets stamp_ remove duplicates without being
      // cleared.
      stamp_.resize(size_t(N()), 0);
      for (const int i : (*inside)[size_t(c)]) {
        if (stamp_[size_t(i)] == stampNow_) continue;
        stamp_[size_t(i)] = stampNow_;
        visit(i);
      }
    }
  }
}

// Step 2 (co_w_czym).
void CutPlanner::Nesting() {
  // Repeats passes until no figure changes container. A figure moves to b only when b is deeper
  // than its present container, so it settles in the deepest container holding it. Each move
  // pushes its level down to its contents and adds one to b's iloscw. Top-level figures keep level
  // 0.
  for (int i = 0; i < N(); ++i) {
    F(i).poziom = 0;
    F(i).lezy_w = -1;
    F(i).iloscw = 0;
  }
  w_.max_poziom = 0;
  // Whether a lies in b depends on the points only: the indexed run lists
  // each figure's containers once and replays the passes over those lists.
  const bool indexed = !opt_.reference;
  std::vector<std::vector<int>> holders, inside;
  if (indexed) {
    holders = ContainersOf();
    inside.resize(size_t(N()));
  }
  bool changed = true;
  while (changed) {
    changed = false;
    for (int a = 0; a < N(); ++a) {
      const int nb = indexed ? int(holders[size_t(a)].size()) : N();
      for (int k = 0; k < nb; ++k) {
        const int b = indexed ? holders[size_t(a)][size_t(k)] : k;
        // The reference run tests every pair with LiesIn; the indexed run visits only the
        // precomputed holders.
        if (!indexed && !LiesIn(a, b)) continue;
        tfigura& fa = F(a);
        if (fa.lezy_w >= 0 && F(fa.lezy_w).poziom >= F(b).poziom) continue;
        fa.lezy_w = b;
        fa.poziom = F(b).poziom + 1;
        if (indexed) inside[size_t(b)].push_back(a);
        PushLevelDown(a, indexed ? &inside : nullptr);
        ++F(b).iloscw;
        changed = true;
      }
    }
  }
}

// Steps 3 and 4.
void CutPlanner::StartAndOutline() {
  // jednakreskaikoniec marks a project made of a single open figure. The start is the last figure
  // found at level 0.
  w_.jednakreskaikoniec = N() == 1 && F(0).typ == 0;
  w_.jest_obrys = false;
  int level0 = 0;
  for (int i = 0; i < N(); ++i) {
    if (F(i).poziom == 0) {
      w_.fig_start = i;
      ++level0;
    }
  }
  // A single top-level figure with five points, the shape AddFrame builds, is taken as the
  // outline, and the levels are then left unraised.
  if (level0 == 1 && F(w_.fig_start).p.size() == 5) {
    w_.jest_obrys = true;
    return;
  }
  UseTouchIndex();
  // Lead-in lines: open figures with exactly one free end.
  bool leadIn = false;
  int64_t bestD = INT64_MAX;
  for (int i = 0; i < N(); ++i) {
    const tfigura& f = F(i);
    if (f.typ != 0 || f.p.size() < 2) continue;
    bool one = false;
    if (touch_) {
      // With two or more vertices, a touching last vertex is a later one
      // that touches and a touching first vertex an earlier one: exactly
      // one free end is all the rule asks.
      one = TouchesOther(i, f.p.front()) != TouchesOther(i, f.p.back());
    } else {
      std::vector<char> touches(f.p.size(), 0);
      for (size_t v = 0; v < f.p.size(); ++v) touches[v] = TouchesOther(i, f.p[v]);
      const bool firstFree = !touches.front();
      const bool lastFree = !touches.back();
      const bool laterTouches = std::find(touches.begin() + 1, touches.end(), 1) != touches.end();
      const bool earlierTouches = std::find(touches.begin(), touches.end() - 1, 1) != touches.end() - 1;
      one = (firstFree && !lastFree && laterTouches) || (lastFree && !firstFree && earlierTouches);
    }
    if (!one) continue;
    leadIn = true;
    // Among the lead-in lines, the one whose fig_pp is nearest w_.pp becomes the start; ties keep
    // the first.
    const int64_t d = KwadratOdleglosci(f.fig_pp, w_.pp);
    if (d < bestD) {
      bestD = d;
      w_.fig_start = i;
    }
  }
  // With a lead-in line, work mode 2, a single open figure or DadoRozDxfFormat, no frame or stub
  // is added. Every branch from here raises all levels by one.
  if (leadIn || w_.settings().WorkMode == 2 || w_.jednakreskaikoniec || w_.DadoRozDxfFormat) {
    for (int i = 0; i < N(); ++i) ++F(i).poziom;
    return;
  }
  if (w_.konfig().AddFrame.Checked()) {
    AddFrame();
    for (int i = 0; i < N(); ++i) ++F(i).poziom;
    return;
  }
  // Otherwise a stub at w_.pp becomes the start, and FirstJoin links it at once, before Run sets
  // the start state and the touching links.
  AddStub();
  for (int i = 0; i < N(); ++i) ++F(i).poziom;
  FirstJoin();
}

void CutPlanner::ResetGenerated(tfigura& f) {
  // The increment and SetStat's decrement cancel as in MakeJoin, so the new figure counts as
  // joined.
  unjoined_ += f.stat != 0;  // appended figures come unjoined
  f.lezy_w = f.z = f.from = f.entry = -1;
  SetStat(f, 0);
  f.poziom = 0;
  f.iloscw = 0;
}

void CutPlanner::AddFrame() {
  // The frame corners lie kFrameMargin outside the project bounds. Example: pp (0, 0) and pk
  // (1000, 600) give corners (-400, -400) and (1400, 1000) and a len of 2 * (1800 + 1400) = 6400.
  // The project bounds are then widened to the frame.
  const TPoint a{Clamp32(int64_t(w_.pp.X) - kFrameMargin), Clamp32(int64_t(w_.pp.Y) - kFrameMargin)};
  const TPoint c{Clamp32(int64_t(w_.pk.X) + kFrameMargin), Clamp32(int64_t(w_.pk.Y) + kFrameMargin)};
  tfigura f;
  f.p = {a, {c.X, a.Y}, c, {a.X, c.Y}, a};
  w_.AddFigure(f);
  tfigura& r = F(N() - 1);
  r.pen = 1;
  r.typ = 1;
  r.otwarta = false;
  r.par.assign(5, tpar{std::numbers::pi / 2, 6, false});
  r.wymin = r.wxmin = 0;
  r.wymax = r.wxmax = 2;
  r.len = Clamp32(2 * ((int64_t(c.X) - a.X) + (int64_t(c.Y) - a.Y)));
  ResetGenerated(r);
  w_.pp = a;
  w_.pk = c;
  w_.size_x = Clamp32(int64_t(c.X) - a.X);
  w_.size_y = Clamp32(int64_t(c.Y) - a.Y);
  w_.fig_start = N() - 1;
  w_.obrys_dodany_aut = true;
  w_.jest_obrys = true;
}

void CutPlanner::AddStub() {
  tfigura f;
  // A zero-length segment at w_.pp, with len set to 60, becomes the start figure.
  f.p = {w_.pp, w_.pp};
  w_.AddLacznik(f, 0);
  tfigura& r = F(N() - 1);
  r.pen = 3;
  r.len = 60;
  r.par.assign(2, tpar{std::numbers::pi / 2, 6, true});
  ResetGenerated(r);
  w_.fig_start = N() - 1;
  w_.obrys_dodany_aut = false;
  w_.jest_obrys = true;
}

// Step 5.
void CutPlanner::StartFigureState() {
  // The start enters at its vertex nearest w_.pp, or at vertex 0 under DadoRozDxfFormat, and has
  // no parent.
  tfigura& s = F(w_.fig_start);
  SetStat(s, 0);
  s.entry = w_.DadoRozDxfFormat ? 0 : NearestVertexTo(s, w_.pp);
  s.lezy_w = s.z = s.from = -1;
}

// Scans both figures from their last vertex down. The first touching pair found therefore has the
// highest parent vertex and, for that vertex, the highest child vertex.
bool CutPlanner::FindTouch(int child, int parent, int& childVertex, int& parentVertex) const {
  const tfigura& c = F(child);
  const tfigura& p = F(parent);
  for (int pv = int(p.p.size()) - 1; pv >= 0; --pv) {
    for (int cv = int(c.p.size()) - 1; cv >= 0; --cv) {
      if (Touch(p.p[size_t(pv)], c.p[size_t(cv)])) {
        childVertex = cv;
        parentVertex = pv;
        return true;
      }
    }
  }
  return false;
}

// Links child under parent at vertex pv, entering at cv, and marks the child joined. When a vertex
// is snapped, only one figure moves: the child if it has pen 3, otherwise a pen 3 parent.
void CutPlanner::LinkTouching(int child, int parent, int cv, int pv) {
  tfigura& c = F(child);
  tfigura& p = F(parent);
  c.z = parent;
  c.from = pv;
  c.entry = cv;
  SetStat(c, 0);
  // A generated join snaps its touching end onto the other figure.
  if (c.pen == 3) {
    const TPoint was = c.p[size_t(cv)];
    c.p[size_t(cv)] = p.p[size_t(pv)];
    // The touch index is told the moved point's old position.
    if (touch_ && was != c.p[size_t(cv)]) touch_->Moved(child, cv, was);
  } else if (p.pen == 3) {
    const TPoint was = p.p[size_t(pv)];
    p.p[size_t(pv)] = c.p[size_t(cv)];
    if (touch_ && was != p.p[size_t(pv)]) touch_->Moved(parent, pv, was);
  }
}

// Step 6: links to the start figure, then the propagation.
void CutPlanner::TouchingLinks() {
  if (UseTouchIndex()) return TouchingLinksIndexed();
  // Reference path: each unjoined figure touching the start figure is linked to it first, and then
  // the propagation spreads out from the linked figures.
  const int s = w_.fig_start;
  for (int i = 0; i < N(); ++i) {
    if (i == s || F(i).stat == 0) continue;
    int cv = 0, pv = 0;
    if (FindTouch(i, s, cv, pv)) LinkTouching(i, s, cv, pv);
  }
  TouchPropagation();
}

// Reference propagation. pomoc 1 marks a joined figure still worth scanning as a parent. For
// parent i, the first unjoined figure touching it is linked, and the scan continues from that
// child, so chains are followed depth first. A parent with nothing left to link gets pomoc 0 and
// is skipped in later passes.
void CutPlanner::TouchPropagation() {
  if (UseTouchIndex()) return TouchPropagationIndexed();
  for (int i = 0; i < N(); ++i) F(i).pomoc = 1;
  bool linked = true;
  while (linked) {
    linked = false;
    for (int i = 0; i < N(); ++i) {
      if (F(i).stat != 0 || F(i).pomoc != 1) continue;
      int k = -1, cv = 0, pv = 0;
      for (int j = 0; j < N(); ++j) {
        if (F(j).stat != 0 && FindTouch(j, i, cv, pv)) {
          k = j;
          break;
        }
      }
      if (k < 0) {
        F(i).pomoc = 0;
        continue;
      }
      LinkTouching(k, i, cv, pv);
      linked = true;
      if (k < 2) break;  // a new pass begins
      i = k - 1;         // k is the next source
    }
  }
}

// Step 7.
void CutPlanner::EntryWeights() {
  // Chooses which vertices a join may use and their weights. A closed figure prefers sharp turns,
  // |katy| of at least 36 degrees, with weight 5 beyond level 1 and 6 otherwise. Shallow turns are
  // not preferred and get weight 10. The extreme vertices not yet preferred get 8 (wymin, wymax)
  // or 9 (wxmin, wxmax). In an open figure every vertex is preferred with weight 5.
  for (int i = 0; i < N(); ++i) {
    tfigura& f = F(i);
    const size_t n = f.p.size();
    // par is brought to p's size, since every loop below indexes it by vertex.
    if (f.par.size() != n) f.par.resize(n);
    if (f.typ == 1) {
      for (tpar& q : f.par) {
        if (std::fabs(q.katy) < kTurnThreshold) {
          q.pref = false;
          q.wspx = 10;
        } else {
          q.pref = true;
          q.wspx = f.poziom > 1 ? 5 : 6;
        }
      }
      auto mark = [&](int32_t v, int32_t w) {
        if (v >= 0 && size_t(v) < n && !f.par[size_t(v)].pref)
          f.par[size_t(v)] = {f.par[size_t(v)].katy, w, true};
      };
      mark(f.wymin, 8);
      mark(f.wymax, 8);
      mark(f.wxmin, 9);
      mark(f.wxmax, 9);
    } else {
      for (tpar& q : f.par) {
        q.pref = true;
        q.wspx = 5;
      }
    }
    // Long figures get more preferred vertices: every k-th one, with k = n / 12 + 1. For example,
    // 50 vertices give k 5, so vertices 0, 5, ..., 45 become preferred if they were not.
    if (n > 20) {
      const size_t k = n / 12 + 1;
      for (size_t v = 0; v < n; v += k) {
        if (!f.par[v].pref) {
          f.par[v].pref = true;
          f.par[v].wspx = 10;
        }
      }
    }
  }
}

// Step 8: the 22 nearest figures by centre distance, lower levels and
// figures lying directly in this one pushed back.
void CutPlanner::NeighbourLists() {
  if (!opt_.reference) return NeighbourListsIndexed();
  // Reference path. Each figure's list holds up to kNeighbours indices, ordered by rounded centre
  // distance plus kLevelPenalty for each of the two conditions below; the stable sort keeps index
  // order among equal keys. The figure itself is ranked too, at distance zero.
  std::vector<int64_t> key(static_cast<size_t>(N()));
  std::vector<int> order(static_cast<size_t>(N()));
  for (int i = 0; i < N(); ++i) {
    tfigura& f = F(i);
    for (int j = 0; j < N(); ++j) {
      const tfigura& g = F(j);
      int64_t k = Round64(Odleglosc(f.cent, g.cent));
      if (g.poziom < f.poziom) k += kLevelPenalty;
      if (g.lezy_w == i) k += kLevelPenalty;
      key[size_t(j)] = k;
      order[size_t(j)] = j;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return key[size_t(a)] < key[size_t(b)]; });
    f.tab_naj.assign(order.begin(), order.begin() + std::min(order.size(), kNeighbours));
  }
}

// Step 9.
bool CutPlanner::FirstJoinWanted() const {
  // Only a closed start figure wants a first join, and only while no joined figure hangs off it.
  if (F(w_.fig_start).typ != 1) return false;
  for (int i = 0; i < N(); ++i)
    if (i != w_.fig_start && F(i).z == w_.fig_start && F(i).stat == 0) return false;
  return true;
}

void CutPlanner::FirstJoin() {
  const JoinCandidate c = FirstJoinCandidate();
  if (!c.found()) return;
  // The join gets lezy_w 0 and the start figure's level.
  MakeJoin(c, 0, F(w_.fig_start).poziom);
  ShowProgress();
}

// Step 11.
bool CutPlanner::ContainerJoins() {
  // Joins inside each container, deepest level first. C's stat is set to 0 while its contents are
  // joined and is restored afterwards, on abort as well. On the fast path, the searches for C are
  // built lazily once and reused for every join in C.
  const bool fast = !opt_.reference;
  std::vector<std::vector<int>> inside;  // figures lying directly in each figure
  if (fast) {
    inside.resize(size_t(N()));
    for (int i = 0; i < N(); ++i)
      if (F(i).lezy_w >= 0 && F(i).lezy_w < N()) inside[size_t(F(i).lezy_w)].push_back(i);
  }
  for (int L = w_.max_poziom; L >= 0; --L) {
    for (int C = 0; C < N(); ++C) {
      if (F(C).poziom != L || F(C).iloscw <= 0) continue;
      const uint8_t kept = F(C).stat;
      SetStat(F(C), 0);
      std::optional<JoinSearch> ordinary, large;
      auto members = [&] {
        // The members are the figures lying directly in C when the step began, plus C itself.
        std::vector<int> m = size_t(C) < inside.size() ? inside[size_t(C)] : std::vector<int>{};
        m.push_back(C);
        return m;
      };
      auto next = [&](bool big) {
        if (!fast) return big ? LargeContainerCandidate(C) : ContainerCandidate(C);
        std::optional<JoinSearch>& s = big ? large : ordinary;
        if (!s)
          s.emplace(w_, big ? JoinVariant::LargeContainer : JoinVariant::Container, C, members(), joinedLog_);
        return s->Best();
      };
      JoinCandidate c = next(false);
      while (c.found()) {
        MakeJoin(c, C, -1);
        ShowProgress();
        // The first search is always the ordinary one. Later searches take the large variant when
        // C's iloscw exceeds kLargeContainer.
        c = next(F(C).iloscw > kLargeContainer);
        SetStat(F(C), 0);
        if (AbortRequested()) {
          // C's own state stays as it was: an aborted plan must not show
          // the container as joined.
          SetStat(F(C), kept);
          return false;
        }
      }
      SetStat(F(C), kept);
    }
  }
  return true;
}

// Step 12.
CutPlanOutcome CutPlanner::GlobalJoins() {
  // Global joins, one per pass, until nothing is left unjoined. Each pass joins the best candidate
  // of the current variant. If that search found nothing, the ordinary variant is tried once, and
  // the result is Unjoinable only when both found nothing while figures remain. A key or click
  // taken from the pump between passes ends the loop, and the plan is then marked polaczony.
  const bool fast = !opt_.reference;
  std::optional<JoinSearch> ordinary, large;
  auto next = [&](bool big) {
    if (!fast) return big ? LargeGlobalCandidate() : GlobalCandidate();
    std::optional<JoinSearch>& s = big ? large : ordinary;
    if (!s) {
      std::vector<int> members;
      // The members are fixed when the search is built: every unjoined figure and every original
      // one.
      for (int i = 0; i < N(); ++i)
        if (F(i).stat != 0 || F(i).orginal) members.push_back(i);
      s.emplace(w_, big ? JoinVariant::LargeGlobal : JoinVariant::Global, -1, std::move(members), joinedLog_);
    }
    return s->Best();
  };
  for (;;) {
    JoinCandidate c = next(large_);
    if (c.found()) MakeJoin(c, 0, -1);
    ShowProgress();
    if (AbortRequested()) return CutPlanOutcome::Aborted;
    if (!c.found() || N() > kManyFigures) {
      const bool remain = UnjoinedCount() > 0;
      bool retried = false;
      // The ordinary retry runs only when the pass found nothing and unjoined figures remain.
      if (remain && (N() <= kManyFigures || !c.found())) {
        // A large variant that finds nothing is retried with the ordinary
        // one; only when that too finds nothing the figures are unjoinable.
        const JoinCandidate o = next(false);
        retried = o.found();
        if (o.found()) MakeJoin(o, 0, -1);
        ShowProgress();
      }
      if (!c.found() && !retried && remain) return CutPlanOutcome::Unjoinable;
    }
    // Without a pump, the loop ends only when every figure is joined, or by returning Unjoinable.
    const bool key = pump_ != nullptr && pump_->TakeKeyOrClick();
    if (!key && pump_ != nullptr) pump_->DiscardOnePending();
    if (UnjoinedCount() == 0 || key) break;
  }
  w_.polaczony = true;
  return CutPlanOutcome::Complete;
}

// Step 13.
void CutPlanner::FixOpenStartEntry() {
  // For an open start figure, the entry goes to vertex 0 unless a child leaves from there.
  // Otherwise it goes to the last vertex, and when children leave from both ends, to the vertex
  // nearest w_.pp.
  tfigura& s = F(w_.fig_start);
  if (s.typ != 0 || s.p.empty()) return;
  const int last = int(s.p.size()) - 1;
  bool at0 = false, atLast = false;
  for (int i = 0; i < N(); ++i) {
    if (i == w_.fig_start || F(i).z != w_.fig_start) continue;
    at0 = at0 || F(i).from == 0;
    atLast = atLast || F(i).from == last;
  }
  if (!at0)
    s.entry = 0;
  else if (atLast)
    s.entry = NearestVertexTo(s, w_.pp);
  else
    s.entry = last;
}

// Step 14.
void CutPlanner::Finish() {
  // Records the distances from the start figure's entry point to the four project bounds, with the
  // entry index clamped into range. It then sums every figure's polyline length, joins and frame
  // included, into total_lenwork.
  const tfigura& s = F(w_.fig_start);
  if (!s.p.empty()) {
    const TPoint e = s.p[size_t(std::clamp<int32_t>(s.entry, 0, int32_t(s.p.size()) - 1))];
    w_.dsx_z_lewej = Clamp32(int64_t(e.X) - w_.pp.X);
    w_.dsx_z_prawej = Clamp32(int64_t(w_.pk.X) - e.X);
    w_.dsy_ponizej = Clamp32(int64_t(e.Y) - w_.pp.Y);
    w_.dsy_powyzej = Clamp32(int64_t(w_.pk.Y) - e.Y);
  }
  double total = 0;
  for (int i = 0; i < N(); ++i) {
    const auto& p = F(i).p;
    for (size_t k = 1; k < p.size(); ++k) total += Odleglosc(p[k - 1], p[k]);
  }
  w_.total_lenwork = total;
  w_.StatusBarText.clear();
  w_.host().SetBusy(false);
}

void CutPlanner::ShowProgress() {
  // Percentage of figures joined: 40 figures with 10 unjoined give 75.
  const int n = N();
  const int joined = n - UnjoinedCount();
  w_.StatusBarText = "Ready " + std::to_string(Round(n > 0 ? 100.0 * joined / n : 100.0)) + "%";
}

bool CutPlanner::AbortRequested() {
  // A key or click means abort and clears the busy state; otherwise one pending event is
  // discarded.
  if (pump_ == nullptr) return false;
  if (pump_->TakeKeyOrClick()) {
    w_.host().SetBusy(false);
    return true;
  }
  pump_->DiscardOnePending();
  return false;
}

}  // namespace tresmont
