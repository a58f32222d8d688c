// Jogging: keys, the on-screen arrows and the joystick; the standard jog of
// one or both towers and the composite jog of the cross-cutting machines.
#include <algorithm>
#include <cmath>

#include "geometry/Units.h"
#include "manual/BusyFlag.h"
#include "manual/SpeedScale.h"
#include "manual/Tster.h"

namespace tresmont {

namespace {

// Directions the jog codes map to; the page keys and the turntable codes keep their own values
// because they move rotary axes rather than X or Y.
enum class Dir { None, Left, Right, Up, Down, PageUp, PageDown, TurnLeft, TurnRight };

// Each arrow key and its Numpad twin (4, 6, 8, 2) give the same direction. The Numpad diagonals 1,
// 3, 7 and 9 give None, so the standard jog finds no distance for them; only CompositeJog moves
// diagonally.
Dir DirOf(int code) {
  switch (code) {
    case vk::kLeft:
    case vk::kNumpad0 + 4:
      return Dir::Left;
    case vk::kRight:
    case vk::kNumpad0 + 6:
      return Dir::Right;
    case vk::kUp:
    case vk::kNumpad0 + 8:
      return Dir::Up;
    case vk::kDown:
    case vk::kNumpad0 + 2:
      return Dir::Down;
    case vk::kPageUp:
      return Dir::PageUp;
    case vk::kPageDown:
      return Dir::PageDown;
    case vk::kTurnLeft:
      return Dir::TurnLeft;
    case vk::kTurnRight:
      return Dir::TurnRight;
    default:
      return Dir::None;
  }
}

// Accepts the arrows (37 to 40) and Numpad 1 to 9 except 5. Numpad 5 stops motion and Numpad 0
// switches the heating. The page keys are not jog keys here; KeyDown and KeyUp handle them on
// their own.
bool IsJogKey(int key) {
  if (key >= vk::kLeft && key <= vk::kDown) return true;
  const int n = key - vk::kNumpad0;
  return n >= 1 && n <= 9 && n != 5;
}

// A distance that would carry the wire the other way (it stands beyond the
// end it is jogged to) is no move at all.
int64_t Towards(int64_t d, int sign) {
  // Example: homed with xf = 2500 and jogged left, Towards(-2500, -1) = -2500 brings X to zero.
  // With xf = -30, -xf = 30 and min(30, 0) = 0, so nothing moves.
  return sign > 0 ? std::max<int64_t>(d, 0) : std::min<int64_t>(d, 0);
}

}  // namespace

// True only for a two-character name2 of 'o' or 'O' followed by '5'. It picks CompositeJog over
// StandardJog, and only on the key path.
bool Tster::O5Family() const {
  const std::string& n = ctl_.PlotState.name2;
  return n.size() == 2 && (n[0] == 'o' || n[0] == 'O') && n[1] == '5';
}

// The result is scaled by 100, the same factor that turns LimitX and LimitY into abspos units.
// Example: spacing plus extension = 1000 at 45 degrees gives 1000 * 1 * 100 = 100000. It caps the
// vertical jog of a single tower.
double Tster::WireAllowance() const {
  const MachineMemory& m = ctl_.Memory;
  return (m.FrameSpacing + m.ActuatorExtension) * std::tan(m.MaxWireInclination * M_PI / 180.0) * 100.0;
}

// Closed means the inverter-ready bit is set and the inverter-fault bit is clear. Otherwise the
// operator is told through SafetyMessage and the caller must not move.
bool Tster::SafetyClosed() {
  // A drive status that could not be read says nothing about the circuit;
  // the jog's own wait then reports the lost link.
  if (!ctl_.ReadDriveStatus()) return true;
  const int32_t d = ctl_.PlotState.omronStatus;
  if ((d & drive::kFalownikGotowy) && !(d & drive::kInverterFault)) return true;
  SafetyMessage();
  return false;
}

// Works only from the last PlotState read and sends nothing, so callers refresh status and
// positions first. Homed, it measures the room to the ends of the travel; not homed, it uses whole
// travel lengths.
Tster::JogDistances Tster::StandardJogDistances(int code, bool front, bool back) const {
  const tplotstate& ps = ctl_.PlotState;
  const MachineParams& p = ctl_.Params;
  const bool homed = ps.Bit(sb::kByloBazowanie);
  // The limits are multiplied by 100 to get abspos units, the hundredths of a mm of JogDistances.
  const int64_t limitX = int64_t{p.LimitX} * 100, limitY = int64_t{p.LimitY} * 100;
  const int64_t xf = ps.abspos[XF], yf = ps.abspos[YF], yb = ps.abspos[YB];
  // The allowance is truncated to whole abspos units.
  const int64_t t = static_cast<int64_t>(WireAllowance());
  JogDistances d;
  switch (DirOf(code)) {
    case Dir::Left:
      // When homed, the jog goes back to X = 0 and never past it.
      d.x = homed ? Towards(-xf, -1) : -limitY;
      break;
    case Dir::Right:
      // Example: LimitX = 2000 gives limitX = 200000; with xf = 150000 the jog is +50000.
      d.x = homed ? Towards(limitX - xf, +1) : limitX;
      break;
    // With both towers, the higher carriage limits the move: limitY = 100000, yf = 40000 and yb =
    // 60000 give 40000. A single tower moves at most the wire allowance t. With neither tower
    // selected, d.y stays 0.
    case Dir::Up:
      if (!homed)
        d.y = limitY;
      else if (front && back)
        d.y = limitY - std::max(yf, yb);
      else if (front)
        d.y = std::min(t, limitY - yf);
      else if (back)
        d.y = std::min(t, limitY - yb);
      // A carriage already above the limit gives a negative value, which becomes no move.
      d.y = Towards(d.y, +1);
      break;
    case Dir::Down:
      // With both towers, IndependentY lowers both by the smaller height so neither goes below
      // zero; without it only yf counts.
      if (!homed)
        d.y = -limitY;
      else if (front && back)
        d.y = p.IndependentY ? -std::min(yf, yb) : -yf;
      else if (front)
        d.y = -std::min(t, yf);
      else if (back)
        d.y = -std::min(t, yb);
      d.y = Towards(d.y, -1);
      break;
    // A page key gives no distance at all, only the rotary flag. StandardJog lets it through by
    // its own pageKey test.
    case Dir::PageUp:
    case Dir::PageDown:
      // No axis of the standard jog turns W; the key only prepares a rotation.
      d.rotary = true;
      break;
    case Dir::TurnLeft:
      // d.r is in revolutions back to 0 degrees: at 90 degrees it is -0.25. TurnRight goes up to
      // LimitS the same way.
      d.r = -ps.KatAbsPos[S] / 360.0;
      d.rotary = true;
      break;
    case Dir::TurnRight:
      d.r = (p.LimitS - ps.KatAbsPos[S]) / 360.0;
      d.rotary = true;
      break;
    case Dir::None:
      break;
  }
  return d;
}

// Steps in order: check the safety circuit, wait until idle, refresh, compute, switch on heating
// when asked, check for a stop request, cap the rotary speed, then send. It does not wait for the
// move to end; the release of the key or button stops it through EndJog.
bool Tster::StandardJog(int code, bool front, bool back) {
  BusyFlag busy(inOperation_);
  if (!SafetyClosed()) return false;
  // Waiting until idle first makes the positions read next final, so the computed distances hold.
  const WaitResult idle = ctl_.WaitIdle();
  if (idle != WaitResult::Done) {
    ReportWait(idle);
    return false;
  }
  ctl_.ReadStatus();
  ctl_.ReadPositions();
  const JogDistances d = StandardJogDistances(code, front, back);
  const bool pageKey = DirOf(code) == Dir::PageUp || DirOf(code) == Dir::PageDown;
  if (d.Empty() && !pageKey) return false;
  const bool homed = ctl_.PlotState.Bit(sb::kByloBazowanie);
  // Heating for the jog needs a homed machine. WaitWireDrive must finish before any move is sent.
  if (heatWhileJogging_ && !ctl_.PlotState.Bit(sb::kPower)) {
    if (!homed) {
      host_.Message(PanelMessageKind::Error, "", Txt("Control", "wykonajBazowanie"));
      return false;
    }
    if (!ctl_.SendCommand(BuildHeat(true, 2))) return false;
    const WaitResult drive = ctl_.WaitWireDrive();
    if (drive != WaitResult::Done) {
      // The heating was on for this jog only.
      if (drive == WaitResult::Stopped && ctl_.ReadStatus()) ctl_.HeatOff();
      ReportWait(drive);
      return false;
    }
  }
  // A stop request raised during the heating wait cancels the jog before anything moves.
  if (!ctl_.ReadStatus() || ctl_.PlotState.Bit(sb::kZadanieStopu)) return false;
  if (d.rotary) {
    // A rotary jog runs at no more than JogSpeedLimit; the lower speed is sent here and is not
    // restored by this method.
    if (SpeedScale(view_.vscrollPos) > ctl_.Params.JogSpeedLimit) SendManualSpeed(ctl_.Params.JogSpeedLimit);
    if (settings_.Heavy) ctl_.SendCommand(BuildSetting(setting::kHeavy, 1));
  }
  if (ctl_.Params.IndependentY) ctl_.SetFrontBack(front, back);
  const MachineParams& p = ctl_.Params;
  // Hundredths of a mm times ScaleX or ScaleY, and revolutions times StepsPerRevS, give the step
  // counts of the move.
  const MoveCommand move = ctl_.BuildMove('A', Round64(d.x * p.ScaleX), Round64(d.y * p.ScaleY),
                                          Round64(d.r * p.StepsPerRevS), kNoMoveParameter);
  if (move.Empty()) return false;
  const bool sent = ctl_.SendMove(move);
  // RotationMoved is set whether or not the send succeeded.
  if (d.rotary) RotationMoved = true;
  return sent;
}

// Jogs the cross-cutting machine's four carriages plus S and W. Most directions move only when
// exactly one tower is selected. The heating is always switched on before sending, and the move is
// not waited for.
bool Tster::CompositeJog(int code, bool front, bool back) {
  BusyFlag busy(inOperation_);
  if (!SafetyClosed()) return false;
  ctl_.ReadStatus();
  ctl_.ReadPositions();
  const tplotstate& ps = ctl_.PlotState;
  const MachineParams& p = ctl_.Params;
  const bool homed = ps.Bit(sb::kByloBazowanie);
  const int64_t limitX = int64_t{p.LimitX} * 100, limitY = int64_t{p.LimitY} * 100;
  const int64_t xf = ps.abspos[XF], xb = ps.abspos[XB], yf = ps.abspos[YF], yb = ps.abspos[YB];
  int64_t dxf = 0, dxb = 0, dyf = 0, dyb = 0;
  double s = 0, w = 0;
  // Exactly one of front and back is selected.
  const bool one = front != back;
  switch (code) {
    case vk::kLeft:
    case vk::kNumpad0 + 4:
      // With both towers, both X carriages move by the smaller position, so they stay together and
      // neither passes zero.
      if (front && back)
        dxf = dxb = -(homed ? std::min(xf, xb) : limitX);
      else if (front)
        dxf = -(homed ? xf : limitY);
      else if (back)
        dxb = -(homed ? xb : limitY);
      break;
    case vk::kRight:
    case vk::kNumpad0 + 6:
      // Only a single tower moves right; the back one only while yb >= 0.
      if (one && front)
        dxf = homed ? limitX - xf : limitY;
      else if (one && back && yb >= 0)
        dxb = homed ? limitX - xb : limitY;
      break;
    case vk::kUp:
    case vk::kNumpad0 + 8:
      // The back carriage rises to 10 mm (1000 units) under the front one. Example: yf = 50000 and
      // yb = 20000 give dyb = 29000.
      if (one && front)
        dyf = limitY - yf;
      else if (one && back)
        dyb = yf - 1000 - yb;  // the back carriage stays 10 mm under the front one
      break;
    case vk::kDown:
    case vk::kNumpad0 + 2:
      // Homed, the front carriage stops 10 mm above the back one. The back carriage goes to zero,
      // and 10 mm further when xb is 0.
      if (one && front)
        dyf = -(homed ? yf - yb - 1000 : limitY);
      else if (one && back)
        dyb = -(homed ? yb : limitY) - (xb == 0 ? 1000 : 0);
      break;
    case vk::kNumpad0 + 1:
    case vk::kNumpad0 + 3:
    case vk::kNumpad0 + 7:
    // A diagonal moves X and Y equally, by the smaller room. Example: Numpad 9 on the front tower
    // with x = 10000, y = 5000, limitX = 200000 and limitY = 100000 gives dd = 95000 on both axes.
    // The allowed test can veto it depending on the carriages' Y.
    case vk::kNumpad0 + 9: {
      if (!one) break;
      const int n = code - vk::kNumpad0;
      const int64_t x = front ? xf : xb, y = front ? yf : yb;
      const int sx = (n == 3 || n == 9) ? 1 : -1, sy = (n == 7 || n == 9) ? 1 : -1;
      const int64_t roomX = sx > 0 ? limitX - x : x, roomY = sy > 0 ? limitY - y : y;
      const bool allowed = front ? (n == 1 || n == 3 ? yf >= 0
                                    : n == 7         ? yb >= 0
                                                     : true)
                                 : (n == 9 ? yb >= 0 : true);
      const int64_t dd = allowed ? std::max<int64_t>(0, std::min(roomX, roomY)) : 0;
      (front ? dxf : dxb) = sx * dd;
      (front ? dyf : dyb) = sy * dd;
      break;
    }
    // The page keys turn W, and the turn codes below turn S, by 10 revolutions each way, converted
    // with StepsPerRevW and StepsPerRevS.
    case vk::kPageUp:
      w = -10;
      break;
    case vk::kPageDown:
      w = 10;
      break;
    case vk::kTurnLeft:
      s = -10;
      break;
    case vk::kTurnRight:
      s = 10;
      break;
    default:
      break;
  }
  // No axis to move: nothing is heated or sent.
  if (dxf == 0 && dxb == 0 && dyf == 0 && dyb == 0 && s == 0 && w == 0) return false;
  // With ramped heating the ramp itself brings the wire up; only a failed link aborts the jog.
  if (p.RampedHeating) {
    if (ctl_.HeatRamp(2, view_.pscrollPos) == HeatRampResult::LinkFailed) return false;
  } else if (!ctl_.SendCommand(BuildHeat(true, 2))) {
    return false;
  }
  // The wire output is chosen per tower moved: 0 for front moves, 5 for back moves, both when both
  // towers move.
  if (dxf != 0 || dyf != 0) ctl_.SendCommand(BuildSetting(setting::kWireOutput, 0));
  if (dxb != 0 || dyb != 0) ctl_.SendCommand(BuildSetting(setting::kWireOutput, 5));
  // Without a ramp, the jog waits PauzaWKacie ms for the wire to heat; negative values become 0.
  if (!p.RampedHeating) clock_.Sleep(Clock::Ms(std::max<int64_t>(0, Round64(settings_.PauzaWKacie))));
  const bool rotary = s != 0 || w != 0;
  if (rotary && settings_.Heavy) ctl_.SendCommand(BuildSetting(setting::kHeavy, 1));
  CompositeDistances c;
  c.xFront = Round64(dxf * p.ScaleX);
  c.xBack = Round64(dxb * p.ScaleX);
  c.yFront = Round64(dyf * p.ScaleY);
  c.yBack = Round64(dyb * p.ScaleY);
  c.turntable = Round64(s * p.StepsPerRevS);
  c.w = Round64(w * p.StepsPerRevW);
  const bool sent = ctl_.SendMove(ctl_.BuildCompositeMove('A', c));
  if (rotary) RotationMoved = true;
  return sent;
}

// ---- keys ----

void Tster::KeyDown(int key, KeyModifiers mods) {
  // Keys arriving while a wait runs are dropped; their releases are recorded in KeyUp instead.
  if (inOperation_) return;  // a wait runs: nothing starts meanwhile
  if (key == vk::kE && mods.alt && !mods.ctrl) {
    ToggleFirmwarePanel();
    return;
  }
  if (key == vk::kF12 && mods.ctrl && mods.shift && mods.alt) {
    ToggleServicePanel();
    return;
  }
  // Fresh status is needed so that no jog starts during a running program.
  ctl_.ReadStatus();
  if (ctl_.PlotState.Bit(sb::kWork) || CompositeMoveRunning) return;
  // Holding Ctrl jogs at a tenth of the slider speed. Example: a slider speed of 1000 sends 100;
  // the release of Ctrl sends vnorm back.
  if (key == vk::kControl) {
    if (!bCtrl) {
      bCtrl = true;
      vnorm = SpeedScale(view_.vscrollPos);
      SendManualSpeed(vnorm / 10);
    }
    return;
  }
  // Only one jog runs at a time, from either the keys or the mouse.
  if (KeyJogActive || MouseJogActive) return;
  switch (key) {
    case vk::kEscape:
      host_.HideAdditionalFunctions();
      return;
    case vk::kHome:
      if (motion_) motion_->Home();
      return;
    case vk::kInsert:
    case vk::kNumpad0:
      HeatingButton();
      return;
    case vk::kNumpad0 + 5:
      // Numpad 5 stops a manual motion, never a program.
      if (!ctl_.PlotState.Bit(sb::kWork)) ctl_.StopMotion();
      return;
    case vk::kAdd:
    case vk::kSubtract:
      // Plus and minus step the speed slider one position, within its maximum.
      SpeedSliderChanged(StepSliderPosition(view_.vscrollPos, key == vk::kAdd ? 1 : -1, view_.vscrollMax));
      return;
    default:
      break;
  }
  const bool page = key == vk::kPageUp || key == vk::kPageDown;
  if (!page && !IsJogKey(key)) return;
  // While the controller is busy a jog key only sets bylaWruchuGdyWcisnieto. The page keys skip
  // this check.
  if (!page && ctl_.IsBusy()) {
    bylaWruchuGdyWcisnieto = true;
    return;
  }
  KeyJogActive = true;
  ostatniKlawiszRuchu_ = key;
  // Cleared before the jog, so a release during the jog's waits is seen below and stops it at
  // once.
  releaseHeld_ = 0;
  ctl_.ReadStatus();
  const bool moving = O5Family() ? CompositeJog(key, front_, back_) : StandardJog(key, front_, back_);
  if (!moving) {
    KeyJogActive = false;
    return;
  }
  // The key came up while the jog was being prepared: stop it now.
  if (releaseHeld_ == key) KeyUp(key);
}

// During a wait, only the release of the key that started the jog is remembered; KeyDown replays
// it.
void Tster::KeyUp(int key, KeyModifiers mods) {
  if (inOperation_) {
    if (key == ostatniKlawiszRuchu_) releaseHeld_ = key;
    return;
  }
  if (key == vk::kControl) {
    if (bCtrl) {
      bCtrl = false;
      SendManualSpeed(vnorm);
    }
    return;
  }
  if (!KeyJogActive) return;
  ctl_.ReadStatus();
  // A release during a program, a composite move or a mouse jog leaves that motion alone.
  if (ctl_.PlotState.Bit(sb::kWork) || CompositeMoveRunning || MouseJogActive) return;
  // A page key stops its motion directly, without EndJog's wait and position update.
  if (key == vk::kPageUp || key == vk::kPageDown) {
    KeyJogActive = false;
    ctl_.StopMotion();
    return;
  }
  // Only the release of the key that started the jog ends it; other keys are ignored.
  if (!IsJogKey(key) || key != ostatniKlawiszRuchu_) return;
  KeyJogActive = false;
  EndJog();
}

// Stops, waits, and records S and W for the main window. A Stopped result is the expected end
// here, so it is not reported.
void Tster::EndJog() {
  BusyFlag busy(inOperation_);
  ctl_.StopMotion();
  const WaitResult r = ctl_.WaitIdle();
  if (r != WaitResult::Done && r != WaitResult::Stopped) ReportWait(r);
  if (ctl_.ReadPositions()) {
    StoredS = ctl_.PlotState.abspos[S];
    StoredW = ctl_.PlotState.abspos[W];
  }
  RefreshDisplay();
  Changed();
}

// ---- the on-screen arrows ----

void Tster::MouseDown(JogImage image, KeyModifiers mods) {
  // The Stop image acts at any time, even while a wait runs.
  if (image == JogImage::Stop) {
    ctl_.StopMotion();
    return;
  }
  // Shift or Ctrl on the arrows, a running wait, or a controller wait already running blocks the
  // jog.
  if (inOperation_ || mods.shift || mods.ctrl || ctl_.Waiting) return;
  if (CompositeMoveRunning || KeyJogActive || MouseJogActive) return;
  // Refused only when neither the link is up nor a controller is found on USB.
  if (!Connected() && !ctl_.Usb().ControllerPresent()) {
    host_.Message(PanelMessageKind::Error, "", Txt("Control", "ploterBrakLacznosci"));
    return;
  }
  const MotionAsker asker = image == JogImage::Left    ? MotionAsker::ArrowLeft
                            : image == JogImage::Right ? MotionAsker::ArrowRight
                                                       : MotionAsker::Other;
  // The asker lets MoznaRuszac refuse the X arrows while the two-position table stands between 1
  // and 89 degrees.
  if (!MoznaRuszac(asker)) return;
  if (ctl_.IsBusy()) {
    bylaWruchuGdyWcisnieto = true;
    return;
  }
  // The arrows use the Numpad codes: 104 = Numpad 8 (up), 100 = 4 (left), 102 = 6 (right), 98 = 2
  // (down), so DirOf gives the matching direction.
  int code = 0;
  switch (image) {
    case JogImage::Up:
      code = 104;
      break;
    case JogImage::Left:
      code = 100;
      break;
    case JogImage::Right:
      code = 102;
      break;
    case JogImage::Down:
      code = 98;
      break;
    case JogImage::TurnLeft:
      code = vk::kTurnLeft;
      break;
    case JogImage::TurnRight:
      code = vk::kTurnRight;
      break;
    case JogImage::Stop:
      break;
  }
  MouseJogActive = true;
  mouseReleaseHeld_ = false;
  // The mouse always uses the standard jog, even on the O5 family.
  if (!StandardJog(code, front_, back_)) {
    MouseJogActive = false;
    return;
  }
  // The button came up while the jog was being prepared: stop it now.
  if (mouseReleaseHeld_) MouseUp(image);
}

void Tster::MouseUp(JogImage image) {
  if (image == JogImage::Stop) {
    ctl_.StopMotion();
    return;
  }
  // A release during a wait is remembered only when a mouse jog runs; MouseDown then replays it.
  if (inOperation_) {
    mouseReleaseHeld_ = MouseJogActive;
    return;
  }
  if (!MouseJogActive) return;
  MouseJogActive = false;
  EndJog();
}

// ---- joystick ----

void Tster::StopJoystickJog() {
  // Cleared first so Jogging() is false and the next movement of the stick counts as new.
  joyLastKey_ = 0;
  BusyFlag busy(inOperation_);
  ctl_.StopMotion();
  const WaitResult r = ctl_.WaitIdle();
  if (r != WaitResult::Done && r != WaitResult::Stopped) ReportWait(r);
}

// Acts only when the stick's key changes from the last one. Holding the same direction keeps the
// running jog, and a change first stops any motion before the new jog starts.
void Tster::JoystickTick() {
  if (!joystick_) return;
  const bool present = joystick_->Present();
  const std::optional<JoystickState> s = present ? joystick_->Read() : std::nullopt;
  if (!s) {
    // Unplugged or unreadable: a jog it started must not run on.
    if (joyLastKey_ != 0) StopJoystickJog();
    return;
  }
  // Uses the status of the last poll and reads nothing fresh.
  const bool allowed =
      !ctl_.PlotState.Bit(sb::kWork) && !CompositeMoveRunning && !KeyJogActive && !MouseJogActive;
  if (!allowed) return;
  joyKey_ = JoystickKey(*s);
  // A deflected stick sets the speed slider from its deflection, capped by MaxRapidSpeed. Key 0
  // and key 16 leave the slider alone.
  if (joyKey_ != 0 && joyKey_ != 16) {
    const int position = SpeedScalePosition(JoystickSpeed(*s, ctl_.Params.MaxRapidSpeed));
    if (position != view_.vscrollPos) SpeedSliderChanged(position);
  }
  if (joyKey_ == joyLastKey_) return;
  // A refused or failed jog starts again only when the stick moves again.
  joyLastKey_ = joyKey_;
  {
    BusyFlag busy(inOperation_);
    ctl_.ReadStatus();
    // A running motion, or a released stick, is stopped and waited for. A failed wait skips the
    // new jog, and because joyLastKey_ is already updated it is not retried until the stick moves.
    if (ctl_.PlotState.Bit(sb::kRun) || joyKey_ == 0) {
      ctl_.StopMotion();
      const WaitResult r = ctl_.WaitIdle();
      if (r != WaitResult::Done && r != WaitResult::Stopped) {
        ReportWait(r);
        return;
      }
    }
    ctl_.ReadPositions();
  }
  // Key 16 switches the heating instead of jogging; other keys jog both towers.
  if (joyKey_ == 16)
    HeatingButton();
  else if (const int code = JoystickJogCode(joyKey_); code != 0)
    StandardJog(code, true, true);
}

}  // namespace tresmont

namespace tresmont {

namespace {
// Maps the wait result to the jog result; any value outside the switch counts as Lost.
Tster::JogResult FromWait(WaitResult r) {
  switch (r) {
    case WaitResult::Done:
      return Tster::JogResult::Done;
    case WaitResult::Stopped:
      return Tster::JogResult::Stopped;
    case WaitResult::TimedOut:
      return Tster::JogResult::TimedOut;
    case WaitResult::Lost:
      return Tster::JogResult::Lost;
  }
  return Tster::JogResult::Lost;
}
}  // namespace

// Unlike StandardJog it waits for the move's end and answers how the move ended.
Tster::JogResult Tster::JogBy(int code, double mm, bool front, bool back, bool heat) {
  BusyFlag busy(inOperation_);
  if (!SafetyClosed()) return JogResult::SafetyOpen;
  WaitResult r = ctl_.WaitIdle();
  if (r != WaitResult::Done) {
    ReportWait(r);
    return FromWait(r);
  }
  if (!ctl_.ReadStatus() || !ctl_.ReadPositions()) {
    ReportLinkLost();
    return JogResult::Lost;
  }
  // The room left in that direction: to the end of the travel when homed,
  // the whole travel when not (the machine does not know where it stands).
  const JogDistances room = StandardJogDistances(code, front, back);
  // Example: 12.5 mm gives 1250 hundredths; negative lengths count as 0.
  const int64_t want = Round64(std::max(mm, 0.0) * 100.0);
  const Dir dir = DirOf(code);
  const bool horizontal = dir == Dir::Left || dir == Dir::Right;
  // Only the four straight directions are allowed; turn and page codes give NotSent.
  if (!horizontal && dir != Dir::Up && dir != Dir::Down) return JogResult::NotSent;
  const int64_t available = std::abs(horizontal ? room.x : room.y);
  // Example: homed with xf = 150000 and limitX = 200000, a right jog of 600 mm (60000) exceeds the
  // 50000 of room and is refused.
  if (want > available) {
    host_.Message(PanelMessageKind::Error, "", Txt("Control", "ruchPozaObszarem"));
    return JogResult::OutsideArea;
  }
  if (want == 0) return JogResult::Done;
  // Heating is switched on only when asked and not already on, and only on a homed machine.
  if (heat && !ctl_.PlotState.Bit(sb::kPower)) {
    if (!ctl_.PlotState.Bit(sb::kByloBazowanie)) {
      host_.Message(PanelMessageKind::Error, "", Txt("Control", "wykonajBazowanie"));
      return JogResult::NotHomed;
    }
    if (!ctl_.SendCommand(BuildHeat(true, 2))) return JogResult::NotSent;
    r = ctl_.WaitWireDrive();
    if (r != WaitResult::Done) {
      ReportWait(r);
      return FromWait(r);
    }
  }
  if (ctl_.Params.IndependentY) ctl_.SetFrontBack(front, back);
  // Left and down move toward zero, so their distances are negative.
  const int sign = (dir == Dir::Left || dir == Dir::Down) ? -1 : 1;
  const MachineParams& p = ctl_.Params;
  const MoveCommand move =
      ctl_.BuildMove('A', horizontal ? Round64(sign * want * p.ScaleX) : 0,
                     horizontal ? 0 : Round64(sign * want * p.ScaleY), 0, kNoMoveParameter);
  if (!ctl_.SendMove(move)) return JogResult::NotSent;
  r = ctl_.WaitIdle();
  ReportWait(r);
  // Reads the positions so PlotState shows where the jog stopped, whatever the result.
  ctl_.ReadPositions();
  return FromWait(r);
}

}  // namespace tresmont
