/*
 * Turns text into date and clock parts and back, with no state kept between calls. The two split
 * functions cut text at its separator and check each part's digits, but leave the calendar alone.
 * The choice check takes separate year, month and day texts, tests them against the calendar, and
 * returns either a joined value or a message. All three rely on -1 as the mark of an unreadable
 * part.
 */
#include "history/date_time_entry.h"

#include <vector>

#include "platform/datetime.h"
#include "store/text_routines.h"

namespace history {
namespace {

bool allDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Whole numbers only: a part that is not 1..maxDigits ASCII digits gives -1.
int partValue(std::string_view s, std::size_t maxDigits) {
  // The length limit also keeps the sum below within int: callers allow 4 digits at most, so 9999
  // is the largest result.
  if (!allDigits(s) || s.size() > maxDigits) return -1;
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Empty pieces are kept, so "2024//05" gives three parts and the empty one is later refused by
// allDigits.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t from = 0;;) {
    const std::size_t at = text.find(separator, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

std::string twoDigitText(int n) {
  return (n >= 0 && n < 10 ? "0" : "") + std::to_string(n);
}

std::optional<DateParts> splitDateText(std::string_view text) {
  const std::string trimmed = store::trimBlanks(text);  // the parts look into it
  const std::vector<std::string_view> parts = splitAt(trimmed, '/');
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  const int year = partValue(parts[0], 4), month = partValue(parts[1], 2);
  const int day = parts.size() == 3 ? partValue(parts[2], 2) : 0;
  // partValue also takes shorter years, hence the separate length test. Month and day ranges are
  // not checked: "2024/13" comes back as "2024" and "13".
  if (parts[0].size() != 4 || year < 0 || month < 0 || day < 0) return std::nullopt;
  return DateParts{std::string(parts[0]), twoDigitText(month), parts.size() == 3 ? twoDigitText(day) : ""};
}

std::optional<ClockParts> splitTimeText(std::string_view text) {
  const std::string trimmed = store::trimBlanks(text);  // the parts look into it
  const std::vector<std::string_view> parts = splitAt(trimmed, ':');
  if (parts.size() != 2) return std::nullopt;
  const int hours = partValue(parts[0], 4), minutes = partValue(parts[1], 2);
  if (hours < 0 || minutes < 0 || minutes > 59) return std::nullopt;
  return ClockParts{twoDigitText(hours), twoDigitText(minutes)};
}

DateChoice checkDateChoice(std::string_view yearText, std::string_view monthText, std::string_view dayText,
                           bool withDay) {
  using V = DateChoice::Verdict;
  const std::string y = store::trimBlanks(yearText), m = store::trimBlanks(monthText);
  const std::string d = withDay ? store::trimBlanks(dayText) : "";
  if (y.empty() || m.empty() || (withDay && d.empty()))
    return {V::incomplete, "",
            std::string(withDay ? datetimeText::dateIncomplete : datetimeText::yearMonthIncomplete)};
  const int year = y.size() == 4 ? partValue(y, 4) : -1;
  const int month = partValue(m, 2);
  // A year-month is checked as its first day, so one calendar test serves both forms.
  const int day = withDay ? partValue(d, 2) : 1;
  // The two refusals every user knows come first, with their own words.
  if (withDay && day == 31 && (month == 4 || month == 6 || month == 9 || month == 11))
    return {V::day31, "", m + std::string(datetimeText::day31)};
  if (withDay && month == 2 && day >= 30)
    return {V::dayOfFebruary, "", m + std::string(datetimeText::dayOfFebruary)};
  // Unreadable parts, held as -1, stop here before the calendar test.
  if (year < 1 || month < 1 || day < 1 || !platform::isValidDate(year, month, day)) {
    // The text ends just before the unit that the fixed message begins with: "2023年2月29" is
    // followed by "日は…", "2024年13" by "月は…".
    const std::string named = y + "年" + m + (withDay ? "月" + d : "");
    return {V::notARealDate, "",
            named + std::string(withDay ? datetimeText::notARealDay : datetimeText::notARealMonth)};
  }
  std::string value = y + "/" + twoDigitText(month);
  if (withDay) value += "/" + twoDigitText(day);
  return {V::accepted, value, ""};
}

}  // namespace history
