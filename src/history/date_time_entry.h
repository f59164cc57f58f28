#pragma once
// The texts of the date and time panels as plain functions: a stored date or time split at its
// separators for a panel's presets, the date panel's choice checked as a real Gregorian date, and
// the panels' fixed messages.
#include <optional>
#include <string>
#include <string_view>

#include "history/history_texts.h"

namespace history {

// Two digits at least ("07", "12", "168").
std::string twoDigitText(int n);

struct DateParts {
  std::string year, month, day;  // "2024", "05", "01"; day empty for a year-month
};
// "yyyy/mm/dd" or "yyyy/mm" split at "/" (also "yyyy/m/d"): month and day come back with two
// digits. Nothing when a part is missing, is not digits, or the text has more parts.
std::optional<DateParts> splitDateText(std::string_view text);

struct ClockParts {
  std::string hours, minutes;  // two digits at least
};
// Hours and minutes split at ":" ("08:05", "8:5", "168:30"); minutes 0..59. Nothing otherwise.
std::optional<ClockParts> splitTimeText(std::string_view text);

// The date panel's choice, as the combos hold it.
struct DateChoice {
  enum class Verdict {
    accepted,
    incomplete,     // a combo left empty
    day31,          // the 31st of a 30-day month
    dayOfFebruary,  // the 30th or 31st of February
    notARealDate    // any other part out of range or not digits, 29 February of a common year
  } verdict;
  std::string value;    // accepted: "yyyy/mm/dd" or "yyyy/mm"
  std::string message;  // refused: the box's text
};
// Year, month and (withDay) day: all chosen, digits (a four-digit year) and a real date.
DateChoice checkDateChoice(std::string_view year, std::string_view month, std::string_view day, bool withDay);

// The edit codes an opener leaves in callerMode for the panels' buttons. 66 serves both panels:
// extra item 1 as a year-month on the date panel, work-grid row 7 as hours on the time panel.

namespace datetimeText {
inline constexpr std::string_view day31 = "月の31日は期日間違いです。";
inline constexpr std::string_view dayOfFebruary = "月の30日31日は期日間違いです。";
inline constexpr std::string_view notARealDay = "日は期日間違いです。";
inline constexpr std::string_view notARealMonth = "月は期日間違いです。";
inline constexpr std::string_view dateIncomplete = "年・月・日のすべてを選んでください。";
inline constexpr std::string_view yearMonthIncomplete = "年・月の両方を選んでください。";
inline constexpr std::string_view timeIncomplete = "時・分の両方を数字で選んでください。";
inline std::string timeOutOfRange(int hourTop) {
  return "時は0～" + std::to_string(hourTop) + "、分は0～59の数字で入力してください。";
}
// Lines are joined by a carriage return, as in every box of the system.
inline constexpr std::string_view shortStopWorkTime =
    "ちょこ停の作業時間登録は直接作業時間枠に\rちょこ停件数に対する合計作業時間を入力してください。\r"
    "停止時間は通常通りの入力が可能です。　\r　　　　";
inline constexpr std::string_view lossQuestion =
    "設備台帳仕様に損失金額/Hrが登録されてますが\r　停止時間と損失金額/"
    "Hrから\r　損失金額を自動計算しますか？　";
inline constexpr std::string_view elapsedNotComputable =
    "発生年月日,時刻・完了年月,時刻のいずれかが間違いで\r 計算経過時間が計算できません。";
inline constexpr std::string_view takeElapsedAsStopTime =
    "保全履歴の停止時間が設定されてますが\r　計算上の停止時間を\r　保全履歴の停止時間に反映しますか？　";
inline constexpr std::string_view workTimeExists =
    "既に作業時間が登録されています。\r計算上の作業時間を反映しますか？　";
inline constexpr std::string_view workTimeNotComputable =
    "作業開始年月日,時刻・作業完了年月,時刻のいずれかが間違いで\r　作業時間の計算ができません。";
inline constexpr std::string_view timeInputAfterHours = "時間入力 ";
}  // namespace datetimeText

}  // namespace history
