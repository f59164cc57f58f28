// The item-list editor's frame: the 26 list buttons and their captions, the two layouts, the
// grid's fill from the list tables and its copy back, the registration and the explanation.
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/files.h"
#include "screen/runtime.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/heading_tables.h"
#include "store/item_lists.h"
#include "store/keypad_handover.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace settings {

namespace sh = store::shared;
namespace cl = store::client;

namespace {

constexpr int kWorkItemList = 16;

bool locationLayout(int n) {
  return (n >= 2 && n <= 5) || n == 7;
}

}  // namespace

const std::array<ListButton, 26>& InitialSettingsScreen::listButtons() {
  static const std::array<ListButton, 26> kButtons = {{
      {"Command8", 2, true, 2},     {"Command9", 3, true, 3},     {"Command10", 4, true, 4},
      {"Command11", 5, true, 5},    {"Command13", 7, true, 6},    {"Command14", 8, true, 7},
      {"Command15", 9, true, 8},    {"Command16", 10, true, 9},   {"Command17", 11, true, 10},
      {"Command18", 12, true, 11},  {"Command20", 13, true, 12},  {"Command19", 14, true, 13},
      {"Command31", 16, false, 8},  {"Command21", 17, false, 9},  {"Command28", 18, false, 10},
      {"Command26", 19, false, 11}, {"Command22", 20, false, 12}, {"Command23", 21, false, 13},
      {"Command24", 22, false, 14}, {"Command27", 23, false, 15}, {"Command30", 24, false, 20},
      {"Command29", 25, false, 17}, {"Command25", 26, false, 18}, {"Command52", 27, false, 62},
      {"Command55", 28, false, 67}, {"Command58", 29, false, 71},
  }};
  return kButtons;
}

screen::CommandButton& InitialSettingsScreen::listButton(int listNo) {
  for (const ListButton& b : listButtons())
    if (b.listNo == listNo) return dynamic_cast<screen::CommandButton&>(*findControl(b.name));
  throw std::out_of_range("no list button for this list");
}

namespace {

const std::string& headingOf(const store::ProgramState& s, const ListButton& b) {
  return b.ledgerHeading ? s.ledgerColumnTitles.at(static_cast<std::size_t>(b.heading))
                         : s.historyColumnTitles.at(static_cast<std::size_t>(b.heading));
}

}  // namespace

void InitialSettingsScreen::setListButtonCaptions() {
  store::ProgramState& s = state();
  store::initLedgerListColumns(s);
  store::initHistoryListColumns(s);
  for (const ListButton& b : listButtons()) listButton(b.listNo).caption = headingOf(s, b);
}

void InitialSettingsScreen::chooseList(int listNo) {
  store::ProgramState& s = state();
  // An armed slot and a keypad opened for a code belong to the list they were opened on.
  if (listNo != s.currentListNo) {
    armedSwapRow = 0;
    store::closeKeypadOpenedBy(app_, name(), kKeypadListCode);
  }
  s.currentListNo = listNo;
  for (const ListButton& b : listButtons())
    if (b.listNo == listNo) Label2.caption = headingOf(s, b);
  if (locationLayout(listNo)) {
    sf1Grid.setColWidth(1, 800);
    sf1Grid.setColWidth(2, 2800);
  } else {
    sf1Grid.setColWidth(1, 0);
    sf1Grid.setColWidth(2, 3800);
    Picture19.visible = false;
  }
  Picture6.visible = true;
  fillListGrid();
  Text1.setFocus();  // every time: the editor may have been open already for another list
}

int InitialSettingsScreen::listCount() const {
  return store::itemListCount(app_.state(), app_.state().currentListNo);
}

void InitialSettingsScreen::fillListGrid() {
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  screen::BusyPointer busy(app_.screens());
  Picture6.visible = true;
  Picture7.visible = false;
  Picture9.visible = false;
  sf1Grid.redraw = false;
  Label7.backColor = colour::marker;

  const int count = listCount();
  if (!editedLists.count(n)) loadedLists_[n] = store::itemListEntries(s, n, count);
  Label1.caption = s.sharedSettings[n];
  sf1Grid.clear();
  sf1Grid.setRows(count + 1);
  sf1Grid.setTextMatrix(0, 0, text::gridHeadNo);
  sf1Grid.setTextMatrix(0, 1, text::gridHeadCode);
  sf1Grid.setTextMatrix(0, 2, text::gridHeadWord);
  Picture5.visible = true;
  sf1Grid.height = 6615;
  Text1.visible = true;
  sf1Grid.setColAlignment(1, screen::flexAlignLeftCenter);
  const bool shortStopProtected = s.sharedSettings.number(sh::userSpecialNaming) == 0;
  for (int i = 1; i <= count; ++i) {
    sf1Grid.setTextMatrix(i, 0, std::to_string(i));
    sf1Grid.setRowHeight(i, 350);
    sf1Grid.setTextMatrix(i, 1, store::cutAtNulAndTrim(s.listCode(n, i).text));
    const std::string word = store::cutAtNulAndTrim(s.listText(n, i));
    sf1Grid.setTextMatrix(i, 2, word);
    sf1Grid.setRow(i);
    sf1Grid.setCol(2);
    const bool pink = n == kWorkItemList &&
                      (word == text::breakdownRepair || (word == text::shortStop && shortStopProtected));
    sf1Grid.setCellBackColor(pink ? colour::required : colour::white);
  }
  // A list shorter than the first row of its opening shows its last row.
  const int first = std::min(n == kWorkItemList ? 3 : 1, count);
  sf1Grid.setRow(first);
  sf1Grid.setCol(2);
  Text1.setText(first >= 1 ? s.listText(n, first) : std::string());
  sf1Grid.redraw = true;
}

void InitialSettingsScreen::storeListGridToTables() {
  store::ProgramState& s = state();
  const int n = s.currentListNo;
  const int last = sf1Grid.rows() - 1;
  for (int i = 1; i <= last; ++i) {
    // A cell that still shows what the table holds keeps the table's form of it (a bare
    // number, an absent code, blanks around a word), so an untouched slot is saved as it was.
    const std::string code = sf1Grid.textMatrix(i, 1);
    store::ListCode& stored = s.listCode(n, i);
    if (code != store::cutAtNulAndTrim(stored.text)) stored = store::ListCode::ofText(code);
    const std::string word = sf1Grid.textMatrix(i, 2);
    if (word != store::cutAtNulAndTrim(s.listText(n, i))) s.listText(n, i) = word;
    sf1Grid.setRow(i);
    sf1Grid.setCol(2);
    const bool pink = (i == 1 && n == kWorkItemList) || (i == 2 && word == text::shortStop);
    sf1Grid.setCellBackColor(pink ? colour::required : colour::white);
  }
  if (last >= 1) {
    sf1Grid.setRow(last);
    sf1Grid.setCol(2);
  }
}

bool InitialSettingsScreen::registerList(int listNo) {
  store::ProgramState& s = state();
  const int shownList = s.currentListNo;
  s.currentListNo = listNo;
  struct Restore {
    store::ProgramState& s;
    int n;
    ~Restore() { s.currentListNo = n; }
  } restore{s, shownList};

  const auto notice = [&](std::initializer_list<std::string_view> lines) {
    ask(store::msg::lines(lines), screen::Buttons::OK, store::title::confirm);
  };
  if (s.itemListLoadFailed[listNo] && platform::fileExists(s.dataFolder + store::itemListFileName(listNo))) {
    // Read cut short just after another PC changed it: the edits were made on part of the list.
    if (s.itemListCut[listNo])
      ask(store::msg::itemListReadCut(text::reopenForOtherPcsWords), screen::Buttons::OK, store::title::confirm);
    else
      notice({text::listNotLoaded1, text::listNotLoaded2});
    return false;
  }

  // The list file ends at its first empty word: a gap before a later word would cut the list
  // there, and a last slot holding a word would leave it without its closing entry.
  int count = listCount();
  int lastWord = 0;
  for (int i = 1; i <= count; ++i)
    if (!s.listText(listNo, i).empty()) lastWord = i;
  bool reshaped = false;
  for (int i = 1; i < lastWord; ++i)
    if (s.listText(listNo, i).empty()) s.listText(listNo, i) = text::blankSlot, reshaped = true;
  if (count >= 1 && lastWord == count) {
    reshaped = true;
    if (trimAllBlanks(s.listText(listNo, count)).empty()) {
      s.listText(listNo, count).clear();
    } else if (count < store::ItemListTable<std::string>::kLastEntry) {
      ++count;
      s.listCode(listNo, count) = store::ListCode::absent();
      s.listText(listNo, count).clear();
      s.sharedSettings[sh::itemListCount(listNo)] = std::to_string(count);
    }
  }

  // The edits go onto the list as its file holds it now, so words another PC added meanwhile
  // stay; the count goes with every other entry the screen changed and has not written.
  const store::ListEntries mine = store::itemListEntries(s, listNo, count);
  const auto loaded = loadedLists_.find(listNo);
  const store::ListEntries& base = loaded != loadedLists_.end() ? loaded->second : mine;
  std::map<int, std::string> pending = pendingShared_;
  pending.erase(sh::itemListCount(listNo));
  const store::ListStoreOutcome outcome = store::storeItemList(
      context(), listNo,
      [&](const store::ItemListFile& now) -> store::ListChange {
        store::ForeignListChange foreign;
        if (std::optional<store::ListEntries> onto = store::editsOntoList(base, mine, now.entries, foreign))
          return {std::move(*onto), {}};
        return {{}, store::msg::itemListChangedMeanwhile(foreign, text::reopenForOtherPcsWords)};
      },
      [&](store::SharedSettings& table) {
        for (const auto& [k, v] : pending) table[k] = v;
      });
  switch (outcome.result) {
    case store::ListStored::Stored:
      break;
    case store::ListStored::Refused:
      ask(outcome.refusal, screen::Buttons::OK, store::title::confirm);
      return false;
    case store::ListStored::NotLoaded:
      notice({text::listNotLoaded1, text::listNotLoaded2});
      return false;
    case store::ListStored::NotWritten:
      if (!store::tellListStoreFailure(context(), outcome)) notice({text::listNotWritten1, text::listNotWritten2});
      return false;
  }
  for (const auto& [k, v] : pending) pendingShared_.erase(k);
  pendingShared_.erase(sh::itemListCount(listNo));
  editedLists.erase(listNo);
  loadedLists_[listNo] = store::itemListEntries(s, listNo, listCount());
  // Reshaped, or with another PC's words after the edits: the grid shows the list as stored.
  if ((reshaped || loadedLists_[listNo] != mine) && listNo == shownList && Picture6.visible) fillListGrid();
  return true;
}

void InitialSettingsScreen::Command3_Click() {
  registerShownList();
}

bool InitialSettingsScreen::registerShownList() {
  store::ProgramState& s = state();
  if (!store::isItemList(s.currentListNo)) return false;
  if (!registerList(s.currentListNo)) {
    Label7.backColor = colour::marker;
    return false;
  }
  Label7.backColor = colour::red;
  s.modifiedFlag = 0;
  showNotice(store::notice::registered);
  return true;
}

void InitialSettingsScreen::dropListEdits(int listNo) {
  store::ProgramState& s = state();
  const auto loaded = loadedLists_.find(listNo);
  if (loaded != loadedLists_.end()) {
    const store::ListEntries& entries = loaded->second;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      s.listCode(listNo, static_cast<int>(i) + 1) = entries[i].code;
      s.listText(listNo, static_cast<int>(i) + 1) = entries[i].word;
    }
    // A slot offered after the last word goes with the edits; a count set on the count panel stays.
    if (!pendingShared_.count(sh::itemListCount(listNo)))
      s.sharedSettings[sh::itemListCount(listNo)] = std::to_string(entries.size());
  }
  editedLists.erase(listNo);
}

void InitialSettingsScreen::Command7_Click() {
  // Edits not registered are asked about, as at the end of the screen: registered, or given up.
  const int n = state().currentListNo;
  if (editedLists.count(n) && state().clientSettings.number(cl::viewOnlyClient) == 0) {
    if (ask(text::registerChangesQuestion, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes) {
      if (!registerShownList()) return;  // the panel stays with its edits
    } else {
      dropListEdits(n);
    }
  }
  Picture6.visible = false;
  armedSwapRow = 0;
  store::closeKeypadOpenedBy(app_, name(), kKeypadListCode);
}

void InitialSettingsScreen::Command41_Click() {
  ask(joinLines(text::listHelp1), screen::Buttons::OK, store::title::confirm);
  ask(joinLines(text::listHelp2), screen::Buttons::OK, store::title::confirm);
}

}  // namespace settings
