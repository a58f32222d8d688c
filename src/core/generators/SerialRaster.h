#pragma once
// Drawing one step of serial cutting from 3-D into the pixel grid: every
// triangle turned about the vertical axis through the model's centre by the
// step's angle, seen along the depth, filled into the grid as covered cells;
// then the covered cells whose eight neighbours are all covered become
// interior, so that only the silhouette's border stays covered. The base row
// (row 0) is left out of the border except its two ends: the outline is
// open at the base, where the model stands on the table.
//
// A triangle is drawn as a fan of segments between its two edges from the
// vertex nearest the viewer, each segment as points 0.2 mm apart, so that no
// cell it covers is missed. The work grows with the square of a triangle's
// size in pixels.
#include <stop_token>

#include "generators/PixelGrid.h"
#include "generators/RawMesh.h"

namespace tresmont {

// Draws the model turned by angleDeg into grid (sized to size first) and
// marks the interior. False when stop was requested on the way; the grid is
// then incomplete. The stop is looked at between the segments of a triangle.
bool RysujKrok(const RawModel& model, double angleDeg, SerialGridSize size, tpix2d& grid,
               std::stop_token stop = {});

}  // namespace tresmont
