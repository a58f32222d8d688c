#pragma once
// The program's side of the cutter's controller: its state picture
// (PlotState), the machine parameters from its identification, and the
// operations everything above uses to send, read, wait, set speeds and power
// and switch the heating. The program creates one and passes it around.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Clock.h"
#include "app/CommandLine.h"
#include "controller/AnswerBlocks.h"
#include "controller/Commands.h"
#include "controller/ControllerMessages.h"
#include "controller/MachineParams.h"
#include "controller/Moves.h"
#include "controller/PlotState.h"
#include "controller/StreamLengths.h"
#include "controller/usb.h"

namespace tresmont {

// Values of the machine configuration the controller layer reads. The
// program copies them in after every load of the configuration.
struct ControllerSettings {
  int32_t YRangeExtension = 0;         // mm added to the controller's Y travel
  double KalibracjaX = 0.0;            // per-cent corrections of controllers
  double KalibracjaY = 0.0;            //   without stored calibration
  double PauzaWKacie = 200.0;          // corner pause, ms; sets the heat ramp's steps
  bool hasTurntable = false;           // a turntable is configured
  Clock::Ms driveWaitLimit{30'000};    // longest wait for the wire drive
  Clock::Ms motionWaitLimit{600'000};  // longest wait for a motion to end
};

// The controller's stored machine parameters (block 26).
struct MachineMemory {
  int32_t FrameSpacing = 2413;
  double OverTableY1 = 0, OverTableY2 = 0;
  double ActuatorExtension = 0;
  double WheelDiameter = 400;
  double WheelToTableAxis = 0;
  double TableAxisX = 0;
  double TableSafeHeight = 0;
  double MaxWireInclination = 7;
  double TableClearance = 0;  // max(|OverTableY1|, |OverTableY2|) + TableSafeHeight
};

// Why a wait ended.
enum class WaitResult {
  Done,      // the condition holds
  Stopped,   // the operator's stop arrived
  TimedOut,  // the time limit passed; heating switched off
  Lost,      // a read failed: the controller is gone
};

enum class HeatRampResult { Done, WireBreak, LinkFailed, Stopped };

struct StatusLine {
  std::string text;
  uint32_t colour = 0;  // 0x00BBGGRR
};
inline constexpr uint32_t kStatusRed = 255;
inline constexpr uint32_t kStatusBlue = 16677121;

struct DefaultAccelerationResult {
  int32_t factor = 0;  // 0: the model has none, or no controller
  std::string model;   // product string without spaces
};

// Text of (section, key) in the operator's language.
using TextLookup = std::function<std::string(std::string_view section, std::string_view key)>;

class Controller {
 public:
  Controller(TfUsb& usb, const CommandLine& cmd, Clock& clock, EventPump& pump, ControllerMessages& messages);

  TfUsb& Usb() { return usb_; }

  // ---- state ----
  tplotstate PlotState;
  MachineParams Params;
  ControllerSettings Settings;
  StreamLengthTable StreamLengths;
  MachineMemory Memory;
  float CalibrationX = 0, CalibrationY = 0, CalibrationZ = 0;
  uint8_t DriverErrorCode = 0;
  uint8_t DriverErrorAxes = 0;
  int32_t PanelStatus = 0;     // block 27
  bool JobRunning = false;     // a program runs (set on "G" and on continuing)
  bool StopRequested = false;  // a stop arrived during a motion sequence
  bool Waiting = false;        // WaitIdle runs (the panel ignores mouse jogs)

  // ---- sending and reading ----
  // Sends one command; an empty one is not sent. False when the write
  // failed; the operator is told once per run of failures. A command that
  // reached the controller only in part (the link resynchronised) halts the
  // machine (Halt) and says so.
  bool SendCommand(std::span<const uint8_t> command);
  // Sends one command without telling anybody: the link's result code (0 on
  // success; an empty command counts as sent). The caller reports.
  int TrySend(std::span<const uint8_t> command);
  // Sends every part of a move; false at the first failure.
  bool SendMove(const MoveCommand& move);

  bool ReadStatus();
  bool ReadPositions();
  bool ReadSpeeds();
  bool ReadPower();
  bool ReadDriveStatus();
  bool ReadDriverErrors();
  // "X ", "Y1 ", "Y2 ", "Z " for the axes in error, in that order.
  std::string DriverErrorAxesText() const;
  bool ReadCalibration();
  bool ReadVersion();
  bool ReadMachineMemory();
  bool ReadPanelCounter();
  bool FwAtLeast(int major, int minor) const { return Params.Firmware.AtLeast(major, minor); }
  bool FwAtLeast(int major, int minor, int build) const {
    return Params.Firmware.AtLeast(major, minor, build);
  }

  // Identifies the controller and sets the machine parameters.
  void ControllerInit();
  // The scales alone, after a calibration change; the speed parameters stay
  // as identified.
  void RecomputeScales();
  // Refreshes the calibration factors (controller or configuration).
  void UpdateCalibration();

  // ---- the machine ----
  bool StopMotion();
  // Waits bounded by Settings' limits and cut short by the operator's stop
  // (which also stops the motion); see WaitResult.
  WaitResult WaitIdle();
  WaitResult WaitWireDrive();
  // The heat-up time (Params.HeatUpTime) of a wire just switched on.
  WaitResult WaitHeatUp();
  bool IsBusy();
  bool SetSpeed(int64_t period);
  bool SetPower(uint8_t set, int64_t value);
  // Heating on or off; false when refused (not homed) or not sent.
  bool HeatToggle();
  // Heating off when it is on; false when the command was not sent.
  bool HeatOff();
  // The heating ramp; bounded (at most kMaxRampSteps power steps) and cut
  // short by the operator's stop. Whenever it does not end Done, the
  // heating is switched off again (ForceHeatOff) and, when that failed, the
  // operator is told "grzanieNieWylaczone".
  HeatRampResult HeatRamp(uint8_t set, int percent);
  static constexpr int kMaxRampSteps = 255;

  // ---- the error paths ----
  // "R" 0 whatever the last status said. False when it could not be sent;
  // the machine is then halted at the next contact (see Halt).
  bool ForceHeatOff();
  // Pauses the program, stops the motion and switches the heating off
  // ("Q", "Y", "R" 0) whatever the last status said, trying each command
  // even when one failed. False when the heating-off could not be sent: the
  // halt is then repeated before the next command or read that reaches the
  // controller (after the link came back).
  bool Halt();
  // One message for an error path that has just switched the heating off
  // (cold true) or failed to: (section, key) when cold (none for an empty
  // key), otherwise "grzanieNieWylaczone".
  void ReportEnd(bool cold, std::string_view section, std::string_view key);
  // A halt waits for the controller to answer again.
  bool HaltPending() const { return haltPending_; }
  bool SetUnits(int unit);
  bool SetAcceleration(double factor);
  bool SetFrontBack(bool front, bool back);
  bool WriteMemoryByte(int address, int value);
  bool WriteMemoryInt(int address, uint32_t value);
  // ---- the controller's program memory (firmware upgrade) ----
  // Each answers the link's result code (0 on success) and tells nobody: the
  // upgrade reports its own failure once, with what the operator must do.
  // "S" 0x08 with 0x02000000: opens the memory at its start; afterwards
  // every ReadProgramMemory delivers the next word.
  int OpenProgramMemory();
  int EraseProgramMemory();             // "S" 0x09
  int WriteProgramWord(uint16_t word);  // "S" 0x0A, the next word
  int RestartController();              // "S" 0x0B
  // Block 17 after OpenProgramMemory: the stored program's version and the
  // next word; nullopt when the read failed.
  std::optional<DriverErrorsBlock> ReadProgramMemory();

  // True (after telling the operator) when no controller is present.
  bool RequireController();
  StatusLine StatusText(std::string_view separator, const TextLookup& text) const;
  DefaultAccelerationResult DefaultAcceleration();

  // a: speed in mm/min times StepMultiplier, rounded.
  int32_t SpeedToPeriod(int64_t a) const;
  int32_t PeriodToSpeed(int64_t period) const;

  // Moves in this machine's format.
  bool HasTurntable() const { return Settings.hasTurntable || Params.TurntableKind != 0; }
  MoveCommand BuildMove(char letter, int64_t dX, int64_t dY, int64_t dR, uint16_t p) const;
  MoveCommand BuildCompositeMove(char letter, const CompositeDistances& d) const;

 private:
  bool Read(int index);
  // The heating off on a wait's error path; tells the operator only when
  // it could not be sent.
  void SwitchOffHeating();
  void RunPendingHalt();
  double CheckedScale(double value, double fallback, std::string_view name);
  float CheckedCalibration(float value, char axis);

  TfUsb& usb_;
  const CommandLine& cmd_;
  Clock& clock_;
  EventPump& pump_;
  ControllerMessages& messages_;
  bool failureReported_ = false;
  bool haltPending_ = false;
  bool halting_ = false;
};

}  // namespace tresmont
