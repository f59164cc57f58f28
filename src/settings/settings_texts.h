/*
 * Supplies the wording and colours of the settings screen as compile-time constants, plus one
 * function that turns an array of lines into a single string. A fixed message is one view or an
 * array with an element per line. A message that contains a value known only at run time is cut
 * into pieces, mostly named Head and Tail, and the caller sets the value between them. The views
 * refer to string literals, which live as long as the program, so they can be passed around freely
 * and memory is needed only when a message is put together. Because the constants are inline,
 * several source files can include the header and share one definition.
 */
#pragma once
// The fixed texts and colours of the initial-settings screen, in one place. Message lines are
// joined by "\r" where they are used (store::msg::lines).
#include <span>
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"
#include "store/work_items.h"

namespace settings {

namespace colour {
using namespace screen::palette;
// The low byte is red, the middle one green and the high one blue, the reverse of web notation.
// 0x0000FF is therefore pure red, and an RRGGBB value has to have its outer bytes swapped before
// it is entered here.
inline constexpr screen::Color red = 0x0000FF;          // a marker after a change
// Red F5, green F5 and blue DC: a pale beige.
inline constexpr screen::Color valueBox = 0xDCF5F5;     // value boxes at rest
// Full red with green and blue at 80 gives a light red, distinct from the pure red of the change
// marker.
inline constexpr screen::Color chosen = 0x8080FF;       // the option box in force
// An alias of the palette's colour, so a change to recommended in the palette changes the entry
// boxes too.
inline constexpr screen::Color entryBox = recommended;  // text entry boxes, boxes being edited
inline constexpr screen::Color mainButton = button;
// Blue is the high byte, so this is a light blue and not a pink.
inline constexpr screen::Color specialMarker = 0xFFC0C0;
// Red 46, green 82, blue B4: a medium blue that the yellow heading text stands out against.
inline constexpr screen::Color headingFace = 0xB48246;
// Red and green full, blue zero: yellow.
inline constexpr screen::Color headingText = 0x00FFFF;
}  // namespace colour

// The lines of a message box joined by "\r".
inline std::string joinLines(std::span<const std::string_view> lines) {
  // The text is copied into an owned string, so the result does not depend on the span that was
  // passed in.
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // The separator goes before each line but the first, so there is none at the end: "a" and "b"
    // give "a\rb", a single line comes back unchanged, and an empty span gives an empty string.
    if (i > 0) out += '\r';
    out += lines[i];
  }
  return out;
}

namespace text {
// The blank at the end is part of the caption, so a comparison with the whole text has to include
// it.
inline constexpr std::string_view caption = "初期設定＆保全項目登録 ";

// A data folder with too few data files: the screen opens for the data folder alone.
inline constexpr std::string_view dataFailureTitle = "データ確認";
// Says that the data folder lacks data files. The tail then tells the user that only choosing and
// registering a folder is possible here, and that the screen has to be reopened afterwards.
inline constexpr std::string_view dataFilesMissingHead = "※データフォルダーのデータファイルが足りません。";
inline constexpr std::string_view dataFilesMissingTail[] = {
    "　初期設定画面ではデータフォルダーの選択・登録だけができます。",
    "　データのあるフォルダーを選ぶか、選んだフォルダーにデータファイルを作成して登録し、",
    "　終了後に初期設定画面を開き直してください。"};

// The question asked before edits that did not reach their files are left behind.
inline constexpr std::string_view registerChangesQuestion = "データ変更を登録しますか？";

// Screen help (Command59), two boxes.
inline constexpr std::string_view screenHelp1[] = {
    "ORVAを使用開始する時の初期設定画面で　",
    "　①設備台帳部の設備場所情報：故障・作業解析する",
    "　場合どの設備の件数が多いのか等の解析項目として用",
    "　いる為わかり易い場所を設定します。",
    "　②設備台帳設備仕様を登録しますが。。。履歴分析時、",
    "　どのような機器の故障が多いのかなどの基礎資料",
    "　また類似故障の横展開等の調査に用います。",
    "　③保全履歴作業項目情報:保全作業解析の為の",
    "　情報を登録します、工場で長年故障削減・作業削減・効率化などで培ってき",
    "　た項目が既に登録されています。　",
    "　④初期設定：データディスクの位置、カレンダー開始年月",
    "　MTBF開始年月を設定します。",
    "　⑤各項目数変更：設備台帳,仕様、作業項目の登録数量を設定します。",
};
// Tells users that renaming a pale pink caption changes that name throughout the program, so the
// wording depends on the captions being shared.
inline constexpr std::string_view screenHelp2[] = {
    "ORVAを使用開始する時の初期設定画面です。　",
    "　①作業項目項目：故障修理・ちょこ停以外の項目は点検カレンダー",
    "　に反映できます。",
    "　②設備設置位置情報　工場名,工程名,装置名,機器名",
    "　機器仕様情報,機器大分類,機器中分類、機器小分類",
    "　保全履歴作業項目情報　原因（ハード）,原因（ソフト）,使用予備品他",
    "　薄ピンク部分の名称は変更できます。",
    "　ソフト内のすべての名称が変更されます。",
    "　工場の名称にあった名前を登録してください。",
};

// The item-list workbook is not produced by this program.
inline constexpr std::string_view noItemWorkbook = "　項目リストのExcel出力はありません。　";

// Item-list editor help (Command41), two boxes.
inline constexpr std::string_view listHelp1[] = {
    "ORVA初期設定画面　",
    "①設備台帳の設備場所情報：故障・作業解析する場合,どの設備",
    "　の件数が多いのか等の解析項目として用いる為わかり易い場所・",
    "　項目を設定します。",
    "②設備台帳に設備仕様を登録しますが。。履歴分析時,",
    "　どのような機器の故障が多いのかなどの基礎資料",
    "　また類似故障の横展開等の調査に用います。",
    "③保全履歴作業項目情報:保全作業解析の為の情報を登録します。",
    "　エンジニアリングで長年故障削減・作業削減・効率化などで",
    "　培ってきた項目が既に登録されています。　",
    "④各項目数変更：設備台帳の仕様,保全履歴項目等",
    "　それぞれの個別に登録数量を設定します。  ",
};
// Explains that the lists only help with entry: other words may be typed, but too much variety
// scatters the analysis, which groups history records by the text of their items.
inline constexpr std::string_view listHelp2[] = {
    "ORVA初期設定画面　",
    "①作業項目：故障修理・ちょこ停項目は点検カレンダー",
    "　の内容登録時に基礎名称として用いる為変更できませんが",
    "　文字位置はどこにあっても構いません。",
    "②工場名,工程名,装置名,機器名のコマンド名称は",
    "　項目数変更の個所で変更できます。。例　工程名→ライン名等",
    "　工場の名称にあった名前を登録してください。",
    "※ORVAの解析は文字確認集約で途中文字変更も可能です。",
    "　項目リストは設備台帳・保全履歴入力時だけ使用します。",
    "　文字リストからの選択の方が入力操作が楽に行う為のリストです。",
    "　任意に文字入力が可能ですが多すぎると解析結果が散逸します。",
    "　※解析は、保全履歴の設定項目の文字を抽出し",
    "　その文字に対して件数・金額・時間を集約します。",
};

// Item-list editor.
inline constexpr std::string_view gridHeadNo = "NO";
// Leading blanks and the full-width blank at the end are part of the heading and affect its width
// on screen.
inline constexpr std::string_view gridHeadCode = "   ID　";
inline constexpr std::string_view gridHeadWord = "    項   目 ";
// Reads "swap items" and marks that a swap has been started; the m6 pieces below explain the
// second click.
inline constexpr std::string_view swapArmed = "項目入替";
// Taken from the store's constant, so the editor and the rest of the program compare the same
// word. A literal here could drift from it, and the protection would then miss the item.
inline constexpr std::string_view breakdownRepair = store::kBreakdownRepair;
inline constexpr std::string_view shortStop = store::kShortStop;
// One full-width blank, not an empty string and not an ASCII space. A test with empty() or a
// comparison with " " does not recognise it.
inline constexpr std::string_view blankSlot = "　";
// The protected name of insert, delete and delete-below in the work-item list.
inline constexpr std::string_view protectedWorkItem = breakdownRepair;

// Editor messages: M1..M4 and M8 follow the word, M5 and M6 too.
inline constexpr std::string_view m1Tail = " 　この項目は変更出来ません。";
// The tails start with a blank because a word is set directly in front of them.
inline constexpr std::string_view m2Tail = " 　この項目名称は変更出来ません。";
// Second line of its message: the item cannot be renamed but may be moved.
inline constexpr std::string_view m3Tail2 = " 　移動は可能です。";
// Ends in "but", so it needs a following line to complete the sentence.
inline constexpr std::string_view m4Tail1 = " 　この項目名称は変更出来ませんが";
// Here moving is what is refused, unlike m3Tail2, which allows it.
inline constexpr std::string_view m5Tail = "  項目は重要項目で移動出来ません。　";
// The three m6 pieces are read in order after the word: the particle, the instruction to click the
// item to swap with, and the question whether to swap.
inline constexpr std::string_view m6Tail1 = "と";
inline constexpr std::string_view m6Tail2 = " 次に入れ替え対象項目をマウスクリックすると";
inline constexpr std::string_view m6Tail3 = " 　項目を入れ替えます。入れ替えますか？";
inline constexpr std::string_view m7 = " このまま実行しますか？　　　";
// Follows the word to be deleted and already contains the question, so m7 is not needed after it.
inline constexpr std::string_view m8Tail = "　を削除します、このまま実行しますか？　";
// The short-stop item has its own refusal because protectedWorkItem covers only the
// breakdown-repair item.
inline constexpr std::string_view m9 = " ちょこ停は削除できません。";
inline constexpr std::string_view m10 = "項目名が文字数を超えてます。";
inline constexpr std::string_view m11 = " 故障修理とちょこ停は変更できません。";
// This tail and the two after it begin with the topic particle, so they make a sentence only
// behind the refused word.
inline constexpr std::string_view noInsertTail = " は挿入できません。";
inline constexpr std::string_view noDeleteTail = " は削除できません。";
inline constexpr std::string_view noDeleteBelowTail = " は以下削除はできません。";
// Insert would push the word of the last slot out of the list.
inline constexpr std::string_view listFullForInsert1 = "　が最終行にあるため挿入できません。";
inline constexpr std::string_view listFullForInsert2 = "　項目数変更で項目数を増やしてから挿入してください。";
// Registration refused or failed: the list file keeps what it held.
inline constexpr std::string_view listNotLoaded1 =
    " 項目リストのファイルが読み込めなかったため登録できません。";
// The pattern names the list files the user should look at, so it has to match the names used in
// the data folder.
inline constexpr std::string_view listNotLoaded2 =
    "　データフォルダーのMas***.datファイルを確認してください。";
inline constexpr std::string_view listNotWritten1 =
    " 項目リストのファイルに書き込めなかったため登録できません。";
// A failed write asks for another try, while the failed read above asks for the files to be
// checked.
inline constexpr std::string_view listNotWritten2 =
    "　データフォルダーを確認して、もう一度登録してください。";
// Registration refused: another PC changed the list in a way the edits cannot be put onto.
inline constexpr std::string_view reopenForOtherPcsWords =
    "　初期設定を開き直すと、他のPCの変更が読み込まれます。";

// Values.
inline constexpr std::string_view labourRateNotDigits = "　工賃単価は数字のみで入力してください。　";

// ---- Initial-settings panel --------------------------------------------------------------------
// The question of each switch box, line by line.
inline constexpr std::string_view qOccurrenceOn[] = {" 事象発生年月日,時刻、完了年月日,時刻登録が必須です。",
                                                     "　※標準設定です。", "　　設定しますか？"};
// Turning the setting off leaves only the occurrence date mandatory among the dates. The stop time
// is still required because the loss calculation uses it, and the text warns that MTBF can no
// longer be totalled.
inline constexpr std::string_view qOccurrenceOff[] = {
    " 無し設定で発生年月日のみ必須で登録可能",
    "　その他の年月日・時間は任意入力です。",
    "　停止時間入力は必須で損失計算は行います。",
    "　※調査項目のMTBF集計が実施できません。",
    "　※開発者として推奨しません、ユーザーの要望で機能を付加しました。",
    "　　このまま実行しますか？"};
inline constexpr std::string_view qWorkTimeOn[] = {" 作業開始年月日時刻・作業完了時刻登録が必須です。",
                                                   "　※標準設定です。", "　　設定しますか？"};
// The counterpart for work times: start and end become optional, the worked time stays mandatory
// because labour cost is calculated from it, and MTTR totals are lost.
inline constexpr std::string_view qWorkTimeOff[] = {
    " 無し設定で作業開始・終了年月日時刻の入力無しで登録可能（任意入力）",
    "　作業時間の入力は必須です。",
    "　入力作業時間で工賃計算は行います。",
    "　※調査項目のMTTR集計は実施できません",
    "　※開発者として推奨しません、ユーザーの要望で機能を付加しました。",
    "　　このまま実行しますか？"};
// The on and off texts describe opposite states of one switch, so a change in the entry rules has
// to be reflected in both.
inline constexpr std::string_view qRestrictionOn[] = {
    "保全履歴登録時　", "　故障修理・その他作業項目で入力必須枠の条件が変わります。", "　※標準設定です。",
    "　　設定しますか？"};
inline constexpr std::string_view qRestrictionOff[] = {
    "保全履歴登録時　", "　故障修理・その他作業項目で入力枠制限がなくなり ",
    "　無し設定で作業項目以下すべての枠が入力可能となります。",
    "※邪道ですが、あえてユーザーの要望で機能を付加しました。", "　このまま実行しますか？　"};
// The next two questions choose what the ledger and history screens open with: this one a blank
// new page, the other the last registered record in correction mode.
inline constexpr std::string_view qNewPage[] = {"　設備台帳登録画面・保全履歴登録画面",
                                                "　登録初期画面移動時の初期画面の設定",
                                                "　新規画面データー空欄の初期画面状態となります。"};
inline constexpr std::string_view qLastRecord[] = {"　設備台帳登録画面・保全履歴登録画面",
                                                   "　登録初期画面移動時の初期画面の設定",
                                                   "　最終登録データ表示の訂正画面状態となります。"};
// Chooses the date the daily report goes by: the occurrence date and time here, the work date and
// time in the next text.
inline constexpr std::string_view qReportByOccurrence[] = {" 日報出力年月時刻形式選択",
                                                           "　発生年月日と時刻で出力します。"};
inline constexpr std::string_view qReportByWork[] = {" 日報出力年月時刻形式選択",
                                                     "　作業年月日時刻でl出力します。"};
// The text says the choice applies per client PC. Each doubled backslash in the path is one
// backslash on screen; the full-width yen sign needs no escape.
inline constexpr std::string_view qBackupOn[] = {
    "クライアントパソコン毎の設定です。",
    " DATA buckup の有り設定です。",
    "有でMa設備台帳.dat・Ma保全履歴.dat のデータbuckup",
    "設備台帳・保全履歴の登録時",
    "クライアントパソコンの　C:\\ORVAv○○設備管理\\原本Excel￥内に",
    "Buckupデータを配置　データ異常時はこのデータを",
    "データファイルにCopy貼り付けで復帰できます。",
    "※ネットワーク上エラー発生の報告が有ります。",
    " その時は無しで設定してください。（ソフトの問題ではない）"};
// Without the automatic copy the user is asked to back up the history and ledger files by hand at
// regular intervals.
inline constexpr std::string_view qBackupOff[] = {
    "クライアントパソコン毎の設定です。", " DATA buckup の無設定です。",
    " ※ネットワーク上エラー発生の報告が有ります。", "　この時は無しでマニュアルで",
    "　Ma保全履歴.datとMa設備台帳.datを定期的にバックアップしてください。"};
// Switching the extension also requires matching template workbooks, and both directions list the
// ones that must be present.
inline constexpr std::string_view qXls[] = {
    "※出力Excel　拡張子変更",
    "新 xlsx 　→　旧 .xlsに変更します。",
    "　Excel出力のファイル名の拡張子が　○○.xls に変わります。 ",
    "　※原本Excelホルダーに　",
    "　　基本原本Excel.xlsの各種ファイルと",
    "　　原本INPに原本Excel.xls の各種ファイルがあることが必須です。 "};
inline constexpr std::string_view qXlsx[] = {
    "※出力Excel　拡張子変更",
    "旧 xls  →　新 xlsx に変更します。",
    "　Excel出力のファイル名の拡張子が　○○.xlsx に変わります。 ",
    "　※原本Excelホルダーに　",
    "　　原本Excel..xlsx　と　基本原本Excel.xlsm",
    "　　原本INPに基本原本Excel の各種ファイルがあることが必須です。"};
// The MTBF basis question; the MTBF start year-month goes between head and tail of two lines.
inline constexpr std::string_view qMtbf1 = "MTBFの算出基礎年月設定　";
// The digit in these names is the line within the box: 1, 2, 3 to 5, 6, 7 to 8, eight lines in
// all. Yes counts every machine from the MTBF start year-month, which is set between head and
// tail.
inline constexpr std::string_view qMtbf2Head = "はい＝全機器MTBF開始年月";
inline constexpr std::string_view qMtbf2Tail = " のみで算出";
inline constexpr std::string_view qMtbf3to5[] = {"いいえ＝設備台帳機器仕様に登録された設置年月を",
                                                 "　　　MTBF開始年月として集計、但し機器仕様の年月が、",
                                                 "　　　登録無し、年月不備時、ここに登録された"};
// Three full-width blanks that line the sixth line up with the indented lines before it.
inline constexpr std::string_view qMtbf6Head = "　　　";
inline constexpr std::string_view qMtbf6Tail = "年月値を使用して集計する。";
inline constexpr std::string_view qMtbf7to8[] = {"　　　　※注意：保全履歴の設置年月と設備台帳の設置年が　",
                                                 "　　　　　変わるとMTBF算出結果が変わるので注意。"};

// Help of the panel (Command40): five boxes; the third names the MTBF start year-month twice.
inline constexpr std::string_view panelHelp1[] = {
    " ①発生経過時間,作業時間把握　有無:保全履歴登録時,時間集計が必要で",
    "　ない場合は無にすると発生年月日のみで保全履歴が登録可能となります。",
    "　※故障削減、効率化を目指すには推奨できません。",
    "　※時間集計にかかわる項目が計算できなくなります。",
    " ②作業項目制限機能",
    "　有　故障修理・ちょこ停・その他作業で作業により作業内容枠の",
    "　　　入力制限がかかります。",
    "　無　作業項目全て作業内容枠の入力可能で入力制限がありません。  ",
    "③データのバックアップ機能　有を設定することで　",
    "　設備台帳【登録】時　保全瘰癧【登録】時　常にｸﾗｲｱﾝﾄﾊﾟｿｺﾝ側",
    "　原本Excel\\Buckupフォルダーに　Ma設備台帳.dat 及びMa保全履.dat",
    "　項目リストデータがBackupされます。",
    "　※もし正データが破損した時はこのデータの",
    "　　コピー貼り付けで簡単に修復できます。"};
// The circled numbers run on across the five help boxes: 1 to 3 in the first, then 4, 5, 6 and 7.
// An item added in one box shifts the numbers in the boxes after it.
inline constexpr std::string_view panelHelp2[] = {
    " ④点検カレンダーの開始年月を設定。",
    "　この設定はソフト使用開始時に十分確認し設定してください。",
    "　このデータ変更でソフト内のカレンダーデータの開始年月が",
    "　全て変わります。",
    "　設備台帳に点検・整備カレンダーは付随していますので",
    "　例、保全履歴のデータを年度毎にしたい等の場合は、",
    "　新フォルダーに設備台帳（カレンダー含む）と",
    "　リスト項目のデータ転送が必要です。"};
// The third box is put together as three head lines, the Yes line, the No line, the comparison
// line and six tail lines. The order matters, since the No sentence continues through the
// comparison into the tail.
inline constexpr std::string_view panelHelp3Head[] = {
    " ⑤MTBF開始年月", "　MTBFの初回故障年月を決定します",
    "　MTBF開始年月左□枠クリックで算出方法を設定可能です。"};
inline constexpr std::string_view panelHelp3YesHead = "　はい＝MTBFの開始年度設定";
inline constexpr std::string_view panelHelp3YesTail = " のみで算出";
inline constexpr std::string_view panelHelp3No =
    "　いいえ＝保全履歴登録時の設置年月または設備台帳設置年月の値と";
// By this text the newer of the two dates counts: with a start of 2024/04, a machine installed in
// 2004 is counted from 2024/04 and one installed in 2025 from its own installation date.
inline constexpr std::string_view panelHelp3CompareHead = "　MTBF開始年月設定";
inline constexpr std::string_view panelHelp3CompareTail = "と比較し,より新しい年月を使用し";
// Also states that only the first interval depends on the start date, since the second is counted
// from the first failure, and that dates up to 40 years back can be set.
inline constexpr std::string_view panelHelp3Tail[] = {
    "　経過時間を集計計算します。",
    "　2度目は1回目の故障年月から集計計算",
    "　※MTBF開始年月より新しく設置された設備に対しての対応対策です。",
    "　※設定目的：設置年度が20年前で保全履歴の登録が今年からだと",
    "　MTBFを算出しても正しい値が出ない為設定可能とした。",
    "　※MTBF開始年月、設置年月とも40年さかのぼって設定可能です。　"};
// Describes the rate as a default for new history records that can still be changed there.
inline constexpr std::string_view panelHelp4[] = {
    " ⑥時間当たり自社工賃単価を設定します", "　作業工賃計算の計算基礎数値です。",
    "　保全履歴登録新規画面でデフォルト値として設定され", "　ソフトの中でも任意に変更可能です。　"};
inline constexpr std::string_view panelHelp5[] = {" ⑦データフォルダー位置を設定します",
                                                  "　当ソフトはインストール時にはシステム位置 ",
                                                  "　c:\\ORVAv〇〇設備管理\\ に",
                                                  "　フォルダー位置が設定されています。",
                                                  "　データフォルダー位置を変えると",
                                                  "　リスト項目情報､設備台帳データ",
                                                  "　保全履歴データ､各出力Excelデータ",
                                                  "　の位置が変わります。",
                                                  "　　※登録後新しいフォルダーにリスト項目情報と",
                                                  "　　　設備台帳情報を転送することが可能です。　"};

// ---- Values ------------------------------------------------------------------------------------
inline constexpr std::string_view calendarStartHeading = "カレンダー開始年月";
inline constexpr std::string_view mtbfStartHeading = "MTBF基礎年月";
// Asks for a four-digit western year and a month from 01 to 12, so both the length and the range
// are part of the rule the user is told.
inline constexpr std::string_view yearMonthNotValid =
    "　年月は西暦4桁の年と01から12の月で入力してください。　";
inline constexpr std::string_view proposeQuestion[] = {"カレンダー開始年を、保全履歴登録データの1項又は2項の",
                                                       "　発生年月から設定します。　"};
// Separate from the next message so the user can tell an empty history from records that carry no
// year-month.
inline constexpr std::string_view noHistory = "保全履歴のデータがありません。";
inline constexpr std::string_view noHistoryYearMonth = "保全履歴の年月データがありません。";
// Explains the two layouts by their cell counts: split writes three items of three lines into nine
// cells, combined joins each item's lines into three cells. Importing the combined form has to cut
// one text into three again, which can garble or repeat parts of it.
inline constexpr std::string_view detailLayoutHelp[] = {
    "保全履歴の詳細内容コメント文章に対するExcel出力方式",
    "①行幅・列幅　詳細内容をExcel出力時,見にくさを解消する為",
    "　詳細内容出力枠の行枠、列枠の設定を行います。（文章は折り返し出力）",
    "②分割・一括　ORVAの保全履歴画面で詳細内容登録は",
    "　各項目3行（計9行）で登録しますが、",
    "　分割：Excel出力時各項目を3行3枠分出力し、",
    "　インポートも各項目3枠で計9枠で配置し行います。",
    "　一括：Excel出力時各項目3行を結合して各項目を１枠（計3枠）で出力",
    "　インポート時も各項目を3行を結合1枠（計3枠）に配置します。　",
    "※注意：一括のインポートはExcel1行の文章を強制的に3分割で",
    "　取り込むため文字化け文章ダブりが発生する事があります。　"};

// ---- Data folder -------------------------------------------------------------------------------
inline constexpr std::string_view sameFolderHead = " ※フォルダー位置が同じです。　";
inline constexpr std::string_view sameFolderTail = "　確認してください。";
// The last line breaks off at "the present location is", so the folder has to follow it, and
// resetQuestion2 closes the sentence.
inline constexpr std::string_view resetQuestion1[] = {
    "※データフォルダー配置位置変更", "　Ma保全履歴基礎・リスト項目・設備台帳・保全履歴・Excel",
    "　出力フォルダーの現在の配置は"};
inline constexpr std::string_view resetQuestion2 = "　です。";
inline constexpr std::string_view resetQuestion3[] = {"Setup時の初期状態に戻します。", "　変更しますか？"};
// Ends by asking whether to close the settings screen, so the answer decides about the screen and
// not about the transfer it recommends.
inline constexpr std::string_view newFolderNotReady[] = {
    "※新データフォルダーですが", "　データフォルダーとして環境が出来ていません。",
    "　【新フォルダーファイル転送】釦", "　を実行しデーターフォルダーとしての環境を整えてください。",
    "　初期設定画面を閉じますか？　"};
// Label66: two boxes around the program folder.
inline constexpr std::string_view separateFolderHead = "※データフォルダ配置変更";
// Runs on into separateFolderPlaced, with the program folder named between the two.
inline constexpr std::string_view separateFolderSetup = "　ソフトのSetUp時データフォルダー配置は";
inline constexpr std::string_view separateFolderPlaced = "　に配置されてます。　";
inline constexpr std::string_view separateFolderRight = "　右枠でデータフォルダ―  ";
// Promises that the frame turns pink when the folder differs from the setup location, so this text
// is tied to the colour used there.
inline constexpr std::string_view separateFolderTail[] = {
    "　以外のフォルダーに変更した時点にDF枠色がピンクに",
    "　自動で変更されます。",
    "　※Ma保全履歴基礎・設備台帳・保全履歴・リスト項目・",
    "　Excel出力のフォルダー位置が変わります。",
    "　ProgramFile枠クリックで、ソフトのSetUp時のデータフォルダー配置",
    "　に戻り枠色がピンクになります。"};
inline constexpr std::string_view templateFolderHead = "※Excel原本フォルダーは";
// The first line continues the sentence begun in templateFolderHead and has no meaning without the
// folder before it.
inline constexpr std::string_view templateFolderTail[] = {
    "　で固定設定", "変更はメニュー画面から管理者権限で実施",
    " ※変更時はC:PFolderの原本Excelフォルダーをデータフォルダーに複写実施要　"};
// Command56: the data folder explained in four boxes.
inline constexpr std::string_view folderHelp1[] = {
    "※データフォルダー設定",
    "　①エクスプローラーで新しいフォルダーを作成します。",
    "　②フォルダー枠で作成したフォルダーを選択します。",
    "　③【新フォルダーファイル転送】釦でリスト項目データ、",
    "　　設備台帳（カレンダー含む）を転送し、データーフォルダー確定登録します。",
    "　※複数パソコンで使用する場合は、メインの1台でフォルダーを設定し",
    "　　他のパソコンはフォルダーを選択するだけです。",
    "　※保全履歴は年度毎に別フォルダーにすることを推奨します。"};
// Covers folders the drive box cannot reach: the path is typed into the location box and taken
// with Enter.
inline constexpr std::string_view folderHelp2[] = {
    "※データフォルダー手動位置変更", "　ドライブ枠でフォルダーに届かない時は、",
    "　フォルダー位置の枠をクリックしてフォルダー名を入力し", "　Enterキーを押してください。",
    "　その後【新フォルダーファイル転送】釦を実行します。"};
inline constexpr std::string_view folderHelp3[] = {
    "※データフォルダー運用手動設定", "　①新しいフォルダーを作成します。",
    "　②転送元データフォルダーのすべてのフォルダーとファイルを", "　　新しいフォルダーにコピーします。",
    "　③初期設定でそのフォルダーを選択して登録します。"};
// Lists what a complete data folder contains. It is a written copy of the real file and folder
// names, so a renamed or added file has to be entered here as well.
inline constexpr std::string_view folderHelp4[] = {
    "※データフォルダー運用状態内部データ構成",
    "　Mas002.dat～Mas029.dat（リスト項目）",
    "　M報告書・M設備台帳・M点検表（Excel出力フォルダー）",
    "　Ma保全履歴基礎.dat・Ma保全履歴.dat・Ma設備台帳.dat",
    "　※設備画像フォルダーはデータフォルダーに置くこともできます。",
    "　　（標準画像T00000.jpgが無い時は当パソコンの設備画像フォルダーから読み込みます）",
    "　※原本Excelフォルダーは各パソコンのプログラムフォルダーに置きます。"};
// A folder that cannot be the data folder.
inline constexpr std::string_view folderEmpty = " ※データフォルダーの位置が入力されていません。";
// One reason each, with folderCheckTail as the shared second line, so a new reason needs only its
// own first line.
inline constexpr std::string_view folderMissing = " ※このフォルダーがありません。";
inline constexpr std::string_view folderNotFolder = " ※これはフォルダーではありません。";
inline constexpr std::string_view folderReadOnly = " ※このフォルダーには書き込みできません。";
inline constexpr std::string_view folderCheckTail = "　フォルダーを確認してください。";
// A folder to be registered that lacks the data files, and one they could not be made in.
inline constexpr std::string_view prepareFolderHead = "※このフォルダーにはデータファイルがありません。";
// Yes creates empty files and registers the folder. No registers nothing, which leaves the folder
// free for a transfer of the present data.
inline constexpr std::string_view prepareFolderTail[] = {
    "　空のデータファイル（リスト項目・設備台帳・保全履歴）を作成して登録しますか？",
    "　※今のデータを移すときは「いいえ」を選び、【新フォルダーファイル転送】釦で",
    "　　転送してください。「いいえ」では登録しません。"};
inline constexpr std::string_view prepareFolderFailed = " ※データファイルを作成できませんでした。";

// ---- Mail address panel -----------------------------------------------------------------------
inline constexpr std::string_view mailHelp[] = {"保全情報メール送信",
                                                "　①保全履歴の件名情報を任意に、",
                                                "　　設定したメールアドレスに情報を送信できます。　",
                                                "　②送信メールアドレスは8宛名を設定できます。",
                                                "保全日報メール送信",
                                                "　①保全日報Excelファイルを設定メールアドレスに送信します。",
                                                "　②メールアドレスは3宛名設定可能です。",
                                                "　　※送信には当パソコンにMicrosoft outlookが必須です。",
                                                "　　※送信相手のアドレス先は自由です。"};

// ---- Count and caption panel ------------------------------------------------------------------
// Shown before a caption may be renamed (title "管理確認").
inline constexpr std::string_view renameM1[] = {
    " 職種には４種類の機器詳細仕様が紐付いていますので職種項目入力時は",
    " 機器仕様枠は職種により詳細仕様枠項目が変化します。", " 名称変更は注意が必要です。 "};
inline constexpr std::string_view renameM2[] = {
    " 半角英文字、半角数字入力枠で,設備台帳及び保全履歴の", " 機器仕様項目内容入力時は",
    " マウス電卓が画面に表示されます。", " 名称変更は注意が必要です。 "};
// Warns that the item opens a year-month picker, so a caption with another meaning would no longer
// suit what can be entered.
inline constexpr std::string_view renameM3[] = {"設備台帳及び保全履歴機器仕様項目入力時は",
                                                "年月入力画面が表示されます。",
                                                " 名称変更は注意が必要です。 "};
// The strongest of these warnings: the installation year-month feeds the MTBF calculation, and
// only a year-month can be entered.
inline constexpr std::string_view renameM4[] = {
    "設置年月はMTBF計算の基礎係数で", "設備台帳及び保全履歴の機器仕様項目内容入力時は",
    " 年月入力小画面が表示され年月入力しか出来ません,", " 調査で入力設定年月でMTBFの計算が行われます。",
    " 名称変更は注意が必要です。 "};
// This text concerns the planned budget caption and the next one the actual budget. Both names
// appear on screen and in the exported tables.
inline constexpr std::string_view renameM5[] = {
    " 点検整備カレンダーの出力表　金額集項目の計画予算集計名です。",
    "  集計表の項目名称　画面表示、Excel出力表の項目名が全て変わります。 "};
inline constexpr std::string_view renameM6[] = {
    " 点検整備カレンダーの出力表　金額集計表の実績予算集計名です。",
    "  集計表の項目名称　画面表示、Excel出力表の項目名が全て変わります。 "};
// Help (Command43): the location captions go into the third and fifth lines.
inline constexpr std::string_view countHelp1[] = {"①項目登録数設定画面です、項目数は枠をクリックすると",
                                                  "　リストボックスが開くので、項目数を設定します。"};
// The equipment caption goes between head and tail, so the help follows a renamed caption.
inline constexpr std::string_view countHelp3Head = "　設備情報";
inline constexpr std::string_view countHelp3Tail = "の数は";
// States a maximum of 1000 machines and a standard of 500. The figures are plain text and do not
// follow a changed limit.
inline constexpr std::string_view countHelp4 = "　初期設定でMax1000台(標準500台）迄変更できます。";
inline constexpr std::string_view countHelp5Head = "②設備設置位置情報　";
inline constexpr std::string_view countHelpTail[] = {
    "　機器仕様情報,機器大分類,機器中分類、機器小分類",
    "　保全履歴作業項目情報　原因（ハード）,原因（ソフト）,使用予備品他", "　薄ピンク部分が変更できます。",
    "　自分の工場にあった名称にしてください。", "　※変更後は登録を忘れずに！"};
// A count lowered below the words its list holds.
inline constexpr std::string_view countLoweredHead = " 項目数を";
inline constexpr std::string_view countLoweredMiddle = "にすると、登録されている語句のうち";
inline constexpr std::string_view countLoweredTail1 = "件がリストから外れます。";
inline constexpr std::string_view countLoweredTail2 = "　このまま変更しますか？";

// ---- Transfer to a new data folder --------------------------------------------------------------
inline constexpr std::string_view transferQ1Head[] = {"※フォルダー変更位置にデータ転送", "※移動元"};
// Labels the destination folder, as the last line of transferQ1Head labels the source.
inline constexpr std::string_view transferQ1To = "※移動先";
inline constexpr std::string_view transferQ1Tail = "　　リスト項目データを転送します？　";
inline constexpr std::string_view transferLedgerQ =
    "設備台帳(点検・整備カレンダー含め）データを転送します。　";
// Advises against the copy when a new folder is made for each year, and says which file to delete
// if the history was transferred after all.
inline constexpr std::string_view transferHistoryQ[] = {
    "保全履歴データを転送しますか？　", "　年度毎管理の新規データフォルダー作成時は転送不要です。　",
    "　転送した場合は、データフォルダーから", "　Ma保全履歴.dat　ファイルを削除してください。　"};
inline constexpr std::string_view transferTemplatesQ =
    "原本Excelフォルダーに、原本Ecxcelファイルを転送します。　";
inline constexpr std::string_view transferWorkbooksQ =
    "Excel出力フォルダー（M報告書・M設備台帳・M点検表）のファイルを転送しますか？　";
inline constexpr std::string_view transferPicturesNotice = "画像フォルダー内画像を転送します。　";
// Pictures are chosen through the ledger, so with no machines registered there is nothing to
// transfer even if the picture folder has files.
inline constexpr std::string_view transferNoLedger[] = {
    "機器台帳登録数が0台です。", "　画像ファイル転送は設備台帳に登録されている画像ファイル転送です。"};
// Starts with a particle and needs the file name in front; the second line points the user to the
// access rights of the source folder.
inline constexpr std::string_view transferFileFailed1 = "のファイル転送が出来ません、";
inline constexpr std::string_view transferFileFailed2 = "　送信元フォルダーのUsersセキュリテー等確認";
// The transfer as the failure table names a step ("…ため、データを転送できませんでした。").
inline constexpr std::string_view transferStep = "データを転送";
inline constexpr std::string_view transferSameFolder = " ※転送先が転送元と同じフォルダーです。";
inline constexpr std::string_view transferSourceMissing = " ※転送元のデータフォルダーがありません。";
inline constexpr std::string_view transferExisting = "転送先に同じ名前のファイルがあります。";
inline constexpr std::string_view transferOverwrite = "　上書きしますか？　";
inline constexpr std::string_view transferMoreFiles = "　ほか";
inline constexpr std::string_view transferMoreFilesTail = "件";
inline constexpr std::string_view transferSummaryHead = "※データ転送が終了しました。";
inline constexpr std::string_view transferSummaryCopied = "　転送：";
inline constexpr std::string_view transferSummarySkipped = "件　スキップ：";
inline constexpr std::string_view transferSummaryFailed = "件　失敗：";
inline constexpr std::string_view transferSummaryTail = "件";
// The name without its extension; folderHelp4 shows the same picture to the user as T00000.jpg.
inline constexpr std::string_view defaultPicture = "T00000";

// This limit and the next count bytes, while the two after them count characters, so they cannot
// stand in for each other.
inline constexpr int codeBytes = 5;
// A full-width character takes more than one byte: at two bytes each 28 bytes hold 14 of them, at
// three bytes only 9.
inline constexpr int wordBytes = 28;
inline constexpr int codeKeptChars = 6;
// Counted in characters, so 20 full-width characters are within this limit although they exceed 28
// bytes.
inline constexpr int wordKeptChars = 20;
}  // namespace text

}  // namespace settings
