// The machines a ledger rebuild has taken: found by their bytes whatever their hashes share, through
// every growth of the set, and never found before they were added by the readers that look while
// the writer adds.
#include "import/taken_machines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace import::testing {
namespace {

// Each case hashes the machines its own way: the set must tell machines apart by their bytes.
struct HashCase {
  const char* name;
  std::uint64_t (*hash)(const std::string&);
};

TEST(TakenMachines, TellsMachinesApartByTheirBytesWhateverTheirHashes) {
  const HashCase cases[] = {
      {"its own hash", [](const std::string& m) { return machineHash(m); }},
      {"all one hash", [](const std::string&) { return std::uint64_t{0x1234567800000042}; }},
      // The same slot, different tags: only the high half differs.
      {"one slot", [](const std::string& m) { return std::uint64_t{machineHash(m) << 32}; }},
      // The same tag, slots side by side.
      {"one tag", [](const std::string& m) { return std::uint64_t{machineHash(m) & 0xFFFFFFFFULL}; }},
  };
  // Prefixes of each other, a blank and a NUL inside, bytes above 0x7F, the whole width; enough
  // that the set grows several times.
  std::vector<std::string> machines = {"A",
                                       "AB",
                                       "A B",
                                       std::string("A\0B", 3),
                                       "\x82\x60-1",
                                       "\x82\x60-2",
                                       std::string(TakenMachines::kWidth, 'W')};
  for (int n = 0; machines.size() < 1500; ++n) machines.push_back("M" + std::to_string(n));
  for (const HashCase& c : cases) {
    SCOPED_TRACE(c.name);
    TakenMachines taken(static_cast<long long>(machines.size()));
    // Every second machine added, twice: the second time is no new machine.
    for (std::size_t i = 0; i < machines.size(); i += 2) {
      ASSERT_TRUE(taken.add(machines[i], c.hash(machines[i]))) << machines[i];
      ASSERT_FALSE(taken.add(machines[i], c.hash(machines[i]))) << machines[i];
    }
    EXPECT_EQ(taken.size(), static_cast<long long>((machines.size() + 1) / 2));
    for (std::size_t i = 0; i < machines.size(); ++i)
      EXPECT_EQ(taken.holds(machines[i], c.hash(machines[i])), i % 2 == 0) << machines[i];
  }
}

TEST(TakenMachines, RefusesMoreThanItsRoomOrAMachineLongerThanAField) {
  TakenMachines taken(2);
  EXPECT_TRUE(taken.add("A", machineHash("A")));
  EXPECT_TRUE(taken.add("B", machineHash("B")));
  EXPECT_FALSE(taken.add("A", machineHash("A")));
  EXPECT_THROW(taken.add("C", machineHash("C")), std::length_error);
  const std::string tooLong(TakenMachines::kWidth + 1, 'X');
  EXPECT_THROW(TakenMachines(5).add(tooLong, machineHash(tooLong)), std::length_error);
}

// Readers that look while the writer adds (and the set grows) find a machine only once it was
// added, and every one once the writer is done.
TEST(TakenMachines, ReadersBesideTheWriterNeverFindAMachineNotAdded) {
  constexpr int kMachines = 20000;
  std::vector<std::string> machines;
  for (int n = 0; n < kMachines; ++n) machines.push_back("PRS" + std::to_string(100000 + n));
  TakenMachines taken(kMachines);
  // How many machines the writer started to add: counted before each add, so that a reader who
  // finds a machine sees it counted.
  std::atomic<int> adding{0};
  std::atomic<bool> wrong{false};
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&, r] {
      while (adding.load() < kMachines / 2)
        for (int n = r; n < kMachines; n += 97) {
          // Odd machines are never added; an even one only once the writer reached it.
          const bool found = taken.holds(machines[n], machineHash(machines[n]));
          if (found && (n % 2 == 1 || n / 2 >= adding.load())) wrong = true;
        }
    });
  for (int n = 0; n < kMachines; n += 2) {
    adding.store(n / 2 + 1);
    taken.add(machines[n], machineHash(machines[n]));
  }
  for (std::thread& t : readers) t.join();
  EXPECT_FALSE(wrong.load());
  for (int n = 0; n < kMachines; ++n)
    EXPECT_EQ(taken.holds(machines[n], machineHash(machines[n])), n % 2 == 0);
}

}  // namespace
}  // namespace import::testing
