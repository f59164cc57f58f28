#pragma once
// The machine numbers the ledger rebuild has taken so far. One writer (the maker of the ledger, in
// record order) adds to it while the walk's parts look machines up in it, so that a part copies
// nothing of a machine the ledger holds already. A part may miss a machine added a moment ago;
// that only costs it a copy the writer then drops.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace import {

// The hash the walk's parts and the writer compute once per machine number.
std::uint64_t machineHash(std::string_view bytes);

class TakenMachines {
 public:
  // A machine number is a ledger field: at most this many bytes.
  static constexpr std::size_t kWidth = 28;

  // Room for at most `most` machines; only what is added takes memory.
  explicit TakenMachines(long long most);
  ~TakenMachines();
  TakenMachines(const TakenMachines&) = delete;
  TakenMachines& operator=(const TakenMachines&) = delete;

  // Any thread: true only for a machine added (the hash is machineHash's, or the caller's own as
  // long as it passes the same one for the same bytes). A machine added during the call, or
  // shortly before on another thread, may still read as absent.
  bool holds(std::string_view machine, std::uint64_t hash) const;

  // Any thread: starts fetching what holds(machine, hash) reads first.
  void prefetch(std::uint64_t hash) const {
    const Table* t = current_.load(std::memory_order_acquire);
    __builtin_prefetch(&t->slots[hash & t->mask]);
  }

  // The writer only: adds the machine (at most kWidth bytes) and tells whether it was new.
  bool add(std::string_view machine, std::uint64_t hash);

  long long size() const { return added_; }

 private:
  struct Key {
    std::uint64_t hash;
    std::uint32_t length;
    char bytes[kWidth];
  };
  // Open addressing, linear probing. A slot holds 0 when empty, else the high half of the
  // machine's hash above its key's number + 1, stored last so that a reader who sees it sees the
  // key too. A table is never changed once a larger one replaced it, and lives as long as the set,
  // so a reader still probing it reads an older but whole set.
  struct Table {
    std::atomic<std::uint64_t>* slots;
    std::size_t mask;
  };
  static std::uint64_t slotValue(std::uint64_t hash, std::size_t key) {
    return (hash & 0xFFFFFFFF00000000ULL) | (key + 1);
  }
  bool sameKey(std::uint64_t slot, std::string_view machine, std::uint64_t hash) const;
  void place(const Table& table, std::size_t key, std::uint64_t hash) const;
  const Table& newTable(std::size_t capacity);

  long long most_;
  // The keys and every table, in one room taken at the start (large pages when it is large).
  std::size_t bytes_ = 0;
  char* room_ = nullptr;
  std::size_t tablesUsed_ = 0;  // bytes of the room the tables took
  Key* keys_ = nullptr;
  long long added_ = 0;
  std::vector<Table> tables_;
  std::atomic<const Table*> current_;
};

}  // namespace import
