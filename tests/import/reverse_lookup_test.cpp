// The reverse lookup: the distinct words of a field over the history or the ledger, the refusals,
// delete and swap with their questions, the registration of the result and what "閉じる" drops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_fixture.h"
#include "platform/fault_points.h"
#include "platform/record_file.h"
#include "store/messages.h"
#include "store/shared_messages.h"
#include "support/child_processes.h"
#include "support/pc_run.h"

namespace import::testing {
namespace {

class ReverseLookup : public ImportTest {
 protected:
  // Writes one history record per value of field k.
  void historyWith(int k, const std::vector<std::string>& values) {
    // The records are joined without separators and replace the whole file, so a second call in
    // one test drops the records of the first.
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    std::string block;
    for (const std::string& v : values) {
      store::HistoryEntry e;
      e[k] = v;
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      block += r.bytes();
    }
    platform::writeWholeFile(historyPath(), block);
  }
  // Opens the history reverse lookup and searches list button k.
  ImportScreen& search(int k) {
    // The order matters: the history view is opened first, as opening it clears the title of a
    // list chosen earlier, then the list is chosen, then the search is run.
    ImportScreen& s = openWith();
    s.Command50.click();
    s.listButton(k).click();
    s.Command48.click();
    return s;
  }
  // Row 0 holds the headings and is left out. The empty row after the last word is kept, which is
  // why the expected vectors end in "".
  std::vector<std::string> shownWords() {
    std::vector<std::string> words;
    const screen::Grid& g = screen().f10grid3;
    for (int r = 1; r < g.rows(); ++r) words.push_back(g.textMatrix(r, 1));
    return words;
  }
  // Reads list n from the program state, but only as far as the screen's count of held words. A
  // word left behind beyond that count does not show here, so tests that care read listText
  // directly.
  std::vector<std::string> heldWords(int n) {
    std::vector<std::string> words;
    for (int i = 1; i <= screen().heldCount(); ++i) words.push_back(state().listText(n, i));
    return words;
  }
  // The click makes r the current row, which the delete works on. The answer is queued before the
  // button is pressed, because the question comes up during that click.
  void deleteRow(int r, int answer = screen::vbYes) {
    screen().f10grid3.click(r, 1);
    messages.expect("登録確認", " このまま実行しますか？　　　", answer);
    screen().Command49.click();
  }
  // Leaves the swap half done: row r is the first partner and the question naming its word is
  // answered yes. The next click on the grid offers the second partner.
  void startSwap(int r) {
    screen().f10grid3.click(r, 1);
    messages.expect("登録確認", text::swapQuestion(screen().f10grid3.textMatrix(r, 1)), screen::vbYes);
    screen().Command51.click();
  }
};

TEST_F(ReverseLookup, WorkItemsStartWithTheTwoFixedWords) {
  historyWith(hf::workItem, {"定期点検", "故障修理", "", "定期点検", "改善"});
  ImportScreen& s = search(13);
  // The two fixed words lead whatever the history holds: 故障修理 is found second yet stands first,
  // and ちょこ停 is not in the history at all. 定期点検 occurs twice and is listed once, the blank is
  // skipped, so four words remain.
  EXPECT_EQ(shownWords(), (std::vector<std::string>{"故障修理", "ちょこ停", "定期点検", "改善", ""}));
  EXPECT_EQ(s.Label19.caption, " 4");
  EXPECT_EQ(s.f10grid3.textMatrix(4, 0), " 4");
  EXPECT_EQ(s.importListNo(), 16);
  EXPECT_EQ(heldWords(16), (std::vector<std::string>{"故障修理", "ちょこ停", "定期点検", "改善"}));
  // A word found by the search has no code.
  EXPECT_EQ(state().listCode(16, 1), store::ListCode::absent());
}

TEST_F(ReverseLookup, BlanksAreTrimmedAndEmptyValuesSkippedButWidthsDiffer) {
  historyWith(hf::phenomenon, {" 異音 ", "", "異音", "ＡＢＣ", "ABC", "  "});
  search(17);
  // Six values give three words: " 異音 " and "異音" are one after trimming, two are blank, and the
  // full-width ＡＢＣ is not the same word as ABC.
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"異音", "ＡＢＣ", "ABC"}));
}

TEST_F(ReverseLookup, NothingFoundLeavesTheListAlone) {
  historyWith(hf::contractor, {"", ""});
  openWith();
  // The old word must be in place between opening the screen and searching, so the steps of
  // search() are written out here.
  state().listText(26, 1) = "既存会社";
  ImportScreen& s = screen();
  s.Command50.click();
  s.listButton(23).click();
  s.Command48.click();
  EXPECT_EQ(s.Label19.caption, " 0");
  // With no words the grid still has its heading row and one empty row.
  EXPECT_EQ(s.f10grid3.rows(), 2);
  EXPECT_EQ(state().listText(26, 1), "既存会社");
}

TEST_F(ReverseLookup, TheCollectionStopsAt2100Words) {
  std::vector<std::string> values;
  // 2101 different words go one past the limit, so the last of them is dropped. The repeated first
  // word that follows must not be taken either.
  for (int i = 1; i <= 2101; ++i) values.push_back("担当者" + std::to_string(i));
  values.push_back("担当者1");
  historyWith(hf::personInCharge, values);
  ImportScreen& s = search(22);
  EXPECT_EQ(s.heldCount(), 2100);
  EXPECT_EQ(state().listText(25, 2100), "担当者2100");
  EXPECT_EQ(state().listText(25, 2101), "");
  // 2100 words plus the heading row and the empty last row.
  EXPECT_EQ(s.f10grid3.rows(), 2102);
}

TEST_F(ReverseLookup, LedgerSourceReadsTheLedgerForLists1To12) {
  addLedger("M-1", {{lf::jobType, "機械"}});
  addLedger("M-2", {{lf::jobType, "電気"}});
  addLedger("M-3", {{lf::jobType, "機械"}});
  ImportScreen& s = openWith();
  s.Command5.click();
  s.listButton(5).click();
  s.Command48.click();
  EXPECT_EQ(heldWords(7), (std::vector<std::string>{"機械", "電気"}));
  s.listButton(1).click();
  s.Command48.click();
  // Three records with one factory name give one word, so the held count must also drop from the 2
  // of the search before.
  EXPECT_EQ(heldWords(2), (std::vector<std::string>{"第一工場"}));
}

TEST_F(ReverseLookup, Refusals) {
  ImportScreen& s = openWith();
  s.Command50.click();
  messages.expect("保全履歴管理確認", store::msg::importItemsNotSet());
  s.Command48.click();  // no list chosen

  // The spare parts, chosen in the list-item view, keep no title in the reverse lookup.
  s.Command20.click();
  s.Command13.click();
  // The choice made in this view survives closing it, so button 24 still counts as chosen when the
  // reverse lookup opens and the search is refused for that list.
  s.listButton(24).click();
  s.Command20.click();
  s.Command50.click();
  messages.expect("登録確認", "予備品は検索登録は出来ません。");
  s.Command48.click();

  // A history list is not searched in the ledger: its title goes when the ledger view opens.
  s.listButton(13).click();
  s.Command20.click();
  s.Command5.click();
  messages.expect("保全履歴管理確認", store::msg::importItemsNotSet());
  s.Command48.click();

  // Nothing has been found yet, so delete and swap are both refused with the same box, before any
  // question is asked.
  messages.expect("登録確認", "インポートデータがありません。");
  s.Command49.click();
  messages.expect("登録確認", "インポートデータがありません。");
  s.Command51.click();
}

// Told by the failure table, naming the file the share failed.
TEST_F(ReverseLookup, UnreadableHistoryReadsNothing) {
  historyWith(hf::phenomenon, {"異音"});
  openWith();
  ImportScreen& s = screen();
  s.Command50.click();
  s.listButton(17).click();
  // The fault is set only after the screen is open and the list chosen, so the first read it hits
  // is the search's own.
  platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
  messages.expect(std::string(store::title::notice),
                  store::msg::readFailed(text::searchStep, store::fileName::history));
  s.Command48.click();
  // Cleared before the checks, so that no later read meets a fault left armed.
  platform::testing::clearFaults();
  EXPECT_EQ(s.heldCount(), 0);
  EXPECT_EQ(s.Label19.caption, " 0");
}

TEST_F(ReverseLookup, DeletesDownToOneWordWithTheirQuestions) {
  historyWith(hf::phenomenon, {"A", "B", "C"});
  ImportScreen& s = search(17);
  deleteRow(4);  // the empty last row stands for the last word
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(s.Label19.caption, " 2");
  // Answering no must leave both the held words and the grid as they were.
  deleteRow(2, screen::vbNo);
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(s.f10grid3.textMatrix(2, 1), "B");
  deleteRow(1);
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"B"}));
  // The words after the deleted one move up: B goes from place 2 to place 1 and place 2 is
  // emptied.
  EXPECT_EQ(state().listText(20, 2), "");
  s.f10grid3.click(1, 1);
  // The last remaining word cannot be deleted: the refusal comes in place of the question.
  messages.expect("登録確認", "インポートデータがありません。");
  s.Command49.click();
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"B"}));
}

TEST_F(ReverseLookup, SwapsOnlyBetweenRowsOfWords) {
  historyWith(hf::phenomenon, {"A", "B", "C"});
  ImportScreen& s = search(17);
  startSwap(1);
  s.f10grid3.click(4, 1);  // the empty last row
  s.f10grid3.click(0, 1);  // the headings
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"A", "B", "C"}));
  // Clicks on rows without a word neither swap nor cancel, so the first partner keeps waiting.
  EXPECT_TRUE(s.swapPending());
  // Row 3 completes the swap with row 1, turning A, B, C into C, B, A in the grid and the held
  // list alike.
  s.f10grid3.click(3, 1);
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(shownWords(), (std::vector<std::string>{"C", "B", "A", ""}));
  EXPECT_FALSE(s.swapPending());
}

TEST_F(ReverseLookup, SearchDeleteAndListChangeCancelAPendingSwap) {
  historyWith(hf::phenomenon, {"A", "B", "C", "D"});
  ImportScreen& s = search(17);
  startSwap(1);
  s.Command48.click();
  // Were the swap still pending, this click would exchange A and B.
  s.f10grid3.click(2, 1);
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"A", "B", "C", "D"}));
  startSwap(1);
  messages.expect("登録確認", " このまま実行しますか？　　　", screen::vbYes);
  s.Command49.click();  // the word of the current row, the swap's first
  s.f10grid3.click(2, 1);
  // A is deleted, and the click on row 2 has not exchanged B and C.
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"B", "C", "D"}));
  startSwap(1);
  // Pressing the button of the list already chosen is enough to cancel.
  s.listButton(17).click();
  EXPECT_FALSE(s.swapPending());
}

TEST_F(ReverseLookup, WorkItemsKeepTheirFirstTwoRows) {
  historyWith(hf::workItem, {"定期点検", "改善"});
  ImportScreen& s = search(13);
  // Rows 1 and 2 hold the fixed words 故障修理 and ちょこ停. Delete and swap are refused there at once,
  // without the usual question.
  for (int r : {1, 2}) {
    s.f10grid3.click(r, 1);
    messages.expect("保全履歴管理確認", store::msg::cannotChangeFailureKinds());
    s.Command49.click();
    messages.expect("保全履歴管理確認", store::msg::cannotChangeFailureKinds());
    s.Command51.click();
  }
  startSwap(4);
  messages.expect("保全履歴管理確認", store::msg::cannotChangeFailureKinds());
  // A fixed row is refused as second partner too, but the swap begun on row 4 stays pending: the
  // click on row 3 below completes it and exchanges 定期点検 and 改善.
  s.f10grid3.click(1, 1);
  EXPECT_EQ(heldWords(16), (std::vector<std::string>{"故障修理", "ちょこ停", "定期点検", "改善"}));
  s.f10grid3.click(3, 1);
  EXPECT_EQ(heldWords(16), (std::vector<std::string>{"故障修理", "ちょこ停", "改善", "定期点検"}));
}

TEST_F(ReverseLookup, RegistrationStoresTheWordsTheirCountAndKeepsAnotherPcsEntry) {
  historyWith(hf::phenomenon, {"異音", "振動"});
  ImportScreen& s = search(17);
  {
    // A second PC on the same data folder changes another shared setting while this screen is
    // open. The registration must not write its own older copy over that change.
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    other.app().screens().dispatch([&] {
      store::updateSharedSettings(other.app().context(),
                                  [](store::SharedSettings& t) { t[sh::workTypeCaption] = "業務品質"; });
    });
    other.expectNoMessage();
  }
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbNo);
  s.Command52.click();
  // Answering no writes no list file.
  EXPECT_EQ(listFile(20), "(none)");
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
  s.Command52.click();
  // Each line is an empty code and a quoted word in code page 932, and an entry with an empty word
  // ends the list.
  EXPECT_EQ(platform::readWholeFile(dataFolder + store::itemListFileName(20)),
            platform::toCp932(",\"異音\"\r\n,\"振動\"\r\n,\"\"\r\n"));
  // The stored count includes the empty end entry: two words make 3.
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(20)), "3");
  EXPECT_EQ(rawSharedEntry(sh::workTypeCaption), "業務品質");
}

// The found words replace the list, but only the list the search saw: a word another PC added
// after the search refuses the registration, which writes nothing and keeps the found words.
TEST_F(ReverseLookup, RegistrationAfterAnotherPcAddedAWordIsRefusedAndWritesNothing) {
  historyWith(hf::phenomenon, {"異音", "振動"});
  // The old list has to be on disk before the search, since the registration compares against what
  // the search saw.
  platform::writeWholeFile(dataFolder + store::itemListFileName(20),
                           platform::toCp932(",\"旧語\"\r\n,\"\"\r\n"));
  ImportScreen& s = search(17);
  testsupport::runInChildProcesses(1, [&](int) {
    testsupport::PcRun other(root.path(), 2, dataFolder, clock);
    store::ProgramState& o = other.app().state();
    store::dataFolderFromSettings(o);  // as the menu's buttons do
    other.messages().expect("登録確認", store::msg::addWordQuestion("焦げ臭"), screen::vbYes);
    other.app().screens().dispatch([&] {
      o.currentListNo = 20;
      o.keyWord = "焦げ臭";
      store::addWordToItemList(other.app().context());  // a pick list's "追加"
    });
    other.expectNoMessage();
  });
  const std::string added = listFile(20);
  // The rest of the test depends on the other PC's word having really arrived, just before the
  // empty end entry, so a mismatch stops it here.
  ASSERT_EQ(added, ",\"旧語\"\r\n,\"焦げ臭\"\r\n,\"\"\r\n");
  const std::string count = rawSharedEntry(store::shared::itemListCount(20));

  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認",
                  " 項目リストに他のPCで 焦げ臭 が追加されました。\r"
                  "　登録していません。画面の内容はそのまま残っています。\r"
                  "　もう一度検索してから登録してください。");
  // The question is still answered yes first; the changed list is then found and the refusal names
  // the added word.
  s.Command52.click();
  EXPECT_EQ(listFile(20), added);
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(20)), count);
  EXPECT_EQ(shownWords(), (std::vector<std::string>{"異音", "振動", ""}));
  EXPECT_EQ(heldWords(20), (std::vector<std::string>{"異音", "振動"}));

  // Searched again, the list the search saw is the list the registration replaces.
  s.Command48.click();
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
  s.Command52.click();
  EXPECT_EQ(listFile(20), ",\"異音\"\r\n,\"振動\"\r\n,\"\"\r\n");
  EXPECT_EQ(rawSharedEntry(store::shared::itemListCount(20)), "3");
  // Registered once more, the list is the one the words were stored as: no other PC's change.
  messages.expect("登録確認", " 項目を書き込みますか？　", screen::vbYes);
  messages.expect("登録確認", "　項目の書き込みを完了しました。　　");
  // A successful registration must make the stored words the new basis for comparison. If the
  // basis stayed at the search, this PC's own write would look like another PC's change and be
  // refused.
  s.Command52.click();
}

// Closing sets the held count to 0 in each case, but empties the rows and the list words only from
// two words up; a single word stays in both.
TEST_F(ReverseLookup, CloseDropsAResultOfTwoOrMoreWords) {
  struct Case {
    std::vector<std::string> values;
    bool rowsEmptied;
  };
  for (const Case& c : {Case{{}, false}, Case{{"A"}, false}, Case{{"A", "B"}, true}}) {
    SCOPED_TRACE(c.values.size());
    historyWith(hf::phenomenon, c.values);
    ImportScreen& s = search(17);
    s.Command20.click();
    EXPECT_EQ(s.heldCount(), 0);
    EXPECT_EQ(s.Label19.caption, "");
    // With no values this loop does not run, and the count and the caption are all that is
    // checked. Rows and list places count from 1, the vector from 0.
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      const int r = static_cast<int>(i) + 1;
      EXPECT_EQ(s.f10grid3.textMatrix(r, 1), c.rowsEmptied ? "" : c.values[i]);
      EXPECT_EQ(state().listText(20, r), c.rowsEmptied ? "" : c.values[i]);
    }
  }
}

}  // namespace
}  // namespace import::testing
