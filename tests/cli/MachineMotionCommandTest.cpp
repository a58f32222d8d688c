// tresmont-cli machine home / goto against the virtual cutter: the
// positions reached, and refusals with the controller's message and a
// non-zero exit.
#include <gtest/gtest.h>

#include <string>

#include "RunCli.h"

namespace tresmont {
namespace {

using testing::CliRun;
CliRun MotionCli(const std::string& arguments) {
  return testing::RunCli(arguments, true);
}

// On failure, prints the text that was sought above the whole output.
void ExpectIn(const CliRun& r, const char* text) {
  EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
}

TEST(MachineHome, HomesEveryModelAndPrintsThePositions) {
  for (const char* model : {"KSP", "KSX", "oZ"}) {
    const CliRun r = MotionCli(std::string("machine --virtual --model ") + model + " home");
    EXPECT_EQ(r.exitCode, 0) << model << "\n" << r.out;
    // After homing, all four axes (front and back X and Y) read 0.00 on every model.
    ExpectIn(r, "position: XF 0.00 YF 0.00 XB 0.00 YB 0.00 mm");
    ExpectIn(r, "homed: yes");
  }
}

TEST(MachineHome, SafetyCircuitOpenIsRefused) {
  // With the safety circuit reported open, homing is refused with exit 1 and the machine stays
  // unhomed.
  const CliRun r = MotionCli("machine --virtual --fault safety-open home");
  EXPECT_EQ(r.exitCode, 1) << r.out;
  ExpectIn(r, "Machine blocked (safety circuit open)");
  ExpectIn(r, "homed: no");
}

TEST(MachineGoto, ReachesThePointWithoutHomingWhenToldSo) {
  // --setting olejBazowanie lets goto run on an unhomed machine; positions print with two
  // decimals, so 67.8 appears as 67.80.
  const CliRun r = MotionCli("machine --virtual --model oZ --setting olejBazowanie goto 123.45 67.8");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ExpectIn(r, "position: XF 123.45 YF 67.80");
}

TEST(MachineGoto, BackTowerOfTheIndependentYMachine) {
  const CliRun r =
      MotionCli("machine --virtual --model KSX --setting olejBazowanie goto 100 50 --back 100 80");
  EXPECT_EQ(r.exitCode, 0) << r.out;
  ExpectIn(r, "position: XF 100.00 YF 50.00 XB 100.00 YB 80.00 mm");
}

TEST(MachineGoto, RefusalsExitNonZeroWithTheMessage) {
  struct Case {
    const char* args;
    int exitCode;
    const char* message;
  };
  // The first three are refused by the controller with exit 1, and their messages are checked as
  // they stand. The fourth uses the default model, whose back tower moves with the front, so
  // --back there is an argument error with exit 2.
  const Case cases[] = {
      {"machine --virtual goto 10 10", 1, "Configuration/wykonajBazowaniePrzed"},
      {"machine --virtual --setting olejBazowanie goto 99999 10", 1, "Control/ruchPozaObszarem"},
      {"machine --virtual --setting olejBazowanie --fault safety-open goto 10 10", 1,
       "Control/maszynaZablokowana"},
      {"machine --virtual --setting olejBazowanie goto 10 10 --back 10 20", 2, "moves with the front tower"},
  };
  for (const Case& c : cases) {
    const CliRun r = MotionCli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.out;
    ExpectIn(r, c.message);
  }
}

}  // namespace
}  // namespace tresmont
