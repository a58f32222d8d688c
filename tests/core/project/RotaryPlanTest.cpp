// The rotary and turning plans: which line is the axis, where the project
// moves, which way the profiles run, their order and what is refused.
#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "project/RotaryPlan.h"

namespace tresmont::test {
namespace {

class RotaryPlanTest : public ProjectFixture {
 protected:
  RotaryPlanTest() { plan_ = true; }

  std::unique_ptr<TMDIChild> Plan(const std::string& hpgl, int mode, int device) {
    ProjectSettings s;
    s.WorkMode = mode;
    s.StolikSwitch = device;
    host_.errors.clear();
    return LoadText(hpgl, s);
  }

  std::vector<std::string> Errors() const {
    std::vector<std::string> keys;
    for (const auto& e : host_.errors) keys.push_back(e.text.section + "/" + e.text.key);
    return keys;
  }
};

TEST_F(RotaryPlanTest, FindsTheAxisEachModeAsks) {
  struct Case {
    const char* name;
    int mode, device;
    std::string hpgl;
    Points axis;  // the axis figure's points after the plan
  } cases[] = {
      // Two horizontal lines: the lower one is the axis, the upper one a profile.
      {"spindle, rotary",
       1,
       0,
       "IN;PU0,400;PD4000,400;PU0,0;PD4000,0;PU800,800;PD2000,1600,3200,800;",
       {{0, 0}, {4000, 0}}},
      {"spindle, turning",
       3,
       0,
       "IN;PU0,400;PD4000,400;PU0,0;PD4000,0;PU800,800;PD2000,1600,3200,800;",
       {{0, 0}, {4000, 0}}},
      {"spindle, serial",
       2,
       0,
       "IN;PU0,400;PD4000,400;PU0,0;PD4000,0;PU800,800;PD2000,1600,3200,800;",
       {{0, 0}, {4000, 0}}},
      // The turntable's rotary plan takes the rightmost vertical line.
      {"table, rotary",
       1,
       1,
       "IN;PU2000,0;PD2000,4000;PU4000,400;PD4000,3000;PU800,800;PD1600,1600;",
       {{0, 0}, {0, 2600}}},
      // Turning on the turntable takes the lowest vertical line.
      {"table, turning",
       3,
       1,
       "IN;PU2000,0;PD2000,4000;PU4000,400;PD4000,3000;PU800,800;PD1600,1600;",
       {{0, 0}, {0, 4000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prj = Plan(c.hpgl, c.mode, c.device);
    ASSERT_EQ(outcome_, LoadOutcome::Loaded);
    ASSERT_GE(prj->os, 0);
    EXPECT_FALSE(prj->Fig(prj->os).profil);
    EXPECT_EQ(prj->Fig(prj->os).p, c.axis);
    int profiles = 0;
    for (int i = 0; i < prj->FigCount(); ++i) profiles += prj->Fig(i).profil;
    EXPECT_EQ(profiles, prj->FigCount() - 1);
    EXPECT_TRUE(prj->polaczony);
    EXPECT_EQ(c.device == 0, prj->os_pozioma);
    EXPECT_EQ(c.device == 1, prj->os_pionowa);
  }
}

TEST_F(RotaryPlanTest, RefusesADrawingWithoutAxisOrProfile) {
  struct Case {
    const char* name;
    int mode, device;
    std::string hpgl;
    const char* key;
  } cases[] = {
      {"spindle without a horizontal line", 1, 0, "IN;PU0,0;PD0,4000;PU800,800;PD1600,1600;",
       "Project_window/projektBrakOsiObrotuPozProsta"},
      {"table without a vertical line", 1, 1, "IN;PU0,0;PD4000,0;PU800,800;PD1600,1600;",
       "Project_window/projektBrakOsiObrotuPionProsta"},
      {"turning on the table without a vertical line", 3, 1, "IN;PU0,0;PD4000,0;PU800,800;PD1600,1600;",
       "Project_window/projektBrakOsiObrotu"},
      {"rotary plan without a rotation device", 1, 2, "IN;PU0,0;PD4000,0;PU800,800;PD1600,1600;",
       "Project_window/BrakSposobuMocowaniaMaterialu"},
      {"only the axis", 1, 0, "IN;PU0,0;PD4000,0;", "Project_window/projektBrakProfilu"},
      // A line of three points is a profile, not an axis.
      {"a three-point horizontal line", 3, 0, "IN;PU0,0;PD2000,0,4000,0;PU800,800;PD1600,1600;",
       "Project_window/projektBrakOsiObrotuPozProsta"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prj = Plan(c.hpgl, c.mode, c.device);
    EXPECT_EQ(outcome_, LoadOutcome::NoRotationAxis);
    EXPECT_EQ(Errors(), std::vector<std::string>{c.key});
    EXPECT_FALSE(prj->polaczony);
  }
}

TEST_F(RotaryPlanTest, MovesTheProjectToTheAxisAndNotesWhichSideItLies) {
  // The axis 10 mm up, from x 5 mm; the profile above it.
  auto above = Plan("IN;PU200,400;PD4200,400;PU1000,800;PD2000,1600,3000,800;", 1, 0);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  const tfigura& profile = above->Fig(above->os == 0 ? 1 : 0);
  EXPECT_EQ(profile.p, (Points{{800, 400}, {1800, 1200}, {2800, 400}}));
  EXPECT_EQ(above->pp, (TPoint{0, 0}));
  EXPECT_EQ(above->pk, (TPoint{4000, 1200}));
  EXPECT_EQ(above->size_y, 1200);
  EXPECT_FALSE(above->os_ponad);
  // Segment lengths of the profile only, not of the axis.
  EXPECT_NEAR(above->total_lenwork, 2 * std::hypot(1000.0, 800.0), 1e-9);

  auto below = Plan("IN;PU200,2000;PD4200,2000;PU1000,800;PD2000,1600,3000,800;", 1, 0);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  EXPECT_TRUE(below->os_ponad);
  EXPECT_EQ(below->pp.Y, -1200);
  EXPECT_EQ(below->pk.Y, 0);
}

TEST_F(RotaryPlanTest, DirectsEveryProfileTowardLargerX) {
  // Drawn right to left, the profile is cut left to right.
  auto prj = Plan("IN;PU0,0;PD4000,0;PU3000,800;PD2000,1600,1000,800;", 1, 0);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  const tfigura& profile = prj->Fig(1 - prj->os);
  EXPECT_EQ(profile.p.front(), (TPoint{1000, 800}));
  EXPECT_EQ(profile.p.back(), (TPoint{3000, 800}));

  // Turning on the spindle cuts an upright profile down toward the axis.
  auto upright = Plan("IN;PU0,0;PD4000,0;PU2000,400;PD2000,1600;", 3, 0);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  const tfigura& up = upright->Fig(1 - upright->os);
  EXPECT_EQ(up.p, (Points{{2000, 1600}, {2000, 400}}));
}

TEST_F(RotaryPlanTest, TurningOnTheSpindleWarnsOfAProfileBelowTheAxisAndStillPlans) {
  auto prj = Plan("IN;PU0,800;PD4000,800;PU400,400;PD2000,1600,3600,1200;", 3, 0);
  EXPECT_EQ(outcome_, LoadOutcome::Loaded);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Project_window/osMaBycPonizejProfilu"});
  EXPECT_TRUE(prj->polaczony);
  EXPECT_EQ(prj->pp, (TPoint{0, -400}));
}

TEST_F(RotaryPlanTest, TurningKeepsTheFileOrderOfItsProfiles) {
  auto prj = Plan("IN;PU0,0;PD4000,0;PU400,400;PD800,800;PU1200,400;PD1600,800;PU2000,400;PD2400,800;", 3, 0);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  std::vector<int32_t> order, firstX;
  for (int i = 0; i < prj->FigCount(); ++i) {
    order.push_back(prj->Fig(i).kolejnosc);
    if (prj->Fig(i).profil) firstX.push_back(prj->Fig(i).p.front().X);
  }
  EXPECT_EQ(order, (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(firstX, (std::vector<int32_t>{400, 1200, 2000}));
}

TEST_F(RotaryPlanTest, TurningNumbersAFigureAfterThoseLyingOverIt) {
  auto prj = Plan("IN;PU0,0;PD4000,0;PU400,400;PD800,800;PU1200,400;PD1600,800;", 3, 0);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  // The last profile lies over the first: it is cut first.
  prj->Fig(2).jestponad = 1;
  const int32_t over = prj->Fig(2).p.front().X;
  prj->sortuj_toczenie();
  EXPECT_EQ(prj->Fig(0).kolejnosc, 1);
  EXPECT_EQ(prj->Fig(1).p.front().X, over);
  EXPECT_EQ(prj->Fig(prj->os).profil, false);
}

}  // namespace
}  // namespace tresmont::test
