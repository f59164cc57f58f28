#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "store/lookup_tables.h"

namespace store {
namespace {

// The rows a walk takes aside to move them to new places: rows 1..last come back as they were,
// the table's rows 1..last are empty and unfilled, and row 0 and the rows past last stay put.
TEST(RecordTable, ReplacedRowsComeBackWholeAndRowsOutsideThemStay) {
  for (const long long last : {3LL, 5LL, 8LL}) {
    SCOPED_TRACE("rows 1.." + std::to_string(last) + " replaced");
    RecordTable<2> table;
    for (long long j = 0; j <= 5; ++j) table.at(j, 1) = "row" + std::to_string(j);
    const RecordTable<2>::Rows held = table.replaceRows(last);
    ASSERT_EQ(held.size(), 6u);
    for (long long j = 1; j <= 5; ++j) {
      const bool taken = j <= last;
      if (taken) EXPECT_EQ(held[static_cast<std::size_t>(j)][1], "row" + std::to_string(j));
      EXPECT_EQ(std::as_const(table).at(j, 1), taken ? "" : "row" + std::to_string(j)) << "row " << j;
      EXPECT_EQ(table.filled(j), !taken) << "row " << j;
    }
    EXPECT_EQ(std::as_const(table).at(0, 1), "row0");
    EXPECT_TRUE(table.filled(0));
    EXPECT_EQ(table.rowsHeld(), std::max(last, 5LL) + 1) << "every row may be written side by side";
  }
}

}  // namespace
}  // namespace store
