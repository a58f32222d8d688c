// tresmont-cli funnel and fake-printer: the panel list's cutting data and
// checks without the station, one panel's program read back with decode,
// and the stand-in printer answering the program's own printer station.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../core/app/TempFolder.h"
#include "RunCli.h"
#include "peripherals/print_station.h"

namespace tresmont {
namespace {

using testing::RunCliApart;

// A slab and a panel at column 2, row 3 of a 2 % roof whose corners the
// list states as the roof's surface gives them.
constexpr const char* kFunnelList =
    "3;800;S-1;2;B;4.2;80;80;80;80\n"
    "1;1000;N-7;2;A;2.3;80;98.5;91.8;107.4;north\n";

// Lists every panel's cutting data, then writes only panel 2's program and reads it back with
// decode.
TEST(FunnelCommand, PrintsEachPanelsCuttingDataAndWritesOnePanelsProgram) {
  testing::TempFolder dir;
  const auto list = dir.write("roof.csv", kFunnelList);
  // RunCliApart keeps standard output and error output apart, so a failure shows only err.
  const auto all = RunCliApart("funnel " + list.string());
  ASSERT_EQ(all.exitCode, 0) << all.err;
  EXPECT_NE(all.out.find("panel 1: Płyta B 4.2 \"S-1\""), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("panel 2: Panel A 2.3 \"N-7\""), std::string::npos) << all.out;
  // The panel shows a move 3 but no move 4 anywhere in the output: exactly three moves are listed.
  EXPECT_NE(all.out.find("  move 3: "), std::string::npos) << all.out;
  EXPECT_EQ(all.out.find("move 4:"), std::string::npos) << all.out;
  // The listed corners 98.5, 91.8 and 107.4 come back in another order and to two decimals. This
  // string pins both the order and the values.
  EXPECT_NE(all.out.find("corners cut: 80.00 98.52 107.39 91.85"), std::string::npos) << all.out;

  const auto program = dir.path() / "panel.cn";
  // --panel 2 selects the second record of the list, N-7, and -o names the program file.
  const auto one = RunCliApart("funnel " + list.string() + " --panel 2 -o " + program.string());
  ASSERT_EQ(one.exitCode, 0) << one.err;
  const auto decoded = RunCliApart("decode " + program.string() + " --model KSX");
  EXPECT_EQ(decoded.exitCode, 0) << decoded.err;
  // Only the first 400 characters of the decoded listing are shown on failure.
  EXPECT_NE(decoded.out.find("end of program"), std::string::npos) << decoded.out.substr(0, 400);
}

// The off list differs from the good N-7 record only in its last corner, 109 instead of 107.4.
// --check reports error 9 with exit 1 and prints no cutting data.
TEST(FunnelCommand, CheckAndBadListsGiveTheirExitCodes) {
  testing::TempFolder dir;
  const auto off = dir.write("off.csv", "1;1000;N-7;2;A;2.3;80;98.5;91.8;109;north\n");
  const auto checked = RunCliApart("funnel --check " + off.string());
  EXPECT_EQ(checked.exitCode, 1);
  EXPECT_NE(checked.out.find("check: error 9: Błąd wyliczania panelu"), std::string::npos) << checked.out;
  EXPECT_EQ(checked.out.find("corners cut"), std::string::npos);

  // The third record, appended with type E, is refused as error 4 and names its record number on
  // the error output.
  const auto bad = dir.write("bad.csv", std::string(kFunnelList) + "3;800;S-3;2;E;4.3;80;80;80;80\n");
  const auto refused = RunCliApart("funnel " + bad.string());
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find("record 3: error 4"), std::string::npos) << refused.err;
  // A list file that does not exist ends with exit code 3.
  EXPECT_EQ(RunCliApart("funnel " + (dir.path() / "none.csv").string()).exitCode, 3);
  EXPECT_EQ(RunCliApart("funnel " + bad.string() + " --panel 7").exitCode, 1);
}

// Runs the fake printer as a child process and reads its output through popen. Its first line
// gives the port it listens on, since --port 0 lets the system choose one.
TEST(FakePrinterCommand, AnswersThePrinterStationAndLogsTheLines) {
  const auto cli = std::filesystem::path(TRESMONT_PROGRAM_DIR) / "tresmont-cli";
  FILE* pipe = popen(
      (cli.string() + " fake-printer --port 0 --answer error --error-number 7 --exit-after 2").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char line[256] = {};
  ASSERT_NE(fgets(line, sizeof line, pipe), nullptr);
  const std::string first = line;
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
  // std::stoi reads the leading digits and stops at the newline that fgets kept.
  const auto port = static_cast<uint16_t>(std::stoi(first.substr(prefix.size())));

  SteadyClock clock;
  TPrinterStation station(clock);
  station.RegisterController(psPrinterTop, "127.0.0.1", port, true);
  PrinterTimings quick;
  // A 100 ms reply window keeps the refused exchange short.
  quick.replyWindow = Clock::Ms(100);
  station.SetTimings(quick);
  station.ConnectAll();
  ASSERT_EQ(station.FStatus, PS_NO_ERROR);
  // Both lines of the init reach the printer; it refuses them.
  EXPECT_EQ(station.PrnInit(), PS_NO_ERROR);
  EXPECT_EQ(station.FStatus, PS_COMMAND_ERROR);
  EXPECT_EQ(station.FCmdResult, 7);
  station.DisconnectAll();

  std::string rest;
  while (fgets(line, sizeof line, pipe)) rest += line;
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(rest, "< MARK STOP\n< SELECTGROUP 1\nlines received: 2\n");
}

}  // namespace
}  // namespace tresmont
