// tresmont-cli calibrate and memory on the virtual cutter: factors and
// geometry stored through the checked memory writes.
#include <gtest/gtest.h>

#include "RunCli.h"

namespace tresmont {
namespace {

testing::CliRun Cli(const std::string& arguments) {
  return testing::RunCli(arguments, true);
}

TEST(CalibrateCommand, StoresMeasuredOverCommandedAndRefusesOtherFactors) {
  auto r = Cli("calibrate --virtual --x 1000 1002.5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("X 1.0025"), std::string::npos) << r.out;

  r = Cli("calibrate --virtual --y 1000 -5");
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("nothing was stored"), std::string::npos) << r.out;

  r = Cli("calibrate --virtual --reset");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("X 1.00000000  Y 1.00000000  Z 1.00000000"), std::string::npos) << r.out;
}

TEST(MemoryCommand, WritesWithinTheParametersWidthOnly) {
  auto r = Cli("memory --virtual --model KSX set FrameSpacing 2500");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("FrameSpacing 2500"), std::string::npos) << r.out;

  r = Cli("memory --virtual --model KSX set OverTableY1 300");
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("( -128 ; 127 )"), std::string::npos) << r.out;

  r = Cli("memory --virtual --model KSX");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("OverTableY1 -12"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tresmont
