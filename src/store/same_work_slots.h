#pragma once
// The same-work machines of a history entry: slot r (1..10) is field 77 + r, a status character
// "0" followed by the machine number in 28 bytes; the history screen's same-work grid shows slot
// r in row r. Every window that puts a machine into a slot goes through these.
#include <optional>
#include <string>
#include <string_view>

#include "screen/grid.h"
#include "store/ledger_record.h"

namespace store {

inline constexpr int kSameWorkSlots = 10;

// The slot's text for a machine number; nullopt when the number does not fit beside the status
// character (it would lose its last byte and never be found again).
std::optional<std::string> sameWorkSlotText(std::string_view machineNo);

// Row r of a same-work grid from a ledger record: columns 1..5 the machine number and the four
// location levels, 6 importance, 7 applicable regulation (as far as the grid has columns).
void writeSameWorkMachineRow(screen::Grid& grid, int r, const LedgerRecord& machine);

}  // namespace store
