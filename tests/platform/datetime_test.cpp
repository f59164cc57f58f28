/*
 * Checks the calendar, clock, formatting, parsing and difference functions against fixed expected
 * values. Inputs come from one small helper and share no state, so the tests can run in any order.
 * Checks made in a loop name the failing row in their message. The real clock is read just once,
 * and only the validity of its date is tested, since its value cannot be known beforehand.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

DateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return DateTime{y, mo, d, h, mi, s};
}

// Day 0 is 1899-12-30 and earlier dates go negative: 1800-01-01 lies 36524 days before 1900-01-01,
// which is day 2, so its serial is 2 - 36524 = -36522.
TEST(DateTimeCalendar, SerialsMatchTheOriginalsDayNumbers) {
  struct Case {
    int y, m, d;
    long long serial;
  } cases[] = {
      {1899, 12, 30, 0}, {1900, 1, 1, 2}, {2000, 1, 1, 36526}, {2024, 2, 29, 45351}, {1800, 1, 1, -36522}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.serial);
    EXPECT_EQ(daySerial(c.y, c.m, c.d), c.serial);
    EXPECT_EQ(fromDaySerial(c.serial), at(c.y, c.m, c.d));
  }
}

TEST(DateTimeCalendar, ValidityAndArithmetic) {
  EXPECT_TRUE(isValidDate(2024, 2, 29));
  EXPECT_FALSE(isValidDate(2026, 2, 29));
  // A century year is a leap year only when 400 divides it, so 1900 fails here and 2000 passes
  // below.
  EXPECT_FALSE(isValidDate(1900, 2, 29));
  EXPECT_TRUE(isValidDate(2000, 2, 29));
  EXPECT_FALSE(isValidDate(2026, 4, 31));
  EXPECT_FALSE(isValidDate(2026, 13, 1));
  EXPECT_FALSE(isValidDate(2026, 0, 1));

  EXPECT_EQ(addDays(at(2026, 12, 31, 8, 30), 1), at(2027, 1, 1, 8, 30));
  EXPECT_EQ(addDays(at(2024, 3, 1), -1), at(2024, 2, 29));
  // A day the target month lacks is clamped to its last day instead of spilling into the next
  // month; the time of day is kept.
  EXPECT_EQ(addMonths(at(2026, 1, 31, 9), 1), at(2026, 2, 28, 9));
  EXPECT_EQ(addMonths(at(2024, 1, 31), 1), at(2024, 2, 29));
  EXPECT_EQ(addMonths(at(2026, 11, 15), 3), at(2027, 2, 15));
  EXPECT_EQ(addMonths(at(2026, 1, 15), -13), at(2024, 12, 15));
}

TEST(DateTimeClock, FixedClockAdvancesAcrossDays) {
  FixedClock clock(at(2026, 12, 31, 23, 59, 30));
  clock.advanceSeconds(45);
  EXPECT_EQ(clock.now(), at(2027, 1, 1, 0, 0, 15));
  clock.advanceSeconds(-16);
  EXPECT_EQ(clock.now(), at(2026, 12, 31, 23, 59, 59));
  DateTime now = SystemClock().now();
  EXPECT_TRUE(isValidDate(now.year, now.month, now.day));
}

TEST(DateTimeFormat, Texts) {
  DateTime t = at(2026, 3, 7, 9, 5, 4);
  EXPECT_EQ(formatDate(t), "2026/03/07");
  EXPECT_EQ(formatYearMonth(t), "2026/03");
  EXPECT_EQ(formatHourMinute(t), "09:05");
  EXPECT_EQ(formatHms(t), "090504");
}

TEST(DateTimeFormat, ParseChecksValidity) {
  EXPECT_EQ(parseDateTime("2026/03/07 09:05"), at(2026, 3, 7, 9, 5));
  EXPECT_EQ(parseDateTime("2026/3/7 9:05"), at(2026, 3, 7, 9, 5));
  EXPECT_EQ(parseDateTime(" 2024/02/29 23:59 "), at(2024, 2, 29, 23, 59));
  EXPECT_EQ(parseDate("2026/3/7"), at(2026, 3, 7));
  // One-digit months, days and hours parse, as do outer spaces, but a two-digit year, a
  // three-digit month, full-width digits, a missing time or trailing text yields no value.
  const char* bad[] = {"2026/02/30 10:00",  "2026/13/01 10:00",  "2026/01/01 24:00",
                       "2026/01/01 10:60",  "2026/01/01",        "26/01/01 10:00",
                       "2026/01/01 10:00x", "2026-01-01 10:00",  "",
                       "2026/01/0110:00",   "2026/001/01 10:00", "２０２６/01/01 10:00"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(parseDateTime(text).has_value());
  }
  EXPECT_FALSE(parseDate("2026/02/30").has_value());
  EXPECT_FALSE(parseDate("2026/02/03 10:00").has_value());
}

// Differences count unit boundaries passed, not whole units elapsed: 23:59:59 to 00:00:00 is one
// second, yet also one minute, hour and day. Swapping the arguments flips the sign.
TEST(DateTimeDiff, CountsBoundariesCrossed) {
  struct Case {
    DateTime a, b;
    long long seconds, minutes, hours, days, months;
  } cases[] = {
      {at(2026, 3, 7, 23, 59), at(2026, 3, 8, 0, 0), 60, 1, 1, 1, 0},
      {at(2026, 3, 7, 23, 59, 59), at(2026, 3, 8, 0, 0, 0), 1, 1, 1, 1, 0},
      {at(2026, 3, 8, 0, 0), at(2026, 3, 8, 23, 59), 86340, 1439, 23, 0, 0},
      {at(2026, 1, 31), at(2026, 2, 1), 86400, 1440, 24, 1, 1},
      {at(2026, 2, 1), at(2026, 1, 31), -86400, -1440, -24, -1, -1},
      {at(2025, 12, 1), at(2026, 1, 31), 61 * 86400, 61 * 1440, 61 * 24, 61, 1},
      {at(2026, 3, 8, 10, 0, 59), at(2026, 3, 8, 10, 1, 0), 1, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(formatDate(c.a) + " " + formatHms(c.a) + " -> " + formatDate(c.b) + " " + formatHms(c.b));
    EXPECT_EQ(diffSeconds(c.a, c.b), c.seconds);
    EXPECT_EQ(diffMinutes(c.a, c.b), c.minutes);
    EXPECT_EQ(diffHours(c.a, c.b), c.hours);
    EXPECT_EQ(diffDays(c.a, c.b), c.days);
    EXPECT_EQ(diffMonths(c.a, c.b), c.months);
  }
}

TEST(DateTimeFormat, DurationAmountAndPercent) {
  // The value packs hours and minutes as decimal digits, the last two being minutes: 705 is 07:05,
  // not 705 minutes. Hours may outgrow two digits.
  struct Duration {
    long long value;
    const char* text;
  } durations[] = {{705, "07:05"},    {0, "00:00"},     {5, "00:05"},
                   {12345, "123:45"}, {-130, "-01:30"}, {1000000, "10000:00"}};
  for (const auto& c : durations) EXPECT_EQ(durationText(c.value), c.text) << c.value;

  struct Amount {
    long long value;
    const char* text;
  } amounts[] = {
      {0, ""}, {5, "5"}, {999, "999"}, {1000, "1,000"}, {123456789, "123,456,789"}, {-1234567, "-1,234,567"}};
  for (const auto& c : amounts) EXPECT_EQ(amountText(c.value), c.text) << c.value;

  // Zero gives empty text, as for amounts; other values get a space and a full-width percent sign.
  EXPECT_EQ(percentText(0), "");
  EXPECT_EQ(percentText(85), "85 ％");
  EXPECT_EQ(percentText(100), "100 ％");
  EXPECT_EQ(percentText(-5), "-5 ％");
}

}  // namespace
}  // namespace platform
