#include <cmath>
#include <numbers>

#include "CutPathFixture.h"
#include "ProjectFixture.h"
#include "app/Clock.h"
#include "geometry/matma.h"
#include "project/CutPlanner.h"

namespace tresmont::test {
namespace {

class CutPlanTest : public ProjectFixture {
 protected:
  CutPlanTest() { plan_ = true; }
  // Every figure but the start one has a parent whose from vertex exists,
  // and following parents reaches the start figure.
  static void ExpectTree(const TMDIChild& prj) {
    for (int i = 0; i < prj.FigCount(); ++i) {
      const tfigura& f = prj.Fig(i);
      EXPECT_EQ(f.stat, 0) << "figure " << i;
      if (i == prj.fig_start) continue;
      ASSERT_GE(f.z, 0) << "figure " << i;
      ASSERT_LT(f.z, prj.FigCount());
      EXPECT_LT(size_t(f.from), prj.Fig(f.z).p.size());
      EXPECT_LT(size_t(f.entry), f.p.size());
      int k = i, steps = 0;
      while (k != prj.fig_start && steps++ <= prj.FigCount()) k = prj.Fig(k).z;
      EXPECT_EQ(k, prj.fig_start) << "figure " << i << " is not reached from the start";
    }
  }
  static bool IsJoin(const tfigura& f) { return !f.orginal && f.pen == 3 && f.p.size() == 2; }
};

TEST_F(CutPlanTest, SingleRectangleIsItsOwnOutline) {
  auto prj = LoadText(Poly({{1000, 0}, {1000, 500}, {0, 500}, {0, 0}, {1000, 0}}));
  ASSERT_EQ(prj->FigCount(), 1);
  EXPECT_TRUE(prj->jest_obrys);
  EXPECT_FALSE(prj->obrys_dodany_aut);
  EXPECT_EQ(prj->fig_start, 0);
  EXPECT_EQ(prj->Fig(0).entry, 3);  // the vertex at the project's lower-left corner
  EXPECT_FALSE(prj->polaczony);     // nothing to join: the plan is complete by itself
  EXPECT_EQ(prj->dsx_z_lewej, 0);
  EXPECT_EQ(prj->dsx_z_prawej, 1000);
  EXPECT_DOUBLE_EQ(prj->total_lenwork, 3000);
}

TEST_F(CutPlanTest, TwoCirclesWithoutFrameGetStubFirstJoinAndGlobalJoin) {
  auto prj = LoadText(Poly(Circle(6000, 2000, 1000)) + Poly(Circle(2000, 2000, 1000)));
  ASSERT_EQ(prj->FigCount(), 5);
  const tfigura& stub = prj->Fig(2);
  EXPECT_EQ(prj->fig_start, 2);
  EXPECT_EQ(stub.pen, 3);
  EXPECT_EQ(stub.p, (Points{prj->pp, prj->pp}));
  // The first join leaves the stub at pp and enters the nearer circle (1).
  const tfigura& first = prj->Fig(3);
  ASSERT_TRUE(IsJoin(first));
  EXPECT_EQ(first.z, 2);
  EXPECT_EQ(first.p[0], prj->pp);
  EXPECT_EQ(prj->Fig(1).z, 3);
  EXPECT_EQ(first.p[1], prj->Fig(1).p[size_t(prj->Fig(1).entry)]);
  // The far circle is joined from the near one.
  const tfigura& global = prj->Fig(4);
  ASSERT_TRUE(IsJoin(global));
  EXPECT_EQ(global.z, 1);
  EXPECT_EQ(prj->Fig(0).z, 4);
  EXPECT_EQ(prj->Fig(0).from, 1);
  EXPECT_TRUE(prj->polaczony);
  EXPECT_FALSE(prj->obrys_dodany_aut);
  ExpectTree(*prj);
  double sum = 0;
  for (int i = 0; i < prj->FigCount(); ++i)
    for (size_t k = 1; k < prj->Fig(i).p.size(); ++k)
      sum += Odleglosc(prj->Fig(i).p[k - 1], prj->Fig(i).p[k]);
  EXPECT_DOUBLE_EQ(prj->total_lenwork, sum);
}

TEST_F(CutPlanTest, AddFrameLiesTenMillimetresOutside) {
  konfig_->AddFrame.SetChecked(true);
  auto prj = LoadText(Poly(Circle(6000, 2000, 1000)) + Poly(Circle(2000, 2000, 1000)));
  ASSERT_EQ(prj->FigCount(), 5);
  const tfigura& frame = prj->Fig(2);
  EXPECT_EQ(prj->fig_start, 2);
  EXPECT_EQ(frame.pen, 1);
  EXPECT_EQ(frame.typ, 1);
  EXPECT_EQ(frame.p, (Points{{600, 600}, {7400, 600}, {7400, 3400}, {600, 3400}, {600, 600}}));
  EXPECT_EQ(prj->pp, (TPoint{600, 600}));
  EXPECT_EQ(prj->pk, (TPoint{7400, 3400}));
  EXPECT_EQ(prj->size_x, 6800);  // 6000 + 2 x 400
  EXPECT_EQ(prj->size_y, 2800);
  EXPECT_TRUE(prj->obrys_dodany_aut);
  EXPECT_TRUE(prj->jest_obrys);
  // The frame is left only once, by the first join; the circles are
  // joined to each other.
  int fromFrame = 0;
  for (int i = 0; i < prj->FigCount(); ++i) fromFrame += i != 2 && prj->Fig(i).z == 2;
  EXPECT_EQ(fromFrame, 1);
  EXPECT_TRUE(prj->polaczony);
  ExpectTree(*prj);
}

TEST_F(CutPlanTest, RingIsJoinedInsideItsContainer) {
  // Outer circle 0 holds circle 1; a square lies outside, nearer to the
  // inner circle's left side than anything else is.
  auto prj =
      LoadText(Poly(Circle(5000, 5000, 2000)) + Poly(Circle(5000, 5000, 1000)) + Poly(Square(0, 4500, 1000)));
  EXPECT_EQ(prj->Fig(1).lezy_w, 0);
  EXPECT_EQ(prj->Fig(1).poziom, prj->Fig(0).poziom + 1);
  const tfigura& in = prj->Fig(1);
  ASSERT_GE(in.z, 0);
  ASSERT_TRUE(IsJoin(prj->Fig(in.z)));
  EXPECT_EQ(prj->Fig(in.z).z, 0);
  EXPECT_EQ(prj->Fig(in.z).lezy_w, 0);
  EXPECT_TRUE(prj->polaczony);
  ExpectTree(*prj);
}

TEST_F(CutPlanTest, LeadInLineStartsThePlanWithoutJoins) {
  const Points contour = {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 250}, {0, 0}};
  auto prj = LoadText(Poly(contour) + Poly({{-500, 250}, {0, 250}}));
  ASSERT_EQ(prj->FigCount(), 2);
  EXPECT_EQ(prj->fig_start, 1);
  EXPECT_EQ(prj->Fig(1).entry, 0);  // the free end
  EXPECT_EQ(prj->Fig(0).z, 1);
  EXPECT_EQ(prj->Fig(0).from, 1);
  EXPECT_EQ(prj->Fig(0).p[size_t(prj->Fig(0).entry)], (TPoint{0, 250}));
  EXPECT_EQ(prj->dsx_z_lewej, 0);
  EXPECT_EQ(prj->dsy_ponizej, 250);
}

TEST_F(CutPlanTest, CrossingJoinStepsBackUntilItCrossesNeither) {
  // A C-shaped contour whose notch corner is nearest to the square on its
  // left; the straight way there passes through the contour's wall.
  const Points c = {{0, 0},       {3000, 0},    {3000, 1200}, {600, 1200}, {600, 1800},
                    {3000, 1800}, {3000, 3000}, {0, 3000},    {0, 0}};
  auto prj = LoadText(Poly(c) + Poly(Square(-700, 1400, 200)));
  ASSERT_TRUE(prj->polaczony);
  ExpectTree(*prj);
  const tfigura& sq = prj->Fig(1);
  const tfigura& join = prj->Fig(sq.z);
  ASSERT_TRUE(IsJoin(join));
  ASSERT_EQ(join.z, 0);
  EXPECT_NE(join.from, 3);  // not the notch corner behind the wall
  EXPECT_EQ(EdgeCrossings(prj->Fig(0), join.from, join.p[1], join.p[0], false), 0);
  EXPECT_EQ(EdgeCrossings(sq, sq.entry, join.p[1], join.p[0], false), 0);
}

TEST_F(CutPlanTest, KeyPressStopsTheJoins) {
  std::string text;
  for (int i = 0; i < 30; ++i) text += Poly(Circle(1000 + (i % 6) * 3000, 1000 + (i / 6) * 3000, 1000, 12));
  ScriptedEventPump pump;
  pump.PressKey();
  auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
  prj->ImportFileType = kFileHpgl;
  prj->pump = &pump;
  ASSERT_EQ(prj->Load(Write("many.plt", text), 255, ProjectSettings{}), LoadOutcome::Loaded);
  EXPECT_FALSE(prj->polaczony);
  int unjoined = 0;
  for (int i = 0; i < prj->FigCount(); ++i) unjoined += prj->Fig(i).stat != 0;
  EXPECT_GT(unjoined, 20);
  EXPECT_FALSE(host_.busy);
  // Without the key the same project is planned to the end.
  auto full = LoadText(text);
  EXPECT_TRUE(full->polaczony);
  ExpectTree(*full);
}

TEST_F(CutPlanTest, EqualCostTiesGoToTheEarlierFigure) {
  // Two squares at the same distance from pp; the first listed wins.
  const std::string a = Poly(Square(1000, 0, 100)), b = Poly(Square(0, 1000, 100));
  for (const auto& [text, winner] : {std::pair{a + b, 0}, std::pair{b + a, 0}}) {
    auto prj = LoadText(text);
    ASSERT_EQ(prj->FigCount(), 5);
    const tfigura& first = prj->Fig(3);
    ASSERT_TRUE(IsJoin(first));
    EXPECT_EQ(prj->Fig(winner).z, 3);
    EXPECT_EQ(prj->Fig(1 - winner).z, 4);
  }
}

TEST_F(CutPlanTest, UnjoinableFiguresStopThePlanAndAreCounted) {
  // A lead-in line inside a contour touches an inner square: every joined
  // figure is deeper than the container, so no join can reach it.
  const Points outer = {{0, 0}, {5000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}, {0, 0}};
  auto prj =
      LoadText(Poly(outer) +
               Poly({{4000, 4000}, {6000, 4000}, {6000, 6000}, {4000, 6000}, {4000, 5000}, {4000, 4000}}) +
               Poly({{2000, 5000}, {4000, 5000}}));
  ASSERT_EQ(prj->FigCount(), 3);
  EXPECT_EQ(prj->fig_start, 2);
  EXPECT_FALSE(prj->polaczony);
  EXPECT_NE(prj->Fig(0).stat, 0);
  EXPECT_EQ(prj->niepolaczone, 1);
  EXPECT_EQ(prj->StatusBarText, "Project_window/figuryNiepolaczone1");
  EXPECT_FALSE(host_.busy);
}

}  // namespace
}  // namespace tresmont::test

namespace tresmont::test {
namespace {

// A pentagram hides each of its tips from its centre behind another edge,
// so no join from the centre clears it: the stepping back gives up after
// every pair and takes the pair with the fewest crossings.
TEST_F(CutPlanTest, JoinWithoutAClearPairTakesTheFewestCrossings) {
  Points star;
  for (int i = 0; i <= 5; ++i) {
    const double a = std::numbers::pi / 2 + 2 * std::numbers::pi * ((2 * i) % 5) / 5;
    star.push_back(
        {int32_t(std::lround(5000 + 4000 * std::cos(a))), int32_t(std::lround(5000 + 4000 * std::sin(a)))});
  }
  auto prj = LoadText(Poly(star) + Poly({{4990, 5000}, {5010, 5000}}));
  ASSERT_EQ(prj->Fig(0).typ, 1);
  const tfigura& dot = prj->Fig(1);
  ASSERT_GE(dot.z, 0);
  const tfigura& join = prj->Fig(dot.z);
  ASSERT_TRUE(IsJoin(join));
  int fewest = INT32_MAX;
  for (int v = 0; v < 5; ++v)
    fewest = std::min(
        fewest, EdgeCrossings(prj->Fig(0), v, dot.p[size_t(dot.entry)], prj->Fig(0).p[size_t(v)], false));
  ASSERT_EQ(join.z, 0);
  EXPECT_GT(fewest, 0);
  EXPECT_EQ(EdgeCrossings(prj->Fig(0), join.from, join.p[1], join.p[0], false), fewest);
  ExpectTree(*prj);
}

}  // namespace
}  // namespace tresmont::test

namespace tresmont::test {
namespace {

// Real drawings: every figure ends up in one tree rooted at the start figure.
TEST_F(CutPlanTest, CorpusDrawingsFormOneTree) {
  const std::filesystem::path dir = std::filesystem::path(TRESMONT_CORPUS_DIR) / "hpgl";
  if (!std::filesystem::exists(dir)) GTEST_SKIP() << "corpus folder absent: " << dir;
  for (const char* name : {"GL-C-O.plt", "autocad_hpgl2_pe_test-Model.plt", "demo_space_separated.hpgl"}) {
    if (!std::filesystem::exists(dir / name)) continue;
    auto prj = std::make_unique<TMDIChild>(*konfig_, host_);
    prj->ImportFileType = kFileHpgl;
    const LoadOutcome loaded = prj->Load(dir / name, 255, ProjectSettings{});
    // A file whose only figures are dots holds nothing to plan.
    if (loaded == LoadOutcome::Empty && prj->droppedDegenerate > 0) continue;
    ASSERT_EQ(loaded, LoadOutcome::Loaded) << name;
    SCOPED_TRACE(name);
    EXPECT_EQ(prj->niepolaczone, 0);
    ExpectTree(*prj);
  }
}

}  // namespace
}  // namespace tresmont::test
