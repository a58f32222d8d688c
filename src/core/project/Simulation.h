#pragma once
// The simulation of a cut on screen: the program's own walk of the plan
// (CutPath.h) recorded as moves and corner pauses, then played back at the
// configured simulation speed. Nothing here sleeps: the project window
// drives CutSimulation with a QTimer, tests with a virtual clock.
//
//   SimulationPath path = RecordSimulation(prj, konfig.CornerPause());
//   CutSimulation sim(path, clock, pixelsPerUnit, konfig.sbWspSymulacji.Position());
//   while (!sim.Finished()) { clock.Sleep(sim.tick()); draw(sim.Drawn()); }
//
// Timing: a move takes 1 ms per screen pixel of its length (rounded), a
// corner pause a quarter of the configured corner pause; both
// are divided by p + 1 for the speed slider's position p. The recorded
// walk reverses open figures entered at their far end, as the program
// writer does.
#include <cstdint>
#include <vector>

#include "app/Clock.h"
#include "geometry/Points.h"

namespace tresmont {

class TMDIChild;

struct SimulationStep {
  enum class Kind { Move, Pause } kind = Kind::Move;
  TPoint to;        // Move: the target in drawing units (the figures' own)
  double ms = 0;    // Pause: its simulated length at speed position 0
  int figure = -1;  // Move: the figure being cut (-1: independent cut)
};

struct SimulationPath {
  TPoint start;  // the start figure's entry point, where the wire stands
  std::vector<SimulationStep> steps;
};

// The walk from fig_start into steps. A rotary or turning plan has no
// walk: its profiles are drawn one after the other as the passes enter them
// (the feed direction decides the end; alternating enters the end nearer
// to where the last profile ended), from the plan's corner pp and back to
// it, without pauses. The start figure's own moves are
// always drawn (obrys is set for the walk and restored after); brek is
// cleared first. Consecutive corner pauses count once. An independent
// cut is followed by its front arm.
SimulationPath RecordSimulation(TMDIChild& prj, double cornerPauseMs);

// The recording variant of the same walk, for the independent mix: the
// cutting order into prj.kolejnosc (replaced), nothing drawn, no pauses.
// The first entry is the start figure's entry point; every move to a
// vertex, forward or on the way back, adds (figure + key base, vertex,
// point) unless it lands on the point recorded last. A yellow figure's
// vertices (colour code 6) are not recorded: each raises the key base by
// one, so the mix sees the stretches between common parts apart. The key
// base starts at kKolejnoscKeyBase.
inline constexpr int32_t kKolejnoscKeyBase = 10001;
void RecordCuttingOrder(TMDIChild& prj);

class CutSimulation {
 public:
  // pixelsPerUnit: screen pixels per drawing unit; speedPosition: the
  // simulation speed slider (0 the slowest).
  CutSimulation(SimulationPath path, const Clock& clock, double pixelsPerUnit, int speedPosition);

  // Advances to the clock's now; answers the interval to the next frame.
  Clock::Ms tick();
  // The operator's key press or click: the simulation ends where it is.
  void Stop() { stopped_ = true; }
  bool Stopped() const { return stopped_; }
  bool Finished() const { return stopped_ || next_ >= path_.steps.size(); }

  // The path drawn so far: the start, every move reached, and the pen's
  // place within the current move.
  std::vector<TPoint> Drawn() const;
  TPoint Pen() const { return pen_; }
  const SimulationPath& Path() const { return path_; }
  // Simulated milliseconds the whole path takes at the chosen speed.
  double TotalMs() const;

  static constexpr Clock::Ms kFrame{20};

 private:
  double StepMs(std::size_t i) const;
  TPoint From(std::size_t i) const;

  SimulationPath path_;
  const Clock& clock_;
  double pixelsPerUnit_;
  double divisor_;
  Clock::Ms last_;
  double intoStepMs_ = 0;  // simulated time spent in the current step
  std::size_t next_ = 0;   // the step under way
  std::vector<TPoint> reached_;
  TPoint pen_;
  bool stopped_ = false;
};

}  // namespace tresmont
