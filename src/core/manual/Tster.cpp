// The panel's life and view: creation, activation, adapting to the machine,
// the sliders and the heating button.
#include "manual/Tster.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/Units.h"
#include "manual/SpeedScale.h"

namespace tresmont {

namespace {
// These pauses come before Create and Activate talk to the controller.
constexpr Clock::Ms kCreateWait{100};
constexpr Clock::Ms kActivateWait{10};

// Prints with a fixed number of decimals; output is cut to fit the 64-byte buffer.
std::string Fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

// True when info1 starts with any of the names: rfind at position 0 only tests the prefix, so
// "QQ451" matches "QQ45".
bool ModelIs(const std::string& info1, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (info1.rfind(n, 0) == 0) return true;
  return false;
}
}  // namespace

Tster::Tster(Controller& ctl, Clock& clock, TsterHost& host, TextLookup text, TsterSettings settings)
    : ctl_(ctl), clock_(clock), host_(host), text_(std::move(text)), settings_(std::move(settings)) {}

// Connected means only that the USB device is present; Deactivate checks it before resending the
// units.
bool Tster::Connected() const {
  return ctl_.Usb().Present;
}

void Tster::Changed() {
  if (OnViewChanged) OnViewChanged();
}

// On failure the view is set to its disconnected state and the timer is not enabled. Only success
// sets created_ and starts polling.
bool Tster::Create() {
  bylaWruchuGdyWcisnieto = false;
  clock_.Sleep(kCreateWait);
  view_.caption = Txt("Control", "caption");
  if (!settings_.onlyMachine.empty()) view_.caption += " " + settings_.onlyMachine;
  view_.PowerLabelJm = "[" + Txt("Control", "obrotyJm") + "]";
  static const char* const kSpeedUnits[] = {"[mm/min]", "[in/min]", "[ft/min]"};
  // radiounit indexes the speed units and is clamped, so an out-of-range value shows mm/min or
  // ft/min instead of reading past the array.
  view_.speedLabelJm = kSpeedUnits[std::clamp(settings_.radiounit, 0, 2)];
  if (!ctl_.Usb().ControllerPresent()) {
    host_.Message(PanelMessageKind::Error, "", Txt("Control", "brakPlotera"));
    UstawWidokSterWgTypuMaszyny(false);
    return false;
  }
  // The wire output follows the configuration, but never under a running program.
  if (ctl_.ReadStatus() && !ctl_.PlotState.Bit(sb::kWork))
    ctl_.SendCommand(BuildSetting(setting::kWireOutput, settings_.PowerOutput));
  ctl_.ControllerInit();
  ctl_.SetUnits(settings_.radiounit);
  ctl_.SetAcceleration(settings_.fePrzyspieszenie);
  PowerSliderRange();
  created_ = true;
  timerEnabled_ = true;
  UstawWidokSterWgTypuMaszyny(true);
  return true;
}

void Tster::Activate() {
  // Rotation and jog state start clear on each activation.
  RotationMoved = false;
  KeyJogActive = false;
  MouseJogActive = false;
  clock_.Sleep(kActivateWait);
  if (!ctl_.ReadStatus()) {
    // With no status the timer runs only if the panel was created earlier.
    timerEnabled_ = created_;  // keeps polling slowly to notice the return
    UstawWidokSterWgTypuMaszyny(false);
    return;
  }
  ctl_.ControllerInit();
  ctl_.ReadPower();
  ctl_.ReadSpeeds();
  RefreshSpeedSlider();
  // The slider was just refreshed from the controller's speed, so vnorm takes that speed. With
  // speed 0, vnorm keeps its old value.
  if (ctl_.PlotState.speed != 0) vnorm = SpeedScale(view_.vscrollPos);
  ctl_.ReadPositions();
  SpeedSetCopy = PowerSetCopy = 255;
  ctl_.SetUnits(settings_.radiounit);
  PowerSliderRange();
  // Resending the slider's speed rounds it to its step and applies the jog limit and the 20 floor.
  SpeedSliderChanged(view_.vscrollPos);
  created_ = true;
  timerEnabled_ = true;
  UstawWidokSterWgTypuMaszyny(true);
  const FirmwareVersion& fw = ctl_.Params.Firmware;
  // The firmware shows as "ver. major.minor", for example "ver. 3.12".
  view_.wersjaARMa = "ver. " + std::to_string(fw.major) + "." + std::to_string(fw.minor);
  RefreshDisplay();
}

void Tster::Deactivate() {
  // S and W are stored only when a rotation moved since activation and the positions could be
  // read.
  if (RotationMoved && ctl_.ReadPositions()) {
    StoredS = ctl_.PlotState.abspos[S];
    StoredW = ctl_.PlotState.abspos[W];
  }
  if (Connected()) ctl_.SetUnits(settings_.radiounit);
}

void Tster::UstawWidokSterWgTypuMaszyny(bool connected) {
  if (connected) ctl_.ControllerInit();
  const MachineParams& p = ctl_.Params;
  const bool turntable = ctl_.HasTurntable();
  view_.connected = connected;
  view_.pStol = turntable;
  // The turn arrows show for kind 2 or with free 90° rotation. The home button shows only for kind
  // 2 and the two-position controls only for kind 3, all needing a turntable.
  view_.turnArrows = turntable && (p.TurntableKind == 2 || settings_.ttFreeRotation90);
  view_.turnHome = turntable && p.TurntableKind == 2;
  view_.twoPosition = turntable && p.TurntableKind == 3;
  view_.showS = turntable;
  view_.independentY = p.IndependentY;
  view_.btnParametry_KSX = p.IndependentY && settings_.eepromEdit;
  // The cross-cutting family has two carriages; the operator picks them
  // with the same boxes as the front and back towers.
  view_.frontBackBoxes = p.IndependentY || O5Family();
  const bool pl = settings_.polishInterface;
  // Independent-Y labels name the left and right towers, with the Polish letter for the right one
  // and T for the angle when polishInterface is set.
  if (p.IndependentY) {
    view_.lwmxf = "X =";
    view_.lwmyf = "YL=";
    view_.lwmyb = pl ? "YP=" : "YR=";
    view_.lwms = pl ? "T =" : "S =";
  } else {
    view_.lwmxf = "X=";
    view_.lwmyf = "Y=";
    view_.lwmyb = "Y=";
    view_.lwms = pl ? "T=" : "S=";
  }
  // Disconnected disables both motion controls; when connected, RefreshDisplay sets them from the
  // status.
  if (!connected) view_.motionEnabled = view_.twoPositionEnabled = false;
  PowerSliderRange();
  Changed();
}

// ---- sliders ----

void Tster::PowerSliderRange() {
  const MachineParams& p = ctl_.Params;
  const std::string& model = ctl_.PlotState.info1;
  // Positions run from 0 to 40 by default; the branches below change the top by model, frame
  // spacing and heating kind.
  int maximum = 40;
  view_.pscrollMin = 0;
  view_.pscrollLarge = 10;
  view_.pscrollSmall = 1;
  if (settings_.PowerOutput == 0) {
    if (ModelIs(model, {"J45", "QQ45", "QQ46"}))
      maximum = 10;
    else if ((ctl_.PlotState.name2 == "YG" || ModelCode(model) == "OD") && ctl_.Memory.FrameSpacing >= 2000)
      maximum = 80;
    else if (p.RampedHeating)
      maximum = 100;
    else if (p.KFamily) {
      // The K family takes its range from the work power settings divided by 100: 1500 to 6000
      // gives positions 15 to 60. Its position is read from the controller's power.
      view_.pscrollMin = static_cast<int>(settings_.workPowerMin / 100);
      maximum = static_cast<int>(settings_.workPowerMax / 100);
      view_.pscrollPos = ctl_.PlotState.power;
    }
  } else {
    // With another power output the top is 100 for ramped heating and 120 otherwise, whatever the
    // model.
    maximum = p.RampedHeating ? 100 : 120;
  }
  view_.pscrollMax = maximum;
  // The position is kept inside the new range, since a smaller top can leave it above.
  view_.pscrollPos = std::clamp(view_.pscrollPos, view_.pscrollMin, view_.pscrollMax);
  // K family without ramp shows position × 100, ramped heating shows the percent, and the others
  // show tenths: position 25 shows "2.5".
  view_.PowerLabel = p.KFamily && !p.RampedHeating ? std::to_string(view_.pscrollPos * 100)
                     : p.RampedHeating             ? std::to_string(view_.pscrollPos)
                                                   : Fixed(view_.pscrollPos / 10.0, 1);
}

void Tster::SetPowerPosition(int position) {
  view_.pscrollPos = std::clamp(position, view_.pscrollMin, view_.pscrollMax);
  ctl_.ReadPower();
  const MachineParams& p = ctl_.Params;
  int64_t power = view_.pscrollPos;
  if (p.RampedHeating) {
    view_.PowerLabel = std::to_string(view_.pscrollPos);
    // Ramped heating sends a 0–255 value: position 50 gives 50 × 255 / 100 = 127.5, rounded by
    // Round64.
    power = Round64(view_.pscrollPos * 255.0 / 100.0);
  } else if (p.KFamily) {
    view_.PowerLabel = std::to_string(view_.pscrollPos * 100);
  } else {
    view_.PowerLabel = Fixed(view_.pscrollPos / 10.0, 1);
  }
  // The power goes to the controller's selected power channel read just above. Non-ramped kinds
  // send the position as it is.
  ctl_.SetPower(ctl_.PlotState.sel_power, power);
  Changed();
}

void Tster::PowerMinus() {
  SetPowerPosition(view_.pscrollPos - view_.pscrollLarge);
}

void Tster::PowerPlus() {
  SetPowerPosition(view_.pscrollPos + view_.pscrollLarge);
}

void Tster::SendManualSpeed(int32_t mmPerMin) {
  // SetSpeed divides the period by the multiplier itself.
  ctl_.SetSpeed(ctl_.SpeedToPeriod(mmPerMin));
}

void Tster::SpeedSliderChanged(int position) {
  // The clamped position becomes a speed rounded to its range's step, and the position is taken
  // back from that speed. For example 195 gives 1500, which rounds to 1500 and returns to position
  // 195.
  const SpeedStep step =
      RoundSliderSpeed(SpeedScale(std::clamp(position, view_.vscrollMin, view_.vscrollMax)));
  int32_t v = step.speed;
  view_.vscrollLarge = step.largeStep;
  view_.vscrollSmall = step.smallStep;
  int pos = SpeedScalePosition(v);
  const int32_t limit = ctl_.Params.JogSpeedLimit;
  // While the jog speed is limited, a speed above JogSpeedLimit is replaced by the limit and its
  // position.
  if (JogSpeedLimited && v > limit) {
    pos = SpeedScalePosition(limit);
    v = limit;
  }
  // The floor is 20 mm/min; position 20 means the same speed because positions below 100 equal
  // their speed.
  if (v < 20) {
    pos = 20;
    v = 20;
  }
  view_.vscrollPos = std::clamp(pos, view_.vscrollMin, view_.vscrollMax);
  // The label shows the speed in the display unit, while the controller gets the speed of the
  // final, clamped position.
  view_.speedlabel = Fixed(ZMm(v, settings_.radiounit), 0);
  SendManualSpeed(SpeedScale(view_.vscrollPos));
  Changed();
}

void Tster::SetSpeedPosition(int position) {
  SpeedSliderChanged(position);
}

void Tster::SpeedMinus() {
  SpeedSliderChanged(view_.vscrollPos - view_.vscrollLarge);
}

void Tster::SpeedPlus() {
  const int next = view_.vscrollPos + view_.vscrollLarge;
  // Plus does nothing when the next step would pass the jog limit. Minus has no such check because
  // it only slows down.
  if (JogSpeedLimited && SpeedScale(next) > ctl_.Params.JogSpeedLimit) return;
  SpeedSliderChanged(next);
}

void Tster::RefreshSpeedSlider() {
  // The slider stays within the scale: its top is the fastest rapid speed.
  const MachineParams& p = ctl_.Params;
  // The top is the smaller of SpeedSliderMax and the position of MaxRapidSpeed, but never below
  // the bottom.
  view_.vscrollMax =
      std::max(view_.vscrollMin, std::min(p.SpeedSliderMax, SpeedScalePosition(p.MaxRapidSpeed)));
  // PlotState.speed holds a period; 0 leaves the slider where it is.
  if (ctl_.PlotState.speed != 0)
    view_.vscrollPos = std::clamp(SpeedScalePosition(ctl_.PeriodToSpeed(ctl_.PlotState.speed)),
                                  view_.vscrollMin, view_.vscrollMax);
  view_.speedlabel = Fixed(ZMm(SpeedScale(view_.vscrollPos), settings_.radiounit), 0);
}

void Tster::RefreshPowerSlider() {
  const uint16_t power = ctl_.PlotState.power;
  // Ramped heating reports 0–255, shown as a percent: 255 becomes 100.
  const int pos = ctl_.Params.RampedHeating ? static_cast<int>(Round64(power * 100.0 / 255.0)) : power;
  view_.pscrollPos = std::clamp(pos, view_.pscrollMin, view_.pscrollMax);
  const MachineParams& p = ctl_.Params;
  view_.PowerLabel = p.RampedHeating ? std::to_string(view_.pscrollPos)
                     : p.KFamily     ? std::to_string(view_.pscrollPos * 100)
                                     : Fixed(view_.pscrollPos / 10.0, 1);
}

// ---- heating ----

void Tster::HeatingButton() {
  ctl_.ReadStatus();
  // With ramped heating the button shows pressed before the toggle, and only when the power bit is
  // off.
  if (ctl_.Params.RampedHeating && !ctl_.PlotState.Bit(sb::kPower)) {
    view_.heatingOn = true;  // the ramp takes a while: show it pressed at once
    Changed();
  }
  ctl_.ReadStatus();
  ctl_.HeatToggle();
  ctl_.ReadStatus();
  // After the toggle the button follows the controller's power bit, so a refused toggle shows the
  // real state.
  view_.heatingOn = ctl_.PlotState.Bit(sb::kPower);
  Changed();
}

void Tster::SetHeatWhileJogging(bool on) {
  heatWhileJogging_ = on;
  // Status field 2 shows the heating warning in red while heating during jogs is on, and is
  // cleared in blue otherwise.
  host_.ShowStatus(2, on ? Txt("Control", "lOstrzezenieDrutWlaczony.caption") : std::string(),
                   on ? kStatusRed : kStatusBlue);
  Changed();
}

void Tster::SetFrontBack(bool front, bool back) {
  front_ = front;
  back_ = back;
  Changed();
}

// ---- display ----

std::string Tster::PositionText(int32_t um, int32_t abspos) const {
  // Millimetres come from the micrometre count. Other units come from abspos in hundredths of a
  // millimetre: 12345 is 123.45 mm before conversion.
  if (settings_.radiounit == kUnitMillimetre) return Fixed(um / 1000.0, 3);
  return Fixed(ZMm(abspos / 100.0, settings_.radiounit), 3);
}

void Tster::RefreshDisplay() {
  ctl_.ReadPositions();
  ctl_.ReadSpeeds();
  ctl_.ReadPower();
  const tplotstate& ps = ctl_.PlotState;
  const MachineParams& p = ctl_.Params;
  view_.heatingOn = ps.Bit(sb::kPower);
  if (p.RampedHeating)
    view_.wireLabel = Txt("Control", "sprawdzBezpiecznik");
  else
    view_.wireLabel = ps.Bit(sb::kWireBreak) ? Txt("Control", "zerwanyDrut") : std::string();
  if (ps.speedc > 0) {
    // The instantaneous speed is clamped to 1–3000 for chwilowa, while its label shows the
    // unclamped value; with no current speed both keep their last values.
    view_.chwilowa = std::clamp(ctl_.PeriodToSpeed(ps.speedc), 1, 3000);
    view_.chwilowaLabel = std::to_string(ctl_.PeriodToSpeed(ps.speedc));
  }
  RefreshSpeedSlider();
  // SpeedSetCopy follows the controller's selected speed on every refresh.
  SpeedSetCopy = ps.sel_speed;
  RefreshPowerSlider();
  view_.wms = Fixed(ps.KatAbsPos[S], 2) + "°";
  view_.wmw = Fixed(ps.KatAbsPos[W], 2) + "°";
  view_.wmxf = PositionText(ps.umXF, ps.abspos[XF]);
  view_.wmyf = PositionText(ps.umYF, ps.abspos[YF]);
  view_.wmyb = PositionText(ps.umYB, ps.abspos[YB]);
  const double spacing = ctl_.Memory.FrameSpacing + ctl_.Memory.ActuatorExtension;
  // This is the angle between the towers: their Y difference in mm over frame spacing plus
  // actuator extension, rounded to 0.1°. A difference of 100000 hundredths, which is 1000 mm, over
  // 1000 gives 45.0°.
  const double tilt =
      std::round(std::atan2((ps.abspos[YB] - ps.abspos[YF]) / 100.0, spacing) * 180.0 / M_PI * 10.0) / 10.0;
  view_.katMiedzyY = Fixed(tilt, 1) + "°";
  // The wire's slope sign follows the tilt: positive draws "/", negative "\", zero "-".
  view_.lStrunaWizualizacja = tilt > 0 ? "/" : tilt < 0 ? "\\" : "-";
  // A composite move counts as running until the controller's run bit drops.
  if (!ps.Bit(sb::kRun)) CompositeMoveRunning = false;
  view_.motionEnabled = !ps.Bit(sb::kRun | sb::kWork);
  // The two-position turn is enabled only when idle and with X within 10 hundredths of 0, the same
  // check the turn itself makes.
  view_.twoPositionEnabled = view_.motionEnabled && std::abs(ps.abspos[XF]) <= 10;
  // USB counters are shown as read failures over write stalls.
  view_.UsbError = std::to_string(ctl_.Usb().ReadFailures) + "/" + std::to_string(ctl_.Usb().WriteStalls);
}

}  // namespace tresmont
