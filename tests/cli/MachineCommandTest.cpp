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
CliRun MachineCli(const std::string& arguments) {
  return testing::RunCli(arguments, true);
}

TEST(MachineCommand, VirtualStatusPrintsModelLimitsStateAndPositions) {
  // The exact lines the virtual KSX reports. Each line is searched for on its own, so their order
  // in the output is not checked.
  const CliRun r = MachineCli("machine --virtual --model KSX status");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  for (const char* expected :
       {"controller: KSX-280 (virtual cutter)", "firmware: 9.17.0", "64-bit state: yes", "independent Y: yes",
        "limits: X 3000 mm, Y 1500 mm", "state: 0x0", "position: XF 0.00 YF 0.00"})
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
}

TEST(MachineCommand, UnknownVirtualModelIsRefused) {
  const CliRun r = MachineCli("machine --virtual --model ABC status");
  // An unknown model is an argument error (exit 2), and the message lists the models accepted.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.out.find("KSP, KSX, oZ"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tresmont

namespace tresmont {
namespace {

TEST(MachineJogCommand, JogsTheVirtualCutterAndPrintsWhereItStopped) {
  // Each model starts at XF 0, so a jog of 12.5 mm to the right ends at 12.50, printed with two
  // decimals.
  for (const char* model : {"KSP", "KSX", "oZ"}) {
    const CliRun r =
        testing::RunCli(std::string("machine --virtual --model ") + model + " jog right 12.5", true);
    EXPECT_EQ(r.exitCode, 0) << model << "\n" << r.out;
    EXPECT_NE(r.out.find("position: XF 12.50 YF 0.00"), std::string::npos) << model << "\n" << r.out;
  }
  // Without --model, "up" moves the front Y axis by 3 mm.
  const CliRun up = testing::RunCli("machine --virtual jog up 3", true);
  EXPECT_NE(up.out.find("YF 3.00"), std::string::npos) << up.out;
}

TEST(MachineJogCommand, RefusalsSendNothingAndExitNonZero) {
  // Beyond the travel (KSP: 2500 mm of X).
  CliRun r = testing::RunCli("machine --virtual jog right 2600", true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("would leave the machine's working area"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("position: XF 0.00"), std::string::npos) << r.out;
  // Heating while jogging needs a homed machine.
  r = testing::RunCli("machine --virtual jog left 5 --heat", true);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.out.find("home the machine first"), std::string::npos) << r.out;
  // A direction it does not know.
  r = testing::RunCli("machine --virtual jog sideways 5", true);
  // Only a non-zero exit is checked for the unknown direction.
  EXPECT_NE(r.exitCode, 0);
}

}  // namespace
}  // namespace tresmont
