// Recording, planning and writing a cut of a million moves, against writing
// the same bytes with a plain buffered write.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "program/StreamDecoder.h"
#include "program/StreamWriter.h"

namespace {

using namespace tresmont;

// One million moves, both the length of the drawing and the count the moves/s counters are based
// on.
constexpr int kMoves = 1'000'000;

// Files go to the system temp directory under a fixed name, so each iteration overwrites the same
// file.
std::filesystem::path Target(const char* name) {
  return std::filesystem::temp_directory_path() / name;
}

// A zigzag of short segments with sharp and gentle corners, as a traced
// drawing gives them.
std::vector<TPoint> Points() {
  // The fixed seed 7 gives the same points to every benchmark and run. rng() % 81 is 0..80, so x
  // steps by -40..40 and y by -20..60 (y drifts up about 20 a move); a negative coordinate is
  // mirrored to stay non-negative.
  std::vector<TPoint> pts;
  pts.reserve(kMoves);
  std::mt19937 rng(7);
  int32_t x = 1000, y = 1000;
  for (int i = 0; i < kMoves; ++i) {
    x += static_cast<int32_t>(rng() % 81) - 40;
    y += static_cast<int32_t>(rng() % 81) - 20;
    if (x < 0) x = -x;
    if (y < 0) y = -y;
    pts.push_back({x, y});
  }
  return pts;
}

WriterMachine Machine() {
  const DecodeMachine d = DecodeMachineFor("KSP", {9, 17, 0});
  return WriterMachine{d.params, "KSP", false, false};
}

// Steps run in order: open the target, set the start at (1000, 1000), record moves into the list
// while SaveToList is set, plan speeds over the whole list, then write the list and close. The
// reserve covers every move, one pause per thousand and one spare.
void WriteProgram(const std::vector<TPoint>& pts, const std::filesystem::path& target) {
  WriterSettings s;
  s.cbSzybkoscNaProstych = true;
  ThpglWriter w(Machine(), s);
  w.save(target);
  w.setabsol(1000, 1000, 0);
  w.SaveToList = true;
  w.ReserveList(pts.size() + pts.size() / 1000 + 1);
  for (std::size_t i = 0; i < pts.size(); ++i) {
    // Every seventh move (i = 0, 7, 14, …) passes 0xFFFF as its last argument and the rest pass 0,
    // the same pattern BM_PlanOnly puts in ograniczenie.
    w.lineto(pts[i].X, pts[i].Y, true, true, i % 7 == 0 ? 0xFFFF : 0);
    // A pause after moves 999, 1999, …: 1000 pauses in a million moves.
    if (i % 1000 == 999) w.pause(200);
  }
  w.ObliczSzybkosci();
  w.SaveToList = false;
  w.saveListToFile();
  w.closewrite();
}

void BM_RecordPlanWrite(benchmark::State& state) {
  const auto pts = Points();
  const auto target = Target("tresmont-bench-program.cn");
  for (auto _ : state) WriteProgram(pts, target);
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(kMoves) * state.iterations(), benchmark::Counter::kIsRate);
  // The byte count comes from the file left by the last iteration, which is then deleted.
  state.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(target)) * state.iterations());
  std::filesystem::remove(target);
}
BENCHMARK(BM_RecordPlanWrite)->Unit(benchmark::kMillisecond);

// Only planning is timed: 999,999 relative moves between neighbouring points, scaled by 238. The
// list is copied inside the timed loop, so each iteration plans the same input and the copy counts
// in the time.
void BM_PlanOnly(benchmark::State& state) {
  const auto pts = Points();
  TKomendaList list;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    TKomenda k;
    k.rodzaj = komenda::kMove;
    k.dx = (pts[i].X - pts[i - 1].X) * 238;
    k.dy = (pts[i].Y - pts[i - 1].Y) * 238;
    k.ograniczenie = i % 7 == 0 ? 0xFFFF : 0;
    list.push_back(k);
  }
  const PlannerParams p = PlannerParamsFor(Machine().params, "KSP");
  for (auto _ : state) {
    TKomendaList copy = list;
    ObliczSzybkosci(copy, p);
    benchmark::DoNotOptimize(copy.data());
  }
  state.counters["moves/s"] =
      benchmark::Counter(static_cast<double>(list.size()) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlanOnly)->Unit(benchmark::kMillisecond);

// Real program bytes are produced once by WriteProgram and read back. Then only their rewrite is
// timed, in 15-byte chunks; the last chunk is the remainder.
void BM_PlainBufferedWrite(benchmark::State& state) {
  const auto source = Target("tresmont-bench-source.cn");
  WriteProgram(Points(), source);
  std::ifstream in(source, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(source);
  const auto target = Target("tresmont-bench-plain.cn");
  for (auto _ : state) {
    std::FILE* f = std::fopen(target.string().c_str(), "wb");
    // The program's commands one by one through stdio's buffer.
    for (std::size_t at = 0; at < bytes.size(); at += 15)
      std::fwrite(bytes.data() + at, 1, std::min<std::size_t>(15, bytes.size() - at), f);
    std::fclose(f);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes.size()) * state.iterations());
  std::filesystem::remove(target);
}
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond);

}  // namespace
