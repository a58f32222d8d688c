/*
 * Checks that a planned project reports its cutting length in the display unit and an estimated
 * time in minutes. The cases show that time as length over speed, multiplied by the pass count in
 * some work modes, plus 0.03 minutes per figure. Each test sets unit, speed and passes on the
 * shared configuration through Configure before it calls LoadText.
 */
#include <string>

#include "ProjectFixture.h"

namespace tresmont::test {
namespace {

// A 4000 x 2250 mm rectangle: 12.5 m of contour, one figure.
const std::string kRectangle = "SP1;PU0,0;PD160000,0,160000,90000,0,90000,0,0;PU;\n";

class CuttingEstimateTest : public ProjectFixture {
 protected:
  // With plan_ set, LoadText passes the given settings through instead of forcing the unplanned
  // work mode.
  CuttingEstimateTest() { plan_ = true; }
  void Configure(int unit, double speed, double steps = 1) {
    konfig_->radiounit.SetItemIndex(unit);
    konfig_->radiounitClick();
    konfig_->szybkoscObrobki.SetValue(speed);
    konfig_->ilosckrokow.SetValue(steps);
  }
};

TEST_F(CuttingEstimateTest, PlannedRectangleReportsItsContour) {
  Configure(0, 500);
  auto prj = LoadText(kRectangle);
  ASSERT_EQ(prj->FigCount(), 1);
  EXPECT_DOUBLE_EQ(prj->GetCuttingLength(), 12.5);                         // metres
  // 12500 mm at 500 per minute is 25 minutes, plus 0.03 for the one figure.
  EXPECT_DOUBLE_EQ(prj->GetEstimatedCuttingTime(), 12500.0 / 500 + 0.03);  // minutes
}

struct EstimateCase {
  const char* name;
  int mode;
  double skala;
  int unit;
  double speed;
  double steps;
  double lenworkUnits;
  double length;   // in the display unit (metres for mm)
  double minutes;  // for one figure
};

TEST_F(CuttingEstimateTest, LengthAndTimeFollowScaleUnitModeAndSpeed) {
  const EstimateCase cases[] = {
      {"mm at 100 %", 0, 100, 0, 1000, 1, 40000, 1.0, 1.0 + 0.03},
      {"half scale", 0, 50, 0, 1000, 1, 40000, 0.5, 0.5 + 0.03},
      {"inches", 0, 100, 1, 254, 1, 10160, 10.0, 1.0 + 0.03},
      {"feet", 0, 100, 2, 304.8, 1, 12192, 1.0, 1.0 + 0.03},
      // 10.0125 mm scaled by 3 % rounds to 12 units: 0.3 mm.
      {"scaled length is rounded in units", 0, 3, 0, 20, 1, 400.5, 0.0003, 0.015 + 0.03},
      {"rotary counts every pass", 1, 100, 0, 1000, 4, 40000, 4.0, 4.0 + 0.03},
      {"turning counts every pass", 3, 100, 0, 1000, 3, 40000, 3.0, 3.0 + 0.03},
      {"serial counts one pass", 2, 100, 0, 1000, 4, 40000, 1.0, 1.0 + 0.03},
      {"cross cutting gives nothing", 5, 100, 0, 1000, 1, 40000, 0, 0},
  };
  for (const EstimateCase& c : cases) {
    SCOPED_TRACE(c.name);
    Configure(c.unit, c.speed, c.steps);
    ProjectSettings s;
    s.WorkMode = c.mode;
    s.skala = c.skala;
    auto prj = LoadText("SP1;PU0,0;PD4000,0;PU;\n", s);
    ASSERT_EQ(prj->FigCount(), 1);
    // Overwrites the length read from the file, so each case's units alone drive the estimate;
    // 40000 units give 1 m with millimetres, i.e. 40 units per mm.
    prj->total_lenwork = c.lenworkUnits;
    EXPECT_NEAR(prj->GetCuttingLength(), c.length, 1e-9);
    EXPECT_NEAR(prj->GetEstimatedCuttingTime(), c.minutes, 1e-9);
  }
}

TEST_F(CuttingEstimateTest, EveryFigureAddsItsShareJoinsIncluded) {
  Configure(0, 1000);
  auto prj =
      LoadText(kRectangle + "SP1;PU40000,40000;PD80000,40000,80000,60000,40000,60000,40000,40000;PU;\n");
  ASSERT_GT(prj->FigCount(), 2);  // two contours and the join between them
  const double mm = prj->GetCuttingLength() * 1000;
  // Every figure, joins included, adds 0.03 minutes to the length in mm over the speed of 1000.
  EXPECT_NEAR(prj->GetEstimatedCuttingTime(), mm / 1000 + 0.03 * prj->FigCount(), 1e-9);
}

}  // namespace
}  // namespace tresmont::test
