#pragma once
// The profile bender: a flat strip of foam bends along a drawn profile when
// a V-notch is cut into it at every corner. From one open polyline that
// turns always to the same side and a notch depth a, it makes the notching
// path: a straight line at height a with one V down to 0 per corner.
//
// The corners follow one another at the lengths of the profile's segments
// (rounded, plotter units), from x = 0. At corner i with turn c the notch is
// h = |tan(c / 2) * a| to each side: (g - h, a), (g, 0), (g + h, a). A notch
// that reaches into its neighbour, or past an end of the strip, is an
// overlap (bladPrzebiegu): the path is still made, and the operator may
// choose another depth.
//
//   ProfileCheck chk = CheckProfile(source, depthMm);
//   if (chk == ProfileCheck::Ok) NotchingPath path = MakeNotchingPath(ProfileOf(source), a);
#include <cstdint>
#include <vector>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;

enum class ProfileCheck {
  Ok,
  NoInput,                // depth not above 0, or two points at most: refused without a message
  NotOneLine,             // not a single open line: "projWieloelementNiedozwolony"
  niedozwolonaWypuklosc,  // a corner turns the other way, or too sharply for a notch
  TooLarge,               // the strip reaches beyond the plotter coordinates
};

// The points of the project's first figure of the drawing.
std::vector<TPoint> ProfileOf(const TMDIChild& source);
// Whether the project is one open line of the drawing.
bool IsSingleOpenLine(const TMDIChild& source);

// The checks before a notching path is made, in their order.
ProfileCheck CheckProfile(const TMDIChild& source, double depthMm);
ProfileCheck CheckProfilePoints(const std::vector<TPoint>& profile, double depthMm);

struct NotchingPath {
  std::vector<TPoint> points;
  bool bladPrzebiegu = false;  // two notches overlap, or one runs past an end
};
// The path for a profile that passed the checks; a = depth in plotter units.
NotchingPath MakeNotchingPath(const std::vector<TPoint>& profile, int32_t a);

// Puts the path into out as its one figure (replacing its figures) and sets
// its box; no plan yet.
void AddNotchingPath(const NotchingPath& path, TMDIChild& out);

}  // namespace tresmont
