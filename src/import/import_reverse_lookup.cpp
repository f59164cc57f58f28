// The reverse lookup: the words the records hold in a list's field, their delete and swap, and
// their registration as the item list.
#include "import/import_screen.h"

namespace import {

void ImportScreen::Command48_Click() {}
void ImportScreen::Command49_Click() {}
void ImportScreen::Command51_Click() {}
void ImportScreen::f10grid3_Click() {}
void ImportScreen::Command52_Click() {}
void ImportScreen::searchItemsInRecords() {}

}  // namespace import
