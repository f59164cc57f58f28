#pragma once
// The fixed texts and colours of the equipment ledger screen, in one place.
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"

namespace ledger {

namespace colour {
using namespace screen::palette;
// recommended also marks an inspection sheet that is missing.
inline constexpr screen::Color result = computed;  // cells not entered by hand
inline constexpr screen::Color sheetPresent = 0xC1B6FF;
}  // namespace colour

namespace text {
inline constexpr std::string_view caption = "設備台帳登録 ";
inline constexpr std::string_view newPage = "新 規";
inline constexpr std::string_view storedPage = "訂 正";
inline constexpr std::string_view pagePrefix = " P-";
inline constexpr std::string_view countSuffix = "台";
inline constexpr std::string_view reflect = " 反映";
inline constexpr std::string_view search = " 検索";
inline constexpr std::string_view searchTitle = "検索";
inline constexpr std::string_view itemHeading = "項 目";
inline constexpr std::string_view contentHeading = "  内　容";
inline constexpr std::string_view calendarNo = "No";
inline constexpr std::string_view monthSuffix = "月";
inline constexpr std::string_view defaultPicture = "T00000";
inline constexpr std::string_view pictureExt = ".jpg";
inline constexpr std::string_view clearCalendarQuestion =
    "点検・整備カレンダーのデータを全削除してもいいですか？";
// A start year-month the calendar headings cannot be built from.
inline constexpr std::string_view badCalendarStart1 = "点検・整備カレンダーの開始年月「";
inline constexpr std::string_view badCalendarStart2 = "」が年月（yyyy/mm）になっていません。";
inline constexpr std::string_view badCalendarStart3 =
    "　月の見出しは空欄で表示します。初期設定で開始年月を設定してください。";
// A cycle that is not a whole number of months 1..240.
inline constexpr std::string_view badCycle1 = "周期は 1～240 の整数（ヶ月）で入力してください。";
inline constexpr std::string_view badCycle2 = "　入力された周期は登録されません。";

// The picture folder label, and the reverse lookup's explanation.
inline constexpr std::string_view pictureFolderIs = "画像フォルダー位置は";
inline constexpr std::string_view pictureFolderTail = " 　";
inline constexpr std::string_view reverseLookupCaptionsHead = "　　";
inline constexpr std::string_view reverseLookupCaptionsTail = "が対象";
inline constexpr std::string_view reverseLookupHelp1 = "逆引き設備仕様項目名称は";
inline constexpr std::string_view reverseLookupHelp2 = "　初期設定で登録された項目ではなく、全設備台帳登録データから";
inline constexpr std::string_view reverseLookupHelp3 = "　上位入力枠項目下位に登録されているデータ名称を確認抽出し";
inline constexpr std::string_view reverseLookupHelp4 = "　項目を表示しています。";
inline constexpr std::string_view reverseLookupHelp5 = "　※目的：機器仕様入力時の登録選択を容易にする為";
inline constexpr std::string_view reverseLookupHelp6 = "　　項目を設備台帳から抽出し表示,この項目から選択登録が可能です。";
}  // namespace text

}  // namespace ledger
