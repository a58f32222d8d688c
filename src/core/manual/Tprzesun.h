#pragma once
// The move dialog's model: go to a point in machine coordinates or move by
// a given value, in the display unit, with the turntable angle on the
// independent-Y machine. Execute checks the machine and starts the move
// sequence; the window (TprzesunWindow) shows the fields and closes after
// Execute whatever it answered.
#include <string>
#include <string_view>

#include "manual/ManualMoves.h"

namespace tresmont {

class Tprzesun {
 public:
  explicit Tprzesun(ManualMoves& moves) : moves_(moves) {}

  // Fields, lengths in the display unit.
  int Przesun = 1;  // 0 to machine coordinates, 1 by a given value
  double delta_x = 0, delta_y = 0;
  double delta_z = 0;  // turntable angle, degrees
  bool Front = true, Bok = true;

  // Opening (keyprzesunClick): the towers come from the panel's boxes.
  void Open();

  // Window caption on the independent-Y machine: caption, 38 spaces and the
  // chosen towers (the panel's box captions joined by " & ").
  std::string Caption(std::string_view caption, std::string_view frontCaption,
                      std::string_view backCaption) const;
  // "[mm]", "[in]" or "[ft]".
  std::string UnitLabel() const;
  // The angle row is shown on the independent-Y machine with a turntable.
  bool AngleRowVisible() const;

  // The execute button: refused without a controller, with the safety
  // circuit open, unhomed when homing is required, and for an X move while
  // the two-position table stands tilted; otherwise the move sequence starts.
  MotionOutcome WykonajClick(std::function<void()> onTerminate = {});

 private:
  ManualMoves& moves_;
};

// The name of a display unit: "mm", "in", "ft".
std::string_view UnitName(int32_t unit);

}  // namespace tresmont
