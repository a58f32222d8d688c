// The manual speed slider's scale and steps, and the joystick's directions.
#include <gtest/gtest.h>

#include "manual/Joystick.h"
#include "manual/SpeedScale.h"

namespace tresmont {
namespace {

TEST(SpeedScale, PositionsAndSpeedsMapBothWays) {
  const std::pair<int, int> table[] = {{20, 20},    {99, 99},    {100, 100},  {189, 990},
                                       {190, 1000}, {198, 1800}, {230, 5000}, {280, 10000}};
  for (auto [position, speed] : table) {
    EXPECT_EQ(SpeedScale(position), speed) << position;
    EXPECT_EQ(SpeedScalePosition(speed), position) << speed;
  }
  // Speeds between two positions go to the nearer one.
  EXPECT_EQ(SpeedScalePosition(994), 189);
  EXPECT_EQ(SpeedScalePosition(1849), 198);
}

TEST(SpeedScale, SliderRoundsToTheStepOfItsRange) {
  struct Case {
    int in, out, large, small;
  } cases[] = {{57, 57, 10, 1},     {123, 120, 10, 1},   {125, 130, 10, 1},      {1849, 1800, 10, 1},
               {5230, 5000, 10, 5}, {7250, 7500, 10, 5}, {12400, 12000, 20, 10}, {23000, 24000, 40, 20}};
  for (const Case& c : cases) {
    const SpeedStep s = RoundSliderSpeed(c.in);
    EXPECT_EQ(s.speed, c.out) << c.in;
    EXPECT_EQ(s.largeStep, c.large) << c.in;
    EXPECT_EQ(s.smallStep, c.small) << c.in;
  }
}

TEST(SpeedScale, NumpadStepsOneUnitOfTheDecadeBelow) {
  EXPECT_EQ(StepSliderPosition(1200, +1, 2000), 1300);
  EXPECT_EQ(StepSliderPosition(230, +1, 280), 240);
  EXPECT_EQ(StepSliderPosition(230, +1, 235), 235);  // never past the top
  EXPECT_EQ(StepSliderPosition(57, -1, 280), 56);
  EXPECT_EQ(StepSliderPosition(10, -1, 280), 10);  // never below 10
  EXPECT_EQ(StepSliderPosition(9, +1, 280), 9);    // below 10 no step
}

TEST(Joystick, DirectionsButtonsAndDeadZone) {
  struct Case {
    int32_t x, y;
    uint32_t buttons;
    int key, code;
  } cases[] = {
      {32768 + 4999, 32768 - 4999, 0, 0, 0},  // within the dead zone
      {60000, 32768, 0, 1, 102},              // right
      {1000, 32768, 0, -1, 100},              // left
      {32768, 1000, 0, 4, 104},               // away from the operator: up
      {32768, 60000, 0, -4, 98},              // down
      {60000, 1000, 0, 5, 105},               // up-right
      {1000, 60000, 0, -5, 97},               // down-left
      {60000, 60000, 0x8, 8, 33},             // button 4 replaces the direction
      {32768, 32768, 0x4, -8, 34},            // button 3
      {32768, 32768, 0x1, 16, 0},             // button 1: the heating, not a jog
  };
  for (const Case& c : cases) {
    const JoystickState s{c.x, c.y, c.buttons};
    EXPECT_EQ(JoystickKey(s), c.key) << c.x << "," << c.y << " " << c.buttons;
    EXPECT_EQ(JoystickJogCode(JoystickKey(s)), c.code) << c.x << "," << c.y;
  }
}

TEST(Joystick, SpeedFollowsTheLargerDeflection) {
  EXPECT_EQ(JoystickSpeed({32768 + 16384, 32768 - 8192, 0}, 5000), 2500);
  EXPECT_EQ(JoystickSpeed({0, 32768, 0}, 5000), 5000);
  EXPECT_EQ(JoystickSpeed({65535, 32768, 0}, 5000), 5000);
}

}  // namespace
}  // namespace tresmont
