// A headless cut leaves the journal the program leaves, and
// "tresmont-cli logs" prints it back for scripts and support requests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

namespace fs = std::filesystem;
using testing::RunCli;

// Reads the whole file in binary mode so the "\r\n" line ends stay as written, which the journal
// search below depends on.
std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Returns the folder's entries sorted by path, so the order of logs[0] and logs[1] and the result
// of .at(0) do not change between runs; the error_code form gives an empty list for a missing
// folder instead of throwing.
std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) out.push_back(it->path());
  std::sort(out.begin(), out.end());
  return out;
}

class JournalCommandsTest : public ::testing::Test {
 protected:
  JournalCommandsTest() {
    // The process id in the name keeps test processes running at once apart; every test of the
    // fixture in one process uses this folder, and the destructor removes it.
    dir_ = fs::temp_directory_path() / ("tresmont_journal_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // A 20 x 15 mm frame.
    std::ofstream(dir_ / "frame.plt") << "IN;SP1;PU0,0;PD800,0,800,600,0,600,0,0;PU;";
  }
  ~JournalCommandsTest() override {
    std::error_code ec;
    // remove_all with an error_code, so a failed cleanup does not throw out of the destructor.
    fs::remove_all(dir_, ec);
  }
  // Appended to every command so the CLI reads and writes its Logs and Jobs folders under
  // dir_/data; the quotes keep the path as one argument.
  std::string Data() const { return " --data '" + (dir_ / "data").string() + "'"; }
  fs::path dir_;
};

TEST_F(JournalCommandsTest, HeadlessCutLeavesEventsAndAJobRecord) {
  const auto cut =
      RunCli("cut '" + (dir_ / "frame.plt").string() + "' --virtual --job-log --xml-log" + Data(), true);
  ASSERT_EQ(cut.exitCode, 0) << cut.out;
  const auto logs = FilesIn(dir_ / "data" / "Logs");
  // Exactly two files are expected: the text journal and, because of --xml-log, its XML twin.
  ASSERT_EQ(logs.size(), 2u);  // the month's text and XML journals
  // The file is picked by its .txt extension, so the result does not depend on how the two names
  // sort.
  const std::string journal = Read(logs[0].extension() == ".txt" ? logs[0] : logs[1]);
  EXPECT_NE(cut.out.find("journal: " + (logs[0].extension() == ".txt" ? logs[0] : logs[1]).string()),
            std::string::npos)
      << cut.out;
  // In the file each entry ends in "\r\n", and its continuation lines are indented by twelve
  // spaces under the time stamp.
  const auto start =
      journal.find(" - Start cutting.\r\n            Project: " + (dir_ / "frame.plt").string() + "\r\n");
  // Only the "00:00:" prefix is checked, because the frame takes under a minute but its exact
  // seconds vary.
  const auto end = journal.find(" - End of cutting.\r\n            Cutting time: 00:00:");
  EXPECT_NE(start, std::string::npos) << journal;
  EXPECT_NE(end, std::string::npos) << journal;
  EXPECT_LT(start, end);
  const std::string xml = Read(logs[0].extension() == ".xml" ? logs[0] : logs[1]);
  EXPECT_NE(xml.find("<event_type_id>6</event_type_id>"), std::string::npos) << xml;

  const auto jobs = FilesIn(dir_ / "data" / "Jobs");
  ASSERT_EQ(jobs.size(), 1u);
  const std::string job = Read(jobs[0]);
  EXPECT_NE(job.find("<Status>Cut completed</Status>"), std::string::npos) << job;
  EXPECT_NE(job.find("<Machine>"), std::string::npos);

  // What the viewer shows, and the job, as text.
  const auto all = RunCli("logs" + Data(), true);
  ASSERT_EQ(all.exitCode, 0) << all.out;
  // The same event as at 61, printed with "\n" line ends in place of the file's "\r\n".
  EXPECT_NE(all.out.find("Start cutting.\n            Project: " + (dir_ / "frame.plt").string() + "\n"),
            std::string::npos)
      << all.out;
  EXPECT_NE(all.out.find("== Jobs\n"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Cut completed"), std::string::npos) << all.out;
  const auto onlyJobs = RunCli("logs --kind jobs" + Data(), true);
  // With --kind jobs the journal events are left out, but the job record still names the cut file.
  EXPECT_EQ(onlyJobs.out.find("Start cutting."), std::string::npos) << onlyJobs.out;
  EXPECT_NE(onlyJobs.out.find("frame.plt"), std::string::npos) << onlyJobs.out;
  const auto future = RunCli("logs --from 2999-01-01" + Data(), true);
  EXPECT_EQ(future.exitCode, 0);
  // A range with no entries is not an error: exit 0 and no output at all.
  EXPECT_EQ(future.out, "");
}

TEST_F(JournalCommandsTest, CutThatStopsIsRecordedAsHeld) {
  const auto cut = RunCli(
      "cut '" + (dir_ / "frame.plt").string() + "' --virtual --job-log --fault wire@middle" + Data(), true);
  EXPECT_EQ(cut.exitCode, 1) << cut.out;
  const std::string journal = Read(FilesIn(dir_ / "data" / "Logs").at(0));
  EXPECT_NE(journal.find(" - Cutting stop."), std::string::npos) << journal;
  EXPECT_EQ(journal.find(" - End of cutting."), std::string::npos) << journal;
  EXPECT_NE(Read(FilesIn(dir_ / "data" / "Jobs").at(0)).find("<Status>Cut on hold</Status>"),
            std::string::npos);
}

TEST_F(JournalCommandsTest, NoJournalMeansNone) {
  const auto cut =
      RunCli("cut '" + (dir_ / "frame.plt").string() + "' --virtual --no-journal" + Data(), true);
  ASSERT_EQ(cut.exitCode, 0) << cut.out;
  // --no-journal leaves not even an empty Logs folder.
  EXPECT_FALSE(fs::exists(dir_ / "data" / "Logs"));
}

TEST_F(JournalCommandsTest, BadLogsArgumentsAreSaid) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"logs --from 2024-02-30", "is not a date"},
      {"logs --from 2024-05-02 --to 2024-05-01", "comes after"},
      {"logs --kind photos", "photos"},
  };
  // The data folder exists, so each failure comes from the arguments: 30 February is not a date,
  // the range runs backwards, and the unknown kind is echoed back.
  fs::create_directories(dir_ / "data");
  for (const auto& c : cases) {
    const auto r = RunCli(std::string(c.args) + Data(), true);
    EXPECT_NE(r.exitCode, 0) << c.args;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
  }
  const auto missing = RunCli("logs --data '" + (dir_ / "nowhere").string() + "'", true);
  // A missing data folder gets exit code 3, apart from the argument errors.
  EXPECT_EQ(missing.exitCode, 3) << missing.out;
  // A damaged job record is said and the rest still printed.
  fs::create_directories(dir_ / "data" / "Jobs");
  // A job record cut off partway through its XML.
  std::ofstream(dir_ / "data" / "Jobs" / "JOB_2024_05_17_08_09_10_X.xml") << "<Job><JobID>X";
  const auto damaged = RunCli("logs" + Data(), true);
  // Exit 1 with a warning, while the other records are still printed.
  EXPECT_EQ(damaged.exitCode, 1);
  EXPECT_NE(damaged.out.find("warning: cannot read"), std::string::npos) << damaged.out;
}

}  // namespace
}  // namespace tresmont
