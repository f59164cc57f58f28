// The "保全履歴" label rebuilds the simple-history cache only on Yes and tells the truth about
// the result; the pick list's caption explains lists 16, 17 and 20 and nothing else.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "history_fixture.h"

namespace history::testing {
namespace {

const std::string kQuestion =
    "設備台帳インデックスファイルMa簡易保全履歴.dat を再作成しますか？　\r"
    " ①保全履歴リスト一覧表が正しく表示されない。\r"
    " ③保全履歴リスト表示画面のリスト切り替え釦が正しく表示されない。\r"
    " 　自動作成されます。";

class CacheLabel : public HistoryScreenTest {
 protected:
  HistoryEntryScreen& openScreen() {
    addHistories(3);
    writeShared({});
    start({{cl::elapsedTimeDisplay, "1"}});
    return open(81, 1);
  }
  std::string cachePath() const { return dataFolder + std::string(store::fileName::simpleHistoryCache); }
};

TEST_F(CacheLabel, RebuildsOnlyOnYesAndReportsTheOutcome) {
  HistoryEntryScreen& f = openScreen();
  std::remove(cachePath().c_str());

  messages.expect(kConfirm, kQuestion, screen::vbNo);
  f.Label1.click();
  EXPECT_FALSE(platform::fileExists(cachePath()));

  messages.expect(kConfirm, kQuestion, screen::vbYes);
  messages.expect(kConfirm, "　正常にMa簡易保全履歴.datが作成されました。");
  f.Label1.click();
  EXPECT_TRUE(platform::fileExists(cachePath()));
  EXPECT_EQ(f.Label58.caption, " 0s");
}

TEST_F(CacheLabel, AFailedRebuildIsToldNotReportedAsSuccess) {
  HistoryEntryScreen& f = openScreen();
  // A folder where the file belongs: the file cannot be replaced.
  std::remove(cachePath().c_str());
  platform::makeFolder(cachePath());
  messages.expect(kConfirm, kQuestion, screen::vbYes);
  messages.expect(kConfirm, "　Ma簡易保全履歴.datを作成できませんでした。\r　" + dataFolder +
                                "\r　データフォルダーと保全履歴ファイルを確認してください。");
  f.Label1.click();
}

TEST_F(CacheLabel, ThePickListCaptionExplainsThreeLists) {
  HistoryEntryScreen& f = openScreen();
  const std::pair<int, std::string> cases[] = {
      {16, " 作業項目ｷﾜｰﾄﾞ（文字）で点検カレンダーに実績●故障★その他作業◆を反映します。"},
      {17, " 保全作業の確かさを表す指標です。　　　　"},
      {20, " 設備が停止または異常が起こった最初の出来事事実を登録。　　　　"},
      {18, ""},
      {0, ""},
  };
  f.Picture1.visible = true;  // the caption is clicked on the open pick list
  for (const auto& [list, hint] : cases) {
    state().currentListNo = list;
    if (!hint.empty()) messages.expect("保全履歴管理確認", hint);
    f.Label2.click();
  }
}

}  // namespace
}  // namespace history::testing
