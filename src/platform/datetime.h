#pragma once
// Dates, times, their differences and the number formats of the system.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct DateTime {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  auto operator<=>(const DateTime&) const = default;
};

// Day number of a date (days since 1899/12/30, as the original's date serials).
long long daySerial(int year, int month, int day);
DateTime fromDaySerial(long long serial);
bool isValidDate(int year, int month, int day);
DateTime addDays(const DateTime& t, long long days);
// Adds months; a day past the end of the target month becomes its last day.
DateTime addMonths(const DateTime& t, int months);

// The clock, injectable so that tests fix "now".
class Clock {
 public:
  virtual ~Clock() = default;
  virtual DateTime now() const = 0;
};
class SystemClock : public Clock {
 public:
  DateTime now() const override;
};
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime t) : t_(t) {}
  DateTime now() const override { return t_; }
  void set(DateTime t) { t_ = t; }
  void advanceSeconds(long long s);

 private:
  DateTime t_;
};

std::string formatDate(const DateTime& t);        // "yyyy/mm/dd"
std::string formatYearMonth(const DateTime& t);   // "yyyy/mm"
std::string formatHourMinute(const DateTime& t);  // "hh:mm"
std::string formatHms(const DateTime& t);         // "hhmmss"

// "yyyy/mm/dd hh:mm" (also "yyyy/m/d h:mm"), with a real validity check.
std::optional<DateTime> parseDateTime(std::string_view text);
// "yyyy/mm/dd" (also "yyyy/m/d").
std::optional<DateTime> parseDate(std::string_view text);

// Differences b - a that count the boundaries crossed.
long long diffSeconds(const DateTime& a, const DateTime& b);
long long diffMinutes(const DateTime& a, const DateTime& b);  // both cut to the minute
long long diffHours(const DateTime& a, const DateTime& b);    // both cut to the hour
long long diffDays(const DateTime& a, const DateTime& b);     // dates only
long long diffMonths(const DateTime& a, const DateTime& b);   // year*12+month, days ignored

// hours*100+minutes as "0#:##": at least two hour digits ("07:05", "123:45", "-01:30").
std::string durationText(long long hoursTimes100PlusMinutes);
// "###,###,###" and "##,###,###": thousands separated, empty for 0.
std::string amountText(long long value);
// "## ％": the number, a half-width blank and a full-width percent sign; empty for 0.
std::string percentText(long long value);

}  // namespace platform
