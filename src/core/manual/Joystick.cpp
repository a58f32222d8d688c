/*
 * Turns a raw joystick reading into a direction code, a jog code and a manual speed. The three
 * functions are pure and share only the centre and dead-zone constants.
 */
#include "manual/Joystick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tresmont {

namespace {
constexpr int32_t kCentre = 32768;
constexpr int32_t kHigh = 37768, kLow = 27768;  // the dead zone's edges
}  // namespace

// An axis counts only outside 27768..37768. Buttons are checked after the directions and replace
// them, with button 1 last, so it wins. For example, x=40000, y=20000 gives 1 + 4 = 5.
int JoystickKey(const JoystickState& s) {
  int key = 0;
  if (s.x > kHigh) key += 1;
  if (s.x < kLow) key -= 1;
  if (s.y > kHigh) key -= 4;
  if (s.y < kLow) key += 4;
  if (s.buttons & 0x8) key = 8;   // button 4
  if (s.buttons & 0x4) key = -8;  // button 3
  if (s.buttons & 0x1) key = 16;  // button 1
  return key;
}

int JoystickJogCode(int key) {
  switch (key) {
    case 1:
      return 102;
    case 3:
      return 103;
    case 4:
      return 104;
    case 5:
      return 105;
    case 8:
      return 33;
    case -8:
      return 34;
    case -5:
      return 97;
    case -4:
      return 98;
    case -3:
      return 99;
    case -1:
      return 100;
    default:
      return 0;
  }
}

// Deflection is capped at the centre value. x=0 gives 32768/32768, the full maxSpeed; x=49152
// gives 16384, half of it.
int32_t JoystickSpeed(const JoystickState& s, int32_t maxSpeed) {
  const int32_t deflection = std::max(std::abs(s.x - kCentre), std::abs(s.y - kCentre));
  return static_cast<int32_t>(std::lround(std::min(deflection, kCentre) / double(kCentre) * maxSpeed));
}

}  // namespace tresmont
