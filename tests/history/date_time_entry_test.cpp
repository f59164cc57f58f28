// The date panel's check of a chosen date and the splitting of stored dates and times that the
// panels' presets read: plain functions, so every case is one line of a table.
#include "history/date_time_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace history {
namespace {

using V = DateChoice::Verdict;

struct ChoiceCase {
  const char *year, *month, *day;
  bool withDay;
  V verdict;
  const char* valueOrMessage;
};

TEST(DateChoiceCheck, RefusesWhatIsNotAWholeRealDateWithItsMessage) {
  const ChoiceCase cases[] = {
      // The two refusals with their long-standing words, which name the month as chosen.
      {"2026", "04", "31", true, V::day31, "04月の31日は期日間違いです。"},
      {"2026", "06", "31", true, V::day31, "06月の31日は期日間違いです。"},
      {"2026", "09", "31", true, V::day31, "09月の31日は期日間違いです。"},
      {"2026", "11", "31", true, V::day31, "11月の31日は期日間違いです。"},
      {"2024", "02", "30", true, V::dayOfFebruary, "02月の30日31日は期日間違いです。"},
      {"2025", "02", "31", true, V::dayOfFebruary, "02月の30日31日は期日間違いです。"},
      {"2026", "04", "30", true, V::accepted, "2026/04/30"},
      {"2026", "12", "31", true, V::accepted, "2026/12/31"},
      // Leap years: every fourth, but not the centuries except every fourth century.
      {"2024", "02", "29", true, V::accepted, "2024/02/29"},
      {"2000", "02", "29", true, V::accepted, "2000/02/29"},
      {"2025", "02", "29", true, V::notARealDate, "2025年02月29日は期日間違いです。"},
      {"1900", "02", "29", true, V::notARealDate, "1900年02月29日は期日間違いです。"},
      // Incomplete choices, which would store "2024//" and the like.
      {"2024", "", "", true, V::incomplete, "年・月・日のすべてを選んでください。"},
      {"2024", "05", "  ", true, V::incomplete, "年・月・日のすべてを選んでください。"},
      {"", "05", "01", true, V::incomplete, "年・月・日のすべてを選んでください。"},
      {"2024", "", "", false, V::incomplete, "年・月の両方を選んでください。"},
      // Typed into the combos: out of range or not digits.
      {"2024", "13", "01", true, V::notARealDate, "2024年13月01日は期日間違いです。"},
      {"2024", "05", "00", true, V::notARealDate, "2024年05月00日は期日間違いです。"},
      {"2024", "05", "32", true, V::notARealDate, "2024年05月32日は期日間違いです。"},
      {"24", "05", "01", true, V::notARealDate, "24年05月01日は期日間違いです。"},
      {"２０２４", "05", "01", true, V::notARealDate, "２０２４年05月01日は期日間違いです。"},
      {"2024", "5a", "01", true, V::notARealDate, "2024年5a月01日は期日間違いです。"},
      {"2024", "00", "", false, V::notARealDate, "2024年00月は期日間違いです。"},
      // Trimmed, and month and day stored with two digits as the readers expect.
      {" 2024 ", "5", "1", true, V::accepted, "2024/05/01"},
      {"2019", "07", "", false, V::accepted, "2019/07"},
      {"2019", "7", "31", false, V::accepted, "2019/07"},  // a year-month ignores the day combo
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(std::string(c.year) + "|" + c.month + "|" + c.day + (c.withDay ? "" : " year-month"));
    const DateChoice got = checkDateChoice(c.year, c.month, c.day, c.withDay);
    EXPECT_EQ(got.verdict, c.verdict);
    if (c.verdict == V::accepted) {
      EXPECT_EQ(got.value, c.valueOrMessage);
      EXPECT_EQ(got.message, "");
    } else {
      EXPECT_EQ(got.message, c.valueOrMessage);
      EXPECT_EQ(got.value, "");
    }
  }
}

TEST(DateTimeTexts, StoredDatesSplitAtTheSlash) {
  const struct {
    const char* text;
    bool readable;
    const char *year, *month, *day;
  } cases[] = {
      {"2024/05/01", true, "2024", "05", "01"},
      {"2024/5/1", true, "2024", "05", "01"},
      {" 2024/12/31 ", true, "2024", "12", "31"},
      {"2024/05", true, "2024", "05", ""},
      {"", false, "", "", ""},
      {"2024", false, "", "", ""},
      {"2024//", false, "", "", ""},
      {"2024-05-01", false, "", "", ""},
      {"24/05/01", false, "", "", ""},
      {"2024/05/01/02", false, "", "", ""},
      {"2024/ab/01", false, "", "", ""},
      {"2024/123/01", false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = splitDateText(c.text);
    ASSERT_EQ(got.has_value(), c.readable);
    if (!got) continue;
    EXPECT_EQ(got->year, c.year);
    EXPECT_EQ(got->month, c.month);
    EXPECT_EQ(got->day, c.day);
  }
}

TEST(DateTimeTexts, StoredTimesSplitAtTheColon) {
  const struct {
    const char* text;
    bool readable;
    const char *hours, *minutes;
  } cases[] = {
      {"08:05", true, "08", "05"},   {"8:5", true, "08", "05"}, {" 23:59 ", true, "23", "59"},
      {"168:30", true, "168", "30"}, {"", false, "", ""},       {"0805", false, "", ""},
      {"8", false, "", ""},          {"08:60", false, "", ""},  {"ab:cd", false, "", ""},
      {"08:05:00", false, "", ""},   {":30", false, "", ""},    {"08:", false, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto got = splitTimeText(c.text);
    ASSERT_EQ(got.has_value(), c.readable);
    if (!got) continue;
    EXPECT_EQ(got->hours, c.hours);
    EXPECT_EQ(got->minutes, c.minutes);
  }
}

}  // namespace
}  // namespace history
