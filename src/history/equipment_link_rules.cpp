/*
 * Forms machine numbers from trimmed code labels, checks their length, and converts dates to
 * positions in a 240-month calendar.
 */
#include "history/equipment_link_rules.h"

#include <cstdio>

#include "platform/cp932.h"
#include "platform/numbers.h"
#include "store/text_routines.h"

namespace history {

CodeLabels hyphenateCodes(const CodeLabels& labels) {
  CodeLabels out;
  std::size_t filled = 0;
  for (std::size_t i = 0; i < labels.size(); ++i) out[i] = store::cutAtNulAndTrim(labels[i]);
  while (filled < out.size() && !out[filled].empty()) ++filled;
  // With labels A, B, empty, D the filled run is 2, so only A gains a hyphen.
  for (std::size_t i = 0; i + 1 < filled; ++i) out[i] += "-";
  return out;
}

std::string composeMachineNo(const CodeLabels& labels) {
  std::string out;
  for (const std::string& l : labels) out += store::cutAtNulAndTrim(l);
  return out;
}

bool fitsMachineNoField(std::string_view machineNo) {
  return platform::cp932Length(machineNo) <= kMachineNoBytes;
}

// Start 2020/04 with record 2021/03 gives 12 - 1 + 1 = 12; months before the start give zero or
// less.
int calendarMonthIndex(YearMonth start, int year, int month) {
  return (year - start.year) * 12 + (month - start.month) + 1;
}

YearMonth calendarLastMonth(YearMonth start) {
  // Start 2020/01 ends in 2039/12.
  if (start.month == 1) return {start.year + 19, 12};
  return {start.year + 20, start.month - 1};
}

std::string joinLines(std::span<const std::string_view> lines) {
  std::string out;
  for (std::string_view l : lines) {
    if (!out.empty()) out += '\r';
    out += l;
  }
  return out;
}

}  // namespace history
