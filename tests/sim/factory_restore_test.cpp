// The factory parameters of "eprom.bin" written into the virtual cutter's
// parameter memory: a good file lands byte for byte, a bad one is refused
// whole before anything reaches the controller.
#include <gtest/gtest.h>

#include <string>

#include "../core/app/TempFolder.h"
#include "SimRig.h"
#include "controller/FactoryRestore.h"
#include "controller/ParameterMemory.h"

namespace tresmont::testing {
namespace {

// The words as the file stores them, 16-bit little-endian.
std::string Words(const std::vector<uint16_t>& words) {
  std::string s;
  for (uint16_t w : words) {
    s.push_back(static_cast<char>(w & 0xFF));
    s.push_back(static_cast<char>(w >> 8));
  }
  return s;
}

// A full memory image: the cutter's geometry with a few values changed.
std::vector<uint16_t> FactoryWords() {
  std::vector<uint16_t> w(kParameterMemoryBytes, 0);
  w[159] = 9;
  w[177] = 0xFFF6;  // -10 written as a signed word
  w[178] = 0x00FC;  // -4 written as its byte
  w[179] = 30;
  w[180] = 2500 & 0xFF;
  w[181] = 2500 >> 8;
  w[188] = 144;  // 400
  w[189] = 1;
  return w;
}

TEST(FactoryRestore, AGoodFileLandsByteForByteAndIsReadBack) {
  SimRig rig("KSX");
  TempFolder folder;
  const auto file = folder.write("eprom.bin", Words(FactoryWords()));
  std::size_t lastProgress = 0;
  const auto before = rig.clock.Now();
  const FactoryRestoreResult r = RestoreFactoryParameters(
      rig.ctl, rig.clock, file, [&](std::size_t sent, std::size_t) { lastProgress = sent; });
  ASSERT_EQ(r.status, FactoryRestoreStatus::Restored);
  EXPECT_EQ(r.sent, 256u);
  EXPECT_EQ(lastProgress, 256u);
  EXPECT_GE(rig.clock.Now() - before, kFactoryRestoreSettle);
  EXPECT_EQ(rig.cutter.MemoryByte(177), 0xF6);
  EXPECT_EQ(rig.cutter.MemoryByte(196), 0);
  ASSERT_TRUE(rig.ctl.ReadMachineMemory());
  EXPECT_EQ(rig.ctl.Memory.FrameSpacing, 2500);
  EXPECT_EQ(rig.ctl.Memory.OverTableY1, -10);
  EXPECT_EQ(rig.ctl.Memory.OverTableY2, -4);
  EXPECT_EQ(rig.ctl.Memory.WheelDiameter, 400);
  EXPECT_EQ(rig.ctl.Memory.MaxWireInclination, 9);
  EXPECT_EQ(rig.ctl.Memory.TableClearance, 40);
}

TEST(FactoryRestore, BadFilesAreRefusedBeforeAnythingIsSent) {
  std::vector<uint16_t> tooLong = FactoryWords();
  tooLong.push_back(0);
  std::vector<uint16_t> wide = FactoryWords();
  wide[180] = 0x0100;  // a byte address cannot hold 256
  std::vector<uint16_t> negativeUnsigned = FactoryWords();
  negativeUnsigned[179] = 0xFFF6;  // -10 where the memory keeps an unsigned byte
  const struct {
    const char* what;
    std::string bytes;
    FactoryRestoreStatus status;
  } cases[] = {
      {"too long", Words(tooLong), FactoryRestoreStatus::TooLarge},
      {"odd size", Words(FactoryWords()).substr(0, 101), FactoryRestoreStatus::OddSize},
      {"wide word", Words(wide), FactoryRestoreStatus::WordTooWide},
      {"negative unsigned", Words(negativeUnsigned), FactoryRestoreStatus::WordTooWide},
      {"empty", "", FactoryRestoreStatus::Empty},
  };
  for (const auto& c : cases) {
    SimRig rig("KSX");
    TempFolder folder;
    const int reports = rig.cutter.ReportsTaken();
    const FactoryRestoreResult r =
        RestoreFactoryParameters(rig.ctl, rig.clock, folder.write("eprom.bin", c.bytes));
    EXPECT_EQ(r.status, c.status) << c.what;
    EXPECT_EQ(rig.cutter.ReportsTaken(), reports) << c.what << ": something was sent";
    EXPECT_EQ(rig.cutter.MemoryByte(180), 2413 & 0xFF) << c.what;
  }
  SimRig rig("KSX");
  EXPECT_EQ(RestoreFactoryParameters(rig.ctl, rig.clock, "/nonexistent/eprom.bin").status,
            FactoryRestoreStatus::Missing);
  std::vector<uint8_t> bytes;
  const FactoryRestoreResult wideWord = DecodeFactoryFile(std::vector<uint8_t>{7, 0, 0, 1}, bytes);
  EXPECT_EQ(wideWord.word, 1u);
  EXPECT_EQ(wideWord.value, 0x0100);
  EXPECT_TRUE(bytes.empty());
}

TEST(FactoryRestore, ALinkLostMidwayIsAFailureNamingTheByte) {
  SimRig rig("KSX");
  TempFolder folder;
  rig.cutter.FailWriteAfter(100);
  const FactoryRestoreResult r =
      RestoreFactoryParameters(rig.ctl, rig.clock, folder.write("eprom.bin", Words(FactoryWords())));
  EXPECT_EQ(r.status, FactoryRestoreStatus::LinkFailed);
  EXPECT_LT(r.sent, 256u);
  EXPECT_EQ(r.word, r.sent);
}

}  // namespace
}  // namespace tresmont::testing
