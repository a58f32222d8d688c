/*
 * Sends commands to the controller and reads its answer blocks through the USB link. Both paths
 * first run any halt still owed, so it reaches the controller before anything else. Each Read*
 * fetches one block, decodes it and copies the fields into PlotState, Params, Memory or the other
 * public members. Some failed reads reset their fields to zero or defaults, and others leave them
 * as they were. Send failures are reported once per run through failureReported_, and a write that
 * got through only in part halts the machine. Speed/period conversions and move building use the
 * identified Params.
 */
#include "controller/Controller.h"
#include "geometry/Units.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tresmont {

namespace {

// Saturates instead of wrapping: 3,000,000,000 becomes 2147483647.
int32_t ToInt32(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

}  // namespace

Controller::Controller(TfUsb& usb, const CommandLine& cmd, Clock& clock, EventPump& pump,
                       ControllerMessages& messages)
    : usb_(usb), cmd_(cmd), clock_(clock), pump_(pump), messages_(messages) {
  // ControllerInit later replaces this with the value that follows from the model.
  Params.IndependentY = cmd.CmdLineSwitch("independentY");
}

int Controller::TrySend(std::span<const uint8_t> command) {
  // An empty command returns before the pending halt runs, so it never triggers a halt.
  if (command.empty()) return 0;
  RunPendingHalt();
  return usb_.Write(command);
}

bool Controller::SendCommand(std::span<const uint8_t> command) {
  if (command.empty()) return true;
  const int result = TrySend(command);
  // A success ends the run of failures, so the next failure is reported again.
  if (result == 0) {
    failureReported_ = false;
    return true;
  }
  // Setting failureReported_ here keeps the failures that follow from producing a second message.
  if (usb_.LastWritePartial()) {
    // Part of the command may have reached the controller: whatever it
    // makes of it, the machine must not go on by itself.
    failureReported_ = true;
    ReportEnd(Halt(), "Control", "polecenieNiepelne");
    return false;
  }
  if (!failureReported_) {
    failureReported_ = true;
    messages_.Error("Control", "ploterBrakLacznosci", std::to_string(result));
  }
  return false;
}

bool Controller::SendMove(const MoveCommand& move) {
  // Parts go out in order. After a failure the remaining parts are not sent.
  for (const Bytes& part : move.parts)
    if (!SendCommand(part)) return false;
  return true;
}

bool Controller::Read(int index) {
  RunPendingHalt();
  // ReadString answers 0 on success, and the decoded block is then taken from usb_.Block().
  return usb_.ReadString(index) == 0;
}

bool Controller::ReadStatus() {
  if (!Read(block::kStatus)) {
    // Zeroing on failure keeps old state and power bits from looking current.
    PlotState.state = 0;
    PlotState.StateExtend = 0;
    PlotState.PowerMaska = 0;
    return false;
  }
  const StatusBlock s = DecodeStatus(usb_.Block(), Params.State64);
  PlotState.StateExtend = s.stateExtend;
  PlotState.PowerMaska = s.powerMaska;
  // state keeps only the low 32 bits, read as signed: stateExtend 0x180000001 gives 0x80000001,
  // which is negative.
  PlotState.state = static_cast<int32_t>(static_cast<uint32_t>(s.stateExtend));
  return true;
}

bool Controller::ReadPositions() {
  if (!Read(block::kStatus)) return false;
  const StatusBlock s = DecodeStatus(usb_.Block(), Params.State64);
  tplotstate& ps = PlotState;
  ps.KrokPos[XF] = s.x;
  ps.KrokPos[YF] = s.yFront;
  // A controller that reports one carriage pair has the back tower where
  // the front one is.
  ps.KrokPos[XB] = s.x;
  // The back Y is used only with 64-bit state and independent towers; otherwise back Y copies
  // front Y.
  ps.KrokPos[YB] = (Params.State64 && Params.IndependentY) ? s.yBack : s.yFront;
  ps.KrokPos[S] = HasTurntable() ? s.turntable : 0;
  ps.KrokPos[Z] = ps.KrokPos[G] = ps.KrokPos[W] = 0;

  // Converts steps to positions by dividing by the scale, rounding and saturating: 12345 steps at
  // ScaleX 2.5 give 4938.
  ps.abspos[XF] = ToInt32(Round64(ps.KrokPos[XF] / Params.ScaleX));
  ps.abspos[YF] = ToInt32(Round64(ps.KrokPos[YF] / Params.ScaleY));
  ps.abspos[XB] = ToInt32(Round64(ps.KrokPos[XB] / Params.ScaleX));
  ps.abspos[YB] = ToInt32(Round64(ps.KrokPos[YB] / Params.ScaleY));
  ps.abspos[Z] = 0;
  const std::pair<Axis, int32_t> rotary[] = {
      {S, Params.StepsPerRevS}, {G, Params.StepsPerRevG}, {W, Params.StepsPerRevW}};
  for (auto [axis, perRev] : rotary) {
    // Takes the remainder within one revolution, and a zero steps-per-revolution gives 0 to avoid
    // dividing by zero. For example, 5000 steps at 3600 per revolution give 1400, which is 140
    // degrees. A negative count keeps its sign: -100 gives -10 degrees. G and W always end at 0
    // because their steps were zeroed.
    ps.abspos[axis] = perRev == 0 ? 0 : ps.KrokPos[axis] % perRev;
    ps.KatAbsPos[axis] = perRev == 0 ? 0.0 : ps.abspos[axis] * 360.0 / perRev;
  }
  // The product is formed in 64 bits, so times 10 cannot overflow before ToInt32 saturates it.
  ps.umXF = ToInt32(int64_t{ps.abspos[XF]} * 10);
  ps.umYF = ToInt32(int64_t{ps.abspos[YF]} * 10);
  ps.umXB = ToInt32(int64_t{ps.abspos[XB]} * 10);
  ps.umYB = ToInt32(int64_t{ps.abspos[YB]} * 10);
  return true;
}

bool Controller::ReadSpeeds() {
  if (!Read(block::kSpeeds)) return false;
  const SpeedsBlock s = DecodeSpeeds(usb_.Block());
  const int64_t m = Params.StepMultiplier;
  tplotstate& ps = PlotState;
  ps.sel_speed = s.selected;
  // periods[0..3] map in order to speedp, speedr, speedm and speedpol, each multiplied by
  // StepMultiplier.
  int32_t* sets[4] = {&ps.speedp, &ps.speedr, &ps.speedm, &ps.speedpol};
  for (int i = 0; i < 4; ++i) *sets[i] = ToInt32(s.periods[i] * m);
  ps.speedc = ToInt32(std::min<int64_t>(s.current * m, 65535));
  // A selected set above 3 leaves speed unchanged.
  if (s.selected <= 3) ps.speed = *sets[s.selected];
  return true;
}

bool Controller::ReadPower() {
  if (!Read(block::kPower)) return false;
  const PowerBlock p = DecodePower(usb_.Block(), Params.KFamily);
  uint8_t selected = p.selected;
  // For the K family the selected set is capped at 4 before it indexes values.
  if (Params.KFamily) selected = std::min<uint8_t>(selected, 4);
  PlotState.sel_power = selected;
  // A set without an entry leaves the power as it was.
  if (selected < p.count)
    PlotState.power = static_cast<uint16_t>(std::min<uint32_t>(p.values[selected], 0xFFFF));
  // realPower is taken only outside the K family.
  if (!Params.KFamily) PlotState.realPower = p.realPower;
  return true;
}

bool Controller::ReadDriveStatus() {
  if (!Read(block::kDriveStatus)) {
    PlotState.omronStatus = 0;
    return false;
  }
  PlotState.omronStatus = DecodeDriveStatus(usb_.Block());
  return true;
}

bool Controller::ReadDriverErrors() {
  if (!Read(block::kDriverErrors)) return false;
  const DriverErrorsBlock e = DecodeDriverErrors(usb_.Block());
  DriverErrorCode = e.errorCode;
  DriverErrorAxes = e.axes;
  return true;
}

// The text order differs from the bit order: Z is bit 0x04 and Y2 is bit 0x08. Axes 0x0B give "X
// Y1 Y2 ".
std::string Controller::DriverErrorAxesText() const {
  std::string text;
  if (DriverErrorAxes & 0x01) text += "X ";
  if (DriverErrorAxes & 0x02) text += "Y1 ";
  if (DriverErrorAxes & 0x08) text += "Y2 ";
  if (DriverErrorAxes & 0x04) text += "Z ";
  return text;
}

float Controller::CheckedCalibration(float value, char axis) {
  // Zero is replaced by 1.0 without a notice. NaN, infinity and negatives are replaced with a
  // notice.
  if (value == 0.0f) return 1.0f;
  if (!std::isfinite(value) || value < 0.0f) {
    messages_.Notice(std::string("Controller calibration factor ") + axis + " is " + std::to_string(value) +
                     "; using 1.0");
    return 1.0f;
  }
  return value;
}

bool Controller::ReadCalibration() {
  if (!Read(block::kCalibration)) {
    // After a failed read the factors are 1.0, so scales divided by them stay nominal.
    CalibrationX = CalibrationY = CalibrationZ = 1.0f;
    return false;
  }
  const CalibrationBlock c = DecodeCalibration(usb_.Block());
  CalibrationX = CheckedCalibration(c.x, 'X');
  CalibrationY = CheckedCalibration(c.y, 'Y');
  CalibrationZ = CheckedCalibration(c.z, 'Z');
  return true;
}

bool Controller::ReadVersion() {
  if (!Read(block::kVersion)) {
    // A failed read resets the firmware version to its default value.
    Params.Firmware = {};
    return false;
  }
  Params.Firmware = DecodeVersion(usb_.Block());
  return true;
}

bool Controller::ReadMachineMemory() {
  MachineMemory& m = Memory;
  const bool ok = Read(block::kMachineMemory);
  if (ok) {
    const MachineMemoryBlock b = DecodeMachineMemory(usb_.Block());
    m.OverTableY1 = b.overTableY1;
    m.OverTableY2 = b.overTableY2;
    m.FrameSpacing = b.frameSpacing;
    m.ActuatorExtension = b.actuatorExtension;
    m.WheelDiameter = b.wheelDiameter;
    m.WheelToTableAxis = b.wheelToTableAxis;
    m.TableAxisX = b.tableAxisX;
    m.TableSafeHeight = b.tableSafeHeight;
    m.MaxWireInclination = b.maxWireInclination;
    // A KSX that stored no inclination gets 7.
    if (m.MaxWireInclination == 0 && ModelCode(PlotState.info1) == "KSX") m.MaxWireInclination = 7;
  } else {
    m = MachineMemory{};
    // These three fields are zeroed even though their defaults are 2413, 400 and 7.
    m.FrameSpacing = 0;
    m.WheelDiameter = 0;
    m.MaxWireInclination = 0;
  }
  // Both branches compute the clearance. For example, OverTableY1 -30, OverTableY2 20 and a safe
  // height of 10 give 40.
  m.TableClearance = std::max(std::abs(m.OverTableY1), std::abs(m.OverTableY2)) + m.TableSafeHeight;
  return ok;
}

bool Controller::ReadPanelCounter() {
  if (!Read(block::kPanelCounter)) return false;
  PanelStatus = DecodePanelCounter(usb_.Block(), Params.State64);
  return true;
}

int32_t Controller::SpeedToPeriod(int64_t a) const {
  // At or below the threshold, the K family answers the longest 16-bit period, 65535. Other models
  // answer 30000/SpeedFactor, and K uses < 20 where others use <= 20. Otherwise the period is
  // 600000/(a*SpeedFactor): a 600 with factor 1 gives 1000.
  if (Params.KFamily ? a < 20 : a <= 20) {
    if (Params.KFamily) return 65535;
    return ToInt32(Round64(30000.0 / Params.SpeedFactor));
  }
  return ToInt32(Round64(600000.0 / (static_cast<double>(a) * Params.SpeedFactor)));
}

int32_t Controller::PeriodToSpeed(int64_t period) const {
  // A non-positive period means 20 for the K family and MaxRapidSpeed for other models.
  if (period <= 0) return Params.KFamily ? 20 : Params.MaxRapidSpeed;
  return ToInt32(Round64(600000.0 / (static_cast<double>(period) * Params.SpeedFactor)));
}

MoveCommand Controller::BuildMove(char letter, int64_t dX, int64_t dY, int64_t dR, uint16_t p) const {
  // Passes StepMultiplier, the turntable flag and the firmware version, so the move's byte format
  // follows this machine.
  return tresmont::BuildMove(letter, Params.StepMultiplier, dX, dY, dR, p,
                             MoveFormat{HasTurntable(), Params.Firmware});
}

MoveCommand Controller::BuildCompositeMove(char letter, const CompositeDistances& d) const {
  return tresmont::BuildCompositeMove(letter, Params.StepMultiplier, d);
}

}  // namespace tresmont
