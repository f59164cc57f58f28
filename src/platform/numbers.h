#pragma once
// The number conversions the system applies to every numeric text.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The leading number of a text: blanks skipped, an optional sign, digits with at most one
// decimal point; stops at the first other character. Empty or non-numeric text is 0;
// "1,500" is 1. Blanks and tabs inside the digits are skipped too ("1 2" is 12), and an
// exponent followed by digits counts ("1e3" is 1000). Too large for a double: +-DBL_MAX.
double val(std::string_view text);

// A number as text with one leading blank when it is not negative (" 90", "-5", " 1.5");
// whole values without a decimal point, others with up to 15 significant digits and, as the
// original writes them, no zero before the point (" .5", "-.25"); 1E+15 and beyond in exponent form.
std::string numberText(double value);

// A stored amount as the screens show it: its number rounded half to even, "###,###,###";
// empty for 0 (and for a text that holds no number).
std::string amountFieldText(std::string_view field);
// The digits of an amount keyed with or without thousands separators ("1,500" -> "1500", "" ->
// ""); nullopt when the text holds anything else, such as letters, a sign or a decimal point.
std::optional<std::string> plainAmountDigits(std::string_view keyed);

// Nearest whole number, exact halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -2.5 -> -2).
long long roundHalfEven(double value);

// Largest whole number not above the value.
long long floorToLong(double value);

// The whole part of a number (towards zero) saturated to int's range; NaN reads 0. A number read
// from a record or a setting ("9E99") never converts out of range.
int truncateToInt(double value);

// A stored whole number within lo..hi: digits with an optional leading minus, blanks, tabs and
// NULs around them. Anything else ("", "9E99", "1.5", "3,000", "-5" below lo) is nothing, so a
// damaged or hand-edited value is never read as another number.
std::optional<long long> wholeNumberIn(std::string_view text, long long lo, long long hi);

}  // namespace platform
