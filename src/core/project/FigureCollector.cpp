#include "project/FigureCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/matma.h"

namespace tresmont {
namespace {

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

uint64_t PackCell(int64_t cx, int64_t cy) {
  return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint32_t(int32_t(cy));
}

uint64_t HashPoints(const std::vector<TPoint>& p) {
  uint64_t h = 1469598103934665603ull ^ p.size();
  for (const TPoint& q : p) {
    h ^= (uint64_t(uint32_t(q.X)) << 32) | uint32_t(q.Y);
    h *= 1099511628211ull;
    h ^= h >> 29;
  }
  return h;
}

bool Joinable(const tfigura& f) {
  return f.otwarta && f.p.size() > 1;
}

// The new figure while it grows at both ends: points put in front are kept
// in head in reverse order, so that every rule costs only the points it adds.
class Chain {
 public:
  explicit Chain(tfigura& f) : tail_(std::move(f.p)) {
    withPps_ = !f.ListaPPS.empty() && f.ListaPPS.size() == tail_.size();
    if (withPps_) ppsTail_ = std::move(f.ListaPPS);
    hadPps_ = withPps_;
  }

  const TPoint& First() const { return head_.empty() ? tail_.front() : head_.back(); }
  const TPoint& Last() const { return tail_.back(); }

  void Append(const tfigura& old, bool backwards) {
    const size_t n = old.p.size();
    const bool pps = Carry(old);
    if (!backwards) {
      for (size_t i = 1; i < n; ++i) Push(tail_, ppsTail_, old, i, pps);
    } else {
      for (size_t i = n - 1; i-- > 0;) Push(tail_, ppsTail_, old, i, pps);
    }
  }
  void Prepend(const tfigura& old, bool fromSecond) {
    const size_t n = old.p.size();
    const bool pps = Carry(old);
    if (fromSecond) {
      for (size_t i = 1; i < n; ++i) Push(head_, ppsHead_, old, i, pps);
    } else {
      for (size_t i = n - 1; i-- > 0;) Push(head_, ppsHead_, old, i, pps);
    }
  }

  // Puts the joined points (and process values, when every piece had them) back.
  void Finish(tfigura& f) {
    std::vector<TPoint> p;
    p.reserve(head_.size() + tail_.size());
    p.insert(p.end(), head_.rbegin(), head_.rend());
    p.insert(p.end(), tail_.begin(), tail_.end());
    f.p = std::move(p);
    if (withPps_) {
      std::vector<TParamPPS> v;
      v.reserve(ppsHead_.size() + ppsTail_.size());
      v.insert(v.end(), ppsHead_.rbegin(), ppsHead_.rend());
      v.insert(v.end(), ppsTail_.begin(), ppsTail_.end());
      f.ListaPPS = std::move(v);
    } else if (hadPps_) {
      f.ListaPPS.clear();
    }
  }

 private:
  // Process values stay with their points only while every joined piece
  // has one per point; otherwise the joined figure carries none, rather than
  // a list that no longer lines up with its points.
  bool Carry(const tfigura& old) {
    if (withPps_ && old.ListaPPS.size() != old.p.size()) {
      withPps_ = false;
      ppsHead_.clear();
      ppsTail_.clear();
    }
    return withPps_;
  }
  static void Push(std::vector<TPoint>& pts, std::vector<TParamPPS>& pps, const tfigura& old, size_t i,
                   bool withPps) {
    pts.push_back(old.p[i]);
    if (withPps) pps.push_back(old.ListaPPS[i]);
  }

  std::vector<TPoint> head_, tail_;
  std::vector<TParamPPS> ppsHead_, ppsTail_;
  bool withPps_ = false;
  bool hadPps_ = false;
};

}  // namespace

FigureCollector::FigureCollector(double joinTolerance)
    : tolerance_(joinTolerance),
      cell_(joinTolerance > 1 ? int64_t(std::min(std::ceil(joinTolerance), 4.0e9)) : 1) {}

bool FigureCollector::Meet(const TPoint& a, const TPoint& b) const {
  return PunktyBliskie(a, b, tolerance_);
}

bool FigureCollector::Coincide(const TPoint& a, const TPoint& b) const {
  return EndsCoincide(a, b, tolerance_);
}

bool FigureCollector::TakesPart(const tfigura& f) const {
  return f.p.size() > 1 && (f.otwarta || f.ClosedWithGap(tolerance_));
}

uint64_t FigureCollector::CellOf(const TPoint& p) const {
  return PackCell(FloorDiv(p.X, cell_), FloorDiv(p.Y, cell_));
}

void FigureCollector::Index(int slot) {
  const tfigura& f = *slots_[slot];
  byPoints_[hashes_[slot]].push_back(slot);
  if (!TakesPart(f) || !(tolerance_ > 0)) return;
  ends_[CellOf(f.p.front())].push_back(slot);
  ends_[CellOf(f.p.back())].push_back(slot);
}

void FigureCollector::Unindex(int slot) {
  const tfigura& f = *slots_[slot];
  auto drop = [slot](std::unordered_map<uint64_t, std::vector<int32_t>>& map, uint64_t key) {
    auto it = map.find(key);
    if (it == map.end()) return;
    auto& v = it->second;
    auto pos = std::find(v.begin(), v.end(), slot);
    if (pos != v.end()) {
      *pos = v.back();
      v.pop_back();
    }
    if (v.empty()) map.erase(it);
  };
  drop(byPoints_, hashes_[slot]);
  if (!TakesPart(f) || !(tolerance_ > 0)) return;
  drop(ends_, CellOf(f.p.front()));
  drop(ends_, CellOf(f.p.back()));
}

void FigureCollector::Join(tfigura& nowa, bool withTolerance) {
  Chain chain(nowa);
  auto meets = [&](bool coinciding) {
    return [this, coinciding](const TPoint& a, const TPoint& b) {
      return coinciding ? Coincide(a, b) : Meet(a, b);
    };
  };
  // The lowest listed figure at or after `from` with an end that coincides
  // with (or meets) an end of the chain; figures closed with a gap only
  // take a coinciding end.
  auto firstMatch = [&](int from, bool coinciding) {
    const auto near = meets(coinciding);
    int best = std::numeric_limits<int>::max();
    const TPoint ends[2] = {chain.First(), chain.Last()};
    for (const TPoint& e : ends) {
      const int64_t cx = FloorDiv(e.X, cell_), cy = FloorDiv(e.Y, cell_);
      for (int64_t dx = -1; dx <= 1; ++dx)
        for (int64_t dy = -1; dy <= 1; ++dy) {
          auto it = ends_.find(PackCell(cx + dx, cy + dy));
          if (it == ends_.end()) continue;
          for (int32_t s : it->second) {
            if (s < from || s >= best) continue;
            const tfigura& o = *slots_[s];
            if (!coinciding && !o.otwarta) continue;
            if (near(chain.Last(), o.p.front()) || near(chain.Last(), o.p.back()) ||
                near(chain.First(), o.p.front()) || near(chain.First(), o.p.back()))
              best = s;
          }
        }
    }
    return best == std::numeric_limits<int>::max() ? -1 : best;
  };
  auto absorb = [&](int s, bool coinciding) {
    const auto near = meets(coinciding);
    const tfigura& o = *slots_[s];
    if (near(chain.Last(), o.p.front()))
      chain.Append(o, false);
    else if (near(chain.Last(), o.p.back()))
      chain.Append(o, true);
    else if (near(chain.First(), o.p.front()))
      chain.Prepend(o, true);
    else
      chain.Prepend(o, false);
    Unindex(s);
    slots_[s].reset();
    --alive_;
  };

  for (;;) {
    for (bool changed = true; changed;) {
      changed = false;
      for (int s = firstMatch(0, true); s >= 0; s = firstMatch(s + 1, true)) {
        absorb(s, true);
        changed = true;
      }
    }
    const int s = withTolerance ? firstMatch(0, false) : -1;
    if (s < 0) break;
    absorb(s, false);
  }
  chain.Finish(nowa);
}

bool FigureCollector::IsDuplicate(const tfigura& f, uint64_t hash) const {
  auto it = byPoints_.find(hash);
  if (it == byPoints_.end()) return false;
  for (int32_t s : it->second)
    if (slots_[s]->p == f.p) return true;
  return false;
}

void FigureCollector::Add(std::unique_ptr<tfigura> nowa) {
  if (!nowa) return;
  if (Joinable(*nowa) && tolerance_ > 0 && !ends_.empty()) Join(*nowa, false);
  const uint64_t hash = HashPoints(nowa->p);
  if (IsDuplicate(*nowa, hash)) return;
  nowa->PrzeliczPoWczytaniu(tolerance_);
  if (slots_.size() >= size_t(std::numeric_limits<int32_t>::max())) return;
  slots_.push_back(std::move(nowa));
  hashes_.push_back(hash);
  ++alive_;
  Index(int(slots_.size()) - 1);
}

void FigureCollector::JoinWithinTolerance() {
  if (!(tolerance_ > 0)) return;
  for (size_t s = 0; s < slots_.size(); ++s) {
    if (!slots_[s] || !slots_[s]->otwarta || slots_[s]->p.size() < 2) continue;
    const int slot = int(s);
    Unindex(slot);
    std::unique_ptr<tfigura> f = std::move(slots_[s]);
    const size_t before = f->p.size();
    Join(*f, true);
    if (f->p.size() != before) {
      const uint64_t hash = HashPoints(f->p);
      if (IsDuplicate(*f, hash)) {
        --alive_;
        continue;
      }
      f->PrzeliczPoWczytaniu(tolerance_);
      hashes_[s] = hash;
    }
    slots_[s] = std::move(f);
    Index(slot);
  }
}

std::vector<std::unique_ptr<tfigura>> FigureCollector::Take() {
  JoinWithinTolerance();
  std::vector<std::unique_ptr<tfigura>> out;
  out.reserve(alive_);
  for (auto& f : slots_)
    if (f) out.push_back(std::move(f));
  slots_.clear();
  hashes_.clear();
  ends_.clear();
  byPoints_.clear();
  alive_ = 0;
  return out;
}

}  // namespace tresmont
