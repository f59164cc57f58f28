#include "platform/numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/datetime.h"

namespace platform {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

long long clampToLong(double value) {
  if (std::isnan(value)) return 0;
  // 2^63 is exactly representable; anything at or beyond it saturates.
  if (value >= 9223372036854775808.0) return std::numeric_limits<long long>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<long long>::min();
  return static_cast<long long>(value);
}

}  // namespace

double val(std::string_view text) {
  // Gather the number's characters, skipping blanks anywhere as the original's Val does
  // ("1 2" is 12), then convert in one go so that the result is the nearest double.
  std::string number;
  std::size_t i = 0;
  auto skipBlanks = [&] {
    while (i < text.size() && isBlank(text[i])) ++i;
  };
  skipBlanks();
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool digits = false, point = false;
  for (;; ++i) {
    skipBlanks();
    if (i >= text.size()) break;
    char c = text[i];
    if (isDigit(c)) {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  // An exponent ("1e3", "1D3") counts only when digits follow it.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    std::size_t save = i;
    std::string exponent = "e";
    ++i;
    skipBlanks();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) exponent += text[i++];
    bool expDigits = false;
    for (;; ++i) {
      skipBlanks();
      if (i >= text.size() || !isDigit(text[i])) break;
      exponent += text[i];
      expDigits = true;
    }
    if (expDigits)
      number += exponent;
    else
      i = save;
  }
  double value = 0.0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too large for a double: the largest one of that sign; too small: zero.
    bool negative = number[0] == '-';
    std::size_t e = number.find('e');
    bool tiny = e != std::string::npos && number.find('-', e) != std::string::npos;
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -DBL_MAX : DBL_MAX;
  }
  return value;
}

std::string numberText(double value) {
  if (std::isnan(value)) return " 0";
  if (value == 0.0) value = 0.0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15G", value);
  std::string text = buffer;
  // The original writes no zero before the decimal point: " .5", "-.25".
  if (text.rfind("0.", 0) == 0)
    text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0)
    text.erase(1, 1);
  if (text[0] != '-') text.insert(0, 1, ' ');
  return text;
}

long long roundHalfEven(double value) {
  // nearbyint rounds in the current mode, which is to nearest with halves to even.
  return clampToLong(std::nearbyint(value));
}

int truncateToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::optional<long long> wholeNumberIn(std::string_view text, long long lo, long long hi) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\0'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // 18 digits always fit a long long.
  if (text.empty() || text.size() > 18) return std::nullopt;
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < lo || value > hi) return std::nullopt;
  return value;
}

long long floorToLong(double value) {
  return clampToLong(std::floor(value));
}

std::string amountFieldText(std::string_view field) {
  return amountText(roundHalfEven(val(field)));
}

std::optional<std::string> plainAmountDigits(std::string_view keyed) {
  std::string digits;
  for (char c : keyed) {
    if (c == ',') continue;
    if (c < '0' || c > '9') return std::nullopt;
    digits += c;
  }
  return digits;
}

}  // namespace platform
