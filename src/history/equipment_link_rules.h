#pragma once
// The rules of the history screen's equipment link that do not depend on controls: the machine
// number composed from the code labels, the start of a machine's survey, the month of a record in
// the inspection calendar and the report numbers of the per-machine history copies.
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace history {

// The five code labels in the order of composition (factory, process, device, machine, job type).
using CodeLabels = std::array<std::string, 5>;

// The hyphen button: every filled label that a later filled label follows gets "-" appended, as
// far as the labels are filled without a gap from the first. Labels are taken trimmed.
CodeLabels hyphenateCodes(const CodeLabels& labels);
// The trimmed labels joined without separator.
std::string composeMachineNo(const CodeLabels& labels);
// What the machine-number field of a record holds, in bytes of the record's code page.
inline constexpr std::size_t kMachineNoBytes = 28;
bool fitsMachineNoField(std::string_view machineNo);

// A year-month setting "yyyy/mm" (only its first 7 characters count, as its readers take them):
// the year 1900..9999 and the month 1..12, or nothing when it is empty or malformed.
struct YearMonth {
  int year = 0;
  int month = 0;
};
std::optional<YearMonth> parseYearMonthSetting(std::string_view text);

// The start of a machine's survey. mtbfStart is the trimmed MTBF start setting, already known to
// be a year-month. With fromInstallYear, an installation year (first 4 characters of the trimmed
// installation year-month) in 1900..2050 that lies after the MTBF start moves the start to the
// first minute of that year.
struct SurveyStart {
  enum class Notice { None, InstallYearEmpty, InstallYearOdd };
  std::string mtbfStartTime;  // "yyyy/mm/01 00:00" or "yyyy/01 00:00"
  Notice notice = Notice::None;
};
SurveyStart surveyStartOf(std::string_view mtbfStart, std::string_view installYearMonth,
                          bool fromInstallYear);

// Month m (1 = the start month) of a year and month in a calendar starting at start.
int calendarMonthIndex(YearMonth start, int year, int month);
// The calendar's last month (month 240).
YearMonth calendarLastMonth(YearMonth start);

// Lines of one message box joined by "\r".
std::string joinLines(std::span<const std::string_view> lines);

// The first n characters of a UTF-8 text.
std::string firstChars(std::string_view utf8, int n);

}  // namespace history
