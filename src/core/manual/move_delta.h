#pragma once
// Moves of manual control: to an absolute position (MoveToPosition), by a
// distance (MoveByDistance) and to a point at a chosen speed set
// (gotopoint), which the cutting start, the continuation after a pause, the
// serial repeat and the generators' start dialogs use to position the
// machine. Linear values in millimetres; rotary targets of gotopoint in
// steps within one revolution. Everything runs on the program's one thread;
// the waits are bounded and honour the operator's stop (see MotionContext).
#include "manual/MotionContext.h"

namespace tresmont {

// Moves to X, Y (mm, limited to the travel and rounded to 0.01 mm) and the
// turntable to angle (degrees modulo 360, never across 0°). front and back
// choose the Y towers on the independent-Y machine: when both are chosen
// and stand at different heights, both move until the nearer one reaches Y
// and the other follows in a second pass. Waits for a running motion first;
// does not wait for its own move to end. Ends at once when a stop was
// requested.
MotionOutcome MoveToPosition(MotionContext& ctx, bool front, bool back, double angle, double y, double x);

// Moves by dX, dY (mm), limited so that the positions stay within the
// travel, and the turntable by angle degrees. Does not wait for the end.
MotionOutcome MoveByDistance(MotionContext& ctx, bool front, bool back, double angle, double dY, double dX);

// Speed sets of "F".
inline constexpr uint8_t kSpeedRapid = 0;
inline constexpr uint8_t kSpeedWork = 1;
inline constexpr uint8_t kSpeedManual = 2;

// Goes to front X, Y (mm) and turntable s (steps within a revolution, the
// shorter way round) with the given speed set; with czekaj it waits for the
// end. The back-tower targets and w only decide whether anything is to
// move; z and g are not used. Refused before anything is sent (with a
// message, header "Goto point") when there is no controller, a program or a
// motion runs, the safety circuit is open, the machine must be and is not
// homed, or a target lies outside the travel. Answers Done only when the
// move was carried out (a stopped one is not).
MotionOutcome GotoPoint(MotionContext& ctx, double xf, double xb, double yf, double yb, double s, double w,
                        bool czekaj, uint8_t speed);

// The panel's form: true when the machine went (or nothing was to move).
inline bool gotopoint(MotionContext& ctx, double xf, double xb, double yf, double yb, double s, double w,
                      double /*z*/, double /*g*/, bool czekaj, uint8_t speed) {
  return GotoPoint(ctx, xf, xb, yf, yb, s, w, czekaj, speed) == MotionOutcome::Done;
}

}  // namespace tresmont
