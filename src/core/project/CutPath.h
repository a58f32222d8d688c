#pragma once
// The walk of a finished cut plan: depth first from the start figure, one
// straight move per vertex, a corner pause where the wire must stop, and
// each open figure (every join among them) travelled out and back, so that
// the wire ends where it started. The walk only decides the path; a sink
// turns it into program commands (CutProgram.h) or anything else that
// follows the wire.
//
//   MySink sink;
//   CutPathOutcome r = WalkCutPath(prj, sink);
//
// Children of a figure (figures whose z is it) are cut when the walk
// arrives at their from vertex, in list order, before it leaves that
// vertex. An open figure of more than two points entered elsewhere than at
// vertex 0 is reversed in place once (points, plan values and per-vertex
// values); its children's from vertices follow.
#include <cstddef>
#include <cstdint>

#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;
class tfigura;
struct TParamPPS;

// End-of-move limits given to the moves of the walk.
inline constexpr uint16_t kLimitStop = 0xFFFF;  // the machine stops at the end
inline constexpr uint16_t kLimitPass = 0;       // no limit of its own
inline constexpr uint16_t kLimitWayBack = 2;    // small period on the way back
// Turns up to 36 degrees are passed without stopping.
inline constexpr double kGentleTurn = 0.6283185307179586;

// True when the turn at vertex v of f is at most 36 degrees. A vertex
// without plan values counts as a sharp corner.
bool GentleTurn(const tfigura& f, std::size_t v);

class CutPathSink {
 public:
  virtual ~CutPathSink() = default;
  virtual void CornerPause() = 0;
  // Straight move to vertex v of figure f; at is the vertex relative to the
  // project's corner pp, plotter units.
  virtual void Move(int f, int v, TPoint at, uint16_t ograniczenie) = 0;
  // Independent cut: front arm to vertex v of figure 0, back arm to vertex v
  // of figure 1 (projected lists, relative to pp).
  virtual void MoveIndependent(int v, TPoint front, TPoint back) = 0;
  // Process values of a DadoROZ drawing's vertex, before the move to it.
  virtual void VertexValues(const TParamPPS& pps) = 0;
};

struct CutPathOutcome {
  bool stopped = false;   // brek ended the walk early
  int figuresWalked = 0;  // start figure included
};

// Walks prj's plan from fig_start. Rules read from prj: the work mode of
// its settings (2: closed figures without the closing move, open figures
// not travelled back), obrys (false: the start figure's own moves are left
// out), jednakreskaikoniec, Independed, DadoRozDxfFormat and brek, which is
// not cleared here.
CutPathOutcome WalkCutPath(TMDIChild& prj, CutPathSink& sink);

}  // namespace tresmont
