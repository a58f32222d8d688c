// The SDL joystick as the panel reads it, on SDL's virtual joystick.
#include <gtest/gtest.h>

#include <SDL.h>

#include "gui/manual/SdlJoystick.h"

namespace tresmont {
namespace {

TEST(SdlJoystick, AxesAndButtonsOfAVirtualJoystickAndItsUnplugging) {
  SdlJoystick joystick;
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 0);
  if (index < 0) GTEST_SKIP() << "no virtual joystick: " << SDL_GetError();
  SDL_Joystick* device = SDL_JoystickOpen(index);
  ASSERT_NE(device, nullptr);
  ASSERT_TRUE(joystick.Present());
  SDL_JoystickSetVirtualAxis(device, 0, 32767);   // full right
  SDL_JoystickSetVirtualAxis(device, 1, -16384);  // half away from the operator
  SDL_JoystickSetVirtualButton(device, 3, 1);     // button 4
  ASSERT_TRUE(joystick.Present());
  const auto s = joystick.Read();
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->x, 65535);
  EXPECT_EQ(s->y, 16384);
  EXPECT_EQ(s->buttons, 0x8u);
  EXPECT_EQ(JoystickKey(*s), 8);
  SDL_JoystickSetVirtualButton(device, 3, 0);
  joystick.Present();
  EXPECT_EQ(JoystickKey(*joystick.Read()), 5);

  SDL_JoystickClose(device);
  SDL_JoystickDetachVirtual(index);
  EXPECT_FALSE(joystick.Present());
  EXPECT_FALSE(joystick.Read().has_value());
}

}  // namespace
}  // namespace tresmont
