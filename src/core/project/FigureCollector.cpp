#include "project/FigureCollector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/matma.h"

namespace tresmont {
namespace {

uint64_t PackCell(int64_t cx, int64_t cy) {
  return (uint64_t(uint32_t(int32_t(cx))) << 32) | uint32_t(int32_t(cy));
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v;
  h *= 1099511628211ull;
  return h ^ (h >> 29);
}

uint64_t PointBits(const TPoint& q) {
  return (uint64_t(uint32_t(q.X)) << 32) | uint32_t(q.Y);
}

bool Joinable(const tfigura& f) {
  return f.otwarta && f.p.size() > 1;
}

// A list that grows at both ends and turns round in constant time: the
// points put in front are kept reversed in front_, and the whole is read
// backwards while flipped_.
template <class T>
class Seq {
 public:
  Seq() = default;
  explicit Seq(std::vector<T> v) : back_(std::move(v)) {}

  size_t size() const { return front_.size() + back_.size(); }
  const T& operator[](size_t i) const { return const_cast<Seq&>(*this).At(i); }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size() - 1]; }
  void set(size_t i, const T& v) { At(i) = v; }
  void push_back(const T& v) { (flipped_ ? front_ : back_).push_back(v); }
  void push_front(const T& v) { (flipped_ ? back_ : front_).push_back(v); }
  void reverse() { flipped_ = !flipped_; }
  void clear() { *this = Seq(); }

  std::vector<T> Take() && {
    if (!flipped_ && front_.empty()) return std::move(back_);
    std::vector<T> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
    return out;
  }

 private:
  T& At(size_t i) {
    if (flipped_) i = size() - 1 - i;
    return i < front_.size() ? front_[front_.size() - 1 - i] : back_[i - front_.size()];
  }

  std::vector<T> front_, back_;
  bool flipped_ = false;
};

}  // namespace

struct FigureCollector::Piece {
  std::unique_ptr<tfigura> fig;  // everything but the points (and process values)
  Seq<TPoint> p;
  Seq<TParamPPS> pps;
  bool withPps = false;  // one process value per point, carried through joins
  bool joined = false;
  bool open = true;  // as the closing rule has it
  bool gap = false;  // closed only because its ends meet within the tolerance
  uint64_t key = 0;  // point count and ends: duplicates share it

  explicit Piece(std::unique_ptr<tfigura> f) : fig(std::move(f)) {
    withPps = !fig->ListaPPS.empty() && fig->ListaPPS.size() == fig->p.size();
    if (withPps) pps = Seq<TParamPPS>(std::move(fig->ListaPPS));
    p = Seq<TPoint>(std::move(fig->p));
  }

  void Key() {
    key = Mix(Mix(Mix(1469598103934665603ull, p.size()), PointBits(p.front())), PointBits(p.back()));
  }

  int64_t Extent() const {
    int32_t x0 = p.front().X, x1 = x0, y0 = p.front().Y, y1 = y0;
    for (size_t i = 1; i < p.size(); ++i) {
      x0 = std::min(x0, p[i].X);
      x1 = std::max(x1, p[i].X);
      y0 = std::min(y0, p[i].Y);
      y1 = std::max(y1, p[i].Y);
    }
    return std::max(int64_t(x1) - x0, int64_t(y1) - y0);
  }

  bool SamePoints(const Piece& o) const {
    if (o.p.size() != p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (p[i] != o.p[i]) return false;
    return true;
  }

  // Joins old into this figure by the end rule (1 to 4), keeping the
  // larger of the two lists and copying the points of the smaller.
  void Absorb(Piece& old, int rule) {
    joined = true;
    if (withPps && !old.withPps) {
      withPps = false;
      pps.clear();
    }
    Grow(p, std::move(old.p), rule);
    if (withPps) Grow(pps, std::move(old.pps), rule);
  }

  template <class T>
  static void Grow(Seq<T>& c, Seq<T>&& o, int rule) {
    const size_t n = c.size(), m = o.size();
    if (n >= m) {
      switch (rule) {
        case 1:  // new last = old first
          for (size_t k = 1; k < m; ++k) c.push_back(o[k]);
          break;
        case 2:  // new last = old last
          for (size_t k = m - 1; k-- > 0;) c.push_back(o[k]);
          break;
        case 3:  // new first = old first
          for (size_t k = 1; k < m; ++k) c.push_front(o[k]);
          break;
        default:  // new first = old last
          for (size_t k = m - 1; k-- > 0;) c.push_front(o[k]);
          break;
      }
      return;
    }
    // The same result built on the old list: its meeting end takes the new
    // figure's point, which the rule keeps.
    switch (rule) {
      case 1:  // new + old[1..]
        o.set(0, c[n - 1]);
        for (size_t k = n - 1; k-- > 0;) o.push_front(c[k]);
        break;
      case 2:  // new + old[m-2..0]
        o.set(m - 1, c[n - 1]);
        o.reverse();
        for (size_t k = n - 1; k-- > 0;) o.push_front(c[k]);
        break;
      case 3:  // old[m-1..1] + new
        o.set(0, c[0]);
        o.reverse();
        for (size_t k = 1; k < n; ++k) o.push_back(c[k]);
        break;
      default:  // old[0..m-2] + new
        o.set(m - 1, c[0]);
        for (size_t k = 1; k < n; ++k) o.push_back(c[k]);
        break;
    }
    c = std::move(o);
  }

  std::unique_ptr<tfigura> Finish(double tolerance) && {
    fig->p = std::move(p).Take();
    if (withPps)
      fig->ListaPPS = std::move(pps).Take();
    else if (joined)
      fig->ListaPPS.clear();
    fig->PrzeliczPoWczytaniu(tolerance);
    return std::move(fig);
  }
};

FigureCollector::FigureCollector(double joinTolerance)
    : tolerance_(joinTolerance),
      cell_(joinTolerance > 1 ? int64_t(std::min(std::ceil(joinTolerance), 4.0e9)) : 1) {}

FigureCollector::~FigureCollector() = default;

bool FigureCollector::Meet(const TPoint& a, const TPoint& b) const {
  return PunktyBliskie(a, b, tolerance_);
}

bool FigureCollector::Coincide(const TPoint& a, const TPoint& b) const {
  return EndsCoincide(a, b, tolerance_);
}

bool FigureCollector::TakesPart(const Piece& f) const {
  return f.p.size() > 1 && (f.open || f.gap);
}

// The closing rule of the figure values, on the listed points.
void FigureCollector::Classify(Piece& f) const {
  f.open = !ContourCloses(f.p.size(), f.p.front(), f.p.back(), tolerance_, [&] { return f.Extent(); });
  f.gap = !f.open && !Coincide(f.p.front(), f.p.back());
}

uint64_t FigureCollector::CellOf(const TPoint& p) const {
  return PackCell(FloorDiv(p.X, cell_), FloorDiv(p.Y, cell_));
}

void FigureCollector::Index(int slot) {
  const Piece& f = *slots_[slot];
  byPoints_.Add(f.key, slot);
  if (!TakesPart(f) || !(tolerance_ > 0)) return;
  ends_.Add(CellOf(f.p.front()), slot);
  ends_.Add(CellOf(f.p.back()), slot);
}

void FigureCollector::Unindex(int slot) {
  const Piece& f = *slots_[slot];
  byPoints_.Remove(f.key, slot);
  if (!TakesPart(f) || !(tolerance_ > 0)) return;
  ends_.Remove(CellOf(f.p.front()), slot);
  ends_.Remove(CellOf(f.p.back()), slot);
}

void FigureCollector::Join(Piece& chain, bool withTolerance) {
  auto meets = [this](bool coinciding) {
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
    const TPoint first = chain.p.front(), last = chain.p.back();
    // Only the cells an end within reach can lie in: coinciding ends are a
    // unit apart at most, so mostly one cell of the tolerance's width.
    const int64_t reach = coinciding ? 1 : cell_;
    for (const TPoint& e : {first, last}) {
      const int64_t cx0 = FloorDiv(int64_t(e.X) - reach, cell_), cx1 = FloorDiv(int64_t(e.X) + reach, cell_);
      const int64_t cy0 = FloorDiv(int64_t(e.Y) - reach, cell_), cy1 = FloorDiv(int64_t(e.Y) + reach, cell_);
      for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy) {
          ends_.ForEach(PackCell(cx, cy), [&](int32_t s) {
            if (s < from || s >= best) return;
            const Piece& o = *slots_[s];
            if (!coinciding && !o.open) return;
            if (near(last, o.p.front()) || near(last, o.p.back()) || near(first, o.p.front()) ||
                near(first, o.p.back()))
              best = s;
          });
        }
    }
    return best == std::numeric_limits<int>::max() ? -1 : best;
  };
  auto absorb = [&](int s, bool coinciding) {
    const auto near = meets(coinciding);
    Piece& o = *slots_[s];
    const TPoint first = chain.p.front(), last = chain.p.back();
    const int rule = near(last, o.p.front())    ? 1
                     : near(last, o.p.back())   ? 2
                     : near(first, o.p.front()) ? 3
                                                : 4;
    Unindex(s);
    chain.Absorb(o, rule);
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
}

bool FigureCollector::IsDuplicate(const Piece& f) const {
  bool same = false;
  byPoints_.ForEach(f.key, [&](int32_t s) { same = same || slots_[s]->SamePoints(f); });
  return same;
}

void FigureCollector::Add(std::unique_ptr<tfigura> nowa) {
  if (!nowa || nowa->p.empty()) return;
  const bool joinable = Joinable(*nowa);
  auto piece = std::make_unique<Piece>(std::move(nowa));
  if (joinable && tolerance_ > 0 && !ends_.empty()) Join(*piece, false);
  piece->Key();
  if (IsDuplicate(*piece)) return;
  if (slots_.size() >= size_t(std::numeric_limits<int32_t>::max())) return;
  Classify(*piece);
  slots_.push_back(std::move(piece));
  ++alive_;
  Index(int(slots_.size()) - 1);
}

void FigureCollector::JoinWithinTolerance() {
  if (!(tolerance_ > 0)) return;
  for (size_t s = 0; s < slots_.size(); ++s) {
    if (!slots_[s] || !slots_[s]->open || slots_[s]->p.size() < 2) continue;
    const int slot = int(s);
    Unindex(slot);
    std::unique_ptr<Piece> f = std::move(slots_[s]);
    const size_t before = f->p.size();
    Join(*f, true);
    if (f->p.size() != before) {
      f->Key();
      if (IsDuplicate(*f)) {
        --alive_;
        continue;
      }
      Classify(*f);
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
    if (f) out.push_back(std::move(*f).Finish(tolerance_));
  slots_.clear();
  ends_.clear();
  byPoints_.clear();
  alive_ = 0;
  return out;
}

}  // namespace tresmont
