// The ledger rebuilt from the equipment part of the history.
#include "import/import_screen.h"

namespace import {

void ImportScreen::Command47_Click() { setubidaizen(); }
void ImportScreen::setubidaizen() {}
bool ImportScreen::rebuildLedgerFromHistory(long long&) { return false; }

}  // namespace import
