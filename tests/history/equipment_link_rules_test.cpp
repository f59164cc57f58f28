// The report numbers of per-machine copies and the character cut of the hand-over texts.
#include "history/equipment_link_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace history {
namespace {

TEST(FirstChars, CountsCharactersNotBytes) {
  EXPECT_EQ(firstChars("一二三abc", 4), "一二三a");
  EXPECT_EQ(firstChars("ab", 18), "ab");
  EXPECT_EQ(firstChars("", 3), "");
}

}  // namespace
}  // namespace history
