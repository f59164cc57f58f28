/*
 * Runs the equipment survey over small history and ledger files and checks what it leaves in the
 * program state. The survey walks the history in record order, keeps the rows of the machine in
 * machineNoArg, and from them makes the counts, the mean repair time, the mean time between
 * failures and the operating rate. Along the way it marks calendar months, partly in the ledger
 * buffer and partly in monthMarks. The last two tests call its arithmetic directly: the rounding
 * division, and the step that adds one failure interval.
 */
#include "store/equipment_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/record_file.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store_fixture.h"

namespace store {
namespace {

namespace f = historyField;

constexpr const char* kMachine = "AB001234";

// One history row as text, in the order of the initialisers below; "" stands for a field left
// empty.
struct Rec {
  const char *machine, *workItem, *occDate, *occTime, *endDate, *endTime, *workTime, *shortStops;
};

// The defaults make January 2024 calendar month 1 and start the first failure interval at midnight
// on its first day. Ledger number 1 is the record that writeLedger() stores, so a test that skips
// writeLedger() must also set currentLedgerNo to 0.
class EquipmentSurveyTest : public testing::StoreTest {
 protected:
  EquipmentSurveyTest() {
    state.machineNoArg = kMachine;
    state.mtbfStartTime = "2024/01/01 00:00";
    state.calendarStartDate = "2024/01/01";
    state.currentLedgerNo = 1;
  }

  // Rows are stored from record 1 in the order given, and that order matters, because each failure
  // interval starts where the previous breakdown row ended. A second call in the same test passes
  // as many rows as the first, so it overwrites all of them.
  void writeHistory(const std::vector<Rec>& recs) {
    std::string path;
    platform::RecordFile file;
    file.open(historyFilePath(state, path), HistoryRecord::kLength);
    long long n = 0;
    for (const Rec& r : recs) {
      HistoryEntry e;
      e[f::subject] = "件名";
      e[f::machineNo] = r.machine;
      e[f::workItem] = r.workItem;
      e[f::occurrenceDate] = r.occDate;
      e[f::occurrenceTime] = r.occTime;
      e[f::completionDate] = r.endDate;
      e[f::completionTime] = r.endTime;
      e[f::workTime] = r.workTime;
      e[f::shortStops] = r.shortStops;
      HistoryRecord record;
      packHistoryRecord(e, "", record);
      file.write(++n, record.bytes());
    }
  }

  // One ledger record: calendar row 1 holds "定期点検", row 6 carries an old breakdown mark.
  void writeLedger() {
    LedgerRecord ledger;
    ledger.setField(ledgerField::machineNo, kMachine);
    ledger.setCalendarWorkItem(1, "定期点検");
    ledger.setCalendarMark(6, 100, CalendarMark::Breakdown);
    std::string path;
    platform::RecordFile file;
    file.open(ledgerFilePath(state, path), LedgerRecord::kLength);
    file.write(1, ledger.bytes());
  }

  // Index 0 is scanned as well, so a mark set for a month before the calendar would show up.
  std::vector<int> markedMonths() const {
    std::vector<int> months;
    for (int m = 0; m <= 240; ++m)
      if (!state.monthMarks[m].empty()) months.push_back(m);
    return months;
  }
};

// Worked by hand. Intervals (hours) from the MTBF start 2024/01/01 00:00:
//   to 2023/12/31 22:00 -2; from its completion 01/01 02:00 to 01/10 08:00 222;
//   from 01/10 10:00 to 03/01 12:00 1226; from 03/01 13:00 back to 02/25 06:00 -127;
//   from 02/25 06:00 (no completion: its occurrence) to 04/02 00:00 (no time) 882.
// MTBF 2201 / 5 = 440.2 -> 440; MTTR (240 + 90 + 30 + 60) / 4 = 105;
// rate floor(100 x 26400 / 26505) = 99.
TEST_F(EquipmentSurveyTest, SurveyWorkedByHand) {
  writeLedger();
  writeHistory({
      {kMachine, "故障修理", "2023/12/31", "22:00", "2024/01/01", "02:00", "04:00",
       ""},  // before the calendar
      {"ZZ000001", "故障修理", "2024/01/05", "08:00", "2024/01/05", "09:00", "09:00", ""},
      {kMachine, "故障修理", "2024/01/10", "08:00", "2024/01/10", "10:00", "01:30", ""},
      {kMachine, "定期点検", "2024/02/05", "09:00", "", "", "", ""},
      {kMachine, "ちょこ停", "2024/02/20", "09:00", "", "", "", "3"},
      {kMachine, "故障修理", "2024/03/01", "12:00", "2024/03/01", "13:00", "00:30", ""},
      {kMachine, "故障修理", "2024/02/25", "06:00", "", "", "", ""},  // out of date order
      {kMachine, "清掃", "2024/03/15", "10:00", "", "", "", ""},
      {kMachine, "ちょこ停", "2044/06/01", "10:00", "", "", "", "2"},  // after month 240
      {kMachine, "故障修理", "2024/04/02", "", "2024/04/02", "09:00", "1:00", ""},
  });
  state.historyEntry[f::subject] = "the page on screen";

  investigateEquipment(cx);

  // Of the ten rows one belongs to another machine, leaving 9. The counts ignore the calendar
  // range: the breakdown of 2023/12/31 is among the 5 failures, and the 2 short stops of 2044 join
  // the 3 of February 2024.
  EXPECT_EQ(state.workCountText, " 9");
  EXPECT_EQ(state.failureCountText, " 5");
  EXPECT_EQ(state.shortStopCountText, " 5");
  // resultText carries the mean repair time in minutes. The breakdown without a work time is left
  // out of the divisor, hence 4 and not 5.
  EXPECT_EQ(state.resultText, " 105");
  EXPECT_EQ(state.keyWord, " 440");
  EXPECT_EQ(state.operatingRateText, " 99");
  EXPECT_EQ(state.statTotals[0], 105);
  // The mean interval is kept in minutes, after rounding to whole hours: 440 x 60 = 26400.
  EXPECT_EQ(state.statTotals[1], 26400);

  // Month 2: the short stop's "◆", then the later breakdown's "★"; month 3 the other way round.
  EXPECT_EQ(markedMonths(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(state.monthMarks[1], "★");
  EXPECT_EQ(state.monthMarks[2], "★");
  // The "◆" of March comes from the cleaning row, whose work item matches no calendar row; it
  // replaces the "★" of the breakdown stored before it.
  EXPECT_EQ(state.monthMarks[3], "◆");
  EXPECT_EQ(state.monthMarks[4], "★");

  const LedgerRecord& ledger = state.ledgerRecord;
  // The stored record has no name in row 6, so this text is set by the survey.
  EXPECT_EQ(ledger.calendarWorkItem(6), "故障・作業");
  // The inspection of 2024/02/05 matches the name in row 1 and is marked there, in month 2.
  EXPECT_EQ(ledger.calendarMark(1, 2), CalendarMark::Done);
  for (int m = 1; m <= 240; ++m) {
    if (m != 2) {
      EXPECT_EQ(ledger.calendarMark(1, m), CalendarMark::None) << m;
    }
    EXPECT_EQ(ledger.calendarMark(6, m), CalendarMark::None) << m;  // blanked; the caller copies the marks
  }
  // The page being shown is left alone.
  EXPECT_EQ(state.historyEntry[f::subject], "the page on screen");
  // The count takes in every record of the file, the other machine's too.
  EXPECT_EQ(state.historyCount, 10);
}

// With nothing to average, the means and the rate stay empty, while the counts show a zero.
TEST_F(EquipmentSurveyTest, NoRecordsOfTheMachineGiveOnlyTheCounts) {
  writeLedger();
  writeHistory({{"ZZ000001", "故障修理", "2024/01/05", "08:00", "2024/01/05", "09:00", "01:00", ""}});
  investigateEquipment(cx);
  EXPECT_EQ(state.workCountText, " 0");
  EXPECT_EQ(state.failureCountText, " 0");
  EXPECT_EQ(state.shortStopCountText, " 0");
  EXPECT_EQ(state.resultText, "");
  EXPECT_EQ(state.keyWord, "");
  EXPECT_EQ(state.operatingRateText, "");
  EXPECT_TRUE(markedMonths().empty());
}

TEST_F(EquipmentSurveyTest, BreakdownsWithoutWorkTimeOrMtbfStartGiveNoRate) {
  writeLedger();
  writeHistory({
      {kMachine, "故障修理", "2024/01/10", "08:00", "2024/01/10", "10:00", "", ""},
      {kMachine, "故障修理", "2024/01/20", "08:00", "2024/01/20", "10:00", "", ""},
  });
  investigateEquipment(cx);
  EXPECT_EQ(state.resultText, "");
  EXPECT_EQ(state.keyWord, " 231");  // (224 + 238) / 2
  EXPECT_EQ(state.operatingRateText, "");

  state.mtbfStartTime = "";  // no interval is ever counted
  writeHistory({
      {kMachine, "故障修理", "2024/01/10", "08:00", "2024/01/10", "10:00", "01:00", ""},
      {kMachine, "故障修理", "2024/01/20", "08:00", "2024/01/20", "10:00", "01:00", ""},
  });
  investigateEquipment(cx);
  EXPECT_EQ(state.resultText, " 60");
  // Two breakdowns are not enough by themselves: the end of the first does not become a starting
  // point when the start time is empty, or the 238 hours to the second would show here.
  EXPECT_EQ(state.keyWord, "");
  EXPECT_EQ(state.operatingRateText, "");
}

// Records out of date order can make the mean interval negative: it shows empty and, unlike
// the original, no rate is made from it.
TEST_F(EquipmentSurveyTest, NegativeMtbfShowsEmptyAndGivesNoRate) {
  writeLedger();
  writeHistory({
      {kMachine, "故障修理", "2024/03/01", "00:00", "2024/03/01", "00:00", "00:30", ""},
      {kMachine, "故障修理", "2024/01/01", "00:00", "2024/01/01", "00:00", "00:30", ""},
      {kMachine, "故障修理", "2023/12/01", "00:00", "2023/12/01", "00:00", "00:30", ""},
  });
  investigateEquipment(cx);
  EXPECT_EQ(state.resultText, " 30");
  EXPECT_EQ(state.keyWord, "");
  // The intervals are 1440, -1440 and -744 hours, a mean of -248. The total keeps the negative
  // value although the text is empty.
  EXPECT_LT(state.statTotals[1], 0);
  EXPECT_EQ(state.operatingRateText, "");
}

// The buffer gets an old mark first, so that comparing its bytes proves it was neither reloaded
// nor blanked. The counts are still made.
TEST_F(EquipmentSurveyTest, WithoutLedgerRecordNothingIsMarked) {
  writeHistory({
      {kMachine, "故障修理", "2024/01/10", "08:00", "2024/01/10", "10:00", "01:00", ""},
      {kMachine, "清掃", "2024/02/10", "08:00", "", "", "", ""},
  });
  state.currentLedgerNo = 0;
  state.ledgerRecord.setCalendarMark(6, 5, CalendarMark::Breakdown);
  const std::string before(state.ledgerRecord.bytes());
  investigateEquipment(cx);
  EXPECT_EQ(state.workCountText, " 2");
  EXPECT_EQ(state.failureCountText, " 1");
  EXPECT_TRUE(markedMonths().empty());
  EXPECT_EQ(state.ledgerRecord.bytes(), before);
}

TEST_F(EquipmentSurveyTest, OverlongWorkTimeIsToldAndCountsAsZeroMinutes) {
  writeLedger();
  writeHistory({
      {kMachine, "故障修理", "2024/01/10", "08:00", "2024/01/10", "10:00", "10000:00", ""},
      {kMachine, "故障修理", "2024/01/20", "08:00", "2024/01/20", "10:00", "01:00", ""},
  });
  // The message is registered before the run because the survey raises it while working through
  // the rows.
  rt.expect(std::string(title::confirm), " ※あまりにも時間が違い過ぎ。\r　 時刻を確認してください。");
  investigateEquipment(cx);
  EXPECT_EQ(state.resultText, " 30");  // 60 minutes over 2 repairs
}

TEST_F(EquipmentSurveyTest, TheCalendarStartIsTheSettingsYearMonthOrADate) {
  writeLedger();
  writeHistory({{kMachine, "故障修理", "2024/03/10", "08:00", "2024/03/10", "09:00", "01:00", ""},
                {kMachine, "定期点検", "2024/04/05", "09:00", "", "", "", ""}});
  const struct {
    const char* start;
    int breakdownMonth;  // 0: nothing marked
  } cases[] = {{"2024/01", 3}, {" 2024/02 ", 2}, {"2024/01/01", 3}, {"", 0}, {"2024", 0}, {"2024/13", 0}};
  // The cases share one state, so the empty results after "2024/01/01" also prove that each run
  // clears the marks of the run before. Moving the start from January to February turns March from
  // month 3 into month 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    state.calendarStartDate = c.start;
    investigateEquipment(cx);
    EXPECT_EQ(markedMonths(), c.breakdownMonth ? std::vector<int>{c.breakdownMonth} : std::vector<int>{});
    if (c.breakdownMonth) {
      EXPECT_EQ(state.ledgerRecord.calendarMark(1, c.breakdownMonth + 1), CalendarMark::Done);
    }
    EXPECT_EQ(state.failureCountText, " 1") << "the counts do not depend on the calendar";
  }
}

TEST_F(EquipmentSurveyTest, CalendarRowsMatchTheWorkItemExactly) {
  writeLedger();
  writeHistory({
      {kMachine, "定期点検", "2024/05/10", "08:00", "", "", "", ""},
      {kMachine, "ちょこ停", "2024/06/10", "08:00", "", "", "", "1.5"},
      {kMachine, "定期点検", "2023/12/10", "08:00", "", "", "", ""},  // month 0: counted, not marked
  });
  investigateEquipment(cx);
  EXPECT_EQ(state.workCountText, " 3");
  EXPECT_EQ(state.shortStopCountText, " 1.5");
  EXPECT_EQ(state.ledgerRecord.calendarMark(1, 5), CalendarMark::Done);
  // Work that matches a calendar row is marked in that row only and leaves no "◆" here.
  EXPECT_EQ(state.monthMarks[5], "");
  EXPECT_EQ(state.monthMarks[6], "◆");
  EXPECT_EQ(markedMonths(), (std::vector<int>{6}));
}

// 90 / 4 = 22.5 gives 22 while 30 / 4 = 7.5 gives 8, and negative values mirror this. Quotients
// that are not halves go to the nearest integer, as 440.2 to 440.
TEST(RoundedQuotient, HalvesGoToTheEvenNeighbour) {
  const struct {
    long long num, den, q;
  } cases[] = {{90, 4, 22},  {30, 4, 8},  {10, 4, 2},     {14, 4, 4},  {7, 2, 4}, {-90, 4, -22},
               {-30, 4, -8}, {-5, 2, -2}, {2201, 5, 440}, {-7, 3, -2}, {1, 1, 1}};
  for (const auto& c : cases) EXPECT_EQ(roundedQuotient(c.num, c.den), c.q) << c.num << " / " << c.den;
}

// Hours are counted by the clock hours crossed, not by elapsed time: 08:59 to 09:00 is 1, and
// 00:00 to 10:30 is 10. Afterwards previous holds the completion, or the occurrence when the
// completion is empty, ready for the next call.
TEST(AddMtbfInterval, HoursAfterTwentyThreeAndMissingTimesAreMended) {
  const struct {
    const char *previous, *occurrence, *completion;
    long long hours;
    const char* nextPrevious;
  } cases[] = {
      {"2024/01/01 00:00", "2024/01/02 00:00", "2024/01/02 05:00", 24, "2024/01/02 05:00"},
      {"2024/01/01 25:00", "2024/01/02 00:00", "", 1, "2024/01/02 00:00"},  // 25:00 reads as 23:59
      {"2024/01/01 ", "2024/01/01 10:30", "", 10, "2024/01/01 10:30"},
      {"2024/01/01", "2024/01/01 ", "2024/01/03", 0, "2024/01/03"},  // a date alone keeps its blank
      {"2024/01/01 08:59", "2024/01/01 09:00", "", 1, "2024/01/01 09:00"},
  };
  for (const auto& c : cases) {
    std::string previous = c.previous;
    long long sum = 0, intervals = 0;
    addMtbfInterval(previous, c.occurrence, c.completion, sum, intervals);
    EXPECT_EQ(sum, c.hours) << c.previous << " -> " << c.occurrence;
    EXPECT_EQ(intervals, 1);
    EXPECT_EQ(previous, c.nextPrevious);
  }
  // Unreadable dates do not stop the survey and count no interval.
  std::string previous = "2024/01/01 00:00";
  long long sum = 0, intervals = 0;
  addMtbfInterval(previous, "not a date", "", sum, intervals);
  EXPECT_EQ(intervals, 0);
}

}  // namespace
}  // namespace store
