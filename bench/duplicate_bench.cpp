// The duplicate grid: a pattern of 50 figures (small rings of 12 points in
// five rows of ten) repeated n x n times and joined by the connector;
//   BM_DuplicateBuild          the copies and the connector alone;
//   BM_DuplicateBuildAndPlan   the same and the new project's cut plan.
// n: 10, 30, 100 (5,000, 45,000 and 500,000 figures).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "generators/Dupl_Plt.h"
#include "project/okno_plt.h"

namespace {

using namespace tresmont;

// Fifty closed rings of 13 points each, where the thirteenth repeats the first. The centres are
// 480 apart in five rows of ten, with radius 160. The bounding box pp..pk and the entry point are
// updated as each point is added. Traced through, this gives pp = (40, 40), pk = (4680, 2280) and
// entry = (200, 40), the lowest point, leftmost on ties.
DuplicatePattern FiftyRings() {
  DuplicatePattern pat;
  bool first = true;
  for (int k = 0; k < 50; ++k) {
    const int cx = 200 + (k % 10) * 480, cy = 200 + (k / 10) * 480, r = 160;
    tfigura f;
    for (int i = 0; i <= 12; ++i) {
      const double a = 2 * std::numbers::pi * (i % 12) / 12;
      const TPoint q{int32_t(std::lround(cx + r * std::cos(a))), int32_t(std::lround(cy + r * std::sin(a)))};
      f.p.push_back(q);
      // The first point seeds the box and the entry, so the min and max start from a real point.
      if (first) {
        pat.pp = pat.pk = pat.entry = q;
        first = false;
      }
      pat.pp = {std::min(pat.pp.X, q.X), std::min(pat.pp.Y, q.Y)};
      pat.pk = {std::max(pat.pk.X, q.X), std::max(pat.pk.Y, q.Y)};
      if (q.Y < pat.entry.Y || (q.Y == pat.entry.Y && q.X < pat.entry.X)) pat.entry = q;
    }
    pat.figures.push_back(std::move(f));
  }
  return pat;
}

// Owns a temporary folder per process for the configuration; konfig is made in the body, after the
// folder exists, and the destructor removes the folder with an error code, so a failed removal
// does not throw.
struct Bench {
  Bench()
      : dir(std::filesystem::temp_directory_path() / ("tresmont_dup_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir);
    konfig = std::make_unique<TDlgkonfig>(dir, facts, messages);
  }
  ~Bench() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  std::unique_ptr<TDlgkonfig> konfig;
  RecordedProjectHost host;
};

DuplicateGrid Grid(const DuplicatePattern& pat, int n) {
  // Defaults come from the pattern's size in millimetres; n rows of n copies means n = 30 gives
  // 900 copies of 50, or 45,000 figures.
  DuplicationParameters p = DefaultDuplicationParameters(pat.WidthMm(), pat.HeightMm());
  p.iloscWierszy = p.iloscElWwierszu = n;
  return DuplicateGridFrom(p);
}

void Run(benchmark::State& state, bool plan) {
  Bench b;
  const DuplicatePattern pat = FiftyRings();
  const DuplicateGrid g = Grid(pat, int(state.range(0)));
  int unjoined = 0, figures = 0;
  for (auto _ : state) {
    // A new project per iteration, so each run starts empty; MaxPoints is set to the largest
    // 64-bit value.
    TMDIChild out(*b.konfig, b.host);
    out.SetSettings(ProjectSettings{});
    out.MaxPoints = UINT64_MAX;
    if (plan)
      BuildDuplicate(pat, g, out);
    else
      AddDuplicate(pat, g, out);
    // The counters report the last iteration's project.
    unjoined = out.niepolaczone;
    figures = out.FigCount();
    benchmark::DoNotOptimize(out.fig.data());
  }
  state.counters["figures"] = figures;
  state.counters["unjoined"] = unjoined;
}

void BM_DuplicateBuild(benchmark::State& state) {
  Run(state, false);
}
void BM_DuplicateBuildAndPlan(benchmark::State& state) {
  Run(state, true);
}

BENCHMARK(BM_DuplicateBuild)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond);
// The planned variant runs once per size.
BENCHMARK(BM_DuplicateBuildAndPlan)->Arg(10)->Arg(30)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
