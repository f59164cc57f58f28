#pragma once
// The two work items every installation has: the screens' colour schemes, the report kinds and the
// survey's counts are chosen by them.
#include <string_view>

namespace store {

inline constexpr std::string_view kBreakdownRepair = "故障修理";
inline constexpr std::string_view kShortStop = "ちょこ停";

}  // namespace store
