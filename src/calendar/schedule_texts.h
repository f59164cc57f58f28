#pragma once
// The fixed texts and colours of the planned-work screen (schedule and daily report faces).
#include <string>
#include <string_view>

#include "screen/control.h"

namespace calendar {

namespace colour {
inline constexpr screen::Color bar = 0xE6D8AD;           // light blue: bars and fixed cells
inline constexpr screen::Color chosenAtLoad = 0xC0C0FF;  // the stored period's box
inline constexpr screen::Color chosen = 0x8080FF;        // the box just clicked
inline constexpr screen::Color white = 0xFFFFFF;
inline constexpr screen::Color band = 0xFFFFC0;  // every second listed row
inline constexpr screen::Color lightPink = 0xF5F0FF;
inline constexpr screen::Color extractionTitleText = 0xFFFF;
inline constexpr screen::Color extractionTitleBack = 0x800000;
inline constexpr screen::Color itemListTitleText = 0xFFFFFF;
inline constexpr screen::Color itemListTitleBack = 0x400040;
}  // namespace colour

namespace text {
inline constexpr std::string_view scheduleCaption = "点検・整備予定確認 ";
inline constexpr std::string_view dailyCaption = "日報出力 ";
inline constexpr std::string_view endCaption = "終　了";
inline constexpr std::string_view closeCaption = "閉じる";
inline constexpr std::string_view calendarCheck = "カレンダー確認";

// Location list.
inline constexpr std::string_view extractionPrefix = "設備台帳検索 ";
inline constexpr std::string_view itemListPrefix = "項目リスト ";
inline constexpr std::string_view itemListArrowPrefix = "項目リスト　 ";
inline constexpr std::string_view emptyLedgerForList = "設備台帳のデータがありません。　　　　";

// Runs.
inline constexpr std::string_view noLedger = "※設備台帳が登録されていません、確認してください。　　　";
inline constexpr std::string_view noSearchValue = "※検索条件が設定されてません。　　　";
inline constexpr std::string_view monthWindow1 = "※対象年月は設定できません。　 ";
inline constexpr std::string_view monthWindow2 =
    "　カレンダー終了年月より6ヶ月以前の年月を設定してください。　　　";
inline constexpr std::string_view monthWindowTitle = "カレンダー確認";
// Year and month boxes typed over with something that is no year and month.
inline constexpr std::string_view badYearMonth1 = "※検索年月「";
inline constexpr std::string_view badYearMonth2 = "」は年月になっていません。";
inline constexpr std::string_view badYearMonth3 = "　年は4桁の数字、月は01～12から選んでください。";
// A calendar start the year box cannot count from.
inline constexpr std::string_view badCalendarStart1 = "カレンダー開始年月「";
inline constexpr std::string_view badCalendarStart2 = "」が年月（yyyy/mm）になっていません。";
inline constexpr std::string_view badCalendarStart3 =
    "　年の選択は今年からの21年を表示します。初期設定で開始年月を設定してください。";

// Daily report.
inline constexpr std::string_view dailyTitle = "保全日報作成";
inline constexpr std::string_view noHistoryForDates = "保全履歴データがありません。　　　　";
inline constexpr std::string_view noHistoryForReport = "　保全履歴データはありません。";
inline constexpr std::string_view nothingInWindow1 = " 期日時刻から24時間以内の";
inline constexpr std::string_view nothingInWindow2 = "　保全履歴データはありません。";
inline constexpr std::string_view occurrenceDateLabel = "発生年月日";
inline constexpr std::string_view workStartDateLabel = "作業開始年月日";
inline constexpr std::string_view cacheNotRebuilt1 = "簡易保全履歴を作り直せませんでした。";
inline constexpr std::string_view cacheNotRebuilt2 = "　日付の一覧は前回の内容で表示します。";
inline constexpr std::string_view badRecordsSkipped1 = "日付または時刻が正しくない保全履歴 ";
inline constexpr std::string_view badRecordsSkipped2 = " 件は日報に含めていません。";
inline constexpr std::string_view badStart1 = "※日報の期日時刻「";
inline constexpr std::string_view badStart2 = "」は正しい年月日と時刻になっていません。";
inline constexpr std::string_view badStart3 = "　年月日と時刻を選び直してください。";
inline constexpr std::string_view noDailyWorkbook1 = "Excel日報出力はこのシステムでは行いません。";
inline constexpr std::string_view noDailyWorkbook2 = "　画面の日報をご利用ください。";
}  // namespace text

// Help texts, each a list of lines joined by carriage returns.
std::string scheduleHelp1();
std::string scheduleHelp2();
std::string locationListHelp1();
std::string locationListHelp2(bool extraction);
std::string elapsedTimeHelp();
std::string dailyHelp1();
std::string dailyHelp2();
std::string dailyHelp3();

}  // namespace calendar
