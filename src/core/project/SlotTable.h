#pragma once
// SlotTable: lists of figure slots by a 64-bit key (a grid cell, a point
// count and ends), in one open-addressed table with the lists' links in one
// pool. A project of a hundred thousand figures would otherwise allocate a
// list per key, and its lookups would wander through the heap.
//
//   SlotTable t;  t.Add(key, slot);  t.Remove(key, slot);
//   t.ForEach(key, [](int32_t slot) { ... });
//
// The order of a key's slots is not kept: callers look for the least slot
// or for any that matches.
#include <cstdint>
#include <vector>

namespace tresmont {

class SlotTable {
 public:
  void Add(uint64_t key, int32_t slot);
  void Remove(uint64_t key, int32_t slot);
  bool empty() const { return links_ == 0; }
  void clear();

  template <class F>
  void ForEach(uint64_t key, F f) const {
    const int64_t at = Find(key);
    if (at < 0) return;
    for (int32_t n = heads_[size_t(at)]; n >= 0; n = pool_[size_t(n)].next) f(pool_[size_t(n)].slot);
  }

 private:
  struct Link {
    int32_t slot, next;
  };
  static uint64_t Spread(uint64_t key);
  int64_t Find(uint64_t key) const;  // the key's place, -1 when absent
  size_t Place(uint64_t key);        // finds or makes the key's place
  void Grow();

  std::vector<uint64_t> keys_;
  std::vector<int32_t> heads_;  // per place: first link, -1 none
  std::vector<char> used_;
  size_t usedCount_ = 0;
  std::vector<Link> pool_;
  int32_t free_ = -1;  // first unused link
  size_t links_ = 0;   // links in lists
};

}  // namespace tresmont
