// Simulating a cut of 100,000 moves on the virtual cutter in virtual time:
// streamed through the program's link in batches as the transmission does
// (wait 50 ms while the memory is full), then run to the end of program.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "controller/Controller.h"
#include "geometry/Units.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

// A polygon of short moves around a circle of 200 mm, at 1500 mm/min.
std::vector<Bytes> Program(Controller& ctl, int moves) {
  std::vector<Bytes> out;
  out.push_back(BuildSpeedPeriod(1, ctl.SpeedToPeriod(Round64(1500.0 * ctl.Params.StepMultiplier)),
                                 PeriodWidth::Bits32, true));
  out.push_back(BuildSelectSpeed(1, true));
  out.push_back(BuildHeat(true, 1, true));
  const double r = 100.0 * 100 * ctl.Params.ScaleX;
  int64_t x = 0, y = 0;
  for (int i = 1; i <= moves; ++i) {
    const double a = 2 * M_PI * i / 997.0;
    const int64_t nx = Round64(r * std::cos(a)), ny = Round64(r * std::sin(a));
    for (Bytes& part : ctl.BuildMove('a', nx - x, ny - y, 0, 0).parts) out.push_back(std::move(part));
    x = nx;
    y = ny;
  }
  out.push_back(BuildHeat(false, 1, true));
  out.push_back(BuildEndOfProgram());
  return out;
}

void BM_StreamAndCut100kMoves(benchmark::State& state) {
  for (auto _ : state) {
    VirtualClock clock;
    CommandLine cmd;
    ScriptedEventPump pump;
    SilentControllerMessages messages;
    VirtualCutter cutter(clock, *FindCutterModel("KSP"));
    TfUsb usb(cutter, cmd, clock);
    usb.Create();
    Controller ctl(usb, cmd, clock, pump, messages);
    ctl.ControllerInit();
    state.PauseTiming();
    const std::vector<Bytes> program = Program(ctl, 100'000);
    state.ResumeTiming();

    std::size_t next = 0;
    while (next < program.size()) {
      ctl.ReadStatus();
      if (ctl.PlotState.Bit(sb::kMemoryFull)) {
        clock.Advance(Clock::Ms(50));
        continue;
      }
      for (int n = 0; n < 100 && next < program.size(); ++n) {
        ctl.SendCommand(program[next++]);
        if (next == 14) ctl.SendCommand(BuildLetter('G'));
      }
      clock.Advance(Clock::Ms(1));
    }
    do {
      clock.Advance(Clock::Ms(1000));
      ctl.ReadStatus();
    } while (ctl.PlotState.Bit(sb::kWork));
    state.counters["machine_s"] = cutter.MachineTimeMs() / 1000.0;
    state.counters["trace"] = static_cast<double>(cutter.Trace().Samples().size());
  }
}
BENCHMARK(BM_StreamAndCut100kMoves)->Unit(benchmark::kMillisecond);

// The machine alone: a program already in a large memory, run in one step.
void BM_Run100kStoredMoves(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    VirtualClock clock;
    CommandLine cmd;
    ScriptedEventPump pump;
    SilentControllerMessages messages;
    VirtualCutterSettings big;
    big.programMemoryBytes = 4'000'000;
    VirtualCutter cutter(clock, *FindCutterModel("KSP"), big);
    TfUsb usb(cutter, cmd, clock);
    usb.Create();
    Controller ctl(usb, cmd, clock, pump, messages);
    ctl.ControllerInit();
    for (const Bytes& b : Program(ctl, 100'000)) ctl.SendCommand(b);
    ctl.SendCommand(BuildLetter('G'));
    state.ResumeTiming();
    clock.Advance(Clock::Ms(100'000'000));
    cutter.Update();
    benchmark::DoNotOptimize(cutter.State());
  }
}
BENCHMARK(BM_Run100kStoredMoves)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tresmont
