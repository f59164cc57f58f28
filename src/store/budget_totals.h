#pragma once
// How calendar budgets add up into the planned and actual totals of the schedules and the
// monthly plan. Each budget is added to a whole total and the sum kept as the nearest whole
// number, a half going to the even one; a sum beyond the 64-bit range stops at its end instead of
// wrapping, so stored budgets such as "9E18" or "9E99" never turn a total negative. A schedule
// adds hundreds of thousands of rows in record order on one thread, so these are inline.
#include <cmath>
#include <limits>

namespace store {

// a + b, stopped at the end of the range.
inline long long addTotals(long long a, long long b) {
  long long sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

// A budget as its additions take it: its whole part (towards minus infinity, stopped at the end
// of the range) and which way its fraction rounds. The total is whole already, so only the
// fraction decides, and the sum is exact at any size.
struct BudgetSteps {
  enum class Fraction : unsigned char { Down, Half, Up };
  long long whole = 0;
  Fraction fraction = Fraction::Down;

  explicit BudgetSteps(double budget) {
    constexpr double kEnd = 9223372036854775808.0;  // 2^63
    // A whole budget in the range, as budgets mostly are, is its own whole part: std::floor, a
    // dozen steps on processors without a rounding instruction, is not needed.
    if (budget > -kEnd && budget < kEnd) {
      whole = static_cast<long long>(budget);
      if (static_cast<double>(whole) == budget) return;
    }
    const double w = std::floor(budget);
    const double f = budget - w;
    fraction = f > 0.5 ? Fraction::Up : f == 0.5 ? Fraction::Half : Fraction::Down;
    whole = w >= kEnd   ? std::numeric_limits<long long>::max()
            : w < -kEnd ? std::numeric_limits<long long>::min()
            : w == w    ? static_cast<long long>(w)
                        : 0;
  }
};

// total + budget to the nearest whole number, a half to the even one.
inline long long addBudget(long long total, const BudgetSteps& b) {
  const long long t = addTotals(total, b.whole);
  const bool up =
      b.fraction == BudgetSteps::Fraction::Up || (b.fraction == BudgetSteps::Fraction::Half && t % 2 != 0);
  return up ? addTotals(t, 1) : t;
}
inline long long addBudget(long long total, double budget) {
  return addBudget(total, BudgetSteps(budget));
}

// The same budget added `times` times: that many addBudget calls.
inline long long addBudgetTimes(long long total, const BudgetSteps& b, int times) {
  for (int k = 0; k < times; ++k) total = addBudget(total, b);
  return total;
}
inline long long addBudgetTimes(long long total, double budget, int times) {
  return addBudgetTimes(total, BudgetSteps(budget), times);
}

}  // namespace store
