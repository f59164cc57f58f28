/*
 * Walks the history records of one machine and turns them into counts, mean times and calendar
 * marks, which stay in the shared ProgramState for the caller. An entry screen first runs
 * prepareSurveyStart, which puts the two start dates into the state. investigateEquipment then
 * passes over the history once, sums repair minutes and hours between breakdowns through
 * addRepairMinutes and addMtbfInterval, and derives the averages with roundedQuotient. Its
 * calendar marks change only the ledger record in memory; registerSurveyResults is the step that
 * writes them to the file, and it needs the record both as read and as surveyed.
 */
#include "store/equipment_survey.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "store/equipment_copy.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/time_computations.h"
#include "store/work_items.h"

namespace store {
namespace {

namespace f = historyField;

// A text too short for the range gives false, so a caller may ask before it has checked the
// length. Only ASCII digits pass, which keeps std::stoi in parseYearMonthSetting from throwing.
bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  if (text.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

constexpr std::string_view kBreakdown = kBreakdownRepair;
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
  // "yyyy/mm/dd " takes 11 characters, so a longer text carries a time whose hour stands at 11 and
  // 12. "2024/05/01 24:30" becomes "2024/05/01 23:59", and "2024/05/01" becomes "2024/05/01
  // 00:00".
  if (text.size() > 11) {
    if (platform::val(text.substr(11, 2)) >= 24) text = text.substr(0, 11) + "23:59";
  } else {
    // A date without the blank gets it back, so the time is not glued to the day.
    text.resize(11, ' ');
    text += "00:00";
  }
  return text;
}

// Gives nothing when the text is neither a date nor a date-time; such a history record still
// counts as a work but gets no calendar month.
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
  // On a tie only an odd q moves up: 5/2 stays 2 and 7/2 becomes 4. For -5/2 the floor step left q
  // = -3 and r = 1, so it moves up to -2. q % 2 is -1 for a negative odd q, hence the test against
  // 0 and not for 1.
  if (twice > den || (twice == den && q % 2 != 0)) ++q;
  return q;
}

// The running sum is rounded after each addition, not once at the end, so a half minute is not
// carried along: 10 plus 0.5 stays 10, while 11 plus 0.5 becomes 12.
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
  // The end moves on even when the interval was not counted, so an unreadable date-time does not
  // stop the chain for the breakdowns that follow. Without a completion the occurrence stands in,
  // already in its adjusted form.
  previousEnd = std::string(completion);
  if (previousEnd.empty()) previousEnd = occurrence;
}

void investigateEquipment(const Context& cx) {
  ProgramState& s = cx.state;
  // The results are emptied before anything is read, so nothing of the machine surveyed before
  // remains. A text that stays empty means that no value could be worked out.
  s.monthMarks.fill(std::string());
  s.statTotals.fill(0);
  for (std::string* t : {&s.workCountText, &s.failureCountText, &s.shortStopCountText, &s.resultText,
                         &s.keyWord, &s.operatingRateText})
    t->clear();
  long long works = 0, failures = 0, repairs = 0, intervals = 0, minuteSum = 0, hourSum = 0;
  double shortStopSum = 0;
  // The first breakdown closes an interval that begins at the survey start. With an empty start no
  // interval is counted at all, since previousEnd only moves on inside addMtbfInterval, which is
  // then not called.
  std::string previousEnd = s.mtbfStartTime;

  openHistoryFileQuietly(cx);
  openLedgerFileQuietly(cx);
  // Months are numbered from 1, so slot 0 is not a month and size() - 1 is the highest usable one.
  // The clamp keeps a negative or too large setting from reaching outside monthMarks.
  const int months = std::clamp(s.calendarMonths, 0, static_cast<int>(s.monthMarks.size()) - 1);

  // The calendar is marked only for a ledger record that exists and a readable start month.
  // The start is the settings' year-month "yyyy/mm" (its first day); a full date is taken too.
  std::optional<platform::DateTime> calendarStart = occurrenceDay(s.calendarStartDate);
  if (!calendarStart) calendarStart = platform::parseDate(cutAtNulAndTrim(s.calendarStartDate) + "/01");
  bool marking = false;
  if (calendarStart && s.files.isOpen(slot::ledger) && s.currentLedgerNo >= 1 &&
      s.currentLedgerNo <= s.ledgerCount) {
    // The record must be read before its row is cleared and marked, because both change
    // s.ledgerRecord in memory.
    readLedgerRecord(s, s.currentLedgerNo);
    clearFailureRowMarks(s);
    marking = true;
  }
  // The work items of rows 1..5 are fetched once here and not again for each history record;
  // element 0 is unused so that the index equals the row.
  std::array<std::string, 6> rowWorkItems;
  if (marking)
    for (int k = 1; k <= 5; ++k) rowWorkItems[k] = s.ledgerRecord.calendarWorkItem(k);

  // The machine number is compared still encoded, so other machines' records are never decoded;
  // a number that CP932 cannot hold is compared decoded.
  const std::string wanted = platform::cp932IfFits(s.machineNoArg).value_or(std::string());
  // The bytes serve for the comparison only when they decode back to the same text; otherwise
  // equal bytes would not prove an equal number. An empty machine number also takes the decoded
  // way.
  const bool compareEncoded = !wanted.empty() && platform::fromCp932(wanted) == s.machineNoArg;

  // previousEnd is carried from one breakdown to the next, so the hour sum depends on the order in
  // which forEach hands over the records.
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
        // The start month itself is 1: with a start in 2024/04, a day in 2024/06 gives 2 + 1 = 3.
        // A day outside 1..months leaves month at 0, so the record is counted but not marked.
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
      // repairs counts only breakdowns with a work time, so one without it raises the failure
      // count but does not pull the mean repair time down.
      if (!workTime.empty()) {
        addRepairMinutes(cx, workTime, minuteSum);
        ++repairs;
      }
      if (!previousEnd.empty()) {
        // With neither a date nor a time the joined text is a single blank. Trimming makes it
        // empty, which is how addMtbfInterval learns to use the occurrence instead.
        std::string completion =
            fieldText(record, f::completionDate) + " " + fieldText(record, f::completionTime);
        addMtbfInterval(previousEnd, occurrenceDate + " " + fieldText(record, f::occurrenceTime),
                        cutAtNulAndTrim(completion), hourSum, intervals);
      }
      // A breakdown ends here, so it is not compared with the work items of rows 1..5 and cannot
      // set their marks.
      return true;
    }
    if (workItem == kShortStop) shortStopSum += platform::val(fieldText(record, f::shortStops));
    if (month != 0) {
      bool rowMatched = false;
      // The loop goes on after a match, so a work item entered in two rows is marked in both.
      for (int k = 1; k <= 5; ++k)
        if (rowWorkItems[k] == workItem) {
          s.ledgerRecord.setCalendarMark(k, month, CalendarMark::Done);
          rowMatched = true;
        }
      // A work item that none of the five rows carries has no row to be marked in, so the month
      // itself gets the mark.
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
    // A negative mean leaves keyWord empty, yet it still goes into statTotals below, where the
    // test for a positive value keeps it out of the rate.
    if (mtbf > -1) s.keyWord = platform::numberText(static_cast<double>(mtbf));
  }
  // Hours become minutes here, so that this total and the repair time can be added in the rate.
  s.statTotals[1] = mtbf * 60;
  // Only a positive mean time between failures and a positive repair time make a rate; a mean
  // made negative by records out of date order gives none.
  if (s.statTotals[1] > 0 && mttr > 0) {
    // The share of running time in whole percent, cut and not rounded: an MTBF of 200 hours is
    // 12000 minutes, and with a repair time of 90 the result is 1200000 / 12090 = 99.
    const long long rate = 100 * s.statTotals[1] / (s.statTotals[1] + mttr);
    s.operatingRateText = platform::numberText(static_cast<double>(rate));
  }
}

std::optional<YearMonth> parseYearMonthSetting(std::string_view text) {
  const std::string t = cutAtNulAndTrim(text);
  // The length is tested before t[4] is read. "2024/05/01" passes as 2024 and 5, while "2024/5" is
  // too short.
  if (!digitsAt(t, 0, 4) || t.size() < 7 || t[4] != '/' || !digitsAt(t, 5, 2)) return std::nullopt;
  YearMonth ym{std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2))};
  if (ym.year < 1900 || ym.month < 1 || ym.month > 12) return std::nullopt;
  return ym;
}

SurveyStart surveyStartOf(std::string_view mtbfStart, std::string_view installYearMonth,
                          bool fromInstallYear) {
  SurveyStart start;
  const std::string mtbf = cutAtNulAndTrim(mtbfStart);
  // Only the first 7 characters are kept, so "2020/06" and "2020/06/15" both give "2020/06/01
  // 00:00". This start also stands when a notice is returned.
  start.mtbfStartTime = mtbf.substr(0, 7) + "/01 00:00";
  if (!fromInstallYear) return start;
  const std::string year = firstChars(cutAtNulAndTrim(installYearMonth), 4);
  if (year.empty()) {
    start.notice = SurveyStart::Notice::InstallYearEmpty;
    return start;
  }
  const double y = platform::val(year);
  if (y < 1900 || y > 2050) {
    start.notice = SurveyStart::Notice::InstallYearOdd;
    return start;
  }
  // Only the years are compared: with an MTBF start of 2020/06, the installation year 2020 changes
  // nothing and 2022 gives "2022/01/01 00:00".
  const auto base = parseYearMonthSetting(mtbf);
  const int installYear = static_cast<int>(y);
  // The first minute of the installation year, when it is later than the MTBF start.
  if (base && installYear > base->year) start.mtbfStartTime = std::to_string(installYear) + "/01/01 00:00";
  return start;
}

bool prepareSurveyStart(const Context& cx, std::string_view installYearMonth) {
  ProgramState& s = cx.state;
  // Both settings are tested before the state is touched, so a false return leaves the earlier
  // start dates in place. When both are wrong, the message names the MTBF start.
  const bool mtbfStartOk = parseYearMonthSetting(s.sharedSettings[shared::mtbfStartYearMonth]).has_value();
  if (!mtbfStartOk || !parseYearMonthSetting(s.sharedSettings[shared::calendarStartYearMonth])) {
    ask(cx,
        msg::lines({mtbfStartOk ? msg::surveyCalendarStartNotYearMonth : msg::surveyMtbfStartNotYearMonth,
                    msg::surveyStartSetFirst}),
        screen::Buttons::OK, title::confirm);
    return false;
  }
  s.calendarStartDate = cutAtNulAndTrim(s.sharedSettings[shared::calendarStartYearMonth]);
  const SurveyStart start = surveyStartOf(s.sharedSettings[shared::mtbfStartYearMonth], installYearMonth,
                                          s.sharedSettings.number(shared::mtbfBasis) == 0);
  s.mtbfStartTime = start.mtbfStartTime;
  // The notice does not stop the survey; it goes ahead from the MTBF start and the function still
  // returns true.
  if (start.notice != SurveyStart::Notice::None)
    ask(cx,
        msg::lines({start.notice == SurveyStart::Notice::InstallYearEmpty ? msg::surveyInstallYearEmpty
                                                                          : msg::surveyInstallYearWrong,
                    msg::surveyFromMtbfStart}),
        screen::Buttons::OK, title::historyCheck);
  return true;
}

bool investigateEquipmentOrReport(const Context& cx) {
  return tellingFileErrors(cx, "設備稼動状況調査", [&] { investigateEquipment(cx); });
}

Correction registerSurveyResults(ProgramState& s, long long n, std::string_view machineNo,
                                 const LedgerRecord& asRead, const LedgerRecord& surveyed) {
  namespace lf = ledgerField;
  // The survey's own bytes: the machine it is of, its result fields and the whole calendar.
  struct Span {
    std::size_t from, length;
  };
  std::vector<Span> spans;
  for (int k : {lf::machineNo, lf::operatingRatePercent, lf::mtbfHours, lf::mttrMinutes, lf::failureCount,
                lf::shortStopCount, lf::workCount})
    spans.push_back({LedgerRecord::fieldOffset(k), LedgerRecord::kFieldWidth});
  // The calendar is taken as one run of bytes from the first tag up to the reserved area, so a
  // field placed between those offsets would be compared and overwritten too.
  spans.push_back({LedgerRecord::tagOffset(0), LedgerRecord::kReservedOffset - LedgerRecord::tagOffset(0)});
  // The machine too: a lookup through rows of another order read another machine's page whole.
  const bool written = updateLedgerRecordOfMachine(s, n, machineNo, [&](LedgerRecord& stored) {
    // Every span is compared before a byte is changed, so the registration is made whole or not at
    // all.
    for (const Span& p : spans)
      if (stored.bytes().substr(p.from, p.length) != asRead.bytes().substr(p.from, p.length)) return false;
    std::string bytes(stored.bytes());
    // Source and target have the same length, so the record keeps its size and the later offsets
    // stay right.
    for (const Span& p : spans) bytes.replace(p.from, p.length, surveyed.bytes().substr(p.from, p.length));
    stored.assign(bytes);
    return true;
  });
  return written ? Correction::Written : Correction::ChangedMeanwhile;
}

bool askSurveyRegistration(const Context& cx) {
  return ask(cx,
             msg::lines({msg::surveyQuestion[0], msg::surveyQuestion[1], msg::surveyQuestion[2],
                         msg::surveyQuestion[3], msg::surveyQuestion[4], msg::surveyQuestion[5]}),
             screen::Buttons::YesNo, title::confirm) == screen::vbYes;
}

}  // namespace store
