/*
 * Builds the edition text from the version constant and the compile date, so its year and month
 * move only when this code is recompiled.
 */
#include "menu/edition.h"

#include <cstdio>
#include <cstring>

namespace menu {

std::string editionText() {
  // __DATE__ is "Mmm dd yyyy".
  static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* date = __DATE__;
  int month = 1;
  for (int m = 0; m < 12; ++m)
    if (std::strncmp(date, kMonths + 3 * m, 3) == 0) month = m + 1;
  char text[40];
  // With "Apr  7 2026", date + 7 is "2026" and month 4 prints as "04".
  std::snprintf(text, sizeof text, "ORVA Ver %s (%.4s.%02d)", kVersion, date + 7, month);
  return text;
}

}  // namespace menu
