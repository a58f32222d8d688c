// Reading a generated G-code cut file of a million lines into figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "formats/HPGL.h"

namespace {

// Rapid moves between cuts of straight lines and arcs, as CAM output has them.
std::string Program(size_t lines) {
  std::string s;
  s.reserve(lines * 28);
  s += "G21\nG90\n";
  for (size_t i = 2; i < lines; ++i) {
    const double x = double(i % 1000) * 0.25, y = double(i / 1000 % 1000) * 0.25;
    char buf[96];
    if (i % 100 == 0)
      std::snprintf(buf, sizeof buf, "N%zu G0 X%.3f Y%.3f\n", i, x, y);
    else if (i % 10 == 0)
      std::snprintf(buf, sizeof buf, "G2 X%.3f Y%.3f I0.125 J0 F600\n", x, y);
    else
      std::snprintf(buf, sizeof buf, "G1 X%.3f Y%.3f\n", x, y);
    s += buf;
  }
  return s;
}

void BM_GcodeToFigures(benchmark::State& state) {
  using namespace tresmont;
  const size_t lines = size_t(state.range(0));
  const std::string text = Program(lines);
  size_t points = 0;
  for (auto _ : state) {
    Thpgl reader;
    reader.openBytes(text, kFileGcode);
    while (!reader.EndOfFile()) {
      tfigura f;
      reader.get_figura(f);
      points += f.p.size();
    }
    benchmark::DoNotOptimize(points);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GcodeToFigures)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
