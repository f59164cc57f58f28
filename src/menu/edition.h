#pragma once
// The edition text of this build: product name, version and build year-month.
#include <string>

namespace menu {

inline constexpr const char* kVersion = "1.0";

// "ORVA Ver 1.0 (2026.12)": the year-month is the one the program was built in.
std::string editionText();

}  // namespace menu
