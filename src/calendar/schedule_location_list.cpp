// The location list of the conditions panel: the names of the four location levels from the
// ledger index (extraction mode) or from the item lists 2..5, one level shown at a time; the
// arrow steps through the levels and a click makes a name the search value.
#include <algorithm>
#include <string>
#include <vector>

#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "store/item_lists.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/pick_lists.h"
#include "store/record_files.h"
#include "store/settings_entries.h"

namespace calendar {

namespace sh = store::shared;

namespace {

constexpr int kLevels = 4;
constexpr int kShownWidth = 2500;
constexpr int kListRowHeight = 350;
// Item-list mode: the list's rows and the item tables' entries bound the names written.
constexpr int kItemListRows = 2500;
constexpr int kLastItemListEntry = 2600;

const int kLevelCaptions[kLevels] = {sh::locationLevel1Caption, sh::locationLevel2Caption,
                                     sh::locationLevel3Caption, sh::locationLevel4Caption};

bool extractionMode(const store::ProgramState& s) {
  return s.sharedSettings.isOn(sh::equipmentChoiceFromData);
}

}  // namespace

void PlannedWorkScreen::fillLocationList() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  MSFlexGrid1.redraw = false;
  MSFlexGrid1.clear();
  Picture14.move(13320, 1440);
  MSFlexGrid1.setCols(kLevels);
  MSFlexGrid1.setRow(0);
  MSFlexGrid1.setCol(0);
  MSFlexGrid1.setColWidth(0, kShownWidth);

  if (extractionMode(s)) {
    store::openLedgerFile(cx);
    if (s.files.isOpen(store::slot::ledger)) store::ensureLedgerIndexOrTell(cx);
    if (s.ledgerCount == 0) {
      store::ask(cx, text::emptyLedgerForList, screen::Buttons::OK, store::title::ledgerCheck);
    } else {
      // Distinct names per level in the order they first appear.
      std::vector<std::string> names[kLevels];
      for (int k = 0; k < kLevels; ++k)
        names[k] = store::distinctIndexValues(s.ledgerIndex, s.ledgerCount, k + 2);
      std::size_t most = 0;
      for (const auto& n : names) most = std::max(most, n.size());
      MSFlexGrid1.setRows(static_cast<int>(most) + 2);
      for (int k = 0; k < kLevels; ++k) {
        const auto& n = names[k];
        for (std::size_t i = 0; i < n.size(); ++i) MSFlexGrid1.setTextMatrix(static_cast<int>(i), k, n[i]);
      }
      Label21.caption = std::string(text::extractionPrefix) + s.sharedSettings[sh::locationLevel1Caption];
      Label21.foreColor = colour::extractionTitleText;
      Label21.backColor = colour::extractionTitleBack;
    }
  } else {
    store::readItemListsAtNeed(cx);
    store::needItemLists(cx, {2, 3, 4, 5});
    MSFlexGrid1.setRows(kItemListRows);
    int most = 0;
    for (int k = 1; k <= kLevels; ++k) {
      // A count past the list's rows or the table's entries is cut to what both hold.
      const int count =
          std::min(store::itemListCount(s, k + 1), std::min(kItemListRows - 2, kLastItemListEntry - 1));
      for (int e = 1; e <= count + 1; ++e) MSFlexGrid1.setTextMatrix(e - 1, k - 1, s.listText(k + 1, e));
      most = std::max(most, count);
    }
    MSFlexGrid1.setRows(most + 1);
    Label21.caption = std::string(text::itemListPrefix) + s.sharedSettings[sh::locationLevel1Caption];
    Label21.foreColor = colour::itemListTitleText;
    Label21.backColor = colour::itemListTitleBack;
  }

  scheduleSearchField_ = 1;
  MSFlexGrid1.redraw = true;
  // Its first row (it has no heading row): the one Return picks as the list takes the keys.
  if (MSFlexGrid1.rows() > 0) MSFlexGrid1.setRow(0);
  MSFlexGrid1.setRowHeight(-1, kListRowHeight);
  MSFlexGrid1.setColAlignment(-1, screen::flexAlignLeftCenter);
  MSFlexGrid1.setColWidth(0, kShownWidth);
  for (int c = 1; c < kLevels; ++c) MSFlexGrid1.setColWidth(c, 0);
}

void PlannedWorkScreen::Picture36_Click() {
  const store::ProgramState& s = state();
  const int next = scheduleSearchField_ % kLevels + 1;
  for (int c = 0; c < kLevels; ++c) MSFlexGrid1.setColWidth(c, c == next - 1 ? kShownWidth : 0);
  scheduleSearchField_ = next;
  Label21.caption = std::string(extractionMode(s) ? text::extractionPrefix : text::itemListArrowPrefix) +
                    s.sharedSettings[kLevelCaptions[next - 1]];
}

void PlannedWorkScreen::MSFlexGrid1_Click() {
  MSFlexGrid1.setCol(scheduleSearchField_ - 1);
  Label20.caption = MSFlexGrid1.textMatrix(MSFlexGrid1.row(), scheduleSearchField_ - 1);
}

void PlannedWorkScreen::Command15_Click() {
  const store::Context cx = context();
  store::ask(cx, locationListHelp1(), screen::Buttons::OK, store::title::confirm);
  store::ask(cx, locationListHelp2(extractionMode(state())), screen::Buttons::OK, store::title::confirm);
}

}  // namespace calendar
