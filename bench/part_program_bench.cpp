// A generated DadoROZ part program of a million lines through the lexer,
// parser and interpreter: loading (every line parsed into a block) and the
// run into a tool path, in lines per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "gcode/nc_interpreter.h"

namespace {

// Straight incremental moves with a feed or power change now and then and a
// radius arc every hundredth line, as a part program of a foam drawing.
std::string PartProgram(size_t lines) {
  std::string s;
  s.reserve(lines * 24);
  s += "G21\nG1 F600 S3200\n";
  for (size_t i = 2; i < lines; ++i) {
    char buf[96];
    const double d = 0.25 + double(i % 7) * 0.125;
    if (i % 100 == 0)
      std::snprintf(buf, sizeof buf, "N%zu G%d X%.3f Y%.3f R%.3f\n", i, i % 200 ? 2 : 3, d, d, d * 2);
    else if (i % 100 == 1)
      std::snprintf(buf, sizeof buf, "N%zu G1 X%.3f F%zu\n", i, d, 500 + i % 300);
    else
      std::snprintf(buf, sizeof buf, "X%.3f Y-%.3f\n", d, d / 2);
    s += buf;
  }
  return s;
}

void BM_PartProgramInterpreter(benchmark::State& state) {
  using namespace tresmont;
  const size_t lines = size_t(state.range(0));
  const std::string text = PartProgram(lines);
  size_t entries = 0;
  for (auto _ : state) {
    TGCInterpreter in(1000, 3000);
    in.LoadText(text);
    in.RunPrg();
    if (in.InterpretError() != GCE_NO_ERROR) state.SkipWithError("the program did not run");
    entries += in.ToolPath().size();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["lines/s"] =
      benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PartProgramInterpreter)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
