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
#include "store/equipment_survey.h"
#include "store/text_routines.h"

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

// The year-month setting and the survey's start rule live with the survey in the store.
using YearMonth = store::YearMonth;
using store::parseYearMonthSetting;
using store::SurveyStart;
using store::surveyStartOf;

// Month m (1 = the start month) of a year and month in a calendar starting at start.
int calendarMonthIndex(YearMonth start, int year, int month);
// The calendar's last month (month 240).
YearMonth calendarLastMonth(YearMonth start);

// Lines of one message box joined by "\r".
std::string joinLines(std::span<const std::string_view> lines);

// The first n characters of a UTF-8 text.
using store::firstChars;

}  // namespace history
