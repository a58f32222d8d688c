#pragma once
// The joystick as the manual control panel reads it: two axes from 0 to
// 65535 (centre 32768; x grows to the right, y towards the operator) and
// the buttons, bit n for button n + 1. The panel only sees this interface;
// the program reads a real device through SDL, tests script it.
#include <cstdint>
#include <optional>

namespace tresmont {

struct JoystickState {
  int32_t x = 32768;
  int32_t y = 32768;
  uint32_t buttons = 0;
};

class Joystick {
 public:
  virtual ~Joystick() = default;
  // A joystick is attached (none is not an error: the panel just skips it).
  virtual bool Present() = 0;
  // The current position and buttons; nullopt when the device cannot be
  // read (unplugged meanwhile, a read error).
  virtual std::optional<JoystickState> Read() = 0;
};

// Direction code of one reading: +1 right, -1 left, +4 forward (away from
// the operator), -4 back, added; button 4 gives 8, button 3 -8 and
// button 1 16, each replacing the direction. A dead zone of 5000 around
// the centre gives 0.
int JoystickKey(const JoystickState& s);

// The jog code a direction code starts (0: none): 1 right, 3 up-left,
// 4 up, 5 up-right, 8 Page Up, -8 Page Down, -5 down-left, -4 down,
// -3 down-right, -1 left. Key 16 is the heating button, not a jog.
int JoystickJogCode(int key);

// The manual speed the stick's deflection asks for: the larger deflection
// of the two axes as a share of maxSpeed, rounded.
int32_t JoystickSpeed(const JoystickState& s, int32_t maxSpeed);

}  // namespace tresmont
