/*
 * Supplies the Japanese wording of the equipment dialogs as compile-time string_view constants, so
 * no text is built or owned here. Some constants are whole lines, others are heads and tails that
 * the caller puts around a machine number, a date or a work item; their leading and trailing
 * blanks are part of what is shown. Longer messages are arrays with one element per displayed
 * line, a form that joinLines accepts directly.
 */
#pragma once
// The fixed texts of the history screen's equipment link, survey, calendar reflection and
// same-work machines. Lines of one message are joined by "\r" where they are used.
#include <string_view>

namespace history::text {

// surveyNoLedgerMachine spells the same number out in its text, so the two have to change
// together.
inline constexpr std::string_view noLedgerMachine = "A00000";

// Equipment part and ledger link.
inline constexpr std::string_view reflectMachineNoTail = "  の番号を機器番号として反映しますか。　";
// The 28 is written into the text by hand and mirrors kMachineNoBytes; change both together. The
// limit counts code page 932 bytes, so 14 full-width characters already fill it.
inline constexpr std::string_view machineNoTooLong1 = " は機器番号枠（28バイト）を超えます。";
inline constexpr std::string_view machineNoTooLong2 =
    "　反映できません。ハイフンやコードを確認してください。";
inline constexpr std::string_view clearEquipmentQuestion =
    "設備台帳部の機器番号以外の全データーを消去しますか？";
// The calendar reflection shows this line above createLedger when the ledger lookup ends with
// status 1.
inline constexpr std::string_view notInLedger = "当保全履歴の機器番号は、設備台帳にない機番です。";
inline constexpr std::string_view createLedgerWithSpec =
    "  新規に設備台帳に機器番号と設備仕様を登録しますか？      ";
// Between them the machine number.
inline constexpr std::string_view foundSinceHead = "機器番号 ";
inline constexpr std::string_view foundSinceTail = " は他のPCで設備台帳に登録されました。";
inline constexpr std::string_view foundSinceUsed = "　新規登録はせず、登録済みの設備台帳を使います。";
inline constexpr std::string_view rebuildIndex1 = "設備台帳仮ファイル作成しますか？　";
inline constexpr std::string_view rebuildIndex2 = " ※設備台帳の機器仕様の逆引きが正しく行われない時に実施";

// Survey.
inline constexpr std::string_view surveyNoLedgerMachine =
    " 機器番号 A00000　は設備台帳無し機番の為 ,調査できません。";
inline constexpr std::string_view surveyNotRegistered1 = " 機器番号が登録されていません。　";
inline constexpr std::string_view surveyNotRegistered2 =
    "  　　【設備台帳登録】で台帳に新規登録してください。";
// Between the machine number and the ledger's path, then the rest.
inline constexpr std::string_view surveyLedgerChangedHead = "機器番号 ";
inline constexpr std::string_view surveyLedgerChangedTail = " の設備台帳は調査の後に他のPCで変更されました。";
inline constexpr std::string_view surveyLedgerChangedEnd[] = {
    "　調査結果とカレンダー実績は設備台帳に登録していません。", "　もう一度調査してください。"};
// First line only: the calendar reflection adds reflectionCalendarStartInvalid2 as the second.
inline constexpr std::string_view calendarStartInvalid1 =
    "初期設定のカレンダー開始年月が年月（yyyy/mm）ではありません。";

// Calendar reflection.
inline constexpr std::string_view reflectionExplanation[] = {
    "　ORVA設備保全管理システムの特筆機能（業界初）です。",
    "　【カレンダー反映】】釦 当履歴機器の点検作業項目を確認",
    "　発生年月に点検実施●を",
    "　故障の場合は★を自動登録登録します。",
    "　【調 査】釦　設備稼動状況では",
    "　全ての保全履歴を確認し全ての実施点検項目の点検期日に",
    "　実施●を,故障の時は★を自動登録します。"};
inline constexpr std::string_view reflectionNewPage1 =
    " 保全履歴の新規登録ではカレンダーに実績反映できません。";
inline constexpr std::string_view reflectionNewPage2 =
    " 　保全履歴の登録後カレンダー反映を行ってください。　";
inline constexpr std::string_view reflectionShortStop = "  ちょこ停はカレンダーに反映できません。";
inline constexpr std::string_view reflectionCalendarStartInvalid2 =
    "　初期設定で年月を設定してからカレンダー反映を行ってください。";
inline constexpr std::string_view beforeStartYear1 = "カレンダー開始年　";
inline constexpr std::string_view beforeStartYear2 =
    "　で登録実績年がカレンダーの開始年より前の年の為反映できませんません。。";
// Used when the years are equal and only the month is too early, such as a start of 2020/04 and a
// record of 2020/02.
inline constexpr std::string_view beforeStartMonth1 = "カレンダーの開始年月　";
inline constexpr std::string_view beforeStartMonth2 =
    "　登録実績月がカレンダーの開始日より前の月で反映できません。。";
// The line above it is built from calendarLastMonth and needs no head constant: a start of 2020/04
// shows 2040年3月. A record in that month has index 240 and passes; 2040/04 has index 241 and gets
// this message.
inline constexpr std::string_view afterLastMonth2 =
    "　登録実績月がカレンダーのMax年月以上で反映できません。。";
// The checks for machine number, date and work item come after the month checks and stop at the
// first one missing, so one pair of lines is shown at a time.
inline constexpr std::string_view reflectionNoMachine1 = "設備仕様部に機器番号が入力されていません。";
inline constexpr std::string_view reflectionNoMachine2 =
    " カレンダー反映は設備台帳の機器番号があることが必須です。       ";
inline constexpr std::string_view reflectionNoDate1 = "  発生年月日入力が入力されてません。";
inline constexpr std::string_view reflectionNoDate2 =
    " カレンダー反映は発生年月日があることが必須です。      ";
inline constexpr std::string_view reflectionNoWorkItem1 = "  作業項目が入力されてません。";
inline constexpr std::string_view reflectionNoWorkItem2 =
    " カレンダー反映は作業項目があることが必須です。      ";
inline constexpr std::string_view createLedger = "  新規に設備台帳に登録しますか？      ";
// Opens the final question when a ledger record was just appended; reflectionLedgerFound takes its
// place otherwise.
inline constexpr std::string_view reflectionAfterNewLedger = "設備台帳の対象機器番号のカレンダーに";
inline constexpr std::string_view reflectionLedgerFound = "設備台帳に対象機器番号が見つかりました。";
// Follows the work item directly when that is breakdownRepair, which makes a two-line question.
// Other work items get four lines ending in reflectYes and reflectNo.
inline constexpr std::string_view breakdownTailNew = "作業を最下枠に実績★を反映しますか？     ";
inline constexpr std::string_view breakdownTailFound = "　作業を最下枠に実績★を反映しますか？     ";
inline constexpr std::string_view workItemSuffix = " を";
// Yes opens the calendar results window. No ends the reflection, but a ledger record appended just
// before stays.
inline constexpr std::string_view reflectYes = "　【はい　】カレンダー管理作業項目結果●印を実績反映します。";
inline constexpr std::string_view reflectNo = "　【いいえ】カレンダー管理不要の作業項目 ";

// Same-work machines.
inline constexpr std::string_view sameWorkNotStored = " 保全履歴の登録後でないと設定できません。　　　　";
inline constexpr std::string_view sameWorkTitle = "同一作業機器設定";
// The last two lines tie はい to the equipment table and いいえ to the ledger list, so the code that
// evaluates the answer must use the same assignment.
inline constexpr std::string_view sourceQuestion[] = {"設備台帳リストから又は設備一覧表から機器選択方法設定",
                                                      "　※クライアント毎の設定", "　はい=　設備一覧表 ",
                                                      "　いいえ＝設備台帳リスト"};
inline constexpr std::string_view noSourceWorkbook = "　報告書番号の複写元報告書がありません。　";
inline constexpr std::string_view copyMachineNotInLedger = " は設備台帳にないため保全履歴を複写できません。";

// The four help boxes of the same-work panel.
inline constexpr std::string_view sameWorkHelp1[] = {
    "同一作業設定",
    "設備機器を選択する方法",
    "　①設備台帳リストから選択　②設備一覧表から選択　を設定できます。　",
    "　枠左の□をクリックし選択可能です。",
    "　□白 設備台帳リスト  □薄青 設備一覧表　　　",
    "　※クライアントPC毎の設定です。"};
// Elements are display lines, not sentences: some sentences run on into the next element, so
// moving or dropping one line can break its neighbours.
inline constexpr std::string_view sameWorkHelp2[] = {
    "複数の装置の同一作業報告書作成(目的作業総件数の解析）",
    "保全作業の忙しさを表す指標、総作業件数把握の為",
    "当保全履歴1件で総作業件数把を握することができない為この機能を使って",
    "複数機器の同一作業を何件でも複写登録出来るようにしています、",
    "　※例　複数の装置の",
    "　　①給油を行った",
    "　　②診断を行った",
    "　　③点検を行った　",
    "　　④部品の取り替えた等　",
    "　ここに登録し複写機能により装置毎の保全履歴を追加し",
    "　後々の作業件数把握がより実践的な解析が",
    "　できるようにしています。"};
inline constexpr std::string_view sameWorkHelp3[] = {
    "同一作業報告書作成（保全履歴をいくつも作成する労力の効率化）",
    "複数機器の作業依頼業務等を当報告書1枚で実施に利用",
    "枠をクリックし設備台帳リストから機器を選択すると当枠に表示",
    "設定結果は報告書Excelの最下枠に出力します。",
    "※この枠に機器が設定されている履歴は作業機器選択釦が",
    "　淡いブルーに変化します。",
    "【機器履歴f複写作成】当枠に登録されている全機器の機器仕様部が",
    "　登録機番の仕様に変更され新保全履歴が複写作成登録されます。",
    "　※報告書Excelがあれば報告書も複写作成されます。",
    "【取消】は番号部分をクリックし取消で対象機番のみ消去され",
    "　行が繰り上がります。"};
inline constexpr std::string_view sameWorkHelp4[] = {
    "同一作業報告書作成",
    "①複写反映先日付けは、反映した発生年月を登録,その他の日付時刻は",
    "　消去されます。",
    "②報告書（Excel)の複写",
    "　複写元の報告書の有無を確認しあれば新報告書番号を設定",
    "　なければ報告書番号枠はブランク設定となります。",
    "※保全履歴反映の目的 ",
    "　解析時,作業の件数把握時、ここに登録のみで有れば件数として",
    "　把握できない為　枠内機器の保全履歴を新規複写作成する",
    "　ことで件数把握が可能となります。",
    "※毎年発生する保全作業を複写し作業依頼等に利用することも可能です。"};

}  // namespace history::text
