#pragma once
// Tster, the manual control panel without its window: the operator's
// console for the machine and the watchdog of a running job.
//
// It jogs the axes from keys, the on-screen arrows and a joystick, switches
// the wire heating, keeps the manual speed and power sliders, and polls the
// controller: Tick() is the panel's timer (100 ms while the controller is
// connected, 3000 ms while it is not) and the program's only regular reader
// of the controller's state. What a tick sees (a job's end, the machine's
// start and stop buttons, the safety circuit, a broken wire, driver errors)
// goes to the job control through TsterHost.
//
// Who drives it: TsterWindow calls Tick() from a QTimer and forwards keys,
// clicks and slider moves; the tests call the same operations directly.
// Nothing here sleeps except through the injected Clock, and every wait for
// the machine is the controller's bounded wait: it ends on the operator's
// stop (the event pump's stop request), on a lost link and on its time
// limit, and the panel then says once why.
//
// Before use: Create() once (FormCreate), Activate() when the panel shows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/Clock.h"
#include "controller/Controller.h"
#include "manual/Joystick.h"
#include "manual/SerialRepeat.h"
#include "manual/TsterHost.h"

namespace tresmont {

// Key codes of the panel (the system's virtual key numbers); the jog codes
// name directions with them (Numpad 4 left, 6 right, 8 up, 2 down, ...).
namespace vk {
inline constexpr int kShift = 16, kControl = 17, kAlt = 18, kEscape = 27;
inline constexpr int kPageUp = 33, kPageDown = 34, kHome = 36;
inline constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45;
inline constexpr int kNumpad0 = 96;  // Numpad n is kNumpad0 + n
inline constexpr int kAdd = 107, kSubtract = 109;
inline constexpr int kE = 'E', kF12 = 123;
inline constexpr int kTurnLeft = 188, kTurnRight = 190;  // turntable jog codes
}  // namespace vk

struct KeyModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// The on-screen jog images.
enum class JogImage { Left, Up, Right, Down, Stop, TurnLeft, TurnRight };

// Who asks MoznaRuszac.
enum class MotionAsker { Other, ArrowLeft, ArrowRight, CutStart };

// Configuration values the panel reads; the program copies them in after
// every load of the configuration.
struct TsterSettings {
  int PowerOutput = 0;  // 0 straight wire, 1 shaped wire
  int radiounit = 0;    // display unit: 0 mm, 1 inch, 2 foot
  double fePrzyspieszenie = 4;
  double work_power = 3000;
  double workPowerMin = 3000, workPowerMax = 5000;  // straight-wire power limits (rpm)
  double PauzaWKacie = 200;                         // ms
  bool Heavy = false;
  bool polishInterface = false;   // the labels "T =" and "YP=" of the Polish interface
  bool ttFreeRotation90 = false;  // command-line switch: turntable arrows on every table
  bool eepromEdit = false;        // command-line switch: the KSX parameters button
  std::string onlyMachine;        // command-line "OnlyMachine": the machine this instance serves
  // Longest wait for a stopped program to report that it paused at a point.
  Clock::Ms pauseWaitLimit{30'000};
};

// What the window shows; refreshed by the operations and the timer.
struct TsterView {
  bool connected = false;
  std::string caption;
  // positions
  std::string wmxf, wmyf, wmyb, wms, wmw;
  std::string lwmxf = "X=", lwmyf = "Y=", lwmyb = "Y=", lwms = "S=";
  std::string katMiedzyY, lStrunaWizualizacja = "-", wersjaARMa;
  std::string wireLabel;  // broken wire or blown fuse, else empty
  // sliders
  int vscrollPos = 100, vscrollMin = 20, vscrollMax = 230, vscrollLarge = 10, vscrollSmall = 1;
  int pscrollPos = 0, pscrollMin = 0, pscrollMax = 40, pscrollLarge = 10, pscrollSmall = 1;
  std::string speedlabel, speedLabelJm, PowerLabel, PowerLabelJm;
  bool heatingOn = false;  // k_zalwyl drawn pressed
  // what may be used now
  bool motionEnabled = false;       // jog images, heating, buttons: nothing moves
  bool twoPositionEnabled = false;  // and X within 0.10 mm of 0
  bool frontBackEnabled = true;
  // which controls the machine has
  bool pStol = false, turnArrows = false, turnHome = false, twoPosition = false;
  bool showS = false, independentY = false, btnParametry_KSX = false;
  bool frontBackBoxes = false;
  // hidden panels
  bool pDebug = false, pSerwis = false, pUpgradeFirmware = false;
  // diagnostics
  uint64_t state = 0;
  int32_t driveStatus = 0;
  std::string lSelSpeed, lSelPwr, lValPwr, lOmronStatus, chwilowaLabel, UsbError;
  int chwilowa = 0;
};

class Tster {
 public:
  Tster(Controller& ctl, Clock& clock, TsterHost& host, TextLookup text, TsterSettings settings = {});

  // ---- wiring ----
  void SetMotion(TsterMotion* motion) { motion_ = motion; }
  void SetJoystick(Joystick* joystick) { joystick_ = joystick; }
  // The pump of the controller's waits, for the panel's own wait (a stopped
  // program reporting its pause point): events keep being handled and the
  // operator's stop is honoured there too.
  void SetEventPump(EventPump* pump) { pump_ = pump; }
  TsterSettings& Settings() { return settings_; }
  const TsterView& View() const { return view_; }
  // Told after every change of the view.
  std::function<void()> OnViewChanged;

  // ---- the window's life ----
  // FormCreate: false (after "brakPlotera") without a controller.
  bool Create();
  // FormActivate and FormDeactivate.
  void Activate();
  void Deactivate();
  // The panel is on screen (the display refresh runs only then).
  void SetVisible(bool visible) { visible_ = visible; }
  bool TimerEnabled() const { return timerEnabled_; }
  // One poll (Timer1Timer); answers the interval to the next one.
  Clock::Ms Tick();

  // ---- operator input ----
  void KeyDown(int key, KeyModifiers mods = {});
  void KeyUp(int key, KeyModifiers mods = {});
  void MouseDown(JogImage image, KeyModifiers mods = {});
  void MouseUp(JogImage image);
  // The heating button k_zalwyl (also Insert and Numpad 0).
  void HeatingButton();
  void SetHeatWhileJogging(bool on);  // cbZalaczDrutWczasieRuchu
  bool HeatWhileJogging() const { return heatWhileJogging_; }
  void SetFrontBack(bool front, bool back);  // KeyFront, KeyBack
  bool Front() const { return front_; }
  bool Back() const { return back_; }
  // Slider positions, as the operator sets them (VScrollChange, PScrollChange).
  void SetSpeedPosition(int position);
  void SetPowerPosition(int position);
  void SpeedMinus();
  void SpeedPlus();
  void PowerMinus();
  void PowerPlus();

  // ---- what the job control calls ----
  // Pause a running program (or stop a motion); true when something was stopped.
  bool wstrzymaj();
  // The program branch of the pause without switching off heating or speed.
  bool wstrzymaj_tylko_ruch();
  void kontynuuj();
  // May a motion start now (safety circuit, two-position table)?
  bool MoznaRuszac(MotionAsker asker = MotionAsker::Other);
  // Adapt to the machine and the link (every connect and disconnect).
  void UstawWidokSterWgTypuMaszyny(bool connected);
  // The programmable event's action.
  void UruchomZdarzenieProgramowalne();
  // The serial repeat, armed by the serial START and run by the poll.
  SerialRepeat& Repeat() { return serialRepeat_; }
  const SerialRepeat& Repeat() const { return serialRepeat_; }

  // ---- hidden service functions ----
  void ToggleDebugPanel();     // Shift+F12
  void ToggleServicePanel();   // Ctrl+Shift+Alt+F12
  void ToggleFirmwarePanel();  // Alt+E
  void VersionDoubleClick();   // with Ctrl held: system information
  void FalszyweBazowanie();    // declare homed
  void ByloBazowanieZeruj();   // forget homing
  // Moves X and Y together by 2, 4 ... 65536 steps and back, checking the
  // positions; answers the mismatches found (empty when none).
  std::string TestVexa();

  // ---- the program-wide flags the panel keeps ----
  bool KeyJogActive = false;
  bool MouseJogActive = false;
  bool CompositeMoveRunning = false;  // set by the motion thread
  bool RotationMoved = false;
  bool JogSpeedLimited = false;
  int32_t StoredS = 0, StoredW = 0;  // abspos after the last jog
  tPlotPos PausedPosition;
  uint8_t SpeedSetCopy = 255, PowerSetCopy = 255;  // for the main window; 255 unknown
  bool bylaWruchuGdyWcisnieto = false;
  int32_t vnorm = 0;
  bool bCtrl = false;

  // A jog key is held (the main window ignores START and the like meanwhile).
  bool JogKeyHeld() const { return KeyJogActive; }

  // ---- jog distances, for the tests and the command line ----
  // Distances of the standard jog of code (hundredths of a mm; R in
  // revolutions) from the last read state, before anything is sent.
  struct JogDistances {
    int64_t x = 0, y = 0;
    double r = 0;
    bool rotary = false;
    bool Empty() const { return x == 0 && y == 0 && r == 0; }
  };
  JogDistances StandardJogDistances(int code, bool front, bool back) const;
  // The standard jog itself; false when refused or nothing moved.
  bool StandardJog(int code, bool front, bool back);

  // A jog of a given length (the command line's jog): refused before
  // anything is sent when the safety circuit is open, when it would leave
  // the travel, and with the heating on while not homed; then moved and
  // waited for. The reason of a refusal has been told to the host.
  enum class JogResult { Done, SafetyOpen, NotHomed, OutsideArea, Stopped, Lost, TimedOut, NotSent };
  JogResult JogBy(int code, double mm, bool front, bool back, bool heat);

 private:
  // creation and view
  void PowerSliderRange();
  void RefreshDisplay();
  void RefreshSpeedSlider();
  void RefreshPowerSlider();
  std::string PositionText(int32_t um, int32_t abspos) const;
  void Changed();
  bool Connected() const;

  // jogging
  bool CompositeJog(int code, bool front, bool back);
  bool SafetyClosed();
  void EndJog();
  bool JogAllowedNow() const;
  void JoystickTick();
  void StopJoystickJog();
  double WireAllowance() const;
  bool O5Family() const;

  // sliders
  void SendManualSpeed(int32_t mmPerMin);
  void SpeedSliderChanged(int position);

  // polling
  void WatchJob(bool statusRead, bool driveRead);
  void MachineButtons();
  void SafetyStop();
  void WatchJog(bool driveRead);
  void SerialRepeatStep();
  bool PauseProgram(bool switchOff);
  void SafetyMessage();
  void ReportWait(WaitResult r);
  void ReportLinkLost();
  bool Jogging() const { return KeyJogActive || MouseJogActive || joyLastKey_ != 0; }

  std::string Txt(std::string_view section, std::string_view key) const { return text_(section, key); }

  Controller& ctl_;
  Clock& clock_;
  TsterHost& host_;
  TextLookup text_;
  TsterSettings settings_;
  TsterMotion* motion_ = nullptr;
  Joystick* joystick_ = nullptr;
  EventPump* pump_ = nullptr;
  TsterView view_;
  SerialRepeat serialRepeat_;

  bool created_ = false;
  bool timerEnabled_ = false;
  bool visible_ = true;
  bool heatWhileJogging_ = false;
  bool front_ = true, back_ = true;
  int ostatniKlawiszRuchu_ = 0;
  int joyKey_ = 0, joyLastKey_ = 0;
  bool inOperation_ = false;       // a wait runs: input meanwhile is held back
  int releaseHeld_ = 0;            // a jog key released while a wait ran
  bool mouseReleaseHeld_ = false;  // the mouse came up while a wait ran
  bool inverterReported_ = false;
  bool startHandled_ = false;
  bool driverErrorReported_ = false;
  bool linkLostReported_ = false;
  bool wireBreakSeen_ = false;   // bit 19 at the last poll
  bool safetyOpenSeen_ = false;  // the safety circuit open at the last poll
};

}  // namespace tresmont
