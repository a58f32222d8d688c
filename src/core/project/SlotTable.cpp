/*
 * Keeps, per 64-bit key, a singly linked list of slots. The keys sit in a linear-probing table
 * whose size is always a power of two, and the list links live in one pool whose freed links are
 * reused through a free list. Add finds or makes the key's place and pushes a link at the list's
 * head. Remove unlinks one matching link. Grow is the only step that drops keys, and it drops only
 * those whose lists have emptied.
 */
#include "project/SlotTable.h"

namespace tresmont {

uint64_t SlotTable::Spread(uint64_t key) {
  // Packed cells differ in a few low bits of each half: mix them all.
  key ^= key >> 30;
  key *= 0xbf58476d1ce4e5b9ull;
  key ^= key >> 27;
  key *= 0x94d049bb133111ebull;
  return key ^ (key >> 31);
}

int64_t SlotTable::Find(uint64_t key) const {
  if (keys_.empty()) return -1;
  const size_t mask = keys_.size() - 1;
  for (size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
    // An unused place ends the probe; one always exists because Place keeps the table at most half
    // full.
    if (!used_[i]) return -1;
    if (keys_[i] == key) return int64_t(i);
  }
}

size_t SlotTable::Place(uint64_t key) {
  // At most half the places are used: with 1024 places the 512th key fits (2 * 512 = 1024), and
  // the 513th doubles the table first. Place calls made by Grow never grow again, because the kept
  // keys fill at most a quarter of the doubled table.
  if (2 * (usedCount_ + 1) > keys_.size()) Grow();
  const size_t mask = keys_.size() - 1;
  for (size_t i = Spread(key) & mask;; i = (i + 1) & mask) {
    if (!used_[i]) {
      used_[i] = 1;
      keys_[i] = key;
      heads_[i] = -1;
      ++usedCount_;
      return i;
    }
    if (keys_[i] == key) return i;
  }
}

void SlotTable::Grow() {
  std::vector<uint64_t> keys = std::move(keys_);
  std::vector<int32_t> heads = std::move(heads_);
  std::vector<char> used = std::move(used_);
  const size_t cap = keys.empty() ? 1024 : 2 * keys.size();
  keys_.assign(cap, 0);
  heads_.assign(cap, -1);
  used_.assign(cap, 0);
  usedCount_ = 0;
  for (size_t i = 0; i < keys.size(); ++i) {
    // Keys whose lists emptied are left behind.
    if (!used[i] || heads[i] < 0) continue;
    const size_t at = Place(keys[i]);
    heads_[at] = heads[i];
  }
}

void SlotTable::Add(uint64_t key, int32_t slot) {
  const size_t at = Place(key);
  // A freed link is reused before the pool grows; the new link becomes the head, so a key's slots
  // come out newest first.
  int32_t n = free_;
  if (n >= 0) {
    free_ = pool_[size_t(n)].next;
  } else {
    n = int32_t(pool_.size());
    pool_.push_back({});
  }
  pool_[size_t(n)] = {slot, heads_[at]};
  heads_[at] = n;
  ++links_;
}

void SlotTable::Remove(uint64_t key, int32_t slot) {
  const int64_t at = Find(key);
  if (at < 0) return;
  // p addresses the index that leads to the current link, so unlinking the head and unlinking a
  // later link are the same assignment. Only the first link with this slot goes; the key keeps its
  // place until a Grow.
  for (int32_t* p = &heads_[size_t(at)]; *p >= 0; p = &pool_[size_t(*p)].next) {
    const int32_t n = *p;
    if (pool_[size_t(n)].slot != slot) continue;
    *p = pool_[size_t(n)].next;
    pool_[size_t(n)].next = free_;
    free_ = n;
    --links_;
    return;
  }
}

void SlotTable::clear() {
  *this = SlotTable();
}

}  // namespace tresmont
