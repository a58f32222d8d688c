// Reading a generated DXF drawing into figures, against dxflib parsing the
// same text (dxflib only parses; it builds no geometry).
#include <benchmark/benchmark.h>

#include <map>
#include <sstream>
#include <string>

#include "DxfSampleDrawing.h"
#include "formats/HPGL.h"

#ifdef TRESMONT_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace {

// Generates each size once and keeps it for the process, so generation is never timed; returned
// references stay valid because std::map never moves its nodes.
const std::string& Drawing(size_t entities) {
  static std::map<size_t, std::string> cache;
  auto it = cache.find(entities);
  if (it == cache.end()) it = cache.emplace(entities, tresmont::sample::DxfDrawing(entities)).first;
  return it->second;
}

void BM_TresmontDxfToFigures(benchmark::State& state) {
  using namespace tresmont;
  const std::string& text = Drawing(size_t(state.range(0)));
  size_t points = 0;
  // A new reader per iteration reads figures until end of file; points sums across iterations only
  // to keep the work observable.
  for (auto _ : state) {
    Thpgl reader;
    reader.openBytes(text, kFileDxf);
    while (!reader.EndOfFile()) {
      tfigura f;
      reader.get_figura(f);
      points += f.p.size();
    }
    benchmark::DoNotOptimize(points);
  }
  // Items are the requested entity count, and bytes are the length of the DXF text.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_TresmontDxfToFigures)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

#ifdef TRESMONT_HAVE_DXFLIB
// The adapter has no overrides, so every callback does nothing and only parsing is measured.
struct Ignore : DL_CreationAdapter {};

void BM_DxflibParse(benchmark::State& state) {
  const std::string& text = Drawing(size_t(state.range(0)));
  for (auto _ : state) {
    Ignore sink;
    DL_Dxf dxf;
    std::istringstream in(text);
    benchmark::DoNotOptimize(dxf.in(in, &sink));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_DxflibParse)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
