#pragma once
// Collects the figures of a file as the project loads them: joins open ends,
// drops exact duplicates and computes each kept figure's values.
//
// Two ends *coincide* when x and y each differ by at most one plotter unit
// (and by less than the tolerance); they *meet* when x and y each differ by
// less than the join tolerance. A listed figure of more than one point takes
// part in joining while it is open, or closed only because its ends meet
// (tfigura::ClosedWithGap): such a figure is carried on only at an end that
// coincides. Joining runs in two rounds:
//   - as the file is read, every new figure that the reader gives open with
//     more than one point joins, pass after pass over the list, each listed
//     figure with an end that coincides with one of its ends, until a pass
//     joins nothing;
//   - when the file has been read, each listed open figure in list order
//     (of more than one point) joins in the same way; then the first open
//     listed figure with an end that meets one of its ends is joined, the
//     coinciding passes start again, and so on until neither finds a
//     figure. A figure this changes gets its values anew and stays in its
//     place in the list (or leaves it when it now equals another).
// A figure joins by the first of these rules that holds, with coinciding
// ends when it was found by them, after which it leaves the list:
//   1. new last = old first: the old points after its first are appended;
//   2. new last = old last: the old points from its second-to-last down to
//      its first are appended;
//   3. new first = old first: the old points after its first are put in
//      front one by one (so they end up reversed);
//   4. new first = old last: the old points from its second-to-last down to
//      its first are put in front one by one.
// So a drawing of many segments shorter than the tolerance chains along its
// coinciding ends, in any order of reading, instead of folding back onto a
// nearby end; a contour that comes near its own start before its last
// pieces arrive is still completed by them; and contours drawn with a gap up
// to the tolerance still close (see tfigura::PrzeliczPoWczytaniu for when a
// figure counts as closed).
// Instead of rescanning the list, the ends of the listed figures that take
// part are kept in a grid of tolerance-sized cells: a search asks for the
// first listed figure at or after its position with an end near one of the
// new figure's ends, which gives the same figures in the same order as the
// scan. The cells' lists, like the lists of figures by point count and ends
// that find duplicates, live in one SlotTable each.
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/figury.h"
#include "project/SlotTable.h"

namespace tresmont {

class FigureCollector {
 public:
  explicit FigureCollector(double joinTolerance);
  ~FigureCollector();

  // Takes a valid figure whose colour the project keeps.
  void Add(std::unique_ptr<tfigura> nowa);
  // Joins the ends that meet within the tolerance (the second round), then
  // gives the listed figures in list order, with their values computed; the
  // collector is empty afterwards.
  std::vector<std::unique_ptr<tfigura>> Take();

  size_t Count() const { return alive_; }

 private:
  // A listed figure while the file is read: its points are kept so that a
  // join copies only the points of the smaller of the two figures, and its
  // values are computed once, in Take.
  struct Piece;

  void Join(Piece& nowa, bool withTolerance);
  void JoinWithinTolerance();
  bool IsDuplicate(const Piece& f) const;
  void Classify(Piece& f) const;
  void Index(int slot);
  void Unindex(int slot);
  uint64_t CellOf(const TPoint& p) const;
  bool Meet(const TPoint& a, const TPoint& b) const;
  bool Coincide(const TPoint& a, const TPoint& b) const;
  bool TakesPart(const Piece& f) const;

  double tolerance_;
  int64_t cell_;                               // grid cell edge, plotter units
  std::vector<std::unique_ptr<Piece>> slots_;  // list order; null once joined away
  size_t alive_ = 0;
  SlotTable ends_;      // cell -> slots
  SlotTable byPoints_;  // count and ends -> slots
};

}  // namespace tresmont
