// Budgets add to the schedules' and the monthly plan's totals as whole numbers, halves to even at
// every step; a sum past the 64-bit range stops at its end. A budget added many times at once
// must leave the total that adding it mark by mark leaves.
#include "store/budget_totals.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

constexpr long long kMax = std::numeric_limits<long long>::max();
constexpr long long kMin = std::numeric_limits<long long>::min();

TEST(BudgetTotals, AddsToTheNearestWholeNumberAndStopsAtTheEndOfTheRange) {
  struct Case {
    long long total;
    double budget;
    long long sum;
  };
  const std::vector<Case> cases = {
      {0, 500, 500},
      {0, 0.5, 0},
      {1, 0.5, 2},
      {2, 2.5, 4},
      {0, -2.5, -2},
      {-3, 1.4, -2},
      {7, 0.6, 8},
      {0, 9E18, 9000000000000000000},
      {9000000000000000000, 9E18, kMax},
      {-9000000000000000000, -9E18, kMin},
      {0, 9E99, kMax},
      {kMax, -1, kMax - 1},  // exact at any size: no double holds kMax - 1
      {9007199254740993, 0.5, 9007199254740994},
      {kMax - 1, 0.5, kMax - 1},
      {-5, -0.0, -5},
      {-1, 9223372036854775808.0, kMax - 1},  // 2^63: past the range, stopped at its end
      {1, -9223372036854775808.0, kMin + 1},
      {0, -9223372036854775808.0, kMin},
  };
  for (const Case& c : cases)
    EXPECT_EQ(store::addBudget(c.total, c.budget), c.sum) << c.total << " + " << c.budget;
  EXPECT_EQ(store::addTotals(kMax, 1), kMax);
  EXPECT_EQ(store::addTotals(kMin, -1), kMin);
  EXPECT_EQ(store::addTotals(-5, 3), -2);
}

TEST(BudgetTotals, ABudgetAddedManyTimesAtOnceEqualsItsStepByStepSum) {
  struct Case {
    long long start;
    double budget;
    int times;
  };
  const std::vector<Case> cases = {
      {0, 500, 3},
      {7, 0, 12},
      {0, 0.5, 5},  // 0.5 rounds to 0 every step
      {1, 0.5, 5},
      {0, 100.5, 4},
      {-3, -2.5, 6},
      {0, 9999999999, 60},
      {9007199254740000, 1, 7},  // sums past 2^53 round as the steps do
      {9007199254740000, 9999999999, 3},
      {5, 1234, 0},
      {3, 1.5, 7},
      {-7, -1.5, 5},
      {4, 0.25, 9},
      {4, 0.75, 9},
      {0, 9E18, 2},
      {0, -9E18, 3},
      {kMax - 1, 0.5, 3},
      {kMin + 1, -0.5, 3},
      {kMax, -0.5, 4},
      {0, 9E99, 60},
      {0, -9E99, 60},
      {kMax, 1.5, 2},
      {kMin + 1, -2.3, 2},  // stopped at the lower end, each step then rounds up again
      {kMin + 1, -2.3, 5},
      {kMin + 2, -1.7, 3},
  };
  for (const Case& c : cases) {
    long long stepwise = c.start;
    for (int k = 0; k < c.times; ++k) stepwise = store::addBudget(stepwise, c.budget);
    EXPECT_EQ(store::addBudgetTimes(c.start, c.budget, c.times), stepwise)
        << c.start << " + " << c.budget << " x " << c.times;
  }
}

}  // namespace
