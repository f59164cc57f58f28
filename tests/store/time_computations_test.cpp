/*
 * Checks how times typed or stored as text become minutes, and how minutes become labour costs and
 * loss amounts. The calculations take their input from text fields of the shared history entry,
 * write results back there, and mirror some of them in column 1 of a grid. Expected strings are
 * therefore exact, down to the leading blank some numbers carry in the sign position. Field and
 * cell can differ on purpose, since cells group thousands and show a zero amount as empty. Message
 * boxes must be scripted before the call that raises them.
 */
#include "store/time_computations.h"

#include <gtest/gtest.h>

#include "screen/form.h"
#include "screen/grid.h"
#include "store/messages.h"
#include "store/shared_messages.h"
#include "store_fixture.h"

namespace store {
namespace {

namespace f = historyField;

// The entry is a reference into the base fixture's state, the same state the context passes to the
// calculations, so a test sets inputs and reads results through it. The form is declared before
// the two grids because they are constructed on it.
class TimeComputationsTest : public testing::StoreTest {
 protected:
  TimeComputationsTest() {
    // Rows 0 to 2 hold the elapsed time, the opportunity loss and the actual loss; the other grid
    // needs row 3 for the labour cost, below the work time in row 2.
    msFlexGrid2.setRows(3);
    sf5Grid7.setRows(4);
  }
  HistoryEntry& e = state.historyEntry;
  screen::Form form5{"form5"};
  screen::Grid msFlexGrid2{form5, "MSFlexGrid2"};
  screen::Grid sf5Grid7{form5, "sf5Grid7"};
};

// One or two characters without a colon count as minutes, so "45" is 45, while the three digits
// "130" give 0. Hours may run past two digits: 1234 x 60 + 56 = 74096.
TEST_F(TimeComputationsTest, CheckTimeSpanReadsHoursBeforeTheLastThreeCharacters) {
  const struct {
    const char* text;
    double minutes;
  } cases[] = {
      {"", 0},          {"5", 5},           {"45", 45},   {"130", 0},   {"1:30", 90}, {"12:34", 754},
      {"100:00", 6000}, {"1234:56", 74096}, {"0130", 30}, {"ab:cd", 0}, {"１:30", 30}};  // a full-width digit
                                                                                         // reads as nothing
  for (const auto& c : cases) EXPECT_EQ(checkTimeSpan(cx, c.text), c.minutes) << c.text;
}

// The part after the colon is a plain number of minutes, so "2:5" is 125 and not 2 hours 50. An
// empty side counts as 0, and in "1:2:3" the text from the second colon on adds nothing: 60 + 2 =
// 62.
TEST_F(TimeComputationsTest, CheckTimeSpanSplitsAtTheColonWhateverTheWidths) {
  const struct {
    const char* text;
    double minutes;
  } cases[] = {{"2:5", 125},      {"12:5", 725}, {"2:05", 125}, {"0:7", 7},
               {"168:00", 10080}, {":30", 30},   {"5:", 300},   {"1:2:3", 62}};
  for (const auto& c : cases) EXPECT_EQ(checkTimeSpan(cx, c.text), c.minutes) << c.text;
}

// Eight characters are one too many, so the user is told and the result is 0; "1234:56", with
// seven, is still accepted.
TEST_F(TimeComputationsTest, CheckTimeSpanRefusesMoreThanSevenCharacters) {
  rt.expect(std::string(title::confirm), " ※あまりにも時間が違い過ぎ。\r　 時刻を確認してください。");
  EXPECT_EQ(checkTimeSpan(cx, "10000:00"), 0);
}

TEST_F(TimeComputationsTest, StopMinutesFromOccurrenceToCompletion) {
  const struct {
    const char *occDate, *occTime, *endDate, *endTime, *stopTime;
    const char *elapsed, *stopMinutes;
    // 0 when the span between the two moments could be computed, 16 when it could not. An entered
    // stop time supplies the minutes in either case, so "0:45" gives 45 although the value is 16.
    int timeValue;
  } cases[] = {
      {"2024/05/01", "08:00", "2024/05/02", "09:30", "", "25:30", "1530", 0},
      {"2024/05/01", "08:00", "2024/05/01", "08:02", "", "00:02", "2", 0},
      {"2024/05/01", "08:00", "2024/05/01", "08:01", "", "", "0", 16},  // one minute is not computable
      {"2024/05/02", "08:00", "2024/05/01", "08:00", "", "", "0", 16},  // completion first
      {"2024/02/30", "08:00", "2024/03/01", "08:00", "", "", "0", 16},  // no such day
      {"2024/05/01", "8:00", "2024/05/02", "09:30", "", "", "0", 16},   // 15 characters
      {"2024/05/01", "", "2024/05/02", "09:30", "", "", "0", 16},       // no time
      {"2024/05/01", "08:00", "2024/05/02", "09:30", "1:30", "25:30", " 90", 0},  // entered time wins
      {"", "", "", "", "0:45", "", " 45", 16},
      {"2024/01/01", "00:00", "2024/01/06", "03:45", "", "123:45", "7425", 0},
  };
  for (const auto& c : cases) {
    e[f::occurrenceDate] = c.occDate;
    e[f::occurrenceTime] = c.occTime;
    e[f::completionDate] = c.endDate;
    e[f::completionTime] = c.endTime;
    e[f::stopTime] = c.stopTime;
    // Preset so that a case expecting an empty elapsed time proves the field was cleared, not
    // merely left alone.
    e[f::elapsedTime] = "stale";
    state.timeValue = 0;
    calcStopMinutes(cx, msFlexGrid2);
    SCOPED_TRACE(std::string(c.occDate) + " " + c.occTime + " -> " + c.endDate + " " + c.endTime);
    EXPECT_EQ(e[f::elapsedTime], c.elapsed);
    // Minutes taken from the dates have no leading blank ("1530"), while those from an entered
    // stop time do (" 90").
    EXPECT_EQ(e[f::stopMinutes], c.stopMinutes);
    EXPECT_EQ(state.timeValue, c.timeValue);
    EXPECT_EQ(msFlexGrid2.textMatrix(0, 1), c.elapsed);
  }
}

// The amounts are the floor of the exact product; a quotient taken first in floating point
// drops exact results by one (700 x 7 x 3 / 60 gave 244).
TEST_F(TimeComputationsTest, LabourCostIsTheExactFloorOfRateTimesMinutesTimesWorkers) {
  // A computed cost carries the sign blank even when it floors to zero: 59 x 1 x 1 / 60 gives "
  // 0". A missing rate or zero workers gives a bare "0". The last row goes far beyond 32 bits:
  // 9999999 x 60000 x 99 / 60 = 989,999,901,000.
  const struct {
    const char *workTime, *rate, *workers;
    const char *minutes, *cost, *costCell;
  } cases[] = {
      {"01:30", "3000", "2", " 90", " 9000", "9,000"},
      {"00:07", "700", "3", " 7", " 245", "245"},
      {"00:27", "1100", "1", " 27", " 495", "495"},
      {"00:01", "100", "1", " 1", " 1", "1"},   // 1.67 floors to 1
      {"00:01", "59", "1", " 1", " 0", ""},     // a cost of 0 shows an empty cell
      {"10:00", "3000", "0", " 600", "0", ""},  // no workers
      {"10:00", "", "2", " 600", "0", ""},      // no rate
      {"1000:00", "9999999", "99", " 60000", " 989999901000", "989,999,901,000"},
  };
  for (const auto& c : cases) {
    e[f::workTime] = c.workTime;
    e[f::labourRatePerHour] = c.rate;
    e[f::workerCount] = c.workers;
    calcLabourCost(cx, sf5Grid7);
    SCOPED_TRACE(std::string(c.workTime) + " x " + c.rate + " x " + c.workers);
    EXPECT_EQ(e[f::workMinutes], c.minutes);
    EXPECT_EQ(e[f::labourCost], c.cost);
    EXPECT_EQ(sf5Grid7.textMatrix(2, 1), c.workTime);
    EXPECT_EQ(sf5Grid7.textMatrix(3, 1), c.costCell);
  }
}

TEST_F(TimeComputationsTest, LabourCostWithoutWorkTimeIsZeroAndEmptiesTheCells) {
  // Both cells are filled first, so finding them empty shows that the call cleared them. The work
  // time field itself is left unset.
  sf5Grid7.setTextMatrix(2, 1, "01:00");
  sf5Grid7.setTextMatrix(3, 1, "3,000");
  e[f::labourRatePerHour] = "3000";
  e[f::workerCount] = "1";
  calcLabourCost(cx, sf5Grid7);
  EXPECT_EQ(e[f::labourCost], "0");
  EXPECT_EQ(sf5Grid7.textMatrix(2, 1), "");
  EXPECT_EQ(sf5Grid7.textMatrix(3, 1), "");
}

// The work span is stored as a time text, from which the labour cost is then derived: 7 minutes x
// 700 x 3 / 60 = 245.
TEST_F(TimeComputationsTest, WorkMinutesFromWorkStartToEndThenLabourCost) {
  e[f::workStartDate] = "2024/05/01";
  e[f::workStartTime] = "08:00";
  e[f::workEndDate] = "2024/05/01";
  e[f::workEndTime] = "08:07";
  e[f::labourRatePerHour] = "700";
  e[f::workerCount] = "3";
  calcWorkMinutes(cx, sf5Grid7);
  EXPECT_EQ(state.timeValue, 0);
  EXPECT_EQ(e[f::workTime], "00:07");
  EXPECT_EQ(e[f::workMinutes], " 7");  // rewritten by the labour cost as a signed number text
  EXPECT_EQ(e[f::labourCost], " 245");
  EXPECT_EQ(sf5Grid7.textMatrix(3, 1), "245");

  // Not computable: the work fields are emptied and the grid keeps what it showed.
  e[f::workEndTime] = "08:01";
  // This call builds on the one before it: the 245 still in the cell is the first result. A
  // one-minute span counts as not computable, and here the value is 17, where the stop time
  // calculation reports 16.
  calcWorkMinutes(cx, sf5Grid7);
  EXPECT_EQ(state.timeValue, 17);
  EXPECT_EQ(e[f::workTime], "");
  EXPECT_EQ(e[f::workMinutes], "");
  EXPECT_EQ(e[f::labourCost], "");
  EXPECT_EQ(sf5Grid7.textMatrix(3, 1), "245");
}

// Rates are read with grouping commas and by their leading number, so "10,000" is 10000 and
// "1200x" is 1200, giving 1200 x 1500 / 60 = 30000. A rate that is empty or 0 leaves the amount
// empty, while a real rate whose result floors to zero stores " 0"; the cell is empty in both
// cases.
TEST_F(TimeComputationsTest, LossAmountsAreTheExactFloorOfRateTimesStopMinutes) {
  const struct {
    const char *stopTime, *opportunityRate, *actualRate;
    const char *stopMinutes, *opportunity, *actual, *opportunityCell, *actualCell;
  } cases[] = {
      {"0:20", "10000", "10,000", " 20", " 3333", " 3333", "3,333", "3,333"},
      {"0:27", "1100", "0", " 27", " 495", "", "495", ""},
      {"0:07", "2100", "", " 7", " 245", "", "245", ""},
      {"0:01", "59", "60", " 1", " 0", " 1", "", "1"},
      {"25:00", "1200000", "1200x", " 1500", " 30000000", " 30000", "30,000,000", "30,000"},
  };
  for (const auto& c : cases) {
    e[f::stopTime] = c.stopTime;
    e[f::opportunityLossPerHour] = c.opportunityRate;
    e[f::actualLossPerHour] = c.actualRate;
    e[f::opportunityLossAmount] = e[f::actualLossAmount] = "stale";
    msFlexGrid2.setTextMatrix(1, 1, "stale");
    msFlexGrid2.setTextMatrix(2, 1, "stale");
    calcLossAmounts(cx, msFlexGrid2);
    SCOPED_TRACE(std::string(c.stopTime) + " at " + c.opportunityRate + " / " + c.actualRate);
    EXPECT_EQ(e[f::stopMinutes], c.stopMinutes);
    EXPECT_EQ(e[f::opportunityLossAmount], c.opportunity);
    EXPECT_EQ(e[f::actualLossAmount], c.actual);
    EXPECT_EQ(msFlexGrid2.textMatrix(1, 1), c.opportunityCell);
    EXPECT_EQ(msFlexGrid2.textMatrix(2, 1), c.actualCell);
  }
}

TEST_F(TimeComputationsTest, LossAmountsWithoutStopTimeAreErasedOnlyOnYes) {
  const std::string question = msg::lossWithoutStopTimeQuestion();
  EXPECT_EQ(question,
            "停止時間が00:00なのに　損失金額が登録されてます\r　※消去しますか？　　※登録で確定します。　");
  // The fields and the cell are refilled on each pass, because Yes erases them. One filled amount
  // is enough to raise the question, as the actual loss stays empty here.
  for (int answer : {screen::vbNo, screen::vbYes}) {
    e[f::stopTime] = "";
    e[f::opportunityLossAmount] = " 3333";
    e[f::actualLossAmount] = "";
    msFlexGrid2.setTextMatrix(1, 1, "3,333");
    rt.expect(std::string(title::confirm), question, answer);
    calcLossAmounts(cx, msFlexGrid2);
    EXPECT_EQ(e[f::stopMinutes], " 0");
    const bool kept = answer == screen::vbNo;
    EXPECT_EQ(e[f::opportunityLossAmount], kept ? " 3333" : "");
    EXPECT_EQ(msFlexGrid2.textMatrix(1, 1), kept ? "3,333" : "");
  }
  // Nothing to erase: no question.
  e[f::opportunityLossAmount] = "";
  // No answer is scripted for this call, since both amounts are empty by now.
  calcLossAmounts(cx, msFlexGrid2);
}

// Hours are not carried into days, so 25 hours read "25:00". An end equal to or before the start,
// or one that is not a date, gives an empty text with "0" minutes, not a negative span.
TEST_F(TimeComputationsTest, ElapsedTimeText) {
  const struct {
    const char *start, *end, *text, *minutes;
  } cases[] = {
      {"2024/05/01 08:00", "2024/05/01 08:05", "00:05", "5"},
      {"2024/05/01 08:00", "2024/05/02 09:00", "25:00", "1500"},
      {"2024/05/01 08:00", "2024/05/01 08:00", "", "0"},
      {"2024/05/01 08:00", "2024/05/01 07:00", "", "0"},
      {"2024/05/01 08:00", "garbage", "", "0"},
  };
  for (const auto& c : cases) {
    const ElapsedTime t = formatElapsedTime(c.start, c.end);
    EXPECT_EQ(t.text, c.text) << c.end;
    EXPECT_EQ(t.minutesText, c.minutes) << c.end;
  }
}

}  // namespace
}  // namespace store
