/*
 * Holds the compile-time constants that the screen's event code shares: colours, the codes naming
 * the open editor, and the Japanese wording of captions and questions. A click that opens an
 * editor puts an edit code into callerMode, and the click that completes it, such as
 * Command13_Click of the time panel, switches on that code to find the cell and the field. Several
 * messages are kept in pieces, which the caller joins around a value. Some codes share a number,
 * so a code has meaning only together with the panel that reads it.
 */
#pragma once
// The fixed texts, colours and edit codes of the history entry screen, in one place.
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"
#include "store/work_items.h"

namespace history {

namespace colour {
using namespace screen::palette;
// The using directive above also makes the palette's own names reachable as colour::white or
// colour::button. A constant declared here under a palette name would hide the palette's one from
// code that writes colour:: in front.
inline constexpr screen::Color notNeeded = computed;
inline constexpr screen::Color plain = white;
inline constexpr screen::Color namingLabel = 0xCD5A6A;
inline constexpr screen::Color markerSet = 0x0000FF;  // after a registration or a link
// Marks the chosen one of a group: one of the two call-out labels in setCallOut, one of the four
// period squares in choosePeriodDate.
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
// Same number as workGrid. Command13_Click takes 53 for a clock time of MSFlexGrid1, so
// openWorkHourInput must replace the code that SF5Grid3_Click has set before it shows Picture9.
inline constexpr int work = 53;                // MSFlexGrid1: the same rows
// Same number as specGrid, so the code alone does not tell the two editors apart.
inline constexpr int equipmentYearMonth = 52;  // SF5Grid2 rows 10 and 12
inline constexpr int extraItemYearMonth = 66;  // SF5Grid3 row 16
// Command13_Click handles this code itself, because a new stop time also needs its stop minutes
// recomputed and the loss question offered; the other durations go through decideDuration.
inline constexpr int stopTime = 59;            // SF5Grid3 row 9
inline constexpr int workTime = 63;            // sf5Grid7 row 2
// The number is that of extraItemYearMonth too. In the time panel 66 means row 7, while
// openExtraYearMonthPanel sets 66 for the year-month panel Picture10. The three row codes run 66,
// 65, 67, so a code cannot be computed from its row. They must stay distinct from each other and
// from stopTime and workTime, as all five are case labels of one switch in durationCell.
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
// This and shortStop are aliases of the store's constants, so the screen and the store share one
// spelling. The work grid compares the trimmed work item with them exactly; a differently written
// item counts as no failure work.
inline constexpr std::string_view breakdownRepair = store::kBreakdownRepair;
inline constexpr std::string_view shortStop = store::kShortStop;
inline constexpr std::string_view breakdownOccurrence = "故障発生年月日";
inline constexpr std::string_view eventOccurrence = "事象発生年月日";
inline constexpr std::string_view timeInput = "時間入力";
inline constexpr std::string_view itemHeading = "　項 目";
// Differs from itemHeading only in the blank between the two characters, full-width here and
// half-width there, so the two strings do not compare equal.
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
// The picture's name goes between this and pictureMissingTail. The head ends with a line break, so
// the name starts a line of its own.
inline constexpr std::string_view pictureMissingHead =
    "説明画像がありません。 \r\nユーザ特殊機能：設備画像フォルダーにユーザーで表示画像\r\n";
inline constexpr std::string_view pictureMissingTail = "の名称で説明画像登録の必要があります。";
}  // namespace text

// Work time and labour, spare parts, detail texts and caption renaming.
namespace text {
inline constexpr std::string_view workItemNotEntered = " 作業項目が入力されてません。　";
inline constexpr std::string_view workItemMissing = " 作業項目が入力されていません。          　";
// sf5Grid7_Click passes this and the next text to store::msg::lines as the two lines of one
// question.
inline constexpr std::string_view computedWorkTimeQuestion1 = "既に計算値の作業時間が登録されてますが";
inline constexpr std::string_view computedWorkTimeQuestion2 = "　変更しますか？";
inline constexpr std::string_view enterWorkTimeQuestion = "　作業時間を登録しますか？";
inline constexpr std::string_view changeLabourCostQuestion = "自動計算された値をを変更しますか？　";
inline constexpr std::string_view renameItemQuestionTail = "　項目名称を変更しますか？　";
inline constexpr std::string_view renameDetailQuestionTail = "名称を変更しますか？　";
}  // namespace text

// Message boxes of the handovers, the cache label, the machine-details panel, the reverse lookups
// and the same-work picks. Lines of one message are joined by "\r".
namespace text {
inline constexpr std::string_view cacheRebuildQuestion =
    "設備台帳インデックスファイルMa簡易保全履歴.dat を再作成しますか？　\r"
    " ①保全履歴リスト一覧表が正しく表示されない。\r"
    " ③保全履歴リスト表示画面のリスト切り替え釦が正しく表示されない。\r"
    " 　自動作成されます。";
// The head ends with a break and a blank and the tail begins with a break, so whatever is put
// between them stands on its own line.
inline constexpr std::string_view cacheNotMadeHead = "　Ma簡易保全履歴.datを作成できませんでした。\r　";
inline constexpr std::string_view cacheNotMadeTail = "\r　データフォルダーと保全履歴ファイルを確認してください。";
inline constexpr std::string_view cacheMade = "　正常にMa簡易保全履歴.datが作成されました。";
inline constexpr std::string_view noHistoryToList = "保全履歴のデータがありません、確認してください。";
inline constexpr std::string_view analysisDatesWrong =
    "保全履歴の1ページ期日2ページ期日データがおかしいです\r"
    "　見直してください。 \r"
    "　※解析開始年の設定は1ページか2ページを確認し\r"
    "　　期日設定を行っています。";
inline constexpr std::string_view recomputeLossQuestion = "損失金額が既に登録されてますが\r　停止時間と損失金額/Hrから\r　※自動計算しますか？　";
inline constexpr std::string_view noStopTime = " 保全履歴に停止時間がが登録されてません。";
inline constexpr std::string_view oneUrlPerSubject = " 件名に1件のURLを登録することが可能です。";
// The permitted length goes between head and tail. The tail also says that the URL was not
// registered, so the pair fits only where nothing has been stored.
inline constexpr std::string_view urlTooLongHead = "URLが長すぎます。半角";
inline constexpr std::string_view urlTooLongTail = "文字までにしてください。\r　URLは登録されていません。";
inline constexpr std::string_view chatServiceNotice = "チャットGTP　です　ORVA設備保全管理システムと\r　質問を入力してみよう。 ";
inline constexpr std::string_view urlNotOpened = "設定URLに誤りがあります。 ";
inline constexpr std::string_view recomputeLossQuestionAfterStop = "損失金額が既に登録されてますが停止時間と損失金額/Hrから\r　※自動計算しますか？　";
inline constexpr std::string_view noJobType = "職種が登録されていません。　　　　";
inline constexpr std::string_view noHistoryData = "保全履歴データがありません。　　　　";
inline constexpr std::string_view noUpperItem = "上枠項目が登録されていません。　　　　";
inline constexpr std::string_view noLedgerData = "設備データがありません。　　　　";
inline constexpr std::string_view ledgerManagementCheck = "設備台帳管理確認";
inline constexpr std::string_view sameWorkDoubledHead = " 同一作業";
inline constexpr std::string_view sameWorkDoubledTail = "がダブっています。\r　登録できません。";
// The limit of 27 is written into the wording and counts bytes, not characters; a change of the
// limit has to be made here as well.
inline constexpr std::string_view sameWorkMachineNoTooLong = " 機器番号が長すぎるため同一作業機器に登録できません。\r　同一作業機器の機器番号は27バイトまでです。";
inline constexpr std::string_view specNeedsLedgerHead = " 保全履歴の登録後かつ設備台帳に";
inline constexpr std::string_view specNeedsLedgerTail = "有でないと\r　編集できません。";
// The three pieces leave two gaps, one after each of the first two, for the names of the items
// that are lacking.
inline constexpr std::string_view specNoMachineNo1 = " 当設備は";
inline constexpr std::string_view specNoMachineNo2 = "無しで\r　保全履歴に登録され\r　設備台帳に対象";
inline constexpr std::string_view specNoMachineNo3 = "が登録されていません。";
inline constexpr std::string_view specNoLedgerHead = "の設備台帳がありません。\r※";
inline constexpr std::string_view specNoLedgerTail = "と主設備仕様を入力【設備台帳登録】で設備台帳追加後\r　 設備の詳細仕様を登録してください。";
inline constexpr std::string_view specNoEditOnNewPage = "　新規画面では編集出来ません。　";
inline constexpr std::string_view specRegisteredTail = " の設備詳細仕様を設備台帳に登録しました。";
inline constexpr std::string_view specLedgerPageHead = "設備台帳の";
// Starts in the middle of a sentence, as specOtherMachine1 does: a record number has to come
// before it, with specLedgerPageHead in front of that.
inline constexpr std::string_view specChangedMeanwhileTail =
    "件目の詳細仕様は、開いた後に他のPCで変更されました。\r"
    "　詳細仕様は登録されていません。\r　機器詳細仕様を開き直してください。";
inline constexpr std::string_view specOtherMachine1 = "件目は";
inline constexpr std::string_view specOtherMachine2 =
    " の設備ではなくなっています。\r　詳細仕様は登録されていません。\r　機器詳細仕様を開き直し"
    "てください。";
inline constexpr std::string_view specNotWrittenHead = "設備台帳に書き込めませんでした。\r";
inline constexpr std::string_view specNotWrittenTail = "\r　詳細仕様は登録されていません。";
inline constexpr std::string_view jobTypeListHead = " 初期設定登録　";
inline constexpr std::string_view jobTypeListTail = "　の項目リストで登録・変更が可能です。　";
}  // namespace text

}  // namespace history
