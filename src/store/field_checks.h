#pragma once
// Checks and defaults that several screens share: the machine-number format, the default item
// captions, the same-work machine test and the choice of the detail-specification captions.
#include <array>
#include <string>
#include <string_view>

#include "screen/grid.h"
#include "store/context.h"
#include "store/history_record.h"

namespace store {

// keyWord (8 characters): four ASCII capitals or blanks, then four digits or blanks.
// lookupStatus := 0 when correct; else 1 after one message (the digits message when both
// halves are wrong).
void checkMachineNoFormat(const Context& cx);

struct DefaultItemName {
  int entry;
  std::string_view name;
};
extern const std::array<DefaultItemName, 39> kDefaultItemNames;

// Asks; Yes stores the 38 default captions through updateSharedSettings (reloaded, changed, saved).
void restoreDefaultItemNames(const Context& cx);

// distinctCount := 1 when the machine number of ledgerRecord stands, after its status
// character, in one of the same-work slots of historyEntry (one per data row of msFlexGrid12).
void isLedgerMachineInSameWorkList(const Context& cx, const screen::Grid& msFlexGrid12);
// The same test on any machine number: true when one of the slots 1..rows (at most 10) of the
// entry holds it after its status character.
bool isMachineInSameWorkSlots(const HistoryEntry& entry, const std::string& machineNo, int rows);

// keyWord (a job type) -> specLabelBase: 96, 104, 112 or 120 for the first four job types of
// item list 7; any other word, or none, gives 120 and keyWord := "その他".
void selectDetailSpecTemplate(const Context& cx);

}  // namespace store
