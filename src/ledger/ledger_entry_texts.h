#pragma once
// The fixed texts of the ledger screen's entries, page commands, workbook links and panels.
#include <string>
#include <string_view>

#include "ledger/ledger_texts.h"
#include "store/messages.h"

namespace ledger::text {

// Item entry.
inline constexpr std::string_view scopeMiddle = " を　 ";
inline constexpr std::string_view scopeTail = "   正しく設定してください。";
inline std::string badInstalledCount() {
  return store::msg::lines(
      {"設置台数は 1～500 の整数で選んでください。", "　入力された台数は登録されません。"});
}

// Machine number.
inline constexpr std::string_view typedLengthWrong = " の桁数(8桁）が違います。";
inline constexpr std::string_view keypadLengthWrong = " の桁(８桁）数が違います。";
inline constexpr std::string_view keypadNotAnAmount = "金額・数値は半角数字で入力してください。";
inline constexpr std::string_view reflectQuestion = "  の番号を機器番号として反映しますか。　";
inline constexpr std::string_view notFound = " 検索結果機器番号がありません。　";

// Values.
inline constexpr std::string_view ratesNeedMachine =
    "  生産条件登録はは機番,仕様が入力されている事が必須です。　";
inline std::string valuesHelp1() {
  return store::msg::lines(
      {"設備損失・稼動状況算定基礎", "①機会,実質損失金額は、この機器が停止した時の",
       "　１時間当たりの損失金額を登録します。", "　保全履歴登録時　 作業項目で故障,ちょこ停の停止時間",
       "　を入力すると設備の機会損失、実質損失を自動計算表示します。 ",
       "②保全担当者（自社工賃）の工賃単価/時間登録で", "　作業人員、作業時間から工賃合計金額を計算します。",
       "　新規画面では初期設定で登録された値が設定表示されます。",
       "　※保全履歴登録画面でも工賃単価/時間は任意に変更可能です。"});
}
inline std::string valuesHelp2() {
  return store::msg::lines({"設備損失・稼動状況算定基礎", "①機会損失金額 ＝停止直前の生産能力×限界利益",
                            "②実質損失金額  ＝実損失＋製品実損金額", "※実損失＝原料代＋電気代＋燃料代等",
                            "※製品実損金額＝（設備停止による製品ロス＋設備立上製品ロス)×工場原価"});
}

// Page commands and the save.
inline constexpr std::string_view clearItemsQuestion = "設備台帳の仕様部の全データーを消去しますか？";
inline constexpr std::string_view clearSpecQuestion = "設備台帳の機器仕様部のデータも消去しますか？";
inline constexpr std::string_view clearCalendarToo = "設備台帳のカレンダーデータも消去しますか？";
inline constexpr std::string_view saveEditedQuestion = "訂正設備台帳を登録しますか？";
inline constexpr std::string_view nothingToSave = "訂正された項目がありません。登録するデータはありません。";
// The step named when another PC held the update lock past the wait.
inline constexpr std::string_view registrationStep = "設備台帳を登録";
inline std::string saveFailed(std::string_view path) {
  return store::msg::lines({"設備台帳を登録できませんでした。", "　" + std::string(path),
                            "　データフォルダーを確認してください。"});
}
// A correction refused because another PC's sort moved the page's machine to another page, or
// its delete or rebuild took the machine out of the ledger.
inline std::string machineMovedMeanwhile(std::string_view machineNo, long long page) {
  const std::string at = std::string(pagePrefix.substr(1)) + std::to_string(page);
  return store::msg::lines(
      {"機器番号 " + std::string(machineNo) + " は他のPCの操作で " + at + " に移っています。",
       store::msg::notRegisteredEditsKept, "　" + at + " を開いて訂正し直してください。"});
}
inline std::string machineGoneMeanwhile(std::string_view machineNo) {
  return store::msg::lines({store::msg::machineGone(machineNo), store::msg::notRegisteredEditsKept});
}
// A failed backup's own text, for what the failure table cannot name (store::backupFailureText).
inline std::string backupFailed(std::string_view folder) {
  return store::msg::lines({"設備台帳のバックアップができませんでした。", "　" + std::string(folder)});
}
inline constexpr std::string_view backupStep = "設備台帳をバックアップ";

// Workbook links and small panels.
inline std::string specWorkbookNotice() {
  return store::msg::lines({"※設備仕様Excelが登録されていれば", "　コマンドSwの色が薄緑色に変化します。"});
}
inline std::string inspectionSheetNotice() {
  return store::msg::lines({"※点検表Excelが登録されていれば", "　コマンドSwの色が濃ピンクに変化します。"});
}
inline constexpr std::string_view noLedgerData = "設備台帳のデータがありません、確認してください。";

}  // namespace ledger::text
