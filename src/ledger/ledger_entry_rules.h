#pragma once
// The rules of the ledger screen's entries that do not depend on its controls: which way each
// item row is entered, typed text the ledger file can hold, the year-month value, the machine
// number composed from the item codes and the calendar flag of a page.
#include <array>
#include <string>
#include <string_view>

#include "store/ledger_record.h"
#include "store/text_routines.h"

namespace ledger {

// What callerMode holds while an editor of the page is open (the keypad writes back by it), and
// the codes the ledger screen hands to other windows.
namespace editCode {
inline constexpr int itemRow = 13;         // an item row; the keypad's code for the serial number
inline constexpr int machineNo = 14;       // the machine number (also what the load leaves)
inline constexpr int toLedgerList = 15;    // the ledger list opened from this screen
inline constexpr int typedRow = 17;        // keypad rows 13 and 16, or a calendar row's work item
inline constexpr int rate = 18;            // a loss or labour rate
inline constexpr int searchBox = 19;       // the machine-number search box
inline constexpr int calendarOutput = 20;  // the calendar output's scope
inline constexpr int equipmentList = 63;   // the equipment search window
inline constexpr int inspectionLabel = 91;
inline constexpr int budget = 101;  // a calendar row's budget on the keypad
// Outputs the output-information window explains.
inline constexpr int ledgerListOutput = 100;
inline constexpr int calendarOutputWorkbook = 101;
inline constexpr int inspectionSheetOutput = 102;
inline constexpr int specificationOutput = 106;
}  // namespace editCode

// How an item row 1..18 of f1grid2 is entered.
enum class ItemInput { None, PickList, KeypadText, KeypadSerial, YearMonth, InstalledCount };

struct ItemRow {
  ItemInput input = ItemInput::None;
  int itemList = 0;     // the pick list's item list
  bool masked = false;  // nothing happens under the user-special layout
  bool lookup = false;  // the reverse-lookup button shows with the list
};

// The row's way in; row 0 and rows past 18 have none.
ItemRow itemRow(int row);

// "yyyy/mm" from the year and month boxes, each trimmed; empty when either is empty.
std::string yearMonthValue(std::string_view year, std::string_view month);

// The code labels of the machine number, 1..5. Which labels get a hyphen appended: every filled
// label before the last filled one of the leading run, nothing when the first is empty.
std::array<bool, 5> hyphenatedCodes(const std::array<std::string, 5>& trimmedCodes);

// "1" when a planned calendar row 1..5 has a work item, else "0".
std::string calendarFlagOf(const store::LedgerRecord& r);

}  // namespace ledger
