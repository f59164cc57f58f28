/*
 * Turns dates into serial day numbers and back, so that adding days, advancing the fixed clock and
 * most differences are plain integer arithmetic; month steps use a running month number instead.
 * The parsers let a date through only after isValidDate, while the arithmetic takes its fields
 * unchecked. All values are wall-clock times without a time zone, so every day counts 86400
 * seconds.
 */
#include "platform/datetime.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {
namespace {

// Days from 1970/01/01 of a proleptic Gregorian date (H. Hinnant's civil algorithms).
long long daysFromCivil(long long y, int m, int d) {
  // The year is counted from March, which puts the leap day last. 1970/01/01 becomes year 1969,
  // day 306 of it: era 4, day 135080 of the era, and 584388 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Rounds down for negative years too, so that yoe stays within 0..399.
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// 1899/12/30, day 0 of the serials, counted from 1970/01/01.
constexpr long long kSerialEpoch = -25569;

int daysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month indexes the table, so it must already be within 1..12; isValidDate tests that first.
  return month == 2 && leap ? 29 : kDays[month - 1];
}

long long secondsOf(const DateTime& t) {
  return daySerial(t.year, t.month, t.day) * 86400 + t.hour * 3600LL + t.minute * 60LL + t.second;
}

std::string twoDigits(long long n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02lld", n);
  return buffer;
}

// Reads 1..maxDigits decimal digits at pos.
bool readNumber(std::string_view text, std::size_t& pos, int maxDigits, int& out) {
  std::size_t start = pos;
  out = 0;
  while (pos < text.size() && pos - start < static_cast<std::size_t>(maxDigits) && text[pos] >= '0' &&
         text[pos] <= '9')
    out = out * 10 + (text[pos++] - '0');
  // A digit left over after maxDigits is a failure, not the start of the next field: "123" read
  // with two digits is refused. On failure pos may already have moved.
  return pos > start && (pos >= text.size() || text[pos] < '0' || text[pos] > '9');
}

bool expect(std::string_view text, std::size_t& pos, char c) {
  if (pos < text.size() && text[pos] == c) {
    ++pos;
    return true;
  }
  return false;
}

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool parseDatePart(std::string_view text, std::size_t& pos, DateTime& t) {
  // Callers start at pos 0, so pos == 4 demands a four-digit year, while month and day may have
  // one digit.
  return readNumber(text, pos, 4, t.year) && pos == 4 && expect(text, pos, '/') &&
         readNumber(text, pos, 2, t.month) && expect(text, pos, '/') && readNumber(text, pos, 2, t.day) &&
         isValidDate(t.year, t.month, t.day);
}

// Digits grouped by thousands with a sign; empty for 0.
std::string grouped(long long value) {
  if (value == 0) return "";
  // Negating as unsigned keeps the smallest long long from overflowing.
  unsigned long long magnitude =
      value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where a multiple of three digits remains: 1234567 gets one before index 1 and
    // index 4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

}  // namespace

long long daySerial(int year, int month, int day) {
  return daysFromCivil(year, month, day) - kSerialEpoch;
}

DateTime fromDaySerial(long long serial) {
  // Moves day 0 to 0000/03/01, the start of a 400-year era of 146097 days, undoing daysFromCivil
  // step by step.
  long long z = serial + kSerialEpoch + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. The last term matters on an era's final day:
  // 146096 gives 145999 / 365 = 399, where 146000 would give 400.
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  t.hour = t.minute = t.second = 0;
  return t;
}

bool isValidDate(int year, int month, int day) {
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

DateTime addDays(const DateTime& t, long long days) {
  // The serial carries the date only, so the time of day is copied over afterwards.
  DateTime r = fromDaySerial(daySerial(t.year, t.month, t.day) + days);
  r.hour = t.hour;
  r.minute = t.minute;
  r.second = t.second;
  return r;
}

DateTime addMonths(const DateTime& t, int months) {
  // Months are numbered through from year 0, January being 0: 2024/01/31 plus 1 is 24289, hence
  // year 2024, month 2, and the day is cut to 29. Going back one month then gives 01/29, not
  // 01/31.
  long long index = t.year * 12LL + (t.month - 1) + months;
  long long year = index >= 0 ? index / 12 : (index - 11) / 12;
  DateTime r = t;
  r.year = static_cast<int>(year);
  r.month = static_cast<int>(index - year * 12 + 1);
  int last = daysInMonth(r.year, r.month);
  if (r.day > last) r.day = last;
  return r;
}

DateTime SystemClock::now() const {
  std::time_t seconds = std::time(nullptr);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // no leap second
  return t;
}

void FixedClock::advanceSeconds(long long s) {
  long long total = secondsOf(t_) + s;
  // Rounds down, so that rest stays within 0..86399: a total of -1 is day -1 at 23:59:59.
  long long days = total >= 0 ? total / 86400 : (total - 86399) / 86400;
  long long rest = total - days * 86400;
  DateTime r = fromDaySerial(days);
  r.hour = static_cast<int>(rest / 3600);
  r.minute = static_cast<int>(rest / 60 % 60);
  r.second = static_cast<int>(rest % 60);
  t_ = r;
}

std::string formatDate(const DateTime& t) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d", t.year, t.month, t.day);
  return buffer;
}

std::string formatYearMonth(const DateTime& t) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d", t.year, t.month);
  return buffer;
}

std::string formatHourMinute(const DateTime& t) {
  return twoDigits(t.hour) + ":" + twoDigits(t.minute);
}

std::string formatHms(const DateTime& t) {
  return twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second);
}

std::optional<DateTime> parseDateTime(std::string_view text) {
  text = trimBlanks(text);
  DateTime t;
  std::size_t pos = 0;
  if (!parseDatePart(text, pos, t)) return std::nullopt;
  std::size_t blanks = pos;
  while (pos < text.size() && text[pos] == ' ') ++pos;
  // At least one blank must part date and time.
  if (pos == blanks) return std::nullopt;
  if (!readNumber(text, pos, 2, t.hour) || !expect(text, pos, ':') || !readNumber(text, pos, 2, t.minute))
    return std::nullopt;
  // Text after the minutes, seconds included, is refused; t.second keeps its default 0.
  if (pos != text.size() || t.hour > 23 || t.minute > 59) return std::nullopt;
  return t;
}

std::optional<DateTime> parseDate(std::string_view text) {
  text = trimBlanks(text);
  DateTime t;
  std::size_t pos = 0;
  if (!parseDatePart(text, pos, t) || pos != text.size()) return std::nullopt;
  t.hour = t.minute = t.second = 0;
  return t;
}

long long diffSeconds(const DateTime& a, const DateTime& b) {
  return secondsOf(b) - secondsOf(a);
}

long long diffMinutes(const DateTime& a, const DateTime& b) {
  // Taking the seconds off first makes the division exact, also before day 0. From 10:00:59 to
  // 10:01:00 is therefore 1 minute.
  auto minutes = [](const DateTime& t) { return (secondsOf(t) - t.second) / 60; };
  return minutes(b) - minutes(a);
}

long long diffHours(const DateTime& a, const DateTime& b) {
  auto hours = [](const DateTime& t) { return daySerial(t.year, t.month, t.day) * 24 + t.hour; };
  return hours(b) - hours(a);
}

long long diffDays(const DateTime& a, const DateTime& b) {
  return daySerial(b.year, b.month, b.day) - daySerial(a.year, a.month, a.day);
}

long long diffMonths(const DateTime& a, const DateTime& b) {
  // From 01/31 to 02/01 is 1 month, from 01/01 to 01/31 none.
  return (b.year * 12LL + b.month) - (a.year * 12LL + a.month);
}

std::string durationText(long long hoursTimes100PlusMinutes) {
  long long v = hoursTimes100PlusMinutes;
  // The sign is split off first, so that -130 prints as "-01:30"; minutes are not carried into
  // hours.
  unsigned long long magnitude =
      v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%s%02llu:%02llu", v < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return buffer;
}

std::string amountText(long long value) {
  return grouped(value);
}

std::string percentText(long long value) {
  if (value == 0) return "";
  return std::to_string(value) + " ％";
}

}  // namespace platform
