/*
 * Derives both codes afresh from the date passed in and compares them exactly, so the caller has
 * to trim blanks first.
 */
#include "menu/login_codes.h"

#include <cstdio>

namespace menu {
namespace {

std::string twoDigits(int n) {
  char text[8];
  // The remainder keeps two digits: 2026 gives "26" and 7 gives "07".
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

bool isValidLoginCode(std::string_view code, const platform::DateTime& today) {
  return code == twoDigits(today.year) + twoDigits(today.month) + twoDigits(today.day);
}

bool isValidAdminCode(std::string_view code, const platform::DateTime& today) {
  return code == twoDigits(today.day) + twoDigits(today.month);
}

std::string passwordLine(const platform::DateTime& today) {
  return "PW  " + twoDigits(today.year) + twoDigits(today.month) + twoDigits(today.day) +
         std::string(10, ' ') + "ORVAPW" + std::string(3, ' ');
}

}  // namespace menu
