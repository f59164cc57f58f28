#pragma once
// The fixed texts and colours of the list screen's sort and delete panels, in one place.
#include <string>
#include <string_view>

#include "platform/numbers.h"
#include "screen/control.h"
#include "store/messages.h"

namespace lists {

namespace lamp {
inline constexpr screen::Color atRest = 0xC0C0FF;
inline constexpr screen::Color sorted = 0x8080FF;
inline constexpr screen::Color rowDeleted = 0xC0E0FF;
inline constexpr screen::Color closed = 0xFFC0C0;
}  // namespace lamp

// A count or row number as the panels' labels and tables show it (" 12").
inline std::string countText(long long n) {
  return platform::numberText(static_cast<double>(n));
}

namespace text {
inline constexpr std::string_view historySortTitle = "保全履歴Sort";
inline constexpr std::string_view historyDeleteTitle = "保全履歴一行削除";
inline constexpr std::string_view ledgerSortTitle = "設備台帳Sort";
inline constexpr std::string_view ledgerDeleteTitle = "設備台帳機器削除";
inline constexpr std::string_view sorting = "Sort実施中";
inline constexpr std::string_view sortRunning = "Sort中";
inline constexpr std::string_view sortDone = "Sort完了";
// The sorts as the failure table names a step ("…ため、保全履歴をSortできませんでした。").
inline constexpr std::string_view historySortStep = "保全履歴をSort";
inline constexpr std::string_view ledgerSortStep = "設備台帳をSort";
inline constexpr std::string_view rowDeleting = "行削除中";
inline constexpr std::string_view machineDeleting = "削除中";
inline constexpr std::string_view deleteDone = "削除完了";
inline constexpr std::string_view secondsSuffix = "s";

// The warning before a sort or delete panel opens. The history's first line differs between its
// sort and its delete by one full-width letter.
inline std::string upkeepWarning(std::string_view firstLine, std::string_view fileName) {
  return store::msg::lines(
      {"【開始前の注意】 ", firstLine, "　事を確認の上実行してください。",
       "②ﾈｯﾄﾜｰｸの問題等によるデータ破損を避けるために念のために",
       std::string("　【") + std::string(fileName) + "】データをあらかじめバックアップ保存した上で",
       "　　実行してください。", "　", "　実行しますか？　　"});
}
inline constexpr std::string_view historySortFirstLine =
    "①他のクライアントパソコンでORVAソフトが操作されてない";
inline constexpr std::string_view historyDeleteFirstLine =
    "①他のクライアントパソコンでＯRVAソフトが操作されてない";
inline constexpr std::string_view ledgerFirstLine = "①他のクライアントパソコンでＯＲＶＡが操作されてない";

// Our own boxes around the sorts, the row deletes and the register steps.
inline constexpr std::string_view upkeepTitle = "登録確認";
inline std::string unkeyedKept(std::string_view what, long long count) {
  return store::msg::lines({std::string("　") + std::string(what) + "が空のデータ " + std::to_string(count) +
                                " 件は並べ替えずに最後に残しました。　",
                            "　行削除で消すこともできます。　"});
}
inline constexpr std::string_view noDateWhat = "発生日";
inline constexpr std::string_view noMachineNoWhat = "機器番号";
inline constexpr std::string_view chooseRowFirst =
    "　削除する行をクリックして選んでから行削除してください。　";
inline constexpr std::string_view rowHoldsNoRecord = "　選んだ行には削除できるデータがありません。　";
inline constexpr std::string_view sortBeforeRegister = "　Sort開始を実行してから登録してください。　";
inline std::string registerQuestion(std::string_view fileName, long long count) {
  return store::msg::lines(
      {std::string("　この結果 ") + std::to_string(count) + " 件で【" + std::string(fileName) +
           "】を書き換えます。",
       std::string("　書き換える前のデータは【") + std::string(fileName) + ".bak】として残します。",
       "　登録しますか？　"});
}
inline std::string registeredNotice(std::string_view fileName, long long count) {
  return store::msg::lines({std::string("　【") + std::string(fileName) + "】を " + std::to_string(count) +
                            " 件で登録しました。　"});
}
inline std::string panelBusyNotice(std::string_view fileName) {
  return store::msg::lines(
      {std::string("　【") + std::string(fileName) + "】のSort・行削除は他のパソコンで実行中です。",
       "　そちらが閉じてから、もう一度開いてください。　"});
}
inline std::string copyNotOursNotice(std::string_view fileName) {
  return store::msg::lines(
      {std::string("　【") + std::string(fileName) + "】の仮ファイルが、この画面で最後に書いたものではありません。",
       "　登録を中止しました。Sort開始からやり直してください。　"});
}
inline std::string registeredIndexUnreadNotice(std::string_view fileName, long long count) {
  return store::msg::lines(
      {std::string("　【") + std::string(fileName) + "】を " + std::to_string(count) + " 件で登録しました。　",
       "　ただし索引の作成中に読み込みエラーがありました。索引を作り直してください。　"});
}
inline std::string fileChangedNotice(std::string_view fileName) {
  return store::msg::lines(
      {std::string("　画面を開いた後に【") + std::string(fileName) + "】が他のパソコンで変更されました。",
       "　登録を中止しました。閉じてからやり直してください。　"});
}
inline constexpr std::string_view badSelectionNotice =
    "　登録するデータに誤りがあるため登録を中止しました。　";
inline std::string registerFailedNotice(std::string_view fileName) {
  return store::msg::lines({"　データフォルダに書き込めないため登録を中止しました。",
                            std::string("　【") + std::string(fileName) + "】は変更していません。　"});
}
inline std::string registerReadFailedNotice(std::string_view fileName) {
  return store::msg::lines(
      {std::string("　【") + std::string(fileName) + "】の読み込み中にエラーがあったため登録を中止しました。",
       std::string("　【") + std::string(fileName) + "】は変更していません。　"});
}
inline std::string registerWriteFailedNotice(std::string_view fileName) {
  return store::msg::lines({"　新しいデータをディスクに書き出せなかったため登録を中止しました。",
                            std::string("　【") + std::string(fileName) + "】は変更していません。　"});
}
inline std::string registerDiskFullNotice(std::string_view fileName) {
  return store::msg::lines({"　ディスクの空き容量が足りないため登録を中止しました。",
                            std::string("　【") + std::string(fileName) + "】は変更していません。　"});
}
// derivedName: the index or cache file that follows the registered file. No cause is named: the
// save gives none (another PC's hold, a stale proof or the disk), and its next reader makes it again.
inline std::string registeredIndexNotSavedNotice(std::string_view fileName, long long count,
                                                 std::string_view derivedName) {
  return store::msg::lines({std::string("　【") + std::string(fileName) + "】を " + std::to_string(count) +
                                " 件で登録しました。　",
                            std::string("　ただし【") + std::string(derivedName) +
                                "】を保存できませんでした。",
                            "　次に画面を開くときに作り直します。　"});
}
}  // namespace text

}  // namespace lists
