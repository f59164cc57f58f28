#pragma once
// The fixed texts of paging, registration, completion and the report workbooks of the history
// entry screen. Lines are joined by "\r".
#include <string>
#include <string_view>
#include <vector>

#include "history/history_texts.h"
#include "store/messages.h"

namespace history::text {

inline constexpr std::string_view historyConfirmTitle = "保全履歴確認";

// A workbook as the boxes name it: its path's last part.
inline std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Required fields, in the order they are checked (codes 1..5).
inline constexpr std::string_view subjectMissing = "件名が登録されてません。";
inline constexpr std::string_view machineNoMissing = "機器番号が登録されてません。";
inline constexpr std::string_view workItemNotRegistered = "     作業項目が登録されてません。";
inline constexpr std::string_view occurrenceDateMissing = "     発生年月日が登録されてません。";
inline constexpr std::string_view personMissing = "     担当名が登録されてません。";

inline constexpr std::string_view forceSaveQuestion = "保全履歴強制的に登録します？　　";
inline constexpr std::string_view clearWorkTimesQuestion = "作業年月日・作業時間を消去しますか？";
inline constexpr std::string_view clearOccurrenceQuestion = "発生年月日・時間関係を全て消去しますか。？　";

// Failures the program reports of its own.
inline std::string registrationFailed(std::string_view path) {
  return store::msg::lines(
      {"保全履歴を登録できませんでした。", "　" + std::string(path), "　画面の内容はそのまま残っています。"});
}
// The step named when another PC held the update lock past the wait.
inline constexpr std::string_view registrationStep = "保全履歴を登録";
inline std::string reportRenameFailed(std::string_view oldName) {
  return store::msg::lines({"　" + std::string(oldName) + " 報告書Excelの名前を変更できませんでした。",
                            "　報告書番号は変更しません。"});
}
// A correction refused because another PC's sort or delete moved the job or took it away.
inline std::string jobMovedMeanwhile(long long page) {
  const std::string at = std::string(pagePrefix.substr(1)) + std::to_string(page);
  return store::msg::lines({"この保全履歴は他のPCの操作で " + at + " に移っています。",
                            store::msg::notRegisteredEditsKept,
                            "　" + at + " を開いて訂正し直してください。"});
}
inline std::string jobGoneMeanwhile() {
  return store::msg::lines({store::msg::historyJobGone, store::msg::notRegisteredEditsKept});
}
// A failed backup's own text, for what the failure table cannot name (store::backupFailureText).
inline std::string backupFailed(std::string_view folder) {
  return store::msg::lines({"保全履歴のバックアップができませんでした。", "　" + std::string(folder)});
}
inline constexpr std::string_view backupStep = "保全履歴をバックアップ";

// Completion button.
inline std::string workRequestQuestion() {
  return store::msg::lines({"作業依頼保全履歴としますか？　", "　　はい（作業依頼書）　いいえ（未完了）　"});
}
inline std::string unfinishedUsage() {
  return store::msg::lines({"機器番号,件名、作業項目、発生年月日、担当を入力し",
                            "未完了Swで未完了件名として登録できます。", "※使い方として",
                            "例①登録途中で登録を中断、後で再度入力",
                            "例②作業依頼　製造サイドから必要最小限のデータを入力後",
                            "　作業依頼件名としてメール送信し（メール宛名事前に登録しておく）",
                            "　保全担当が件名処理し詳細内容を登録", "　通常登録で未完了表示が消えます。",
                            "　※未完了件名は履歴リストで簡単に抽出が可能です。"});
}
inline std::string unfinishedCancelHint() {
  return store::msg::lines(
      {"未完了件名設定取り消しは,", "登録内容の不足部分が入力が完了した後", "登録釦で取り消されます。"});
}

// Report numbers and workbooks.
inline constexpr std::string_view copyReportQuestion = "保全履歴の報告書も複写しますか？　";
inline constexpr std::string_view reportCopySearchFailed = " 報告書複写に失敗しました。";
inline constexpr std::string_view noCopySourceTail = "　報告書番号の複写元報告書がありません。　";
inline std::string reportCopyFailed(std::string_view sourceName, std::string_view targetName) {
  return std::string(sourceName) + " 報告書を複写できませんでした。 \r　報告書番号　" +
         std::string(targetName) + " \r　新規に出力します。";
}
// The copy as the failure table names a step; its box (refusal, the table's text) goes on to say
// what follows, as reportCopyFailed does: the page keeps its number, the report is made anew.
inline constexpr std::string_view reportCopyStep = "報告書を複写";
inline std::string reportCopyRefused(std::string_view refusal, std::string_view targetName) {
  return store::msg::lines({refusal, "　報告書番号　" + std::string(targetName), "　新規に出力します。"});
}
inline std::string reportNumberDateWrong(std::string_view entered, std::string_view datePart) {
  return "　報告書番号は最初の半角8文字は発生年月日　" + std::string(entered) + "　\r　の必要があります。　" +
         std::string(datePart) + "　に修正してください。　";
}
inline std::string reportNumberLengthWrong(std::string_view firstEight) {
  return store::msg::lines(
      {"　報告書番号は半角14文字で最初の半角8文字は発生年月日　" + std::string(firstEight),
       "　残り6桁は任意の半角英数字で構いません。(現表示は時刻）", "　　※他の報告書のダブりが無い事　"});
}
inline std::string deleteReportsQuestion(std::string_view number) {
  return std::string(number) +
         " 付番の報告書Excelを削除します。\r　画面表示の保全履歴の報告書番号消去\r　削除しますか？";
}
inline constexpr std::string_view noReportWorkbooks = " 報告書Excelが登録されていません。　";
// The delete button as the failure table names a step. Its box goes on to say which workbooks went
// and which are still there (by name), and that the page keeps its number, which still names them.
inline constexpr std::string_view reportDeleteStep = "報告書Excelを削除";
inline std::string reportDeleteStopped(std::string_view failure, const std::vector<std::string>& deleted,
                                       const std::vector<std::string>& left, std::string_view number) {
  std::string text(failure);
  const auto list = [&](std::string_view heading, const std::vector<std::string>& names) {
    if (names.empty()) return;
    text += "\r" + std::string(heading);
    for (const std::string& name : names) text += "\r　　" + name;
  };
  if (deleted.empty() && left.empty()) text += "\r　報告書Excelは削除していません。";
  list("　削除した報告書Excel：", deleted);
  list("　削除していない報告書Excel：", left);
  return text + "\r　報告書番号 " + std::string(number) + " はそのまま残っています。";
}
inline std::string reportButtonHint() {
  return store::msg::lines({"※報告書Excelが登録されていれば", "　コマンドSwの色が薄緑に変化します。"});
}

// Clean-up of unneeded report workbooks.
inline std::string cleanUpQuestion(std::string_view kilobytes) {
  return " 全保全履歴の不要報告書Excelファイル\r 　" + std::string(kilobytes) +
         "キロバイトの指定容量以下のファイルとを削除します。\r　※実行しますか？";
}
inline std::string cleanUpDone(long long count) {
  return " " + std::to_string(count) + " 件の不要報告書Excelファイルを削除しました。 ";
}
// The clean-up as the failure table names a step; its box goes on with how many went and the
// workbooks that stay.
inline constexpr std::string_view cleanUpStep = "不要報告書Excelを削除";
// At most kCleanUpNamesShown of those that stay are named, the rest counted, so that the box
// fits the screen when a whole clean-up was refused.
inline constexpr std::size_t kCleanUpNamesShown = 10;
inline std::string cleanUpStopped(std::string_view failure, long long deleted, const std::vector<std::string>& left) {
  std::string text = std::string(failure) + "\r　" + std::to_string(deleted) + " 件の不要報告書Excelファイルを削除しました。";
  if (!left.empty()) text += "\r　削除していない報告書Excel：";
  for (std::size_t i = 0; i < left.size() && i < kCleanUpNamesShown; ++i) text += "\r　　" + left[i];
  if (left.size() > kCleanUpNamesShown)
    text += "\r　　ほか " + std::to_string(left.size() - kCleanUpNamesShown) + " 件";
  return text;
}
inline constexpr std::string_view cleanUpNothing =
    "設定容量では削除できる不要報告書Excelファイルはありません。 ";
inline std::string cleanUpExplanation() {
  return store::msg::lines(
      {"保全履歴報告書不要不要Excel削除", "　保全履歴の報告書Excelを出力すると必ず、報告書フォルダーに",
       "　Excelが作成されます。", "　Excelを閉じる時に保存しないとしてもExcel自体不要な報告書Excelが",
       "　ごみとして残るので、このファイルを削除します。", "　Step1　不要報告書のファイルサイズを確認",
       "　 ※ファイルサイズはファイルの正味容量と、ディスク上で占有している容量",
       "　 　の2種類ありエクスプローラ等の表示容量は占有サイズの為、正味サイズは",
       "　 　容量確認の上多めに設定する。", "　Step2　サイズ枠にファイルサイズをKbｙte(キロバイト)で登録",
       "　Step3　実行で情報履歴1項から最後の項までファイルサイズを", "　　　　　確認しながら削除します。"});
}

}  // namespace history::text
