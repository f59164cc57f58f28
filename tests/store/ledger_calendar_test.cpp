// The calendar routines that several screens share: the work-item lookup among the planned rows,
// the clears down to their bytes, and the new page's defaults.
#include "store/ledger_calendar.h"

#include <gtest/gtest.h>

#include <string>

#include "store/settings_entries.h"

namespace store {
namespace {

TEST(LedgerCalendar, WorkItemLookupSearchesThePlannedRowsOnlyAndNeverResetsTheStatus) {
  struct Case {
    const char* keyWord;
    int statusBefore;
    int statusAfter;
  };
  const Case cases[] = {
      {"定期点検", 0, 2},
      {"給油", 0, 2},
      {"故障・作業", 0, 0},
      {"点検", 0, 0},
      {"", 0, 2} /* an empty row matches an empty word */,
      {"無い項目", 2, 2},
  };
  ProgramState s;
  s.ledgerRecord.setCalendarWorkItem(1, "定期点検");
  s.ledgerRecord.setCalendarWorkItem(5, " 給油 ");
  s.ledgerRecord.setCalendarWorkItem(6, "故障・作業");
  s.ledgerRecord.setCalendarWorkItem(3, "");  // blank-padded, not NUL
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyWord);
    s.keyWord = c.keyWord;
    s.lookupStatus = c.statusBefore;
    findCalendarRowByWorkItem(s);
    EXPECT_EQ(s.lookupStatus, c.statusAfter);
    EXPECT_EQ(s.workArray[1], "給油");
  }
}

TEST(LedgerCalendar, ClearingTheCalendarLeavesNulsTagsAndFields) {
  LedgerRecord r;
  r.setField(ledgerField::machineNo, "M-1");
  r.setField(ledgerField::calendarFlag, "1");
  for (int row = 0; row <= 6; ++row) {
    r.setCalendarTag(row, "T");
    r.setCalendarContent(row, "内容");
    r.setCalendarCycleMonths(row, "12");
    for (int m = 0; m <= 240; m += 60) r.setCalendarMark(row, m, CalendarMark::Done);
  }
  clearLedgerCalendar(r);
  const std::string_view bytes = r.bytes();
  EXPECT_EQ(bytes.substr(LedgerRecord::contentOffset(0),
                         LedgerRecord::kReservedOffset - LedgerRecord::contentOffset(0)),
            std::string(LedgerRecord::kReservedOffset - LedgerRecord::contentOffset(0), '\0'));
  EXPECT_EQ(r.calendarTag(4), "T");
  EXPECT_EQ(r.field(ledgerField::machineNo), "M-1");
  EXPECT_EQ(r.field(ledgerField::calendarFlag), "0");
}

TEST(LedgerCalendar, ANewPageIsNulButForItsDefaults) {
  struct Case {
    const char* headingSet;
    int defaultField;
    const char* blankPadded;
  };
  for (const Case& c : {Case{"0", ledgerField::installYearMonth, "2012/01"},
                        Case{"1", ledgerField::manufactureYearMonth, ""}}) {
    SCOPED_TRACE(c.headingSet);
    ProgramState s;
    s.machineNoComposedFlag = 1;
    s.sharedSettings[shared::ledgerSpecHeadingSet] = c.headingSet;
    s.sharedSettings[shared::installationYearDefault] = "2012";
    s.sharedSettings[shared::standardLabourRate] = "3200";
    s.ledgerRecord.setField(ledgerField::machineNo, "OLD");
    s.ledgerRecord.setCalendarMark(2, 5, CalendarMark::Planned);
    clearLedgerPageDefaults(s);
    EXPECT_EQ(s.machineNoComposedFlag, 0);
    for (int k = 0; k < LedgerRecord::kFieldCount; ++k) {
      std::string expected(LedgerRecord::kFieldWidth, '\0');
      if (k == c.defaultField) expected = (c.blankPadded + std::string(28, ' ')).substr(0, 28);
      if (k == ledgerField::labourRatePerHour) expected = "3200" + std::string(24, ' ');
      EXPECT_EQ(s.ledgerRecord.fieldBytes(k), expected) << k;
    }
    EXPECT_EQ(s.ledgerRecord.calendarMarkBytes(2, 5), std::string(2, '\0'));
  }
}

}  // namespace
}  // namespace store
