/*
 * Derives minutes, durations and money amounts from the texts of the history entry, writes them
 * back as texts and paints the matching grid cells. Durations pass through checkTimeSpan and
 * amounts through floorProductOver60, so entered and computed values follow the same arithmetic.
 * The work time has to be in the entry before the labour cost is computed, because the cost is
 * worked out from that text. Failure to compute an elapsed or work time is signalled through
 * timeValue, while refused labour amounts are reported by a message and a false result.
 */
#include "store/time_computations.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/shared_messages.h"
#include "store/text_routines.h"

namespace store {
namespace {

namespace f = historyField;

// The text cut into its characters (UTF-8 sequences), as the duration rule counts characters.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells the length of the sequence; a stray continuation byte counts as one
    // character, so n is at least 1 and the loop moves on.
    std::size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n = std::min(n, text.size() - i);
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

double valueOf(const std::vector<std::string_view>& chars, std::size_t first, std::size_t count) {
  std::string part;
  for (std::size_t i = first; i < first + count && i < chars.size(); ++i) part += chars[i];
  return platform::val(part);
}

// The joining blank stays even when both fields are empty, so such a text is not empty; it fails
// the 16-character test in elapsedComputable instead.
std::string dateTimeOf(const HistoryEntry& e, int dateField, int timeField) {
  return cutAtNulAndTrim(e[dateField]) + " " + cutAtNulAndTrim(e[timeField]);
}

// The elapsed time between two date-time texts when the system computes one: both exactly
// "yyyy/mm/dd hh:mm", both real date-times, and more than one minute apart.
bool elapsedComputable(std::string_view start, std::string_view end) {
  if (characters(start).size() != 16 || characters(end).size() != 16) return false;
  const auto a = platform::parseDateTime(start);
  const auto b = platform::parseDateTime(end);
  return a && b && platform::diffMinutes(*a, *b) > 1;
}

// Assigned from a string object: GCC 12 warns falsely (-Wrestrict) on a literal assigned here.
const std::string kZero = "0";

bool isWhole(double v) {
  // Below 2^53 a whole double converts to long long without loss, which the integer path of
  // floorProductOver60 relies on.
  return std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9007199254740992.0;  // 2^53
}

long long clampToLong(long double v) {
  // The limits are tested before the cast, since converting a value outside the range of long long
  // is undefined.
  if (v >= static_cast<long double>(std::numeric_limits<long long>::max()))
    return std::numeric_limits<long long>::max();
  if (v <= static_cast<long double>(std::numeric_limits<long long>::min()))
    return std::numeric_limits<long long>::min();
  return static_cast<long long>(v);
}

}  // namespace

double rateValue(std::string_view text) {
  std::string digits;
  // The separators go first so that the number is read whole: "10,000" becomes "10000".
  for (char c : text)
    if (c != ',') digits += c;
  return platform::val(digits);
}

long long floorProductOver60(double a, double b, double c) {
  const long double product = static_cast<long double>(a) * b * c;
  // Three factors just under 2^53 could multiply to more than __int128 holds (about 1.7e38), so
  // the product must also stay under 1e36.
  if (isWhole(a) && isWhole(b) && isWhole(c) && std::fabs(product) < 1e36L) {
    const __int128 p = static_cast<__int128>(static_cast<long long>(a)) * static_cast<long long>(b) *
                       static_cast<long long>(c);
    __int128 q = p / 60;
    // Integer division truncates towards zero: -90 / 60 gives -1, and the step down makes it -2,
    // the floor of -1.5.
    if (p % 60 != 0 && p < 0) --q;  // toward minus infinity
    return clampToLong(static_cast<long double>(q));
  }
  // Fractional rates or minutes: no exact integer form; the product is taken before the quotient.
  return clampToLong(std::floor(product / 60.0L));
}

double checkTimeSpan(const Context& cx, std::string_view text) {
  const std::vector<std::string_view> chars = characters(text);
  const std::size_t length = chars.size();
  // Characters are counted, not bytes; "1000:00" has seven and still passes.
  if (length > 7) {
    ask(cx, msg::timeSpanTooLong(), screen::Buttons::OK, title::confirm);
    return 0;
  }
  // Hours and minutes as the panels write them: split at the colon, whatever the widths
  // ("2:5" is 125, "12:5" 725), where counting characters from the end would misread them.
  if (const std::size_t colon = text.find(':'); colon != std::string_view::npos)
    return platform::val(text.substr(0, colon)) * 60 + platform::val(text.substr(colon + 1));
  if (length == 1 || length == 2) return platform::val(text);
  if (length < 4) return 0;
  // The third character from the end is skipped as a separator, whatever it is: "12.30" gives 12 *
  // 60 + 30 = 750, and "1230" gives 1 * 60 + 30 = 90.
  const double mm = valueOf(chars, length - 2, 2);
  return valueOf(chars, 0, length - 3) * 60 + mm;
}

ElapsedTime formatElapsedTime(std::string_view start, std::string_view end) {
  ElapsedTime out;
  long long minutes = 0;
  if (start != end) {
    const auto a = platform::parseDateTime(start);
    const auto b = platform::parseDateTime(end);
    if (a && b) minutes = platform::diffMinutes(*a, *b);
  }
  // An end before the start, equal texts and unreadable texts all end here with an empty text,
  // which the callers take as not computed.
  if (minutes <= 0) {
    out.minutesText = kZero;
    return out;
  }
  out.minutes = minutes;
  // Hours and minutes are packed into one decimal number for the pattern: 90 minutes become 1 *
  // 100 + 30 = 130, shown as "01:30".
  out.text = platform::durationText(minutes / 60 * 100 + minutes % 60);
  out.minutesText = std::to_string(minutes);
  return out;
}

void calcStopMinutes(const Context& cx, screen::Grid& msFlexGrid2) {
  HistoryEntry& e = cx.state.historyEntry;
  e[f::stopMinutes] = kZero;
  const std::string start = dateTimeOf(e, f::occurrenceDate, f::occurrenceTime);
  const std::string end = dateTimeOf(e, f::completionDate, f::completionTime);
  const ElapsedTime elapsed = elapsedComputable(start, end) ? formatElapsedTime(start, end) : ElapsedTime{};
  if (!elapsed.text.empty()) {
    e[f::elapsedTime] = elapsed.text;
    e[f::stopMinutes] = elapsed.minutesText;
  } else {
    e[f::elapsedTime].clear();
    cx.state.timeValue = 16;
  }
  const std::string stopTime = cutAtNulAndTrim(e[f::stopTime]);
  // This runs last so that an entered stop time replaces the computed minutes, also when no
  // elapsed time could be found and timeValue is already 16. With 02:00 elapsed and a stop time of
  // "1:30", the field ends at 90.
  if (!stopTime.empty()) e[f::stopMinutes] = platform::numberText(checkTimeSpan(cx, stopTime));
  msFlexGrid2.setTextMatrix(0, 1, e[f::elapsedTime]);
}

void calcWorkMinutes(const Context& cx, screen::Grid& sf5Grid7) {
  HistoryEntry& e = cx.state.historyEntry;
  const std::string start = dateTimeOf(e, f::workStartDate, f::workStartTime);
  const std::string end = dateTimeOf(e, f::workEndDate, f::workEndTime);
  const ElapsedTime elapsed = elapsedComputable(start, end) ? formatElapsedTime(start, end) : ElapsedTime{};
  if (!elapsed.text.empty()) {
    // Stored before the call below, because calcLabourCost reads the work time back from the entry
    // and derives the minutes from it again.
    e[f::workTime] = elapsed.text;
    e[f::workMinutes] = elapsed.minutesText;
    calcLabourCost(cx, sf5Grid7);
    return;
  }
  e[f::workTime].clear();
  e[f::workMinutes].clear();
  e[f::labourCost].clear();
  cx.state.timeValue = 17;
}

bool calcLabourCost(const Context& cx, screen::Grid& sf5Grid7) {
  HistoryEntry& e = cx.state.historyEntry;
  const std::string workTime = cutAtNulAndTrim(e[f::workTime]);
  if (workTime.empty()) {
    e[f::labourCost] = kZero;
    sf5Grid7.setTextMatrix(2, 1, "");
    sf5Grid7.setTextMatrix(3, 1, "");
    return true;
  }
  // The minutes are taken from the text each time, so they cannot lag behind a changed work time.
  // For "1:30", a rate of 2000 and 2 workers, the cost is 2000 * 90 * 2 / 60 = 6000.
  e[f::workMinutes] = platform::numberText(checkTimeSpan(cx, workTime));
  const double minutes = platform::val(e[f::workMinutes]);
  const double rate = platform::val(e[f::labourRatePerHour]);
  const double workers = platform::val(e[f::workerCount]);
  sf5Grid7.setTextMatrix(2, 1, e[f::workTime]);
  // Kept apart from a missing cost: a zero factor leaves the cell empty without a message, even
  // when another factor is beyond the limit.
  const bool nothingToPay = minutes == 0 || rate == 0 || workers == 0;
  const std::optional<long long> cost = labourCostOf(rate, minutes, workers);
  if (nothingToPay || !cost) {
    e[f::labourCost] = kZero;
    sf5Grid7.setTextMatrix(3, 1, "");
    if (nothingToPay) return true;
    ask(cx, msg::labourAmountTooLarge(), screen::Buttons::OK, title::confirm);
    return false;
  }
  e[f::labourCost] = platform::numberText(static_cast<double>(*cost));
  sf5Grid7.setTextMatrix(3, 1, platform::amountText(*cost));
  return true;
}

std::optional<long long> labourCostOf(double rate, double minutes, double workers) {
  const long double limit = static_cast<long double>(kMaxLabourAmount);
  for (double v : {rate, minutes, workers})
    if (!std::isfinite(v) || std::fabs(static_cast<long double>(v)) > limit) return std::nullopt;
  const long double quotient = static_cast<long double>(rate) * minutes * workers / 60.0L;
  // A coarse test that keeps huge values away from the exact step. The slack of 1 is for the
  // floor: a quotient half a unit above the limit still floors to the limit and is accepted, while
  // the test on the finished cost settles the border exactly.
  if (std::fabs(quotient) > limit + 1) return std::nullopt;
  const long long cost = floorProductOver60(rate, minutes, workers);
  if (cost > kMaxLabourAmount || cost < -kMaxLabourAmount) return std::nullopt;
  return cost;
}

bool storeLabourRate(const Context& cx, std::string_view value, screen::Grid& sf5Grid7) {
  HistoryEntry& e = cx.state.historyEntry;
  const std::string rate = trimBlanks(value);
  const std::string workTime = cutAtNulAndTrim(e[f::workTime]);
  const double minutes = workTime.empty() ? 0 : checkTimeSpan(cx, workTime);
  // The cost is tried out before anything is written, so a refusal leaves the entry, the grid and
  // modifiedFlag as they were.
  if (!labourCostOf(platform::val(rate), minutes, platform::val(e[f::workerCount]))) {
    ask(cx, msg::labourAmountTooLarge(), screen::Buttons::OK, title::confirm);
    return false;
  }
  e[f::labourRatePerHour] = rate;
  sf5Grid7.setTextMatrix(cx.state.clickedRow, 1, platform::amountFieldText(rate));
  cx.state.modifiedFlag = 1;
  calcLabourCost(cx, sf5Grid7);
  return true;
}

bool storeLabourCost(const Context& cx, std::string_view value, screen::Grid& sf5Grid7) {
  HistoryEntry& e = cx.state.historyEntry;
  const std::string cost = trimBlanks(value);
  // With 60 minutes and one worker the formula gives the cost itself (5000 * 60 * 1 / 60 = 5000),
  // so the same limit check serves here.
  if (!labourCostOf(platform::val(cost), 60, 1)) {
    ask(cx, msg::labourAmountTooLarge(), screen::Buttons::OK, title::confirm);
    return false;
  }
  // The entered cost stands only until calcLabourCost next runs, which overwrites it from the
  // rate, minutes and workers.
  e[f::labourCost] = cost;
  sf5Grid7.setTextMatrix(3, 1, platform::amountFieldText(cost));
  cx.state.modifiedFlag = 1;
  return true;
}

void calcLossAmounts(const Context& cx, screen::Grid& msFlexGrid2) {
  HistoryEntry& e = cx.state.historyEntry;
  const double minutes = checkTimeSpan(cx, cutAtNulAndTrim(e[f::stopTime]));
  e[f::stopMinutes] = platform::numberText(minutes);
  if (minutes == 0) {
    // With both amounts zero or empty there is nothing to lose, so the user is not asked.
    if (platform::val(e[f::opportunityLossAmount]) == 0 && platform::val(e[f::actualLossAmount]) == 0) return;
    // An answer other than Yes keeps both amounts, although the stop minutes have already been set
    // to 0.
    if (ask(cx, msg::lossWithoutStopTimeQuestion(), screen::Buttons::YesNo, title::confirm) ==
        screen::vbYes) {
      e[f::opportunityLossAmount].clear();
      e[f::actualLossAmount].clear();
      msFlexGrid2.setTextMatrix(1, 1, "");
      msFlexGrid2.setTextMatrix(2, 1, "");
    }
    return;
  }
  const struct {
    int rateField, amountField, row;
  } pairs[] = {{f::opportunityLossPerHour, f::opportunityLossAmount, 1},
               {f::actualLossPerHour, f::actualLossAmount, 2}};
  for (const auto& p : pairs) {
    const double rate = rateValue(cutAtNulAndTrim(e[p.rateField]));
    // A missing rate empties only its own amount; the other pair is still computed.
    if (rate == 0) {
      e[p.amountField].clear();
      msFlexGrid2.setTextMatrix(p.row, 1, "");
      continue;
    }
    const long long amount = floorProductOver60(rate, minutes);
    e[p.amountField] = platform::numberText(static_cast<double>(amount));
    // An amount that floors to zero shows an empty cell though the field is still written: a rate
    // of 1 over 30 minutes gives 30 / 60, floored to 0. A rate of "10,000" over 90 minutes gives
    // 15000.
    msFlexGrid2.setTextMatrix(p.row, 1, amount != 0 ? platform::amountText(amount) : "");
  }
}

}  // namespace store
