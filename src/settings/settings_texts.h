#pragma once
// The fixed texts and colours of the initial-settings screen, in one place. Message lines are
// joined by "\r" where they are used (store::msg::lines).
#include <span>
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"

namespace settings {

namespace colour {
using namespace screen::palette;
inline constexpr screen::Color red = 0x0000FF;          // a marker after a change
inline constexpr screen::Color valueBox = 0xDCF5F5;     // value boxes at rest
inline constexpr screen::Color chosen = 0x8080FF;       // the option box in force
inline constexpr screen::Color entryBox = recommended;  // text entry boxes, boxes being edited
inline constexpr screen::Color mainButton = button;
inline constexpr screen::Color helpButton = 0xC0FFFF;
inline constexpr screen::Color specialMarker = 0xFFC0C0;
inline constexpr screen::Color headingFace = 0xB48246;
inline constexpr screen::Color headingText = 0x00FFFF;
}  // namespace colour

// The lines of a message box joined by "\r".
inline std::string joinLines(std::span<const std::string_view> lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\r';
    out += lines[i];
  }
  return out;
}

namespace text {
inline constexpr std::string_view caption = "初期設定＆保全項目登録 ";

// Data-folder stop.
inline constexpr std::string_view dataFailureTitle = "データ確認";
inline constexpr std::string_view dataFailure1 = "データアクセスに失敗しました、ソフトを停止します。";
inline constexpr std::string_view dataFailure2 = "　※確認  リスト項目データがおかしいいです。";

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
inline constexpr std::string_view gridHeadCode = "   ID　";
inline constexpr std::string_view gridHeadWord = "    項   目 ";
inline constexpr std::string_view swapArmed = "項目入替";
inline constexpr std::string_view breakdownRepair = "故障修理";
inline constexpr std::string_view shortStop = "ちょこ停";
inline constexpr std::string_view blankSlot = "　";
// The protected name of insert, delete and delete-below in the work-item list.
inline constexpr std::string_view protectedWorkItem = breakdownRepair;

// Editor messages: M1..M4 and M8 follow the word, M5 and M6 too.
inline constexpr std::string_view m1Tail = " 　この項目は変更出来ません。";
inline constexpr std::string_view m2Tail = " 　この項目名称は変更出来ません。";
inline constexpr std::string_view m3Tail2 = " 　移動は可能です。";
inline constexpr std::string_view m4Tail1 = " 　この項目名称は変更出来ませんが";
inline constexpr std::string_view m5Tail = "  項目は重要項目で移動出来ません。　";
inline constexpr std::string_view m6Tail1 = "と";
inline constexpr std::string_view m6Tail2 = " 次に入れ替え対象項目をマウスクリックすると";
inline constexpr std::string_view m6Tail3 = " 　項目を入れ替えます。入れ替えますか？";
inline constexpr std::string_view m7 = " このまま実行しますか？　　　";
inline constexpr std::string_view m8Tail = "　を削除します、このまま実行しますか？　";
inline constexpr std::string_view m9 = " ちょこ停は削除できません。";
inline constexpr std::string_view m10 = "項目名が文字数を超えてます。";
inline constexpr std::string_view m11 = " 故障修理とちょこ停は変更できません。";
inline constexpr std::string_view noInsertTail = " は挿入できません。";
inline constexpr std::string_view noDeleteTail = " は削除できません。";
inline constexpr std::string_view noDeleteBelowTail = " は以下削除はできません。";
// Insert would push the word of the last slot out of the list.
inline constexpr std::string_view listFullForInsert1 = "　が最終行にあるため挿入できません。";
inline constexpr std::string_view listFullForInsert2 = "　項目数変更で項目数を増やしてから挿入してください。";
// Registration refused or failed: the list file keeps what it held.
inline constexpr std::string_view listNotLoaded1 = " 項目リストのファイルが読み込めなかったため登録できません。";
inline constexpr std::string_view listNotLoaded2 = "　データフォルダーのMas***.datファイルを確認してください。";
inline constexpr std::string_view listNotWritten1 = " 項目リストのファイルに書き込めなかったため登録できません。";
inline constexpr std::string_view listNotWritten2 = "　データフォルダーを確認して、もう一度登録してください。";

// Values.
inline constexpr std::string_view labourRateNotDigits = "　工賃単価は数字のみで入力してください。　";

inline constexpr int codeBytes = 5;
inline constexpr int wordBytes = 28;
inline constexpr int codeKeptChars = 6;
inline constexpr int wordKeptChars = 20;
}  // namespace text

}  // namespace settings
