#pragma once
// The survey of one machine's maintenance history: works, breakdowns and short stops, MTTR,
// MTBF and operating rate, and the month marks of its inspection calendar.
#include <optional>
#include <string>
#include <string_view>

#include "store/context.h"
#include "store/ledger_calendar.h"
#include "store/record_files.h"

namespace store {

// Inputs: machineNoArg, mtbfStartTime, calendarStartDate, currentLedgerNo, calendarMonths.
// Results: workCountText, failureCountText, shortStopCountText, resultText (MTTR, minutes),
// keyWord (MTBF, hours), operatingRateText, statTotals, monthMarks and, in memory only, the
// marks of ledgerRecord (row 6 blanked first, "●" in rows 1..5, the row-6 work item).
// Opens the history and ledger files; reads the history in its own buffers, so historyEntry,
// historyRecord and workCommentText keep the page being shown. Without a ledger record for
// currentLedgerNo nothing is marked. platform::FileError when the history cannot be read.
void investigateEquipment(const Context& cx);

// A year-month setting "yyyy/mm" (only its first 7 characters count, as its readers take them):
// the year 1900..9999 and the month 1..12, or nothing when it is empty or malformed.
std::optional<YearMonth> parseYearMonthSetting(std::string_view text);

// The start of a machine's survey. mtbfStart is the trimmed MTBF start setting, already known to
// be a year-month. With fromInstallYear, an installation year (first 4 characters of the trimmed
// installation year-month) in 1900..2050 that lies after the MTBF start moves the start to the
// first minute of that year.
struct SurveyStart {
  enum class Notice { None, InstallYearEmpty, InstallYearOdd };
  std::string mtbfStartTime;  // "yyyy/mm/01 00:00" or "yyyy/01/01 00:00"
  Notice notice = Notice::None;
};
SurveyStart surveyStartOf(std::string_view mtbfStart, std::string_view installYearMonth,
                          bool fromInstallYear);

// Before a survey from an entry screen: calendarStartDate and mtbfStartTime from the settings and
// the machine's installation year-month (with mtbfBasis 0 a later installation year moves the
// start), after the notice about an empty or odd year. False, after a message, when the MTBF or
// calendar start setting is not a year-month: a survey from a wrong start gives wrong figures.
bool prepareSurveyStart(const Context& cx, std::string_view installYearMonth);

// investigateEquipment for an entry screen: a history that cannot be read is told through the
// file-error handler. False when the survey did not complete.
bool investigateEquipmentOrReport(const Context& cx);

// The question that offers to register a survey's results and calendar marks; true on Yes.
bool askSurveyRegistration(const Context& cx);

// The survey's registration from an entry screen: ledger record n is read again under the update
// lock, and the survey's results and calendar (from surveyed) are written onto it as it is now,
// only while it holds machine machineNo (the one looked up) and the machine, the results and the
// calendar that asRead (the record as the survey read it) holds; what another PC changed in its other fields
// stays. ChangedMeanwhile, nothing written, when another PC changed the results or the calendar, or a sort, a
// delete or a rebuild put another record (or none) at n. FileError on failure.
Correction registerSurveyResults(ProgramState& s, long long n, std::string_view machineNo,
                                 const LedgerRecord& asRead, const LedgerRecord& surveyed);

// One breakdown's work time into the MTTR minute sum (rounded half to even at each step).
void addRepairMinutes(const Context& cx, std::string_view workTime, long long& minuteSum);

// One interval from the previous breakdown's end to this occurrence into the MTBF hour sum;
// the previous end then becomes this breakdown's completion (or its occurrence). An interval
// whose date-times cannot be read is not counted.
void addMtbfInterval(std::string& previousEnd, std::string occurrence, std::string_view completion,
                     long long& hourSum, long long& intervals);

// num / den rounded to the nearest whole number, exact halves to the even neighbour (den > 0).
long long roundedQuotient(long long num, long long den);

}  // namespace store
