#pragma once
// Independent cutting: the plans of the FRONT window (green and yellow
// figures) and the BACK window (red and yellow) merged into the Mix window's
// two closed figures, figure 0 for the front arm (T) and figure 1 for the
// back arm (U), with equally many points, point k of the front reached at
// the same moment as point k of the back.
//
//   if (pomieszaj(front, back, mix) == MixOutcome::FigureCountsDiffer)
//     show "oZiloscFigurJednakowa";            // mix stays empty
//
// The faces must hold equally many figures of the drawing (the joins and
// lead-ins their plans added are not counted).
//   else close front and back; mix is planned (polaczony, Independed)
//
// Both plans are recorded as the program walks them (RecordCuttingOrder,
// Simulation.h). The recordings are split into groups of one key: the
// stretches of one figure between common yellow parts. Groups of equal
// length are taken point for point; in groups of different lengths each
// side gets, at the same fraction of its length, a point for every vertex
// of the other side, so both cover their stretch in step. Consecutive
// points closer than 0.5 mm on both faces are merged. Both recordings
// start and end at one common point (the smaller x and y of their ends).
//
// Recordings whose groups do not pair up (different numbers of groups, as
// when one face's plan needs a lead-in join and the other's does not) are
// synchronised as one stretch each.
#include <cstdint>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;
struct KolejnoscEntry;

enum class MixOutcome { Mixed, FigureCountsDiffer };

MixOutcome pomieszaj(TMDIChild& front, TMDIChild& back, TMDIChild& mix);

// The point at fraction f of the length of pts walked from index from
// (inserted there by the mix): its index after insertion.
std::size_t InsertAtFraction(std::vector<TPoint>& pts, std::size_t from, double f, double length);

}  // namespace tresmont
