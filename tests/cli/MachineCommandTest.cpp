// tresmont-cli machine --virtual status: the tool identifies the virtual
// cutter through the program's own link.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

using testing::CliRun;
CliRun Cli(const std::string& arguments) {
  return testing::RunCli(arguments, true);
}

TEST(MachineCommand, VirtualStatusPrintsModelLimitsStateAndPositions) {
  const CliRun r = Cli("machine --virtual --model KSX status");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const char* expected :
       {"controller: KSX-280 (virtual cutter)", "firmware: 9.17.0", "64-bit state: yes", "independent Y: yes",
        "limits: X 3000 mm, Y 1500 mm", "state: 0x0", "position: XF 0.00 YF 0.00"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST(MachineCommand, UnknownVirtualModelIsRefused) {
  const CliRun r = Cli("machine --virtual --model ABC status");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("KSP, KSX, oZ"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tresmont
