// Reading the journals back as text: damaged journals, a span of dates and
// the job records.
#include <gtest/gtest.h>

#include "LogFixture.h"
#include "logs/JournalReport.h"
#include "logs/Journals.h"

namespace tresmont {
namespace {

using namespace std::chrono_literals;

// Two entries, each a stamped line followed by one data line indented by 12 spaces, all ending in
// "\r\n".
const char* kJournal =
    "2024-05-17 08:09:10 - Start cutting.\r\n"
    "            Project: wing.plt\r\n"
    "2024-05-17 08:19:10 - End of cutting.\r\n"
    "            Cutting time: 00:10:00\r\n";

TEST(JournalReport, JournalCutAtAnyByteGivesTheEntriesBeforeTheCut) {
  const std::string whole = kJournal;
  ASSERT_EQ(ParseTextJournal(whole).size(), 2u);
  // Every prefix length from 0 up to and including the full length.
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    const auto entries = ParseTextJournal(whole.substr(0, cut));
    EXPECT_LE(entries.size(), 2u);
    // The first stamped line with its "\r\n" is 38 bytes, so from 40 bytes on the first entry's
    // text must be whole.
    if (cut >= 40) {
      ASSERT_FALSE(entries.empty()) << cut;
      EXPECT_EQ(entries[0].text, "2024-05-17 08:09:10 - Start cutting.");
    }
  }
}

TEST(JournalReport, BinaryJournalBecomesPrintableText) {
  // The length argument keeps the NUL bytes inside the string.
  const std::string bytes(
      "\x7f"
      "ELF\x02\x01\0\0\xff\xfe\r\nz\xc3\xb3\x1b",
      16);
  const auto entries = ParseTextJournal(bytes);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].stamp.empty());
  // The text splits at "\r\n" into two lines, and its non-printable bytes become '?'. The pair
  // "\xc3\xb3" passes through unchanged.
  EXPECT_EQ(entries[0].lines, (std::vector<std::string>{"?ELF??????", "z\xc3\xb3?"}));
}

TEST(JournalReport, DatesLimitEventsAndJobs) {
  testing::TempFolder dir;
  // The clock starts one minute before midnight at a month's end, so the events fall into two
  // monthly journals.
  testing::LogClock t(MakeLocalTime(2024, 4, 30, 23, 59, 0));
  Journals journals(t.clock, t.wall, {dir.path(), 92, false, true}, testing::English());
  journals.log_init();
  CutStartRecord cut;
  cut.projectName = "wing.plt";
  journals.log_cut_start(cut);
  t.Advance(2min);
  // The end is logged two minutes later, after midnight, so it lands in the next month's journal.
  journals.log_cut_end(2min);
  t.Advance(24h);
  journals.log_cut_start(cut);
  // A truncated job record is reported as the one problem and left out of the Jobs section.
  dir.write("Jobs/JOB_2024_05_02_00_00_00_BAD.xml", "<Job><JobID>");
  dir.write("Logs/Log_2024_03.txt", std::string("\0\0\0", 3));

  // Only a lower bound: the first start, before it, is left out. The unset record fields show as
  // zeros.
  JournalReportOptions may;
  may.from = "2024-05-01";
  const auto report = BuildJournalReport(dir.path(), may);
  EXPECT_EQ(report.text,
            "== Log_2024_05.txt\n"
            "2024-05-01 00:01:00 - End of cutting.\n"
            "            Cutting time: 00:02:00\n"
            "2024-05-02 00:01:00 - Start cutting.\n"
            "            Project: wing.plt\n"
            "            Configuration:\n"
            "            Cutting speed: 0\n"
            "            Work power: 0\n"
            "            Pause at corners: 0\n"
            "            Estimated cutting time [min]: 0\n"
            "            Cutting length: 0.0\n"
            "== Jobs\n"
            "2024-05-02 00:01:00  Cut in progress  00:00:00  wing.plt  (, , length 0.0, job " +
                journals.job()->FJobID + ")\n");
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_NE(report.problems[0].find("JOB_2024_05_02_00_00_00_BAD.xml"), std::string::npos);

  JournalReportOptions april;
  april.to = "2024-04-30";
  april.jobs = false;
  const auto early = BuildJournalReport(dir.path(), april);
  // An old journal holding three NUL bytes appears as a line of three '?'.
  EXPECT_NE(early.text.find("== Log_2024_03.txt\n???\n"), std::string::npos);
  EXPECT_NE(early.text.find("2024-04-30 23:59:00 - Start cutting."), std::string::npos);
  EXPECT_EQ(early.text.find("2024-05"), std::string::npos);
}

// Leap days are valid only in leap years. Month and day must be in range with two digits each.
// Dashes are required, and nothing may follow the date.
TEST(JournalReport, IsoDates) {
  for (const char* good : {"2024-02-29", "1999-12-31"}) EXPECT_TRUE(IsIsoDate(good)) << good;
  for (const char* bad : {"2023-02-29", "2024-13-01", "2024-5-01", "20240501", "2024-05-01x", ""})
    EXPECT_FALSE(IsIsoDate(bad)) << bad;
}

}  // namespace
}  // namespace tresmont
