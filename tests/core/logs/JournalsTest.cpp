// The journals as the program drives them: the application's start and end,
// a cut's start, stop, continue and end in the event journal and the job
// record, and a logs folder that cannot be written.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "LogFixture.h"
#include "config/LastPaths.h"
#include "logs/Journals.h"

namespace tresmont {
namespace {

using testing::Lines;
using testing::ReadFile;
using namespace std::chrono_literals;

// Values chosen to show rounding. The text journal gives 1.46 as "1" and 2.7254 as "2.7". The job
// record gives 520.5 as "520" and 2.7254 as "3.0".
CutStartRecord SampleCut() {
  CutStartRecord r;
  r.machine = "TSX-2000";
  r.projectName = "wing.plt";
  r.configName = "Tresmont.tcf";
  r.cutSpeed = 520.5;
  r.workPower = 4200;
  r.anglePause = 150;
  r.estimatedCuttingTime = 1.46;  // minutes
  r.cuttingLength = 2.7254;       // metres
  return r;
}

struct JournalsRig {
  explicit JournalsRig(bool xml = false, bool jobs = false)
      : journals(t.clock, t.wall, {dir.path(), 92, xml, jobs}, testing::English()) {
    // Set before log_init so that a failure during init is recorded too.
    journals.OnFailure = [this](const std::string& m) { failures.push_back(m); };
    journals.log_init();
  }
  std::string TextJournal() const { return ReadFile(dir.path() / "Logs" / "Log_2024_05.txt"); }
  // Reloads the job file on each call; the node belongs to jobDoc, a member, so it stays valid
  // after return.
  pugi::xml_node Job() {
    const auto p = journals.jobLogger()->JobPath();
    EXPECT_TRUE(jobDoc.load_file(p.c_str())) << p;
    return jobDoc.child("Job");
  }
  testing::TempFolder dir;
  testing::LogClock t;
  Journals journals;
  std::vector<std::string> failures;
  pugi::xml_document jobDoc;
};

TEST(Journals, CutEventsCarryTheirDataAndTheTimeSpentCutting) {
  JournalsRig rig;
  rig.journals.log_cut_start(SampleCut());
  rig.t.Advance(10min);
  // The stop carries the cutting time passed in, written as 00:10:00.
  rig.journals.log_cut_stop(10min);
  rig.t.Advance(2min);
  rig.journals.log_cut_continue();
  rig.t.Advance(5min);
  // The wall clock moved 17 minutes in all, but the entry shows the 15 minutes passed in.
  rig.journals.log_cut_end(15min);
  const std::string indent(12, ' ');
  EXPECT_EQ(
      Lines(rig.TextJournal()),
      (std::vector<std::string>{"2024-05-17 08:09:10 - Start cutting.", indent + "Project: wing.plt",
                                indent + "Configuration: Tresmont.tcf", indent + "Cutting speed: 520.5",
                                indent + "Work power: 4200", indent + "Pause at corners: 150",
                                indent + "Estimated cutting time [min]: 1", indent + "Cutting length: 2.7",
                                "2024-05-17 08:19:10 - Cutting stop.", indent + "Cutting time: 00:10:00",
                                "2024-05-17 08:21:10 - Continue cutting.",
                                "2024-05-17 08:26:10 - End of cutting.", indent + "Cutting time: 00:15:00"}));
  // With the XML journal and job records off, neither file nor folder is created.
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "Logs" / "Log_2024_05.xml"));
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "Jobs"));
  EXPECT_TRUE(rig.failures.empty());
}

TEST(Journals, ApplicationStartNamesTheConfigurationFiles) {
  JournalsRig rig(/*xml=*/true);
  rig.journals.log_start_app("1.2.0.0", "/opt/tresmont/tresmont");
  rig.journals.log_end_app();
  auto lines = Lines(rig.TextJournal());
  // Five lines: the start entry, its data lines, the missing configuration file, then the closing
  // entry at the same time because the clock did not move.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "2024-05-17 08:09:10 - Launching the application.");
  EXPECT_EQ(lines[3], std::string(12, ' ') +
                          "Configuration file does not exist: " + (rig.dir.path() / "Tresmont.gcf").string());
  EXPECT_EQ(lines[4], "2024-05-17 08:09:10 - Closing the application.");

  // With "Tresmont.gcf" present, the machine parameter file it names.
  TLastPaths paths = TLastPaths::Defaults(rig.dir.path());
  // A configuration file naming a machine parameter file that does not exist, encoded and written
  // where the start entry looks for it.
  paths.SetKonfigFile(rig.dir.path() / "missing.tcf");
  const auto bytes = EncodeLastPaths(paths);
  rig.dir.write("Tresmont.gcf", std::string(bytes.begin(), bytes.end()));
  rig.journals.log_start_app("1.2.0.0", "/opt/tresmont/tresmont");
  lines = Lines(rig.TextJournal());
  // The second start entry is appended; its last two data lines name the configuration file and
  // the missing machine parameter file.
  EXPECT_EQ(lines[lines.size() - 2],
            std::string(12, ' ') + "Configuration file: " + (rig.dir.path() / "Tresmont.gcf").string());
  EXPECT_EQ(lines.back(), std::string(12, ' ') + "Machine parameter file does not exist: " +
                              (rig.dir.path() / "missing.tcf").string());

  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((rig.dir.path() / "Logs" / "Log_2024_05.xml").c_str()));
  auto events = doc.child("event_log").children("event");
  // Three events: the first start, the end, the second start.
  EXPECT_EQ(std::distance(events.begin(), events.end()), 3);
}

TEST(Journals, DamagedXmlJournalIsSetAsideAndTheMoveRecorded) {
  JournalsRig rig(/*xml=*/true);
  // A cut-off XML journal is left in place before any event is logged.
  rig.dir.write("Logs/Log_2024_05.xml", "<event_log><event><time>2024-05-1");
  rig.journals.log_end_app();
  const auto aside = rig.dir.path() / "Logs" / "Log_2024_05_damaged_2024_05_17_08_09_10.xml";
  EXPECT_EQ(ReadFile(aside), "<event_log><event><time>2024-05-1");
  const auto lines = Lines(rig.TextJournal());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "2024-05-17 08:09:10 - Damaged journal set aside.");
  EXPECT_EQ(lines[2], std::string(12, ' ') + "Moved to: " + aside.string());
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_file((rig.dir.path() / "Logs" / "Log_2024_05.xml").c_str()));
  std::vector<int> types;
  for (auto e : doc.child("event_log").children("event"))
    types.push_back(e.child("event_type_id").text().as_int());
  // The new XML journal holds the closing event (id 2) first, then the set-aside record.
  EXPECT_EQ(types, (std::vector<int>{2, 12}));
}

TEST(Journals, JobRecordFollowsTheCut) {
  JournalsRig rig(false, /*jobs=*/true);
  rig.journals.log_cut_start(SampleCut());
  const auto file = rig.journals.jobLogger()->JobPath();
  const std::string id = rig.journals.job()->FJobID;
  // The file name is "JOB_", the start time with underscores, the job ID, then ".xml".
  EXPECT_EQ(file.filename(), "JOB_2024_05_17_08_09_10_" + id + ".xml");
  EXPECT_EQ(file.parent_path(), rig.dir.path() / "Jobs");
  EXPECT_EQ(id.size(), 36u);

  auto job = rig.Job();
  std::vector<std::string> names;
  for (auto c : job.children()) names.push_back(c.name());
  // Element order is fixed; the names are compared exactly as written.
  EXPECT_EQ(names,
            (std::vector<std::string>{"JobID", "Machine", "StatusId", "Status", "StartTime", "FinishTime",
                                      "Duration", "ProjectFile", "ConfigFile", "CuttingPower", "CuttingSpeed",
                                      "CuttingAnglePause", "EstimatedCuttingTime", "CuttingLenght"}));
  const std::pair<const char*, const char*> values[] = {{"JobID", id.c_str()},
                                                        {"Machine", "TSX-2000"},
                                                        {"StatusId", "1"},
                                                        {"Status", "Cut in progress"},
                                                        {"StartTime", "2024-05-17 08:09:10"},
                                                        {"Duration", "00:00:00"},
                                                        {"ProjectFile", "wing.plt"},
                                                        {"ConfigFile", "Tresmont.tcf"},
                                                        {"CuttingPower", "4200"},
                                                        {"CuttingSpeed", "520"},
                                                        {"CuttingAnglePause", "150"},
                                                        {"EstimatedCuttingTime", "1"},
                                                        {"CuttingLenght", "3.0"}};
  for (const auto& [name, value] : values) EXPECT_STREQ(job.child(name).text().as_string(), value) << name;

  rig.t.Advance(7s);
  // A stop 7 seconds in sets status 2 "Cut on hold", moves FinishTime to the clock and Duration to
  // the 7s passed in.
  rig.journals.log_cut_stop(7s);
  job = rig.Job();
  EXPECT_STREQ(job.child("StatusId").text().as_string(), "2");
  EXPECT_STREQ(job.child("Status").text().as_string(), "Cut on hold");
  EXPECT_STREQ(job.child("FinishTime").text().as_string(), "2024-05-17 08:09:17");
  EXPECT_STREQ(job.child("Duration").text().as_string(), "00:00:07");

  rig.t.Advance(60s);
  rig.journals.log_cut_continue();
  rig.t.Advance(3s);
  // FinishTime follows the wall clock (7 + 60 + 3 = 70 s after the start), while Duration takes
  // the 10 s passed in.
  rig.journals.log_cut_end(10s);
  job = rig.Job();
  EXPECT_STREQ(job.child("Status").text().as_string(), "Cut completed");
  EXPECT_STREQ(job.child("Duration").text().as_string(), "00:00:10");
  EXPECT_STREQ(job.child("FinishTime").text().as_string(), "2024-05-17 08:10:20");

  // The next cut is a new record; the first stays.
  rig.journals.log_cut_start(SampleCut());
  // A new cut gets a new ID and file, while the previous record stays on disk.
  EXPECT_NE(rig.journals.job()->FJobID, id);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_NE(rig.journals.jobLogger()->JobPath(), file);
}

TEST(Journals, RunningJobIsRewrittenEveryTenSeconds) {
  JournalsRig rig(false, /*jobs=*/true);
  rig.journals.log_cut_start(SampleCut());
  std::vector<std::string> durations{rig.Job().child("Duration").text().as_string()};
  // Ticks every second for 25 seconds; the file is read back after each one.
  for (int s = 1; s <= 25; ++s) {
    rig.t.Advance(1s);
    rig.journals.JobTimeTick(std::chrono::seconds(s));
    const std::string d = rig.Job().child("Duration").text().as_string();
    // Keeps only changes, so the list shows when the record was rewritten: at 10 s and 20 s, then
    // 25 s at the end.
    if (d != durations.back()) durations.push_back(d);
  }
  rig.journals.log_cut_end(25s);
  durations.push_back(rig.Job().child("Duration").text().as_string());
  EXPECT_EQ(durations, (std::vector<std::string>{"00:00:00", "00:00:10", "00:00:20", "00:00:25"}));
}

// The default rig has job records off, so ticks and the end create no Jobs folder.
TEST(Journals, WithoutJobLoggingNoJobFileIsWritten) {
  JournalsRig rig;
  rig.journals.log_cut_start(SampleCut());
  for (int s = 1; s <= 12; ++s) rig.journals.JobTimeTick(std::chrono::seconds(s));
  rig.journals.log_cut_end(12s);
  EXPECT_FALSE(std::filesystem::exists(rig.dir.path() / "Jobs"));
}

TEST(Journals, UnwritableLogsFolderIsToldOnceAndTheProgramGoesOn) {
  testing::TempFolder dir;
  testing::LogClock t;
  // A file where the Logs folder should be: nothing can be written below it.
  dir.write("Logs", "not a folder");
  std::vector<std::string> failures;
  Journals journals(t.clock, t.wall, {dir.path(), 92, true, true}, testing::English());
  journals.OnFailure = [&](const std::string& m) { failures.push_back(m); };
  // Every call below tries to write under the blocked folder, yet only one failure must be
  // reported.
  journals.log_init();
  journals.log_start_app("1", "x");
  journals.log_cut_start(SampleCut());
  journals.log_cut_end(1s);
  // A session journal in the same folder must not raise a second report either.
  journals.StartSessionLog(dir.path() / "Logs", {});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("Journal entries cannot be written"), std::string::npos);
  EXPECT_NE(failures[0].find((dir.path() / "Logs").string()), std::string::npos);
  // The file in the way is left untouched.
  EXPECT_EQ(testing::ReadFile(dir.path() / "Logs"), "not a folder");
  // The job records have their own folder and are still kept.
  EXPECT_TRUE(std::filesystem::exists(journals.jobLogger()->JobPath()));
}

}  // namespace
}  // namespace tresmont
