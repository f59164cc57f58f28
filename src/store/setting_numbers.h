#pragma once
// The number entries of the settings tables that are copied into records or shown, each read
// within its field's range: a value out of it ("9E99", "-5", "1.5") counts as unset, so it is
// neither copied nor shown as another number.
#include <optional>
#include <string>

#include "store/settings_table.h"

namespace store {

// The standard labour rate a new history page or ledger record takes: its digits, or empty.
std::string standardLabourRate(const SharedSettings& t);

// The default installation year a new page starts from ("yyyy", 1900..9999), or empty: an empty
// or malformed entry would put "/01" or "9E99/01" into the record.
std::string defaultInstallationYear(const SharedSettings& t);

// Where the menu's user logo stands right of its place (twips, as its picker offers: 0..3000);
// 0 when unset.
int userLogoOffset(const ClientSettings& t);

}  // namespace store
