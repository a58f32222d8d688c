// Reading an SVG drawing of 100,000 paths (about 10 MB) into figures,
// beside the DXF reader on the same geometry written as DXF.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "SvgSampleDrawing.h"
#include "formats/HPGL.h"

namespace {

// Generated text is cached per type and shape count, so it is built once per pair and never inside
// the timed loop. std::map keeps the returned reference valid after later insertions.
const std::string& SampleText(int type, size_t shapes) {
  static std::map<std::pair<int, size_t>, std::string> cache;
  auto key = std::make_pair(type, shapes);
  auto it = cache.find(key);
  if (it == cache.end())
    it = cache
             .emplace(key, type == tresmont::kFileSvg ? tresmont::sample::SvgDrawing(shapes)
                                                      : tresmont::sample::DxfOfSvgDrawing(shapes))
             .first;
  return it->second;
}

// Each iteration uses a fresh reader and drains it until end of file. Points count for every
// figure, figures only for valid ones. Both totals add up over all iterations and are divided by
// the iteration count for per-read averages.
void ReadToFigures(benchmark::State& state, int type) {
  using namespace tresmont;
  const std::string& text = SampleText(type, size_t(state.range(0)));
  size_t points = 0, figures = 0;
  for (auto _ : state) {
    Thpgl reader;
    reader.openBytes(text, type);
    while (!reader.EndOfFile()) {
      tfigura f;
      reader.get_figura(f);
      points += f.p.size();
      figures += f.valid ? 1 : 0;
    }
    // An error is checked only after the whole text has been read.
    if (reader.error()) state.SkipWithError(reader.error().message.c_str());
    benchmark::DoNotOptimize(points);
  }
  state.counters["figures"] = double(figures) / double(state.iterations());
  state.counters["points"] = double(points) / double(state.iterations());
  // Items are shapes: 100,000 per read.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}

void BM_SvgToFigures(benchmark::State& state) {
  ReadToFigures(state, tresmont::kFileSvg);
}
void BM_DxfOfTheSameGeometryToFigures(benchmark::State& state) {
  ReadToFigures(state, tresmont::kFileDxf);
}
BENCHMARK(BM_SvgToFigures)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfOfTheSameGeometryToFigures)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
