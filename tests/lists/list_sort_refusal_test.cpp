// A refused 「Sort開始」 of either sort panel: its one box comes up over the panel as it stood before
// the step, not over 「Sort実施中」, the running indicator and an emptied table, and so it stays.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "lists/list_sort_texts.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/read_only_folder.h"

namespace lists::testing {
namespace {

using SortRefusal = ListScreenTest;

// What a sort changes on its panel: the state line, the running indicator and the table.
std::string panelLook(ListScreen& l, bool history) {
  // Flattens the panel into one string, so that a single comparison catches a change in the
  // caption, the indicator or a table row. An emptied table shows up as missing or blank row
  // parts.
  const screen::Grid& table = history ? l.f8Grid3 : l.f8Grid2;
  std::string look = (history ? l.Label10.caption : l.Label9.caption) + "|" +
                     std::to_string(history ? l.Command31.visible : l.Command30.visible);
  for (int r = 1; r < table.rows(); ++r) look += "|" + table.textMatrix(r, 0) + ":" + table.textMatrix(r, 1);
  return look;
}

// Plays three failures on each of the two lists, six runs in all, each on its own case folder.
TEST_F(SortRefusal, TheBoxComesUpOverThePanelAsItStoodBeforeTheStep) {
  const struct {
    const char* what;
    // When set, the whole play runs inside the read-only helper, from the start of the program to
    // its end.
    bool readOnly;
    // Sets the fault only once the panel is open. It hits the first matching file operation, so
    // setting it earlier would let the opening of the panel use it up.
    std::function<void()> meanwhile;  // after the panel opened
    // Builds the expected box text during the run, because the text may name the folder of the
    // current case.
    std::function<std::string(const std::string& folder, bool history)> told;
  } cases[] = {
      {"a folder this PC may only read", true, [] {},
       [](const std::string& folder, bool) { return store::msg::dataFolderReadOnly(folder); }},
      // The sort named as every step is: "…ため、保全履歴をSortできませんでした。"
      {"a full disk at the copy", false,
       [] { platform::testing::failNth(platform::testing::FaultOp::ShortWrite, 1, ENOSPC); },
       [](const std::string& folder, bool history) {
         return store::msg::diskFull(history ? "保全履歴をSort" : "設備台帳をSort", folder);
       }},
      {"a read error at the record file's read", false,
       [] { platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO); },
       [](const std::string&, bool history) {
         return history ? store::msg::readFailed("保全履歴をSort", store::fileName::history)
                        : store::msg::readFailed("設備台帳をSort", store::fileName::ledger);
       }},
  };
  for (bool history : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(history ? "history, " : "ledger, ") + c.what);
      freshCaseFolder();
      writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
      // Dates run against the record order: record 1 gets 2024/05/03 and record 3 gets 2024/05/01.
      // The ledger is likewise filled from M-3 down to M-1, so a sort that got through would
      // visibly reorder the table.
      for (int k = 1; k <= 3; ++k)
        addHistory({{hf::subject, "件名" + std::to_string(k)}, {hf::occurrenceDate, "2024/05/0" + std::to_string(4 - k)}});
      for (int k = 3; k >= 1; --k) addLedger("M-" + std::to_string(k));
      const auto play = [&] {
        start();
        ListScreen& l = open(history ? kHistoryMode : kLedgerMode);
        messages.expect("登録確認",
                        text::upkeepWarning(history ? text::historySortFirstLine : text::ledgerFirstLine,
                                            history ? store::fileName::history : store::fileName::ledger),
                        screen::vbYes);
        (history ? l.Command8 : l.Command12).click();
        const std::string before = panelLook(l, history);
        // Makes sure the table really holds dates or machine numbers before the step. With an
        // empty table the later comparisons would hold without proving anything.
        ASSERT_NE(before.find(history ? ":2024/05/0" : ":M-"), std::string::npos) << before;
        messages.expect(std::string(store::title::notice), c.told(dataFolder, history));
        std::vector<std::string> whileShown;
        // Takes the panel's look at the moment a box is up, which the check after the click could
        // not see: a panel changed first and restored afterwards would pass that one.
        messages.onShow = [&](std::string_view) { whileShown.push_back(panelLook(l, history)); };
        c.meanwhile();
        (history ? l.Command29 : l.Command21).click();  // "Sort開始"
        // The hook refers to the local whileShown, so it is removed before that vector goes out of
        // scope.
        messages.onShow = nullptr;
        // Drops a fault that was not used up, so that it cannot strike in the next case.
        platform::testing::clearFaults();
        messages.finish();
        // Comparing with a list of one element checks the number of boxes too: no box, a second
        // box or a changed panel all fail.
        EXPECT_EQ(whileShown, std::vector<std::string>{before}) << "behind the one box";
        EXPECT_EQ(panelLook(l, history), before) << "after it";
        // Ends the program inside play, while the folder is still in the state the case set up and
        // before the next case changes folders.
        app.reset();
      };
      if (c.readOnly)
        testsupport::runWhereFolderIsReadOnly(dataFolder, programFolder, play);
      else
        play();
    }
  }
}

}  // namespace
}  // namespace lists::testing
