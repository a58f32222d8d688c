// Opening a project as the operator does: the file is read, its open ends
// joined and the cut plan built (TMDIChild::Load in cutting mode). Drawings:
//   gcode     closed contours (circles and squares) with rapid moves between
//             them, so that the rapids chain into one long open figure that
//             every contour touches: 10k, 30k and 100k contours;
//   dxf       the mixed CAD drawing of the DXF reader's benchmark (lines,
//             arcs, circles, bulged and plain polylines, splines, ellipses):
//             10k, 30k and 100k entities;
//   onefig    one HPGL figure: a spiral of 250k, 500k and 1M points;
//   figures   1,000 HPGL figures (spirals) of 250, 500 and 1,000 points.
// Each reports the figures kept; time is CPU time of the whole open.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>

#include "DxfSampleDrawing.h"
#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "project/okno_plt.h"

namespace {

using namespace tresmont;

std::filesystem::path TempFile(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("tresmont_bench_open_" + std::to_string(::getpid()) + "_" + name);
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string Mm(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Contours on a grid of 12 mm, 100 a row, every one reached by a rapid move
// from the end of the one before; circles (one G2 full circle) and squares.
std::string GcodeContours(int contours) {
  std::string s = "G21\nG90\n";
  for (int i = 0; i < contours; ++i) {
    const double x = 20 + (i % 100) * 12.0, y = 20 + (i / 100) * 12.0;
    if (i % 2 == 0) {
      s += "G0 X" + Mm(x + 9) + " Y" + Mm(y + 5) + "\n";
      s += "G2 X" + Mm(x + 9) + " Y" + Mm(y + 5) + " I-4 J0\n";
    } else {
      s += "G0 X" + Mm(x) + " Y" + Mm(y) + "\n";
      s += "G1 X" + Mm(x + 10) + " Y" + Mm(y) + "\nG1 Y" + Mm(y + 10) + "\nG1 X" + Mm(x) + "\nG1 Y" + Mm(y) +
           "\n";
    }
  }
  s += "G0 X0 Y0\nM30\n";
  return s;
}

// An Archimedean spiral of n points, 4 units apart, 40 units between turns.
std::string SpiralPoints(int n, int cx, int cy) {
  std::string s;
  s.reserve(size_t(n) * 12);
  double a = 0;
  for (int i = 0; i < n; ++i) {
    const double r = 40 + 40 * a / (2 * std::numbers::pi);
    if (i > 0) s += ',';
    s += std::to_string(std::lround(cx + r * std::cos(a))) + "," +
         std::to_string(std::lround(cy + r * std::sin(a)));
    a += 4 / r;
  }
  return s;
}

std::string OneFigure(int points) {
  return "IN;SP1;PU0,0;PD" + SpiralPoints(points, 0, 0) + ";PU;SP0;\n";
}

std::string ManyFigures(int figures, int points) {
  std::string s = "IN;SP1;";
  for (int i = 0; i < figures; ++i) {
    const int cx = (i % 40) * 3000, cy = (i / 40) * 3000;
    s += "PU" + std::to_string(cx + 40) + "," + std::to_string(cy) + ";PD" + SpiralPoints(points, cx, cy) +
         ";\n";
  }
  return s + "PU;SP0;\n";
}

void Open(benchmark::State& state, const std::filesystem::path& file, int type) {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig(std::filesystem::temp_directory_path(), facts, messages);
  ProjectSettings settings;  // cutting mode: the cut plan is built
  int figures = 0;
  bool complete = false;
  for (auto _ : state) {
    RecordedProjectHost host;
    TMDIChild prj(konfig, host);
    prj.ImportFileType = type;
    if (prj.Load(file, 255, settings) != LoadOutcome::Loaded) state.SkipWithError("not loaded");
    figures = prj.FigCount();
    complete = prj.polaczony || prj.niepolaczone == 0;
  }
  state.counters["figures"] = figures;
  if (!complete) state.SkipWithError("plan not complete");
  std::filesystem::remove(file);
}

void BM_OpenGcodeWithRapids(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto file = TempFile("gcode_" + std::to_string(n) + ".nc");
  WriteFile(file, GcodeContours(n));
  Open(state, file, kFileGcode);
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenGcodeWithRapids)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_OpenDxf(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto file = TempFile("dxf_" + std::to_string(n) + ".dxf");
  WriteFile(file, sample::DxfDrawing(size_t(n)));
  Open(state, file, kFileDxf);
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenDxf)->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_OpenOneFigure(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto file = TempFile("one_" + std::to_string(n) + ".plt");
  WriteFile(file, OneFigure(n));
  Open(state, file, kFileHpgl);
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenOneFigure)
    ->Arg(250000)
    ->Arg(500000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_OpenThousandFigures(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto file = TempFile("thousand_" + std::to_string(n) + ".plt");
  WriteFile(file, ManyFigures(1000, n));
  Open(state, file, kFileHpgl);
  state.SetComplexityN(n);
}
BENCHMARK(BM_OpenThousandFigures)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
