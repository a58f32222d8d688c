// Loading a project whose open pieces all chain into closed contours, so
// that joining open ends does real work: 5k, 10k and 20k pieces.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "project/okno_plt.h"

namespace {

using namespace tresmont;

// pieces/4 squares on a grid, each drawn as four open sides, the sides of
// all squares in a shuffled order and every other side drawn backwards.
std::filesystem::path MakeDrawing(int pieces) {
  const auto file =
      std::filesystem::temp_directory_path() /
      ("tresmont_bench_chains_" + std::to_string(::getpid()) + "_" + std::to_string(pieces) + ".plt");
  struct Side {
    TPoint a, b;
  };
  std::vector<Side> sides;
  const int squares = pieces / 4;
  const int perRow = 100;
  for (int s = 0; s < squares; ++s) {
    const int x = (s % perRow) * 1000, y = (s / perRow) * 1000;
    const TPoint c[4] = {{x, y}, {x + 800, y}, {x + 800, y + 800}, {x, y + 800}};
    for (int k = 0; k < 4; ++k) sides.push_back({c[k], c[(k + 1) % 4]});
  }
  std::mt19937 rng(42);
  std::shuffle(sides.begin(), sides.end(), rng);
  std::string text = "IN;SP1;";
  for (size_t i = 0; i < sides.size(); ++i) {
    Side s = sides[i];
    if (i % 2) std::swap(s.a, s.b);
    // A mid point on every side, so that pieces are polylines.
    const TPoint m{(s.a.X + s.b.X) / 2, (s.a.Y + s.b.Y) / 2};
    text += "PU" + std::to_string(s.a.X) + "," + std::to_string(s.a.Y) + ";PD" + std::to_string(m.X) + "," +
            std::to_string(m.Y) + "," + std::to_string(s.b.X) + "," + std::to_string(s.b.Y) + ";\n";
  }
  text += "PU;SP0;\n";
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

void BM_LoadChains(benchmark::State& state) {
  const int pieces = int(state.range(0));
  const auto file = MakeDrawing(pieces);
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::temp_directory_path(), facts, messages);
  int figures = 0;
  // The load alone: a work mode that builds no plan (the cut plan has its own benchmark).
  ProjectSettings settings;
  settings.WorkMode = -1;
  for (auto _ : state) {
    RecordedProjectHost host;
    TMDIChild prj(konfig, host);
    prj.ImportFileType = kFileHpgl;
    if (prj.Load(file, 255, settings) != LoadOutcome::Loaded) state.SkipWithError("not loaded");
    figures = prj.FigCount();
  }
  state.counters["figures"] = figures;
  state.SetComplexityN(pieces);
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadChains)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
