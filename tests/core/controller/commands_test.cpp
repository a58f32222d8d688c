/*
 * Checks the exact bytes each command builder produces, from one-letter commands to moves and
 * composite moves, and the per-letter stream lengths used to pad commands. Simple builders return
 * Bytes, while move builders return a MoveCommand whose parts are the pieces sent in turn and
 * whose n is the move's length value. Each result is compared with a hand-written byte list.
 * Multi-byte fields are little-endian, a lower-case letter is the queued form of its upper-case
 * command, and values past a field's range are limited or split rather than wrapped.
 */
#include "controller/Commands.h"

#include <gtest/gtest.h>

#include "controller/Moves.h"
#include "controller/StreamLengths.h"

namespace tresmont {
namespace {

// One row of the layout table: name labels a failure, built is the builder's output and expected
// the bytes it must equal.
struct CommandCase {
  const char* name;
  Bytes built;
  Bytes expected;
};

// Worked numbers: 9009 is 0x2331, sent low byte first as 0x31 0x23. 900901 does not fit 16 bits
// and becomes 0xFFFF, and -5 is raised to 0. Power 300 is held at 255 in one byte but sent as 0x2C
// 0x01 in 32 bits. Origin -2 is 0xFFFFFFFE and 258 is 0x00000102. The setting value 0x40000 lands
// in the third value byte.
TEST(Commands, ByteLayoutOfEveryCommand) {
  const CommandCase cases[] = {
      {"connect", BuildLetter(cmd::kConnect), {'X'}},
      {"stop", BuildLetter(cmd::kStop), {'Y'}},
      {"pause", BuildLetter(cmd::kPause), {'Q'}},
      {"resume", BuildLetter(cmd::kResume), {'K'}},
      {"go", BuildLetter(cmd::kGo), {'G'}},
      {"clear", BuildLetter(cmd::kClear), {'C'}},
      {"home X and back Y", BuildHome(home::kX | home::kYBack), {'B', 0x21}},
      {"queued home", BuildHome(home::kTurntable, true), {'b', 0x80}},
      {"select speed", BuildSelectSpeed(2), {'F', 2}},
      {"queued select speed", BuildSelectSpeed(3, true), {'f', 3}},
      {"period 32-bit", BuildSpeedPeriod(1, 9009, PeriodWidth::Bits32), {'V', 1, 0x31, 0x23, 0, 0}},
      {"period 16-bit", BuildSpeedPeriod(0, 9009, PeriodWidth::Bits16), {'V', 0, 0x31, 0x23}},
      {"period 16-bit limited", BuildSpeedPeriod(0, 900901, PeriodWidth::Bits16), {'V', 0, 0xFF, 0xFF}},
      {"period never negative", BuildSpeedPeriod(0, -5, PeriodWidth::Bits32, true), {'v', 0, 0, 0, 0, 0}},
      {"power one byte", BuildPower(1, 200, 5), {'T', 1, 200}},
      {"power one byte limited", BuildPower(1, 300, 5), {'T', 1, 255}},
      {"power 32-bit", BuildPower(2, 300, 6, true), {'t', 2, 0x2C, 0x01, 0, 0}},
      {"heat on", BuildHeat(true, 2), {'R', 1, 2}},
      {"queued heat off", BuildHeat(false, 1, true), {'r', 0, 1}},
      {"origin", BuildOrigin(-2, 258), {'U', 0xFE, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0, 0}},
      {"heavy", BuildSetting(setting::kHeavy, 1), {'S', 0x02, 1, 0, 0, 0}},
      {"units", BuildSetting(setting::kUnits, 2), {'S', 0x06, 2, 0, 0, 0}},
      {"layer stop", BuildSetting(setting::kLayerStop, 0, true), {'s', 0x03, 0, 0, 0, 0}},
      {"forget homing", BuildSetting(setting::kClearStateBits, 0x40000), {'S', 0x14, 0, 0, 0x04, 0}},
      {"open program memory",
       BuildSetting(setting::kOpenProgramMemory, 0x02000000),
       {'S', 0x08, 0, 0, 0, 0x02}},
      {"homing done", BuildSettingShort(setting::kHomingDone), {'S', 0x15}},
      {"ack stop", BuildSettingShort(setting::kAckStop34), {'S', 0x12}},
      {"memory byte", BuildWriteMemoryByte(180, 0x6D), {'S', 0x0D, 180, 0x6D}},
      {"front only", BuildFrontBack(true, false), {'S', 0x0E, 1}},
      {"both towers", BuildFrontBack(true, true), {'S', 0x0E, 3}},
      {"acceleration", BuildAcceleration(5), {'S', 'A', 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"acceleration limited", BuildAcceleration(99), {'S', 'A', 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"ack event", BuildAckEvent(), {'S', 'U'}},
      {"end of program", BuildEndOfProgram(), {'S', 'E'}},
  };
  // Every case is checked even after an earlier one fails, with its name in the failure message.
  for (const CommandCase& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

// Each pause command carries one byte of at most 250. So 600 becomes 250, 250 and the remaining
// 100, 500 splits evenly with no empty third command, and 0 gives no command at all.
TEST(Commands, LongPausesAreSplitIntoCommandsOfAtMost250) {
  EXPECT_TRUE(BuildPauses(0).empty());
  EXPECT_EQ(BuildPauses(200), (std::vector<Bytes>{{'p', 200}}));
  EXPECT_EQ(BuildPauses(600), (std::vector<Bytes>{{'p', 250}, {'p', 250}, {'p', 100}}));
  EXPECT_EQ(BuildPauses(500), (std::vector<Bytes>{{'p', 250}, {'p', 250}}));
}

// Builds a firmware version from the given major and minor, with a zero third field.
FirmwareVersion Fw(int major, int minor) {
  return {static_cast<uint16_t>(major), static_cast<uint16_t>(minor), 0};
}

// Layout of a plain move: the letter, direction flags in byte 1, then three-byte fields for N
// (bytes 2-4), X (5-7), Y (8-10) and turntable (11-13), and the parameter in byte 14. A distance
// of -100 with multiplier 2 gives N 200. X holds the magnitude 100. The flags are 0x07 because
// bits 0, 1 and 2 are set for X, Y and turntable distances that are zero or negative. With no
// parameter on 5.x, byte 14 is 255.
TEST(BuildMove, MoveOfMinus100) {
  const MoveCommand m = BuildMove('A', 2, -100, 0, 0, kNoMoveParameter, {false, Fw(5, 0)});
  EXPECT_EQ(m.n, 200);
  ASSERT_EQ(m.parts.size(), 1u);
  const Bytes expected{'A', 0x07, 200, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 255};
  EXPECT_EQ(m.parts[0], expected);
}

// A move whose N comes out 0 yields no parts. The turntable distance 500 only raises N when the
// turntable flag in the options is true.
TEST(BuildMove, ZeroMoveSendsNothing) {
  EXPECT_TRUE(BuildMove('A', 2, 0, 0, 0, kNoMoveParameter, {true, Fw(9, 15)}).Empty());
  // Without a turntable the third distance does not count in N.
  EXPECT_TRUE(BuildMove('A', 2, 0, 0, 500, kNoMoveParameter, {false, Fw(9, 15)}).Empty());
  EXPECT_FALSE(BuildMove('A', 2, 0, 0, 500, kNoMoveParameter, {true, Fw(9, 15)}).Empty());
}

TEST(BuildMove, LengthAndDirections) {
  // 3-4-5 triangle with a turntable axis not moving: N = round(5 + 0.5) = 6 (half to even).
  MoveCommand m = BuildMove('a', 1, 3, 4, 0, 0, {true, Fw(9, 0)});
  EXPECT_EQ(m.n, 6);
  EXPECT_EQ(m.parts[0][0], 'a');
  EXPECT_EQ(m.parts[0][1] & 0x07, 0x04);  // only dR <= 0
  // With the turntable moving the half goes under the root.
  m = BuildMove('A', 2, 3, 4, 12, kNoMoveParameter, {true, Fw(9, 0)});
  EXPECT_EQ(m.n, 26);  // sqrt(169.5) = 13.02 -> 13, times 2
  EXPECT_EQ(m.parts[0][1] & 0x07, 0x00);
  EXPECT_EQ(m.parts[0][11], 12);
}

// The expected split of the move parameter p for one firmware, as seen in three places of the
// built move.
struct PackingCase {
  const char* name;
  FirmwareVersion fw;
  uint16_t p;
  uint8_t flagsHigh;  // bits 4-7 of byte 1
  uint8_t rTop;       // bits 20-23 of bytes 11-13
  uint8_t last;       // byte 14
};

// Worked numbers: on 5.x only byte 14 carries p, shifted right by four, so 0x0AB7 gives 0xAB, and
// 4096 is held at 255. On 6.x the low byte goes to byte 14 and the next four bits to the top of
// byte 13, so 0x0ABC gives 0xA and 0xBC. On 7.33 the top of byte 1 is used as well, so 50000 =
// 0xC350 gives 0xC, 0x3 and 0x50. On 7.34 p is first limited to 39999 = 0x9C3F, while 0xFFFF
// passes unchanged.
TEST(BuildMove, ParameterPackingFollowsTheFirmware) {
  const PackingCase cases[] = {
      {"5.x immediate", Fw(5, 66), 0xFFFF, 0, 0, 255},
      {"5.x shifted", Fw(5, 66), 0x0AB7, 0, 0, 0xAB},
      {"5.x 4096", Fw(5, 66), 4096, 0, 0, 255},
      {"6.x immediate", Fw(6, 2), 0xFFFF, 0, 0xF, 0xFF},
      {"6.x small", Fw(6, 2), 0x0ABC, 0, 0xA, 0xBC},
      {"7.33 large", Fw(7, 33), 50000, 0xC, 0x3, 0x50},
      {"7.34 limited to 39999", Fw(7, 34), 50000, 0x9, 0xC, 0x3F},
      {"7.34 immediate untouched", Fw(7, 34), 0xFFFF, 0xF, 0xF, 0xFF},
      {"9.15 in range", Fw(9, 15), 0x1234, 0x1, 0x2, 0x34},
  };
  for (const PackingCase& c : cases) {
    const MoveCommand m = BuildMove('A', 2, 10, 10, 0, c.p, {false, c.fw});
    ASSERT_EQ(m.parts.size(), 1u) << c.name;
    const Bytes& b = m.parts[0];
    EXPECT_EQ(b[1] >> 4, c.flagsHigh) << c.name;
    EXPECT_EQ(b[13] >> 4, c.rTop) << c.name;
    EXPECT_EQ(b[14], c.last) << c.name;
    // The low nibble stays 0x04 for every firmware, because X and Y are positive and only the zero
    // turntable distance sets its bit.
    EXPECT_EQ(b[1] & 0x0F, 0x04) << c.name;
  }
}

// Reads a little-endian field of width bytes at offset, shifting in from the highest byte down.
// The result is not sign-extended, so a negative four-byte field reads as a large positive value.
int64_t Field(const Bytes& b, int offset, int width = 3) {
  int64_t v = 0;
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[offset + i];
  return v;
}

// A distance of 40,000,001 exceeds the three-byte field limit of 16,777,215, so the move is cut
// into parts of near-equal size. The X pieces must add back to the exact magnitude and the Y
// pieces to 1,000. The N pieces are each rounded, so their sum may differ from n by up to two per
// part.
TEST(BuildMove, TooLongMovesAreSplitIntoEqualPartsThatFit) {
  const int64_t dX = -40'000'001;  // beyond 24 bits
  const int64_t dY = 1'000;
  const MoveCommand m = BuildMove('a', 2, dX, dY, 0, 0, {false, Fw(9, 15)});
  ASSERT_GT(m.parts.size(), 1u);
  int64_t sumX = 0, sumY = 0, sumN = 0;
  for (const Bytes& b : m.parts) {
    ASSERT_EQ(b.size(), 15u);
    EXPECT_EQ(b[1] & 0x01, 0x01);  // every part keeps the direction
    sumX += Field(b, 5);
    sumY += Field(b, 8);
    sumN += Field(b, 2);
    EXPECT_LE(Field(b, 2), kMove24BitMax);
    EXPECT_NEAR(static_cast<double>(Field(b, 5)), 40'000'001.0 / m.parts.size(), 1.0);
  }
  EXPECT_EQ(sumX, 40'000'001);
  EXPECT_EQ(sumY, dY);
  EXPECT_NEAR(static_cast<double>(sumN), static_cast<double>(m.n), static_cast<double>(m.parts.size()) * 2);
}

// 0x100000 needs 21 bits but the turntable field holds 20. It is therefore sent as two halves of
// 0x80000, and the mask drops the top four bits of byte 13, which carry the move parameter.
TEST(BuildMove, TurntableDistanceBeyondTwentyBitsIsSplit) {
  const MoveCommand m = BuildMove('A', 2, 0, 0, 0x100000, kNoMoveParameter, {true, Fw(9, 15)});
  ASSERT_EQ(m.parts.size(), 2u);
  for (const Bytes& b : m.parts) EXPECT_EQ(Field(b, 11) & 0xFFFFF, 0x80000);
}

// Composite layout: six-byte records of letter, slot code and a four-byte little-endian value,
// opened by code 0xFF and closed by 0xFE carrying N. X front is emitted before Y front, even
// though Y front was set first. -300 is 0xFFFFFED4 and N 1000 is 0x03E8.
TEST(BuildCompositeMove, RecordsInSlotOrder) {
  CompositeDistances d;
  d.yFront = -300;
  d.xFront = 400;
  const MoveCommand m = BuildCompositeMove('A', 2, d);
  EXPECT_EQ(m.n, 1000);  // round(sqrt(400^2 + 300^2 + 0.5)) * 2
  ASSERT_EQ(m.parts.size(), 1u);
  const Bytes expected{'A', 0xFF, 0,    0,    0,    0,     //
                       'A', 0,    0x90, 0x01, 0,    0,     // X front 400
                       'A', 1,    0xD4, 0xFE, 0xFF, 0xFF,  // Y front -300
                       'A', 0xFE, 0xE8, 0x03, 0,    0};    // N 1000
  EXPECT_EQ(m.parts[0], expected);
}

// A composite with every distance zero yields no parts.
TEST(BuildCompositeMove, NothingMovingSendsNothing) {
  EXPECT_TRUE(BuildCompositeMove('a', 2, CompositeDistances{}).Empty());
}

// Seven records of six bytes give 42 bytes. The slot codes run X front 0, X back 4, Y front 1, Y
// back 5 and turntable 7. The end record's value, read at offset 38, equals n.
TEST(BuildCompositeMove, EveryMovingSlotTravelsInOneCommand) {
  CompositeDistances d;
  d.xFront = 100;
  d.xBack = 100;
  d.yFront = 50;
  d.yBack = 60;
  d.turntable = 8000;
  const MoveCommand m = BuildCompositeMove('a', 2, d);
  ASSERT_EQ(m.parts.size(), 1u);
  const Bytes& b = m.parts[0];
  ASSERT_EQ(b.size(), 42u);  // start, five slots, end
  const uint8_t codes[] = {0xFF, 0, 4, 1, 5, 7, 0xFE};
  for (std::size_t r = 0; r < 7; ++r) {
    EXPECT_EQ(b[r * 6], 'a') << r;
    EXPECT_EQ(b[r * 6 + 1], codes[r]) << r;
  }
  EXPECT_EQ(Field(b, 38, 4), m.n);
}

// Distances of 3,000,000,000 do not fit a signed 32-bit value, so the move is split. Each piece is
// 36 bytes (start, four records, end) and still carries all four slots, with codes 0, 4, 1 and 5
// at bytes 7, 13, 19 and 25.
TEST(BuildCompositeMove, BeyondThirtyTwoBitsEveryPieceKeepsEverySlot) {
  CompositeDistances d;
  d.xFront = d.xBack = 3'000'000'000;
  d.yFront = d.yBack = -1'500'000'000;
  const MoveCommand m = BuildCompositeMove('a', 1, d);
  ASSERT_GE(m.parts.size(), 2u);
  for (const Bytes& b : m.parts) {
    ASSERT_EQ(b.size(), 36u);
    EXPECT_EQ(b[7], 0);
    EXPECT_EQ(b[13], 4);
    EXPECT_EQ(b[19], 1);
    EXPECT_EQ(b[25], 5);
  }
}

// Lengths are looked up by a command's first byte: lower-case letters share their upper-case
// length, and bytes with no entry give 0. After the two Apply calls the move, setting, period and
// power commands are longer, while 'B' keeps 2. Padded adds zero bytes up to the table length,
// leaves the two-byte 'p' pause as it is, and returns empty input empty.
TEST(StreamLengths, TableAndIdentificationChanges) {
  StreamLengthTable t;
  const std::pair<char, int> initial[] = {{'@', 1}, {'A', 14}, {'B', 2}, {'L', 3}, {'N', 4}, {'S', 2},
                                          {'T', 3}, {'U', 7},  {'V', 4}, {'[', 0}, {'\\', 1}};
  for (auto [letter, length] : initial) EXPECT_EQ(t.Length(static_cast<uint8_t>(letter)), length) << letter;
  EXPECT_EQ(t.Length('a'), 14);
  EXPECT_EQ(t.Length('s'), 2);
  EXPECT_EQ(t.Length(0xFF), 0);
  EXPECT_EQ(t.Length(' '), 0);
  EXPECT_EQ(t.Length('0'), 0);

  t.ApplyKFamily();
  t.ApplyLongPower();
  EXPECT_EQ(t.Length('a'), 15);
  EXPECT_EQ(t.Length('s'), 16);
  EXPECT_EQ(t.Length('v'), 6);
  EXPECT_EQ(t.Length('t'), 6);
  EXPECT_EQ(t.Length('B'), 2);

  EXPECT_EQ(t.Padded(BuildSetting(setting::kLayerStop, 0, true)),
            (Bytes{'s', 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(t.Padded(BuildEndOfProgram()).size(), 16u);
  EXPECT_EQ(t.Padded(Bytes{'p', 100}), (Bytes{'p', 100}));
  EXPECT_TRUE(t.Padded({}).empty());
}

}  // namespace
}  // namespace tresmont
