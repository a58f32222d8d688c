// Operations on the machine: stopping, waiting, speed, power, heating and
// the small settings commands.
#include <algorithm>
#include <cmath>

#include "controller/Controller.h"
#include "geometry/Units.h"

namespace tresmont {

namespace {
// Status poll interval while waiting for the motion to end.
constexpr Clock::Ms kIdlePoll{1};
constexpr Clock::Ms kDrivePoll{10};
// Pause after each heating switch command.
constexpr Clock::Ms kHeatSwitchWait{200};
constexpr Clock::Ms kRampWait{100};
}  // namespace

bool Controller::StopMotion() {
  return SendCommand(BuildLetter(cmd::kStop));
}

bool Controller::ForceHeatOff() {
  // The last status may be stale (a failed read leaves it 0): the command
  // goes out whatever it said.
  const bool sent = TrySend(BuildHeat(false, PlotState.sel_power)) == 0;
  // Marks the halt as pending so that RunPendingHalt retries the full halt once the controller
  // answers. The wait below happens either way.
  if (!sent) haltPending_ = true;
  clock_.Sleep(kHeatSwitchWait);
  return sent;
}

bool Controller::Halt() {
  // Keeps RunPendingHalt from starting during this halt. Only the heating-off write decides the
  // result; the pause and stop writes are not checked.
  halting_ = true;
  usb_.Write(BuildLetter(cmd::kPause));
  usb_.Write(BuildLetter(cmd::kStop));
  const bool cold = usb_.Write(BuildHeat(false, PlotState.sel_power)) == 0;
  halting_ = false;
  haltPending_ = !cold;
  return cold;
}

void Controller::RunPendingHalt() {
  // Safe to call at any time: it acts only when a halt is pending, none is running and a
  // controller is present. On another failure haltPending_ stays set.
  if (!haltPending_ || halting_ || !usb_.ControllerPresent()) return;
  if (Halt())
    messages_.Notice(
        "The controller answers again: its program was paused, the motion stopped and the heating switched "
        "off");
}

void Controller::ReportEnd(bool cold, std::string_view section, std::string_view key) {
  // A heating-off failure is reported instead of the given message. When cold is true and key is
  // empty, nothing is shown.
  if (!cold) {
    messages_.Error("Control", "grzanieNieWylaczone", "");
  } else if (!key.empty()) {
    messages_.Error(section, key, "");
  }
}

void Controller::SwitchOffHeating() {
  if (!ForceHeatOff()) ReportEnd(false, {}, {});
}

WaitResult Controller::WaitIdle() {
  Waiting = true;
  const Clock::Ms deadline = clock_.Now() + Settings.motionWaitLimit;
  WaitResult result = WaitResult::Done;
  // If the first status read fails, the result is Lost and the loop never runs.
  clock_.Sleep(kIdlePoll);
  if (!ReadStatus()) {
    result = WaitResult::Lost;
  } else {
    while (PlotState.Bit(sb::kRun)) {
      // A stop request wins over the deadline. The result is Stopped if the stop command went out,
      // otherwise Lost.
      if (pump_.TakeStopRequest()) {
        StopRequested = true;
        result = StopMotion() ? WaitResult::Stopped : WaitResult::Lost;
        break;
      }
      if (clock_.Now() >= deadline) {
        result = WaitResult::TimedOut;
        break;
      }
      clock_.Sleep(kIdlePoll);
      if (!ReadStatus()) {
        result = WaitResult::Lost;
        break;
      }
      pump_.DiscardOnePending();
    }
  }
  // Only TimedOut and Lost switch the heating off; Done and Stopped leave it as it is.
  if (result == WaitResult::TimedOut || result == WaitResult::Lost) SwitchOffHeating();
  Waiting = false;
  return result;
}

WaitResult Controller::WaitWireDrive() {
  const Clock::Ms deadline = clock_.Now() + Settings.driveWaitLimit;
  WaitResult result = WaitResult::Done;
  for (;;) {
    if (!ReadDriveStatus()) {
      result = WaitResult::Lost;
      break;
    }
    // When the drive reports its speed reached, the loop ends and the result comes from
    // WaitHeatUp.
    if (PlotState.omronStatus & drive::kObrotyOsiagniete) break;
    if (pump_.TakeStopRequest()) {
      result = WaitResult::Stopped;
      break;
    }
    if (clock_.Now() >= deadline) {
      result = WaitResult::TimedOut;
      break;
    }
    clock_.Sleep(kDrivePoll);
  }
  if (result == WaitResult::Done) return WaitHeatUp();
  // TakeStopRequest consumed the request, so StopRequested records it here.
  if (result == WaitResult::Stopped) StopRequested = true;
  if (result == WaitResult::TimedOut || result == WaitResult::Lost) SwitchOffHeating();
  return result;
}

WaitResult Controller::WaitHeatUp() {
  // Cut short by the operator's stop.
  const Clock::Ms end = clock_.Now() + Clock::Ms(std::max<int32_t>(Params.HeatUpTime, 0));
  while (clock_.Now() < end) {
    if (pump_.TakeStopRequest()) {
      StopRequested = true;
      return WaitResult::Stopped;
    }
    clock_.Sleep(std::min(kDrivePoll, end - clock_.Now()));
  }
  return WaitResult::Done;
}

bool Controller::IsBusy() {
  // The read's result is ignored, so a failed read leaves the bits of the last status.
  ReadStatus();
  return PlotState.Bit(sb::kRun | sb::kWork | sb::kBazowanie);
}

bool Controller::SetSpeed(int64_t period) {
  ReadStatus();
  // Divided by the step multiplier, taken as at least 1. Example: period 200000 with multiplier 2
  // gives 100000, which is limited to 65535 outside the K family.
  const int64_t value = period / std::max<int32_t>(Params.StepMultiplier, 1);
  // Controllers outside the K family take the low 16 bits of the period;
  // a longer one would turn a slow speed into a fast one.
  const int64_t limited = Params.KFamily ? value : std::min<int64_t>(value, 0xFFFF);
  const bool sent = SendCommand(BuildSpeedPeriod(PlotState.sel_speed, limited, PeriodWidth::Bits32));
  ReadSpeeds();
  return sent;
}

bool Controller::SetPower(uint8_t set, int64_t value) {
  return SendCommand(BuildPower(set, value, Params.Firmware.major));
}

bool Controller::HeatOff() {
  // Returns true without sending when the last status already shows the power off.
  if (!PlotState.Bit(sb::kPower)) return true;
  const bool sent = SendCommand(BuildHeat(false, PlotState.sel_power));
  clock_.Sleep(kHeatSwitchWait);
  return sent;
}

bool Controller::HeatToggle() {
  if (PlotState.Bit(sb::kPower)) return HeatOff();
  if (Params.RampedHeating)
    return HeatRamp(PlotState.sel_power, PlotState.power * 100 / 255) == HeatRampResult::Done;
  // A K-family controller heats only after homing; without it the operator gets an error and
  // false.
  if (!Params.KFamily || PlotState.Bit(sb::kByloBazowanie)) {
    const bool sent = SendCommand(BuildHeat(true, PlotState.sel_power));
    clock_.Sleep(kHeatSwitchWait);
    return sent;
  }
  messages_.Error("Control", "wykonajBazowanie", "");
  return false;
}

HeatRampResult Controller::HeatRamp(uint8_t set, int percent) {
  percent = std::clamp(percent, 0, 100);
  const int target = percent * 255 / 100;
  const int64_t pause = Round64(Settings.PauzaWKacie);
  // More steps than power values would only repeat values.
  const int steps = pause > 600 ? static_cast<int>(std::clamp<int64_t>(pause / 60, 1, kMaxRampSteps)) : 10;
  // Heating is not on yet, so ReportEnd gets cold = true and shows only the link message.
  if (TrySend(BuildHeat(false, set)) != 0) {
    ReportEnd(true, "Control", "ploterBrakLacznosci");
    return HeatRampResult::LinkFailed;
  }
  clock_.Sleep(kRampWait);
  HeatRampResult result = HeatRampResult::Done;
  // A low start power of 4 is set before heating goes on.
  if (TrySend(BuildPower(set, 4, Params.Firmware.major)) != 0) result = HeatRampResult::LinkFailed;
  clock_.Sleep(kRampWait);
  // From the first heating-on every way out but the end switches it off.
  if (result == HeatRampResult::Done && TrySend(BuildHeat(true, set)) != 0)
    result = HeatRampResult::LinkFailed;
  for (int k = 1; k <= steps && result == HeatRampResult::Done; ++k) {
    if (pump_.TakeStopRequest()) {
      StopRequested = true;
      result = HeatRampResult::Stopped;
      break;
    }
    const auto value = static_cast<uint8_t>(k * target / steps);
    if (TrySend(BuildPower(set, value, Params.Firmware.major)) != 0) {
      result = HeatRampResult::LinkFailed;
      break;
    }
    // The status is read, and a wire break can end the ramp, only once the power is above 12.
    if (value > 12) {
      if (!ReadStatus()) {
        result = HeatRampResult::LinkFailed;
        break;
      }
      if (PlotState.Bit(sb::kWireBreak)) {
        result = HeatRampResult::WireBreak;
        break;
      }
    }
    if (TrySend(BuildHeat(true, set)) != 0) result = HeatRampResult::LinkFailed;
  }
  // Every result other than Done forces the heating off. Stopped and WireBreak pass an empty key,
  // so they show a message only if heating-off failed.
  if (result != HeatRampResult::Done)
    ReportEnd(ForceHeatOff(), "Control", result == HeatRampResult::LinkFailed ? "ploterBrakLacznosci" : "");
  return result;
}

bool Controller::SetUnits(int unit) {
  return SendCommand(BuildSetting(setting::kUnits, unit));
}

bool Controller::SetAcceleration(double factor) {
  // A non-finite factor or one of 0 or below becomes 1, and 20 becomes 14. Params keeps the value
  // even when the send fails.
  int64_t rounded = std::isfinite(factor) ? Round64(std::clamp(factor, -1.0, 100.0)) : 0;
  if (rounded <= 0) rounded = 1;
  if (rounded > 14) rounded = 14;
  Params.AccelerationFactor = static_cast<int32_t>(rounded);
  return SendCommand(BuildAcceleration(rounded));
}

bool Controller::SetFrontBack(bool front, bool back) {
  return SendCommand(BuildFrontBack(front, back));
}

bool Controller::WriteMemoryByte(int address, int value) {
  // A negative value is cast to its two's-complement byte: -1 becomes 0xFF.
  if (address < 0 || address > 255 || value < -128 || value > 255) return false;
  return SendCommand(BuildWriteMemoryByte(static_cast<uint8_t>(address), static_cast<uint8_t>(value)));
}

bool Controller::WriteMemoryInt(int address, uint32_t value) {
  // Little-endian across address .. address + 3: 0x12345678 writes 78, 56, 34, 12. Writing stops
  // at the first failure, and the earlier bytes stay written.
  if (address < 0 || address + 3 > 255) return false;
  for (int i = 0; i < 4; ++i)
    if (!WriteMemoryByte(address + i, static_cast<int>((value >> (8 * i)) & 0xFF))) return false;
  return true;
}

bool Controller::RequireController() {
  // Returns true, after the error box, when no controller is present, and false when one is.
  if (usb_.ControllerPresent()) return false;
  messages_.Error("Control", "ploterBrakLacznosci", "");
  return true;
}

StatusLine Controller::StatusText(std::string_view separator, const TextLookup& text) const {
  const int32_t driveStatus = PlotState.omronStatus;
  // Checked in this order: drive not ready is red, spindle running is red, homed is blue, and
  // otherwise red with a request to home.
  if (!(driveStatus & drive::kFalownikGotowy)) {
    std::string line = text("Control", "maszynaZablokowana");
    if (driveStatus & drive::kInverterFault) line += " " + text("Control", "bladFalownika");
    return {line, kStatusRed};
  }
  if (driveStatus & (drive::kRunning5 | drive::kRunning0))
    return {text("Control", "obrotyZalaczone") + " " + text("Control", "zakazWejscia"), kStatusRed};
  if (PlotState.Bit(sb::kByloBazowanie)) return {text("Control", "maszynaGotowa"), kStatusBlue};
  return {text("Control", "maszynaGotowa") + std::string(separator) + text("Control", "wykonajBazowanie"),
          kStatusRed};
}

}  // namespace tresmont
