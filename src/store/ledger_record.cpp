/*
 * Keeps one ledger record as a fixed-length byte buffer and reads or writes its members in place
 * at computed offsets. The text getters check the index, cut the member's bytes out and decode
 * them through text(); the setters run the other way through put(), which fits UTF-8 text to the
 * member's width. Calendar marks bypass that text path: they are matched and stored as raw byte
 * pairs from one table, which reading and writing share. An index out of range throws before the
 * buffer is touched.
 */
#include "store/ledger_record.h"

#include <algorithm>
#include <stdexcept>

#include "platform/cp932.h"
#include "store/history_record.h"

namespace store {
namespace {

// One row ties a mark to its two stored bytes and its UTF-8 text. None and Unknown have no row,
// and the code below relies on that.
struct MarkBytes {
  CalendarMark mark;
  char lead, trail;
  std::string_view text;
};
// CP932 bytes of the marks.
constexpr MarkBytes kMarks[] = {
    {CalendarMark::Planned, '\x81', '\x9B', "○"},       {CalendarMark::OtherPlanned, '\x81', '\x5A', "〇"},
    {CalendarMark::Done, '\x81', '\x9C', "●"},          {CalendarMark::Unplanned, '\x81', '\xA2', "△"},
    {CalendarMark::UnplannedDone, '\x81', '\xA3', "▲"}, {CalendarMark::Postponed, '\x81', '\xCB', "⇒"},
    {CalendarMark::Breakdown, '\x81', '\x9A', "★"},     {CalendarMark::OtherWork, '\x81', '\x9F', "◆"},
};

void checkField(int k) {
  if (k < 0 || k >= LedgerRecord::kFieldCount) throw std::out_of_range("LedgerRecord field");
}
void checkRow(int r) {
  if (r < 0 || r >= LedgerRecord::kCalendarRows) throw std::out_of_range("LedgerRecord calendar row");
}
// Unlike the row, m may equal its limit: months run from 0 to kCalendarMonths inclusive.
void checkCell(int r, int m) {
  checkRow(r);
  if (m < 0 || m > LedgerRecord::kCalendarMonths) throw std::out_of_range("LedgerRecord calendar month");
}

}  // namespace

// Empty for None and Unknown alike, so the text cannot tell a blank cell from an unreadable one.
std::string_view calendarMarkText(CalendarMark mark) {
  for (const auto& m : kMarks)
    if (m.mark == mark) return m.text;
  return {};
}

// Shorter input leaves NULs to the end, and bytes past kLength are dropped.
void LedgerRecord::assign(std::string_view recordBytes) {
  bytes_.fill('\0');
  std::copy_n(recordBytes.data(), std::min(recordBytes.size(), kLength), bytes_.data());
}

void LedgerRecord::clearAllButReserved() {
  std::fill_n(bytes_.data(), kReservedOffset, '\0');
}

// A member placed between the contents and the reserved bytes would be wiped here too.
void LedgerRecord::clearCalendar() {
  // The members from the contents to the last mark lie one after the other.
  std::fill(bytes_.data() + contentOffset(0), bytes_.data() + kReservedOffset, '\0');
}

std::string LedgerRecord::text(std::size_t offset, std::size_t width) const {
  return memberText(bytes().substr(offset, width));
}
// Copies exactly width bytes, so fixedField must give back at least that many. The offset is not
// checked here; callers check their index first.
void LedgerRecord::put(std::size_t offset, std::size_t width, std::string_view utf8) {
  const std::string bytes = platform::fixedField(utf8, width);
  std::copy_n(bytes.data(), width, bytes_.data() + offset);
}

std::string_view LedgerRecord::fieldBytes(int k) const {
  checkField(k);
  return bytes().substr(fieldOffset(k), kFieldWidth);
}
std::string LedgerRecord::field(int k) const {
  return memberText(fieldBytes(k));
}
std::string LedgerRecord::calendarTag(int r) const {
  checkRow(r);
  return text(tagOffset(r), kTagWidth);
}
std::string LedgerRecord::calendarContent(int r) const {
  checkRow(r);
  return text(contentOffset(r), kContentWidth);
}
std::string LedgerRecord::calendarWorkItem(int r) const {
  checkRow(r);
  return text(workItemOffset(r), kWorkItemWidth);
}
std::string LedgerRecord::calendarBudget(int r) const {
  checkRow(r);
  return text(budgetOffset(r), kBudgetWidth);
}
std::string LedgerRecord::calendarCycleMonths(int r) const {
  checkRow(r);
  return text(cycleOffset(r), kCycleWidth);
}

std::string_view LedgerRecord::calendarMarkBytes(int r, int m) const {
  checkCell(r, m);
  return bytes().substr(markOffset(r, m), kMarkWidth);
}

// A stored pair 81 9C reads as Done. NULs left by clearing and spaces left by setCalendarMark both
// read as None; other bytes give Unknown.
CalendarMark LedgerRecord::calendarMark(int r, int m) const {
  const std::string_view b = calendarMarkBytes(r, m);
  for (const auto& mark : kMarks)
    if (b[0] == mark.lead && b[1] == mark.trail) return mark.mark;
  const bool empty = std::all_of(b.begin(), b.end(), [](char c) { return c == ' ' || c == '\0'; });
  return empty ? CalendarMark::None : CalendarMark::Unknown;
}

void LedgerRecord::setField(int k, std::string_view utf8) {
  checkField(k);
  put(fieldOffset(k), kFieldWidth, utf8);
}
void LedgerRecord::setCalendarTag(int r, std::string_view utf8) {
  checkRow(r);
  put(tagOffset(r), kTagWidth, utf8);
}
void LedgerRecord::setCalendarContent(int r, std::string_view utf8) {
  checkRow(r);
  put(contentOffset(r), kContentWidth, utf8);
}
void LedgerRecord::setCalendarWorkItem(int r, std::string_view utf8) {
  checkRow(r);
  put(workItemOffset(r), kWorkItemWidth, utf8);
}
void LedgerRecord::setCalendarBudget(int r, std::string_view utf8) {
  checkRow(r);
  put(budgetOffset(r), kBudgetWidth, utf8);
}
void LedgerRecord::setCalendarCycleMonths(int r, std::string_view utf8) {
  checkRow(r);
  put(cycleOffset(r), kCycleWidth, utf8);
}

void LedgerRecord::setCalendarMark(int r, int m, CalendarMark mark) {
  checkCell(r, m);
  char* cell = bytes_.data() + markOffset(r, m);
  // Blanked first, so None or Unknown, which match no row, leave two spaces. Writing back a mark
  // read as Unknown therefore loses its original bytes.
  cell[0] = cell[1] = ' ';
  for (const auto& entry : kMarks) {
    if (entry.mark == mark) {
      cell[0] = entry.lead;
      cell[1] = entry.trail;
      return;
    }
  }
}

}  // namespace store
