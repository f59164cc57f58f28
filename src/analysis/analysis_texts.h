#pragma once
// The fixed texts of the analysis conditions screen: captions, messages and the help boxes.
#include <string>
#include <string_view>

namespace analysis::text {

inline constexpr std::string_view caption = "保全履歴解析 ";  // followed by the edition text
inline constexpr std::string_view designCaption = "解　　析";

// Titles of the screen's own boxes.
inline constexpr std::string_view analysisCheck = "解析確認";
inline constexpr std::string_view conditionCheck = "解析条件確認";

// "停止時間分" explains what it totals before it is chosen.
inline constexpr std::string_view stopMinutesNotice =
    "出力Excel表は故障修理及びちょこ停は停止時間分集計\rその他の作業項目は計算経過時間分の集計です。";
// A level below the top one while the top level holds a person.
inline constexpr std::string_view personModeSet = "担当者集計が設定されています。";
// "決　定" with a start that is no year-month.
inline constexpr std::string_view badStart =
    "集計開始年月が正しくありません。\r"
    "　年は4桁の数字、月は01～12の2桁で設定してください。\r"
    "　※集計開始年月は登録されていません。";
// "解析開始": what comes next, since the analysis workbook is not written by this program.
inline constexpr std::string_view startExplanation =
    "解析条件を設定しました。\r"
    "　解析結果Excel（集計表・12ケ月棒グラフ・パレート図・円グラフ）の\r"
    "　出力例を表示します。";

// The help boxes; levels is the four level captions separated by single blanks, firstLevel the
// first level caption.
std::string locationHelp(std::string_view levels);
std::string analysisHelp1(std::string_view levels);
std::string analysisHelp2(std::string_view levels);
std::string analysisHelp3(std::string_view firstLevel);

}  // namespace analysis::text
