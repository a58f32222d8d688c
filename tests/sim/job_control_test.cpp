// START, stop and continue of a cut on the virtual cutter: the job control
// checks, writes, prepares and streams the active project, and the manual
// panel's polling watches the program to its end.
#include <gtest/gtest.h>

#include <cmath>

#include "JobRig.h"

namespace tresmont {
namespace {

using testing::ExpectEveryVertexCut;
using testing::JobRig;

// A 40 x 30 mm frame with a triangle inside: two figures and their join.
constexpr const char* kDrawing =
    "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU400,300;PD1200,300,800,900,400,300;PU;";

// The recorded reports, the wire trace and the queued answers are cleared after the setup moves,
// so each test sees only what its own actions send and cut.
void ReadyAt(JobRig& rig, double x, double y) {
  rig.Open(kDrawing);
  rig.Home();
  rig.MoveTo(x, y);
  rig.tap.reports.clear();
  rig.cutter.ClearTrace();
  rig.host.answers.clear();
}

TEST(JobControl, StartCutsTheDrawingToItsEnd) {
  // The K family ends its program with "SE"; the end of a program on the
  // other models is not reported (see docs/job-control.md).
  for (const char* model : {"KSP", "KSX"}) {
    SCOPED_TRACE(model);
    JobRig rig(model);
    ReadyAt(rig, 100, 100);
    // A successful start enables the arm, counts run 1 and shows it in status[1]. Closing stays
    // forbidden until the program ends.
    rig.job.Start1Click();
    ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    EXPECT_EQ(rig.job.RunCounter(), 1);
    EXPECT_EQ(rig.host.status[1], "1");
    EXPECT_FALSE(rig.job.MayClose());
    rig.Run(3'600'000, [&] { return rig.Ended(); });
    // The failure text includes the machine state in hex, the commands left, how the transmission
    // ended, the error count and the first host message.
    ASSERT_TRUE(rig.Ended()) << "state " << std::hex << rig.cutter.State() << std::dec << ", "
                             << rig.cutter.ProgramCommands() << " commands left, transmission "
                             << int(rig.arm.End()) << ", errors " << rig.messages.errors.size()
                             << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    EXPECT_EQ(rig.arm.End(), TransmitEnd::Finished);
    EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
    ExpectEveryVertexCut(rig);
    EXPECT_FALSE(rig.cutter.Wire().heating);
    EXPECT_FALSE(rig.job.Stopwatch().Running());
    EXPECT_GT(rig.job.Stopwatch().Elapsed().count(), 0);
    EXPECT_TRUE(rig.job.MayClose());
  }
}

TEST(JobControl, ASpeedTooSlowForTheMachineIsSaidOnceBeforeTheCut) {
  // The 16-bit period of these models cannot run at 50 mm/min.
  JobRig rig("oZ");
  ReadyAt(rig, 100, 100);
  // At 50 the start still goes ahead, but the too-slow message is shown exactly once.
  rig.konfig.szybkoscObrobki.SetValue(50);
  rig.job.Start1Click();
  EXPECT_TRUE(rig.arm.Enabled());
  EXPECT_EQ(rig.host.Count("Transmission/predkoscZaMala"), 1);
}

TEST(JobControl, StopHoldsTheMachineAndContinueFinishesTheCut) {
  JobRig rig;
  ReadyAt(rig, 100, 100);
  rig.job.Start1Click();
  // The stop comes once the wire front has passed X 110, 10 beyond the start point, so it lands
  // mid-cut.
  rig.Run(600'000, [&] { return rig.ctl.JobRunning && rig.cutter.Wire().xFront > 110; });
  ASSERT_TRUE(rig.ctl.JobRunning);

  rig.job.Wstrzymaj1Click();
  EXPECT_TRUE(rig.job.Paused());
  EXPECT_TRUE(rig.job.MayClose());
  const Clock::Ms cutTime = rig.job.Stopwatch().Elapsed();
  const WireSample held = rig.cutter.Wire();
  // 10'000 of waiting while paused must not move the wire, heat it or add time to the stopwatch.
  rig.Run(10'000);
  EXPECT_EQ(rig.cutter.Wire().xFront, held.xFront);
  EXPECT_EQ(rig.cutter.Wire().yFront, held.yFront);
  EXPECT_FALSE(rig.cutter.Wire().heating);
  EXPECT_EQ(rig.job.Stopwatch().Elapsed(), cutTime);

  rig.job.Kontynuacja1Click();
  EXPECT_FALSE(rig.job.Paused());
  EXPECT_FALSE(rig.job.MayClose());
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
  ExpectEveryVertexCut(rig);
}

TEST(JobControl, StartOnAProgramPausedWithTheWireHotContinuesIt) {
  JobRig rig;
  ReadyAt(rig, 100, 100);
  rig.job.Start1Click();
  rig.Run(600'000, [&] { return rig.ctl.JobRunning && rig.cutter.Wire().xFront > 110; });
  // This pause stops motion only and keeps the wire hot, which the machine shows as
  // kPausedWithHeat.
  rig.job.WstrzymajTylkoRuch();
  ASSERT_TRUE(rig.job.Paused());
  ASSERT_TRUE(rig.cutter.State() & sb::kPausedWithHeat);
  // The count of 'C' reports before Start proves that Start sent no 'C' and continued the paused
  // program.
  const int clears = rig.tap.Count('C');

  rig.job.Start1Click();
  EXPECT_EQ(rig.tap.Count('C'), clears) << "the paused program was thrown away";
  EXPECT_FALSE(rig.job.Paused());
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  ExpectEveryVertexCut(rig);
}

TEST(JobControl, TheMachinesButtonsStartAndStopTheJob) {
  JobRig rig;
  ReadyAt(rig, 100, 100);
  rig.cutter.PressStart();
  // The press reaches the program only through the panel's polling, so the job starts while the
  // clock runs.
  rig.Run(600'000, [&] { return rig.ctl.JobRunning && rig.cutter.Wire().xFront > 110; });
  ASSERT_TRUE(rig.ctl.JobRunning);
  EXPECT_EQ(rig.job.RunCounter(), 1);
  rig.cutter.PressStop();
  // Within 2'000 the polling sees the stop press, pauses the job and switches off heating.
  rig.Run(2'000);
  EXPECT_TRUE(rig.job.Paused());
  EXPECT_FALSE(rig.cutter.Wire().heating);
  rig.job.Kontynuacja1Click();
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  ExpectEveryVertexCut(rig);
}

TEST(JobControl, AWireBreakMidCutStopsAndReportsOnce) {
  JobRig rig;
  ReadyAt(rig, 100, 100);
  rig.job.Start1Click();
  rig.Run(600'000, [&] { return rig.ctl.JobRunning && rig.cutter.Wire().xFront > 110; });
  rig.cutter.BreakWire();
  rig.Run(10'000);
  // The break is seen on every poll over 10'000, but it is reported only once.
  EXPECT_EQ(rig.host.Count("Control/zerwanyDrut"), 1);
  EXPECT_TRUE(rig.job.Paused());
  EXPECT_FALSE(rig.cutter.Wire().heating);
  EXPECT_FALSE(rig.cutter.State() & sb::kRun);
  EXPECT_FALSE(rig.job.Stopwatch().Running());
}

TEST(JobControl, RepeatStartsTheNextRunAfterTwentySeconds) {
  JobRig rig("KSP", {"REPEAT"});
  ReadyAt(rig, 100, 100);
  rig.job.Start1Click();
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  ASSERT_TRUE(rig.job.RepeatPending());
  rig.host.answers = {JobAnswer::Yes};
  // With Yes queued, there is still one run at 19'000. By 21'000 the second run has started, which
  // matches the 20-second delay.
  rig.Run(19'000);
  EXPECT_EQ(rig.job.RunCounter(), 1);
  rig.Run(2'000);
  EXPECT_EQ(rig.job.RunCounter(), 2);
  EXPECT_TRUE(rig.arm.Enabled() || rig.ctl.JobRunning);
}

// Each refusal: its message, nothing written to the controller, nothing heated.
TEST(JobControl, RefusedStartsSendNothing) {
  // Each case arranges its fault after ReadyAt. Start must then enable nothing, send no report and
  // heat nothing, and it must show its message exactly once. A null message means no message at
  // all.
  struct Case {
    const char* name;
    std::function<void(JobRig&)> arrange;
    const char* message;
  };
  const std::vector<Case> cases{
      {"no project window", [](JobRig& r) { r.host.project = nullptr; }, nullptr},
      {"unjoined plan", [](JobRig& r) { r.project->niepolaczone = 1; }, "Project_window/figuryNiepolaczone"},
      {"outside the working area",
       [](JobRig& r) {
         // The wire stands 5 from the X limit, so the 40 mm drawing reaches past it. The reports
         // of this move are cleared so they do not count as sent by Start.
         r.MoveTo(r.ctl.Params.LimitX - 5, 100);
         r.tap.reports.clear();
       },
       "Main_window/projektPozaObszaremMaszyny"},
      {"larger than the machine", [](JobRig& r) { r.Open("IN;PU0,0;PD400000,0,400000,1200,0,1200,0,0;"); },
       "Main_window/projektZaDuzy"},
      {"controller absent", [](JobRig& r) { r.cutter.Unplug(); }, "Control/ploterBrakLacznosci"},
      {"wire broken",
       [](JobRig& r) {
         r.cutter.BreakWire();
         // The broken wire leads to a question, and Cancel makes the refusal final.
         r.host.answers = {JobAnswer::Cancel};
       },
       "Control/zerwanyDrut"},
      {"safety circuit open", [](JobRig& r) { r.cutter.OpenSafetyCircuit(); }, "Control/maszynaZablokowana"},
      // A window opened outside a serial folder belongs to no series.
      {"serial work mode without a series", [](JobRig& r) { r.konfig.Mode.SetItemIndex(kModeSerial); },
       "Main_window/seriaBezOkien"},
      {"rotary mode, window planned for cutting", [](JobRig& r) { r.konfig.Mode.SetItemIndex(kModeRotary); },
       "Project_window/projektBrakProfilu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRig rig;
    ReadyAt(rig, 100, 100);
    rig.host.answers.clear();
    c.arrange(rig);
    rig.job.Start1Click();
    EXPECT_FALSE(rig.arm.Enabled());
    EXPECT_FALSE(rig.ctl.JobRunning);
    EXPECT_TRUE(rig.tap.reports.empty())
        << rig.tap.reports.size() << " reports, first " << char(rig.tap.reports.front().first);
    EXPECT_FALSE(rig.cutter.Wire().heating);
    if (c.message) {
      EXPECT_EQ(rig.host.Count(c.message), 1) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    } else {
      EXPECT_TRUE(rig.host.messages.empty());
    }
  }
}

TEST(JobControl, NotHomedIsRefused) {
  JobRig rig;
  rig.Open(kDrawing);
  rig.tap.reports.clear();
  // Without homing, Start asks for homing once and sends no report.
  rig.job.Start1Click();
  EXPECT_EQ(rig.host.Count("Control/wykonajBazowanie"), 1);
  EXPECT_TRUE(rig.tap.reports.empty());
}

TEST(JobControl, AProgramThatCannotBeWrittenStopsTheStart) {
  JobRig rig;
  ReadyAt(rig, 100, 100);
  // The data folder's place is taken by a file: "out.cn" cannot be created.
  std::filesystem::remove_all(rig.folder.path() / "data");
  // A plain file now takes the folder's place, so the program file cannot be created inside it.
  std::ofstream(rig.folder.path() / "data") << "x";
  rig.job.Start1Click();
  EXPECT_EQ(rig.host.Count("Universal/nieMoznaUtworzycPliku"), 1);
  EXPECT_FALSE(rig.arm.Enabled());
  // The travel speed of the checks at most; no program, no heating.
  EXPECT_EQ(rig.tap.Count('C'), 0);
  EXPECT_EQ(rig.tap.Count('G'), 0);
  EXPECT_FALSE(rig.cutter.Wire().heating);
}

TEST(JobControl, StopWhileNothingRunsKeepsThePausedFlag) {
  JobRig rig;
  ReadyAt(rig, 100, 100);
  // With nothing running, the stop press leaves the job unpaused and closing allowed.
  rig.job.Wstrzymaj1Click();
  EXPECT_FALSE(rig.job.Paused());
  EXPECT_TRUE(rig.job.MayClose());
}

}  // namespace
}  // namespace tresmont
