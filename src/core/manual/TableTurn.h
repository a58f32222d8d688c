#pragma once
// The turntable's own moves from the manual control panel: the
// two-position table's turn between 0° and 90° (its button and the
// programmable event) and the turntable's return to 0°.
#include "manual/ManualMoves.h"

namespace tresmont {

// The table stands between its two positions (above 1° and below 89°).
bool TableTilted(double angle);

// The angle the two-position table turns to from angle, given the last
// target: 0° goes to 90°, 90° to 0°, anything else to the opposite of the
// last target.
double NextTableTarget(double angle, double previousTarget);

// Turns the two-position table to its other position: refused unless the
// machine is homed, stands still and has X at 0 (within 0.10 mm; a beep
// only); asks first when pytaniePrzedObrotem. Starts the move sequence;
// its end (ZakonczWatekObrotuStolika) waits for the table to stop and lifts
// the jog speed limit.
MotionOutcome obrotStolDwupozycyjny90(ManualMoves& moves, bool pytaniePrzedObrotem);

// The end of the table turn's sequence.
MotionOutcome ZakonczWatekObrotuStolika(MotionContext& ctx);

// Turns the turntable back to 0° with the panel's towers, at the current X
// and Y, on the spot (no sequence).
MotionOutcome sbStolikZerujClick(MotionContext& ctx);

}  // namespace tresmont
