// Serial cutting from 3-D: a sphere of radius 100 mm made of 100,000
// triangles (200 rings of 250 quads), its outline at 36 steps over half a
// turn, on one and on two worker threads.
//   BM_SerialOutlines/workers   the whole run; "per_step" is the wall time
//                               of one step (36 steps a run)
//   BM_SerialOneStep            one step's drawing and tracing on the
//                               calling thread, for comparison
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>

#include "generators/OutlineTrace.h"
#include "generators/PixelGrid.h"
#include "generators/RawMesh.h"
#include "generators/SerialOutlineRun.h"
#include "generators/SerialRaster.h"

namespace {

using namespace tresmont;

constexpr int kRings = 200, kSegments = 250, kSteps = 36;

const RawModel& Sphere() {
  static const RawModel model = [] {
    RawModel m;
    const double r = 100;
    auto at = [r](int ring, int seg) {
      const double theta = std::numbers::pi * ring / kRings, phi = 2 * std::numbers::pi * seg / kSegments;
      return std::array<float, 3>{float(r * std::sin(theta) * std::cos(phi)), float(r + r * std::cos(theta)),
                                  float(r * std::sin(theta) * std::sin(phi))};
    };
    for (int i = 0; i < kRings; ++i) {
      for (int j = 0; j < kSegments; ++j) {
        const auto a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
        for (const auto& t : {std::array{a, b, c}, std::array{a, c, d}}) {
          const TRawTriangle tri{t[0][0], t[0][1], t[0][2], t[1][0], t[1][1],
                                 t[1][2], t[2][0], t[2][1], t[2][2]};
          m.triangles.push_back(tri);
          m.bounds.Widen(tri);
        }
      }
    }
    return m;
  }();
  return model;
}

void BM_SerialOutlines(benchmark::State& state) {
  const RawModel& model = Sphere();
  const SerialGridSize grid = *SerialGridFor(model.bounds, kDefaultMaxGridCells);
  for (auto _ : state) {
    SerialOutlines run = ComputeSerialOutlines(model, grid, kSteps, int32_t(state.range(0)));
    benchmark::DoNotOptimize(run.steps.data());
    if (run.steps.size() != kSteps) state.SkipWithError("a step is missing");
  }
  state.counters["triangles"] = double(model.triangles.size());
  state.counters["per_step"] = benchmark::Counter(double(kSteps) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SerialOutlines)
    ->ArgName("workers")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SerialOneStep(benchmark::State& state) {
  const RawModel& model = Sphere();
  const SerialGridSize size = *SerialGridFor(model.bounds, kDefaultMaxGridCells);
  tpix2d grid;
  for (auto _ : state) {
    RysujKrok(model, 30, size, grid);
    benchmark::DoNotOptimize(SledzObrys(grid));
  }
}
BENCHMARK(BM_SerialOneStep)->Unit(benchmark::kMillisecond);

}  // namespace
