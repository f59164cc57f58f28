// The report numbers of per-machine copies and the character cut of the hand-over texts.
#include "history/equipment_link_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace history {
namespace {

TEST(CopyReportNumber, TheFirstFreeSecondFromNowWrappingAtMidnight) {
  const platform::DateTime late{2026, 4, 7, 23, 59, 58};
  const struct {
    const char* what;
    std::set<std::string> taken;
    const char* expected;
  } cases[] = {
      {"free now", {}, "20260407235958"},
      {"now taken", {"20260407235958"}, "20260407235959"},
      {"wraps to midnight of the same date", {"20260407235958", "20260407235959"}, "20260407000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto number =
        freeCopyReportNumber("2026/04/07", late, [&](const std::string& n) { return c.taken.count(n) > 0; });
    ASSERT_TRUE(number.has_value());
    EXPECT_EQ(*number, c.expected);
  }
  int asked = 0;
  EXPECT_FALSE(freeCopyReportNumber("2026/04/07", late, [&](const std::string&) {
                 ++asked;
                 return true;
               }).has_value());
  EXPECT_EQ(asked, 24 * 3600) << "every time of the day once";
}

TEST(CopyReportNumber, TheDatePartIsTakenByPosition) {
  const platform::DateTime t{2026, 1, 1, 9, 5, 7};
  const auto never = [](const std::string&) { return false; };
  EXPECT_EQ(freeCopyReportNumber("2026/04/07", t, never), "20260407090507");
  EXPECT_EQ(freeCopyReportNumber("", t, never), "090507");
}

TEST(FirstChars, CountsCharactersNotBytes) {
  EXPECT_EQ(firstChars("一二三abc", 4), "一二三a");
  EXPECT_EQ(firstChars("ab", 18), "ab");
  EXPECT_EQ(firstChars("", 3), "");
}

}  // namespace
}  // namespace history
