// tresmont-cli calibrate and memory on the virtual cutter: factors and
// geometry stored through the checked memory writes.
#include <gtest/gtest.h>

#include "../core/app/TempFolder.h"
#include "RunCli.h"

namespace tresmont {
namespace {

testing::CliRun Cli(const std::string& arguments) {
  return testing::RunCli(arguments, true);
}

TEST(CalibrateCommand, StoresMeasuredOverCommandedAndRefusesOtherFactors) {
  // The factor is measured over commanded, so 1002.5 / 1000 gives 1.0025.
  auto r = Cli("calibrate --virtual --x 1000 1002.5");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("X 1.0025"), std::string::npos) << r.out;

  // A measured length of -5 gives a negative factor, refused with exit code 2.
  r = Cli("calibrate --virtual --y 1000 -5");
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("nothing was stored"), std::string::npos) << r.out;

  // Reset puts all three factors back to 1.
  r = Cli("calibrate --virtual --reset");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("X 1.00000000  Y 1.00000000  Z 1.00000000"), std::string::npos) << r.out;
}

TEST(MemoryCommand, WritesWithinTheParametersWidthOnly) {
  auto r = Cli("memory --virtual --model KSX set FrameSpacing 2500");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("FrameSpacing 2500"), std::string::npos) << r.out;

  // OverTableY1 holds a signed byte, so 300 is outside -128..127 and is refused.
  r = Cli("memory --virtual --model KSX set OverTableY1 300");
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("( -128 ; 127 )"), std::string::npos) << r.out;

  // TableSafeHeight holds an unsigned byte, so -1 is refused.
  r = Cli("memory --virtual --model KSX set TableSafeHeight -1");
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("( 0 ; 255 )"), std::string::npos) << r.out;

  // With no subcommand the values are listed; the refused writes left OverTableY1 at -12.
  r = Cli("memory --virtual --model KSX");
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("OverTableY1 -12"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("TableAxisX 1500"), std::string::npos) << r.out;
}

TEST(MemoryCommand, RestoreWritesAGoodFileAndRefusesABadOne) {
  testing::TempFolder folder;
  // 256 little-endian 16-bit words, all zero.
  std::string words(512, '\0');
  // 2500 is 0x09C4: its low byte 0xC4 goes into word 180 and its high byte 0x09 into the low byte
  // of word 181.
  words[2 * 180] = char(2500 & 0xFF);
  words[2 * 180 + 2] = char(2500 >> 8);
  // 0xF6 read as a signed byte is -10, which is the OverTableY1 value expected below.
  words[2 * 177] = char(0xF6);
  const auto good = folder.write("eprom.bin", words);
  auto r = Cli("memory --virtual --model KSX restore " + good.string());
  ASSERT_EQ(r.exitCode, 0) << r.out;
  EXPECT_NE(r.out.find("restore 100%"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FrameSpacing 2500"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("OverTableY1 -10"), std::string::npos) << r.out;

  // Word 180 becomes 0x01C4 = 452, which is too wide for a byte, so the whole file is refused
  // before anything is sent.
  words[2 * 180 + 1] = 1;  // 0x01C4 does not fit a byte
  r = Cli("memory --virtual --model KSX restore " + folder.write("wide.bin", words).string());
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("word 180 is 452"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("nothing was sent"), std::string::npos) << r.out;

  // Three bytes are not a whole number of 16-bit words.
  r = Cli("memory --virtual --model KSX restore " + folder.write("odd.bin", "abc").string());
  EXPECT_EQ(r.exitCode, 2) << r.out;
  EXPECT_NE(r.out.find("odd size"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tresmont
