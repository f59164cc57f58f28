// A budget added many times at once must leave the total that adding it mark by mark leaves,
// halves rounded to even at every step and sums past 2^53 included.
#include <gtest/gtest.h>

#include <vector>

#include "calendar/schedule_walk.h"

namespace {

TEST(ScheduleTotals, ABudgetAddedManyTimesAtOnceEqualsItsStepByStepSum) {
  struct Case {
    long long start;
    double budget;
    int times;
  };
  const std::vector<Case> cases = {
      {0, 500, 3},          {7, 0, 12},           {0, 0.5, 5},  // 0.5 rounds to 0 every step
      {1, 0.5, 5},          {0, 100.5, 4},        {-3, -2.5, 6},
      {0, 9999999999, 60},  {9007199254740000, 1, 7},  // sums past 2^53 round as the steps do
      {9007199254740000, 9999999999, 3},          {5, 1234, 0},
  };
  for (const Case& c : cases) {
    long long stepwise = c.start, atOnce = c.start;
    for (int k = 0; k < c.times; ++k) calendar::addBudget(stepwise, c.budget);
    calendar::addBudgetTimes(atOnce, c.budget, c.times);
    EXPECT_EQ(atOnce, stepwise) << c.start << " + " << c.budget << " x " << c.times;
  }
}

}  // namespace
