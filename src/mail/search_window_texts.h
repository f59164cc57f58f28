/*
 * Holds the Japanese texts of the window's faces as compile-time constants, so that captions,
 * headings and boxes are worded in one place. The load step copies the captions into the form and
 * joins the lines of the two help arrays with carriage returns; some other texts carry their line
 * breaks inside. The constants are views that own nothing, and the characters behind them last for
 * the whole run. The order within a help array is the order in its box.
 */
#pragma once
// The fixed texts of the mail, plan and search window.
#include <array>
#include <string>
#include <string_view>

#include "store/messages.h"
#include "store/work_items.h"

namespace mail::text {

inline constexpr std::string_view designCaption = "メール送信先設定";
inline constexpr std::string_view mailCaptionFirst = "重要件名メール送信";
inline constexpr std::string_view mailCaption = "送信先メール設定";
inline constexpr std::string_view planCaption = "今月予定表出力";
inline constexpr std::string_view equipmentListCaption = "設備台帳一覧リスト";
inline constexpr std::string_view locationListCaption = "設備情報リスト";

// The size is part of the type. One line too many does not compile, while one too few leaves an
// empty view that joined() shows as a blank last line.
inline constexpr std::array<std::string_view, 8> locationHelp = {
    "絞り込み【設表】",
    "絞込み項目設定時、リストを横移動を行いながら",
    "項目探査設定は面倒な為、項目名設定画面を表示し",
    "この表から項目設定を行える様にした",
    "①表示は初期設定で登録された項目を表示",
    "②登録保全履歴の項目を逆引き抽出表示",
    "絞り込み項目選択を簡易化",
    "①②の選択は初期設定で行います、"};
// The text promises eight recipients for each PC, which matches the eight rows openMailFace
// builds. The full-width blanks at the start of a line are its indentation in the box.
inline constexpr std::array<std::string_view, 9> mailHelp = {
    "メールアドレスは",
    "　クライアントパソコン毎に８個の宛名設定が可能です。",
    "　①個別設定 左□をクリックで個別宛名送信アドレス設定",
    "　②【全て選択】全送信アドレス設定を行います。",
    "　※メールアドレス編集は",
    "　　初期設定のメールアドレス編集で可能ですが",
    "　　この画面でもアドレス編集が可能です。",
    "　　アドレス枠をクリックすると編集画面となります。",
    "　　閉じるで送信画面に戻ります。"};

// Equipment list.
inline constexpr std::string_view equipmentTitle = "設備台帳";
inline constexpr std::string_view countUnit = "台";
inline constexpr std::string_view numberHeading = "No";
inline constexpr std::array<std::string_view, 2> filterRunning = {
    "絞り込み中です。", "絞り込み解除を行って再度行ってください。     "};
inline constexpr std::string_view sameWorkDuplicateHead = " 同一作業";
inline constexpr std::string_view sameWorkDuplicateTail = "がダブっています。\r　登録できません。";

// Location list.
inline constexpr std::string_view locationTitle = "設置位置情報";
inline constexpr std::string_view noLedgerData = "設備台帳のデータがありません。　　　　";
inline constexpr std::string_view noHistoryData = "保全履歴のデータがありません。　　　　";
// The limit is spelled out in this text and the next, so a changed limit has to be changed here as
// well.
inline constexpr std::string_view ledgerNamesOver = "   設備項目が2500件を超えてます。　　　　";
inline constexpr std::string_view historyNamesOver =
    "   保全履歴登録の設備項目が2500件を超えてます。　　　　";
inline constexpr std::string_view historyTitleCheck = "保全履歴確認";
inline constexpr std::string_view ledgerSearch = "設備台帳検索 ";
inline constexpr std::string_view historySearch = "保全履歴検索 ";
inline constexpr std::string_view itemLists = "項目リスト ";

// Plan face.
inline constexpr std::string_view planNotRead =
    " 設備台帳を最後まで読み込めなかったため、予定出力を中止しました。　";

// Recipients panel.
inline constexpr std::string_view editQuestion = "メールアドレスを編集しますか？。 ";

// Important-work mail.
inline constexpr std::string_view workRequestSubject = "保全作業依頼";
inline constexpr std::string_view importantWorkSubject = "重要保全作業";
// Taken from the store's constants instead of being spelled again, so both places keep one
// wording.
inline constexpr std::string_view breakdownRepair = store::kBreakdownRepair;
inline constexpr std::string_view shortStop = store::kShortStop;
inline constexpr std::string_view breakdownDateCaption = "故障発生年月日";
inline constexpr std::string_view eventDateCaption = "事象発生年月日";
inline constexpr std::string_view workbookMissing =
    "Excel報告書が\r　登録されていません。\r　※保全報告メールのみ送信します。 ";
inline constexpr std::string_view attachQuestion = "重要メール送信に報告書添付しますか？　";
inline constexpr std::string_view noAddress = "　送信メールアドレスが設定されてません。";

// The monthly plan's boxes.
inline constexpr std::string_view planNoLocation = "※設置情報が登録されていません、確認してください。　　　";
inline constexpr std::string_view planNoLedger = "※設備台帳が登録されていません、確認してください。　　　";
inline constexpr std::string_view planFilled = " 予定出力を完了しました。　";
inline constexpr std::string_view planOutsideCalendar = "※対象カレンダー範囲外です。　　　";

}  // namespace mail::text
