#pragma once
// The duplicate: the pattern's figures repeated in a grid of rows and
// columns, and one connector that threads through the grid in a serpentine
// so that the wire passes from copy to copy without lifting.
//
//   DuplicatePattern pat = DuplicatePatternOf(patternProject);
//   DuplicateGrid g = DuplicateGridFrom(params);        // mm -> plotter units
//   TMDIChild out(konfig, host);
//   out.SetSettings(patternProject.settings());
//   if (BuildDuplicate(pat, g, out) != DuplicateOutcome::Built) ...;
//
// Copy (r, c) is the pattern moved by (c * sx, r * sy); copies are added row
// by row from the bottom, column by column from the left, the pattern's
// figures in their order. Only the drawing's figures are copied: the
// pattern's own joins and an added frame belong to its plan, and the new
// project builds its own.
//
// The connector enters every copy at its entry point P(r, c): the pattern's
// lowest vertex (the leftmost of the lowest), moved with the copy. Every
// other point of the connector lies below the row it serves (by dh) or
// beside the grid's outer columns (by dv), so the connector runs in the
// gaps and touches each copy only at its entry point. Its shape:
//   start at the lower left, outside the grid (1 mm lower with an odd number
//   of rows), up the left side to the top row's first entry;
//   the top row and every second row below it left to right, the others
//   right to left: from each entry down by dh and a tenth of the spacing
//   (u) aside, along under the row, up into the next copy's entry; at the
//   row's end down the side (dv beside the outer copy) to the row below;
//   back to the lower left under the bottom row.
// It is added as a closed join (type 1): the cut goes round it and comes back
// to where it entered.
#include <cstdint>
#include <vector>

#include "generators/DuplicationParameters.h"
#include "geometry/figury.h"

namespace tresmont {

class TMDIChild;

// The grid in plotter units, as a run takes it.
struct DuplicateGrid {
  int32_t columns = 2, rows = 1;
  int32_t sx = 0, sy = 0;  // spacings
  int32_t u = 0;           // lacznikUskokX: a tenth of the spacing between elements
  int32_t dh = 1, dv = 1;  // connector runs from the elements, at least one unit
};
DuplicateGrid DuplicateGridFrom(const DuplicationParameters& p);

// What the grid is built from.
struct DuplicatePattern {
  std::vector<tfigura> figures;  // the drawing's figures
  TPoint pp, pk;                 // their box
  TPoint entry;                  // the lowest vertex, leftmost of those
  double WidthMm() const;
  double HeightMm() const;
};
// The drawing's figures of a project (no joins, no added frame). Empty
// figures when the project has none.
DuplicatePattern DuplicatePatternOf(const TMDIChild& pattern);

// The connector's points for the grid (consecutive equal points dropped).
std::vector<TPoint> DuplicateConnector(const DuplicatePattern& pat, const DuplicateGrid& g);

enum class DuplicateOutcome {
  Built,
  NoFigures,  // the pattern holds no figure of the drawing
  TooLarge,   // the grid reaches beyond the plotter coordinates (32 bits)
};
// Puts the copies and the connector into out (replacing its figures) and
// sets its box; no plan yet (the drawing as it is saved).
DuplicateOutcome AddDuplicate(const DuplicatePattern& pat, const DuplicateGrid& g, TMDIChild& out);
// The same, then the cut plan.
DuplicateOutcome BuildDuplicate(const DuplicatePattern& pat, const DuplicateGrid& g, TMDIChild& out);

}  // namespace tresmont
