// From a loaded 20,000-figure project to a finished out.cn, phase by phase:
// the cut plan, the walk of the plan into the writer's list, the speed
// planning and the writing of the list and the trailer. The walk and the
// writing together should take less time than the plan.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "config/ConfigControllerFacts.h"
#include "config/KonfigMessages.h"
#include "config/konfig.h"
#include "formats/HPGL.h"
#include "program/StreamDecoder.h"
#include "project/CutProgram.h"
#include "project/okno_plt.h"

namespace {

using namespace tresmont;

constexpr int kRings = 10000;  // an octagon with a square inside: 20,000 figures

std::filesystem::path Folder() {
  static const auto dir = [] {
    auto d =
        std::filesystem::temp_directory_path() / ("tresmont_bench_cutpath_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::filesystem::path MakeDrawing() {
  const auto file = Folder() / "rings.plt";
  std::string text = "IN;SP1;";
  auto poly = [&](std::initializer_list<TPoint> pts) {
    bool first = true;
    for (const TPoint& q : pts) {
      text += (first ? "PU" : ",") + std::to_string(q.X) + "," + std::to_string(q.Y) + (first ? ";PD" : "");
      first = false;
    }
    text += ";\n";
  };
  const int perRow = 100;
  for (int r = 0; r < kRings; ++r) {
    const int x = (r % perRow) * 1200, y = (r / perRow) * 1200;
    poly({{x + 300, y},
          {x + 700, y},
          {x + 1000, y + 300},
          {x + 1000, y + 700},
          {x + 700, y + 1000},
          {x + 300, y + 1000},
          {x, y + 700},
          {x, y + 300},
          {x + 300, y}});
    poly(
        {{x + 400, y + 400}, {x + 600, y + 400}, {x + 600, y + 600}, {x + 400, y + 600}, {x + 400, y + 400}});
  }
  text += "PU;SP0;\n";
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

struct Setup {
  NoControllerFacts facts;
  RecordedKonfigMessages messages;
  TDlgkonfig konfig{std::filesystem::temp_directory_path(), facts, messages};
  RecordedProjectHost host;
  std::filesystem::path drawing = MakeDrawing();
  std::unique_ptr<TMDIChild> planned;
  CutProgramTarget target;

  Setup() {
    const DecodeMachine d = DecodeMachineFor("KSP-230", {7, 40, 0});
    target = CutProgramTargetFrom(konfig, WriterMachine{d.params, "KSP-230", false, true}, {}, true, true);
  }

  std::unique_ptr<TMDIChild> Load(int workMode) {
    auto prj = std::make_unique<TMDIChild>(konfig, host);
    prj->ImportFileType = kFileHpgl;
    ProjectSettings s = ProjectSettingsFrom(konfig);
    s.WorkMode = workMode;
    prj->Load(drawing, 255, s);
    return prj;
  }

  // The plan is built once, by BM_Plan when it runs first.
  TMDIChild& Planned() {
    if (!planned) {
      planned = Load(0);
    }
    planned->obrys = true;
    return *planned;
  }
};

Setup& Shared() {
  static Setup s;
  return s;
}

void BM_Plan(benchmark::State& state) {
  Setup& s = Shared();
  for (auto _ : state) {
    state.PauseTiming();
    auto prj = s.Load(-1);  // loaded, not planned
    state.ResumeTiming();
    prj->ciecie();
    state.PauseTiming();
    s.planned = std::move(prj);
    state.ResumeTiming();
  }
  state.counters["figures"] = s.planned->FigCount();
}

// The phases after the plan; phase selects the one timed.
enum Phase { kWalk, kSpeeds, kWrite, kAll };

void BM_Program(benchmark::State& state) {
  Setup& s = Shared();
  TMDIChild& prj = s.Planned();
  const Phase phase = Phase(state.range(0));
  const auto out = Folder() / "out.cn";
  size_t entries = 0;
  for (auto _ : state) {
    if (phase == kAll) {
      prj.save_ciecie(out, 0, s.target);
      continue;
    }
    state.PauseTiming();
    CutProgramWriter w(prj, s.target);
    w.Open(out);
    if (phase == kWalk) state.ResumeTiming();
    w.Walk();
    if (phase == kWalk) state.PauseTiming();
    entries = w.Writer().ListaKomend.size();
    if (phase == kSpeeds) state.ResumeTiming();
    w.PlanSpeeds();
    if (phase == kSpeeds) state.PauseTiming();
    if (phase == kWrite) state.ResumeTiming();
    w.WriteList();
    w.Close(0);
    if (phase != kWrite) state.ResumeTiming();
  }
  state.counters["figures"] = prj.FigCount();
  if (entries) state.counters["list_entries"] = double(entries);
  std::error_code ec;
  state.counters["file_bytes"] = double(std::filesystem::file_size(out, ec));
}

// The plan is quadratic in figures: one run is enough to compare with.
BENCHMARK(BM_Plan)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Program)
    ->ArgName("phase_walk0_speeds1_write2_all3")
    ->Arg(kWalk)
    ->Arg(kSpeeds)
    ->Arg(kWrite)
    ->Arg(kAll)
    ->Unit(benchmark::kMillisecond);

}  // namespace
