// The help texts of the planned-work screen: the screen, the location list, the elapsed seconds
// and the daily report.
#include "calendar/schedule_texts.h"
#include "store/messages.h"

namespace calendar {

// Names the three periods in the order of the settings 0, 1 and 2, so a change to the period boxes
// needs a change here. Command6_Click shows this text first and scheduleHelp2 straight after it.
std::string scheduleHelp1() {
  return store::msg::lines(
      {"カレンダー開始年から20年間設定", "予算策定、点検実施計画策定、実施状況確認等を行えます。",
       "※出力種類", "　①予定・実績6ケ月間出力", "　②予定・実績12ケ月間出力", "　③予定・実績　5年間出力"});
}

// Explains a run in the order the user meets it: the search month, the period, the start and then
// the totals.
std::string scheduleHelp2() {
  return store::msg::lines({"①カレンダー開始年から検索年月を設定",
                            "②検索設定年月からカレンダー情報を6ケ月または12ケ月間出力または5年間出力",
                            "③開始で全カレンダーを検索項目,検索年月で検索しその月から検索月の",
                            "　計画○△実施●▲があるカレンダー内マークの対象機器を画面に表示します。",
                            "④出力形式計画予算、実施予算 縦計 横計合計を集計表示します。",
                            "⑦注意：Excel出力は新規名前をつけて登録してください。",
                            " ※保全予算編成に威力を発揮します。"});
}

// The last line announces that the present setting follows, so locationListHelp2 has to be shown
// right after this text.
std::string locationListHelp1() {
  return store::msg::lines({"設置位置名称は表示方式を選択設定可能です。",
                            "①初期設定項目リスト読み出し方式　→検索が無い分速度が速い",
                            "②全設備台帳データから登録されている名称を検索抽出し",
                            "　その項目を表示方式　→　検索抽出の為時間がかかる状況により",
                            "　ユーザーで設定変更可能です。", "　　　①初期設定項目リスト読み出し",
                            "　　　②全設備台帳から抽出読み出し", "　※現在の設定は次項説明　　"});
}

// The flag picks the text for extraction from the ledger (② in locationListHelp1) or for the
// registered item list (①); the numbers must agree between the two. The three lines held as
// constants are common to both answers, so an edit reaches both.
std::string locationListHelp2(bool extraction) {
  constexpr std::string_view arrow = "　矢印　は工場→工程→装置→機器と選択対象の設置位置が変わります。";
  constexpr std::string_view scope = "　集約対象位置は工場→工程→装置→機器のそれぞれ全体と";
  constexpr std::string_view single = "　工場,工程,装置,機器各位置で1ヶ所限定です。　";
  if (extraction)
    return store::msg::lines({"②全設備台帳データの登録されている名称を", "　検索抽出し、その項目を表示方式",
                              arrow, scope, single});
  return store::msg::lines(
      {"①項目リスト呼び込み方式です（初期設定で登録されている項目名称）", arrow, scope, single});
}

// Shown on a click on the seconds in the schedule's bar. It tells the user that the display
// depends on a setting, the one Form_Load tests before making the labels visible.
std::string elapsedTimeHelp() {
  return store::msg::lines({"ソフト回線Check(SPEED対策)調査経過時間表示とExcelエラー表示",
                            "①ORVAソフト内機能で、設備台帳を検索項目表示・保全履歴を逆引きして",
                            "項目を表示等の高度な機能が多数有りますが、",
                            "サーバ運用でｽﾋﾟｰﾄﾞが遅くなる現象が発生しているが対策として",
                            "画面展開又は移行時回線サーバ動作経過秒数を表示",
                            "機能を生かすか停止するかの参考にする為の経過時間の確認",
                            "※表示は初期設定でﾈｯﾄﾜｰｸ回線ｽﾋﾟｰﾄﾞ調査（時間表示）オンで表示 ",
                            "②Excel出力エラー発生時エラー番号表示"});
}

// Describes the 24-hour span: 00:00 covers the chosen date up to 23:59, while a later time runs
// over into the next day.
std::string dailyHelp1() {
  return store::msg::lines(
      {"保全日報作成  ", "①期日設定、年月日と時刻設定から24時間以内の",
       "　全保全履歴を検索し抽出表示しExcel表も出力できます。",
       "　※時刻設定は,通常は 00:00 を設定、発生年月日の00:00から23時59分迄", "　　抽出表示します。",
       "　　時刻を設定すると設定時刻から期日をまたがり24時間以内の履歴を", "　　抽出表示します。"});
}

// The numbered steps follow the order of work, ending with the mail question after the workbook is
// closed.
std::string dailyHelp2() {
  return store::msg::lines(
      {"保全日報作成、メール送信 ", "①全履歴の登録年月日を確認年月日を設定枠上部に記憶表示します。",
       "②日報表示で期日保全履歴を抽出し画面に表示します。", "③Excel日報出力でExcelシート日報を画面表示",
       "④Excel表示を閉じると日報Excelメール送信可否の質問 ",
       "　『はい』で、初期設定で設定されたメールアドレスへ ", "　　日報Excelを添付送信します。 ",
       "　※日報を添付送信する時は必ず、上書き保存後", "　　送信を行ってください。"});
}

// Tells the user that addresses are registered per client, up to three each.
std::string dailyHelp3() {
  return store::msg::lines({"保全日報メール送信、メールアドレス登録", "　初期設定で登録します。",
                            "　メールアドレスはクライアント毎に３個の宛名を登録できます。"});
}

}  // namespace calendar
