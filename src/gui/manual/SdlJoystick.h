#pragma once
// The first joystick SDL finds, as the manual control panel reads it. No
// joystick (or no joystick support at all) is not an error: Present() is
// then false. A joystick plugged in later is picked up, one pulled out is
// let go, and a read of a joystick that is gone answers nothing, which
// stops the jog it drove.
#include <optional>

#include "manual/Joystick.h"

struct _SDL_Joystick;

namespace tresmont {

class SdlJoystick final : public Joystick {
 public:
  SdlJoystick();
  ~SdlJoystick() override;
  SdlJoystick(const SdlJoystick&) = delete;
  SdlJoystick& operator=(const SdlJoystick&) = delete;

  bool Present() override;
  std::optional<JoystickState> Read() override;

 private:
  void Close();
  bool initialised_ = false;
  _SDL_Joystick* joystick_ = nullptr;
};

}  // namespace tresmont
