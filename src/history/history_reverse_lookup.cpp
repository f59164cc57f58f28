// The reverse lookups of the pick-list panel: the words already used in registered data, so the
// user can pick one that fits the entry. "履歴逆引き" collects a work field over the history
// records of the entry's job type (from the simple-history cache), "設備台帳紐付" a location
// level or class over the ledger records under the entry's higher item (from the ledger index).
// Each value is kept once, in the order it first appears; one pass with a hash set.
#include <string>
#include <string_view>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/heading_tables.h"
#include "store/ledger_index.h"
#include "store/messages.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;

namespace {

// Item list -> the history field looked up and its column in the simple-history cache.
struct HistoryLookup {
  int list, field, cacheColumn;
};
constexpr HistoryLookup kHistoryLookups[] = {
    {20, hf::phenomenon, 10},     {21, hf::causeHard, 11},      {22, hf::causeSoft, 12},
    {23, hf::countermeasure, 13}, {25, hf::personInCharge, 14}, {26, hf::contractor, 15},
};
constexpr int kCacheJobTypeColumn = 20;

// Item list -> the ledger index columns collected and compared (the index holds ledger fields
// 1..5 in columns 2..6 and the classes 6..8 in 9..11), the history field that holds the key and
// the one whose caption heads the list.
struct LedgerLookup {
  int list, valueColumn, keyColumn, keyField, headingField;
};
constexpr LedgerLookup kLedgerLookups[] = {
    {3, 3, 2, hf::factoryName, 5}, {4, 4, 3, hf::processName, 6},
    {5, 5, 4, hf::deviceName, 7},  {9, 10, 9, 32, 33},
    {10, 11, 10, 33, 34},
};

template <class Table>
const auto* findLookup(const Table& table, int list) {
  for (const auto& l : table)
    if (l.list == list) return &l;
  return static_cast<decltype(&table[0])>(nullptr);
}

std::string historyLookupHelp() {
  return "逆引き保全履歴項目名称は\r"
         "初期設定で登録された項目ではなく、全保全履歴登録データ\r"
         "保全履歴部は職種毎に登録されているデータ名称を確認抽出し\r"
         "項目を表示しています。\r"
         "※目的　項目リストが、職種により混在するので、登録選択を容易にする為\r"
         "　職種毎の現象、原因、対策処置、担当、施工会社が対象\r"
         "　項目を全保全履歴から抽出し表示,この項目から選択登録が可能です。";
}

std::string ledgerLookupHelp(const store::SharedSettings& t) {
  return "逆引き設備仕様項目名称は\r"
         "初期設定で登録された項目ではなく、全設備台帳登録データから\r"
         "上位入力枠項目下位に登録されているデータ名称を確認抽出し\r"
         "項目を表示しています。\r"
         "※目的：機器仕様入力時の登録選択を容易にする為\r"
         "　" +
         t[sh::locationLevel2Caption] + "," + t[sh::locationLevel3Caption] + "," +
         t[sh::locationLevel4Caption] + "," + t[sh::middleClassCaption] + "," + t[sh::minorClassCaption] +
         "が対象\r"
         "　項目を設備台帳から抽出し表示,この項目から選択登録が可能です。";
}

}  // namespace

std::vector<std::string> HistoryEntryScreen::distinctCacheValues(const store::SimpleHistoryCache& cache,
                                                                 long long count, int valueCol, int keyCol,
                                                                 const std::string& key) {
  return store::distinctCacheValues(cache, count, valueCol, keyCol, key);
}

std::vector<std::string> HistoryEntryScreen::distinctIndexValues(const store::LedgerIndex& index,
                                                                 long long count, int valueCol, int keyCol,
                                                                 const std::string& key) {
  return store::distinctIndexValues(index, count, valueCol, keyCol, key);
}

void HistoryEntryScreen::showLookupElapsed(const platform::DateTime& started) {
  const store::ProgramState& s = state();
  if (!s.clientSettings.isOn(cl::elapsedTimeDisplay)) return;
  const long long seconds = platform::diffSeconds(started, app_.clock().now());
  Label58.caption = platform::numberText(static_cast<double>(seconds)) + "s";
  Label58.foreColor = colour::white;
}

void HistoryEntryScreen::Command41_Click() {
  store::ProgramState& s = state();
  s.jobTypeWord = store::cutAtNulAndTrim(s.historyEntry[hf::jobType]);
  if (s.jobTypeWord.empty()) {
    // Refused before anything changes: the pick list keeps its text box.
    store::ask(context(), text::noJobType, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  Text10.visible = false;
  Command46.visible = s.clientSettings.number(cl::helpButtonsHidden) == 0;
  Command61.visible = false;
  const platform::DateTime started = app_.clock().now();
  buildHistoryReverseLookupList();
  SF5Grid2.focusRect = 0;
  SF5Grid2.setRow(0);
  SF5Grid2.setCol(1);
  Picture22.visible = true;
  showLookupElapsed(started);
}

void HistoryEntryScreen::buildHistoryReverseLookupList() {
  store::ProgramState& s = state();
  screen::BusyPointer busy(app_.screens());
  recountHistoryFile();
  MSFlexGrid7.clear();
  const auto* lookup = findLookup(kHistoryLookups, s.currentListNo);
  Label42.caption = s.jobTypeWord;
  Label45.caption =
      "履歴検索 " + (lookup ? s.historyColumnTitles[static_cast<std::size_t>(lookup->field)] : "");
  if (s.historyCount == 0) {
    store::ask(context(), text::noHistoryData, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  // The rows as the history is now: another PC may have written since they were made.
  store::ensureSimpleHistoryCache(context());
  fillReverseLookupGrid(lookup ? distinctCacheValues(s.simpleHistoryCache, s.historyCount,
                                                     lookup->cacheColumn, kCacheJobTypeColumn, s.jobTypeWord)
                               : std::vector<std::string>{});
}

void HistoryEntryScreen::Command47_Click() {
  store::ProgramState& s = state();
  const auto* lookup = findLookup(kLedgerLookups, s.currentListNo);
  s.jobTypeWord = lookup ? store::cutAtNulAndTrim(s.historyEntry[lookup->keyField]) : std::string();
  if (s.jobTypeWord.empty()) {
    store::ask(context(), text::noUpperItem, screen::Buttons::OK, store::title::historyCheck);
    return;
  }
  Text10.visible = false;
  Command61.visible = s.clientSettings.number(cl::helpButtonsHidden) == 0;
  Command46.visible = false;
  const platform::DateTime started = app_.clock().now();
  buildLedgerReverseLookupList();
  Picture22.visible = true;
  showLookupElapsed(started);
}

void HistoryEntryScreen::buildLedgerReverseLookupList() {
  store::ProgramState& s = state();
  screen::BusyPointer busy(app_.screens());
  MSFlexGrid7.clear();
  const auto* lookup = findLookup(kLedgerLookups, s.currentListNo);
  Label42.caption = s.jobTypeWord;
  Label45.caption = "設備台帳検索紐付 " +
                    (lookup ? s.historyColumnTitles[static_cast<std::size_t>(lookup->headingField)] : "");
  const long long shownLedgerNo = s.currentLedgerNo;
  store::openLedgerFile(context());
  s.currentLedgerNo = shownLedgerNo;
  // The rows as the ledger is now: another PC may have written since they were made.
  if (s.ledgerCount != 0) store::ensureLedgerIndexOrTell(context());
  if (s.ledgerCount == 0) {
    store::ask(context(), text::noLedgerData, screen::Buttons::OK, text::ledgerManagementCheck);
    return;
  }
  fillReverseLookupGrid(lookup ? distinctIndexValues(s.ledgerIndex, s.ledgerCount, lookup->valueColumn,
                                                     lookup->keyColumn, s.jobTypeWord)
                               : std::vector<std::string>{});
}

void HistoryEntryScreen::fillReverseLookupGrid(const std::vector<std::string>& words) {
  const bool paged = lookupPages_.fill(MSFlexGrid7, words);
  Picture27.visible = paged;
  Picture28.visible = paged;
}

void HistoryEntryScreen::Picture28_Click() {
  lookupPages_.next(MSFlexGrid7);
}

void HistoryEntryScreen::Picture27_Click() {
  lookupPages_.top(MSFlexGrid7);
}

void HistoryEntryScreen::MSFlexGrid7_Click() {
  store::ProgramState& s = state();
  const std::string word = MSFlexGrid7.textMatrix(MSFlexGrid7.row(), 1);
  if (store::cutAtNulAndTrim(word).empty()) return;  // the blank row under the list
  switch (s.callerMode) {
    case editCode::specGrid: {
      s.clickedRow = SF5Grid2.row();
      const int k = store::specFieldBase + s.clickedRow;
      changeField(k, store::storedHistoryText(k, word));
      SF5Grid2.setText(s.historyEntry[k]);
      break;
    }
    case editCode::equipmentGrid: {
      const int k = store::equipmentFieldBase + s.clickedRow - 1;
      if (s.clickedRow < 2 || s.clickedRow > 5) return;  // never the machine number
      changeField(k, store::storedHistoryText(k, word));
      SF5grid1.setTextMatrix(s.clickedRow, s.clickedCol, s.historyEntry[k]);
      break;
    }
    default: {
      if (s.clickedRow < 1 || s.clickedRow >= SF5Grid3.rows()) return;
      MSFlexGrid7.focusRect = 0;
      const int k = workGridField(s.clickedRow);
      changeField(k, store::storedHistoryText(k, word));
      SF5Grid3.setTextMatrix(s.clickedRow, SF5Grid3.col(), s.historyEntry[k]);
      break;
    }
  }
  Text1.setText(word);
  Picture1.visible = false;
  Picture22.visible = false;
  Text1.visible = false;
}

void HistoryEntryScreen::Command40_Click() {
  Picture22.visible = false;
  Text10.visible = true;
}

void HistoryEntryScreen::Command46_Click() {
  store::ask(context(), historyLookupHelp(), screen::Buttons::OK, store::title::confirm);
}

void HistoryEntryScreen::Command61_Click() {
  store::ask(context(), ledgerLookupHelp(state().sharedSettings), screen::Buttons::OK, store::title::confirm);
}

}  // namespace history
