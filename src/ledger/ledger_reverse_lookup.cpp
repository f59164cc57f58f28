// The reverse lookup of the pick-list panel: for a location level or class row, the words the
// registered pages already hold in that row under the page's upper word, collected from the
// ledger index in memory (the file is not read). The chosen word goes into the page like a
// pick-list choice; the empty row under the list empties the field.
#include <string>

#include "ledger/ledger_editor_texts.h"
#include "ledger/ledger_entry_rules.h"
#include "ledger/ledger_screen.h"
#include "ledger/ledger_texts.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace ledger {

namespace sh = store::shared;
namespace lf = store::ledgerField;

namespace {

// Item list -> the item row (its own field) and index column, the upper field and its column.
struct Lookup {
  int list, ownField, ownColumn, upperField, upperColumn;
};
constexpr Lookup kLookups[] = {
    {3, lf::processName, 3, lf::factoryName, 2},   {4, lf::deviceName, 4, lf::processName, 3},
    {5, lf::machineName, 5, lf::deviceName, 4},    {9, lf::middleClass, 10, lf::majorClass, 9},
    {10, lf::minorClass, 11, lf::middleClass, 10},
};

const Lookup* lookupOf(int list) {
  for (const Lookup& l : kLookups)
    if (l.list == list) return &l;
  return nullptr;
}

}  // namespace

void LedgerScreen::Command41_Click() {
  store::ProgramState& s = state();
  Text2.visible = false;
  const Lookup* l = lookupOf(s.currentListNo);
  if (!l) return;
  const std::string upper = s.ledgerRecord.field(l->upperField);
  if (upper.empty()) {
    store::ask(context(), text::noUpperWord, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  s.jobTypeWord = upper;  // the scratch word of the lookup, emptied by the page reset
  lookupUpperColumn_ = l->upperColumn;
  listReverseLookupValues();
  Picture28.visible = true;
}

void LedgerScreen::listReverseLookupValues() {
  store::ProgramState& s = state();
  const screen::BusyPointer busy(app_.screens());
  MSFlexGrid7.clear();
  const Lookup* l = lookupOf(s.currentListNo);
  Label42.caption = s.jobTypeWord;
  Label45.caption = std::string(text::lookupHeading) +
                    (l ? s.ledgerColumnTitles[static_cast<std::size_t>(l->ownField + 1)] : std::string());
  std::vector<std::string> words;
  // The rows as the ledger is now: another PC may have written since they were made.
  if (s.ledgerCount != 0) store::ensureLedgerIndexOrTell(context());
  if (s.ledgerCount == 0)
    store::ask(context(), text::noLedgerRecords, screen::Buttons::OK, text::lookupTitle);
  else if (l)
    words = store::distinctIndexValues(s.ledgerIndex, s.ledgerCount, l->ownColumn, lookupUpperColumn_,
                                       s.jobTypeWord);
  const bool paged = lookupPages_.fill(MSFlexGrid7, words);
  Picture29.visible = paged;
  Picture31.visible = paged;
}

void LedgerScreen::MSFlexGrid7_Click() {
  store::ProgramState& s = state();
  const int row = s.clickedRow;
  // Only the rows that offer the lookup take its word.
  if (!itemRow(row).lookup) return;
  const std::string word = store::trimBlanks(MSFlexGrid7.textMatrix(MSFlexGrid7.row(), 1));
  if (!storePageField(row, word)) return;
  f1grid2.setRow(row);
  f1grid2.setCol(1);
  f1grid2.setText(s.ledgerRecord.field(row));
  Text2.setText(f1grid2.text());
  Picture28.visible = false;
  Picture1.visible = false;
  Text2.visible = false;
}

void LedgerScreen::Picture29_Click() {
  lookupPages_.next(MSFlexGrid7);
}

void LedgerScreen::Picture31_Click() {
  lookupPages_.top(MSFlexGrid7);
}

void LedgerScreen::Command40_Click() {
  Picture28.visible = false;
  Text2.visible = true;
}

void LedgerScreen::Command46_Click() {
  const store::SharedSettings& t = state().sharedSettings;
  const std::string captions = std::string(text::reverseLookupCaptionsHead) + t[sh::locationLevel2Caption] +
                               "," + t[sh::locationLevel3Caption] + "," + t[sh::locationLevel4Caption] + "," +
                               t[sh::middleClassCaption] + "," + t[sh::minorClassCaption] +
                               std::string(text::reverseLookupCaptionsTail);
  store::ask(context(),
             store::msg::lines({text::reverseLookupHelp1, text::reverseLookupHelp2, text::reverseLookupHelp3,
                                text::reverseLookupHelp4, text::reverseLookupHelp5, captions,
                                text::reverseLookupHelp6}),
             screen::Buttons::OK, store::title::confirm);
}

}  // namespace ledger
