/*
 * Decides how a clicked item row is entered and composes small values from arguments alone.
 * f1grid2_Click switches on the ItemRow, and the pick-list and count handlers look it up again
 * before storing.
 */
#include "ledger/ledger_entry_rules.h"

#include <algorithm>

#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/ledger_calendar.h"
#include "store/text_routines.h"

namespace ledger {

// The grid row is the index, so the order of entries matters: row 5 opens list 7 and is masked.
ItemRow itemRow(int row) {
  using enum ItemInput;
  // Rows 1..12 are the item lists 2..5 and 7..14 (list 6 is not a ledger list).
  static constexpr std::array<ItemRow, 19> kRows = {{
      {None, 0, false, false},          {PickList, 2, false, false},   {PickList, 3, false, true},
      {PickList, 4, false, true},       {PickList, 5, true, true},     {PickList, 7, true, false},
      {PickList, 8, false, false},      {PickList, 9, false, true},    {PickList, 10, false, true},
      {PickList, 11, true, false},      {PickList, 12, false, false},  {PickList, 13, false, false},
      {PickList, 14, false, false},     {KeypadText, 0, false, false}, {KeypadSerial, 0, false, false},
      {YearMonth, 0, true, false},      {KeypadText, 0, true, false},  {YearMonth, 0, false, false},
      {InstalledCount, 0, true, false},
  }};
  // Rows such as -1 or 19 get the default ItemRow, whose input is None.
  if (row < 0 || row >= static_cast<int>(kRows.size())) return {};
  return kRows[static_cast<std::size_t>(row)];
}

// The month is not padded: "2024" and "5" give "2024/5", which f1grid2_Click won't split again
// because it expects seven characters.
std::string yearMonthValue(std::string_view year, std::string_view month) {
  const std::string y = store::trimBlanks(year);
  const std::string m = store::trimBlanks(month);
  if (y.empty() || m.empty()) return {};
  return y + "/" + m;
}

std::array<bool, 5> hyphenatedCodes(const std::array<std::string, 5>& trimmedCodes) {
  std::array<bool, 5> hyphen{};
  // Counting stops at the first gap: A, B, empty, D gives 2, so only A gets a hyphen.
  int filled = 0;
  while (filled < 5 && !trimmedCodes[static_cast<std::size_t>(filled)].empty()) ++filled;
  for (int i = 0; i + 1 < filled; ++i) hyphen[static_cast<std::size_t>(i)] = true;
  return hyphen;
}

std::string calendarFlagOf(const store::LedgerRecord& r) {
  return std::string(store::calendarFlagOf(r.bytes()));
}

}  // namespace ledger
