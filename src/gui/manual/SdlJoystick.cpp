#include "gui/manual/SdlJoystick.h"

#include <SDL.h>

#include <algorithm>

namespace tresmont {

SdlJoystick::SdlJoystick() {
  // The program has its own windows and signal handling; SDL only reads
  // the joystick, also while another program has the focus.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  initialised_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
  if (initialised_) SDL_JoystickEventState(SDL_IGNORE);
}

SdlJoystick::~SdlJoystick() {
  Close();
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlJoystick::Close() {
  if (joystick_) SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
}

bool SdlJoystick::Present() {
  if (!initialised_) return false;
  SDL_JoystickUpdate();
  if (joystick_ && !SDL_JoystickGetAttached(joystick_)) Close();
  if (!joystick_ && SDL_NumJoysticks() > 0) joystick_ = SDL_JoystickOpen(0);
  return joystick_ != nullptr;
}

std::optional<JoystickState> SdlJoystick::Read() {
  if (!joystick_ || !SDL_JoystickGetAttached(joystick_) || SDL_JoystickNumAxes(joystick_) < 2)
    return std::nullopt;
  // SDL's axes run from -32768 to 32767 with y growing towards the operator,
  // as the panel's 0 .. 65535 do from 0.
  JoystickState s;
  s.x = SDL_JoystickGetAxis(joystick_, 0) + 32768;
  s.y = SDL_JoystickGetAxis(joystick_, 1) + 32768;
  const int buttons = std::min(SDL_JoystickNumButtons(joystick_), 32);
  for (int i = 0; i < buttons; ++i)
    if (SDL_JoystickGetButton(joystick_, i)) s.buttons |= 1u << i;
  return s;
}

}  // namespace tresmont
