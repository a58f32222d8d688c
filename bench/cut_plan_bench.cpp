// The cut plan (TMDIChild::ciecie) of large projects, with the indexed
// searches and with the full-scan reference:
//   letters  lines of text outlines: letters with counters inside them;
//   grid     small circles on a grid inside a drawn rectangular frame
//            (one container holding every circle).
// Figures: 1,000, 5,000 and 20,000 (the reference up to 5,000).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "project/CutPlanner.h"
#include "project/okno_plt.h"

namespace {

using namespace tresmont;
using Points = std::vector<TPoint>;

// Writes one HPGL polyline: pen up to the first point, then pen down through the rest, with commas
// between pairs; {(0,0),(10,0),(10,10)} gives "PU0,0;PD10,0,10,10;". pts must not be empty.
std::string Poly(const Points& pts) {
  std::string s = "PU" + std::to_string(pts[0].X) + "," + std::to_string(pts[0].Y) + ";PD";
  for (size_t i = 1; i < pts.size(); ++i)
    s += (i > 1 ? "," : "") + std::to_string(pts[i].X) + "," + std::to_string(pts[i].Y);
  return s + ";\n";
}

// Gives n + 1 points, the last at angle 0 again through i % n, so the ring ends on its first
// point; coordinates round to the nearest integer.
Points Circle(int cx, int cy, int r, int n) {
  Points p;
  for (int i = 0; i <= n; ++i) {
    const double a = 2 * std::numbers::pi * (i % n) / n;
    p.push_back({int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a)))});
  }
  return p;
}

// Closed rectangle of five points, counterclockwise with y up.
Points Rect(int x, int y, int w, int h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
}

// Outlines of one letter at (x, y), size s; returns how many contours.
int Letter(std::string& out, int x, int y, int s, int kind) {
  // Fractions of s use integer division; with s = 1200, every fraction used here is exact.
  switch (kind % 5) {
    case 0:  // O
      out += Poly(Circle(x + s / 2, y + s / 2, s / 2, 24)) + Poly(Circle(x + s / 2, y + s / 2, s / 4, 16));
      return 2;
    case 1:  // A
      out += Poly({{x, y},
                   {x + s / 5, y},
                   {x + s * 3 / 10, y + s / 4},
                   {x + s * 7 / 10, y + s / 4},
                   {x + s * 4 / 5, y},
                   {x + s, y},
                   {x + s * 3 / 5, y + s},
                   {x + s * 2 / 5, y + s},
                   {x, y}});
      // The counter is a triangle lying inside the outer outline, above the notch at y + s/4.
      out += Poly({{x + s * 2 / 5, y + s * 2 / 5},
                   {x + s * 3 / 5, y + s * 2 / 5},
                   {x + s / 2, y + s * 3 / 4},
                   {x + s * 2 / 5, y + s * 2 / 5}});
      return 2;
    case 2:  // E
      out += Poly({{x, y},
                   {x + s, y},
                   {x + s, y + s / 5},
                   {x + s / 4, y + s / 5},
                   {x + s / 4, y + s * 2 / 5},
                   {x + s * 3 / 4, y + s * 2 / 5},
                   {x + s * 3 / 4, y + s * 3 / 5},
                   {x + s / 4, y + s * 3 / 5},
                   {x + s / 4, y + s * 4 / 5},
                   {x + s, y + s * 4 / 5},
                   {x + s, y + s},
                   {x, y + s},
                   {x, y}});
      return 1;
    case 3:  // B
      out += Poly(Rect(x, y, s * 3 / 4, s)) + Poly(Rect(x + s / 5, y + s / 8, s * 3 / 10, s / 4)) +
             Poly(Rect(x + s / 5, y + s * 5 / 8, s * 3 / 10, s / 4));
      return 3;
    default:  // i
      // With s = 1200, the stem reaches y + 800 and the dot, centred at y + 1000 with radius 120,
      // starts at y + 880, so the two stay separate contours.
      out += Poly(Rect(x + s / 3, y, s / 4, s * 2 / 3)) +
             Poly(Circle(x + s * 11 / 24, y + s * 5 / 6, s / 10, 8));
      return 2;
  }
}

std::filesystem::path Drawing(const std::string& kind, int figures) {
  // The file name carries the process id, kind and count, so each case and each concurrent run
  // writes its own file.
  const auto file =
      std::filesystem::temp_directory_path() / ("tresmont_bench_plan_" + std::to_string(::getpid()) + "_" +
                                                kind + "_" + std::to_string(figures) + ".plt");
  std::string text = "IN;SP1;";
  if (kind == "letters") {
    int made = 0;
    // Letters are added until at least figures contours exist, so the count may overshoot by up to
    // two; kinds follow (i * 7) % 5, giving the order O, E, i, A, B.
    for (int i = 0; made < figures; ++i) {
      // 80 letters per line, 1300 apart across and 1600 between lines, so letters of size 1200
      // never touch.
      const int perLine = 80;
      made += Letter(text, (i % perLine) * 1300, (i / perLine) * 1600, 1200, (i * 7) % 5);
    }
  } else {
    // One figure is the frame; for 1000 figures, 999 circles go 32 to a row in 32 rows.
    const int circles = figures - 1, perRow = int(std::ceil(std::sqrt(double(circles))));
    const int step = 400;
    // The frame starts at (-400, -400) with one extra step each way: for 1000 figures it is 13200
    // square, reaching 12800, while the farthest circle centre is 12400 plus radius 100, so every
    // circle lies inside.
    text += Poly(Rect(-step, -step, (perRow + 1) * step, ((circles + perRow - 1) / perRow + 1) * step));
    for (int i = 0; i < circles; ++i) text += Poly(Circle((i % perRow) * step, (i / perRow) * step, 100, 12));
  }
  text += "PU;SP0;\n";
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

void BM_CutPlan(benchmark::State& state, const std::string& kind, bool reference) {
  const int figures = int(state.range(0));
  const auto file = Drawing(kind, figures);
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::temp_directory_path(), facts, messages);
  ProjectSettings settings;
  settings.WorkMode = -1;  // load without a plan; the plan is timed alone
  int joins = 0, listed = 0;
  RecordedProjectHost host;
  std::unique_ptr<TMDIChild> prj;
  for (auto _ : state) {
    // Each iteration loads a fresh project with the clock paused, so only the planner run is
    // timed.
    state.PauseTiming();
    prj = std::make_unique<TMDIChild>(konfig, host);  // the last one goes untimed
    prj->ImportFileType = kFileHpgl;
    if (prj->Load(file, 255, settings) != LoadOutcome::Loaded) state.SkipWithError("not loaded");
    listed = prj->FigCount();
    state.ResumeTiming();
    const CutPlanOutcome r = CutPlanner(*prj, nullptr, CutPlanOptions{reference}).Run();
    benchmark::DoNotOptimize(r);
    // Joins are the figures the plan added on top of those loaded.
    joins = prj->FigCount() - listed;
  }
  prj.reset();
  // The counters keep the values of the last iteration.
  state.counters["figures"] = listed;
  state.counters["joins"] = joins;
  // The figure count feeds the oNLogN fit asked for in the registrations.
  state.SetComplexityN(figures);
  // The drawing is removed after its run; each size writes its own file.
  std::filesystem::remove(file);
}

// A fixed three iterations per size, instead of a count the library would choose, for runs of up
// to 20,000 figures.
BENCHMARK_CAPTURE(BM_CutPlan, letters, std::string("letters"), false)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oNLogN);
BENCHMARK_CAPTURE(BM_CutPlan, grid, std::string("grid"), false)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oNLogN);
// Full-scan reference: one iteration per size and no complexity fit.
BENCHMARK_CAPTURE(BM_CutPlan, letters_reference, std::string("letters"), true)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_CutPlan, grid_reference, std::string("grid"), true)
    ->Arg(1000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
