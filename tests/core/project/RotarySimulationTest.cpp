// The simulation of a rotary plan: its profiles drawn one after the other,
// each from the end the feed direction enters, from the plan's corner and
// back to it.
#include "ProjectFixture.h"
#include "project/Simulation.h"

namespace tresmont::test {
namespace {

class RotarySimulationTest : public ProjectFixture {
 protected:
  RotarySimulationTest() { plan_ = true; }
  std::unique_ptr<TMDIChild> Spindle() {
    ProjectSettings s;
    s.WorkMode = kModeRotary;
    s.StolikSwitch = 0;
    // A horizontal axis and two profiles over it.
    return LoadText("IN;PU0,0;PD4000,0;PU400,400;PD1200,800;PU1400,2000;PD1500,900;", s);
  }
  static std::vector<TPoint> MovesOf(const SimulationPath& path) {
    std::vector<TPoint> moves;
    for (const SimulationStep& s : path.steps) {
      EXPECT_EQ(s.kind, SimulationStep::Kind::Move);
      moves.push_back(s.to);
    }
    return moves;
  }
};

TEST_F(RotarySimulationTest, EachProfileIsEnteredAtTheEndTheFeedDirectionGives) {
  struct Case {
    int catDir;
    std::vector<TPoint> moves;
  };
  const Case cases[] = {
      {0, {{400, 400}, {1200, 800}, {1400, 2000}, {1500, 900}, {0, 0}}},
      {1, {{1200, 800}, {400, 400}, {1500, 900}, {1400, 2000}, {0, 0}}},
      // The second profile's lower end lies nearer to where the first ended.
      {2, {{400, 400}, {1200, 800}, {1500, 900}, {1400, 2000}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catDir);
    konfig_->CatDir.SetItemIndex(c.catDir);
    auto prj = Spindle();
    ASSERT_EQ(outcome_, LoadOutcome::Loaded);
    const SimulationPath path = RecordSimulation(*prj, 200);
    EXPECT_EQ(path.start, prj->pp);
    EXPECT_EQ(MovesOf(path), c.moves);
  }
}

TEST_F(RotarySimulationTest, TurningDrawsItsProfilesAndARefusedPlanNothing) {
  ProjectSettings s;
  s.WorkMode = kModeTurning;
  s.StolikSwitch = 0;
  auto turning = LoadText("IN;PU0,0;PD4000,0;PU400,800;PD1200,800,1200,400;", s);
  ASSERT_EQ(outcome_, LoadOutcome::Loaded);
  const SimulationPath path = RecordSimulation(*turning, 200);
  EXPECT_EQ(MovesOf(path), (std::vector<TPoint>{{400, 800}, {1200, 800}, {1200, 400}, turning->pp}));

  // A drawing whose plan was refused has nothing to draw.
  auto refused = Spindle();
  refused->planRefused = true;
  EXPECT_TRUE(RecordSimulation(*refused, 200).steps.empty());
}

}  // namespace
}  // namespace tresmont::test
