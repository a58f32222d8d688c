/*
 * Tests the decoders that turn raw answer blocks into structures. Each test builds a block with
 * BlockBuilder, puts little-endian fields at chosen offsets and checks the decoded fields. Status
 * and power have two layouts chosen by a flag, and a block shorter than a field reads as zeros.
 */
#include "controller/AnswerBlocks.h"

#include <gtest/gtest.h>

#include "ScriptedHidPort.h"

namespace tresmont {
namespace {

using testing::BlockBuilder;

// The older layout reads the state as a signed 32-bit value at offset 2, so -2 is sign-extended to
// 0xFFFFFFFFFFFFFFFE.
TEST(AnswerBlocks, StatusOlderLayoutSignExtendsTheStateWord) {
  const Bytes b = BlockBuilder().U8(1, 0x5A).I32(2, -2).I32(6, 1234).I32(10, -56).I32(22, 777);
  const StatusBlock s = DecodeStatus(b, false);
  EXPECT_EQ(s.powerMaska, 0x5A);
  EXPECT_EQ(s.stateExtend, 0xFFFFFFFFFFFFFFFEull);
  EXPECT_EQ(s.x, 1234);
  EXPECT_EQ(s.yFront, -56);
  EXPECT_EQ(s.turntable, 777);
}

// The newer layout takes 64 bits of state at 6, moves x, yFront and turntable to 14, 18 and 22,
// and adds yBack at 30.
TEST(AnswerBlocks, StatusNewerLayoutCarries64BitsAndTheBackTower) {
  const Bytes b = BlockBuilder().U64(6, 0x400040001ull).I32(14, 10).I32(18, 20).I32(22, 30).I32(30, 40);
  const StatusBlock s = DecodeStatus(b, true);
  EXPECT_EQ(s.stateExtend, 0x400040001ull);
  EXPECT_EQ(s.x, 10);
  EXPECT_EQ(s.yFront, 20);
  EXPECT_EQ(s.turntable, 30);
  EXPECT_EQ(s.yBack, 40);
}

TEST(AnswerBlocks, SpeedsPowerAndInfo) {
  const SpeedsBlock sp =
      DecodeSpeeds(BlockBuilder().U8(0, 2).I32(2, 1).I32(6, 2).I32(10, 3).I32(14, 4).I32(18, 5));
  EXPECT_EQ(sp.selected, 2);
  EXPECT_EQ(sp.periods, (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(sp.current, 5);

  // With the flag set, the values are five 16-bit fields from offset 2, so offset 10 is values[4];
  // without it they are eight 32-bit fields from offset 2, with realPower as a 16-bit field at 34.
  const PowerBlock k = DecodePower(BlockBuilder().U8(0, 1).U16(2, 10).U16(4, 11).U16(10, 14), true);
  EXPECT_EQ(k.count, 5);
  EXPECT_EQ(k.values[1], 11u);
  EXPECT_EQ(k.values[4], 14u);
  const PowerBlock o = DecodePower(BlockBuilder().U8(0, 7).I32(2, 100).I32(30, 107).U16(34, 99), false);
  EXPECT_EQ(o.count, 8);
  EXPECT_EQ(o.values[0], 100u);
  EXPECT_EQ(o.values[7], 107u);
  EXPECT_EQ(o.realPower, 99);

  const InfoBlock info =
      DecodeInfo(BlockBuilder().I32(2, 3000).I32(6, 1500).I32(10, 2900).I32(14, 7).I32(18, 8));
  EXPECT_EQ(info.limitX, 3000);
  EXPECT_EQ(info.limitY, 1500);
  EXPECT_EQ(info.areaX, 2900);
  EXPECT_EQ(info.infoTime, 7);
  EXPECT_EQ(info.infoIlpl, 8);
}

// The build byte is kept only from 9.12 onward, so 9.11 reports build 0.
TEST(AnswerBlocks, VersionBuildCountsFrom912) {
  EXPECT_EQ(DecodeVersion(BlockBuilder().U8(0, 9).U8(1, 12).U8(10, 3)), (FirmwareVersion{9, 12, 3}));
  EXPECT_EQ(DecodeVersion(BlockBuilder().U8(0, 9).U8(1, 11).U8(10, 3)), (FirmwareVersion{9, 11, 0}));
  EXPECT_EQ(DecodeVersion(BlockBuilder().U8(0, 10).U8(1, 0).U8(10, 1)), (FirmwareVersion{10, 0, 1}));
}

TEST(AnswerBlocks, DriverErrorsCalibrationMemoryAndPanel) {
  const DriverErrorsBlock e =
      DecodeDriverErrors(BlockBuilder().U8(0, 1).U8(1, 62).U8(2, 9).U8(6, 0x0B).U8(7, 0xAA));
  EXPECT_EQ(e.errorCode, 9);
  EXPECT_EQ(e.axes, 0x0B);
  EXPECT_EQ(e.programMajor, 1);
  EXPECT_EQ(e.programMinor, 62);
  // programWord joins bytes 6 and 7 little-endian, so byte 6 also serves as axes.
  EXPECT_EQ(e.programWord, 0xAA0B);

  const CalibrationBlock c = DecodeCalibration(BlockBuilder().F32(2, 1.0025f).F32(6, 0.98f).F32(10, 0.0f));
  EXPECT_FLOAT_EQ(c.x, 1.0025f);
  EXPECT_FLOAT_EQ(c.y, 0.98f);
  EXPECT_FLOAT_EQ(c.z, 0.0f);

  const MachineMemoryBlock m = DecodeMachineMemory(
      BlockBuilder().U8(0, 0xF6).U8(1, 0xFC).I32(2, 2413).I32(6, -5).I32(10, 400).U8(22, 30).U8(23, 7).U8(24,
                                                                                                          3));
  // The over-table bytes are signed: 0xF6 reads as -10 and 0xFC as -4.
  EXPECT_EQ(m.overTableY1, -10);
  EXPECT_EQ(m.overTableY2, -4);
  EXPECT_EQ(m.frameSpacing, 2413);
  EXPECT_EQ(m.actuatorExtension, -5);
  EXPECT_EQ(m.wheelDiameter, 400);
  EXPECT_EQ(m.tableSafeHeight, 30);
  EXPECT_EQ(m.maxWireInclination, 7);
  EXPECT_EQ(m.turntableKind, 3);

  const Bytes panel = BlockBuilder().I32(2, 42);
  EXPECT_EQ(DecodePanelCounter(panel, true), 42);
  // The counter is decoded only when the flag is set; otherwise it is 0.
  EXPECT_EQ(DecodePanelCounter(panel, false), 0);
}

TEST(AnswerBlocks, ShortBlocksReadZeroBeyondTheirEnd) {
  const Bytes three{9, 15, 0xFF};
  // With only three bytes, the build byte at 10 reads as zero.
  EXPECT_EQ(DecodeVersion(three), (FirmwareVersion{9, 15, 0}));
  const StatusBlock s = DecodeStatus(three, true);
  EXPECT_EQ(s.stateExtend, 0u);
  EXPECT_EQ(s.powerMaska, 15);
  const Bytes partial{0, 0, 0x34, 0x12};  // a 32-bit field cut after two bytes
  // Bytes 0x34 and 0x12 at offsets 2 and 3, followed by missing zeros, give 0x1234.
  EXPECT_EQ(DecodeDriveStatus(partial), 0x1234);
  EXPECT_EQ(DecodeInfo({}).limitX, 0);
}

}  // namespace
}  // namespace tresmont
