#include "store/equipment_survey.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/history_record.h"
#include "store/record_files.h"
#include "store/text_routines.h"
#include "store/time_computations.h"

namespace store {
namespace {

namespace f = historyField;

constexpr std::string_view kBreakdown = "故障修理";
constexpr std::string_view kShortStop = "ちょこ停";
constexpr std::string_view kBreakdownRowItem = "故障・作業";
constexpr std::string_view kBreakdownMark = "★";
constexpr std::string_view kOtherWorkMark = "◆";
constexpr int kFailureRow = 6;

std::string fieldText(std::string_view record, int k) {
  return memberText(record.substr(HistoryRecord::text28Offset(k), HistoryRecord::kText28Width));
}

// The date-time text of the interval rule: an hour of 24 or more becomes 23:59, a missing time
// 00:00.
std::string intervalDateTime(std::string text) {
  if (text.size() > 11) {
    if (platform::val(text.substr(11, 2)) >= 24) text = text.substr(0, 11) + "23:59";
  } else {
    // A date without the blank gets it back, so the time is not glued to the day.
    text.resize(11, ' ');
    text += "00:00";
  }
  return text;
}

std::optional<platform::DateTime> occurrenceDay(const std::string& date) {
  if (auto d = platform::parseDate(date)) return d;
  return platform::parseDateTime(date);
}

}  // namespace

long long roundedQuotient(long long num, long long den) {
  long long q = num / den;
  long long r = num % den;
  if (r < 0) {  // floor quotient, remainder in 0..den-1
    --q;
    r += den;
  }
  const long long twice = 2 * r;  // r < den, so no overflow for den below 2^62
  if (twice > den || (twice == den && q % 2 != 0)) ++q;
  return q;
}

void addRepairMinutes(const Context& cx, std::string_view workTime, long long& minuteSum) {
  minuteSum = platform::roundHalfEven(static_cast<double>(minuteSum) + checkTimeSpan(cx, workTime));
}

void addMtbfInterval(std::string& previousEnd, std::string occurrence, std::string_view completion,
                     long long& hourSum, long long& intervals) {
  const std::string from = intervalDateTime(previousEnd);
  occurrence = intervalDateTime(std::move(occurrence));
  const auto a = platform::parseDateTime(from);
  const auto b = platform::parseDateTime(occurrence);
  if (a && b) {
    hourSum += platform::diffHours(*a, *b);
    ++intervals;
  }
  previousEnd = std::string(completion);
  if (previousEnd.empty()) previousEnd = occurrence;
}

void investigateEquipment(const Context& cx) {
  ProgramState& s = cx.state;
  s.monthMarks.fill(std::string());
  s.statTotals.fill(0);
  for (std::string* t : {&s.workCountText, &s.failureCountText, &s.shortStopCountText, &s.resultText,
                         &s.keyWord, &s.operatingRateText})
    t->clear();
  long long works = 0, failures = 0, repairs = 0, intervals = 0, minuteSum = 0, hourSum = 0;
  double shortStopSum = 0;
  std::string previousEnd = s.mtbfStartTime;

  openHistoryFile(cx);
  openLedgerFile(cx);
  const int months = std::clamp(s.calendarMonths, 0, static_cast<int>(s.monthMarks.size()) - 1);

  // The calendar is marked only for a ledger record that exists and a readable start month.
  // The start is the settings' year-month "yyyy/mm" (its first day); a full date is taken too.
  std::optional<platform::DateTime> calendarStart = occurrenceDay(s.calendarStartDate);
  if (!calendarStart) calendarStart = platform::parseDate(cutAtNulAndTrim(s.calendarStartDate) + "/01");
  bool marking = false;
  if (calendarStart && s.files.isOpen(slot::ledger) && s.currentLedgerNo >= 1 &&
      s.currentLedgerNo <= s.ledgerCount) {
    readLedgerRecord(s, s.currentLedgerNo);
    clearFailureRowMarks(s);
    marking = true;
  }
  std::array<std::string, 6> rowWorkItems;
  if (marking)
    for (int k = 1; k <= 5; ++k) rowWorkItems[k] = s.ledgerRecord.calendarWorkItem(k);

  // The machine number is compared still encoded, so other machines' records are never decoded;
  // a number that CP932 cannot hold is compared decoded.
  const std::string wanted = platform::toCp932(s.machineNoArg);
  const bool compareEncoded = platform::fromCp932(wanted) == s.machineNoArg;

  auto visit = [&](long long, std::string_view record) {
    const std::string_view machine =
        record.substr(HistoryRecord::text28Offset(f::machineNo), HistoryRecord::kText28Width);
    if (compareEncoded ? cleanedBytes(machine) != wanted : memberText(machine) != s.machineNoArg) return true;
    ++works;
    const std::string workItem = fieldText(record, f::workItem);
    const std::string occurrenceDate = fieldText(record, f::occurrenceDate);

    int month = 0;
    if (marking)
      if (const auto day = occurrenceDay(occurrenceDate)) {
        const long long index = platform::diffMonths(*calendarStart, *day) + 1;
        if (index >= 1 && index <= months) month = static_cast<int>(index);
      }

    if (workItem == kBreakdown) {
      ++failures;
      if (month != 0) {
        s.ledgerRecord.setCalendarWorkItem(kFailureRow, kBreakdownRowItem);
        s.monthMarks[month] = kBreakdownMark;
      }
      const std::string workTime = fieldText(record, f::workTime);
      if (!workTime.empty()) {
        addRepairMinutes(cx, workTime, minuteSum);
        ++repairs;
      }
      if (!previousEnd.empty()) {
        std::string completion =
            fieldText(record, f::completionDate) + " " + fieldText(record, f::completionTime);
        addMtbfInterval(previousEnd, occurrenceDate + " " + fieldText(record, f::occurrenceTime),
                        cutAtNulAndTrim(completion), hourSum, intervals);
      }
      return true;
    }
    if (workItem == kShortStop) shortStopSum += platform::val(fieldText(record, f::shortStops));
    if (month != 0) {
      bool rowMatched = false;
      for (int k = 1; k <= 5; ++k)
        if (rowWorkItems[k] == workItem) {
          s.ledgerRecord.setCalendarMark(k, month, CalendarMark::Done);
          rowMatched = true;
        }
      if (!rowMatched) s.monthMarks[month] = kOtherWorkMark;
    }
    return true;
  };
  if (s.files.isOpen(slot::history)) s.files.at(slot::history).forEach(1, s.historyCount, visit);

  s.workCountText = platform::numberText(static_cast<double>(works));
  s.failureCountText = platform::numberText(static_cast<double>(failures));
  s.shortStopCountText = platform::numberText(shortStopSum);

  long long mttr = 0, mtbf = 0;
  if (minuteSum != 0 && repairs > 0) {
    mttr = roundedQuotient(minuteSum, repairs);
    s.resultText = platform::numberText(static_cast<double>(mttr));
  }
  s.statTotals[0] = mttr;
  if (hourSum != 0 && intervals > 0) {
    mtbf = roundedQuotient(hourSum, intervals);
    if (mtbf > -1) s.keyWord = platform::numberText(static_cast<double>(mtbf));
  }
  s.statTotals[1] = mtbf * 60;
  // Only a positive mean time between failures and a positive repair time make a rate; a mean
  // made negative by records out of date order gives none.
  if (s.statTotals[1] > 0 && mttr > 0) {
    const long long rate = 100 * s.statTotals[1] / (s.statTotals[1] + mttr);
    s.operatingRateText = platform::numberText(static_cast<double>(rate));
  }
}

}  // namespace store
