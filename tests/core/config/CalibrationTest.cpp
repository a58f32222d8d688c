// The calibration dialog's figures: commanded distances from the travels,
// factors from the distances, what may be stored.
#include <gtest/gtest.h>

#include <cmath>

#include "config/dlgCalibrationCalc.h"

namespace tresmont {
namespace {

// Each case is travel in mm, unit and expected distance: in unit 1, 800 / 25.4 = 31.49 truncates
// to 31 and 4800 mm (188.98) stops at the cap of 40; in unit 2, 800 / 304.8 = 2.62 gives 2 and
// 5000 mm stops at 3; unit 0 caps at 1000.
TEST(Calibration, CommandedDistanceIsTheTravelInTheUnitTruncatedAndCapped) {
  struct Case {
    double travelMm;
    int unit;
    double commanded;
  } cases[] = {
      {4800, 0, 1000}, {4800, 1, 40}, {800, 1, 31}, {800, 2, 2}, {5000, 2, 3}, {500, 0, 500}, {360, 0, 360},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TCalibration::CommandedDistance(c.travelMm, c.unit), c.commanded)
        << c.travelMm << " unit " << c.unit;
}

// Measured 39.9 over commanded 40 gives 0.9975; a zero or empty value on either side gives 1
// instead of a division.
TEST(Calibration, FactorIsMeasuredOverCommandedOrOneWithoutBoth) {
  struct Case {
    std::optional<double> commanded, measured;
    double factor;
  } cases[] = {
      {1000, 1002.5, 1.0025}, {40, 39.9, 39.9 / 40},     {0, 1000, 1.0},
      {1000, 0, 1.0},         {std::nullopt, 1000, 1.0}, {1000, std::nullopt, 1.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TCalibration::Factor(c.commanded, c.measured), c.factor);
}

TEST(Calibration, OpensShowingTheFactorsInForce) {
  TCalibration cal;
  // In unit 0 both travels cap at 1000, and each measured distance is factor times commanded: 0.98
  // × 1000 = 980.
  cal.Activate({0.98f, 1.01f, 1.5f}, {4800, 2400, 360}, 0);
  EXPECT_EQ(cal.Given(kCalibX), 1000);
  EXPECT_EQ(cal.Given(kCalibY), 1000);
  EXPECT_EQ(cal.Measured(kCalibX), 980.00);
  EXPECT_EQ(cal.Measured(kCalibY), 1010.00);
  EXPECT_FLOAT_EQ(cal.Factors()[kCalibX], 0.98f);
  EXPECT_FLOAT_EQ(cal.Factors()[kCalibY], 1.01f);
  // The hidden Z column carries its factor through.
  EXPECT_FLOAT_EQ(cal.Factors()[kCalibZ], 1.5f);

  // Typed distances recompute at once, and a later opening keeps them.
  cal.SetMeasured(kCalibX, 1002.5);
  EXPECT_FLOAT_EQ(cal.Factors()[kCalibX], 1.0025f);
  // Activating again with factors of one keeps the typed distance and its factor.
  cal.Activate({1, 1, 1}, {4800, 2400, 360}, 0);
  EXPECT_EQ(cal.Measured(kCalibX), 1002.5);
  EXPECT_FLOAT_EQ(cal.Factors()[kCalibX], 1.0025f);
}

TEST(Calibration, StoringNeedsEveryFieldAndStorableFactors) {
  auto opened = [] {
    TCalibration cal;
    cal.Activate({1, 1, 1}, {4800, 2400, 360}, 0);
    return cal;
  };
  {
    TCalibration cal = opened();
    EXPECT_TRUE(cal.CheckStore().ok);
  }
  {
    // The first empty field in the order measured X, Y, Z, commanded X, Y, Z.
    TCalibration cal = opened();
    // Two fields are emptied, but the report names measured Z because measured fields come first
    // in the check order.
    cal.SetGiven(kCalibX, std::nullopt);
    cal.SetMeasured(kCalibZ, std::nullopt);
    const auto check = cal.CheckStore();
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(check.empty, CalibrationField::MeasuredZ);
  }
  struct Bad {
    double commanded, measured;
  } bad[] = {{1000, -1000}, {-1000, 5}, {1e-30, 1e30}};
  for (const auto& b : bad) {
    TCalibration cal = opened();
    cal.SetGiven(kCalibY, b.commanded);
    cal.SetMeasured(kCalibY, b.measured);
    const auto check = cal.CheckStore();
    EXPECT_FALSE(check.ok) << b.commanded << " " << b.measured;
    EXPECT_EQ(check.invalid, kCalibY);
  }
}

TEST(Calibration, ResetGivesOneOnEveryAxisAndMeasuredFollows) {
  TCalibration cal;
  // Unit 1 makes commanded X 40; after the reset each measured distance equals its commanded one.
  cal.Activate({0.98f, 1.01f, 1.2f}, {4800, 2400, 360}, 1);
  EXPECT_EQ(cal.Given(kCalibX), 40);
  cal.Reset();
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(cal.Factors()[a], 1.0f);
    EXPECT_EQ(cal.Measured(CalibrationAxis(a)), cal.Given(CalibrationAxis(a)));
  }
}

}  // namespace
}  // namespace tresmont
