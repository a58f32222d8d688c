// Cost of the controller vocabulary on the paths that run per move of a
// program (building moves) and per poll of the panel (sending a report,
// reading and decoding the status block).
#include <benchmark/benchmark.h>

#include <array>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "controller/AnswerBlocks.h"
#include "controller/Controller.h"
#include "controller/Moves.h"

namespace {

using namespace tresmont;

void BM_BuildMove(benchmark::State& state) {
  const MoveFormat format{true, {9, 15, 1}};
  int64_t i = 0;
  for (auto _ : state) {
    ++i;
    benchmark::DoNotOptimize(BuildMove('a', 2, 1000 + (i & 1023), -700 - (i & 511), i & 63, 1234, format));
  }
}
BENCHMARK(BM_BuildMove);

void BM_BuildMoveSplit(benchmark::State& state) {
  const MoveFormat format{false, {9, 15, 1}};
  for (auto _ : state) benchmark::DoNotOptimize(BuildMove('a', 2, 200'000'000, -3, 0, 1234, format));
}
BENCHMARK(BM_BuildMoveSplit);

void BM_BuildCompositeMoveFourSlots(benchmark::State& state) {
  CompositeDistances d;
  d.xFront = 1200;
  d.xBack = 1180;
  d.yFront = -300;
  d.yBack = -310;
  for (auto _ : state) benchmark::DoNotOptimize(BuildCompositeMove('a', 2, d));
}
BENCHMARK(BM_BuildCompositeMoveFourSlots);

void BM_DecodeStatus(benchmark::State& state) {
  std::array<uint8_t, 255> block{};
  block[6] = 1;
  for (auto _ : state) benchmark::DoNotOptimize(DecodeStatus(block, true));
}
BENCHMARK(BM_DecodeStatus);

// A port that takes every report and answers every block at once, so the
// measurement is the link's own work.
class NullPort final : public HidPort {
 public:
  std::vector<HidDeviceInfo> Enumerate() override { return {{"null", kControllerVendor, "KSP-1", "0"}}; }
  bool Open(const HidDeviceInfo&) override { return true; }
  void Close() override {}
  int WriteReport(std::span<const uint8_t, kReportSize>) override { return 0; }
  HidReadResult ReadIndexedString(uint8_t, std::span<uint8_t, kStringSize> out) override {
    out[6] = 1;
    return {0, 34};
  }
  void SetDeviceChangeHandler(std::function<void()>) override {}
};

void BM_SendMoveAndReadPositions(benchmark::State& state) {
  NullPort port;
  CommandLine cmd;
  VirtualClock clock;
  ScriptedEventPump pump;
  SilentControllerMessages messages;
  TfUsb usb(port, cmd, clock);
  usb.Create();
  Controller ctl(usb, cmd, clock, pump, messages);
  ctl.Params.State64 = true;
  const MoveCommand move = ctl.BuildMove('A', 4000, 3000, 0, kNoMoveParameter);
  for (auto _ : state) {
    ctl.SendMove(move);
    ctl.ReadPositions();
    benchmark::DoNotOptimize(ctl.PlotState.abspos);
  }
}
BENCHMARK(BM_SendMoveAndReadPositions);

}  // namespace
