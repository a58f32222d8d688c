// START in serial cutting on the virtual cutter: the numbered windows of
// the series cut one after the other from one program, the material turned
// after each; the refusals leave the machine untouched.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "JobRig.h"
#include "project/ProjectSettings.h"

namespace tresmont {
namespace {

using testing::JobRig;

// A closed square of side mm with its corner at the drawing's origin.
std::string Square(int mm) {
  const std::string s = std::to_string(mm * 40);
  return "IN;SP1;PU0,0;PD" + s + ",0," + s + "," + s + ",0," + s + ",0,0;PU;";
}

void SerialTableReady(JobRig& rig) {
  rig.konfig.Mode.SetItemIndex(kModeSerial);
  rig.konfig.StolikSwitch.SetItemIndex(1);
  rig.konfig.CatDir.SetItemIndex(0);
  rig.konfig.rgKatObrotu.SetItemIndex(0);
  rig.konfig.Xstolika.SetValue(300);
  rig.konfig.Ystolika.SetValue(50);
  rig.konfig.Srednicamaterialu.SetValue(20);
  // Opened from the highest number down, as a serial folder is.
  rig.OpenSeries({{7, Square(40)}, {5, Square(30)}, {2, Square(20)}});
  rig.Home();
  rig.MoveTo(100, 100);
  rig.tap.reports.clear();
  rig.cutter.ClearTrace();
}

TEST(SerialJob, TheSeriesIsCutWindowByWindowWithTheTableTurnedBetween) {
  JobRig rig("KSX");
  SerialTableReady(rig);
  std::size_t programFrom = 0;
  rig.host.beforeTransmission = [&] {
    programFrom = rig.cutter.Trace().Samples().size();
    // The wire came in hot at cutting speed from beside the material.
    EXPECT_TRUE(rig.cutter.Wire().heating);
  };
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  ASSERT_TRUE(rig.Ended());
  EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
  // Each window came to the front for its program, in the order of the numbers.
  EXPECT_EQ(rig.host.activated, (std::vector<int>{2, 2, 5, 7, 2}));

  // What was cut at each angle of the table: half a turn shared by three
  // windows, each window's square where the table stood for it.
  struct Box {
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
  };
  std::map<long, Box> cut;
  const auto& samples = rig.cutter.Trace().Samples();
  for (std::size_t i = programFrom; i < samples.size(); ++i) {
    const WireSample& s = samples[i];
    if (!s.heating) continue;
    Box& b = cut[std::lround(s.turntable)];
    b.x0 = std::min(b.x0, s.xFront);
    b.x1 = std::max(b.x1, s.xFront);
    b.y0 = std::min(b.y0, s.yFront);
    b.y1 = std::max(b.y1, s.yFront);
  }
  // After the last window the table turns with the wire standing still.
  std::erase_if(cut, [](const auto& c) {
    return c.second.x1 - c.second.x0 < 0.01 && c.second.y1 - c.second.y0 < 0.01;
  });
  const std::map<long, double> sides{{0, 20}, {60, 30}, {120, 40}};
  ASSERT_EQ(cut.size(), sides.size());
  for (const auto& [angle, side] : sides) {
    SCOPED_TRACE(angle);
    ASSERT_TRUE(cut.count(angle));
    EXPECT_NEAR(cut[angle].x1 - cut[angle].x0, side, 0.05);
    EXPECT_NEAR(cut[angle].y1 - cut[angle].y0, side, 0.05);
  }
  EXPECT_NEAR(rig.cutter.Wire().turntable, 180, 360.0 / rig.cutter.Model().stepsPerRevS + 1e-4);
  EXPECT_FALSE(rig.cutter.Wire().heating);
}

TEST(SerialJob, TheAnglesOfTheParametersDialogTurnTheTable) {
  JobRig rig("KSX");
  SerialTableReady(rig);
  rig.konfig.rgKatObrotu.SetItemIndex(1);
  rig.host.serialParameters = [](const std::vector<TMDIChild*>& series) {
    EXPECT_EQ(series.size(), 3u);
    for (TMDIChild* w : series) w->katObrotuSeryjnego = 30;
    return true;
  };
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  rig.Run(3'600'000, [&] { return rig.Ended(); });
  EXPECT_EQ(rig.host.serialParametersAsked, 1);
  EXPECT_NEAR(rig.cutter.Wire().turntable, 90, 360.0 / rig.cutter.Model().stepsPerRevS + 1e-4);
}

TEST(SerialJob, ARefusedSeriesLeavesTheMachineUntouched) {
  struct Case {
    const char* name;
    std::function<void(JobRig&)> arrange;
    const char* message;  // empty: the operator cancelled, nothing said
  };
  const std::vector<Case> cases{
      {"parameters cancelled",
       [](JobRig& r) {
         r.konfig.rgKatObrotu.SetItemIndex(1);
         r.host.serialParameters = [](const std::vector<TMDIChild*>&) { return false; };
       },
       ""},
      // The material would stand past the machine's zero beside the table.
      {"start beside the table below 0", [](JobRig& r) { r.konfig.Xstolika.SetValue(5); },
       "Main_window/projektZaDuzaWysokosc"},
      {"no window of a series",
       [](JobRig& r) {
         for (auto& w : r.series) w->numer_serii = -1;
       },
       "Main_window/seriaBezOkien"},
      {"a window planned for another work mode",
       [](JobRig& r) {
         r.konfig.Mode.SetItemIndex(kModeSerial);
         r.series[1]->Load(r.folder.path() / "5.plt", 255, [&] {
           ProjectSettings s = ProjectSettingsFrom(r.konfig);
           s.WorkMode = kModeCutting;
           return s;
         }());
       },
       "Project_window/projektBrakProfilu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobRig rig("KSX");
    SerialTableReady(rig);
    c.arrange(rig);
    rig.tap.reports.clear();
    const auto program = rig.job.ProgramFile();
    rig.job.Start1Click();
    EXPECT_FALSE(rig.arm.Enabled());
    EXPECT_FALSE(rig.cutter.Wire().heating);
    if (*c.message) {
      EXPECT_EQ(rig.host.Count(c.message), 1) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
    } else {
      EXPECT_TRUE(rig.host.messages.empty());
    }
    // Nothing moved, nothing left hot, no program.
    for (const auto& report : rig.tap.reports) EXPECT_NE(char(report.first), 'A');
    EXPECT_FALSE(std::filesystem::exists(program));
  }
}

TEST(SerialJob, TheSpindleSeriesRefusesAWireBelowTheAxis) {
  JobRig rig("oZ");
  rig.konfig.Mode.SetItemIndex(kModeSerial);
  rig.konfig.StolikSwitch.SetItemIndex(0);
  rig.konfig.Ywrzeciona.SetValue(150);
  rig.konfig.Xwrzeciona.SetValue(40);
  rig.konfig.Srednicamaterialu.SetValue(30);
  rig.konfig.il_obr_rys.SetValue(1);
  rig.konfig.ilosckrokow.SetValue(1);
  rig.konfig.CatDir.SetItemIndex(0);
  rig.OpenSeries({{2, "IN;SP1;PU0,0;PD4000,0;PU400,400;PD2000,800;PU;"},
                  {1, "IN;SP1;PU0,0;PD4000,0;PU800,200;PD2400,600;PU;"}});
  rig.Home();
  rig.MoveTo(100, 100);
  rig.tap.reports.clear();
  rig.job.Start1Click();
  EXPECT_FALSE(rig.arm.Enabled());
  EXPECT_EQ(rig.host.Count("Main_window/ploterPonizejPunktuStart"), 1)
      << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  for (const auto& report : rig.tap.reports) EXPECT_NE(char(report.first), 'A');

  // Above the axis the series starts and runs to its end: two passes, half a
  // turn after each.
  rig.MoveTo(100, 200);
  rig.host.messages.clear();
  rig.job.Start1Click();
  ASSERT_TRUE(rig.arm.Enabled()) << (rig.host.messages.empty() ? "" : rig.host.messages.front());
  // This controller's programs carry no end: it has run out of commands.
  rig.Run(3'600'000, [&] {
    return !rig.arm.Enabled() && rig.cutter.ProgramCommands() == 0 && !(rig.cutter.State() & sb::kRun);
  });
  EXPECT_TRUE(rig.host.messages.empty()) << rig.host.messages.front();
  const double step = 360.0 / rig.cutter.Model().stepsPerRevW;
  // Window 1 turns 40 % of a turn along its profile, window 2 the same.
  EXPECT_NEAR(rig.cutter.Wire().spindle, 2 * (360.0 * 40 / 100 + 180), step);
}

}  // namespace
}  // namespace tresmont
