// The job control's cuts in the journals, on the virtual cutter in virtual
// time: start, stop, continue and end as events with the time spent
// cutting, the job record kept up while the machine runs, and a cut that a
// failed transmission interrupts recorded as stopped.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "JobRig.h"
#include "logs/Journals.h"

namespace tresmont {
namespace {

using testing::JobRig;

// Without a language the data lines are labelled with their keys.
const std::string kIndent(12, ' ');

// A 40 x 30 mm frame.
constexpr const char* kFrame = "IN;SP1;PU0,0;PD1600,0,1600,1200,0,1200,0,0;PU;";

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Event texts of the journal, in order.
std::vector<std::string> Events(const std::string& journal) {
  std::vector<std::string> out;
  std::istringstream in(journal);
  for (std::string line; std::getline(in, line);)
    if (line.size() > 22 && line[0] != ' ') out.push_back(line.substr(22, line.size() - 23));
  return out;
}

struct JournalRig {
  JournalRig()
      : wall(rig.clock, MakeLocalTime(2024, 5, 17, 8, 0, 0)),
        journals(rig.clock, wall, {rig.folder.path() / "data", 92, false, true}) {
    journals.log_init();
    rig.job.SetLog(&journals);
    rig.arm.OnEnd = [this](TransmitEnd why) { rig.job.TransmissionEnded(why); };
    rig.Open(kFrame);
    rig.Home();
    rig.MoveTo(100, 100);
  }
  std::string Journal() { return Read(journals.manager()->LogFileName()); }
  std::string Job() { return Read(journals.jobLogger()->JobPath()); }

  JobRig rig;
  VirtualWallClock wall;
  Journals journals;
};

TEST(JobJournal, StopContinueAndEndAreRecordedWithTheTimeSpentCutting) {
  JournalRig j;
  j.rig.job.Start1Click();
  j.rig.Run(600'000, [&] { return j.rig.ctl.JobRunning && j.rig.cutter.Wire().xFront > 110; });
  ASSERT_TRUE(j.rig.ctl.JobRunning);
  EXPECT_NE(j.Job().find("<Status>Cut in progress</Status>"), std::string::npos);

  j.rig.job.Wstrzymaj1Click();
  const std::string held = FormatDuration(j.rig.job.Stopwatch().Elapsed());
  EXPECT_NE(j.Journal().find(" - Cutting stop.\r\n" + kIndent + "ev_str_cut_time" + held + "\r\n"),
            std::string::npos)
      << j.Journal();
  EXPECT_NE(j.Job().find("<Status>Cut on hold</Status>"), std::string::npos);
  j.rig.Run(30'000);
  j.rig.job.Kontynuacja1Click();
  j.rig.Run(3'600'000, [&] { return j.rig.Ended(); });
  ASSERT_TRUE(j.rig.Ended());

  EXPECT_EQ(Events(j.Journal()), (std::vector<std::string>{"Start cutting.", "Cutting stop.",
                                                           "Continue cutting.", "End of cutting."}));
  const std::string total = FormatDuration(j.rig.job.Stopwatch().Elapsed());
  EXPECT_NE(j.Journal().find(" - End of cutting.\r\n" + kIndent + "ev_str_cut_time" + total + "\r\n"),
            std::string::npos);
  const std::string job = j.Job();
  EXPECT_NE(job.find("<Status>Cut completed</Status>"), std::string::npos) << job;
  EXPECT_NE(job.find("<Duration>" + total + "</Duration>"), std::string::npos) << job;
  EXPECT_NE(job.find("<Machine>KSP"), std::string::npos) << job;
}

TEST(JobJournal, TheStartCarriesTheProjectWindowsLengthAndEstimate) {
  JournalRig j;
  // 140 mm at 20 mm/min: seven minutes and a little per figure.
  j.rig.konfig.szybkoscObrobki.SetValue(20);
  j.rig.job.Start1Click();
  const TMDIChild& prj = *j.rig.project;
  ASSERT_NEAR(prj.GetCuttingLength(), 0.14, 1e-9);
  ASSERT_GT(prj.GetEstimatedCuttingTime(), 7.0);
  ASSERT_LT(prj.GetEstimatedCuttingTime(), 7.5);
  const std::string journal = j.Journal();
  EXPECT_NE(journal.find(kIndent + "ev_str_estimated_cutting_time7\r\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find(kIndent + "ev_str_cutting_lenght0.1\r\n"), std::string::npos) << journal;
  EXPECT_NE(j.Job().find("<EstimatedCuttingTime>7</EstimatedCuttingTime>"), std::string::npos) << j.Job();
  j.rig.job.Wstrzymaj1Click();
}

TEST(JobJournal, ARunningJobRecordFollowsTheMachine) {
  JournalRig j;
  // A slow cut: long enough for several rewrites of the job record.
  j.rig.konfig.szybkoscObrobki.SetValue(60);
  j.rig.job.Start1Click();
  j.rig.Run(600'000, [&] { return j.rig.ctl.JobRunning; });
  j.rig.Run(25'000);
  ASSERT_TRUE(j.rig.ctl.JobRunning);
  const std::string job = j.Job();
  const auto at = job.find("<Duration>00:00:");
  ASSERT_NE(at, std::string::npos) << job;
  EXPECT_GE(std::stoi(job.substr(at + 16, 2)), 10) << job;
}

TEST(JobJournal, ATransmissionThatFailsIsRecordedAsAStop) {
  JournalRig j;
  j.rig.job.Start1Click();
  ASSERT_TRUE(j.rig.arm.Enabled());
  j.rig.cutter.Unplug();
  j.rig.Run(10'000, [&] { return !j.rig.arm.Enabled(); });
  ASSERT_FALSE(j.rig.arm.Enabled());
  EXPECT_EQ(Events(j.Journal()), (std::vector<std::string>{"Start cutting.", "Cutting stop."}));
  EXPECT_NE(j.Job().find("<Status>Cut on hold</Status>"), std::string::npos);
}

}  // namespace
}  // namespace tresmont
