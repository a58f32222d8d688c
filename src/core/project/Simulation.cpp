/*
 * Turns a project's cut into timed steps for an on-screen picture and records its cutting order.
 * RecordSimulation chooses by plan kind: rotary and turning plans list their profiles' points
 * directly, while other plans are walked by WalkCutPath into a RecordingSink that offsets each
 * move by pp and merges corner pauses. RecordCuttingOrder walks the same path into an OrderSink
 * that fills prj.kolejnosc. Both walks set obrys (and, for the order, GenerujKolejnosc) and clear
 * brek first, then restore the flags. CutSimulation then replays a path against a Clock, spending
 * the time elapsed between ticks step by step and moving the pen partway along the current move.
 */
#include "project/Simulation.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/konfig.h"
#include "project/CutPath.h"
#include "project/okno_plt.h"

namespace tresmont {
namespace {

class RecordingSink final : public CutPathSink {
 public:
  RecordingSink(TPoint origin, double pauseMs, std::vector<SimulationStep>& steps)
      : origin_(origin), pauseMs_(pauseMs), steps_(steps) {}

  void CornerPause() override {
    if (pauseMs_ <= 0) return;
    // The wire is standing already: a second pause adds no wait.
    if (!steps_.empty() && steps_.back().kind == SimulationStep::Kind::Pause) return;
    // The pause is the length RecordSimulation passes, a quarter of the corner pause; figure -1
    // marks it as belonging to no figure.
    steps_.push_back({SimulationStep::Kind::Pause, {}, pauseMs_, -1});
  }
  void Move(int f, int, TPoint at, uint16_t) override {
    steps_.push_back({SimulationStep::Kind::Move, {at.X + origin_.X, at.Y + origin_.Y}, 0, f});
  }
  // Only the front point is recorded, with no figure.
  void MoveIndependent(int, TPoint front, TPoint) override {
    steps_.push_back({SimulationStep::Kind::Move, {front.X + origin_.X, front.Y + origin_.Y}, 0, -1});
  }
  void VertexValues(const TParamPPS&) override {}

 private:
  TPoint origin_;
  double pauseMs_;
  std::vector<SimulationStep>& steps_;
};

class OrderSink final : public CutPathSink {
 public:
  OrderSink(const TMDIChild& prj, std::vector<KolejnoscEntry>& out) : prj_(prj), out_(out) {}

  void CornerPause() override {}
  void Move(int f, int v, TPoint at, uint16_t) override {
    Record(f, v, {at.X + prj_.pp.X, at.Y + prj_.pp.Y});
  }
  void MoveIndependent(int v, TPoint front, TPoint) override {
    Record(0, v, {front.X + prj_.pp.X, front.Y + prj_.pp.Y});
  }
  void VertexValues(const TParamPPS&) override {}

  // Moves on figures whose org_color is 6 are not recorded, but each such move raises base_ by
  // one, so the keys of all later entries shift by that count. A point equal to the last recorded
  // one is skipped.
  void Record(int f, int v, TPoint at) {
    if (f >= 0 && f < prj_.FigCount() && prj_.Fig(f).org_color == kYellow) {
      ++base_;
      return;
    }
    const KolejnoscEntry e{f + base_, v, at.X, at.Y};
    if (!out_.empty() && out_.back().x == e.x && out_.back().y == e.y) return;
    out_.push_back(e);
  }

 private:
  static constexpr int32_t kYellow = 6;
  const TMDIChild& prj_;
  std::vector<KolejnoscEntry>& out_;
  // Starts at the same base that RecordCuttingOrder adds to the first entry.
  int32_t base_ = kKolejnoscKeyBase;
};

// A project of one open line starts at the end the simulated feed comes
// from: the right-hand end for -1, the left-hand end for +1 (a DadoROZ
// drawing at its first vertex).
void ChooseSingleLineEntry(TMDIChild& prj) {
  // Applies only to a single figure that is fig_start 0, with jednakreskaikoniec set and
  // Independed clear. Points running from X 10 to X 90 with feed -1 get entry = last, the X 90
  // end.
  if (!prj.jednakreskaikoniec || prj.Independed || prj.fig_start != 0 || prj.FigCount() != 1) return;
  tfigura& f = prj.Fig(0);
  if (f.p.size() < 2) return;
  if (prj.DadoRozDxfFormat) {
    f.entry = 0;
    return;
  }
  const int32_t last = static_cast<int32_t>(f.p.size()) - 1;
  const bool leftFirst = f.p.front().X <= f.p.back().X;
  if (prj.kierPosuwuX_Symul == -1)
    f.entry = leftFirst ? last : 0;
  else
    f.entry = leftFirst ? 0 : last;
}

}  // namespace

void RecordCuttingOrder(TMDIChild& prj) {
  prj.kolejnosc.clear();
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return;
  // It runs first because it may change the entry read just below; the entry vertex is then
  // recorded ahead of the walk's moves.
  ChooseSingleLineEntry(prj);
  const tfigura& s = prj.Fig(prj.fig_start);
  if (s.p.empty()) return;
  const int32_t entry = std::clamp<int32_t>(s.entry, 0, int32_t(s.p.size()) - 1);
  OrderSink sink(prj, prj.kolejnosc);
  const TPoint at = s.p[static_cast<std::size_t>(entry)];
  prj.kolejnosc.push_back({prj.fig_start + kKolejnoscKeyBase, entry, at.X, at.Y});
  const bool obrys = std::exchange(prj.obrys, true);
  const bool recording = std::exchange(prj.GenerujKolejnosc, true);
  prj.brek = false;
  WalkCutPath(prj, sink);
  prj.obrys = obrys;
  prj.GenerujKolejnosc = recording;
}

// Rotary cutting and turning: every profile in the direction the feed
// direction gives (2: entered at the end nearer to where the last one
// ended), then back to the plan's corner.
SimulationPath RecordRotarySimulation(const TMDIChild& prj, bool turning) {
  SimulationPath path;
  path.start = prj.pp;
  const int catDir = prj.konfig().CatDir.ItemIndex();
  // lastEnd only steers catDir 2: the first profile compares its ends against this point.
  TPoint lastEnd = turning ? TPoint{0, 1'000'000} : TPoint{0, 0};
  for (int i = 0; i < prj.FigCount(); ++i) {
    const tfigura& f = prj.Fig(i);
    if (!f.profil || f.p.empty() || (turning && f.kolejnosc == 0)) continue;
    bool forward = catDir != 1;
    if (catDir == 2) {
      const auto dist = [&lastEnd](TPoint p) {
        return std::hypot(double(p.X) - lastEnd.X, double(p.Y) - lastEnd.Y);
      };
      // The profile runs forward when its front is no farther from lastEnd than its back. With
      // lastEnd (0,0), front (100,0) and back (10,0), it is reversed and entered at the back.
      forward = dist(f.p.back()) >= dist(f.p.front());
    }
    const std::size_t n = f.p.size();
    for (std::size_t k = 0; k < n; ++k)
      path.steps.push_back({SimulationStep::Kind::Move, f.p[forward ? k : n - 1 - k], 0, i});
    lastEnd = forward ? f.p.back() : f.p.front();
  }
  // The return to the plan's corner is added only when at least one profile was recorded.
  if (!path.steps.empty()) path.steps.push_back({SimulationStep::Kind::Move, prj.pp, 0, -1});
  return path;
}

SimulationPath RecordSimulation(TMDIChild& prj, double cornerPauseMs) {
  const PlanKind kind = PlanForMode(prj.settings().WorkMode, prj.settings().StolikSwitch);
  if (kind == PlanKind::Rotary || kind == PlanKind::Turning) {
    // A rotary or turning plan that is unjoined or refused gives an empty path.
    if (!prj.polaczony || prj.planRefused) return {};
    return RecordRotarySimulation(prj, kind == PlanKind::Turning);
  }
  SimulationPath path;
  if (prj.fig_start < 0 || prj.fig_start >= prj.FigCount()) return path;
  ChooseSingleLineEntry(prj);
  const tfigura& s = prj.Fig(prj.fig_start);
  if (s.p.empty()) return path;
  path.start = s.p[static_cast<std::size_t>(std::clamp<int32_t>(s.entry, 0, int32_t(s.p.size()) - 1))];
  RecordingSink sink(prj.pp, cornerPauseMs / 4.0, path.steps);
  const bool obrys = std::exchange(prj.obrys, true);
  prj.brek = false;
  WalkCutPath(prj, sink);
  prj.obrys = obrys;
  // A trailing pause only delays the end of the picture.
  while (!path.steps.empty() && path.steps.back().kind == SimulationStep::Kind::Pause) path.steps.pop_back();
  return path;
}

CutSimulation::CutSimulation(SimulationPath path, const Clock& clock, double pixelsPerUnit, int speedPosition)
    : path_(std::move(path)),
      clock_(clock),
      pixelsPerUnit_(pixelsPerUnit),
      divisor_(std::max(speedPosition, 0) + 1.0),
      last_(clock.Now()),
      pen_(path_.start) {
  reached_.push_back(path_.start);
}

TPoint CutSimulation::From(std::size_t i) const {
  // The start of step i is the target of the last move before it, since pauses leave the wire
  // where it is; with no earlier move it is path_.start.
  for (std::size_t k = i; k-- > 0;)
    if (path_.steps[k].kind == SimulationStep::Kind::Move) return path_.steps[k].to;
  return path_.start;
}

double CutSimulation::StepMs(std::size_t i) const {
  const SimulationStep& s = path_.steps[i];
  if (s.kind == SimulationStep::Kind::Pause) return s.ms / divisor_;
  const TPoint a = From(i);
  // A move of 50 units at 2 pixels per unit and divisor 4 makes 100 pixels, so it takes 25 ms.
  const double pixels = std::round(std::hypot(double(s.to.X) - a.X, double(s.to.Y) - a.Y) * pixelsPerUnit_);
  return pixels / divisor_;  // one millisecond per pixel step
}

double CutSimulation::TotalMs() const {
  double ms = 0;
  for (std::size_t i = 0; i < path_.steps.size(); ++i) ms += StepMs(i);
  return ms;
}

Clock::Ms CutSimulation::tick() {
  const Clock::Ms now = clock_.Now();
  // The budget is the milliseconds since the last tick. Whole steps are finished while it lasts,
  // and the remainder goes into intoStepMs_ of the step in progress.
  double budget = static_cast<double>((now - last_).count());
  last_ = now;
  while (!Finished()) {
    const double need = StepMs(next_) - intoStepMs_;
    if (budget < need) {
      intoStepMs_ += budget;
      break;
    }
    budget -= need;
    intoStepMs_ = 0;
    const SimulationStep& s = path_.steps[next_];
    if (s.kind == SimulationStep::Kind::Move) {
      reached_.push_back(s.to);
      pen_ = s.to;
    }
    ++next_;
  }
  if (!Finished() && path_.steps[next_].kind == SimulationStep::Kind::Move) {
    const TPoint a = From(next_);
    const TPoint b = path_.steps[next_].to;
    // The pen is placed at the spent fraction of the current move, rounded to whole units.
    const double f = std::clamp(intoStepMs_ / StepMs(next_), 0.0, 1.0);
    pen_ = {static_cast<int32_t>(std::lround(a.X + (b.X - a.X) * f)),
            static_cast<int32_t>(std::lround(a.Y + (b.Y - a.Y) * f))};
  }
  return kFrame;
}

std::vector<TPoint> CutSimulation::Drawn() const {
  std::vector<TPoint> out = reached_;
  // Appends the pen's position unless it coincides with the last point reached.
  if (out.empty() || out.back() != pen_) out.push_back(pen_);
  return out;
}

}  // namespace tresmont
