#include "store/ledger_calendar.h"

#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace store {

namespace {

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

void findCalendarRowByWorkItem(ProgramState& s) {
  for (int r = 1; r <= 5; ++r) {
    const std::string item = s.ledgerRecord.calendarWorkItem(r);
    if (item == s.keyWord) s.lookupStatus = 2;
    s.resultText = item;
    s.workArray[1] = item;
  }
}

void clearLedgerPageDefaults(ProgramState& s) {
  namespace sh = shared;
  s.machineNoComposedFlag = 0;
  s.ledgerRecord.clearAllButReserved();
  if (s.sharedSettings.isOn(sh::ledgerSpecHeadingSet))
    s.ledgerRecord.setField(ledgerField::manufactureYearMonth, "");
  else
    s.ledgerRecord.setField(ledgerField::installYearMonth,
                            s.sharedSettings[sh::installationYearDefault] + "/01");
  s.ledgerRecord.setField(ledgerField::labourRatePerHour, s.sharedSettings[sh::standardLabourRate]);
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
  int m = start->month - 1;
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
  if (!allDigits(t) || t.size() > 3) return std::nullopt;
  const int months = platform::truncateToInt(platform::val(t));
  if (months < 1 || months > kMaxCalendarCycleMonths) return std::nullopt;
  return months;
}

}  // namespace store
