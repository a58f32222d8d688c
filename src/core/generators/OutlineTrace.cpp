/*
 * Turns a step's pixel grid into figures. FindStart finds the next cell still equal to
 * kCellCovered, Trace walks from it to neighbouring free cells, and Take either keeps the result
 * or joins it to an earlier open figure that has an end within T_. After the scan, Run merges near
 * outlines into the first, drops tiny ones and thins the first. The grid is shared and written to:
 * each walked cell gets kCellTraced ORed in, and because FindStart and Free accept only cells
 * equal to kCellCovered, no cell is taken twice.
 */
#include "generators/OutlineTrace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "geometry/Units.h"
#include "geometry/matma.h"

namespace tresmont {
namespace {

struct Step {
  int32_t dc, dr;
};
// The directions run clockwise from up in 45° steps, so d + 1 turns right and (d + 4) % 8 points
// the opposite way.
constexpr std::array<Step, 8> kDirections{
    {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}}};

TPoint CellPoint(int32_t col, int32_t row) {
  return {MmNaJednostki(col * kPixelMm), MmNaJednostki(row * kPixelMm)};
}

double PointDistance(const TPoint& a, const TPoint& b) {
  return std::hypot(double(b.X) - a.X, double(b.Y) - a.Y);
}

// The four end pairings of a figure taken in (n) and one kept (k), in the
// order first-first, first-last, last-first, last-last.
enum class Pairing { FirstFirst, FirstLast, LastFirst, LastLast };

struct NearestEnds {
  Pairing pairing = Pairing::FirstFirst;
  double distance = std::numeric_limits<double>::infinity();
};

// The strict < keeps the earlier pairing on equal distances, so two one-point figures at the same
// place give FirstFirst.
NearestEnds Nearest(const tfigura& n, const tfigura& k) {
  const std::array<double, 4> d{
      PointDistance(n.p.front(), k.p.front()), PointDistance(n.p.front(), k.p.back()),
      PointDistance(n.p.back(), k.p.front()), PointDistance(n.p.back(), k.p.back())};
  NearestEnds best;
  for (std::size_t i = 0; i < d.size(); ++i)
    if (d[i] < best.distance) best = {Pairing(i), d[i]};
  return best;
}

// Puts n's points before or after k's so that the near ends meet.
void JoinInto(tfigura& k, const tfigura& n, Pairing pairing) {
  // The meeting ends are both kept; nothing is dropped at the join, so the joined figure holds k's
  // and n's points together.
  std::vector<TPoint> added = n.p;
  switch (pairing) {
    case Pairing::FirstFirst:  // n reversed, then k
      std::reverse(added.begin(), added.end());
      k.p.insert(k.p.begin(), added.begin(), added.end());
      break;
    case Pairing::FirstLast:  // k, then n
      k.p.insert(k.p.end(), added.begin(), added.end());
      break;
    case Pairing::LastFirst:  // n, then k
      k.p.insert(k.p.begin(), added.begin(), added.end());
      break;
    case Pairing::LastLast:  // k, then n reversed
      k.p.insert(k.p.end(), added.rbegin(), added.rend());
      break;
  }
}

class OutlineTracer {
 public:
  // T_ is six pixels in plotter units. It is the one tolerance used both for closing a figure and
  // for joining two figures.
  OutlineTracer(tpix2d& g) : g_(g), T_(MmNaJednostki(6 * kPixelMm)) {}

  std::vector<tfigura> Run(const std::stop_token& stop) {
    int32_t col = 0, row = 0;
    while (FindStart(col, row)) {
      // Stop is checked only between outlines. On a stop the figures found so far are discarded,
      // but the grid keeps its traced marks.
      if (stop.stop_requested()) return {};
      Take(Trace(col, row));
    }
    MergeIntoFirst();
    // A single outline is never dropped here, however few points it has.
    if (list_.size() > 1) std::erase_if(list_, [](const tfigura& f) { return f.p.size() <= 2; });
    if (!list_.empty()) RedukujPunkty(list_.front(), MmNaJednostki(1.5 * kPixelMm));
    return std::move(list_);
  }

 private:
  bool Free(int32_t col, int32_t row) const { return g_.Inside(col, row) && g_(col, row) == kCellCovered; }

  // The next covered cell not yet taken, from where the last search stopped.
  bool FindStart(int32_t& col, int32_t& row) {
    // The scan resumes in the row and at the column of the last start. That cell is traced by now,
    // so it fails the test and the scan moves on without going back over earlier rows.
    for (int32_t r = ostatniGy_; r <= g_.H(); ++r) {
      for (int32_t c = (r == ostatniGy_ ? ostatniGx_ : 0); c <= g_.W(); ++c) {
        if (g_(c, r) == kCellCovered) {
          ostatniGx_ = col = c;
          ostatniGy_ = row = r;
          return true;
        }
      }
    }
    return false;
  }

  tfigura Trace(int32_t col, int32_t row) {
    tfigura f;
    f.dodajPunkt(CellPoint(col, row));
    for (;;) {
      // The mark is set before Next looks around, so the walk cannot step back onto the cell it
      // stands on.
      g_(col, row) |= kCellTraced;
      int dir = 0;
      if (!Next(col, row, dir)) break;
      col += kDirections[std::size_t(dir)].dc;
      row += kDirections[std::size_t(dir)].dr;
      f.dodajPunkt(CellPoint(col, row));
    }
    f.pochodzi = -1;
    // Example: a ring of eight cells whose last cell lies one cell from the start is closed with
    // nine points, the first repeated at the end.
    if (f.p.size() >= 6 && PointDistance(f.p.front(), f.p.back()) <= T_) {
      f.dodajPunkt(f.p.front());
      f.zamknieta = true;
    }
    return f;
  }

  // The direction of the next cell from (col, row); false when the figure ends.
  bool Next(int32_t col, int32_t row, int& dir) {
    // This counting loop leaves dirOstatni_ at the highest-numbered free direction. That direction
    // is the answer when count is 1, and the base that the scan for three or more rotates from.
    int count = 0;
    for (int d = 0; d < 8; ++d) {
      if (Free(col + kDirections[std::size_t(d)].dc, row + kDirections[std::size_t(d)].dr)) {
        ++count;
        dirOstatni_ = d;
      }
    }
    if (count == 0) return false;
    if (count == 1) {
      dir = dirOstatni_;
      return true;
    }
    // An orthogonal step (m = 1) beats a diagonal one (m = 2). Because of the strict <, the lower
    // direction number wins a tie.
    if (count == 2) {
      int best = -1;
      int32_t bestM = std::numeric_limits<int32_t>::max();
      for (int d = 0; d < 8; ++d) {
        const Step s = kDirections[std::size_t(d)];
        if (!Free(col + s.dc, row + s.dr)) continue;
        const int32_t m = s.dc * s.dc + s.dr * s.dr;
        if (m < bestM) {
          bestM = m;
          best = d;
        }
      }
      dirOstatni_ = dir = best;
      return true;
    }
    int c = -1;
    int32_t b = std::numeric_limits<int32_t>::max();
    int chosen = -1;
    for (int i = 0; i < 8; ++i) {
      // The order starts three places before dirOstatni_: with dirOstatni_ 1 the directions are
      // tried as 6, 7, 0, 1 … 5.
      const int d = ((dirOstatni_ - 3 + i) % 8 + 8) % 8;
      const Step s = kDirections[std::size_t(d)];
      const int32_t nc = col + s.dc, nr = row + s.dr;
      if (!Free(nc, nr)) continue;
      const int32_t m = s.dc * s.dc + s.dr * s.dr;
      const int score = Score(nc, nr);
      // b is the shortest step among all free cells seen so far. A cell with the same score as the
      // current best replaces it only if it is shorter than every one of them, so an orthogonal
      // cell can displace an earlier diagonal one.
      if (score != c) {
        if (m < b) b = m;
        if (score > c) {
          chosen = d;
          c = score;
        }
      } else if (m < b) {
        b = m;
        chosen = d;
      }
    }
    // A best score of 0 means no candidate has any empty, interior or traced neighbour inside the
    // grid, so the figure ends there.
    if (c <= 0) return false;
    dirOstatni_ = dir = chosen;
    return true;
  }

  // How clearly a cell lies on the border: the larger of its empty and
  // interior neighbours, plus those already traced.
  int Score(int32_t col, int32_t row) const {
    int empty = 0, interior = 0, traced = 0;
    for (const Step s : kDirections) {
      const int32_t c = col + s.dc, r = row + s.dr;
      if (!g_.Inside(c, r)) continue;
      const uint8_t v = g_(c, r);
      if (v == kCellEmpty) ++empty;
      if (v == kCellInterior) ++interior;
      if (v & kCellTraced) ++traced;
    }
    // Example: 3 empty, 2 interior and 1 traced neighbour give max(3, 2) + 1 = 4.
    return std::max(empty, interior) + traced;
  }

  // An open figure joins the first open one found before that has an end
  // near one of its own ends.
  void Take(tfigura f) {
    // Closed figures never take part in a join. An open figure joins the first open figure in list
    // order whose nearest end lies closer than T_.
    if (!f.zamknieta) {
      for (tfigura& k : list_) {
        if (k.zamknieta) continue;
        const NearestEnds near = Nearest(f, k);
        if (near.distance >= T_) continue;
        JoinInto(k, f, near.pairing);
        // After the join the figure is marked closed only if the front point has actually been
        // appended, so that its ends are equal.
        if (PointDistance(k.p.front(), k.p.back()) <= T_) k.dodajPunkt(k.p.front());
        k.zamknieta = k.p.front() == k.p.back();
        return;
      }
    }
    list_.push_back(std::move(f));
  }

  void MergeIntoFirst() {
    if (list_.empty()) return;
    bool joined = true;
    // Each join erases a list entry and shifts the indices, so the scan starts over. It stops once
    // the first figure is closed or a whole pass joins nothing.
    while (!list_.front().zamknieta && joined) {
      joined = false;
      for (std::size_t i = 1; i < list_.size(); ++i) {
        const NearestEnds near = Nearest(list_[i], list_.front());
        if (near.distance >= T_) continue;
        JoinInto(list_.front(), list_[i], near.pairing);
        list_.erase(list_.begin() + std::ptrdiff_t(i));
        joined = true;
        break;
      }
    }
  }

  tpix2d& g_;
  const double T_;
  // This is where FindStart resumes, the position of the last start.
  int32_t ostatniGx_ = 0, ostatniGy_ = 0;
  // This value survives from one Trace to the next, so the first scan of a new outline starts from
  // the last direction of the previous one.
  int dirOstatni_ = 0;
  std::vector<tfigura> list_;
};

}  // namespace

std::vector<tfigura> SledzObrys(tpix2d& grid, std::stop_token stop) {
  return OutlineTracer(grid).Run(stop);
}

}  // namespace tresmont
