#pragma once
// The transmission over the program's link to a virtual cutter, with a tap
// on the reports that records them and can fail one, on a virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../core/app/TempFolder.h"
#include "controller/Controller.h"
#include "controller/TransmitArm.h"
#include "sim/VirtualCutter.h"

namespace tresmont::testing {

// Forwards to the virtual cutter; keeps every report written and fails the
// write chosen with FailWriteAfter.
class TapPort final : public HidPort {
 public:
  struct Sent {
    uint8_t first = 0;  // first byte of the report's payload
    Clock::Ms at{0};
  };
  TapPort(VirtualCutter& cutter, Clock& clock) : cutter_(cutter), clock_(clock) {}

  std::vector<HidDeviceInfo> Enumerate() override { return cutter_.Enumerate(); }
  bool Open(const HidDeviceInfo& d) override { return cutter_.Open(d); }
  void Close() override { cutter_.Close(); }
  int WriteReport(std::span<const uint8_t, kReportSize> r) override {
    if (failAfter_ == 0) {
      failAfter_ = -1;
      return 5;  // EIO
    }
    if (failAfter_ > 0) --failAfter_;
    reports.push_back({r[1], clock_.Now()});
    return cutter_.WriteReport(r);
  }
  HidReadResult ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) override {
    return cutter_.ReadIndexedString(index, out);
  }
  void SetDeviceChangeHandler(std::function<void()> h) override {
    cutter_.SetDeviceChangeHandler(std::move(h));
  }

  // The write after the next count writes fails (count 0: the next one).
  void FailWriteAfter(int count) { failAfter_ = count; }
  // Index of the first report starting with letter at or after from, or -1.
  int Find(char letter, std::size_t from = 0) const {
    for (std::size_t i = from; i < reports.size(); ++i)
      if (reports[i].first == static_cast<uint8_t>(letter)) return static_cast<int>(i);
    return -1;
  }
  int Count(char letter) const {
    int k = 0;
    for (const Sent& s : reports) k += s.first == static_cast<uint8_t>(letter);
    return k;
  }

  std::vector<Sent> reports;

 private:
  VirtualCutter& cutter_;
  Clock& clock_;
  int failAfter_ = -1;
};

class LoggedMessages final : public ControllerMessages {
 public:
  void Error(std::string_view section, std::string_view key, std::string_view) override {
    errors.push_back(std::string(section) + "/" + std::string(key));
  }
  void Notice(std::string_view text) override { notices.emplace_back(text); }
  std::vector<std::string> errors, notices;
};

// An event pump that notes the transmission timer's interval whenever the
// transmission looks at the queue (during the wait for the wire drive).
class IntervalPump final : public EventPump {
 public:
  void ProcessPending() override {}
  bool TakeKeyOrClick() override { return false; }
  bool TakeStopRequest() override { return stops > 0 ? (--stops, true) : false; }
  void DiscardOnePending() override {
    if (arm) seen.push_back(arm->Interval());
    if (handled) handled();
  }
  const TTransArm* arm = nullptr;
  std::function<void()> handled;  // a window event handled during the wait
  int stops = 0;
  std::vector<Clock::Ms> seen;
};

inline void WriteFile(const std::filesystem::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// count queued one-millisecond pauses: count commands of two bytes.
inline Bytes Pauses(int count) {
  Bytes b;
  for (int i = 0; i < count; ++i) {
    b.push_back('p');
    b.push_back(1);
  }
  return b;
}

struct TransmitRig {
  explicit TransmitRig(std::string_view code = "KSP", VirtualCutterSettings settings = {})
      : cutter(clock, *FindCutterModel(code), settings),
        tap(cutter, clock),
        usb(tap, cmd, clock),
        ctl(usb, cmd, clock, pump, messages),
        arm(ctl, clock, pump, messages,
            [](std::string_view, std::string_view key) { return std::string(key); }) {
    usb.Create();
    ctl.ControllerInit();
    tap.reports.clear();
    pump.arm = &arm;
    arm.ShowStatus = [this](const std::string& text, uint32_t) { status.push_back(text); };
  }

  // Starts the transmission of bytes written as the program file.
  void Start(const Bytes& program) {
    WriteFile(folder.file(), program);
    ASSERT_TRUE(arm.start(folder.file()));
  }
  // Ticks (advancing the clock by each answered interval) until the
  // transmission ends or maxTicks ran; the number of ticks.
  int Run(int maxTicks = 100000) {
    int ticks = 0;
    while (arm.Enabled() && ticks < maxTicks) {
      clock.Advance(arm.tick());
      ++ticks;
    }
    return ticks;
  }
  // Lets the machine run until its program is done or limit passes.
  void RunMachine(Clock::Ms limit = Clock::Ms(600'000)) {
    const Clock::Ms end = clock.Now() + limit;
    while (clock.Now() < end && (cutter.State() & (sb::kRun | sb::kWork)) && cutter.ProgramCommands() > 0)
      clock.Advance(Clock::Ms(100));
    while (clock.Now() < end && (cutter.State() & sb::kRun)) clock.Advance(Clock::Ms(100));
  }

  TempFolder folder;
  VirtualClock clock;
  CommandLine cmd;
  IntervalPump pump;
  LoggedMessages messages;
  VirtualCutter cutter;
  TapPort tap;
  TfUsb usb;
  Controller ctl;
  TTransArm arm;
  std::vector<std::string> status;
};

}  // namespace tresmont::testing
