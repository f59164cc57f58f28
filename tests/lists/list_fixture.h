#pragma once
// The program on a small data folder (tests/support/program_fixture.h) with the list screen
// opened as its openers open it: callerMode, requestedRecordNo and reopenFlag set, then "Form8"
// shown inside one event.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "history/history_entry_screen.h"
#include "ledger/ledger_screen.h"
#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "platform/record_file.h"
#include "store/messages.h"
#include "store/settings_files.h"
#include "support/pc_run.h"
#include "support/program_fixture.h"
#include "support/share_client.h"

namespace lists::testing {

namespace sh = store::shared;
namespace cl = store::client;
namespace hf = store::historyField;
namespace lf = store::ledgerField;

using Fields = testsupport::Fields;

// The modes as the openers store them.
inline constexpr int kHistoryMode = 81;
inline constexpr int kQuoteMode = 51;
inline constexpr int kSameWorkMode = 65;
inline constexpr int kLedgerMode = 15;

inline constexpr screen::Color kGrey = 0xE0E0E0;
inline constexpr screen::Color kBand = 0xFFFFC0;
inline constexpr screen::Color kUnfinished = 0xCBC0FF;
inline constexpr screen::Color kWorkRequest = 0x8CB4D2;

class ListScreenTest : public testsupport::ProgramTest {
 protected:
  // Starts the program and, as a menu button does before it opens the screen the list is opened
  // from, loads the shared settings of the data folder.
  void start(std::map<int, std::string> client = {}) {
    ProgramTest::start(std::move(client));
    app->screens().dispatch([&] { store::loadSharedSettingsWithRetry(app->context()); });
  }
  ListScreen& open(int callerMode, long long requestedRecordNo = 0, int reopenFlag = 0,
                   const std::function<void(store::ProgramState&)>& more = {}) {
    app->screens().dispatch([&] {
      store::ProgramState& s = app->state();
      s.callerMode = callerMode;
      s.requestedRecordNo = requestedRecordNo;
      s.reopenFlag = reopenFlag;
      if (more) more(s);
      app->screens().unload(store::window::lists);
      app->screens().show(store::window::lists);
    });
    return screen();
  }
  ListScreen& screen() { return app->screens().window<ListScreen>(store::window::lists); }
  // Runs a step of the screen inside one event, as its handlers run.
  void run(const std::function<void(ListScreen&)>& step) {
    app->screens().dispatch([&] { step(screen()); });
  }
  // n ledger records, record k with machine number "M-k".
  void addLedgers(int n) {
    for (int k = 1; k <= n; ++k) addLedger("M-" + std::to_string(k));
  }
  // Three jobs of machine M-1, subjects 件名1..3, with report numbers R-1..R-3 unless numberless;
  // their occurrence dates run backwards, so the history sort puts them in the reverse order.
  void addJobsASortReverses(bool reportNumbers) {
    for (int k = 1; k <= 3; ++k) {
      Fields f{{hf::subject, "件名" + std::to_string(k)},
               {hf::machineNo, "M-1"},
               {hf::occurrenceDate, "2024/05/0" + std::to_string(4 - k)},
               {hf::occurrenceTime, "10:00"}};
      if (reportNumbers) f[hf::reportNo] = "R-" + std::to_string(k);
      addHistory(f);
    }
  }
  std::string cell(int r, int c) { return screen().f8Grid1.textMatrix(r, c); }
  // Another PC, in a run of its own on the data folder (its program folder under folder), registers
  // the history (history) or the ledger in the sort panel's order (deleteRow 0), or with the record
  // in row deleteRow of the delete table taken out: the file is replaced, its records renumbered.
  void anotherPcRegisters(const std::string& folder, bool history, int deleteRow) {
    const std::string file(history ? store::fileName::history : store::fileName::ledger);
    platform::RecordFile f;
    f.open(dataFolder + file, history ? store::HistoryRecord::kLength : store::LedgerRecord::kLength);
    const long long registered = f.count() - (deleteRow == 0 ? 0 : 1);
    f.close();
    testsupport::PcRun other(folder, 2, dataFolder, clock);
    auto& l = other.openWindow<ListScreen>(store::window::lists, [&](store::ProgramState& s) {
      s.callerMode = history ? kHistoryMode : kLedgerMode;
    });
    const std::string_view firstLine = !history         ? lists::text::ledgerFirstLine
                                       : deleteRow == 0 ? lists::text::historySortFirstLine
                                                        : lists::text::historyDeleteFirstLine;
    other.messages().expect("登録確認", lists::text::upkeepWarning(firstLine, file), screen::vbYes);
    other.messages().expect("登録確認", lists::text::registerQuestion(file, registered), screen::vbYes);
    other.messages().expect("登録確認", lists::text::registeredNotice(file, registered));
    if (deleteRow == 0) {
      (history ? l.Command8 : l.Command12).click();   // "Sort"
      (history ? l.Command29 : l.Command21).click();  // "Sort開始"
      (history ? l.Command28 : l.Command22).click();  // "登　録"
    } else {
      (history ? l.Command34 : l.Command33).click();  // "削　除"
      (history ? l.f8Grid3 : l.f8Grid2).click(deleteRow, 1);
      (history ? l.Command38 : l.Command35).click();  // "行削除"
      (history ? l.Command40 : l.Command37).click();  // "登　録"
    }
    other.expectNoMessage();
  }
  // Another PC, on its own mount of the share, showing page 1 of the ledger and of the history
  // (each screen opened in an event of its own), as it stays between its user's events.
  std::unique_ptr<testsupport::PcRun> otherPcShowingPages() {
    const testsupport::OtherMount mount;
    auto other = std::make_unique<testsupport::PcRun>(root.path(), 2, dataFolder, clock);
    other->openWindow<ledger::LedgerScreen>(store::window::ledger, [](store::ProgramState& s) {
      s.callerMode = 21;
      s.requestedRecordNo = 1;
    });
    other->openWindow<history::HistoryEntryScreen>(store::window::historyEntry, [](store::ProgramState& s) {
      s.callerMode = 81;
      s.requestedRecordNo = 1;
    });
    other->expectNoMessage();
    return other;
  }
  // Makes a condition row current, puts list the list column into it by a click on list row 1, then
  // types the text into it.
  void condition(int row, int column, const std::string& text) {
    ListScreen& list = screen();
    list.MSFlexGrid1.click(row, 2);
    list.f8Grid1.click(1, column);
    list.MSFlexGrid1.click(row, 2);
    list.Text1.userEdit(text);
    list.Text1.typeKey(13);
  }
};

}  // namespace lists::testing
