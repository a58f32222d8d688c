#pragma once
// Collects the figures of a file as the project loads them: joins open ends,
// drops exact duplicates and computes each kept figure's values.
//
// Joining follows the project's rule for every new open figure of more than
// one point: repeat passes over the listed open figures (more than one point,
// in list order) until a pass changes nothing; in a pass the first of these
// rules that holds for a listed figure applies, the listed figure leaves the
// list and the pass goes on with the next one:
//   1. new last = old first: the old points after its first are appended;
//   2. new last = old last: the old points from its second-to-last down to
//      its first are appended;
//   3. new first = old first: the old points after its first are put in
//      front one by one (so they end up reversed);
//   4. new first = old last: the old points from its second-to-last down to
//      its first are put in front one by one.
// Two points meet when x and y both differ by less than the join tolerance.
// Instead of rescanning the list, the ends of the listed open figures are kept
// in a grid of tolerance-sized cells: a pass asks for the first listed figure
// at or after its position with an end near one of the new figure's ends,
// which gives the same figures in the same order as the scan.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "geometry/figury.h"

namespace tresmont {

class FigureCollector {
 public:
  explicit FigureCollector(double joinTolerance);

  // Takes a valid figure whose colour the project keeps.
  void Add(std::unique_ptr<tfigura> nowa);
  // The listed figures in list order; the collector is empty afterwards.
  std::vector<std::unique_ptr<tfigura>> Take();

  size_t Count() const { return alive_; }

 private:
  void Join(tfigura& nowa);
  bool IsDuplicate(const tfigura& f, uint64_t hash) const;
  void Index(int slot);
  void Unindex(int slot);
  uint64_t CellOf(const TPoint& p) const;
  bool Meet(const TPoint& a, const TPoint& b) const;

  double tolerance_;
  int64_t cell_;                                 // grid cell edge, plotter units
  std::vector<std::unique_ptr<tfigura>> slots_;  // list order; null once joined away
  std::vector<uint64_t> hashes_;
  size_t alive_ = 0;
  std::unordered_map<uint64_t, std::vector<int32_t>> ends_;      // cell -> slots
  std::unordered_map<uint64_t, std::vector<int32_t>> byPoints_;  // point hash -> slots
};

}  // namespace tresmont
