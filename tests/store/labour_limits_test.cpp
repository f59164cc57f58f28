// The labour cost never leaves 64 bits: a rate, count or cost the fields cannot hold exactly is
// refused with its message instead of being clamped or rounded into a wrong amount.
#include <gtest/gtest.h>

#include <string>

#include "screen/form.h"
#include "screen/grid.h"
#include "store/messages.h"
#include "store/time_computations.h"
#include "store_fixture.h"

namespace store {
namespace {

namespace f = historyField;

// Exercises the labour cost arithmetic alone, then the three routines that put its result into the
// history entry and the grid. The fixture lends each test the entry, a four-row grid and the text
// of the confirm box, which is registered before the call that must raise it. A refused keypad
// entry leaves the entry and modifiedFlag as they were; an accepted one updates entry, grid and
// flag together.
const std::string kTooLarge =
    " 工賃の値が大きすぎて登録できません。\r　作業人数・工賃単価/Hr・作業時間を確認してください。";

class LabourLimitsTest : public testing::StoreTest {
 protected:
  // The tests read the rate in row 1, the work time in row 2 and the cost in row 3, so index 3
  // must exist.
  LabourLimitsTest() { sf5Grid7.setRows(4); }
  void expectTooLarge() { rt.expect(std::string(title::confirm), kTooLarge); }
  HistoryEntry& e = state.historyEntry;
  screen::Form form5{"form5"};
  screen::Grid sf5Grid7{form5, "sf5Grid7"};
};

TEST_F(LabourLimitsTest, TheCostIsExactUpToTheLimitAndRefusedBeyondIt) {
  const struct {
    double rate, minutes, workers;
    std::optional<long long> cost;
  } cases[] = {
      {3000, 90, 2, 9000},
      {999'999'999'999'999, 60, 1, 999'999'999'999'999},  // the largest cost held exactly
      {999'999'999'999'999, 61, 1, std::nullopt},
      {1e16, 0, 1, std::nullopt},  // a rate beyond the field, even with no time
      {3000, 60, 1e16, std::nullopt},
      {1e28, 60, 20, std::nullopt},  // a 28-digit keypad rate
      {9.2e18, 10080, 20, std::nullopt},
      {-1e18, 60, 1, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.rate) + " x " + std::to_string(c.minutes) + " x " +
                 std::to_string(c.workers));
    // Minutes count as sixtieths of an hourly rate: 3000 x 90 / 60 x 2 gives 9000, while one
    // minute over the hour at the largest rate already passes the limit.
    EXPECT_EQ(labourCostOf(c.rate, c.minutes, c.workers), c.cost);
  }
}

TEST_F(LabourLimitsTest, AStoredRateTooLargeEmptiesTheCostWithAMessage) {
  e[f::workTime] = "168:00";
  e[f::labourRatePerHour] = "99999999999999999999999999";  // fits the 28-byte field, not 64 bits
  e[f::workerCount] = "20";
  sf5Grid7.setTextMatrix(3, 1, "1,000");
  expectTooLarge();
  EXPECT_FALSE(calcLabourCost(cx, sf5Grid7));
  EXPECT_EQ(e[f::labourCost], "0");
  EXPECT_EQ(sf5Grid7.textMatrix(3, 1), "");
  // The work time is still written to the grid although the cost failed.
  EXPECT_EQ(sf5Grid7.textMatrix(2, 1), "168:00");
}

TEST_F(LabourLimitsTest, TheKeypadRateIsRefusedWhenItsCostWouldNotFit) {
  e[f::workTime] = "10:00";
  e[f::workerCount] = "2";
  e[f::labourRatePerHour] = "3000";
  state.clickedRow = 1;
  expectTooLarge();
  EXPECT_FALSE(storeLabourRate(cx, " 99999999999999999999 ", sf5Grid7));
  EXPECT_EQ(e[f::labourRatePerHour], "3000");
  EXPECT_EQ(state.modifiedFlag, 0);
  EXPECT_EQ(sf5Grid7.textMatrix(1, 1), "");

  EXPECT_TRUE(storeLabourRate(cx, " 3500 ", sf5Grid7));
  EXPECT_EQ(e[f::labourRatePerHour], "3500");
  EXPECT_EQ(sf5Grid7.textMatrix(1, 1), "3,500");
  // 10 hours x 3500 x 2 workers makes 70000, kept with a leading blank in the entry but grouped
  // and unpadded in the grid.
  EXPECT_EQ(e[f::labourCost], " 70000");
  EXPECT_EQ(sf5Grid7.textMatrix(3, 1), "70,000");
  EXPECT_EQ(state.modifiedFlag, 1);
}

TEST_F(LabourLimitsTest, TheKeypadCostIsStoredAsEnteredWithinTheLimit) {
  e[f::labourCost] = "500";
  expectTooLarge();
  // One more than 999999999999999, the largest cost the first test accepts.
  EXPECT_FALSE(storeLabourCost(cx, "1000000000000000", sf5Grid7));
  EXPECT_EQ(e[f::labourCost], "500");
  EXPECT_EQ(state.modifiedFlag, 0);

  EXPECT_TRUE(storeLabourCost(cx, " 123456 ", sf5Grid7));
  EXPECT_EQ(e[f::labourCost], "123456");
  EXPECT_EQ(sf5Grid7.textMatrix(3, 1), "123,456");
  EXPECT_EQ(state.modifiedFlag, 1);
}

}  // namespace
}  // namespace store
