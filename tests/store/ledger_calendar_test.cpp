// The calendar routines that several screens share: the work-item lookup among the planned rows,
// the clears down to their bytes, the new page's defaults, the calendar copied between records
// and plans by cycle at the calendar's end, and a window's calendar edits put onto the record as
// another writer left it.
#include "store/ledger_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "store/settings_entries.h"

namespace store {
namespace {

// Exercises the calendar routines on records built in memory. The lookup and the page defaults
// work through ProgramState, the others directly on LedgerRecord. Many checks compare raw bytes,
// since a NUL field and a blank-padded one are different results here. The merge test needs three
// records: the calendar as read, as edited in the window and as stored, the last being changed in
// place.
TEST(LedgerCalendar, WorkItemLookupSearchesThePlannedRowsOnlyAndNeverResetsTheStatus) {
  struct Case {
    const char* keyWord;
    int statusBefore;
    int statusAfter;
  };
  // Only the whole trimmed text matches: "点検" does not find "定期点検", and "故障・作業" stands in row 6,
  // outside the rows searched. The last case misses and keeps its 2, so a caller must reset the
  // status first to tell a miss from a hit.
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
    // Row 5's text, trimmed, is left here after every case, even when the word matched row 1 or
    // nothing.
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
  // Compares everything from the first content byte up to the reserved part; the tags lie before
  // that range and keep their text.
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
  // Heading set "0" gives the installation field the default year with "/01"; "1" leaves that
  // field NUL and fills the manufacture field with blanks instead.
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
      // Padding and then cutting gives exactly 28 bytes: "2012/01" with 21 blanks, or 28 blanks
      // for the empty default.
      if (k == c.defaultField) expected = (c.blankPadded + std::string(28, ' ')).substr(0, 28);
      if (k == ledgerField::labourRatePerHour) expected = "3200" + std::string(24, ' ');
      EXPECT_EQ(s.ledgerRecord.fieldBytes(k), expected) << k;
    }
    EXPECT_EQ(s.ledgerRecord.calendarMarkBytes(2, 5), std::string(2, '\0'));
  }
}

TEST(LedgerCalendar, TheCalendarCopyTakesEveryCalendarByteAndNothingElse) {
  LedgerRecord from, to;
  // Each source byte is F and each target byte T, so any position of the result shows which record
  // it came from.
  std::string bytes(LedgerRecord::kLength, 'F');
  from.assign(bytes);
  bytes.assign(LedgerRecord::kLength, 'T');
  to.assign(bytes);
  copyCalendar(from, to);
  const std::string_view b = to.bytes();
  EXPECT_EQ(b.substr(0, LedgerRecord::tagOffset(0)), std::string(LedgerRecord::tagOffset(0), 'T'))
      << "the 46 fields stay";
  EXPECT_EQ(b.substr(LedgerRecord::tagOffset(0), LedgerRecord::kReservedOffset - LedgerRecord::tagOffset(0)),
            std::string(LedgerRecord::kReservedOffset - LedgerRecord::tagOffset(0), 'F'));
  EXPECT_EQ(to.reservedText4(), "TTTT");
}

TEST(LedgerCalendar, PlansByCycleStopAtTheLastMonth) {
  struct Case {
    int from, step;
    CalendarMark first;
    std::vector<int> planned;
    int last;
  };
  // From 238 by 1 the plans fall on 239 and 240; from 240 by 6 the next would be 246, past the
  // end, so 240 is the last. A step of 0 plans nothing and returns 0.
  const Case cases[] = {
      {238, 1, CalendarMark::Done, {239, 240}, 240},
      {240, 6, CalendarMark::Planned, {240}, 240},
      {200, 240, CalendarMark::Planned, {200}, 200},
      {10, 0, CalendarMark::Planned, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    LedgerRecord r;
    // None of the cases writes Postponed, so a month the fill left alone can be told from one it
    // emptied.
    for (int m = 1; m <= 240; ++m) r.setCalendarMark(3, m, CalendarMark::Postponed);
    EXPECT_EQ(fillPlansByCycle(r, 3, c.from, c.step, c.first), c.last);
    EXPECT_EQ(r.calendarMark(3, c.from - 1), CalendarMark::Postponed);
    for (int m = c.from; m <= 240; ++m) {
      const bool plan = std::find(c.planned.begin(), c.planned.end(), m) != c.planned.end();
      // The starting month takes the given first mark and later months off the cycle are emptied;
      // with step 0 the starting month is emptied too.
      const CalendarMark expected = m == c.from && c.step > 0 ? c.first
                                    : plan                    ? CalendarMark::Planned
                                                              : CalendarMark::None;
      ASSERT_EQ(r.calendarMark(3, m), expected) << m;
    }
    EXPECT_EQ(r.field(ledgerField::calendarFlag), "1");
  }
}

// The record as read has row 2 "定期点検" and row 3 "給油"; the window edits `mine`, another writer
// `theirs`. Each edited cell goes onto the record as stored, every other stays as stored; a cell
// both changed to different bytes, or a row both changed whose work item they no longer agree on,
// refuses the whole merge.
TEST(LedgerCalendar, AWindowsEditsGoOntoTheCalendarAsStoredCellByCellOrNotAtAll) {
  using Change = std::function<void(LedgerRecord&)>;
  // The inner lambda copies row, month and mark, because it runs after this call's parameters are
  // gone.
  auto mark = [](int row, int month, CalendarMark m) {
    return [=](LedgerRecord& r) { r.setCalendarMark(row, month, m); };
  };
  struct Case {
    const char* what;
    Change mine, theirs;
    bool merged;
  };
  // In the last case no cell is changed by both, yet it is refused: the mark set here at month 10
  // of row 2 would end up under the new work item given there.
  const Case cases[] = {
      {"other cells of one row", mark(2, 10, CalendarMark::Done), mark(2, 20, CalendarMark::Planned), true},
      {"the same cell alike", mark(6, 8, CalendarMark::Breakdown), mark(6, 8, CalendarMark::Breakdown), true},
      {"the same cell apart", mark(6, 8, CalendarMark::Breakdown), mark(6, 8, CalendarMark::OtherWork),
       false},
      {"a mark beside another row's new work item", mark(2, 10, CalendarMark::Done),
       [](LedgerRecord& r) { r.setCalendarWorkItem(3, "注油"); }, true},
      {"a row deleted here, marked there", [](LedgerRecord& r) { blankCalendarRow(r, 3); },
       mark(3, 50, CalendarMark::Planned), false},
      {"a mark here in a row renamed there", mark(2, 10, CalendarMark::Done),
       [](LedgerRecord& r) { r.setCalendarWorkItem(2, "年次点検"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LedgerRecord asRead;
    asRead.setField(ledgerField::machineNo, "M-1");
    asRead.setCalendarWorkItem(2, "定期点検");
    asRead.setCalendarWorkItem(3, "給油");
    for (int m = 1; m <= 240; ++m) asRead.setCalendarMark(3, m, CalendarMark::None);
    LedgerRecord mine = asRead, theirs = asRead;
    c.mine(mine);
    c.theirs(theirs);
    theirs.setField(ledgerField::factoryName, "第二工場");
    // The merge writes into this copy, so theirs stays unchanged to compare with after a refusal.
    LedgerRecord stored = theirs;
    ASSERT_EQ(mergeCalendarEdits(asRead, mine, stored), c.merged);
    if (!c.merged) {
      EXPECT_EQ(stored.bytes(), theirs.bytes()) << "left as stored";
      continue;
    }
    EXPECT_EQ(stored.field(ledgerField::factoryName), "第二工場");
    for (int r = 0; r <= 6; ++r) {
      EXPECT_EQ(stored.calendarWorkItem(r),
                (mine.calendarWorkItem(r) != asRead.calendarWorkItem(r) ? mine : theirs).calendarWorkItem(r))
          << r;
      for (int m = 0; m <= 240; ++m) {
        // Marks are chosen one month at a time, so a row can hold edits of both writers: in the
        // first case row 2 ends with month 10 Done from here and month 20 Planned from there.
        const LedgerRecord& from =
            mine.calendarMarkBytes(r, m) != asRead.calendarMarkBytes(r, m) ? mine : theirs;
        ASSERT_EQ(stored.calendarMarkBytes(r, m), from.calendarMarkBytes(r, m)) << r << "/" << m;
      }
    }
  }
}

}  // namespace
}  // namespace store
