// Reading a 100,000-figure HPGL file into figures, against the floor of
// reading the same bytes and splitting them into commands. Memory of the
// kept figures is reported against the size of their points.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "formats/HPGL.h"

namespace {

// Live heap bytes, counted by the replaced global allocation functions.
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* CountedAlloc(size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<size_t*>(p) = n;
  const size_t live = gLive += n;
  size_t peak = gPeak.load();
  while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(p) + 16;
}

void CountedFree(void* p) {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  gLive -= *reinterpret_cast<size_t*>(base);
  std::free(base);
}

constexpr int kFigures = 100000;

// Pens 1..8; figures of 3 to 40 points, a quarter of them closed, as a
// nesting plot or a flattened drawing gives them.
const std::filesystem::path& TestFile(size_t* points) {
  static std::filesystem::path path;
  static size_t totalPoints = 0;
  if (path.empty()) {
    path = std::filesystem::temp_directory_path() / "tresmont_hpgl_bench.plt";
    std::mt19937 rng(12345);
    std::string text = "IN;";
    for (int i = 0; i < kFigures; ++i) {
      const int n = 3 + int(rng() % 38);
      const int x0 = int(rng() % 400000), y0 = int(rng() % 100000);
      text +=
          "SP" + std::to_string(1 + i % 8) + ";PU" + std::to_string(x0) + "," + std::to_string(y0) + ";PD";
      for (int k = 1; k < n; ++k) {
        const bool close = (i % 4 == 0) && k == n - 1;
        const int x = close ? x0 : x0 + int(rng() % 4000) - 2000;
        const int y = close ? y0 : y0 + int(rng() % 4000) - 2000;
        text += std::to_string(x) + "," + std::to_string(y) + (k + 1 < n ? "," : ";");
      }
      totalPoints += size_t(n);
    }
    text += "PU;SP0;";
    std::ofstream(path, std::ios::binary) << text;
  }
  if (points) *points = totalPoints;
  return path;
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The floor: the same bytes read in the same chunks and cut into commands.
size_t SplitCommands(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<char> buf(64 * 1024);
  size_t commands = 0;
  std::string command;
  size_t n;
  while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) {
    for (size_t i = 0; i < n; ++i) {
      const char c = buf[i];
      if (c == ';') {
        ++commands;
        command.clear();
      } else {
        command += c;
      }
    }
  }
  std::fclose(f);
  return commands;
}

void BM_SplitCommands(benchmark::State& state) {
  const auto& path = TestFile(nullptr);
  for (auto _ : state) benchmark::DoNotOptimize(SplitCommands(path));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_SplitCommands)->Unit(benchmark::kMillisecond);

void BM_ReadFigures(benchmark::State& state) {
  size_t points = 0;
  const auto& path = TestFile(&points);
  double ratio = 0;
  double readCpu = 0, splitCpu = 0;
  for (auto _ : state) {
    // The floor is measured in the same iteration, so that the ratio holds
    // even on a machine whose load changes from second to second.
    state.PauseTiming();
    const double s0 = ThreadCpuSeconds();
    benchmark::DoNotOptimize(SplitCommands(path));
    splitCpu += ThreadCpuSeconds() - s0;
    state.ResumeTiming();
    const double r0 = ThreadCpuSeconds();
    const size_t before = gLive.load();
    gPeak = before;
    // Kept as a project keeps them: each figure in place, never moved.
    std::deque<tresmont::tfigura> figures;
    {
      tresmont::Thpgl reader;
      reader.open(path, tresmont::kFileHpgl);
      while (!reader.EndOfFile()) {
        tresmont::tfigura& f = figures.emplace_back();
        reader.get_figura(f);
        if (!f.valid) figures.pop_back();
      }
      reader.close();
    }
    size_t capacity = 0;
    for (const auto& f : figures) capacity += f.p.capacity();
    state.counters["point_storage_vs_points"] = double(capacity) / double(points);
    readCpu += ThreadCpuSeconds() - r0;
    // Everything the kept figures hold, their list included.
    ratio = double(gLive.load() - before) / double(points * sizeof(tresmont::TPoint));
    state.counters["figures"] = double(figures.size());
    state.counters["peak_MB"] = double(gPeak.load() - before) / 1e6;
    state.PauseTiming();  // freeing the project is not part of reading it
    figures.clear();
    state.ResumeTiming();
  }
  state.counters["points"] = double(points);
  state.counters["kept_vs_points"] = ratio;
  state.counters["cpu_vs_split"] = readCpu / splitCpu;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadFigures)->Unit(benchmark::kMillisecond);

}  // namespace

void* operator new(size_t n) {
  return CountedAlloc(n);
}
void* operator new[](size_t n) {
  return CountedAlloc(n);
}
void operator delete(void* p) noexcept {
  CountedFree(p);
}
void operator delete[](void* p) noexcept {
  CountedFree(p);
}
void operator delete(void* p, size_t) noexcept {
  CountedFree(p);
}
void operator delete[](void* p, size_t) noexcept {
  CountedFree(p);
}

namespace {
// The same reading with every figure dropped at once: the parser's own cost.
void BM_ReadFiguresDropped(benchmark::State& state) {
  const auto& path = TestFile(nullptr);
  for (auto _ : state) {
    tresmont::Thpgl reader;
    reader.open(path, tresmont::kFileHpgl);
    size_t points = 0;
    while (!reader.EndOfFile()) {
      tresmont::tfigura f;
      reader.get_figura(f);
      points += f.p.size();
    }
    benchmark::DoNotOptimize(points);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(path)));
}
BENCHMARK(BM_ReadFiguresDropped)->Unit(benchmark::kMillisecond);
}  // namespace
