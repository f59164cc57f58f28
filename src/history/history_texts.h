#pragma once
// The fixed texts, colours and edit codes of the history entry screen, in one place.
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"
#include "store/work_items.h"

namespace history {

namespace colour {
using namespace screen::palette;
inline constexpr screen::Color notNeeded = computed;
inline constexpr screen::Color plain = white;
inline constexpr screen::Color namingLabel = 0xCD5A6A;
inline constexpr screen::Color markerSet = 0x0000FF;  // after a registration or a link
inline constexpr screen::Color switchOn = 0x8080FF;
inline constexpr screen::Color equipmentTable = 0xFF8080;
}  // namespace colour

// Edit codes: what callerMode holds while an editor of the screen is open, so the step that
// completes the entry knows its target.
namespace editCode {
inline constexpr int equipmentGrid = 51;
inline constexpr int specGrid = 52;
inline constexpr int specKeypadSerial = 520;
inline constexpr int specKeypadPlain = 521;  // maker model, fixed-asset number
inline constexpr int workGrid = 53;
inline constexpr int spareParts = 55;
inline constexpr int subject = 57;
inline constexpr int workComment = 62;
inline constexpr int occurrence = 56;          // sf5grid4: dates on rows 0 and 2, times on 1 and 3
inline constexpr int work = 53;                // MSFlexGrid1: the same rows
inline constexpr int equipmentYearMonth = 52;  // SF5Grid2 rows 10 and 12
inline constexpr int extraItemYearMonth = 66;  // SF5Grid3 row 16
inline constexpr int stopTime = 59;            // SF5Grid3 row 9
inline constexpr int workTime = 63;            // sf5Grid7 row 2
inline constexpr int hoursRow7 = 66;           // SF5Grid3 rows 7, 8 and 10 with userSpecialRegistration
inline constexpr int hoursRow8 = 65;
inline constexpr int hoursRow10 = 67;
}  // namespace editCode

inline constexpr int kEnterKey = 13;

namespace text {
inline constexpr std::string_view caption = "保全履歴登録 ";
inline constexpr std::string_view newPage = "新 規";
inline constexpr std::string_view storedPage = "訂 正";
inline constexpr std::string_view pagePrefix = " P-";
inline constexpr std::string_view countSuffix = "件";
// The machine-details panel's 登　録 as the failure table names a step.
inline constexpr std::string_view specRegistrationStep = "設備詳細仕様を登録";
inline constexpr std::string_view unfinished = "未完了";
inline constexpr std::string_view workRequest = "作業依頼";
inline constexpr std::string_view breakdownRepair = store::kBreakdownRepair;
inline constexpr std::string_view shortStop = store::kShortStop;
inline constexpr std::string_view breakdownOccurrence = "故障発生年月日";
inline constexpr std::string_view eventOccurrence = "事象発生年月日";
inline constexpr std::string_view timeInput = "時間入力";
inline constexpr std::string_view itemHeading = "　項 目";
inline constexpr std::string_view workItemHeading = "　項　目";
inline constexpr std::string_view contentHeading = " 内　容";
inline constexpr std::string_view elapsedTimeTitle = "計算経過時間";
inline constexpr std::string_view operatingRateTitle = "設備稼動率％";
inline constexpr std::string_view subjectDetails = "件名詳細";
inline constexpr std::string_view reflect = " 反映";
inline constexpr std::string_view none = "無し";
inline constexpr std::string_view ledgerList = "設備台帳リスト";
inline constexpr std::string_view equipmentTableList = "設備一覧リスト";
inline constexpr std::string_view sameWorkNo = "No";
inline constexpr std::string_view percentSuffix = " ％";
inline constexpr std::string_view workItemNotSet = " 作業項目が設定されてません。　";
inline constexpr std::string_view eraseStoredWorkQuestion = "登録データを消去しますか？";
inline constexpr std::string_view workItemPicture = "sagyousyubetu0";
inline constexpr std::string_view listPicture = "sagyousyubetu";
inline constexpr std::string_view fallbackPicture = "T00000.jpg";
inline constexpr std::string_view pictureMissingHead =
    "説明画像がありません。 \r\nユーザ特殊機能：設備画像フォルダーにユーザーで表示画像\r\n";
inline constexpr std::string_view pictureMissingTail = "の名称で説明画像登録の必要があります。";
}  // namespace text

// Work time and labour, spare parts, detail texts and caption renaming.
namespace text {
inline constexpr std::string_view workItemNotEntered = " 作業項目が入力されてません。　";
inline constexpr std::string_view workItemMissing = " 作業項目が入力されていません。          　";
inline constexpr std::string_view computedWorkTimeQuestion1 = "既に計算値の作業時間が登録されてますが";
inline constexpr std::string_view computedWorkTimeQuestion2 = "　変更しますか？";
inline constexpr std::string_view enterWorkTimeQuestion = "　作業時間を登録しますか？";
inline constexpr std::string_view changeLabourCostQuestion = "自動計算された値をを変更しますか？　";
inline constexpr std::string_view renameItemQuestionTail = "　項目名称を変更しますか？　";
inline constexpr std::string_view renameDetailQuestionTail = "名称を変更しますか？　";
}  // namespace text

}  // namespace history
