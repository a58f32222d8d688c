/*
 * Keeps one variant's join candidates ordered so that Best can give the cheapest without a full
 * scan. The constructor takes a snapshot of what the pair rules read, puts each target's chosen
 * vertices into the VertexTree of its bucket (one bucket per level and openness) and only then
 * queues each source's best candidate, because BestFor searches those trees. Best first reads the
 * joins appended to the log. TargetJoined takes a joined target out of its tree, and AddSource
 * queues the figure if it has become a source. Stale queue heads are recomputed by BestFor and
 * pushed back.
 */
#include "project/JoinSearch.h"

#include <algorithm>

#include "geometry/matma.h"
#include "project/okno_plt.h"

namespace tresmont {

namespace {

// Trees of at most this many entries are never rebuilt, however many of their entries have died.
constexpr size_t kRebuildAbove = 256;  // entries; smaller trees just skip the dead

}  // namespace

bool JoinSearch::After::operator()(const Cand& a, const Cand& b) const {
  // True when a comes after b: the queue's head is the least.
  if (a.cost != b.cost) return a.cost > b.cost;
  if (a.t != b.t) return a.t > b.t;
  if (a.s != b.s) return a.s > b.s;
  if (a.tv != b.tv) return a.tv > b.tv;
  return a.sv > b.sv;
}

// A gap is zero along an axis where q lies within the box; e.g. q = (5, 20) against x 0..10, y
// 0..10 gives gaps 0 and 10, so 100.
int64_t JoinSearch::Box::Distance2(const TPoint& q) const {
  if (x0 > x1) return INT64_MAX;  // no vertex
  auto gap = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); };
  auto sq = [](int64_t d) { return d > 3037000499 ? INT64_MAX / 2 : d * d; };
  return std::min<int64_t>(sq(gap(q.X, x0, x1)) + sq(gap(q.Y, y0, y1)), INT64_MAX - 1);
}

JoinSearch::JoinSearch(const TMDIChild& w, JoinVariant v, int container, std::vector<int> members,
                       const std::vector<int>& joinedLog)
    : w_(w), v_(v), C_(container), figs_(std::move(members)), log_(joinedLog), logRead_(joinedLog.size()) {
  // Sorted and without duplicates, so that Local can binary-search a member and each member has
  // one local index.
  std::sort(figs_.begin(), figs_.end());
  figs_.erase(std::unique(figs_.begin(), figs_.end()), figs_.end());
  const size_t n = figs_.size();
  // Most figures are members of a global search: a table is quicker there.
  if (n > 0 && size_t(figs_.back()) < 2 * n + 64) {
    // E.g. 100 members whose largest index is 250 qualify (250 < 2·100 + 64) and get a table of
    // 251 entries.
    dense_.assign(size_t(figs_.back()) + 1, -1);
    for (size_t i = 0; i < n; ++i) dense_[size_t(figs_[i])] = int32_t(i);
  }
  facts_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const tfigura& f = Fig(int(i));
    facts_[i] = {f.poziom, f.lezy_w, f.typ == 0};
  }
  alive_.assign(n, 0);
  bucket_.assign(n, -1);
  nEntries_.assign(n, 0);
  boxes_.assign(n, Box{});
  // Targets are counted into their buckets first, so that each bucket's
  // entries are written once into memory of their final size.
  std::vector<size_t> sizes;
  for (size_t i = 0; i < n; ++i) {
    if (!IsTarget(int(i))) continue;
    const tfigura& T = Fig(int(i));
    // In container variants every target shares level 0; openness splits buckets only in the large
    // variants.
    const int32_t level = Container() ? 0 : T.poziom;
    const bool open = Large() && T.typ == 0;
    int b = 0;
    while (b < int(buckets_.size()) &&
           !(buckets_[size_t(b)].level == level && buckets_[size_t(b)].open == open))
      ++b;
    if (b == int(buckets_.size())) {
      buckets_.push_back({});
      buckets_.back().level = level;
      buckets_.back().open = open;
      sizes.push_back(0);
    }
    // Only targets get a bucket and start alive; bucket_ stays -1 for the rest, and TargetJoined
    // then leaves them alone.
    alive_[i] = 1;
    bucket_[i] = b;
    const int step = TargetStep(T);
    // Each accepted vertex adds 1, so this counts the entries the second pass writes; TargetJoined
    // adds the same count to the bucket's dead.
    for (size_t tv = 0; tv < T.p.size(); tv += size_t(step)) nEntries_[i] += TargetVertex(T, tv);
    sizes[size_t(b)] += size_t(nEntries_[i]);
  }
  std::vector<std::vector<VertexEntry>> pending(buckets_.size());
  for (size_t b = 0; b < buckets_.size(); ++b) pending[b].reserve(sizes[b]);
  for (size_t i = 0; i < n; ++i) {
    if (bucket_[i] < 0) continue;
    const tfigura& T = Fig(int(i));
    const int32_t shift = Shift(T, true);
    const int step = TargetStep(T);
    Box& box = boxes_[i];
    for (size_t tv = 0; tv < T.p.size(); tv += size_t(step)) {
      if (!TargetVertex(T, tv)) continue;
      const TPoint p = Container() && !Large() ? ShiftedBy(T.p[tv], shift) : T.p[tv];
      // -1 marks a vertex that is not preferred.
      const int32_t weight = T.par[tv].pref ? T.par[tv].wspx : -1;
      pending[size_t(bucket_[i])].push_back({p.X, p.Y, int32_t(i), int32_t(tv), weight});
      // A vertex that is not preferred counts as weight 10, and every weight is clamped into
      // 0..10, so LeastCost can put minW_ in place of any target vertex's weight.
      minW_ = std::min(minW_, std::clamp(weight < 0 ? 10 : weight, 0, 10));
      box.Add(p);
    }
  }
  for (size_t b = 0; b < buckets_.size(); ++b) buckets_[b].tree.Build(std::move(pending[b]));
  // Sources are queued only after every tree is built, because AddSource searches them.
  for (size_t i = 0; i < n; ++i)
    if (IsSource(int(i))) AddSource(int(i));
}

const tfigura& JoinSearch::Fig(int local) const {
  return w_.Fig(figs_[size_t(local)]);
}

int JoinSearch::Local(int figure) const {
  if (!dense_.empty()) return figure >= 0 && size_t(figure) < dense_.size() ? dense_[size_t(figure)] : -1;
  const auto it = std::lower_bound(figs_.begin(), figs_.end(), figure);
  return it != figs_.end() && *it == figure ? int(it - figs_.begin()) : -1;
}

bool JoinSearch::IsTarget(int local) const {
  const tfigura& f = Fig(local);
  if (f.stat == 0) return false;
  // In container variants a target must also lie in C and have werr clear.
  return !Container() || (f.lezy_w == C_ && !f.werr);
}

bool JoinSearch::IsSource(int local) const {
  const tfigura& f = Fig(local);
  const int s = figs_[size_t(local)];
  if (!f.orginal) return false;
  if (Container()) return (f.lezy_w == C_ && f.stat == 0) || s == C_;
  // Global variants: any original figure with stat 0, except the start figure when it is closed
  // (typ 1).
  return f.stat == 0 && !(s == w_.fig_start && f.typ == 1);
}

bool JoinSearch::PairAllowed(int s, int t) const {
  const Facts& S = facts_[size_t(s)];
  const Facts& T = facts_[size_t(t)];
  if (!Container()) {
    // In the global variants a source never reaches a lower level, and above level 1 two figures
    // of one level pair only when they lie in the same figure.
    if (S.level > T.level) return false;
    if (S.level > 1 && S.level == T.level && S.lezyW != T.lezyW) return false;
  }
  if (Large()) return S.open || T.open || InNeighbours(Fig(s), figs_[size_t(t)]);
  return true;
}

bool JoinSearch::TargetVertex(const tfigura& f, size_t v) const {
  return !Large() || f.par[v].pref;
}

bool JoinSearch::SourceVertex(const tfigura& f, size_t v) const {
  if (!Large()) return true;
  // LargeContainer never joins from a source's first vertex.
  if (v_ == JoinVariant::LargeContainer && v == 0) return false;
  return f.par[v].pref;
}

int JoinSearch::TargetStep(const tfigura& f) const {
  return Large() ? 1 : SampleStep(f.p.size());
}

int JoinSearch::SourceStep(const tfigura& f) const {
  return Large() ? 1 : SampleStep(f.p.size());
}

int32_t JoinSearch::Shift(const tfigura& f, bool target) const {
  if (v_ != JoinVariant::Container) return 0;
  if (target) return (f.poziom & 1) ? -2 : 2;
  return (f.poziom & 1) ? -1 : 1;
}

void JoinSearch::AddSource(int s) {
  const Cand c = BestFor(s);
  // A source with no allowed target is not queued; since targets only leave, it could find none
  // later either.
  if (c.t >= 0) queue_.push(c);
}

void JoinSearch::TargetJoined(int t) {
  // A repeated report of one target does nothing, so its entries are counted dead only once.
  if (!alive_[size_t(t)]) return;
  alive_[size_t(t)] = 0;
  if (bucket_[size_t(t)] < 0) return;
  Bucket& b = buckets_[size_t(bucket_[size_t(t)])];
  b.tree.RemoveFigure(t);
  b.dead += size_t(nEntries_[size_t(t)]);
  // Searches never enter a node whose entries are all dead, and joins take
  // neighbouring targets one after another: the dead mostly fill whole
  // nodes, so the tree is built again only when few entries live on.
  if (b.tree.size() > kRebuildAbove && 8 * b.dead > 7 * b.tree.size()) Rebuild(b);
}

void JoinSearch::Rebuild(Bucket& b) {
  std::vector<VertexEntry> live;
  live.reserve(b.tree.size() - b.dead);
  for (const VertexEntry& e : b.tree.entries())
    if (alive_[size_t(e.fig)]) live.push_back(e);
  b.dead = 0;
  b.tree.Build(std::move(live));
}

void JoinSearch::ReadLog() {
  // logRead_ starts at the log's size at construction, so only joins appended since then are read,
  // each of them once.
  for (; logRead_ < log_.size(); ++logRead_) {
    const int l = Local(log_[logRead_]);
    if (l < 0) continue;
    TargetJoined(l);
    if (IsSource(l)) AddSource(l);
  }
}

int64_t JoinSearch::Cost(int64_t d2, int32_t tw, const tpar& sp) const {
  // LargeContainer costs the squared distance alone; the default variants apply each weight only
  // where its vertex is preferred.
  switch (v_) {
    case JoinVariant::LargeContainer:
      return LargeContainerCost(d2);
    case JoinVariant::LargeGlobal:
      return LargeGlobalCost(d2, tw, sp.wspx);
    default:
      return Weighted(Weighted(d2, tw >= 0, tw), sp.pref, sp.wspx);
  }
}

int32_t JoinSearch::SourceWeight(const tpar& sp) const {
  if (v_ == JoinVariant::LargeGlobal) return sp.wspx;
  return sp.pref ? sp.wspx : 10;  // a factor of 1, as Weighted leaves it
}

int64_t JoinSearch::LeastCost(int64_t d2, int32_t sw) const {
  // Cost with minW_ in place of the target vertex's weight: one bound for every target vertex at
  // distance d2.
  switch (v_) {
    case JoinVariant::LargeContainer:
      return LargeContainerCost(d2);
    case JoinVariant::LargeGlobal:
      return LargeGlobalCost(d2, minW_, sw);
    default:
      return Weighted(Weighted(d2, true, minW_), true, sw);
  }
}

JoinSearch::Cand JoinSearch::BestFor(int s) const {
  Cand best;
  const tfigura& S = Fig(s);
  const int32_t sShift = Shift(S, false);
  const bool closedLarge = Large() && S.typ == 1;
  // Same order as After, without the source, which is fixed within one call.
  auto consider = [&](const Cand& c) {
    const bool better = c.cost != best.cost ? c.cost < best.cost
                        : c.t != best.t     ? c.t < best.t
                        : c.tv != best.tv   ? c.tv < best.tv
                                            : c.sv < best.sv;
    if (better) best = c;
  };
  auto bound = [&] { return best.cost; };
  std::vector<From>& from = from_;
  from.clear();
  const int step = SourceStep(S);
  for (size_t sv = 0; sv < S.p.size(); sv += size_t(step))
    if (SourceVertex(S, sv)) from.push_back({ShiftedBy(S.p[sv], sShift), S.par[sv], int32_t(sv)});
  // Neighbouring source vertices go through the trees together: one walk
  // for a group, each entry met costed from every vertex of the group.
  constexpr size_t kGroup = 16;
  for (size_t g0 = 0; g0 < from.size(); g0 += kGroup) {
    const size_t g1 = std::min(from.size(), g0 + kGroup);
    Box box;
    // The least source weight in the group, so that lb bounds the cost from every vertex in it.
    int32_t sw = INT32_MAX;
    for (size_t k = g0; k < g1; ++k) {
      box.Add(from[k].q);
      sw = std::min(sw, SourceWeight(from[k].sp));
    }
    auto lb = [&](int64_t d2) { return LeastCost(d2, sw); };
    auto visit = [&](const VertexEntry& e) {
      if (!alive_[size_t(e.fig)] || !PairAllowed(s, e.fig)) return;
      const TPoint p{e.x, e.y};
      // Pruning only when strictly dearer keeps equal-cost entries, whose indices may still win
      // the tie.
      if (lb(box.Distance2(p)) > best.cost) return;
      for (size_t k = g0; k < g1; ++k)
        consider({Cost(KwadratOdleglosci(p, from[k].q), e.w, from[k].sp), e.fig, s, e.v, from[k].sv});
    };
    for (const Bucket& b : buckets_) {
      // Mirrors PairAllowed: in the global variants lower levels are never allowed, so their
      // buckets are skipped whole.
      if (!Container() && b.level < S.poziom) continue;
      if (closedLarge && !b.open) continue;
      b.tree.SearchBox(box.x0, box.y0, box.x1, box.y1, lb, bound, visit);
    }
  }
  // A closed source reaches closed targets only through its neighbour list.
  if (closedLarge) {
    for (const int32_t tf : S.tab_naj) {
      const int t = Local(tf);
      // Open targets were already met in the trees.
      if (t < 0 || !alive_[size_t(t)] || facts_[size_t(t)].open || !PairAllowed(s, t)) continue;
      const tfigura& T = Fig(t);
      for (const From& f : from) {
        if (LeastCost(boxes_[size_t(t)].Distance2(f.q), SourceWeight(f.sp)) > best.cost) continue;
        for (size_t tv = 0; tv < T.p.size(); ++tv)
          if (T.par[tv].pref)
            consider({Cost(KwadratOdleglosci(T.p[tv], f.q), T.par[tv].wspx, f.sp), int32_t(t), s, int32_t(tv),
                      f.sv});
      }
    }
  }
  if (best.t >= 0) best.s = s;
  return best;
}

JoinCandidate JoinSearch::Best() {
  ReadLog();
  while (!queue_.empty()) {
    const Cand top = queue_.top();
    // An alive head is exact; it stays on the queue and comes back again until its join is logged.
    if (alive_[size_t(top.t)] && IsTarget(top.t))
      return {figs_[size_t(top.t)], top.tv, figs_[size_t(top.s)], top.sv, top.cost};
    queue_.pop();
    // Its target has joined, or no longer passes IsTarget; it is marked dead before the source's
    // best is recomputed.
    TargetJoined(top.t);
    AddSource(top.s);
  }
  return {};
}

}  // namespace tresmont
