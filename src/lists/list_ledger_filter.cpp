// The ledger filter: "絞　込" opens the condition panel, "絞込開始" scans the ledger file,
// "再絞込" narrows the hits once more, "絞込解除" ends it. Column c of the ledger list shows
// field c - 1, and a condition on it tests that field.
#include <initializer_list>
#include <string>

#include "lists/list_filters.h"
#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"

namespace lists {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

// The four button handlers treat these two modes alike as picking, with fewer buttons on the bar.
// Only kSameWork is also tested alone, when the filter ends.
constexpr int kQuoteEquipment = 51;
constexpr int kSameWork = 65;

}  // namespace

// The conditions are joined by "and": the first one that fails ends the test. With no applicable
// condition each record passes, so the buttons check anyApplicable before they start a pass. The
// caller lends scratch so that its storage can be reused from record to record.
bool ledgerRecordPasses(std::string_view recordBytes, const FilterConditions& conditions,
                        std::string& scratch) {
  using Record = store::LedgerRecord;
  for (const FilterCondition& c : conditions) {
    if (!isApplicable(c)) continue;
    // Column 3 tests field 2. Column 0, the record number, gives -1 and fails the record below.
    const int field = c.column - 1;
    // The range test stands first, so fieldOffset is not called with a bad index. The size test
    // keeps a short record from being read past its end.
    if (field < 0 || field >= Record::kFieldCount ||
        Record::fieldOffset(field) + Record::kFieldWidth > recordBytes.size())
      return false;  // a column that shows no field holds no text
    store::decodeMember(recordBytes.substr(Record::fieldOffset(field), Record::kFieldWidth), scratch);
    if (!valueContains(scratch, c.text)) return false;
  }
  return true;
}

// ---- The buttons -------------------------------------------------------------------------------

void ListScreen::Command13_Click() {
  store::ProgramState& s = state();
  // Picking leaves out the copy button, so the filter buttons move one place left, from 3480 to
  // 1800.
  const bool picking = s.callerMode == kQuoteEquipment || s.callerMode == kSameWork;
  Picture20.visible = false;
  Picture18.move(8300, 0);
  f8Grid1.focusRect = 0;
  MSFlexGrid1.focusRect = 0;
  // Command20 is hidden here in both cases and comes back below when the mode is not a picking
  // one.
  for (screen::Control* c : std::initializer_list<screen::Control*>{&Command12, &Command13, &Command20,
                                                                    &Command33, &Picture25, &Text1})
    c->visible = false;
  showFilteringIndicator();

  Command15.visible = true;
  Command16.visible = true;
  // Command16 and Command47 get the same place. Command47 is only shown after a search has hits,
  // when Command16 has moved to the place of the start button.
  Command15.left = picking ? 1800 : 3480;
  Command16.left = picking ? 3480 : 5160;
  Command47.left = picking ? 3480 : 5160;
  if (!picking) Command20.visible = true;

  Picture18.visible = true;
  // Element 0 of the scratch table holds the computer name, which the menu shows: only the
  // titles the ordering keeps are cleared.
  for (int k = 1; k <= 3; ++k) s.workArray[static_cast<std::size_t>(k)].clear();
  conditionColumns = {};
  MSFlexGrid1.clear();

  // Has to come after the table and conditionColumns are emptied, or the condition it enters would
  // be wiped again.
  seedConditionFromClickedColumn();

  // Cursor, count, page and hit list start over together, so nothing from an earlier filter is
  // paged through.
  listCursor = 0;
  hitCount = 0;
  listPageNo = 1;
  ledgerHitList.clear();
  Label3.caption = std::string(text::conditionsBeingSet);
  MSFlexGrid1.setCol(2);
}

// Table rows 0 to 2 go to conditionColumns 1 to 3: "12" in row 0 sets element 1 to 12. A row whose
// number reads as 0 loses its title and text as well, so no half-filled condition stays on show.
void ListScreen::readLedgerFilterConditions() {
  for (int r = 0; r < 3; ++r) {
    const int number = static_cast<int>(platform::roundHalfEven(platform::val(MSFlexGrid1.textMatrix(r, 0))));
    conditionColumns[static_cast<std::size_t>(r) + 1] = number;
    if (number == 0)
      for (int c = 0; c <= 2; ++c) MSFlexGrid1.setTextMatrix(r, c, "");
  }
}

// The conditions are fetched once, so the whole pass tests the same set. The function handed over
// refers to two locals and is only valid until runFilterPass returns.
bool ListScreen::filterLedgerRecords() {
  const FilterConditions conditions = resolvedConditions();
  std::string scratch;
  return runFilterPass(
      false, false, [&](std::string_view record) { return ledgerRecordPasses(record, conditions, scratch); });
}

bool ListScreen::refilterLedgerHits() {
  const FilterConditions conditions = resolvedConditions();
  std::string scratch;
  // The second flag is the only difference from the first pass: true takes the records from the
  // earlier hits.
  return runFilterPass(
      false, true, [&](std::string_view record) { return ledgerRecordPasses(record, conditions, scratch); });
}

void ListScreen::Command15_Click() {
  const int mode = state().callerMode;
  const bool picking = mode == kQuoteEquipment || mode == kSameWork;
  app_.screens().unload(store::window::searchAndMail);
  const FilterConditions conditions = prepareFilterConditions(false);

  // If the pass returns false, neither branch runs and the bars stay as they are. The table's
  // selection is reset below on all paths.
  if (!anyApplicable(conditions)) {
    store::ask(context(), text::noStartConditions, screen::Buttons::OK, store::title::confirm);
  } else if (filterLedgerRecords()) {
    // Narrowing is offered only when the hits do not fit on one page.
    if (hitCount > kPageRows) Command47.visible = true;
    if (hitCount > 0) {
      listCursor = 0;
      // The start button is hidden just below, and Command16 takes its place, which frees the next
      // one for Command47.
      Command16.left = picking ? 1800 : 3480;
      Picture6.visible = false;
      Picture8.visible = true;
      Command15.visible = false;
      Command44.visible = true;
      showFirstPageOfHits(false);
    } else {
      Command16.left = picking ? 3480 : 5180;
      Command16.visible = true;
      store::ask(context(), notFoundMessage(conditions, text::ledgerNotFound), screen::Buttons::OK,
                 store::title::ledgerCheck);
      // With no hits the paging bar of the whole list returns. The start button stays, so the
      // conditions can be changed and tried again.
      Picture6.visible = true;
      Picture8.visible = false;
      listPageNo = 1;
      listCursor = 0;
      hitCount = 0;
    }
  }
  MSFlexGrid1.setRow(0);
  MSFlexGrid1.setCol(1);
}

void ListScreen::Command47_Click() {
  const int mode = state().callerMode;
  const bool picking = mode == kQuoteEquipment || mode == kSameWork;
  app_.screens().unload(store::window::searchAndMail);
  const FilterConditions conditions = prepareFilterConditions(false);

  if (!anyApplicable(conditions)) {
    store::ask(context(), text::noRefilterConditions, screen::Buttons::OK, store::title::confirm);
    return;
  }
  // A pass that returns false leaves the earlier buttons in place, Command47 included, so
  // narrowing can be started again.
  if (!refilterLedgerHits()) return;
  Command16.left = picking ? 1800 : 3480;
  // After a completed pass the button goes, whatever the result; it returns when Command15_Click
  // finds more than a page of hits.
  Command47.visible = false;
  if (hitCount > 0) {
    listCursor = 0;
    Command44.visible = true;
    showFirstPageOfHits(false);
  } else {
    Command16.visible = true;
    store::ask(context(), notFoundMessage(conditions, text::ledgerRefilterNotFound), screen::Buttons::OK,
               store::title::ledgerCheck);
    Picture6.visible = true;
    Picture8.visible = false;
    MSFlexGrid1.focusRect = 0;
    MSFlexGrid1.setRow(0);
    MSFlexGrid1.setCol(1);
    listCursor = 0;
    listPageNo = 1;
    hitCount = 0;
  }
}

void ListScreen::Command16_Click() {
  store::ProgramState& s = state();
  const bool picking = s.callerMode == kQuoteEquipment || s.callerMode == kSameWork;
  Picture6.visible = true;
  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &Picture8, &Picture25, &Picture18, &Command16, &Command44, &Command15, &Command47, &Command41})
    c->visible = false;
  Command13.visible = true;
  // In picking modes these three stay hidden, as the bar offers no copy, sort or delete there.
  for (screen::CommandButton* b : {&Command20, &Command12, &Command33}) b->visible = !picking;

  f8Grid1.setRow(1);
  // Page and cursor are reset before showLedgerPage fills the list, and the labels then count the
  // whole ledger instead of the hits.
  listPageNo = 1;
  listCursor = 0;
  hitCount = 0;
  showLedgerPage();
  showPageLabel();
  showCountLabels(s.ledgerCount);
  f8Grid1.focusRect = 2;

  app_.screens().unload(store::window::searchAndMail);
  // Brings back the panel that Command13_Click hid, but only in the same-work mode and with its
  // setting on.
  if (s.clientSettings.isOn(cl::sameWorkBatchSelect) && s.callerMode == kSameWork) Picture20.visible = true;
}

}  // namespace lists
