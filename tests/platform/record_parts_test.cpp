#include "platform/record_parts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

struct Split {
  long long first, last;
  int parts;
};

TEST(RecordParts, PartsCoverTheRangeOnceInOrder) {
  for (const Split& c :
       {Split{1, 50009, 4}, Split{1, 3, 4}, Split{7, 7, 3}, Split{5, 4, 2}, Split{1, 10, 1}}) {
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

TEST(RecordParts, PartsRunSideBySideAndTheFirstOnTheCaller) {
  const auto caller = std::this_thread::get_id();
  std::vector<std::thread::id> ran(3);
  platform::walkInParts(1, 300, 3, [&](int part, long long, long long) {
    ran[static_cast<std::size_t>(part)] = std::this_thread::get_id();
  });
  EXPECT_EQ(ran[0], caller);
  EXPECT_NE(ran[1], caller);
  EXPECT_NE(ran[2], ran[1]);
}

TEST(RecordParts, TheFirstFailingPartIsToldAfterAllHaveEnded) {
  std::atomic<int> ended = 0;
  try {
    platform::walkInParts(1, 400, 4, [&](int part, long long, long long) {
      ++ended;
      if (part == 2) throw std::runtime_error("part 2");
      if (part == 3) throw std::runtime_error("part 3");
    });
    FAIL() << "no failure told";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "part 2");
  }
  EXPECT_EQ(ended, 4);
}

TEST(RecordParts, SmallWalksTakeOnePart) {
  EXPECT_EQ(platform::partsFor(0), 1);
  EXPECT_EQ(platform::partsFor(8191), 1);
  EXPECT_LE(platform::partsFor(10'000'000), 4);
  platform::testing::setRecordsPerPart(3);
  EXPECT_EQ(platform::partsFor(7), std::min(2u, std::max(1u, std::thread::hardware_concurrency())));
  platform::testing::setRecordsPerPart(0);
  EXPECT_EQ(platform::partsFor(8191), 1);
}

}  // namespace
