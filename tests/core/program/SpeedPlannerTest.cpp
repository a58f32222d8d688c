// The acceleration table and the end-of-move limits planned from it.
#include <gtest/gtest.h>

#include <random>

#include "program/AccelerationTable.h"
#include "program/SpeedPlanner.h"

namespace tresmont {
namespace {

// Pins the table at sampled entries and checks it never rises from one entry to the next.
TEST(AccelerationTable, PassesThroughTheMeasuredRampAndNeverRises) {
  const auto& t = TablicaPrzyspieszen();
  const std::pair<int, int> points[] = {{0, 10234},   {1, 10234},   {2, 9213},    {3, 7668},    {4, 6875},
                                        {5, 6282},    {10, 4753},   {20, 3597},   {50, 2500},   {100, 1908},
                                        {200, 1464},  {500, 1042},  {1000, 811},  {2000, 636},  {5000, 465},
                                        {10000, 367}, {20000, 287}, {30000, 244}, {40000, 215}, {50000, 191},
                                        {60000, 171}, {65535, 159}};
  for (auto [k, v] : points) EXPECT_EQ(t[k], v) << "entry " << k;
  for (int k = 1; k < kAccelerationTableSize; ++k) ASSERT_LE(t[k], t[k - 1]) << "entry " << k;
  // Where the ramp crosses 1000, 500 and 200.
  for (auto [threshold, first] : {std::pair{1000, 559}, {500, 4020}, {200, 45972}}) {
    // The entry before the crossing is still above the threshold and the named one is at or below
    // it, e.g. t[558] > 1000 >= t[559].
    EXPECT_GT(t[first - 1], threshold);
    EXPECT_LE(t[first], threshold);
  }
}

// The documented lookup, step by step, to check the search against.
uint16_t ScanLookup(int64_t len, int32_t b, const PlannerParams& p) {
  const auto& t = TablicaPrzyspieszen();
  const bool from734 = p.Firmware.AtLeast(7, 34);
  // The table index is the move's length divided by AccelerationFactor + 1 and then by
  // StepMultiplier, rounding each time: 1000 steps at factor 4 and multiplier 2 give 200, then
  // 100.
  int64_t n = static_cast<int64_t>(std::nearbyint(static_cast<double>(len) / (p.AccelerationFactor + 1)));
  n = static_cast<int64_t>(std::nearbyint(static_cast<double>(n) / p.StepMultiplier));
  // From firmware 7.34 the index is counted in strides of KrokTablicy, so a doubled model reads
  // twice as far down the table.
  if (from734) n *= p.KrokTablicy;
  // A move too long for the table reaches its last entry whatever limit follows it.
  if (n > 65534) return t[65535];
  // f walks down the ramp to the first entry not above b, the limit the next move must reach; from
  // there the move's own n entries give the result.
  int64_t f = 0;
  while (t[std::min<int64_t>(f, 65535)] > b && f + n < 65535) f += from734 ? p.KrokTablicy : 1;
  return t[std::min<int64_t>(f + n, 65535)];
}

// Lengths are shifted right by up to 19 bits and limits by up to 8 so that short moves and small
// limits come up as often as long ones.
TEST(DopuszczalnyOkres, AgreesWithTheStepByStepScan) {
  std::mt19937 rng(11);
  for (int i = 0; i < 5000; ++i) {
    PlannerParams p;
    p.AccelerationFactor = std::uniform_int_distribution<int>(1, 14)(rng);
    p.StepMultiplier = std::uniform_int_distribution<int>(1, 3)(rng);
    p.Firmware = rng() % 2 ? FirmwareVersion{7, 34, 0} : FirmwareVersion{7, 33, 0};
    p.KrokTablicy = rng() % 2 ? 2 : 1;
    const int64_t len = std::uniform_int_distribution<int64_t>(0, 4'000'000)(rng) >> (rng() % 20);
    const int32_t b = std::uniform_int_distribution<int32_t>(0, 0xFFFF)(rng) >> (rng() % 9);
    ASSERT_EQ(DopuszczalnyOkres(len, b, p), ScanLookup(len, b, p)) << "len " << len << " b " << b;
  }
}

TKomenda Move(int32_t dx, int32_t dy, int32_t limit = 0) {
  TKomenda k;
  k.rodzaj = komenda::kMove;
  k.dx = dx;
  k.dy = dy;
  k.ograniczenie = limit;
  return k;
}

TKomenda Other(char kind) {
  TKomenda k;
  k.rodzaj = kind;
  return k;
}

// Factor 4, multiplier 2, firmware below 7.34 and stride 1: the index is Round(Round(len / 5) / 2)
// with no doubling.
PlannerParams Example() {
  return PlannerParams{4, 2, FirmwareVersion{7, 20, 0}, 1};
}

TEST(ObliczSzybkosci, DocumentedExamples) {
  // One move stops at its end.
  TKomendaList one{Move(100, 0)};
  ObliczSzybkosci(one, Example());
  EXPECT_EQ(one[0].ograniczenie, 0xFFFF);

  // Two moves: n = Round(Round(1000 / 5) / 2) = 100, entry 100 is 1908.
  TKomendaList two{Move(500, 0), Move(1000, 0)};
  ObliczSzybkosci(two, Example());
  EXPECT_EQ(two[1].ograniczenie, 0xFFFF);
  // The first move's limit comes from the move after it: that move ends at 0xFFFF, t[0] = 10234 is
  // already below that, so f stays 0 and the entry is t[100].
  EXPECT_EQ(two[0].ograniczenie, 1908);

  // A move before a pause stops whatever it recorded; a recorded stop stays.
  TKomendaList paused{Move(10, 0, 2), Other(komenda::kPause), Move(10, 0, 0xFFFF), Move(1000, 0)};
  ObliczSzybkosci(paused, Example());
  // The recorded 2 is overwritten with 0xFFFF because a pause follows.
  EXPECT_EQ(paused[0].ograniczenie, 0xFFFF);
  // A move that recorded 0xFFFF keeps it even with a move after it.
  EXPECT_EQ(paused[2].ograniczenie, 0xFFFF);

  // A hundred thousand steps: n = Round(Round(100000 / 5) / 2) = 10000.
  TKomendaList longMove{Move(3, 4), Move(100000, 0)};
  ObliczSzybkosci(longMove, Example());
  EXPECT_EQ(longMove[0].ograniczenie, TablicaPrzyspieszen()[10000]);
  // And a diagonal whose squares overflow 32 bits: 3,000,000 x 4,000,000 is 5,000,000 long.
  TKomendaList diagonal{Move(1, 0), Move(3'000'000, 4'000'000), Move(1, 0)};
  diagonal[2].ograniczenie = 0xFFFF;
  ObliczSzybkosci(diagonal, Example());
  // 3,000,000 squared alone passes 32 bits; the length 5,000,000 gives an index of 500,000, past
  // 65534, so the last entry is used.
  EXPECT_EQ(diagonal[0].ograniczenie, TablicaPrzyspieszen()[65535]);
}

TEST(ObliczSzybkosci, SpeedAndPowerEntriesAreReachedAtStandstill) {
  for (char kind : {komenda::kSpeed, komenda::kPower}) {
    TKomendaList l{Move(1000, 0), Other(kind), Move(1000, 0)};
    ObliczSzybkosci(l, Example());
    // A speed or power entry between moves forces the move before it to stop.
    EXPECT_EQ(l[0].ograniczenie, 0xFFFF) << kind;
  }
  TKomendaList trailing{Move(1000, 0), Other(komenda::kSpeed)};
  ObliczSzybkosci(trailing, Example());
  EXPECT_EQ(trailing[0].ograniczenie, 0xFFFF);
  // An empty list stays empty.
  TKomendaList empty;
  ObliczSzybkosci(empty, Example());
  EXPECT_TRUE(empty.empty());
}

TEST(ObliczSzybkosci, LimitsChainBackwardsFromTheEnd) {
  // Three short moves: each may end only as fast as the rest can still stop.
  TKomendaList l{Move(50, 0), Move(50, 0), Move(50, 0)};
  ObliczSzybkosci(l, Example());
  const auto& t = TablicaPrzyspieszen();
  // n = Round(Round(50 / 5) / 2) = 5
  EXPECT_EQ(l[1].ograniczenie, t[5]);
  int f = 0;
  while (t[f] > t[5]) ++f;
  // The first move must reach t[5] at the end of the next move; t[0] to t[4] are all above t[5],
  // so f = 5 and the limit is t[10], 4753 in the pinned table.
  EXPECT_EQ(l[0].ograniczenie, t[f + 5]);
  EXPECT_GT(l[0].ograniczenie, 0);
  EXPECT_LT(l[0].ograniczenie, l[1].ograniczenie);
}

TEST(KrokTablicy, DoubledModelsStrideByTwoFrom734) {
  // KSP and "ksx 1" use a stride of 2; KJP and oZ1 use 1.
  EXPECT_EQ(KrokTablicyFor("KSP"), 2);
  EXPECT_EQ(KrokTablicyFor("ksx 1"), 2);
  EXPECT_EQ(KrokTablicyFor("KJP"), 1);
  EXPECT_EQ(KrokTablicyFor("oZ1"), 1);
  PlannerParams p{4, 2, FirmwareVersion{7, 34, 0}, 2};
  // n = Round(Round(1000 / 5) / 2) * 2 = 200
  EXPECT_EQ(DopuszczalnyOkres(1000, 0xFFFF, p), TablicaPrzyspieszen()[200]);
  p.Firmware = {7, 33, 0};
  // Below 7.34 the stride is ignored and the index stays 100.
  EXPECT_EQ(DopuszczalnyOkres(1000, 0xFFFF, p), TablicaPrzyspieszen()[100]);
}

}  // namespace
}  // namespace tresmont
