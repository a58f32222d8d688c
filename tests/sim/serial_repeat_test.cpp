// The repeated runs of a serial cut on the virtual cutter: after the series
// has been cut, the manual panel brings the wire back to the series' start,
// lower by the offset each time, and runs the program again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "JobRig.h"
#include "MotionRig.h"
#include "manual/PanelMotion.h"

namespace tresmont {
namespace {

using testing::JobRig;

// The panel's motion functions, as the program wires them.
struct RepeatPanelMoves {
  explicit RepeatPanelMoves(JobRig& rig)
      : ctx{rig.ctl, rig.clock, rig.pump, host, settings, flags}, moves(ctx), motion(rig.panel, moves) {
    rig.panel.SetMotion(&motion);
  }
  testing::RecordingMotionHost host;
  MotionSettings settings;
  MotionFlags flags;
  MotionContext ctx;
  ManualMoves moves;
  PanelMotion motion;
};

std::string RepeatSquare(int mm) {
  const std::string s = std::to_string(mm * 40);
  return "IN;SP1;PU0,0;PD" + s + ",0," + s + "," + s + ",0," + s + ",0,0;PU;";
}

// A series of two windows on the turntable, a quarter turn after each,
// with the dialog giving runs more runs each offsetMm lower.
void RepeatedSeriesReady(JobRig& rig, int runs, double offsetMm) {
  rig.konfig.Mode.SetItemIndex(kModeSerial);
  rig.konfig.StolikSwitch.SetItemIndex(1);
  rig.konfig.CatDir.SetItemIndex(0);
  rig.konfig.rgKatObrotu.SetItemIndex(1);
  rig.konfig.Xstolika.SetValue(300);
  rig.konfig.Ystolika.SetValue(50);
  rig.konfig.Srednicamaterialu.SetValue(20);
  rig.OpenSeries({{2, RepeatSquare(30)}, {1, RepeatSquare(20)}});
  rig.host.serialParameters = [](const std::vector<TMDIChild*>& series) {
    for (TMDIChild* w : series) w->katObrotuSeryjnego = 90;
    return true;
  };
  rig.host.serialRuns = {runs, offsetMm};
  rig.Home();
  rig.MoveTo(100, 100);
  rig.cutter.ClearTrace();
}

// Each time the program is sent: where it starts and where the trace stood.
struct RunStart {
  double x, y, turntable;
  std::size_t traceFrom;
};

TEST(SerialRepeat, EachRepeatedRunCutsTheSeriesAgainLowerByTheOffset) {
  struct Case {
    const char* name;
    int runs;
    double offsetMm;
  };
  for (const Case& c : {Case{"no repeat", 0, 10}, Case{"one repeat", 1, 10}, Case{"two repeats", 2, 7.5}}) {
    SCOPED_TRACE(c.name);
    JobRig rig("KSX");
    RepeatPanelMoves panelMoves(rig);
    RepeatedSeriesReady(rig, c.runs, c.offsetMm);
    std::vector<RunStart> starts;
    rig.host.beforeTransmission = [&] {
      starts.push_back({rig.job.StartX() / 100.0, rig.job.StartY() / 100.0, rig.cutter.Wire().turntable,
                        rig.cutter.Trace().Samples().size()});
    };
    rig.job.Start1Click();
    ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    EXPECT_EQ(rig.panel.Repeat().Armed(), c.runs > 0);
    rig.Run(4 * 3'600'000, [&] { return rig.Ended() && !rig.panel.Repeat().Armed(); });
    ASSERT_TRUE(rig.Ended());
    EXPECT_FALSE(rig.panel.Repeat().Armed());
    EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
    EXPECT_TRUE(panelMoves.host.shown.empty()) << panelMoves.host.shown.front();

    ASSERT_EQ(starts.size(), std::size_t(c.runs + 1));
    EXPECT_EQ(rig.cutter.ProgramsStarted(), c.runs + 1);
    const auto& samples = rig.cutter.Trace().Samples();
    for (std::size_t run = 0; run < starts.size(); ++run) {
      SCOPED_TRACE(run);
      // Every run starts at the series' start X and angle, run × offset lower.
      EXPECT_NEAR(starts[run].x, starts[0].x, 0.011);
      EXPECT_NEAR(starts[run].y, starts[0].y - double(run) * c.offsetMm, 0.011);
      EXPECT_NEAR(starts[run].turntable, starts[0].turntable, 0.01);
      // ... and cuts the first window's square there, before the table turns.
      double y0 = 1e9, y1 = -1e9;
      const std::size_t end = run + 1 < starts.size() ? starts[run + 1].traceFrom : samples.size();
      for (std::size_t i = starts[run].traceFrom; i < end; ++i) {
        const WireSample& s = samples[i];
        if (!s.heating || std::abs(s.turntable - starts[run].turntable) > 0.01) continue;
        y0 = std::min(y0, s.yFront);
        y1 = std::max(y1, s.yFront);
      }
      EXPECT_NEAR(y1 - y0, 20, 0.05);
      EXPECT_NEAR(y0, starts[0].y - double(run) * c.offsetMm, 0.05);
    }
    EXPECT_FALSE(rig.cutter.Wire().heating);
  }
}

TEST(SerialRepeat, ARunThatWouldStartBelowTheTravelEndsTheRepeat) {
  JobRig rig("KSX");
  RepeatPanelMoves panelMoves(rig);
  RepeatedSeriesReady(rig, 3, 40);
  int sent = 0;
  rig.host.beforeTransmission = [&] { ++sent; };
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  ASSERT_LT(rig.job.StartY(), 8000);  // a second run would start below 0
  rig.Run(4 * 3'600'000, [&] { return rig.Ended() && !rig.panel.Repeat().Armed(); });
  EXPECT_FALSE(rig.panel.Repeat().Armed());
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(panelMoves.host.shown, (std::vector<std::string>{"Control/ruchPozaObszarem"}));
  EXPECT_FALSE(rig.cutter.Wire().heating);
}

}  // namespace
}  // namespace tresmont
