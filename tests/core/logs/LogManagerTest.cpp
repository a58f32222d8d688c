// Journal names, the list of journals and the deletion of old ones.
#include <gtest/gtest.h>

#include "LogFixture.h"
#include "logs/LogManager.h"

namespace tresmont {
namespace {

TEST(LogManager, NamesFollowTheStorageInterval) {
  testing::TempFolder dir;
  testing::LogClock t;
  // The constructor creates the folder, as the next line checks.
  TLogManager m(t.wall, dir.path() / "Logs");
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Logs"));
  struct Case {
    TDataStorageInterval interval;
    const char* extension;
    const char* name;
  } cases[] = {
      {TDataStorageInterval::Day, ".txt", "Log_2024_05_17.txt"},
      {TDataStorageInterval::Month, ".txt", "Log_2024_05.txt"},
      {TDataStorageInterval::Month, ".xml", "Log_2024_05.xml"},
      {TDataStorageInterval::NoLimits, ".txt", "Log_.txt"},
  };
  // One manager is reused; the name is computed at each call from the current interval and
  // extension.
  for (const auto& c : cases) {
    m.DataStorageInterval = c.interval;
    m.FileExtention = c.extension;
    // Day gives year, month and day; Month gives year and month; NoLimits gives "Log_" with no
    // date part.
    EXPECT_EQ(m.LogFileName(), dir.path() / "Logs" / c.name);
  }
}

TEST(LogManager, AnEventAfterMidnightAtTheMonthsEndGoesToTheNextMonth) {
  testing::TempFolder dir;
  testing::LogClock t(MakeLocalTime(2024, 5, 31, 23, 59, 59));
  TLogManager m(t.wall, dir.path());
  EXPECT_EQ(m.LogFileName().filename(), "Log_2024_05.txt");
  // The name follows the wall clock at call time, so two seconds past the month's last second
  // gives the next month.
  t.Advance(std::chrono::seconds(2));
  EXPECT_EQ(m.LogFileName().filename(), "Log_2024_06.txt");
}

TEST(LogManager, ListHoldsOnlyJournalsOfTheExtensionSortedByDate) {
  testing::TempFolder dir;
  testing::LogClock t;
  for (const char* name :
       {"Log_2024_03.txt", "Log_2023_12.txt", "Log_2024_01.xml", "Log_2024_1.txt", "Log_2024_02.txt.bak",
        "Other_2024_02.txt", "Log_2024_05_damaged_2024_05_17_08_09_10.xml"})
    dir.write(name, "x");
  std::filesystem::create_directory(dir.path() / "Log_2024_04.txt");
  TLogManager m(t.wall, dir.path());
  // Left out: another extension, a one-digit month, a trailing suffix, another prefix, a set-aside
  // name and a folder named like a journal. The rest are sorted oldest first.
  EXPECT_EQ(m.LogFileList(), (std::vector<std::string>{"Log_2023_12.txt", "Log_2024_03.txt"}));
  m.FileExtention = ".xml";
  EXPECT_EQ(m.LogFileList(), (std::vector<std::string>{"Log_2024_01.xml"}));
}

TEST(LogManager, OldJournalsAreDeletedXmlJournalsNever) {
  testing::TempFolder dir;
  testing::LogClock t(MakeLocalTime(2024, 4, 3, 10, 0, 0));
  for (const char* name : {"Log_2024_01.txt", "Log_2024_02.txt", "Log_2023_13.txt", "Log_2023_12.xml",
                           "Log_abcd_ef.txt", "Log_2024_04.txt"})
    dir.write(name, "x");
  TLogManager m(t.wall, dir.path());
  const auto deleted = m.DeleteOldFiles(92);
  // With a limit of 92, the January journal goes and February's stays. The file with month 13
  // goes, while the undated name, the XML journal and the current month's journal stay. The
  // returned names are sorted.
  EXPECT_EQ(deleted, (std::vector<std::string>{"Log_2023_13.txt", "Log_2024_01.txt"}));
  for (const char* kept : {"Log_2024_02.txt", "Log_2023_12.xml", "Log_abcd_ef.txt", "Log_2024_04.txt"})
    EXPECT_TRUE(std::filesystem::exists(dir.file(kept))) << kept;
}

TEST(LogManager, DailyJournalsCountFromTheirOwnDay) {
  testing::TempFolder dir;
  testing::LogClock t(MakeLocalTime(2024, 5, 17, 0, 0, 1));
  dir.write("Log_2024_05_10.txt", "x");
  dir.write("Log_2024_05_09.txt", "x");
  TLogManager m(t.wall, dir.path());
  m.DataStorageInterval = TDataStorageInterval::Day;
  // One second into the day, the journal from 7 days back stays, while the one from 8 days back
  // goes under a limit of 7.
  EXPECT_EQ(m.DeleteOldFiles(7), std::vector<std::string>{"Log_2024_05_09.txt"});
}

}  // namespace
}  // namespace tresmont
