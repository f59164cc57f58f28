/*
 * Works on the inspection calendar, held as fixed-width members inside a ledger record's bytes:
 * clears, copies and merges it, searches its work items and fills in plan marks by cycle. Typed
 * start months and cycles go through strict parsers that return nothing for bad text, so callers
 * must test the result. Month clicks are decided here but carried out by the window through
 * MonthClickSteps. Searches and plan fills use rows 1..5, while copy and merge take in the other
 * rows too.
 */
#include "store/ledger_calendar.h"

#include <string>
#include <vector>

#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/setting_numbers.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace store {

namespace {

// Empty text is refused as well, so a caller may pass what passes here to val without meeting a
// sign, point or exponent.
bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

}  // namespace

void clearLedgerCalendar(LedgerRecord& record) {
  record.clearCalendar();
  record.setField(ledgerField::calendarFlag, "0");
}

void blankCalendarRow(LedgerRecord& record, int row) {
  record.setCalendarTag(row, " ");
  record.setCalendarContent(row, " ");
  record.setCalendarWorkItem(row, " ");
  record.setCalendarBudget(row, " ");
  record.setCalendarCycleMonths(row, " ");
  for (int m = 1; m <= LedgerRecord::kCalendarMonths; ++m) record.setCalendarMark(row, m, CalendarMark::None);
}

void copyCalendar(const LedgerRecord& from, LedgerRecord& to) {
  // Relies on the record layout: the calendar is one unbroken block from row 0's tag up to the
  // reserved text, so a single replace moves it all.
  const std::size_t first = LedgerRecord::tagOffset(0);
  const std::size_t length = LedgerRecord::kReservedOffset - first;
  std::string bytes(to.bytes());
  bytes.replace(first, length, from.bytes().substr(first, length));
  to.assign(bytes);
}

namespace {

struct Member {
  std::size_t offset, width;
};

// The members of calendar row r: tag, content, work item, budget, cycle, then the marks of
// months 0..240.
std::vector<Member> rowMembers(int r) {
  using L = LedgerRecord;
  std::vector<Member> members{{L::tagOffset(r), L::kTagWidth},
                              {L::contentOffset(r), L::kContentWidth},
                              {L::workItemOffset(r), L::kWorkItemWidth},
                              {L::budgetOffset(r), L::kBudgetWidth},
                              {L::cycleOffset(r), L::kCycleWidth}};
  for (int m = 0; m <= L::kCalendarMonths; ++m) members.push_back({L::markOffset(r, m), L::kMarkWidth});
  return members;
}

}  // namespace

bool mergeCalendarEdits(const LedgerRecord& asRead, const LedgerRecord& edited, LedgerRecord& stored) {
  // These are views into the records, so stored must not be assigned before the loop ends; the
  // edits gather in merged, and a refusal leaves stored untouched.
  const std::string_view was = asRead.bytes(), mine = edited.bytes(), now = stored.bytes();
  auto member = [](std::string_view bytes, const Member& m) { return bytes.substr(m.offset, m.width); };
  std::string merged(now);
  for (int r = 0; r < LedgerRecord::kCalendarRows; ++r) {
    bool editedHere = false, changedElsewhere = false;
    for (const Member& m : rowMembers(r)) {
      const bool editedMember = member(mine, m) != member(was, m);
      const bool changedMember = member(now, m) != member(was, m);
      // A mark read as blank, set to ○ here and to ● elsewhere, is refused; if both writers set ●,
      // they agree and the merge goes on.
      if (editedMember && changedMember && member(mine, m) != member(now, m)) return false;
      if (editedMember) merged.replace(m.offset, m.width, member(mine, m));
      editedHere = editedHere || editedMember;
      changedElsewhere = changedElsewhere || changedMember;
    }
    const Member workItem{LedgerRecord::workItemOffset(r), LedgerRecord::kWorkItemWidth};
    // Catches what the member check lets through: if this window changed only the work item and
    // another writer only a mark of that row, no single member conflicts, yet that mark was set
    // for the old work item.
    if (editedHere && changedElsewhere && member(mine, workItem) != member(now, workItem)) return false;
  }
  stored.assign(merged);
  return true;
}

void findCalendarRowByWorkItem(ProgramState& s) {
  findCalendarRowByWorkItem(s, s.ledgerRecord);
}

void findCalendarRowByWorkItem(ProgramState& s, const LedgerRecord& record) {
  // No early exit on a match, because resultText and workArray[1] must end with row 5. The status
  // is not reset here, so a caller has to clear an old 2 before the search.
  for (int r = 1; r <= 5; ++r) {
    const std::string item = record.calendarWorkItem(r);
    if (item == s.keyWord) s.lookupStatus = 2;
    s.resultText = item;
    s.workArray[1] = item;
  }
}

void clearLedgerPageDefaults(ProgramState& s) {
  namespace sh = shared;
  s.machineNoComposedFlag = 0;
  // The clear must come before the defaults below, or it would wipe them.
  s.ledgerRecord.clearAllButReserved();
  if (s.sharedSettings.isOn(sh::ledgerSpecHeadingSet))
    s.ledgerRecord.setField(ledgerField::manufactureYearMonth, "");
  else {
    // Without a default year the field stays empty: "/01" is no year-month.
    const std::string year = defaultInstallationYear(s.sharedSettings);
    s.ledgerRecord.setField(ledgerField::installYearMonth, year.empty() ? std::string() : year + "/01");
  }
  s.ledgerRecord.setField(ledgerField::labourRatePerHour, standardLabourRate(s.sharedSettings));
}

std::string_view calendarFlagOf(std::string_view recordBytes) {
  for (int row = 1; row <= 5; ++row)
    if (!cleanedBytes(recordBytes.substr(LedgerRecord::workItemOffset(row), LedgerRecord::kWorkItemWidth))
             .empty())
      return "1";
  return "0";
}

std::optional<YearMonth> parseCalendarStart(std::string_view text) {
  const std::string t = cutAtNulAndTrim(text);
  // The length test comes first, so t[4] exists: "2020/4" has 6 characters and "2020/04" has 7.
  if (t.size() < 6 || t.size() > 7 || t[4] != '/') return std::nullopt;
  const std::string_view year = std::string_view(t).substr(0, 4);
  const std::string_view month = std::string_view(t).substr(5);
  if (!allDigits(year) || !allDigits(month)) return std::nullopt;
  const int m = platform::truncateToInt(platform::val(month));
  if (m < 1 || m > 12) return std::nullopt;
  return YearMonth{platform::truncateToInt(platform::val(year)), m};
}

std::vector<std::string> calendarMonthHeadings(std::string_view startYearMonth, int months) {
  std::vector<std::string> headings;
  const std::optional<YearMonth> start = parseCalendarStart(startYearMonth);
  if (!start) return headings;
  int y = start->year;
  // Starts one month early because the loop steps before it writes: from "2020/11", three months
  // give 2020/11月, 2020/12月 and 2021/1月.
  int m = start->month - 1;
  // months must not be negative, since the cast would turn it into a huge size.
  headings.reserve(static_cast<std::size_t>(months));
  for (int k = 0; k < months; ++k) {
    if (++m == 13) {
      m = 1;
      ++y;
    }
    headings.push_back(std::to_string(y) + "/" + std::to_string(m) + "月");
  }
  return headings;
}

std::optional<int> parseCalendarCycle(std::string_view text) {
  const std::string t = trimBlanks(text);
  // The length limit keeps the number small before it is converted: "012" gives 12, "0012" fails
  // here, and "0" and "241" fail the range test below.
  if (!allDigits(t) || t.size() > 3) return std::nullopt;
  const int months = platform::truncateToInt(platform::val(t));
  if (months < 1 || months > kMaxCalendarCycleMonths) return std::nullopt;
  return months;
}

void applyMonthClick(MarkOption on, std::string_view cellText, MonthClickSteps& steps) {
  // The two plan circles are different characters that look alike, so each needs its own
  // comparison.
  constexpr std::string_view plan = "○", otherPlan = "〇", done = "●";
  const bool empty = cellText.empty();
  switch (on) {
    case MarkOption::Plan:
      if (empty) {
        steps.writeMark(CalendarMark::Planned);
        steps.planFrom(CalendarMark::Planned);
      } else if (cellText == otherPlan) {
        steps.planFrom(CalendarMark::Planned);
      } else if (cellText == done) {
        // A done cell keeps its mark: the option follows the cell, and the plans are counted on
        // from the month already done.
        steps.selectOption(MarkOption::Done);
        steps.planFrom(CalendarMark::Done);
      }
      return;
    case MarkOption::Done:
      if (cellText == otherPlan || cellText == plan) {
        if (steps.confirmDoneOverPlan()) {
          steps.writeMark(CalendarMark::Done);
          steps.planFrom(CalendarMark::Done);
        } else {
          if (cellText == otherPlan) steps.selectOption(MarkOption::Plan);
          // On No the cell stays a plan, and the cycle is still filled from it as Planned.
          steps.planFrom(CalendarMark::Planned);
        }
      } else if (empty || cellText == done) {
        steps.writeMark(CalendarMark::Done);
        steps.planFrom(CalendarMark::Done);
      }
      return;
    case MarkOption::Unplanned:
      steps.writeMark(CalendarMark::Unplanned);
      break;
    case MarkOption::Cancel:
      steps.writeMark(CalendarMark::None);
      break;
    case MarkOption::UnplannedDone:
      steps.writeMark(CalendarMark::UnplannedDone);
      break;
    case MarkOption::Postponed:
      steps.writeMark(CalendarMark::Postponed);
      break;
  }
  // Reached by the last four options only; Plan and Done return above without this call.
  steps.markEdited();
}

int fillPlansByCycle(LedgerRecord& record, int row, int fromMonth, int step, CalendarMark first) {
  constexpr int last = LedgerRecord::kCalendarMonths;
  // Out-of-range input returns before the record is touched, calendarFlag included.
  if (row < 1 || row > 5 || fromMonth < 1 || fromMonth > last) return 0;
  // Clears to the end first, so plans from an earlier cycle do not survive between the new ones.
  for (int m = fromMonth; m <= last; ++m) record.setCalendarMark(row, m, CalendarMark::None);
  int lastMarked = 0;
  // A step of 0 would never end the loop. From month 10 with step 100, months 10, 110 and 210 are
  // marked and 210 is returned.
  if (step > 0)
    for (int m = fromMonth; m <= last; m += step) {
      record.setCalendarMark(row, m, m == fromMonth ? first : CalendarMark::Planned);
      lastMarked = m;
    }
  record.setField(ledgerField::calendarFlag, "1");
  return lastMarked;
}

}  // namespace store
