#include <algorithm>

#include "ProjectFixture.h"
#include "project/ProjectView.h"

namespace tresmont::test {
namespace {

class ProjectViewTest : public ProjectFixture {};

TEST_F(ProjectViewTest, FitsTheBoxIntoTheAreaWithYUpward) {
  // 1000 x 500 units from (200, 100).
  auto prj = LoadText("SP1;PU200,100;PD1200,100,1200,600,200,600,200,100;PU;");
  // Area 1001 x 1001 pixels: the width decides, one pixel per unit.
  const ProjectView v = MakeProjectView(*prj, {1021, 1031, 10});
  ASSERT_TRUE(v.drawable);
  EXPECT_DOUBLE_EQ(v.scale, 1001.0 / 1001.0);
  EXPECT_EQ(v.ScreenX(200), 7);
  EXPECT_EQ(v.ScreenY(100), 1031 - 10 - 7);
  EXPECT_EQ(v.ScreenX(1200), 1007);
  EXPECT_EQ(v.ScreenY(600), 1014 - 500);
  // A low window: the height decides.
  const ProjectView low = MakeProjectView(*prj, {2000, 271, 10});
  EXPECT_DOUBLE_EQ(low.scale, 241.0 / 501.0);
}

TEST_F(ProjectViewTest, FlatProjectDrawsNothingAndSelectsNothing) {
  auto prj = LoadText("SP1;PU0,100;PD1000,100;PU;SP1;PU0,100;PD3000,100;PU;");
  ASSERT_EQ(prj->size_y, 0);
  const ProjectView v = MakeProjectView(*prj, {800, 600, 20});
  EXPECT_FALSE(v.drawable);
  EXPECT_EQ(FigureAt(*prj, v, 7, 600 - 20 - 7), -1);
}

TEST_F(ProjectViewTest, TurningWithARotaryDeviceFitsTheMaterialRadius) {
  plan_ = true;  // the fit depends on the real work mode
  ProjectSettings s;
  s.WorkMode = 3;
  s.StolikSwitch = 1;
  s.Srednicamaterialu = 100;  // radius 50 mm = 2000 units
  auto prj = LoadText("SP1;PU0,0;PD4000,0,4000,400,0,0;PU;", s);
  const ProjectView v = MakeProjectView(*prj, {8021, 2031, 10});
  EXPECT_DOUBLE_EQ(v.scale, 2001.0 / 2001.0);  // the radius decides
  s.StolikSwitch = 2;
  auto plain = LoadText("SP1;PU0,0;PD4000,0,4000,400,0,0;PU;", s);
  EXPECT_DOUBLE_EQ(MakeProjectView(*plain, {8021, 2031, 10}).scale, 8001.0 / 4001.0);  // the width decides
}

TEST_F(ProjectViewTest, PensFollowWorkModeAndState) {
  // closed green square, open red line, closed yellow square
  const std::string text =
      "SP4;PU0,0;PD400,0,400,400,0,0;PU;SP3;PU1000,0;PD1400,0;PU;SP6;PU2000,0;PD2400,0,2400,400,2000,0;PU;";
  struct Case {
    int mode, stolik;
    bool planned;  // every figure joined into the plan (stat 0)
    std::vector<FigurePen> pens;
  };
  using P = FigurePen;
  plan_ = true;  // the pens depend on the real work mode
  const Case cases[] = {
      {0, 0, false, {P::Red, P::Red, P::Red}},       {0, 0, true, {P::Black, P::Blue, P::Black}},
      {5, 0, true, {P::Black, P::Blue, P::Black}},   {3, 2, false, {P::Black, P::Blue, P::Black}},
      {4, 0, false, {P::Green, P::Red, P::Yellow}},  {1, 0, false, {P::Green, P::Black, P::Black}},
      {3, 0, false, {P::Green, P::Black, P::Black}},
  };
  for (const Case& c : cases) {
    ProjectSettings s;
    s.WorkMode = c.mode;
    s.StolikSwitch = c.stolik;
    auto prj = LoadText(text, s);
    // The drawing's own figures, left to right, joined into a plan or not
    // as the case says (whatever plan the load built).
    auto& f = prj->fig;
    f.erase(std::remove_if(f.begin(), f.end(), [](const auto& x) { return !x->orginal; }), f.end());
    std::sort(f.begin(), f.end(), [](const auto& a, const auto& b) { return a->fig_pp.X < b->fig_pp.X; });
    ASSERT_EQ(prj->FigCount(), 3);
    prj->os = 0;
    for (int i = 0; i < 3; ++i) prj->Fig(i).stat = c.planned ? 0 : 1;
    std::vector<FigurePen> got;
    for (int i = 0; i < 3; ++i) got.push_back(PenOf(*prj, i));
    EXPECT_EQ(got, c.pens) << "mode " << c.mode;
    prj->Zaznacz(1);
    EXPECT_EQ(PenOf(*prj, 1), P::White);
  }
}

TEST_F(ProjectViewTest, ClickSelectsTheLastFigureWithinThreePixels) {
  // Two overlapping lines (the second shorter) and one apart, one unit per pixel.
  auto prj = LoadText("SP1;PU0,0;PD1000,0;PU;SP2;PU100,0;PD900,0;PU;SP1;PU0,500;PD1000,1000;PU;");
  ASSERT_EQ(prj->FigCount(), 3);
  const ProjectView v = MakeProjectView(*prj, {1021, 1031, 10});
  const int y0 = v.ScreenY(0);
  EXPECT_EQ(FigureAt(*prj, v, 500, y0), 1);
  EXPECT_EQ(FigureAt(*prj, v, 500, y0 - 2), 1);
  EXPECT_EQ(FigureAt(*prj, v, 500, y0 - 3), -1);
  EXPECT_EQ(FigureAt(*prj, v, 1009, y0), 0);  // 2 pixels past the longer line's end
  EXPECT_EQ(FigureAt(*prj, v, v.ScreenX(500), v.ScreenY(750)), 2);
  EXPECT_EQ(FigureAt(*prj, v, 500, v.ScreenY(300)), -1);
}

TEST(PointList, MillimetresWithTwoDecimalsOfSevenDigits) {
  tfigura f;
  f.p = {{0, 0}, {41, -3}, {493827160, 1}};
  EXPECT_EQ(PointListText(f),
            "[mm]\r\n\r\np0:(0.00 ; 0.00)\r\np1:(1.02 ; -0.07)\r\np2:(1.234568E+007 ; 0.03)");
  struct Case {
    double v;
    const char* text;
  };
  for (const Case& c : {Case{123456.78, "123456.80"}, Case{-0.005, "-0.01"}, Case{1234.5678, "1234.57"},
                        Case{9999999.5, "1.000000E+007"}})
    EXPECT_EQ(FormatMm(c.v), c.text) << c.v;
}

}  // namespace
}  // namespace tresmont::test
