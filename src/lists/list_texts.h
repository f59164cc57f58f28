#pragma once
// The fixed texts and colours of the list screen, in one place.
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"

namespace lists {

namespace colour {
using namespace screen::palette;
inline constexpr screen::Color fixedCell = 0xE0E0E0;  // headings and the record-number column
inline constexpr screen::Color band = 0xFFFFC0;       // every other list row
inline constexpr screen::Color panel = title;         // fixed cells of the other grids, panels
inline constexpr screen::Color indicator = recommended;
inline constexpr screen::Color frame = background;
}  // namespace colour

namespace text {
inline constexpr std::string_view caption = "機器台帳・保全履歴リスト ";
inline constexpr std::string_view historyTitle = "保全履歴台帳";
inline constexpr std::string_view ledgerTitle = "設備台帳";
inline constexpr std::string_view quoteTitle = " 設備台帳引用";
inline constexpr std::string_view sameWorkTitle = "同一作業機器引用";
inline constexpr std::string_view pagePrefix = " P ";
inline constexpr std::string_view countPrefix = "総数 ";
inline constexpr std::string_view lastPagePrefix = "Max P";
inline constexpr std::string_view widthPanelSuffix = "枠幅変更";
inline constexpr std::string_view preparing = "準備中";
inline constexpr std::string_view filtering = "絞込中";
inline constexpr std::string_view sameWorkSelecting = "保全履歴同一作業機器選択中";

// The first shrink's hint: the first part, the level-1 caption, the rest.
inline constexpr std::string_view shrinkHintTitle = "登録確認";
inline constexpr std::string_view shrinkHintHead = "上部項目枠(";
inline constexpr std::string_view shrinkHintTail =
    "以降）をクリック後　この釦で縮小されます。\r　尚この操作は繰り返し実行できます。　";

// The width panel takes whole numbers only; a width outside them would reach the shared
// settings of every PC.
inline constexpr std::string_view widthNotNumberTitle = "登録確認";
inline constexpr std::string_view widthNotNumber = "　枠幅は 1 から 20000 までの数字で入力してください。　";
}  // namespace text

}  // namespace lists
