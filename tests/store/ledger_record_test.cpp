/*
 * Pins the byte layout of a ledger record and how its accessors turn those bytes into values.
 * Fields and calendar entries are written through setters and compared with the raw bytes, or raw
 * bytes are assigned and read back through getters. A layout change that kept setters and getters
 * in agreement with each other would still fail here, because the offsets are written out as
 * numbers.
 */
#include "store/ledger_record.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace store {
namespace {

namespace lf = ledgerField;

TEST(LedgerRecord, MembersLieAtTheirOffsets) {
  // The terms follow the order of the blocks, so the running sums give the offsets used below:
  // 1288 after the fields, then 1337, 1547, 1687, 1757, 1827 for the marks and 5201 for the last
  // four bytes.
  static_assert(LedgerRecord::kLength ==
                46 * 28 + 7 * 7 + 7 * 30 + 7 * 20 + 7 * 10 + 7 * 10 + 7 * 241 * 2 + 4);
  LedgerRecord r;
  r.setField(lf::machineNo, "M0001");
  r.setField(lf::labourRatePerHour, "3000");
  r.setField(lf::reservedField45, "R");
  r.setCalendarTag(6, "T");
  r.setCalendarContent(1, "点検");
  r.setCalendarWorkItem(6, "故障・作業");
  r.setCalendarBudget(0, "100");
  r.setCalendarCycleMonths(6, "12");
  r.setCalendarMark(1, 1, CalendarMark::Planned);
  r.setCalendarMark(6, 240, CalendarMark::Breakdown);
  const std::string_view b = r.bytes();
  ASSERT_EQ(b.size(), 5205u);
  EXPECT_EQ(b.substr(0, 28), platform::fixedField("M0001", 28));
  EXPECT_EQ(b.substr(588, 28), platform::fixedField("3000", 28));
  EXPECT_EQ(b.substr(1260, 28), platform::fixedField("R", 28));
  EXPECT_EQ(b.substr(1288 + 42, 7), platform::fixedField("T", 7));
  EXPECT_EQ(b.substr(1337 + 30, 30), platform::fixedField("点検", 30));
  EXPECT_EQ(b.substr(1547 + 120, 20), platform::fixedField("故障・作業", 20));
  EXPECT_EQ(b.substr(1687, 10), platform::fixedField("100", 10));
  EXPECT_EQ(b.substr(1757 + 60, 10), platform::fixedField("12", 10));
  // Marks are stored column by column, seven rows to a column, two bytes each: (1, 1) lies at 1827
  // + 2 * (7 * 1 + 1) = 1843, and (6, 240) at 1827 + 2 * (7 * 240 + 6) = 5199.
  EXPECT_EQ(b.substr(1843, 2), "\x81\x9B");
  EXPECT_EQ(b.substr(5199, 2), "\x81\x9A");
  EXPECT_EQ(b.substr(5201, 4), std::string(4, '\0'));
  EXPECT_EQ(r.field(lf::machineNo), "M0001");
  EXPECT_EQ(r.calendarWorkItem(6), "故障・作業");
}

TEST(LedgerRecord, CalendarMarksByTheirBytes) {
  struct Case {
    const char* bytes;
    CalendarMark mark;
  } cases[] = {{"\x81\x9B", CalendarMark::Planned},
               {"\x81\x5A", CalendarMark::OtherPlanned},
               {"\x81\x9C", CalendarMark::Done},
               {"\x81\xA2", CalendarMark::Unplanned},
               {"\x81\xA3", CalendarMark::UnplannedDone},
               {"\x81\xCB", CalendarMark::Postponed},
               {"\x81\x9A", CalendarMark::Breakdown},
               {"\x81\x9F", CalendarMark::OtherWork},
               {"  ", CalendarMark::None},
               {"A ", CalendarMark::Unknown}};
  for (const auto& c : cases) {
    std::string raw(5205, '\0');
    raw.replace(LedgerRecord::markOffset(3, 17), 2, c.bytes, 2);
    LedgerRecord r;
    r.assign(raw);
    EXPECT_EQ(r.calendarMark(3, 17), c.mark) << c.bytes;
  }
  LedgerRecord r;
  // A mark never written still holds NULs and reads as None, just as two blanks do.
  EXPECT_EQ(r.calendarMark(2, 5), CalendarMark::None);  // NUL NUL
  for (CalendarMark m :
       {CalendarMark::Planned, CalendarMark::OtherPlanned, CalendarMark::Done, CalendarMark::Unplanned,
        CalendarMark::UnplannedDone, CalendarMark::Postponed, CalendarMark::Breakdown, CalendarMark::OtherWork, CalendarMark::None}) {
    // None must stay last in the list: the check after the loop relies on it having overwritten
    // the earlier marks with two blanks. Its display text is empty, so it differs from the stored
    // bytes.
    r.setCalendarMark(2, 5, m);
    EXPECT_EQ(r.calendarMark(2, 5), m);
    EXPECT_EQ(platform::toCp932(calendarMarkText(m)),
              m == CalendarMark::None ? "" : r.calendarMarkBytes(2, 5));
  }
  EXPECT_EQ(r.calendarMarkBytes(2, 5), "  ");
}

TEST(LedgerRecord, ReadersCleanNulsAndBlanksAndWritersCutWholeCharacters) {
  std::string raw(5205, '\0');
  raw.replace(28 * lf::jobType, 3, "ABC");
  raw.replace(28 * lf::majorClass, 4, "    ");
  LedgerRecord r;
  r.assign(raw);
  EXPECT_EQ(r.field(lf::jobType), "ABC");
  EXPECT_EQ(r.field(lf::majorClass), "");
  // Fifteen characters take 30 bytes in CP932 and the field has 28, so fourteen remain.
  r.setField(lf::machineName, "あいうえおかきくけこさしすせそ");  // 15 full-width characters
  EXPECT_EQ(r.field(lf::machineName), "あいうえおかきくけこさしすせ");
  // Indexes count from 0, so 46, 7 and 241 are each the first value past the end.
  EXPECT_THROW(r.setField(46, "x"), std::out_of_range);
  EXPECT_THROW(r.calendarMark(7, 1), std::out_of_range);
  EXPECT_THROW(r.calendarMark(1, 241), std::out_of_range);
}

TEST(LedgerRecord, NewPageClearKeepsOnlyTheReservedText) {
  // Filling with a non-NUL byte shows both what the clear reaches and what it leaves: 5201 bytes
  // turn to NUL, the last four stay.
  std::string raw(5205, 'z');
  LedgerRecord r;
  r.assign(raw);
  r.clearAllButReserved();
  EXPECT_EQ(r.bytes().substr(0, 5201), std::string(5201, '\0'));
  EXPECT_EQ(r.reservedText4(), "zzzz");
}

}  // namespace
}  // namespace store
