// The composite motion sequence: one or two moves handed to the manual
// control's motion operations in turn, then the creator's handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControllerFixture.h"
#include "controller/PrzesuwWatek.h"

namespace tresmont {
namespace {

// Stands in for the motion operations. Each call is stored as text so a test can compare the
// sequence. When stopDuringMove is set, a move also raises the controller's stop request, as a
// stop arriving mid-move would.
class RecordedMoves : public CompositeMoveHost {
 public:
  void MarkCompositeMoveRunning() override { calls.push_back("mark"); }
  void MoveToPosition(bool front, bool back, double angle, double y, double x) override {
    calls.push_back("to " + Args(front, back, angle, y, x));
    if (stopDuringMove) ctl->StopRequested = true;
  }
  void MoveByDistance(bool front, bool back, double angle, double dY, double dX) override {
    calls.push_back("by " + Args(front, back, angle, dY, dX));
    if (stopDuringMove) ctl->StopRequested = true;
  }
  // Writes the flags as 1 or 0 and truncates the numbers to int. For example, Ruch(0, 100, 50, 90,
  // true, false) is recorded as "to 10 90 50 100": flags, angle, y, then x.
  static std::string Args(bool front, bool back, double angle, double y, double x) {
    return std::to_string(front) + std::to_string(back) + " " + std::to_string(int(angle)) + " " +
           std::to_string(int(y)) + " " + std::to_string(int(x));
  }
  Controller* ctl = nullptr;
  bool stopDuringMove = false;
  std::vector<std::string> calls;
};

// Builds one move record. Going by the cases below, type 0 reaches MoveToPosition, type 1 reaches
// MoveByDistance, and -1 as the second move means no second move.
TRuch Ruch(int type, double x, double y, double z, bool front = true, bool back = true) {
  TRuch r;
  r.iTypPrzesuwu = type;
  r.rX = x;
  r.rY = y;
  r.rZ = z;
  r.bFront = front;
  r.bBack = back;
  return r;
}

TEST(TPrzesuwZlozonyWatek, RunsItsMovesOneStepAtATimeThenTellsTheCreator) {
  struct Case {
    const char* name;
    TRuch first, second;
    bool stop;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"two moves",
       Ruch(0, 100, 50, 90, true, false),
       Ruch(1, -5, 2, 0),
       false,
       {"mark", "to 10 90 50 100", "by 11 0 2 -5"}},
      {"one move", Ruch(1, 10, 0, 0), Ruch(-1, 0, 0, 0), false, {"mark", "by 11 0 0 10"}},
      {"stopped during the first", Ruch(0, 1, 2, 0), Ruch(0, 3, 4, 0), true, {"mark", "to 11 0 2 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ControllerRig rig;
    // Set beforehand so that the check after Resume shows starting a sequence clears a stale stop.
    rig.ctl.StopRequested = true;  // left over from an earlier sequence
    RecordedMoves moves;
    moves.ctl = &rig.ctl;
    TPrzesuwZlozonyWatek t(rig.ctl, moves);
    int terminated = 0;
    t.SetOnTerminate([&] {
      ++terminated;
      EXPECT_FALSE(t.Running());
    });
    t.Inicjuj(c.first, c.second);
    t.Resume();
    EXPECT_FALSE(rig.ctl.StopRequested);
    // Set only after Resume, because Resume clears the stop flag. From here on, a move raises the
    // flag and the sequence should end after that move.
    moves.stopDuringMove = c.stop;
    int steps = 0;
    // Each Step makes exactly one call, the mark first and then one move. The creator's handler
    // runs once, on the Step that returns false, and a further Step neither moves nor calls it
    // again.
    while (t.Step()) {
      ++steps;
      EXPECT_EQ(terminated, 0);
      EXPECT_EQ(moves.calls.size(), static_cast<std::size_t>(steps));  // one call per step
    }
    EXPECT_EQ(moves.calls, c.calls);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(t.Step());
    EXPECT_EQ(terminated, 1);
  }
}

// Without Resume, Execute does nothing. After each Resume it runs the mark and both moves, so two
// runs give six calls and two handler calls.
TEST(TPrzesuwZlozonyWatek, ExecuteRunsTheWholeSequenceAndCanBeRestarted) {
  testing::ControllerRig rig;
  RecordedMoves moves;
  moves.ctl = &rig.ctl;
  TPrzesuwZlozonyWatek t(rig.ctl, moves);
  int terminated = 0;
  t.SetOnTerminate([&] { ++terminated; });
  t.Inicjuj(Ruch(0, 1, 1, 0), Ruch(0, 2, 2, 0));
  t.Execute();  // not resumed: nothing
  EXPECT_TRUE(moves.calls.empty());
  t.Resume();
  t.Execute();
  t.Resume();
  t.Execute();
  EXPECT_EQ(terminated, 2);
  EXPECT_EQ(moves.calls.size(), 6u);
}

}  // namespace
}  // namespace tresmont
