// The walk in parts: parts and blocks in record order, failures of any part or of the consumer
// told once, planned faults that reach the part they are meant for, and no more threads than the
// processors the caller may use.
#include "platform/record_parts.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "support/walk_faults.h"

namespace {

using platform::BlockWalk;

// The most steps that were between enter() and leave() at once.
struct MostAtOnce {
  std::atomic<int> now = 0, most = 0;
  void enter() {
    const int n = ++now;
    int seen = most.load();
    while (n > seen && !most.compare_exchange_weak(seen, n)) {
    }
  }
  void leave() { --now; }
};

struct Split {
  long long first, last;
  int parts;
};

TEST(RecordParts, PartsCoverTheRangeOnceInOrder) {
  for (const Split& c : {Split{1, 50009, 4}, Split{1, 3, 4}, Split{7, 7, 3}, Split{5, 4, 2}, Split{1, 10, 1},
                         Split{0, 12, 3}}) {
    const long long records = std::max(0LL, c.last - c.first + 1);
    std::vector<std::pair<long long, long long>> ranges(static_cast<std::size_t>(c.parts), {0, -1});
    std::atomic<int> calls = 0;
    platform::walkInParts(c.first, c.last, c.parts, [&](int part, long long from, long long to) {
      ranges[static_cast<std::size_t>(part)] = {from, to};
      ++calls;
    });
    // Never more parts than records, and every record in exactly one part, parts in order.
    long long next = c.first;
    for (int p = 0; p < calls; ++p) {
      EXPECT_EQ(ranges[static_cast<std::size_t>(p)].first, next)
          << c.first << ".." << c.last << " part " << p;
      next = ranges[static_cast<std::size_t>(p)].second + 1;
    }
    EXPECT_EQ(next, c.first + records) << c.first << ".." << c.last;
    EXPECT_EQ(calls, std::min<long long>(c.parts, std::max(1LL, records)));
  }
}

// What an ordered walk hands its consumer: each block's records as its make wrote them into the
// block's slot, joined in the order the consumer saw them.
std::string walkedInOrder(const BlockWalk& walk,
                          std::vector<std::pair<long long, long long>>* blocks = nullptr,
                          std::chrono::microseconds consumerPause = {}) {
  std::vector<std::string> slots(static_cast<std::size_t>(walk.inFlight));
  std::string joined;
  platform::walkInOrder(walk,
                        [&](int slot, long long from, long long to) {
                          std::string& mine = slots[static_cast<std::size_t>(slot)];
                          mine.clear();
                          for (long long n = from; n <= to; ++n) mine += std::to_string(n) + ",";
                        },
                        {[&](int slot, long long from, long long to) {
                          std::this_thread::sleep_for(consumerPause);
                          if (blocks) blocks->emplace_back(from, to);
                          joined += slots[static_cast<std::size_t>(slot)];
                        }});
  return joined;
}

// Blocks of odd sizes, one to four in flight, with a consumer as fast as the makers and one much
// slower: the consumer sees every block once, in record order, its bytes those of one walk.
TEST(RecordParts, AnOrderedWalkHandsItsBlocksInRecordOrderAsOneWalkWould) {
  for (const long long records : {1LL, 2LL, 7LL, 13LL, 1001LL}) {
    const std::string one = walkedInOrder(BlockWalk{3, records + 2, records, 1});
    std::string expected;
    for (long long n = 3; n <= records + 2; ++n) expected += std::to_string(n) + ",";
    ASSERT_EQ(one, expected);
    for (const int inFlight : {1, 2, 3, 4})
      for (const long long perBlock : {1LL, 3LL, 64LL})
        for (const auto pause : {std::chrono::microseconds(0), std::chrono::microseconds(300)}) {
          if (pause.count() > 0 && records > 100 && perBlock < 64) continue;  // a slow consumer, briefly
          SCOPED_TRACE(std::to_string(records) + " records, " + std::to_string(perBlock) + " a block, " +
                       std::to_string(inFlight) + " in flight, pause " + std::to_string(pause.count()));
          std::vector<std::pair<long long, long long>> blocks;
          EXPECT_EQ(walkedInOrder(BlockWalk{3, records + 2, perBlock, inFlight}, &blocks, pause), one);
          long long next = 3;
          for (const auto& [from, to] : blocks) {
            EXPECT_EQ(from, next);
            EXPECT_LE(to - from + 1, perBlock);
            next = to + 1;
          }
          EXPECT_EQ(next, records + 3);
        }
  }
  EXPECT_EQ(walkedInOrder(BlockWalk{1, 0, 5, 3}), "") << "no records, no block";
}

// A consumer slower than the makers holds them back: never more blocks made and not yet consumed
// than the walk lets be in flight, so the slots are never shared.
TEST(RecordParts, NoMoreBlocksInFlightThanAllowed) {
  for (const int inFlight : {1, 2, 4}) {
    MostAtOnce inHand;
    platform::walkInOrder(BlockWalk{1, 200, 5, inFlight}, [&](int, long long, long long) { inHand.enter(); },
                          {[&](int, long long, long long) {
                            std::this_thread::sleep_for(std::chrono::microseconds(200));
                            inHand.leave();
                          }});
    EXPECT_LE(inHand.most, inFlight);
    EXPECT_GE(inHand.most, 1);
  }
}

class WalkFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("record_parts_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string bytes;
    for (long long n = 1; n <= kRecords; ++n)
      bytes += std::string(kLength - 1, static_cast<char>('a' + n % 26)) + "\n";
    platform::writeWholeFile(recordsPath(), bytes);
    records.open(recordsPath(), kLength);
  }
  void TearDown() override {
    platform::testing::clearFaults();
    testsupport::resetWalkFaults();
    records.close();
    std::filesystem::remove_all(folder);
  }
  std::string recordsPath() const { return (folder / "records.dat").string(); }
  std::string targetPath() const { return (folder / "target.dat").string(); }

  // A copy of the records to the target as a caller writes one: the blocks read side by side,
  // written in order to a staged file that is renamed into place only once the walk returned.
  // The blocks each consumer saw, in order.
  std::vector<long long> copyInBlocks(const BlockWalk& walk) {
    std::vector<std::string> slots(static_cast<std::size_t>(walk.inFlight));
    std::vector<long long> consumed;
    platform::StagedFile out(targetPath() + ".new");
    platform::walkInOrder(walk,
                          [&](int slot, long long from, long long to) {
                            std::string& mine = slots[static_cast<std::size_t>(slot)];
                            mine.clear();
                            records.forEach(from, to, [&](long long, std::string_view r) {
                              mine += r;
                              return true;
                            });
                          },
                          {[&](int slot, long long from, long long) {
                            consumed.push_back((from - walk.first) / walk.recordsPerBlock);
                            out.append(slots[static_cast<std::size_t>(slot)]);
                          }});
    out.finish(false);
    out.commitOver(targetPath());
    return consumed;
  }

  static constexpr long long kRecords = 23;
  static constexpr std::size_t kLength = 64;
  std::filesystem::path folder;
  platform::RecordFile records;
};

// A read that fails in any block (the last included), or a consumer that fails at any block:
// told once, as the file error it is, the blocks consumed before it a prefix in order, and the
// file the caller writes left as it was, with nothing beside it.
TEST_F(WalkFaults, AFailureInAnyBlockOrInTheConsumerIsToldOnceAndNothingIsRenamedIntoPlace) {
  const BlockWalk walk{1, kRecords, 5, 3};  // blocks 0..4, the last of 3 records
  ASSERT_EQ(walk.blocks(), 5);
  copyInBlocks(walk);
  const std::string whole = platform::readWholeFile(targetPath());
  ASSERT_EQ(whole, platform::readWholeFile(recordsPath()));
  platform::writeWholeFile(targetPath(), "before");
  for (const bool inConsumer : {false, true})
    for (long long block = 0; block < walk.blocks(); ++block) {
      SCOPED_TRACE(std::string(inConsumer ? "consumer" : "read") + " fails at block " +
                   std::to_string(block));
      if (inConsumer) {
        testsupport::planWalkFaults({0, block, ENOSPC});
      } else {
        platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
        testsupport::planWalkFaults({static_cast<int>(block), -1, EIO});
      }
      int told = 0;
      try {
        copyInBlocks(walk);
      } catch (const platform::FileError& e) {
        ++told;
        EXPECT_EQ(e.number(), platform::fileErrorNumber(inConsumer ? ENOSPC : EIO));
      }
      EXPECT_EQ(told, 1);
      platform::testing::clearFaults();
      testsupport::resetWalkFaults();
      EXPECT_EQ(platform::readWholeFile(targetPath()), "before");
      EXPECT_FALSE(platform::fileExists(targetPath() + ".new"));
    }
  // The consumer that fails at a block has consumed every block before it, in order.
  testsupport::planWalkFaults({0, 3, EIO});
  std::vector<long long> consumed;
  EXPECT_THROW(
      platform::walkInOrder(walk, [](int, long long, long long) {},
                            {[&](int, long long from, long long) { consumed.push_back((from - 1) / 5); }}),
      platform::FileError);
  EXPECT_EQ(consumed, (std::vector<long long>{0, 1, 2}));
}

// A read fault planned on the caller's thread fires in the part it is meant for, whichever
// thread runs it; a fault that did not fire is the caller's again, and a write fault goes with the
// consumer that writes.
TEST_F(WalkFaults, PlannedFaultsReachThePartMeantAndWhatIsLeftComesBack) {
  for (int part = 0; part < 4; ++part) {
    std::vector<int> failed;
    std::mutex mutex;
    platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
    testsupport::planWalkFaults({part, -1, EIO});
    EXPECT_THROW(platform::walkInParts(1, kRecords, 4,
                                       [&](int p, long long from, long long to) {
                                         try {
                                           records.forEach(from, to,
                                                           [](long long, std::string_view) { return true; });
                                         } catch (const platform::FileError&) {
                                           std::lock_guard lock(mutex);
                                           failed.push_back(p);
                                           throw;
                                         }
                                       }),
                 platform::FileError);
    EXPECT_EQ(failed, std::vector<int>{part});
    testsupport::resetWalkFaults();
  }
  // Meant for a part the walk does not have: the caller's next read fails.
  platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
  testsupport::planWalkFaults({7, -1, EIO});
  platform::walkInParts(1, kRecords, 2, [&](int, long long from, long long to) {
    records.forEach(from, to, [](long long, std::string_view) { return true; });
  });
  std::string record;
  EXPECT_THROW(records.read(1, record), platform::FileError);
  testsupport::resetWalkFaults();

  // A write fault planned on the caller fires in the writing of the copy, whichever thread writes.
  platform::writeWholeFile(targetPath(), "before");
  platform::testing::failNth(platform::testing::FaultOp::Write, 1, ENOSPC);
  EXPECT_THROW(copyInBlocks(BlockWalk{1, kRecords, 5, 3}), platform::FileError);
  EXPECT_EQ(platform::readWholeFile(targetPath()), "before");
}

// Any part that fails is told once, after every part that started has ended, and the parts not
// yet started are not started.
TEST(RecordParts, AFailingPartIsToldOnceAfterThePartsRunningHaveEnded) {
  for (int failing = 0; failing < 4; ++failing) {
    std::atomic<int> started = 0, ended = 0;
    int told = 0;
    try {
      platform::walkInParts(1, 400, 4, [&](int part, long long, long long) {
        ++started;
        if (part == failing || part == 3) {
          ++ended;
          throw std::runtime_error("part " + std::to_string(part));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++ended;
      });
    } catch (const std::runtime_error& e) {
      ++told;
      EXPECT_TRUE(std::string(e.what()) == "part " + std::to_string(failing) ||
                  std::string(e.what()) == "part 3")
          << e.what();
      EXPECT_EQ(started.load(), ended.load());
    }
    EXPECT_EQ(told, 1) << failing;
  }
}

// The processors of a thread limited to one or two: no more parts run at once than there are,
// and no more parts are cut.
TEST(RecordParts, NeverMorePartsAtOnceThanTheProcessorsTheCallerMayUse) {
  cpu_set_t mine;
  ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &mine)) cpus.push_back(c);
  EXPECT_EQ(platform::usableProcessors(), static_cast<int>(cpus.size()));
  for (const std::size_t allowed : {std::size_t{1}, std::size_t{2}}) {
    if (cpus.size() < allowed) continue;
    std::thread([&] {
      cpu_set_t few;
      CPU_ZERO(&few);
      for (std::size_t i = 0; i < allowed; ++i) CPU_SET(cpus[i], &few);
      ASSERT_EQ(sched_setaffinity(0, sizeof few, &few), 0);
      EXPECT_EQ(platform::usableProcessors(), static_cast<int>(allowed));
      testsupport::setRecordsPerPart(1);
      EXPECT_LE(platform::partsFor(1000), static_cast<int>(allowed));
      testsupport::setRecordsPerPart(0);
      MostAtOnce running;
      const auto note = [&] {
        running.enter();
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        running.leave();
      };
      platform::walkInParts(1, 400, 4, [&](int, long long, long long) { note(); });
      platform::walkInOrder(BlockWalk{1, 40, 2, 4}, [&](int, long long, long long) { note(); },
                            {[&](int, long long, long long) { note(); }});
      EXPECT_LE(running.most, static_cast<int>(allowed));
    }).join();
  }
}

TEST(RecordParts, SmallWalksTakeOnePart) {
  EXPECT_EQ(platform::partsFor(0), 1);
  EXPECT_EQ(platform::partsFor(8191), 1);
  EXPECT_LE(platform::partsFor(10'000'000), std::min(4, platform::usableProcessors()));
  testsupport::setRecordsPerPart(3);
  EXPECT_EQ(platform::partsFor(7), std::min(2, platform::usableProcessors()));
  testsupport::setRecordsPerPart(0);
  EXPECT_EQ(platform::partsFor(8191), 1);
}

// A walk of one part (a small file; any file where one processor is usable) holds no more than a
// walk in parts: its blocks are cut at the same size, and the records made and not yet consumed
// never pass one block's, however long the file.
TEST(RecordParts, AWalkOfOnePartHoldsOneBlockWhateverTheFileLength) {
  constexpr long long kMostPerBlock = 100;
  struct Case {
    long long records;
    bool oneProcessor;
  };
  for (const Case c : {Case{8191, false}, Case{50'009, true}, Case{1'000'000, true}}) {
    SCOPED_TRACE(std::to_string(c.records) + (c.oneProcessor ? " records on one processor" : " records"));
    std::thread([&] {
      if (c.oneProcessor) {
        cpu_set_t mine, one;
        ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
          if (CPU_ISSET(cpu, &mine)) {
            CPU_SET(cpu, &one);
            break;
          }
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
      }
      ASSERT_EQ(platform::partsFor(c.records), 1);
      const BlockWalk walk = platform::blocksFor(1, c.records, kMostPerBlock);
      EXPECT_LE(walk.recordsPerBlock, kMostPerBlock);
      EXPECT_EQ(walk.inFlight, 1);
      long long held = 0, mostHeld = 0, consumed = 0;
      platform::walkInOrder(walk,
                            [&](int, long long from, long long to) {
                              held += to - from + 1;
                              mostHeld = std::max(mostHeld, held);
                            },
                            {[&](int, long long from, long long to) {
                              EXPECT_EQ(from, consumed + 1);
                              held -= to - from + 1;
                              consumed = to;
                            }});
      EXPECT_EQ(consumed, c.records);
      EXPECT_LE(mostHeld, kMostPerBlock);
    }).join();
  }
}

}  // namespace
