/*
 * Keeps a set of short byte strings that one thread fills while others look strings up without a
 * lock. Keys are appended to one array and hash tables refer to them by number, so growing fills a
 * doubled table from the stored hashes and moves no key. A key is written before the slot that
 * names it, and a table is filled before current_ points to it; the release stores and acquire
 * loads keep that order for readers.
 */
#include "import/taken_machines.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include "store/lookup_tables.h"

namespace import {

namespace {
// Each step can be undone, so different inputs give different results.
std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ULL;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// Where a table starts: small enough for a history of few machines, large enough that a full one
// grows a few times only.
constexpr std::size_t kFirstCapacity = 1024;
}  // namespace

// Seeding with the length separates strings that differ only in trailing zero bytes, which the
// zero-filled last word would make alike. 28 bytes are taken as three words of 8 and a rest of 4.
std::uint64_t machineHash(std::string_view bytes) {
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ bytes.size();
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    h = mixed(h ^ word);
  }
  if (at < bytes.size()) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes.data() + at, bytes.size() - at);
    h = mixed(h ^ word);
  }
  return h;
}

// For most = 1000, largest is 2048: the tables of 1024 and 2048 slots take 3072 of the 4096 slots
// reserved, and the keys start behind those.
TakenMachines::TakenMachines(long long most) : most_(std::max(0LL, most)), current_(nullptr) {
  std::size_t largest = kFirstCapacity;
  while (largest < static_cast<std::size_t>(most_) * 2) largest *= 2;
  // Tables of kFirstCapacity, twice that and so on up to the largest: less than twice its size.
  bytes_ = static_cast<std::size_t>(most_) * sizeof(Key) + 2 * largest * sizeof(std::uint64_t);
  room_ = static_cast<char*>(store::allocateTableStorage(bytes_));
  keys_ = reinterpret_cast<Key*>(room_ + 2 * largest * sizeof(std::uint64_t));
  tables_.reserve(32);
  current_.store(&newTable(kFirstCapacity), std::memory_order_release);
}

TakenMachines::~TakenMachines() {
  store::freeTableStorage(room_, bytes_);
}

const TakenMachines::Table& TakenMachines::newTable(std::size_t capacity) {
  auto* slots = reinterpret_cast<std::atomic<std::uint64_t>*>(room_ + tablesUsed_);
  tablesUsed_ += capacity * sizeof(std::uint64_t);
  std::uninitialized_value_construct_n(slots, capacity);
  // Never moved: tables_ holds room for every table the room can.
  tables_.push_back({slots, capacity - 1});
  return tables_.back();
}

// The slot must not be 0. Its upper half rules out most other machines without reading their keys.
bool TakenMachines::sameKey(std::uint64_t slot, std::string_view machine, std::uint64_t hash) const {
  if ((slot ^ hash) & 0xFFFFFFFF00000000ULL) return false;
  const Key& k = keys_[static_cast<std::size_t>((slot & 0xFFFFFFFFULL) - 1)];
  return k.hash == hash && k.length == machine.size() &&
         std::memcmp(k.bytes, machine.data(), machine.size()) == 0;
}

// Ends because a table in use always has an empty slot.
bool TakenMachines::holds(std::string_view machine, std::uint64_t hash) const {
  const Table* t = current_.load(std::memory_order_acquire);
  for (std::size_t at = hash & t->mask;; at = (at + 1) & t->mask) {
    const std::uint64_t slot = t->slots[at].load(std::memory_order_acquire);
    if (slot == 0) return false;
    if (sameKey(slot, machine, hash)) return true;
  }
}

void TakenMachines::place(const Table& table, std::size_t key, std::uint64_t hash) const {
  std::size_t at = hash & table.mask;
  while (table.slots[at].load(std::memory_order_relaxed) != 0) at = (at + 1) & table.mask;
  table.slots[at].store(slotValue(hash, key), std::memory_order_release);
}

bool TakenMachines::add(std::string_view machine, std::uint64_t hash) {
  if (machine.size() > kWidth) throw std::length_error("machine number longer than a field");
  const Table* t = current_.load(std::memory_order_relaxed);
  std::size_t at = hash & t->mask;
  for (;; at = (at + 1) & t->mask) {
    const std::uint64_t slot = t->slots[at].load(std::memory_order_relaxed);
    if (slot == 0) break;
    if (sameKey(slot, machine, hash)) return false;
  }
  // Checked after the search, so a machine already held returns false even when the set is full.
  if (added_ >= most_) throw std::length_error("more machines than room was made for");
  const auto key = static_cast<std::size_t>(added_++);
  Key& k = keys_[key];
  k.hash = hash;
  k.length = static_cast<std::uint32_t>(machine.size());
  std::memcpy(k.bytes, machine.data(), machine.size());
  // Kept under half full, so that a probe ends soon at an empty slot.
  if (static_cast<std::size_t>(added_) * 2 > t->mask + 1) {
    // With 1024 slots the 513th machine leads here (1026 > 1024); it goes into the new table only.
    const Table& larger = newTable((t->mask + 1) * 2);
    for (std::size_t n = 0; n < key; ++n) place(larger, n, keys_[n].hash);
    place(larger, key, hash);
    current_.store(&larger, std::memory_order_release);
  } else {
    t->slots[at].store(slotValue(hash, key), std::memory_order_release);
  }
  return true;
}

}  // namespace import
