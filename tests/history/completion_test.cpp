// The completion button: the page stored as unfinished or as a work request, through the same
// required fields and save sequence as the register button.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "registration_fixture.h"
#include "store/messages.h"

namespace history::testing {
namespace {

using Completion = RegistrationTest;

// Queues the two notices in the order they appear when a page is stored through the completion
// button. Where the work request question is asked as well, it is queued ahead of them. A page
// refused for a missing required field shows neither.
void expectNotices(screen::ScriptedMessages& messages) {
  messages.expect(
      "保全履歴管理確認",
      "機器番号,件名、作業項目、発生年月日、担当を入力し\r未完了Swで未完了件名として登録できます。\r"
      "※使い方として\r例①登録途中で登録を中断、後で再度入力\r"
      "例②作業依頼　製造サイドから必要最小限のデータを入力後\r"
      "　作業依頼件名としてメール送信し（メール宛名事前に登録しておく）\r"
      "　保全担当が件名処理し詳細内容を登録\r　通常登録で未完了表示が消えます。\r"
      "　※未完了件名は履歴リストで簡単に抽出が可能です。");
  messages.expect(
      "登録確認",
      "未完了件名設定取り消しは,\r登録内容の不足部分が入力が完了した後\r登録釦で取り消されます。");
}

// "state" is the value expected in the completionState field: "1" for unfinished, "2" for a work
// request. The button must show the matching caption and colour.
struct CompletionCase {
  bool workRequests;
  int answer;  // 0: no question
  const char* state;
  const char* caption;
  screen::Color colour;
};

// The question appears only with the work request function switched on. Yes stores "2" and No
// stores "1", so No still saves the page and does not cancel the action.
TEST_F(Completion, AStoredRecordIsStoredUnfinishedOrAsAWorkRequest) {
  const CompletionCase cases[] = {
      {false, 0, "1", "未完了", kUnfinished},
      {true, screen::vbYes, "2", "作業依頼", kWorkRequest},
      {true, screen::vbNo, "1", "未完了", kUnfinished},
  };
  for (const CompletionCase& c : cases) {
    SCOPED_TRACE(c.state);
    writeShared({{sh::workRequestFunction, c.workRequests ? "1" : "0"}});
    addHistories(2);
    start();
    HistoryEntryScreen& f = open(81, 2);
    fillRequired("途中の件名");
    if (c.answer)
      messages.expect("登録確認",
                      "作業依頼保全履歴としますか？　\r　　はい（作業依頼書）　いいえ（未完了）　", c.answer);
    expectNotices(messages);
    f.Command34.click();
    EXPECT_EQ(historyAt(2)[hf::completionState], c.state);
    EXPECT_EQ(historyAt(2)[hf::subject], "途中の件名");
    EXPECT_EQ(f.Command34.caption, c.caption);
    EXPECT_EQ(f.Command34.backColor, c.colour);
    EXPECT_EQ(f.Label19.backColor, kRed);
    EXPECT_EQ(state().modifiedFlag, 0);
    // The next round again expects its two added records to be numbers 1 and 2, so the program is
    // ended and the history file removed first.
    app.reset();
    std::filesystem::remove(historyPath());
  }
}

TEST_F(Completion, ANewPageIsStoredAsANewUnfinishedRecordAfterTheRequiredFields) {
  writeShared({});
  addHistories(3);
  start();
  HistoryEntryScreen& f = open(0);
  f.Command21.click();
  // Only this refusal is queued and no notices. The attempt must leave the three stored records
  // and the completion field untouched, since a state set before the check would linger on the
  // page.
  messages.expect("登録確認", "件名が登録されてません。");
  f.Command34.click();
  EXPECT_EQ(storedCount(), 3);
  EXPECT_EQ(state().historyEntry[hf::completionState], "");

  fillRequired();
  expectNotices(messages);
  f.Command34.click();
  EXPECT_EQ(storedCount(), 4);
  EXPECT_EQ(historyAt(4)[hf::completionState], "1");
  EXPECT_EQ(historyAt(4)[hf::reportNo], "20260407093000") << "numbered as the register button numbers";
  // After storing, the page stands in correction mode on record 4. That is why the register button
  // below rewrites the same record, turning its state from "1" to "0".
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(f.Label5.caption, " P-4");

  // The register button then settles it.
  f.Command5.click();
  EXPECT_EQ(historyAt(4)[hf::completionState], "0");
  EXPECT_EQ(f.Command34.backColor, kButton);
}

}  // namespace
}  // namespace history::testing
