#pragma once
// The fixed texts of the on-screen keypad, in one place.
#include <string_view>

namespace keypad::text {

inline constexpr std::string_view caption = "マウス電卓";
// The faces of the keys, in the order of the number buttons.
inline constexpr std::string_view keys[] = {
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ",", "A", "B", "C", "D", "E", "F",  "G",  "H", "I", "J",
    "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "・", "：", "-", "/"};
// What a screen reader says for the keys whose face is a mark, in the order of keys.
inline constexpr std::string_view spokenMarks[][2] = {
    {",", "カンマ"}, {"・", "中点"}, {"：", "コロン"}, {"-", "ハイフン"}, {"/", "スラッシュ"}};
// The box's name when the window it serves names no field.
inline constexpr std::string_view valueBox = "入力値";
inline constexpr std::string_view enter = "決 定";
inline constexpr std::string_view cancel = "取消";
inline constexpr std::string_view close = "閉じる";
inline constexpr std::string_view help = "説明";
inline constexpr std::string_view helpText =
    " 電卓表示枠をクリックする事で\r　直接　英文字・数字・全角文字の入力が可能です。\r"
    "　マウスキー選択でも可能です。\r　※金額入力は半角数字で桁区切りはいりません。";

}  // namespace keypad::text
