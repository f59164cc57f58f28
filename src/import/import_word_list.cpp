// The word-list import from the word-list workbook.
#include "import/import_screen.h"

namespace import {

void ImportScreen::importListItemsFromExcel() {}

}  // namespace import
