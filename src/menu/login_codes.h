#pragma once
// The acceptance rules of the menu's two code boxes. Neither code is stored anywhere: both follow
// from today's date, so an administrator can tell them to a user and they expire by themselves.
//   login code:          today's date as yymmdd (2026/04/07 -> "260407")
//   administrator code:  today's day and month as ddmm (2026/04/07 -> "0704")
#include <string>
#include <string_view>

#include "platform/datetime.h"

namespace menu {

bool isValidLoginCode(std::string_view code, const platform::DateTime& today);
bool isValidAdminCode(std::string_view code, const platform::DateTime& today);

// The 29-character password line of the hidden row of the administrator area: a two-letter
// label, two blanks, today's login code, ten blanks, a six-letter code and three blanks.
std::string passwordLine(const platform::DateTime& today);

}  // namespace menu
