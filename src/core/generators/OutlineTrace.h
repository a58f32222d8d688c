#pragma once
// Tracing the outlines of one step of serial cutting from 3-D out of its
// pixel grid (after RysujKrok), as figures in plotter units with the grid's
// cell (0, 0) at the origin.
//
// The search for an outline's start runs row by row upwards, each row from
// left to right, resuming where the last outline began; the first start is
// the left end of the model's base. From a start the tracer walks from
// border cell to border cell, marking each as taken, until no border cell
// is left beside it:
//   one free neighbour: it;
//   two: the nearer (orthogonal before diagonal), the earlier direction on
//        a tie;
//   more: each is scored by how clearly it lies on the border (the larger of
//        its empty and interior neighbours, plus those already taken), looked
//        at from three directions before the last step's round; the best
//        score wins, the nearer on equal scores; no score above 0 ends it.
// Directions are numbered 0 up, 1 up-right, 2 right ... 7 up-left.
//
// An outline of six or more points whose ends lie within 1.2 mm (six pixels)
// is closed; an open one whose end lies that near an end of an open outline
// found before is joined to it. Afterwards the open first outline takes in
// every other outline with an end that near; with more than one outline
// left, outlines of two points or fewer are dropped; the first outline is
// thinned with a tolerance of 0.3 mm.
#include <stop_token>
#include <vector>

#include "generators/PixelGrid.h"
#include "geometry/figury.h"

namespace tresmont {

// The step's outlines, the first being the model's silhouette. Empty when
// stop was requested. The grid's traced cells are marked.
std::vector<tfigura> SledzObrys(tpix2d& grid, std::stop_token stop = {});

}  // namespace tresmont
