#pragma once
// A software model of the cutter's controller behind the same HidPort as the
// real device. It takes the program's output reports, runs immediate
// commands at once, keeps queued ones in a bounded program memory and, after
// "G", runs them in machine time; it answers every indexed string with the
// block layout of its model. Machine time is the injected clock: tests
// advance a virtual clock, the program a real one. The machine catches up
// with the clock whenever it is asked anything (every port call, Update()).
//
// The firmware's choices where the controller's documentation leaves them
// open are described in docs/virtual-cutter.md.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Clock.h"
#include "controller/HidPort.h"
#include "sim/AccelerationRamp.h"
#include "sim/CutterModel.h"
#include "sim/WireTrace.h"

namespace tresmont {

// Axes of the virtual machine, in steps.
enum CutterAxis : int { kCutXFront = 0, kCutYFront, kCutXBack, kCutYBack, kCutTurntable, kCutW, kCutterAxes };
using CutterPosition = std::array<int64_t, kCutterAxes>;

struct VirtualCutterSettings {
  // Bytes of the program memory.
  std::size_t programMemoryBytes = 32768;
  // State bit 9 (memory full) is on while less than this is free: a sender
  // that looks at the bit before a batch of 100 commands of up to 64 bytes
  // never overruns the memory.
  std::size_t memoryReserve = 6400;
  // Homing takes this besides the travel to the switch.
  Clock::Ms homingSearch{400};
  // How long the controller is off the bus after "S" 0x0B (restart).
  Clock::Ms restartTime{2000};
  // The reports of one command arrive back to back; a command still
  // incomplete when a report comes later than this is dropped (garbled),
  // and that report starts a new command.
  Clock::Ms reportGap{50};
  // The system tells the link about plugging and unplugging; without it the
  // link must look for the controller again by itself.
  bool hotplug = true;
  // Record immediate motions outside a program too.
  bool traceAllMotion = false;
  std::size_t traceLimit = 2'000'000;
};

class VirtualCutter final : public HidPort {
 public:
  // Error codes of the port (the system's EIO and ENODEV).
  static constexpr int kReadError = 5;
  static constexpr int kNoDevice = 19;
  static constexpr std::size_t kProgramWords = 65537;
  static constexpr std::size_t kMotionQueue = 64;
  // The firmware's own place of the turntable kind in the parameter memory
  // (block 26 reports it at offset 24).
  static constexpr int kTurntableKindAddress = 200;

  VirtualCutter(Clock& clock, CutterModel model, VirtualCutterSettings settings = {});

  // ---- HidPort ----
  std::vector<HidDeviceInfo> Enumerate() override;
  bool Open(const HidDeviceInfo& device) override;
  void Close() override;
  int WriteReport(std::span<const uint8_t, kReportSize> report) override;
  HidReadResult ReadIndexedString(uint8_t index, std::span<uint8_t, kStringSize> out) override;
  // A bus reset: the controller drops a command it holds only in part.
  bool ResetDevice() override;
  void SetDeviceChangeHandler(std::function<void()> handler) override;
  // Tells the link about the end of a restart (the device comes back).
  void PollDeviceChanges() override;

  // Runs the machine up to the clock's present.
  void Update();

  // ---- what an observer sees (each catches up with the clock first) ----
  const CutterModel& Model() const { return model_; }
  HidDeviceInfo Device() const;
  uint64_t State();        // the state word as block 10 reports it
  int32_t DriveStatus();   // block 16
  CutterPosition Steps();  // where the axes are now
  WireSample Wire();       // the same in mm and degrees, with the heating
  double MachineTimeMs();
  bool Heating() const { return heating_; }
  uint8_t ActiveSpeedSet() const { return speedSet_; }
  const std::array<int32_t, 4>& Periods() const { return periods_; }
  uint32_t PowerValue(uint8_t set) const { return set < power_.size() ? power_[set] : 0; }
  // Settings of "S": display unit, wire output, acceleration factor.
  int32_t UnitsSetting() const { return units_; }
  int32_t WireOutputSetting() const { return wireOutput_; }
  int32_t AccelerationSetting() const { return acceleration_; }
  std::size_t ProgramBytes() const { return programBytes_; }
  std::size_t ProgramCommands() const { return program_.size(); }
  uint8_t MemoryByte(uint8_t address) const { return memory_[address]; }
  uint16_t ProgramWord(std::size_t i) const { return i < flash_.size() ? flash_[i] : 0xFFFF; }
  int32_t ProgramsStarted() const { return programsStarted_; }

  const WireTrace& Trace() const { return trace_; }
  void ClearTrace() { trace_.Clear(); }

  // Reports and commands the firmware could not use.
  int Overflows() const { return overflows_; }      // queued command with no room (report refused)
  int RefusedCommands() const { return refused_; }  // motion or heating it would not do now
  int GarbledCommands() const { return garbled_; }  // composite moves that never completed
  // Program moves that could not end within their end-of-move limit: the
  // move before them ended too fast for their length to slow down in, or
  // the machine had to stop dead for a pause, a hold point or the end.
  int LimitFaults() const { return limitFaults_; }
  int UnknownCommands() const { return unknown_; }

  // ---- the operator at the machine ----
  void PressStart();  // bit 11, or bit 13 while the program is paused at a point
  void PressStop();   // bit 12; the machine stops its motion
  void BreakWire();   // bit 19: heating off, motion stopped, program paused
  void MendWire();
  void OpenSafetyCircuit();  // drive bit 6 clear: everything stops
  void CloseSafetyCircuit();
  void SetInverterFault(bool fault);  // drive bit 14
  // Bit 28 with the axes of block 17 (bit 0 X, 1 Y1, 3 Y2, 2 Z); the motion
  // stops and a program is held.
  void RaiseDriverError(uint8_t axes, uint8_t code = 1);
  void ClearDriverError();
  void StallDrive(bool stalled);         // the wire drive never reaches speed
  void RaiseProgrammableEvent();         // bit 26 until "SU"
  void SetStopHaltsMotionOnly(bool on);  // bit 23

  // ---- faults of the link ----
  // The next count reads (writes) fail with error; a negative count fails
  // every one until called again with 0.
  void FailReads(int count, int error = kReadError);
  void FailWrites(int count, int error = kReadError);
  // The write after the next count writes fails once (count 0: the next).
  void FailWriteAfter(int count, int error = kReadError);
  // A fault of the program memory protocol, armed until it happens once.
  struct ProgramMemoryFault {
    enum class Kind {
      EraseNotBlank,  // the next erase leaves the memory as it was
      LostWrite,      // the write of word is taken by the bus but never stored
      WriteFails,     // the report writing word fails on the bus
      ReadFails,      // every read of word fails until the memory is opened again
      Unplug,         // the cable is pulled at the write (or read, onRead) of word
    } kind = Kind::EraseNotBlank;
    std::size_t word = 0;  // 0 .. kProgramWords - 1, counted from the opening
    bool onRead = false;
  };
  void FailProgramMemory(ProgramMemoryFault fault);

  // Runs action once the next count reports have been taken (count 1: after
  // the next one). The action runs inside the port's write: it may change
  // the machine and schedule device-change notices, not call the link.
  void AfterReports(int count, std::function<void()> action);
  // Reports taken since the cutter was made (or written, failed or not).
  int ReportsTaken() const { return reportsTaken_; }
  // The reserve below which state bit 9 (memory full) is on.
  void SetMemoryReserve(std::size_t bytes);
  // Pulls or plugs the USB cable; the link is told at once (tellNow) or at
  // the next PollDeviceChanges, and not at all without hot-plug. The machine
  // itself keeps running.
  void Unplug(bool tellNow = true);
  void Replug(bool tellNow = true);
  bool Plugged();

 private:
  // The longest command, a composite move of eight slots, is 60 bytes.
  static constexpr std::size_t kLongestCommand = 64;
  struct Command {
    std::array<uint8_t, kLongestCommand> b{};
    uint8_t size = 0;
    uint8_t Letter() const { return static_cast<uint8_t>(b[0] & ~0x20); }
    // Lower-case letters are stored; so is the end of program "SE", which
    // programs carry in upper case.
    bool Queued() const { return (b[0] & 0x20) != 0 || (Letter() == 'S' && (b[1] & ~0x20) == 'E'); }
  };
  struct Activity {
    enum class Kind { Move, Homing, Pause } kind = Kind::Move;
    bool fromProgram = false;
    CutterPosition from{}, to{};
    int64_t n = 0;  // interpolation steps
    int32_t period = 0;
    // Program moves of the K family run along the acceleration ramp.
    bool ramped = false;
    int32_t limit = 0xFFFF;  // end-of-move limit
    int64_t rampLength = 0;  // steps of X-Y length the ramp is spread over
    std::optional<MoveRamp> ramp;
    int64_t startUs = 0, endUs = 0;
    uint8_t homingMask = 0;
  };

  // link
  bool Present() const;
  int Receive(std::span<const uint8_t> payload);
  int TryCompleteComposite();
  void DropPartial();
  void RunReportActions();
  std::size_t CommandSize(const uint8_t* b) const;
  int Accept(const Command& c);
  void Notify();

  // commands
  void Immediate(const Command& c);
  void Apply(const Command& c, bool fromProgram);
  void ApplySetting(const Command& c, bool fromProgram);
  void Go();
  void Resume();
  void PauseRequest();
  void Clear();
  void SetHeating(bool on);
  void Restart();

  // motion
  void Run(int64_t targetUs);
  void Kick() { Run(nowUs_); }
  bool StartNext();
  bool Begin(const Command& c, bool fromProgram);
  bool BeginActivity(Activity a);
  void Finish();
  void StopMotion(bool holdProgram);
  CutterPosition PositionAt(int64_t us) const;
  int64_t DurationUs(int64_t n, int32_t period) const;
  bool MotionAllowed() const;
  double DoneAt(const Activity& a, int64_t us) const;
  int32_t ExecutingPeriod() const;
  RampParams Ramping() const;
  void ComeToRest();
  void Record();
  WireSample SampleOf(const CutterPosition& p) const;
  void UpdateHomed();

  // program memory faults: the port's result when one happens now
  std::optional<int> ProgramWriteFault(std::span<const uint8_t> payload);
  std::optional<int> ProgramReadFault(uint8_t index);
  void UnplugQuietly();

  // answers
  void FillBlock(uint8_t index, std::span<uint8_t, kStringSize> out);
  uint32_t MemoryU32(int address) const;

  Clock& clock_;
  CutterModel model_;
  VirtualCutterSettings settings_;
  Clock::Ms origin_;
  int64_t nowUs_ = 0;

  // link
  std::function<void()> onChange_;
  bool plugged_ = true;
  bool open_ = false;
  int64_t restartUntilUs_ = -1;
  bool changePending_ = false;
  int failReads_ = 0, readError_ = kReadError;
  int failWrites_ = 0, writeError_ = kReadError;
  int failWriteAfter_ = -1, failWriteAfterError_ = kReadError;
  int reportsTaken_ = 0;
  std::vector<std::pair<int, std::function<void()>>> afterReports_;
  std::array<uint8_t, kLongestCommand> partial_{};
  std::size_t partialSize_ = 0;
  int64_t partialAtUs_ = 0;  // when the last report of the partial command came

  // motion and program
  CutterPosition pos_{};
  std::optional<Activity> current_;
  std::deque<Command> motionQueue_;
  std::deque<Command> program_;
  std::size_t programBytes_ = 0;
  bool executing_ = false;   // bit 1
  bool held_ = false;        // stopped in the middle, waiting for "K" or "G"
  bool paused_ = false;      // bit 6
  bool pauseAtEnd_ = false;  // "Q" arrived during a move
  std::optional<Activity> interrupted_;
  // The ramp step the last program move ended at, and when: the next move
  // goes on from it only when it starts at that very moment.
  int32_t rampStep_ = 0;
  int64_t rampAtUs_ = -1;

  // settings of the machine
  std::array<int32_t, 4> periods_{};
  uint8_t speedSet_ = 0;
  std::array<uint32_t, 8> power_{};
  uint8_t powerSet_ = 1;
  bool heating_ = false;
  int64_t heatingSinceUs_ = 0;
  int64_t heatingUs_ = 0;
  uint8_t frontBack_ = 3;
  int32_t units_ = 0, heavy_ = 0, wireOutput_ = 0, panelStatus_ = 0, acceleration_ = 4;
  int32_t originX_ = 0, originY_ = 0;
  uint64_t latched_ = 0;  // buttons, homed, events and bits set by "S" 0x13
  uint8_t homedAxes_ = 0;
  int32_t programsStarted_ = 0;

  // faults
  bool wireBroken_ = false;
  bool safetyOpen_ = false;
  bool inverterFault_ = false;
  bool driveStalled_ = false;
  bool stopMotionOnly_ = false;
  uint8_t driverAxes_ = 0, driverCode_ = 0;

  // memories
  std::array<uint8_t, 256> memory_{};
  std::vector<uint16_t> flash_;
  std::size_t flashPointer_ = 0;
  bool flashMode_ = false;
  std::optional<ProgramMemoryFault> flashFault_;
  bool flashReadFailing_ = false;

  WireTrace trace_;
  int overflows_ = 0, refused_ = 0, garbled_ = 0, unknown_ = 0, limitFaults_ = 0;
};

}  // namespace tresmont
