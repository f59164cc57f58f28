/*
 * Checks how machine data is copied between the history entry and the ledger record buffer, which
 * live in the same ProgramState. Each test fills that state, makes one copy or clear call and
 * compares the fields afterwards. The two directions are not mirror images: going to the entry,
 * the labour rate comes from the shared settings, and the survey results (MTBF and MTTR) travel
 * only that way. The last test covers the blanking of calendar row 6.
 */
#include "store/equipment_copy.h"

#include <gtest/gtest.h>

#include "store/settings_entries.h"

namespace store {
namespace {

namespace h = historyField;
namespace l = ledgerField;

// The record holds a labour rate of 3000 and the shared setting 2500; the entry must end with
// 2500.
TEST(EquipmentCopyTest, LedgerToEntryCopiesTheMachineAndTakesTheStandardLabourRate) {
  ProgramState s;
  s.ledgerRecord.setField(l::machineNo, "M100");
  s.ledgerRecord.setField(l::machineName, "200tプレス");
  s.ledgerRecord.setField(l::jobType, "機械");
  s.ledgerRecord.setField(l::actualLossPerHour, "5000");
  s.ledgerRecord.setField(l::labourRatePerHour, "3000");
  s.ledgerRecord.setField(l::mtbfHours, "120");
  s.ledgerRecord.setField(l::mttrMinutes, "45");
  s.sharedSettings[shared::standardLabourRate] = "2500";
  s.historyEntry[h::importance] = "old";
  copyLedgerRecordToEntry(s);
  EXPECT_EQ(s.historyEntry[h::machineNo], "M100");
  EXPECT_EQ(s.historyEntry[h::machineName], "200tプレス");
  EXPECT_EQ(s.historyEntry[h::jobType], "機械");
  EXPECT_EQ(s.historyEntry[h::importance], "") << "every specification field is copied, empty ones too";
  EXPECT_EQ(s.historyEntry[h::actualLossPerHour], "5000");
  EXPECT_EQ(s.historyEntry[h::labourRatePerHour], "2500");
  EXPECT_EQ(s.historyEntry[h::mtbfHours], "120");
  EXPECT_EQ(s.historyEntry[h::mttrMinutes], "45");
}

// An entry rate of "" takes the buffer's 3000, so that rate must be read before the copy writes
// over it. Two blanks count as a rate: the entry keeps them, where the fallback would have left it
// "".
TEST(EquipmentCopyTest, EntryToLedgerKeepsTheBufferLabourRateOnlyWhenTheEntryHasNone) {
  struct Case {
    std::string entryRate, ledgerRate, expectEntry, expectLedger;
  } cases[] = {{"", "3000", "3000", "3000"}, {"2800", "3000", "2800", "2800"}, {"  ", "", "  ", ""}};
  for (const auto& c : cases) {
    ProgramState s;
    s.historyEntry[h::machineNo] = " M7 ";
    s.historyEntry[h::equipmentMaker] = "アマダ";
    s.historyEntry[h::labourRatePerHour] = c.entryRate;
    s.ledgerRecord.setField(l::labourRatePerHour, c.ledgerRate);
    s.ledgerRecord.setField(l::opportunityLossPerHour, "900");
    s.ledgerRecord.setField(l::mtbfHours, "77");
    copyEntryToLedgerRecord(s);
    EXPECT_EQ(s.historyEntry[h::labourRatePerHour], c.expectEntry) << c.entryRate;
    EXPECT_EQ(s.ledgerRecord.field(l::labourRatePerHour), c.expectLedger) << c.entryRate;
    // The stored field is 28 bytes: " M7 " is trimmed to two characters and padded with 26 blanks.
    EXPECT_EQ(s.ledgerRecord.fieldBytes(l::machineNo), "M7" + std::string(26, ' '));
    EXPECT_EQ(s.ledgerRecord.field(l::equipmentMaker), "アマダ");
    EXPECT_EQ(s.ledgerRecord.field(l::opportunityLossPerHour), "") << "empty loss rates empty the ledger's";
    EXPECT_EQ(s.ledgerRecord.field(l::mtbfHours), "77") << "the survey results are not copied";
  }
}

TEST(EquipmentCopyTest, FailureRowMarksBecomeBlankAndOtherRowsStay) {
  ProgramState s;
  // Month 0 is filled too, to show that the blanking starts at month 1.
  for (int m = 0; m <= 240; ++m) {
    s.ledgerRecord.setCalendarMark(6, m, CalendarMark::Breakdown);
    s.ledgerRecord.setCalendarMark(5, m, CalendarMark::Planned);
  }
  clearFailureRowMarks(s);
  for (int m = 1; m <= 240; ++m) EXPECT_EQ(s.ledgerRecord.calendarMarkBytes(6, m), "  ") << m;
  EXPECT_EQ(s.ledgerRecord.calendarMark(6, 0), CalendarMark::Breakdown);
  EXPECT_EQ(s.ledgerRecord.calendarMark(5, 100), CalendarMark::Planned);
}

}  // namespace
}  // namespace store
