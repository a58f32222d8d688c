// Streaming a program file of 100,000 moves to the virtual cutter through
// the transmission, in virtual time: commands per CPU second (the sender
// must not be the bottleneck) and the share of the link it uses at one
// report per millisecond of machine time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <random>

#include "controller/TransmitArm.h"
#include "geometry/Units.h"
#include "sim/VirtualCutter.h"

namespace tresmont {
namespace {

// Counts the reports on their way to the cutter.
class CountingPort final : public HidPort {
 public:
  explicit CountingPort(VirtualCutter& c) : c_(c) {}
  std::vector<HidDeviceInfo> Enumerate() override { return c_.Enumerate(); }
  bool Open(const HidDeviceInfo& d) override { return c_.Open(d); }
  void Close() override { c_.Close(); }
  int WriteReport(std::span<const uint8_t, kReportSize> r) override {
    ++reports;
    return c_.WriteReport(r);
  }
  HidReadResult ReadIndexedString(uint8_t i, std::span<uint8_t, kStringSize> out) override {
    return c_.ReadIndexedString(i, out);
  }
  void SetDeviceChangeHandler(std::function<void()> h) override { c_.SetDeviceChangeHandler(std::move(h)); }
  int64_t reports = 0;

 private:
  VirtualCutter& c_;
};

// A polygon of short moves around a circle of 200 mm at 1500 mm/min, with
// both towers (composite moves of four slots outside the K family).
std::filesystem::path WriteProgram(Controller& ctl, int moves, int64_t& commands) {
  std::vector<Bytes> out;
  out.push_back(BuildSpeedPeriod(1, ctl.SpeedToPeriod(Round64(1500.0 * ctl.Params.StepMultiplier)),
                                 ctl.Params.KFamily ? PeriodWidth::Bits32 : PeriodWidth::Bits16, true));
  out.push_back(BuildSelectSpeed(1, true));
  out.push_back(BuildHeat(true, 1, true));
  const double r = 100.0 * 100 * ctl.Params.ScaleX;
  int64_t x = 0, y = 0;
  for (int i = 1; i <= moves; ++i) {
    const double a = 2 * M_PI * i / 997.0;
    const int64_t nx = Round64(r * std::cos(a)), ny = Round64(r * std::sin(a));
    const MoveCommand m =
        ctl.Params.KFamily ? ctl.BuildMove('a', nx - x, ny - y, 0, 0)
                           : ctl.BuildCompositeMove(
                                 'a', {.xFront = nx - x, .xBack = nx - x, .yFront = ny - y, .yBack = ny - y});
    for (const Bytes& part : m.parts) out.push_back(part);
    x = nx;
    y = ny;
  }
  out.push_back(BuildHeat(false, 1, true));
  if (ctl.Params.KFamily) out.push_back(ctl.StreamLengths.Padded(BuildEndOfProgram()));
  std::random_device rd;
  const auto file =
      std::filesystem::temp_directory_path() / ("tresmont-bench-" + std::to_string(rd()) + ".cn");
  std::ofstream f(file, std::ios::binary);
  for (const Bytes& b : out)
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  commands = static_cast<int64_t>(out.size());
  return file;
}

void BM_Transmit100kMoves(benchmark::State& state, const char* model) {
  int64_t total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    VirtualClock clock;
    CommandLine cmd;
    ScriptedEventPump pump;
    SilentControllerMessages messages;
    VirtualCutter cutter(clock, *FindCutterModel(model));
    CountingPort port(cutter);
    TfUsb usb(port, cmd, clock);
    usb.Create();
    Controller ctl(usb, cmd, clock, pump, messages);
    ctl.ControllerInit();
    int64_t commands = 0;
    const auto file = WriteProgram(ctl, 100'000, commands);
    TTransArm arm(ctl, clock, pump, messages,
                  [](std::string_view, std::string_view k) { return std::string(k); });
    const int64_t reportsBefore = port.reports;
    state.ResumeTiming();

    const Clock::Ms start = clock.Now();
    arm.start(file);
    while (arm.Enabled()) clock.Advance(arm.tick());
    const double streamMs = static_cast<double>((clock.Now() - start).count());

    state.PauseTiming();
    total += commands;
    state.counters["machine_s"] = streamMs / 1000.0;
    state.counters["memory_full_waits"] = arm.MemoryFullWaits;
    state.counters["link_share"] =
        static_cast<double>(port.reports - reportsBefore) / std::max(streamMs, 1.0);
    std::filesystem::remove(file);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(total);
}
BENCHMARK_CAPTURE(BM_Transmit100kMoves, KSP, "KSP")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Transmit100kMoves, oZ, "oZ")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tresmont
