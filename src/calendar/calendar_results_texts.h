/*
 * Supplies wording only: fixed texts are views of literals, and texts with run-time values are
 * built into an owned std::string, so a result outlives the arguments it was made from. Costs,
 * budgets, item names and paths are inserted exactly as passed, with no length check or
 * formatting. The caller chooses when to show a text and with which buttons, so a wording that
 * spells out the answers must stay in step with the caller's branches.
 */
#pragma once
// The fixed texts of the calendar results window: its caption and controls, the reflection's
// questions and the messages of its editors and registration.
#include <string>
#include <string_view>

#include "store/messages.h"

namespace calendar::text {

inline constexpr std::string_view windowCaption = "点検・整備ｶﾚﾝﾀﾞｰ実績登録";
inline constexpr std::string_view breakdownWord = "故障修理";
inline constexpr std::string_view breakdownRowItem = "故障・作業";

// The reflection's questions (Yes/No, "登録確認").
inline std::string q1() {
  return store::msg::lines(
      {"点検・整備内容・作業項目・実績費用を", "　カレンダーに履歴データを引用しますか？       "});
}
// For a blank budget; q3 covers a budget that is filled but differs.
inline std::string q2(std::string_view cost) {
  return "予算枠が空白です、保全履歴の実績予算 " + std::string(cost) + " を引用しますか？   ";
}
// All three parameters share a type, so swapped arguments still compile. With cost 5000 and budget
// 3000 the question offers to replace 3000 by 5000.
inline std::string q3(std::string_view workItem, std::string_view cost, std::string_view budget) {
  return store::msg::lines(
      {"保全履歴の対象作業項目 " + std::string(workItem) + " のカレンダー実績予算と " + std::string(cost) +
           "　　",
       "カレンダー登録予算 " + std::string(budget) + " が違いますが、保全履歴費用に変更しますか？   "});
}
// Yes must lead to the copied row with ●, No to ◆ as other work.
inline std::string q4(std::string_view workItem) {
  return store::msg::lines({"点検カレンダーに作業項目 " + std::string(workItem) + " がありません　",
                            "保全履歴の作業項目・件名・予算をカレンダーの空きスペース枠に引用",
                            "　【はい　】履歴内容をカレンダーに引用し、実績●印を反映します。",
                            "　【いいえ】カレンダー管理以外作業として◆を反映します。"});
}

// What the reflection cannot take over as it is (OK, "登録確認").
inline std::string noFreeRow() {
  return store::msg::lines(
      {"カレンダーの作業項目の行（1～5行）に空きがありません。", "　保全履歴は他作業として◆で反映します。"});
}
inline std::string workItemTooLong(std::string_view workItem) {
  // The 20 is part of the literal, so a change of the field width has to be repeated here.
  return store::msg::lines(
      {"作業項目 " + std::string(workItem) + " はカレンダーの作業項目枠（半角20文字）に入りません。",
       "　保全履歴は他作業として◆で反映します。"});
}
inline std::string costTooLong(std::string_view cost) {
  return store::msg::lines({"実績費用 " + std::string(cost) + " はカレンダーの予算枠（10桁）に入りません。",
                            "　予算には引用しません。"});
}

// The editors (OK, "登録確認").
inline std::string badCycle() {
  return store::msg::lines(
      {"周期は 1～240 の整数（ヶ月）で入力してください。", "　入力された周期は登録されません。"});
}
inline std::string tooLongForField(std::string_view caption, int halfWidthChars) {
  // A full-width character takes two half-width places, so the halving rounds down: 20 gives 10,
  // 15 gives 7.
  return store::msg::lines({std::string(caption) + "は半角" + std::to_string(halfWidthChars) + "文字（全角" +
                                std::to_string(halfWidthChars / 2) + "文字）以内で入力してください。",
                            "　入力された内容は登録されません。"});
}
inline constexpr std::string_view sheetLabelNote1 = "※点検表Excelが登録されていれば";
inline constexpr std::string_view sheetLabelNote2 = "　コマンドSwの色が濃ピンクに変化します。";

// Registration (OK, "設備台帳確認").
inline std::string machineChanged(long long n, std::string_view machineNo) {
  // machineNo is the machine the window was opened for, not the one now stored at that number.
  return store::msg::lines({"設備台帳の" + std::to_string(n) + "件目は " + std::string(machineNo) +
                                " の設備ではなくなっています。",
                            "　カレンダーは登録されていません。カレンダー反映をやり直してください。"});
}
inline std::string calendarChanged(long long n, std::string_view machineNo) {
  // Promises that the edits stay on screen, so the caller must not refill or close the window.
  return store::msg::lines(
      {"設備台帳の" + std::to_string(n) + "件目 " + std::string(machineNo) +
           " のカレンダーは、表示した後に他のPCで変更されました。",
       "　この画面で変更した欄も変更されているため、登録していません。",
       "　画面の内容はそのまま残っています。閉じてからカレンダー反映をやり直してください。"});
}
inline std::string ledgerShortened(long long n, std::string_view machineNo) {
  return store::msg::lines({"設備台帳は表示した後に他のPCで変更され、" + std::to_string(n) + "件目の " +
                                std::string(machineNo) + " はなくなっています。",
                            "　カレンダーは登録されていません。カレンダー反映をやり直してください。"});
}
inline std::string indexNotWritten(std::string_view indexPath) {
  // The ledger write has already succeeded here; writeFailed is for when it has not.
  return store::msg::lines({"カレンダーは設備台帳に登録しました。",
                            "設備台帳インデックスファイルに書き込めませんでした。", std::string(indexPath),
                            "　設備台帳画面でインデックスを再作成してください。"});
}

// The history screen's reset with edits not yet registered (Yes/No, "登録確認").
inline std::string dropEditsQuestion() {
  // Yes keeps the window and No discards the edits, the reverse of a plain "close?" question.
  return store::msg::lines({"カレンダー実績登録の変更が登録されていません。",
                            "【はい　】画面を残します。登録釦を押すと反映されます。",
                            "【いいえ】反映しないでカレンダー画面を閉じます。"});
}
// The step named when another PC held the update lock past the wait.
inline constexpr std::string_view registrationStep = "カレンダーを登録";
inline std::string writeFailed(std::string_view path) {
  return store::msg::lines(
      {"設備台帳に書き込めませんでした。", std::string(path), "　カレンダーは登録されていません。"});
}

}  // namespace calendar::text
