// The history filter: "絞　込" opens the condition panel, "未完" narrows to unfinished records,
// "絞込開始" scans the history file, "再絞込" narrows the hits once more, "絞込解除" ends it.
// The column-to-field translation and the record test are plain functions.
#include <initializer_list>
#include <string>

#include "lists/list_filters.h"
#include "lists/list_screen.h"
#include "lists/list_texts.h"
#include "platform/numbers.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"

namespace lists {

namespace sh = store::shared;
namespace hf = store::historyField;

namespace {

using Record = store::HistoryRecord;

constexpr int kUnfinishedField = hf::completionState;

}  // namespace

// Columns 53 to 60 do not match the field numbers, so the translation must run just once on a
// number: column 55 gives field 58, and with the extra lists on, a second pass would turn that 58
// into extraItem1. readHistoryFilterConditions guards against this.
int historyFieldOfColumn(int column, bool extraListsEnabled) {
  switch (column) {
    case 53:
      return hf::labourCost;
    case 54:
      return hf::mtbfHours;
    case 55:
      return hf::mttrMinutes;
    case 56:
      return hf::workComment;
    case 57:
      return hf::sparePart1;
    case 58:
      return extraListsEnabled ? hf::extraItem1 : 58;
    case 59:
      return hf::extraItem2;
    case 60:
      return hf::subjectDetail1;
    default:
      return column;  // 1..52 show their own field; 61 on are fields already
  }
}

// Leaves in out the text a condition on this field is compared with. The caller owns the buffer,
// so a scan can reuse one string for each record.
void historyFilterValue(std::string_view recordBytes, int field, std::string& out) {
  // A record cut short yields an empty value, so no member is looked up beyond its end.
  if (recordBytes.size() < Record::kLength) {
    out.clear();
    return;
  }
  if (field != hf::subjectDetail1) {
    store::decodeMember(store::historyFieldMember(recordBytes, field), out);
    return;
  }
  // The three detail fields have consecutive numbers and are joined without a separator, as
  // renderHistoryRow joins them in column 60. Text that runs from one part into the next is
  // therefore found as the user sees it.
  std::string line;
  out.clear();
  for (int k = hf::subjectDetail1; k <= hf::subjectDetail3; ++k) {
    store::decodeMember(store::historyFieldMember(recordBytes, k), line);
    out += line;
  }
}

// Conditions are joined by AND, and those not applicable are skipped. With none applicable and
// unfinishedOnly off every record passes, which is why both start buttons check for that case
// before they scan. By this point the column of a condition is a field number, not a list column.
bool historyRecordPasses(std::string_view recordBytes, const HistoryFilter& filter, std::string& scratch) {
  if (filter.unfinishedOnly) {
    historyFilterValue(recordBytes, kUnfinishedField, scratch);
    // States 1 and 2 both count as unfinished here, whether or not the work request function is
    // on; 0 does not.
    if (platform::val(scratch) < 1) return false;
  }
  for (const FilterCondition& c : filter.conditions) {
    if (!isApplicable(c)) continue;
    historyFilterValue(recordBytes, c.column, scratch);
    if (!valueContains(scratch, c.text)) return false;
  }
  return true;
}

// ---- The buttons -------------------------------------------------------------------------------

void ListScreen::Command5_Click() {
  store::ProgramState& s = state();
  Picture18.move(8300, 0);
  f8Grid1.focusRect = 0;
  MSFlexGrid1.focusRect = 0;

  Command7.left = 5160;
  Command7.visible = true;
  Command4.visible = true;
  for (screen::Control* c : std::initializer_list<screen::Control*>{
           &Command43, &Command8, &Command5, &Command62, &Command34, &Picture25, &Picture21, &Text1})
    c->visible = false;
  showFilteringIndicator();

  // The old conditions go before the clicked column is seeded, otherwise the clearing would wipe
  // the seed. Entries 1 to 3 are the ones in use, one for each grid row.
  conditionColumns = {};
  for (int k = 1; k <= 3; ++k) s.workArray[static_cast<std::size_t>(k)].clear();
  MSFlexGrid1.clear();

  const int c = seedConditionFromClickedColumn();

  listCursor = 0;
  listPageNo = 1;
  s.clickedCol = c;
  // Hits of an earlier filter are dropped here, so the next start cannot page through them.
  historyHitList.clear();
  hitCount = 0;

  Label3.caption = std::string(text::conditionsBeingSet);
  Picture18.visible = true;
  MSFlexGrid1.setCol(2);
}

// Only sets the flag and the colours; no record is read until Command4_Click or Command46_Click
// runs a pass with it.
void ListScreen::Command32_Click() {
  unfinishedOnly = 1;
  showFilteringIndicator();
  Command32.backColor = colour::unfinished;
  Command41.backColor = colour::unfinished;
  Command41.caption = std::string(text::unfinishedFiltering);
  listCursor = 0;
  listPageNo = 1;
}

// Column 0 of a row holds a list column as the click or the search window wrote it (plain
// digits), or a field number that an earlier start translated, which the ordering wrote back with
// its leading blank. Only list columns are translated, so 53 -> 56 never goes on to 77.
void ListScreen::readHistoryFilterConditions() {
  const bool extraLists = state().sharedSettings.isOn(sh::extraHistoryListsEnabled);
  for (int r = 0; r < 3; ++r) {
    // An empty cell counts as 0, meaning no column: the cell stays as it is and 0 is stored for
    // the row.
    const std::string cell = MSFlexGrid1.textMatrix(r, 0);
    const int number = static_cast<int>(platform::roundHalfEven(platform::val(cell)));
    int field = number;
    if (number != 0) {
      // The leading blank is the only mark that tells a field number from a list column. " 56"
      // stays 56, while "56" is taken as a column and becomes the workComment field.
      const bool alreadyField = !cell.empty() && cell.front() == ' ';
      if (!alreadyField) field = historyFieldOfColumn(number, extraLists);
      MSFlexGrid1.setTextMatrix(r, 0, std::to_string(field));
    }
    // conditionColumns counts from 1 and the grid rows from 0.
    conditionColumns[static_cast<std::size_t>(r) + 1] = field;
  }
}

// Tests the whole history file. The conditions are resolved once, before the pass, so they stay
// the same for each record. False means the pass did not go through, and Command4_Click then
// leaves the list alone.
bool ListScreen::filterHistoryRecords() {
  HistoryFilter filter{resolvedConditions(), unfinishedOnly == 1};
  std::string scratch;
  return runFilterPass(true, false,
                       [&](std::string_view record) { return historyRecordPasses(record, filter, scratch); });
}

// Same test as filterHistoryRecords, but run over the hits of the previous pass.
bool ListScreen::refilterHistoryHits() {
  Command46.visible = false;  // one re-filter per start
  HistoryFilter filter{resolvedConditions(), unfinishedOnly == 1};
  std::string scratch;
  return runFilterPass(true, true,
                       [&](std::string_view record) { return historyRecordPasses(record, filter, scratch); });
}

// Starts a filter from the panel. The outcome is a refusal without conditions, the first page of
// hits, or one of two not-found boxes, depending on whether only unfinished records were asked
// for.
void ListScreen::Command4_Click() {
  listCursor = 0;
  hitCount = 0;
  const FilterConditions conditions = prepareFilterConditions(true);

  if (unfinishedOnly == 0 && !anyApplicable(conditions)) {
    store::ask(context(), text::noStartConditions, screen::Buttons::OK, store::title::confirm);
  } else if (filterHistoryRecords()) {
    listCursor = 0;
    // Narrowing once more is offered only when the hits overflow one page.
    if (hitCount > kPageRows) Command46.visible = true;
    if (hitCount > 0) {
      // Command7 sits at 3480 once Command4 is hidden, and at 5160 while Command4 is shown beside
      // it.
      Command7.left = 3480;
      Command7.visible = true;
      Picture2.visible = true;
      Picture4.visible = false;
      Command43.visible = true;
      Command4.visible = false;
      showFirstPageOfHits(true);
    } else if (unfinishedOnly == 0) {
      Command7.left = 5160;
      Command7.visible = true;
      store::ask(context(), notFoundMessage(conditions, text::historyNotFound), screen::Buttons::OK,
                 text::historyCheckTitle);
      Picture4.visible = true;
      Picture2.visible = false;
      listCursor = 0;
      hitCount = 0;
      listPageNo = 1;
    } else {
      // Unfinished only: the list, its labels and bars stay; the user is told why.
      store::ask(context(), text::noUnfinished, screen::Buttons::OK, text::historyCheckTitle);
    }
  }
  MSFlexGrid1.setRow(0);
  MSFlexGrid1.setCol(1);
}

// Narrows the present hits. A start refused for lack of conditions leaves Command46 visible, since
// only refilterHistoryHits hides it, so the user can fill in a condition and press again.
void ListScreen::Command46_Click() {
  store::ProgramState& s = state();
  app_.screens().unload(store::window::searchAndMail);
  listCursor = 0;
  const FilterConditions conditions = prepareFilterConditions(true);

  if (unfinishedOnly == 0 && !anyApplicable(conditions)) {
    store::ask(context(), text::noRefilterConditions, screen::Buttons::OK, store::title::confirm);
  } else if (refilterHistoryHits()) {
    if (hitCount > 0) {
      showFirstPageOfHits(true);
    } else if (unfinishedOnly == 1) {
      store::ask(context(), text::noUnfinished, screen::Buttons::OK, text::historyCheckTitle);
      Label3.caption =
          std::string(text::countPrefix) + platform::numberText(static_cast<double>(s.historyCount));
      Command5.visible = true;
      listCursor = 0;
      unfinishedOnly = 0;
      listPageNo = 1;
    } else {
      Command7.left = 3480;
      Command7.visible = true;
      store::ask(context(), notFoundMessage(conditions, text::historyRefilterNotFound), screen::Buttons::OK,
                 text::historyCheckTitle);
      Picture4.visible = true;
      Picture2.visible = false;
      listCursor = 0;
      hitCount = 0;
      unfinishedOnly = 0;
      listPageNo = 1;
    }
  }
  MSFlexGrid1.focusRect = 2;
  MSFlexGrid1.setRow(0);
  MSFlexGrid1.setCol(1);
}

// Ends the filter and returns to the unfiltered list. The condition grid keeps its text until
// Command5_Click clears it at the next opening.
void ListScreen::Command7_Click() {
  Picture4.visible = true;
  Picture2.visible = false;
  Picture25.visible = false;
  Picture21.visible = false;
  for (screen::CommandButton* b : {&Command5, &Command8, &Command19, &Command6, &Command34, &Command62})
    b->visible = true;
  for (screen::Control* c :
       std::initializer_list<screen::Control*>{&Picture18, &Command7, &Command4, &Command43, &Command46})
    c->visible = false;
  Command32.backColor = colour::button;
  Command41.visible = false;

  // Cursor, page number and flag are reset before the page is filled and labelled, so that both
  // start from page 1 of the whole history.
  listCursor = 0;
  hitCount = 0;
  unfinishedOnly = 0;
  listPageNo = 1;
  showHistoryPage();
  showPageLabel();
  showCountLabels(state().historyCount);
  f8Grid1.setRow(1);
  f8Grid1.setCol(1);
  f8Grid1.focusRect = 2;
  app_.screens().unload(store::window::searchAndMail);
}

}  // namespace lists
