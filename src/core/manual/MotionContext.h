#pragma once
// What the motion sequences of manual control (homing, going to a point,
// moving by a distance, base points, the table turns and the wire tilt) work
// with: the controller, time and the operator's input, the settings they
// read, the program-wide flags they keep, and the window side that shows
// messages, the hourglass and the homing note. The manual control panel
// owns the flags and the host; tests and the command-line tool make their
// own.
#include <chrono>
#include <string>
#include <string_view>

#include "app/Clock.h"
#include "controller/Controller.h"
#include "geometry/Units.h"

namespace tresmont {

// Configuration values the sequences read.
struct MotionSettings {
  int rgBazowanie = 0;  // 0 and 1: short homing when homed (1: X first), 2: always full homing
  bool Heavy = false;   // heavy material: "S" 0x02 before turntable moves
  int32_t DisplayUnit = kUnitMillimetre;
  // Longest homing step (the slowest axis over its whole travel and the
  // switch search). A step that takes longer is stopped.
  Clock::Ms homingStepLimit{180'000};
};

// Program-wide flags of manual control.
struct MotionFlags {
  bool HomingRequired = true;            // moves to points wait for homing ("olejBazowanie" clears it)
  double TableTargetAngle = 0;           // where the two-position table was last sent (0 or 90)
  bool CompositeMoveRunning = false;     // a move sequence of a dialog runs
  bool JogSpeedLimited = false;          // a two-position table turn runs
  bool RotationMoved = false;            // the turntable moved since the panel last stored S
  bool HeatWhileMoving = false;          // the panel's "heating on while moving" box
  bool KeyFront = true, KeyBack = true;  // the panel's tower boxes
};

// One message for the operator: a text of the language file (section, key),
// optionally followed by a second line of the same section and a literal
// suffix, under a header that is either a key of the same section or a
// literal text.
struct MotionMessage {
  enum class Kind { Error, Information };
  Kind kind = Kind::Error;
  std::string section;
  std::string key;
  std::string suffix;     // appended to the text ("msgZaDuzyKat" + " 7°")
  std::string secondKey;  // a second line
  std::string headerKey;  // header text from the section
  std::string header;     // literal header ("Goto point"), when no headerKey
};

// The window side of the sequences. Everything but Show may stay as it is.
class MotionHost {
 public:
  virtual ~MotionHost() = default;
  virtual void Show(const MotionMessage& message) = 0;
  // The two-position table's question before it turns; true goes on.
  virtual bool ConfirmTableTurn() { return true; }
  virtual void Beep() {}
  virtual void BusyCursor(bool /*busy*/) {}
  // Homing starts (panel polling off, "bazowanieWtoku" in red in the first
  // status panel) or ends (polling on, the panel cleared).
  virtual void HomingShown(bool /*running*/) {}
  // The homing event for the event log.
  virtual void HomingStarted() {}
};

struct MotionContext {
  Controller& ctl;
  Clock& clock;
  EventPump& pump;
  MotionHost& host;
  const MotionSettings& settings;
  MotionFlags& flags;
};

// How a sequence or one of its waits ended.
enum class MotionOutcome {
  Done,      // carried out (or nothing was to move)
  Refused,   // refused before anything was sent; the operator was told why
  Stopped,   // the operator's or the machine's stop arrived; the machine was stopped
  TimedOut,  // a wait passed its limit: motion stopped, heating off, operator told
  Lost,      // the controller stopped answering; operator told
};

// Messages shared by the sequences.
MotionMessage ErrorMessage(std::string_view section, std::string_view key, std::string_view header = {});
MotionMessage InformationMessage(std::string_view section, std::string_view key);
// The safety circuit is open or the inverter has a fault.
MotionMessage SafetyMessage();

// Waits while any of bits is set in the state word, polling every poll.
// Ends on the operator's stop (EventPump::TakeStopRequest) and on the
// machine's stop button (bit 12): StopRequested is set and the motion
// stopped. Other input is dropped (EventPump::DiscardOnePending), so no key
// turns into a second move.
// Past limit the motion is stopped and the heating switched off; a failed
// read ends the wait too. Time-outs and lost links are told to the
// operator, once, here.
MotionOutcome WaitWhileState(MotionContext& ctx, uint64_t bits, Clock::Ms limit, Clock::Ms poll);
// Waits for the end of the current motion (bit 0) within the controller's
// motion wait limit.
MotionOutcome WaitMotionEnd(MotionContext& ctx);

// Drive status bit 6 clear or an inverter fault: the machine may not move.
// Reads the drive status; false (and the safety message) when blocked.
bool SafetyCircuitClosed(MotionContext& ctx);

}  // namespace tresmont
