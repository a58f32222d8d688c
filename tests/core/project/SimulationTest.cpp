/*
 * Checks the recorded cut path against a TraceSink walk of a second copy of the same drawing.
 * RecordSimulation's moves must equal the walk's points shifted by the project's pp offset.
 * CutSimulation must play them on a VirtualClock in the computed time and stop where told.
 * RecordCuttingOrder must list the walk's vertices with keys that skip yellow figures. Each
 * reference walk runs on its own copy with obrys forced on, so the project under test keeps its
 * own setting.
 */
#include "project/Simulation.h"

#include "CutPathFixture.h"
#include "app/Clock.h"

namespace tresmont::test {
namespace {

class SimulationTest : public ProjectFixture {
 protected:
  SimulationTest() { plan_ = true; }
  // A 100 x 50 unit rectangle: one figure, four corners.
  std::unique_ptr<TMDIChild> Rectangle() {
    // Five points, the last equal to the first, close the figure; its sides of 100 and 50 give the
    // 300-unit perimeter the speed test divides.
    return LoadText(Poly({{1000, 0}, {1000, 50}, {900, 50}, {900, 0}, {1000, 0}}));
  }
};

TEST_F(SimulationTest, RecordsTheProgramWalkInDrawingUnits) {
  auto prj = Rectangle();
  ASSERT_EQ(prj->FigCount(), 1);
  prj->obrys = false;  // the program would leave the outline out; the picture never does
  TraceSink program;
  {
    // The reference copy walks with obrys on, while prj keeps it off. RecordSimulation must still
    // produce every move and then put obrys back.
    auto again = Rectangle();
    again->obrys = true;
    WalkCutPath(*again, program);
  }
  // 200 is the pause in ms; the loop below expects each recorded pause to be a quarter of it, 200
  // / 4 = 50.
  const SimulationPath path = RecordSimulation(*prj, 200);
  EXPECT_FALSE(prj->obrys);  // restored
  std::vector<TPoint> moves;
  for (const SimulationStep& s : path.steps)
    if (s.kind == SimulationStep::Kind::Move) moves.push_back(s.to);
  ASSERT_EQ(moves.size(), program.moves.size());
  for (size_t i = 0; i < moves.size(); ++i)
    EXPECT_EQ(moves[i], (TPoint{program.moves[i].at.X + prj->pp.X, program.moves[i].at.Y + prj->pp.Y}));
  // A closed figure ends where it started; pauses are a quarter, never doubled.
  EXPECT_EQ(moves.back(), path.start);
  // Starting at 1 keeps steps[i - 1] valid, so two pauses in a row are caught.
  for (size_t i = 1; i < path.steps.size(); ++i) {
    if (path.steps[i].kind != SimulationStep::Kind::Pause) continue;
    EXPECT_DOUBLE_EQ(path.steps[i].ms, 50);
    EXPECT_NE(path.steps[i - 1].kind, SimulationStep::Kind::Pause);
  }
  EXPECT_EQ(path.steps.back().kind, SimulationStep::Kind::Move);
}

struct SpeedCase {
  int position;
  double pixelsPerUnit;
  double pauseMs;
};

// Around the rectangle: 100 + 50 + 100 + 50 units; four sharp corners.
TEST_F(SimulationTest, PlaysAtOneMillisecondPerPixelDividedBySpeed) {
  // Each case is a position, pixels per unit and pause ms. For {19, 2, 400}, the 300 units become
  // 600 pixels, each pause adds 100 ms, and the sum is divided by 20.
  const SpeedCase cases[] = {{0, 1, 0}, {0, 1, 200}, {4, 1, 200}, {0, 0.1, 0}, {19, 2, 400}};
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << " scale " << c.pixelsPerUnit);
    auto prj = Rectangle();
    SimulationPath path = RecordSimulation(*prj, c.pauseMs);
    int pauses = 0;
    for (const SimulationStep& s : path.steps) pauses += s.kind == SimulationStep::Kind::Pause;
    if (c.pauseMs > 0) EXPECT_GT(pauses, 0);
    // With {0, 1, 0} there are no pauses and this gives 300 ms; with {4, 1, 200} and p pauses it
    // gives (300 + 50p) / 5.
    const double expected = (300 * c.pixelsPerUnit + pauses * c.pauseMs / 4) / (c.position + 1);
    VirtualClock clock;
    CutSimulation sim(path, clock, c.pixelsPerUnit, c.position);
    EXPECT_NEAR(sim.TotalMs(), expected, 1e-9);
    int frames = 0;
    // The frame cap ends the loop even if Finished never turns true, so the test fails instead of
    // hanging.
    while (!sim.Finished() && frames < 100000) {
      clock.Advance(CutSimulation::kFrame);
      sim.tick();
      ++frames;
    }
    EXPECT_TRUE(sim.Finished());
    EXPECT_FALSE(sim.Stopped());
    // It ends at the first frame past its length, not before.
    EXPECT_GE(double(clock.Now().count()), expected);
    EXPECT_LT(double(clock.Now().count()), expected + double(CutSimulation::kFrame.count()));
    // A closed figure returns the pen to where the path began.
    EXPECT_EQ(sim.Pen(), path.start);
  }
}

TEST_F(SimulationTest, StopEndsWhereThePenIs) {
  auto prj = Rectangle();
  VirtualClock clock;
  CutSimulation sim(RecordSimulation(*prj, 0), clock, 1, 0);
  // At position 0 and one pixel per unit, 120 ms covers the 100-unit side plus 20 units of the
  // 50-unit one, so Drawn holds the start, the first corner and the pen.
  clock.Advance(Clock::Ms(120));  // past the first 100-unit side, 20 into the next
  sim.tick();
  const std::vector<TPoint> drawn = sim.Drawn();
  ASSERT_EQ(drawn.size(), 3u);
  // The first step may be a pause, in which case the first corner is the target of the second
  // step.
  EXPECT_EQ(drawn[1], sim.Path().steps[0].kind == SimulationStep::Kind::Move ? sim.Path().steps[0].to
                                                                             : sim.Path().steps[1].to);
  sim.Stop();
  EXPECT_TRUE(sim.Finished());
  // After Stop, time passing and further ticks must add nothing to the drawn trail.
  clock.Advance(Clock::Ms(10000));
  sim.tick();
  EXPECT_EQ(sim.Drawn(), drawn);
}

// The recording for the independent mix: the walk's vertices in order with
// their keys; a yellow figure's vertices are left out and each raises the
// key of everything recorded after it.
TEST_F(SimulationTest, RecordsTheCuttingOrderWithKeysAroundYellowFigures) {
  const struct {
    const char* name;
    std::string drawing;
    int yellowMoves;
  } cases[] = {
      {"green square", Poly(Square(0, 0, 2000), 4), 0},
      {"green square around a yellow one", Poly(Square(0, 0, 2000), 4) + Poly(Square(500, 500, 800), 6), 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto prj = LoadText(c.drawing);
    TraceSink walk;
    {
      auto again = LoadText(c.drawing);
      again->obrys = true;
      WalkCutPath(*again, walk);
    }
    RecordCuttingOrder(*prj);
    const std::vector<KolejnoscEntry>& order = prj->kolejnosc;
    ASSERT_FALSE(order.empty());
    const tfigura& start = prj->Fig(prj->fig_start);
    const TPoint entry = start.p[size_t(start.entry)];
    EXPECT_EQ(order.front(),
              (KolejnoscEntry{prj->fig_start + kKolejnoscKeyBase, start.entry, entry.X, entry.Y}));

    // The model of the order starts at the start figure's entry. Each yellow move (org_color 6) is
    // skipped and raises the key base by one. A point equal to the previous one is not added
    // again.
    std::vector<KolejnoscEntry> expected{order.front()};
    int base = kKolejnoscKeyBase, yellow = 0;
    for (const TraceSink::Step& m : walk.moves) {
      if (prj->Fig(m.f).org_color == 6) {
        ++base;
        ++yellow;
        continue;
      }
      const KolejnoscEntry e{m.f + base, m.v, m.at.X + prj->pp.X, m.at.Y + prj->pp.Y};
      if (expected.back().x != e.x || expected.back().y != e.y) expected.push_back(e);
    }
    EXPECT_EQ(yellow, c.yellowMoves);
    EXPECT_EQ(order, expected);
    for (size_t i = 1; i < order.size(); ++i)
      EXPECT_FALSE(order[i].x == order[i - 1].x && order[i].y == order[i - 1].y) << i;
    // Recording the order clears the GenerujKolejnosc flag.
    EXPECT_FALSE(prj->GenerujKolejnosc);
  }
}

}  // namespace
}  // namespace tresmont::test
