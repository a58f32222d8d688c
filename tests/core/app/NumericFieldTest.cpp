// The numeric fields' rules: reading typed text, writing values, bounds,
// steps, units and the keypad.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/NumPad.h"
#include "app/NumericField.h"

namespace tresmont {
namespace {

using E = NumberTextError;

// Comma and dot are both read as the decimal separator, and surrounding blanks are ignored, but
// the whole text must be one number. NaN and infinity count as not a number. Values beyond the
// double range, including four hundred nines, report TooLarge instead.
TEST(NumericField, TypedTextReadsAsOneFiniteNumberOrSaysWhyNot) {
  struct Case {
    std::string text;
    std::optional<double> value;
    E error;
  } cases[] = {
      {"12", 12, E::None},
      {"1,5", 1.5, E::None},
      {" -3.25 ", -3.25, E::None},
      {"+7", 7, E::None},
      {",5", 0.5, E::None},
      {"5.", 5, E::None},
      {"1e3", 1000, E::None},
      {"", std::nullopt, E::Empty},
      {"   ", std::nullopt, E::Empty},
      {"1-2", std::nullopt, E::NotANumber},
      {"abc", std::nullopt, E::NotANumber},
      {"NaN", std::nullopt, E::NotANumber},
      {"inf", std::nullopt, E::NotANumber},
      {"5,,2", std::nullopt, E::NotANumber},
      {"1.2.3", std::nullopt, E::NotANumber},
      {"-", std::nullopt, E::NotANumber},
      {"e5", std::nullopt, E::NotANumber},
      {"12abc", std::nullopt, E::NotANumber},
      {"1e999", std::nullopt, E::TooLarge},
      {"-1e999", std::nullopt, E::TooLarge},
      {std::string(400, '9'), std::nullopt, E::TooLarge},
  };
  for (const auto& c : cases) {
    const ParsedNumber p = ParseFieldNumber(c.text);
    EXPECT_EQ(p.error, c.error) << c.text;
    EXPECT_EQ(p.value, c.value) << c.text;
  }
}

// Fixed formats print exactly the given decimals, and general drops trailing zeros. A negative
// value that rounds to zero, such as -0.0001 with one decimal, prints without its sign.
TEST(NumericField, ValuesAreWrittenInTheFieldsFormatWithTheOperatorsSeparator) {
  const NumericFormat general{};
  const NumericFormat fixed1{FloatFormat::Fixed, 15, 1};
  const NumericFormat fixed2{FloatFormat::Fixed, 15, 2};
  struct Case {
    double value;
    NumericFormat format;
    char separator;
    std::string text;
  } cases[] = {
      {1000, fixed1, ',', "1000,0"},
      {0.25, general, ',', "0,25"},
      {3000, general, '.', "3000"},
      {25.4 * 1.1 / 25.4, general, '.', "1.1"},  // conversion noise hidden
      {1000 / 25.4, fixed2, '.', "39.37"},
      {-0.0001, fixed1, '.', "0.0"},
      {-2.5, fixed1, ',', "-2,5"},
      {1.0025, NumericFormat{FloatFormat::Number, 15, 8}, '.', "1.00250000"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFieldNumber(c.value, c.format, c.separator), c.text) << c.value;
}

// Before any limits are set the field keeps -1e9 as it is. After limits of 20 and 3000, the values
// 5000 and -5 are clamped to the bounds.
TEST(NumericField, EqualLimitsLeaveEveryValueUnbounded) {
  NumericField f;
  f.SetValue(-1e9);
  EXPECT_EQ(f.Value(), -1e9);
  f.SetMinValue(20);
  f.SetMaxValue(3000);
  f.SetValue(5000);
  EXPECT_EQ(f.Value(), 3000);
  f.SetValue(-5);
  EXPECT_EQ(f.Value(), 20);
}

// Leaving a plain field with typed text: bounded numbers are taken, text that
// does not convert gives the last valid value back, never the lower bound.
TEST(NumericField, LeavingThePlainFieldKeepsTheLastValidValueForBadText) {
  struct Case {
    std::string typed;
    double value;
    std::string textAfter;
    E error;
  } cases[] = {
      {"21,50", 21.5, "21,50", E::None},  // kept as typed
      {"5000", 3000, "3000", E::None},    {"-40", 20, "20", E::None},
      {"1e6", 3000, "3000", E::None},     {"1-2", 250, "250", E::NotANumber},
      {"", 250, "250", E::Empty},         {"NaN", 250, "250", E::NotANumber},
      {"1e999", 250, "250", E::TooLarge}, {"text", 250, "250", E::NotANumber},
  };
  // An accepted in-range number keeps the operator's own text, such as the trailing zero of 21,50.
  // A clamped number has its text rewritten as the bound.
  for (const auto& c : cases) {
    NumericField f(',');
    f.SetMinValue(20);
    f.SetMaxValue(3000);
    f.SetValue(250);
    f.SetText(c.typed);
    EXPECT_EQ(f.Commit(), c.error) << c.typed;
    EXPECT_EQ(f.Value(), c.value) << c.typed;
    EXPECT_EQ(f.Text(), c.textAfter) << c.typed;
  }
}

TEST(NumericField, StepsAreBoundedAndAReadOnlyFieldDoesNotMove) {
  NumericField f;
  f.SetMinValue(0);
  f.SetMaxValue(10000);
  f.SetIncrement(100);
  // Stepping up from 9950 by 100 would give 10050, which is clamped to 10000. Stepping down then
  // goes from 10000 to 9900, not back to 9950.
  f.SetValue(9950);
  EXPECT_TRUE(f.Step(+1));
  EXPECT_EQ(f.Value(), 10000);
  EXPECT_TRUE(f.Step(-1));
  EXPECT_EQ(f.Value(), 9900);
  f.SetReadOnly(true);
  EXPECT_FALSE(f.Step(+1));
  EXPECT_EQ(f.Value(), 9900);
  // Typed text that does not convert is not stepped from.
  f.SetReadOnly(false);
  // The failed step also records the parse error in lastError.
  f.SetText("x");
  EXPECT_FALSE(f.Step(+1));
  EXPECT_EQ(f.lastError(), E::NotANumber);
  EXPECT_EQ(f.Value(), 9900);
}

TEST(NumericField, KeysOutsideNumbersAreDroppedAndBothSeparatorsTyped) {
  // With comma as the field's separator, a typed dot becomes a comma. Enter, the letter e and
  // non-ASCII letters are dropped, even though the parser accepts text such as 1e3.
  NumericField f(',');
  EXPECT_EQ(f.FilterKey('7'), '7');
  EXPECT_EQ(f.FilterKey('-'), '-');
  EXPECT_EQ(f.FilterKey('.'), ',');
  EXPECT_EQ(f.FilterKey(','), ',');
  EXPECT_EQ(f.FilterKey('\b'), '\b');
  EXPECT_EQ(f.FilterKey('\r'), std::nullopt);
  EXPECT_EQ(f.FilterKey('e'), std::nullopt);
  EXPECT_EQ(f.FilterKey(U'ż'), std::nullopt);
}

// Takes millimetres and a unit index and returns the step in millimetres. The cases show one tenth
// of the shown value's power of ten, for example 250 mm steps by 10 and 7 mm by 0.1. Zero and
// -1000 show that a zero value steps by 0.1 mm and a negative one steps by its magnitude.
TEST(NumericFieldU, TheStepFollowsTheShownValue) {
  struct Case {
    double mm;
    int unit;
    double stepMm;
  } cases[] = {
      {250, 0, 10},    {7, 0, 0.1},     {0.5, 0, 0.01}, {304.8, 1, 25.4},  // 12 in steps by 1 in
      {25.4, 1, 2.54}, {0, 0, 0.1},     {0, 1, 0.1},    {0, 2, 0.1},       // 0 steps by 0.1 mm in any unit
      {1000, 0, 100},  {-1000, 0, 100},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(UnitFieldIncrement(c.mm, c.unit), c.stepMm, 1e-9) << c.mm << " unit " << c.unit;
}

TEST(NumericFieldU, AnInchFieldShowingOneStepsToOnePointOne) {
  // Unit 1 shows inches. 25.4 mm reads as 1, one step adds 0.1 in to give 1.1, and 1.1 × 25.4 =
  // 27.94 mm is held.
  NumericFieldU f;
  f.changeunit(1);
  f.SetValue(25.4);
  EXPECT_EQ(f.Text(), "1");
  f.Step(+1);
  EXPECT_EQ(f.Text(), "1.1");
  EXPECT_NEAR(f.frvalue(), 27.94, 1e-9);
}

TEST(NumericFieldU, SwitchingUnitsKeepsTheLength) {
  NumericFieldU f;
  // Unit 1 shows 254 mm as 10, while Value still returns 254.
  f.SetValue(254);
  f.changeunit(1);
  EXPECT_EQ(f.Text(), "10");
  EXPECT_EQ(f.Value(), 254);

  // Back and forth many times: the held millimetres never drift.
  NumericFieldU g;
  g.SetFormat({FloatFormat::Fixed, 15, 1});
  g.SetValue(1000);
  for (int i = 0; i < 20; ++i) {
    g.changeunit(2);
    g.changeunit(1);
    g.changeunit(0);
  }
  EXPECT_EQ(g.frvalue(), 1000);
  EXPECT_EQ(g.Text(), "1000.000");  // changeunit shows three decimals in millimetres

  // A value typed in the old unit is taken before the switch.
  g.changeunit(1);
  // Typing 2 in inches and switching to unit 0 commits the 2 first, giving 2 × 25.4 = 50.8 mm.
  g.SetText("2");
  g.changeunit(0);
  EXPECT_NEAR(g.frvalue(), 50.8, 1e-9);
}

TEST(NumericFieldU, LeavingTheFieldRewritesItAndRefusesBadText) {
  NumericFieldU f;
  f.SetMinValue(20);
  f.SetMaxValue(3000);
  f.changeunit(1);
  f.SetValue(1000);
  f.SetText("1-2");
  // In inches 1000 mm reads as 39.3700787401575, so rejected text restores that full-precision
  // text. The typed 200 in is then clamped to the 3000 mm maximum.
  EXPECT_EQ(f.Commit(), E::NotANumber);
  EXPECT_EQ(f.frvalue(), 1000);
  EXPECT_EQ(f.Text(), "39.3700787401575");
  f.SetText("200");  // 5080 mm, above the maximum
  EXPECT_EQ(f.Commit(), E::None);
  EXPECT_EQ(f.frvalue(), 3000);
  // A unit outside 0 .. 2 shows 0.
  f.changeunit(7);
  EXPECT_EQ(f.Text(), "0");
}

TEST(NumericFieldU, TheOlderTwinSetsItsDecimalsByUnit) {
  // The second constructor argument makes changeunit also set the decimals, 2 for unit 1 and 3 for
  // unit 2, overriding the format's 0.
  NumericFieldU f('.', true);
  f.SetFormat({FloatFormat::Fixed, 15, 0});
  f.SetValue(254);
  f.changeunit(1);
  EXPECT_EQ(f.Digit(), 2);
  EXPECT_EQ(f.Text(), "10.00");
  f.changeunit(2);
  EXPECT_EQ(f.Digit(), 3);
}

TEST(NumPad, KeysActOnTheNumberBeingKeyed) {
  NumPad pad(',');
  // Minus acts only on an empty pad, so later presses never flip the sign. ClearEntry removes the
  // last character, and Clear empties the pad.
  pad.Press(NumPadKey::Minus);
  pad.Press(NumPadKey::Digit, '5');
  pad.Press(NumPadKey::Separator);
  pad.Press(NumPadKey::Digit, '2');
  EXPECT_EQ(pad.Text(), "-5,2");
  pad.Press(NumPadKey::Minus);
  EXPECT_EQ(pad.Text(), "-5,2");
  pad.Press(NumPadKey::ClearEntry);
  EXPECT_EQ(pad.Text(), "-5,");
  pad.Press(NumPadKey::Clear);
  EXPECT_EQ(pad.Text(), "");
  pad.Press(NumPadKey::ClearEntry);
  EXPECT_EQ(pad.Text(), "");
  pad.Press(NumPadKey::Minus);
  pad.Press(NumPadKey::Minus);
  EXPECT_EQ(pad.Text(), "-");
}

TEST(NumPad, OpensUpAndLeftOfAFieldInTheBottomRightCorner) {
  const ScreenRect screen{0, 0, 1920, 1080};
  // A pad that fits opens at the requested point. Near the bottom-right corner it moves left by
  // its width plus 5 and up by its height less 5, to 1547 and 737, so it stays inside the 1920 by
  // 1080 screen.
  const ScreenRect middle = PlaceNumPad(500, 400, 298, 318, screen);
  EXPECT_EQ(middle.left, 500);
  EXPECT_EQ(middle.top, 400);
  const ScreenRect corner = PlaceNumPad(1850, 1050, 298, 318, screen);
  EXPECT_EQ(corner.left, 1850 - 298 - 5);
  EXPECT_EQ(corner.top, 1050 - 318 + 5);
  EXPECT_LE(corner.right(), screen.right());
  EXPECT_LE(corner.bottom(), screen.bottom());
}

}  // namespace
}  // namespace tresmont
