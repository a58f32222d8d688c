// The profile bender: notches as wide as each corner's turn needs, spaced by
// the profile's segment lengths; the profiles it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "../project/ProjectFixture.h"
#include "generators/Zaginacz.h"
#include "geometry/Units.h"

namespace tresmont {
namespace {

using Points = std::vector<TPoint>;

TEST(Zaginacz, NotchesFollowTheCornersAndTheSegmentLengths) {
  struct Case {
    const char* what;
    Points profile;
    double depthMm;
    Points expected;
    bool overlap;
  };
  const double tan22 = std::tan(std::numbers::pi / 8);
  const int32_t h45 = Round(tan22 * 400);  // 45 degree turn, 10 mm deep
  const Case cases[] = {
      // An arch of three 100 mm sides, right angles, 20 mm deep: 40 mm wide notches.
      {"right angles",
       {{0, 0}, {0, 4000}, {4000, 4000}, {4000, 0}},
       20,
       {{0, 800}, {3200, 800}, {4000, 0}, {4800, 800}, {7200, 800}, {8000, 0}, {8800, 800}, {12000, 800}},
       false},
      {"the same drawn right to left",
       {{4000, 0}, {4000, 4000}, {0, 4000}, {0, 0}},
       20,
       {{0, 800}, {3200, 800}, {4000, 0}, {4800, 800}, {7200, 800}, {8000, 0}, {8800, 800}, {12000, 800}},
       false},
      {"three points: one notch",
       {{0, 0}, {3000, 3000}, {6000, 0}},
       10,
       {{0, 400},
        {Round(3000 * std::sqrt(2.0)) - 400, 400},
        {Round(3000 * std::sqrt(2.0)), 0},
        {Round(3000 * std::sqrt(2.0)) + 400, 400},
        {2 * Round(3000 * std::sqrt(2.0)), 400}},
       false},
      {"straight on: a notch of no width",
       {{0, 0}, {2000, 0}, {5000, 0}},
       10,
       {{0, 400}, {2000, 400}, {2000, 0}, {2000, 400}, {5000, 400}},
       false},
      {"45 degrees, segments of unequal length",
       {{0, 0}, {1000, 0}, {3000, -2000}},
       10,
       {{0, 400},
        {1000 - h45, 400},
        {1000, 0},
        {1000 + h45, 400},
        {1000 + Round(2000 * std::sqrt(2.0)), 400}},
       false},
      // 30 mm deep on 50 mm sides: 60 mm notches 50 mm apart reach into each other.
      {"notches overlap",
       {{0, 0}, {0, 2000}, {2000, 2000}, {2000, 0}},
       30,
       {{0, 1200}, {800, 1200}, {2000, 0}, {3200, 1200}, {2800, 1200}, {4000, 0}, {5200, 1200}, {6000, 1200}},
       true},
      // One notch wider than the first segment runs past the strip's start.
      {"notch past the start",
       {{0, 0}, {0, 500}, {3000, 500}},
       20,
       {{0, 800}, {-300, 800}, {500, 0}, {1300, 800}, {3500, 800}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(CheckProfilePoints(c.profile, c.depthMm), ProfileCheck::Ok);
    const NotchingPath path = MakeNotchingPath(c.profile, MmNaJednostki(c.depthMm));
    EXPECT_EQ(path.points, c.expected);
    EXPECT_EQ(path.bladPrzebiegu, c.overlap);
  }
}

TEST(Zaginacz, ProfilesTurningTheWrongWayOrTooSharplyAreRefused) {
  struct Case {
    const char* what;
    Points profile;
    double depthMm;
    ProfileCheck expected;
  };
  const Case cases[] = {
      {"valley drawn left to right",
       {{0, 4000}, {0, 0}, {4000, 0}, {4000, 4000}},
       20,
       ProfileCheck::niedozwolonaWypuklosc},
      {"valley drawn right to left",
       {{4000, 4000}, {4000, 0}, {0, 0}, {0, 4000}},
       20,
       ProfileCheck::niedozwolonaWypuklosc},
      {"one corner of each kind",
       {{0, 0}, {0, 4000}, {4000, 4000}, {4000, 8000}, {8000, 8000}},
       20,
       ProfileCheck::niedozwolonaWypuklosc},
      // Back along itself: a notch as wide as the whole strip cannot be cut.
      // Turning the right way, yet back along itself: a notch wider than the
      // whole strip cannot be cut (and its width would not fit the coordinates).
      {"reversal", {{0, 0}, {4000, 0}, {1, 0}}, 20, ProfileCheck::niedozwolonaWypuklosc},
      {"near reversal", {{0, 0}, {4000, 0}, {0, 1}}, 20, ProfileCheck::niedozwolonaWypuklosc},
      {"sharp but narrower than the strip", {{0, 0}, {4000, 0}, {0, 2000}}, 20, ProfileCheck::Ok},
      {"no depth", {{0, 0}, {0, 4000}, {4000, 4000}}, 0, ProfileCheck::NoInput},
      {"negative depth", {{0, 0}, {0, 4000}, {4000, 4000}}, -5, ProfileCheck::NoInput},
      {"not a number", {{0, 0}, {0, 4000}, {4000, 4000}}, std::nan(""), ProfileCheck::NoInput},
      {"two points", {{0, 0}, {4000, 4000}}, 20, ProfileCheck::NoInput},
      {"beyond the coordinates",
       {{-2'000'000'000, 0}, {0, 2'000'000'000}, {2'000'000'000, 0}},
       20,
       ProfileCheck::TooLarge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CheckProfilePoints(c.profile, c.depthMm), c.expected);
  }
}

class ZaginaczProject : public test::ProjectFixture {};

TEST_F(ZaginaczProject, OnlyOneOpenLineIsAProfile) {
  struct Case {
    const char* what;
    const char* hpgl;
    ProfileCheck expected;
  };
  const Case cases[] = {
      {"open arch", "IN;PU0,0;PD0,4000,4000,4000,4000,0;PU;", ProfileCheck::Ok},
      {"closed contour", "IN;PU0,0;PD0,4000,4000,4000,4000,0,0,0;PU;", ProfileCheck::NotOneLine},
      {"two lines", "IN;PU0,0;PD0,4000,4000,4000;PU9000,0;PD9000,4000,12000,4000;PU;",
       ProfileCheck::NotOneLine},
      {"closed before the turn check", "IN;PU0,4000;PD0,0,4000,0,4000,4000,0,4000;PU;",
       ProfileCheck::NotOneLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prj = LoadText(c.hpgl);
    ASSERT_EQ(outcome_, LoadOutcome::Loaded);
    EXPECT_EQ(CheckProfile(*prj, 20), c.expected);
  }

  // The path as a project: one open figure that reads back from HPGL as it is held.
  auto prj = LoadText(cases[0].hpgl);
  TMDIChild notches(*konfig_, host_);
  AddNotchingPath(MakeNotchingPath(ProfileOf(*prj), MmNaJednostki(20)), notches);
  ASSERT_EQ(notches.FigCount(), 1);
  EXPECT_EQ(notches.Fig(0).typ, 0);
  EXPECT_EQ(notches.size_x, 12000);
  EXPECT_EQ(notches.size_y, 800);
  ASSERT_FALSE(notches.ZapiszHpgl(dir_ / "notches.plt"));
  TMDIChild back(*konfig_, host_);
  back.ImportFileType = kFileHpgl;
  ASSERT_EQ(back.Load(dir_ / "notches.plt", 255, Unplanned()), LoadOutcome::Loaded);
  EXPECT_EQ(PointLists(back), PointLists(notches));
}

}  // namespace
}  // namespace tresmont
