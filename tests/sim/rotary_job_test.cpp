// START in rotary cutting on the virtual cutter: the start position
// checked, the program written, the wire brought to the start and the
// program run with the turntable turning in step with the travel.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "JobRig.h"
#include "project/CutProgram.h"
#include "sim/ProgramEstimate.h"

namespace tresmont {
namespace {

using testing::JobRig;

// A vertical axis 100 mm long at x 60 mm, a profile of three points left of it.
constexpr const char* kTableDrawing = "IN;SP1;PU2400,0;PD2400,4000;PU1600,400;PD1200,2000,2000,3600;PU;";

void RotaryTableReady(JobRig& rig, double xStolika) {
  rig.konfig.Mode.SetItemIndex(kModeRotary);
  rig.konfig.StolikSwitch.SetItemIndex(1);
  rig.konfig.il_obr_rys.SetValue(1);
  rig.konfig.CatDir.SetItemIndex(0);
  rig.konfig.ilosckrokow.SetValue(1);
  rig.konfig.Xstolika.SetValue(xStolika);
  rig.konfig.Ystolika.SetValue(50);
  rig.konfig.Srednicamaterialu.SetValue(20);
  rig.Open(kTableDrawing);
  rig.Home();
  rig.MoveTo(100, 100);
  rig.tap.reports.clear();
  rig.cutter.ClearTrace();
  rig.host.answers.clear();
}

TEST(RotaryJob, StartCutsTheProfileWithTheTableTurningAlongTheAxis) {
  JobRig rig("KSX");
  RotaryTableReady(rig, 200);
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
  // Each vertex in order: the wire beside the table's centre, the table
  // turned by the height cut so far (a turn per 100 mm).
  const double step = 360.0 / rig.cutter.Model().stepsPerRevS;
  struct Vertex {
    double x, y, angle;
  } vertices[] = {{180, 60, 0}, {170, 100, 144}, {190, 140, 288}};
  const auto& samples = rig.cutter.Trace().Samples();
  size_t from = 0;
  for (const Vertex& v : vertices) {
    bool reached = false;
    for (size_t i = from; i < samples.size() && !reached; ++i) {
      const WireSample& s = samples[i];
      if (std::abs(s.xFront - v.x) <= 0.01 && std::abs(s.yFront - v.y) <= 0.01 &&
          std::abs(s.turntable - v.angle) <= step && s.heating) {
        reached = true;
        from = i + 1;
      }
    }
    EXPECT_TRUE(reached) << v.x << " " << v.y << " mm at " << v.angle << " deg";
  }
  EXPECT_NEAR(rig.cutter.Wire().turntable, 288, step);
  EXPECT_FALSE(rig.cutter.Wire().heating);
  // The wire left the material to the start X beside the table.
  EXPECT_NEAR(rig.cutter.Wire().xFront, 170, 0.01);
}

TEST(RotaryJob, TheEstimatesOfARotaryPlanAreWhatTheMachineCuts) {
  JobRig rig("KSX");
  RotaryTableReady(rig, 200);
  rig.konfig.ilosckrokow.SetValue(2);
  rig.Open(kTableDrawing);
  // The profile's two segments, each cut once per pass.
  const double profileMm = (std::hypot(10.0, 40.0) + std::hypot(20.0, 40.0));
  EXPECT_NEAR(rig.project->GetCuttingLength(), 2 * profileMm / 1000, 1e-4);
  const ProgramEstimate e = EstimateProgram(
      *rig.project, CutProgramTargetFrom(rig.konfig, WriterMachineFrom(rig.ctl, true), {}, true, true),
      rig.folder.path() / "estimate.cn");
  ASSERT_TRUE(e.written);

  // The machine's own time from the program's start to its end.
  std::optional<Clock::Ms> began;
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  rig.Run(3'600'000, [&] {
    if (!began && (rig.cutter.State() & sb::kWork)) began = rig.clock.Now();
    return rig.Ended();
  });
  ASSERT_TRUE(rig.Ended() && began);
  const double machineSeconds = (rig.clock.Now() - *began).count() / 1000.0;
  // The end is seen at the panel's next poll.
  EXPECT_NEAR(e.runSeconds, machineSeconds, machineSeconds * 0.02 + 0.2);
}

TEST(RotaryJob, AStartTheMachineCannotTakeSendsNothing) {
  struct Case {
    const char* name;
    std::function<void(JobRig&)> arrange;
    const char* message;
  };
  const std::vector<Case> cases{
      // The material would reach past the machine's zero.
      {"start X below 0", [](JobRig& r) { RotaryTableReady(r, 10); }, "Main_window/projektZaDuzaWysokosc"},
      // This machine's moves carry no spindle.
      {"spindle on a K machine",
       [](JobRig& r) {
         RotaryTableReady(r, 200);
         r.konfig.StolikSwitch.SetItemIndex(0);
         r.Open("IN;SP1;PU0,400;PD4000,400;PU400,800;PD2000,1200;PU;");
         r.tap.reports.clear();
       },
       "Main_window/wrzecionoNiedostepne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRig rig("KSX");
    c.arrange(rig);
    rig.job.Start1Click();
    EXPECT_FALSE(rig.arm.Enabled());
    EXPECT_FALSE(rig.cutter.Wire().heating);
    EXPECT_EQ(rig.host.Count(c.message), 1) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    // Only the checks' travel speed went out: no move, no program.
    for (const auto& report : rig.tap.reports) EXPECT_NE(char(report.first), 'A');
  }
}

}  // namespace
}  // namespace tresmont
