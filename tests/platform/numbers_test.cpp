/*
 * Checks the conversions between text and numbers, in both directions, mostly by walking tables of
 * inputs and expected results. Each test keeps its own table and shares no state with the others,
 * so they can run in any order. Most loops put the row's input or expected text in a scoped trace,
 * so a failure names its row. One test chains two conversions, passing what val reads on to
 * truncateToInt.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <optional>
#include <string>

namespace platform {
namespace {

// Reading stops at the first character that cannot continue the number, so "1,500" gives 1, and
// text with no leading number gives 0. Blanks and tabs are skipped even between digits: "\t3\t4x"
// gives 34. D marks an exponent as E does, and an exponent without digits is dropped, so "1e" is
// 1.
TEST(Numbers, ValReadsTheLeadingNumber) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},        {"abc", 0},
      {"90", 90},     {"  90  ", 90},
      {"1,500", 1},   {"-5", -5},
      {"+7", 7},      {"- 5", -5},
      {"1 2", 12},    {"\t3\t4x", 34},
      {"1.5", 1.5},   {".5", 0.5},
      {"1.2.3", 1.2}, {"12abc", 12},
      {"1e3", 1000},  {"1E-2", 0.01},
      {"2D2", 200},   {"1e", 1},
      {"3ex", 3},     {"--5", 0},
      {"-", 0},       {".", 0},
      {"１２", 0},    {" 07:05", 7},
      {"0.1", 0.1},   {"123456789012", 123456789012.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(val(c.text), c.value);
  }
}

TEST(Numbers, ValOutOfRangeDoesNotFail) {
  // Overflow keeps its sign and stops at the largest finite double, not at infinity.
  EXPECT_EQ(val("1e999"), DBL_MAX);
  EXPECT_EQ(val("-1e999"), -DBL_MAX);
  EXPECT_EQ(val("1e-999"), 0.0);
}

TEST(Numbers, NumberTextHasALeadingBlankWhenNotNegative) {
  struct Case {
    double value;
    // At most 15 significant digits are written, which hides the binary error in 0.1 + 0.2; 1e15
    // would need 16 and so turns to an exponent.
    const char* text;
  } cases[] = {
      {90, " 90"},        {0, " 0"},
      {-0.0, " 0"},       {-5, "-5"},
      {1.5, " 1.5"},      {0.5, " .5"},
      {-0.25, "-.25"},    {1.0 / 3, " .333333333333333"},
      {0.1 + 0.2, " .3"}, {123456789012345.0, " 123456789012345"},
      {1e15, " 1E+15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(numberText(c.value), c.text);
  }
}

TEST(Numbers, RoundHalfEvenAndFloor) {
  struct Case {
    double value;
    // A tie rounds to the even neighbour, so 1.5 and 2.5 both give 2, while the floor goes down
    // even below zero: -2.5 gives -3.
    long long rounded, floored;
  } cases[] = {
      {0.5, 0, 0}, {1.5, 2, 1}, {2.5, 2, 2},   {-2.5, -2, -3}, {-1.5, -2, -2},
      {2.4, 2, 2}, {2.6, 3, 2}, {-0.4, 0, -1}, {3.0, 3, 3},    {-3.0, -3, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(roundHalfEven(c.value), c.rounded);
    EXPECT_EQ(floorToLong(c.value), c.floored);
  }
  // Out of range saturates instead of being undefined.
  EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<long long>::max());
  EXPECT_EQ(floorToLong(-1e300), std::numeric_limits<long long>::min());
  // NaN compares false with both limits, so clamping alone would not settle it; the expected
  // result is 0.
  EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A year such as "9E99" in a record or a setting converts saturated, never out of range.
TEST(Numbers, TruncateToIntSaturates) {
  struct Case {
    const char* text;
    // The fraction is dropped toward zero: -7.9 gives -7, where a floor would give -8.
    int whole;
  } cases[] = {{"2024", 2024},
               {"-7.9", -7},
               {"9E99", std::numeric_limits<int>::max()},
               {"-9E99", std::numeric_limits<int>::min()},
               {"2147483648", std::numeric_limits<int>::max()},
               {"", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(truncateToInt(val(c.text)), c.whole);
  }
  EXPECT_EQ(truncateToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A stored whole number is read only as the digits it holds, within its range; anything else is
// nothing, never another number.
TEST(Numbers, WholeNumberInTakesDigitsWithinTheRangeOnly) {
  // The text is a std::string so that the row ending in NUL bytes keeps its full length of 3.
  struct Case {
    std::string text;
    // Both bounds are inclusive, as the row whose value equals hi shows.
    long long lo, hi;
    std::optional<long long> whole;
  } cases[] = {{"3000", 0, 5000, 3000},
               {" 0042\t", 0, 5000, 42},
               {std::string("7\0\0", 3), 0, 9, 7},
               {"-5", -10, 10, -5},
               {"-5", 0, 10, std::nullopt},
               {"9E99", 0, 5000, std::nullopt},
               {"1.5", 0, 5000, std::nullopt},
               {"3,000", 0, 5000, std::nullopt},
               {"+5", 0, 10, std::nullopt},
               {"1 2", 0, 100, std::nullopt},
               {"", 0, 10, std::nullopt},
               {"-", -10, 10, std::nullopt},
               {"5001", 0, 5000, std::nullopt},
               {"999999999999999999", 0, 999'999'999'999'999'999, 999'999'999'999'999'999},
               {"99999999999999999999", 0, 999'999'999'999'999'999, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wholeNumberIn(c.text, c.lo, c.hi), c.whole);
  }
}

// A stored amount as the screens show it: the text's number, rounded half to even, grouped.
TEST(NumbersTest, AmountFieldTextShowsTheStoredNumberGrouped) {
  const struct {
    const char* field;
    // Zero shows as empty, just as blank or unreadable text does.
    const char* shown;
  } cases[] = {{"1234567", "1,234,567"},
               {" 3500 ", "3,500"},
               {"2.5", "2"},
               {"3.5", "4"},
               {"0", ""},
               {"", ""},
               {"abc", ""},
               {"12abc", "12"}};
  for (const auto& c : cases) EXPECT_EQ(amountFieldText(c.field), c.shown) << c.field;
}

}  // namespace
}  // namespace platform
