#include "history/equipment_link_rules.h"

#include <cstdio>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/text_routines.h"

namespace history {

namespace {

bool digitsAt(std::string_view text, std::size_t from, std::size_t count) {
  if (text.size() < from + count) return false;
  for (std::size_t i = from; i < from + count; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

}  // namespace

CodeLabels hyphenateCodes(const CodeLabels& labels) {
  CodeLabels out;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) out[i] = store::cutAtNulAndTrim(labels[i]);
  while (filled < out.size() && !out[filled].empty()) ++filled;
  for (std::size_t i = 0; i + 1 < filled; ++i) out[i] += "-";
  return out;
}

std::string composeMachineNo(const CodeLabels& labels) {
  std::string out;
  for (const std::string& l : labels) out += store::cutAtNulAndTrim(l);
  return out;
}

bool fitsMachineNoField(std::string_view machineNo) {
  return platform::cp932Length(machineNo) <= kMachineNoBytes;
}

std::optional<YearMonth> parseYearMonthSetting(std::string_view text) {
  const std::string t = store::cutAtNulAndTrim(text);
  if (!digitsAt(t, 0, 4) || t.size() < 7 || t[4] != '/' || !digitsAt(t, 5, 2)) return std::nullopt;
  YearMonth ym{std::stoi(t.substr(0, 4)), std::stoi(t.substr(5, 2))};
  if (ym.year < 1900 || ym.month < 1 || ym.month > 12) return std::nullopt;
  return ym;
}

SurveyStart surveyStartOf(std::string_view mtbfStart, std::string_view installYearMonth,
                          bool fromInstallYear) {
  SurveyStart start;
  const std::string mtbf = store::cutAtNulAndTrim(mtbfStart);
  start.mtbfStartTime = mtbf.substr(0, 7) + "/01 00:00";
  if (!fromInstallYear) return start;
  const std::string year = firstChars(store::cutAtNulAndTrim(installYearMonth), 4);
  if (year.empty()) {
    start.notice = SurveyStart::Notice::InstallYearEmpty;
    return start;
  }
  const double y = platform::val(year);
  if (y < 1900 || y > 2050) {
    start.notice = SurveyStart::Notice::InstallYearOdd;
    return start;
  }
  const auto base = parseYearMonthSetting(mtbf);
  const int installYear = static_cast<int>(y);
  // The first minute of the installation year, when it is later than the MTBF start.
  if (base && installYear > base->year) start.mtbfStartTime = std::to_string(installYear) + "/01/01 00:00";
  return start;
}

int calendarMonthIndex(YearMonth start, int year, int month) {
  return (year - start.year) * 12 + (month - start.month) + 1;
}

YearMonth calendarLastMonth(YearMonth start) {
  if (start.month == 1) return {start.year + 19, 12};
  return {start.year + 20, start.month - 1};
}

std::string joinLines(std::span<const std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    if (!out.empty()) out += '\r';
    out += l;
  }
  return out;
}

std::string firstChars(std::string_view utf8, int n) {
  std::size_t i = 0;
  for (int count = 0; i < utf8.size() && count < n; ++count) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace history
