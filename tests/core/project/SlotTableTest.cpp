// The slot lists that loading keeps by cell and by point count: against a
// plain map of lists through additions, removals and the table's growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "project/SlotTable.h"

namespace tresmont::test {
namespace {

std::vector<int32_t> SlotsOf(const SlotTable& t, uint64_t key) {
  std::vector<int32_t> out;
  t.ForEach(key, [&](int32_t s) { out.push_back(s); });
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SlotTableTest, KeepsEveryKeysSlotsThroughRemovalsAndGrowth) {
  SlotTable table;
  std::map<uint64_t, std::vector<int32_t>> model;
  std::mt19937 rng(7);
  // Packed cells: neighbouring keys differ in the low bits of each half,
  // and a slot may be listed twice under one key (both ends in one cell).
  auto key = [&] { return (uint64_t(rng() % 60) << 32) | (rng() % 60); };
  for (int step = 0; step < 20000; ++step) {
    const uint64_t k = key();
    auto& list = model[k];
    if (list.empty() || rng() % 3 != 0) {
      const int32_t slot = int32_t(rng() % 5000);
      table.Add(k, slot);
      list.push_back(slot);
    } else {
      const int32_t slot = list[rng() % list.size()];
      table.Remove(k, slot);
      list.erase(std::find(list.begin(), list.end(), slot));
    }
  }
  size_t listed = 0;
  for (auto& [k, list] : model) {
    std::sort(list.begin(), list.end());
    EXPECT_EQ(SlotsOf(table, k), list) << "key " << k;
    listed += list.size();
  }
  EXPECT_GT(listed, 2000u);  // enough keys and slots that the table grew
  EXPECT_TRUE(SlotsOf(table, uint64_t(99) << 32).empty());
  // Removing what is not there changes nothing.
  table.Remove(uint64_t(99) << 32, 1);
  EXPECT_FALSE(table.empty());
  for (auto& [k, list] : model)
    for (const int32_t s : list) table.Remove(k, s);
  EXPECT_TRUE(table.empty());
}

}  // namespace
}  // namespace tresmont::test
