#pragma once
// How a screen opens the on-screen keypad. The opener stores its edit code in callerMode (and the
// cell in clickedRow and clickedCol, the list in currentListNo) and calls openKeypad, which notes
// the opener's registered name with that code, cell and list, so the keypad hands its value to
// that window for that target whatever callerMode holds when the user decides. A keypad still
// loaded for another target is loaded afresh; for the same target it only comes to the front,
// keeping its readout.
#include <functional>
#include <string>
#include <string_view>

#include "store/app_services.h"

namespace store {

// preload: the target's current value, which the keypad's readout starts with (the keypad itself
// reads the stored value for the codes whose preload is a record or settings value).
void openKeypad(AppServices& app, std::string_view openerName, const std::string* preload = nullptr);

// Closes the keypad when it serves this opener (and, with a code other than 0, this edit code):
// the opener's target is gone, so no value may reach it.
void closeKeypadOpenedBy(AppServices& app, std::string_view openerName, int editCode = 0);

// The opener moved the rows of list listNo (an insert, a delete, a swap): a keypad open on one of
// them for this edit code follows to the row rowAfter gives for its row, so that its value still
// reaches the slot it was opened for; it closes when that is 0 (its slot is gone).
void moveKeypadRow(AppServices& app, std::string_view openerName, int editCode, int listNo,
                   const std::function<int(int row)>& rowAfter);

// The registered name of the window whose edit code this is (for a keypad shown without
// openKeypad); empty for an unknown code.
std::string_view keypadOpenerOf(int editCode);

}  // namespace store
