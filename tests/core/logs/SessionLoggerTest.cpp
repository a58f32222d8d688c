// "Session.log": the header, the environment block, the rotation to
// "Session.bak" and the lines that must not reach the file.
#include <gtest/gtest.h>

#include <regex>

#include "LogFixture.h"
#include "logs/SessionLogger.h"

namespace tresmont {
namespace {

using testing::Lines;
using testing::ReadFile;

SessionEnvironment SampleEnvironment() {
  return {"1.2.0.0",
          "/opt/tresmont/tresmont",
          "/opt/tresmont/tresmont JobLogging",
          "shop-pc",
          "pl-PL",
          "Europe/Warsaw",
          "operator",
          "/etc/xdg/Quorvant/Tresmont/Tresmont.ini"};
}

TEST(SessionLogger, FirstRunWritesHeaderEnvironmentAndDivider) {
  testing::TempFolder dir;
  testing::LogClock t;
  // Both Start and LogEnvironment are asserted to return a false value, so a falsy result is how
  // these calls report success.
  TSessionLogger log(t.wall, dir.path());
  ASSERT_FALSE(log.Start());
  ASSERT_FALSE(log.LogEnvironment(SampleEnvironment()));

  const std::string text = ReadFile(dir.file("Session.log"));
  EXPECT_NE(text.find("\r\n"), std::string::npos);
  const auto lines = Lines(text);
  // Ten lines: the header, one line for each of the eight environment fields, and the divider. The
  // presence of CRLF above shows the file uses Windows line ends.
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], TSessionLogger::kHeader);
  const char* expected[] = {"Application version: 1.2.0.0",
                            "Application file name: /opt/tresmont/tresmont",
                            "Command line parameters: /opt/tresmont/tresmont JobLogging",
                            "Machine name: shop-pc",
                            "Culture: pl-PL",
                            "Time zone: Europe/Warsaw",
                            "User name: operator",
                            "Configuration file: /etc/xdg/Quorvant/Tresmont/Tresmont.ini"};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(lines[i + 1], std::string("2024-05-17 08:09:10.000 ") + expected[i]);
  EXPECT_EQ(lines[9], std::string(100, '-'));
  // On a first run there is no earlier Session.log, so Start has nothing to rotate and no backup
  // appears.
  EXPECT_FALSE(std::filesystem::exists(dir.file("Session.bak")));
}

// Each pass builds a new logger on the same folder. The third Start moves the second run's log to
// Session.bak, replacing the first run's backup, so only one generation is kept.
TEST(SessionLogger, EachStartKeepsOnlyThePreviousRunAsBackup) {
  testing::TempFolder dir;
  testing::LogClock t;
  for (const char* run : {"first", "second", "third"}) {
    TSessionLogger log(t.wall, dir.path());
    log.Start();
    log.LogLn(run);
  }
  EXPECT_NE(ReadFile(dir.file("Session.log")).find("third"), std::string::npos);
  const std::string bak = ReadFile(dir.file("Session.bak"));
  EXPECT_NE(bak.find("second"), std::string::npos);
  EXPECT_EQ(bak.find("first"), std::string::npos);
}

// Only the three lines written between Start and Stop may reach the file.
TEST(SessionLogger, LinesBeforeStartAndAfterStopAreDropped) {
  testing::TempFolder dir;
  testing::LogClock t;
  TSessionLogger log(t.wall, dir.path());
  log.LogLn("too early");
  log.Start();
  // Advancing 1234 ms moves the stamp past a full second to .234, which shows each line is stamped
  // with the clock's current time.
  t.Advance(std::chrono::milliseconds(1234));
  log.CheckFile(dir.file("nothing.txt"));
  log.CheckDir(dir.path());
  log.LogAssert(false, "power");
  log.Stop();
  log.LogLn("too late");
  const auto lines = Lines(ReadFile(dir.file("Session.log")));
  // Four lines: a first line that is not checked here, then the three logged ones. No environment
  // block appears because LogEnvironment is never called.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "2024-05-17 08:09:11.234 File does not exist: " + dir.file("nothing.txt").string());
  EXPECT_EQ(lines[2], "2024-05-17 08:09:11.234 Directory exists: " + dir.path().string());
  EXPECT_EQ(lines[3], "2024-05-17 08:09:11.234 Assertion failed: power");
}

// The values come from the real host and differ between machines, so only their presence can be
// checked.
TEST(SessionLogger, ThisMachinesEnvironmentIsNamed) {
  const auto env = ReadSessionEnvironment("1.0.0.0", "/x", "/x a", "/y.ini");
  EXPECT_FALSE(env.computerName.empty());
  EXPECT_FALSE(env.culture.empty());
  EXPECT_FALSE(env.timeZone.empty());
  EXPECT_FALSE(env.userName.empty());
}

}  // namespace
}  // namespace tresmont
