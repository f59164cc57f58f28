#pragma once
// The fixed texts and colours of the list screen, in one place.
#include <span>
#include <string>
#include <string_view>

#include "screen/control.h"
#include "screen/palette.h"
#include "store/messages.h"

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

// ---- Condition panel, filters, cell-format switch and help (list_conditions.cpp,
// list_history_filter.cpp, list_ledger_filter.cpp, list_cell_format.cpp, list_help.cpp) ----
namespace text {
inline constexpr std::string_view conditionsBeingSet = " 絞込設定中";
inline constexpr std::string_view unfinishedFiltering = "未完了絞込中";
inline constexpr std::string_view noSearchColumn = "検索列枠が設定されていません。　";
inline constexpr std::string_view historyCheckTitle = "保全履歴確認";
inline constexpr std::string_view noStartConditions = "絞込の条件が設定されてません。　";
inline constexpr std::string_view noRefilterConditions = "再絞込の条件が設定されてません。　";
inline constexpr std::string_view noUnfinished = "未完了のデータが確認できません。　";
// The sentences after the condition texts; the history and ledger lists word them differently.
inline constexpr std::string_view historyNotFound = "　のデータ絞り込みで対象データが見つかりません。";
inline constexpr std::string_view historyRefilterNotFound = "　のデータ再絞込で対象データが見つかりません。";
inline constexpr std::string_view ledgerNotFound = "　のデータ絞込みで対象データが見つかりません。";
inline constexpr std::string_view ledgerRefilterNotFound =
    "　のデータ再絞り込みで対象データが見つかりません。";
// What the file-error message names when a record cannot be read during a filter.
inline constexpr std::string_view historyFilterContext = "保全履歴の絞込中";
inline constexpr std::string_view ledgerFilterContext = "設備台帳の絞込中";

// A message box's text built line by line; lines are joined by "\r".
class MessageLines {
 public:
  MessageLines& add(std::string_view line) {
    if (!first_) text_ += '\r';
    text_ += line;
    first_ = false;
    return *this;
  }
  MessageLines& add(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) add(line);
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool first_ = true;
};

inline constexpr std::string_view cellFormatHelp[] = {
    "保全履歴のExcel出力方式を設定します。",
    "G/標準　　文字列＋数値モーﾄﾞ(ユーザー編集用)Excel出力　",
    "文字列 ＠  全て文字列モードExcel出力",
    "設定は釦クリックで釦の色がピンクになります。　",
    "注意：G/標準モード出力方式Excelは当システムに",
    "インポートできません。",
    "※設定はクライアント単独設定で記憶されます。",
};

// The five boxes of the list screen's explanation. Box 3 takes the four location captions after
// its line 7 head, each followed by a blank; box 5 line 3 is head, the level-4 caption, tail.
inline constexpr std::string_view helpBox1[] = {
    "機能説明　　",
    "①次項,前項は　ページ表示の順送り,逆おくりです。",
    "②決定　クリックされた位置データが設備台帳か保全履歴登録",
    "　訂正画面に戻ります。　",
    "　複写　クリック位置デーを引用、設備台帳か保全履歴登録の　",
    "　新規画面に戻ります。",
    "　閉じる　元の画面に戻ります。 ",
    "③枠の列縮小　項目枠をｸﾘｯｸ　＞　で順次縮小し　＜　で",
    "　元の画面に戻ります。",
    "④絞込み　クリック後→条件設定枠表示、条件枠に",
    "　列の1項目から3項目迄ＡＮＤ条件で検索可能です。 ",
    "　リスト画面列枠クリックで条件枠に検索項目が表示されます。",
    "　設定項目名称を直接文字入力変更で文字検索が条件枠に",
    "　設定されます",
    "　検索文字を直接入力は、文字入力後EnterKeyで確定します。",
};
inline constexpr std::string_view helpBox2[] = {
    "絞り込み機能　",
    "①絞込で条件枠が表示され",
    "　前項・次項で項目を探し対象項目をクリックすると検索枠に設定されます。",
    "　絞り込み開始で絞り込みされたリストが表示されます。",
    "　絞り込み結果のデータが多い時は前項・次項でページを移動し確認",
    "　再絞込 絞込み結果のさらに絞り込みが可能です。",
    "　対象データ枠クリックで決定・複写の登録画面に移動します。",
    "　絞り込み解除で初期の全データの表示画面に戻ります。",
    "　Excel出力で絞り込み結果のExcel出力ができます。",
    "②保全履歴の未完了件名の絞り込み方法",
    "　右画面上部の未完了絞込をクリックすると未完了絞込中が表示され。",
    "　未完了件名の絞り込みモードとなります。",
    "　あとは通常の絞り込みで絞り込み条件設定後",
    "　絞り込み開始で条件にあった未完了件名のみ絞り込みされます。",
};
inline constexpr std::string_view helpBox4[] = {
    "削除とSort機能説明　　",
    "①削除機能 データを誤って登録、ダブって登録",
    "　不要なデータ消去が簡単にできます。",
    "　削除は対象行を設定し行削除で消去",
    "②Sort（整列）は",
    "　設備台帳ソートは機器番号で並び替えを行います。",
    "　保全履歴ソートは発生年月日で並び替えを行います。",
    "　ソート後の行削除は一件づつ削除です。",
    "　※Sort,削除は登録をクリックしなければ元のデータが維持されます。",
    "【注意】削除・Sort操作は他のクライアントパソコンが",
    "　　操作されてない事を確認の上実施してください。",
    "　※Sort、削除は　6000件程度で60～120秒程度かかります。",
};
inline constexpr std::string_view helpBox3Head[] = {
    "絞り込み枠の設定方法　",
    "①文字の検索は必ず検索列枠を確定して文字入力を行ってください。",
    "　検索は文字列中の個別文字も検索可能（文字のコピー貼り付けも可能）。",
    "　　例：文字列の中の『漏れ』等　",
    "　また例　機器番号　A-01-02 のAまたはA-01でも絞り込み可能です。。",
    "　カレンダーの有無の絞り込みは　有=1　無=0　です。　",
};
inline constexpr std::string_view helpBox3LocationHead = "②□枠クリックで設備台帳の ";
inline constexpr std::string_view helpBox3Tail[] = {
    "　位置情報画面表示,この表から設定可能です",
    "③▼▲は絞り込み条件枠の位置変更を行います。",
    "④絞り込み枠の空きスペースをクリックしながら任意位置に",
    "　移動すると絞り込み枠を任意位置に移動できます。",
    "⑤取消 対象検索枠1行を取り消します。",
};
inline constexpr std::string_view helpBox5Head[] = {"※特殊機能　　",
                                                    "①設備台帳リスト及び保全履歴リストの特殊機能 "};
inline constexpr std::string_view helpBox5WidthHead = "　";
inline constexpr std::string_view helpBox5WidthTail = "名称表示枠幅を変更できます。";
inline constexpr std::string_view helpBox5Tail[] = {
    "　画面左上部　保全履歴台帳及び設備台帳の名称枠をクリック",
    "　枠幅変更の小画面が出現しますのでここで変更します",
    "　某ユーザーの要望",
};
}  // namespace text

// ---- Hand-over, same-work picking and the history overview (list_handover.cpp,
// list_same_work.cpp, list_overview.cpp) ----
namespace colour {
inline constexpr screen::Color overviewBand = 0xFFFFE0;  // every second overview row
inline constexpr screen::Color sameWorkChosen = 0xE6D8AD;
}  // namespace colour
namespace text {
inline constexpr std::string_view sameWorkDuplicate[] = {" 同一作業機器番号がダブっています。",
                                                         "　登録できません。"};
// A slot holds its mark character and the machine number in 28 bytes: a 28-byte number would
// lose its last byte and never be found again.
inline constexpr std::string_view sameWorkTooLong[] = {
    " 機器番号が長すぎるため同一作業機器に登録できません。", "　同一作業機器の機器番号は27バイトまでです。"};
inline constexpr std::string_view overviewFiltering[] = {"絞り込み中です。",
                                                         "絞り込み解除を行って再度行ってください。     "};
inline constexpr std::string_view overviewNoCell[] = {
    "絞り込む値の枠が選ばれていません。", "　No以外の列の枠をクリックしてから絞り込んでください。"};
inline constexpr std::string_view overviewHits = "台";
// The job a row of the history list or overview showed, taken out of the history since the row
// was painted.
inline constexpr std::string_view jobGoneSinceListed[] = {store::msg::historyJobGone, store::msg::reopenList};
}  // namespace text

}  // namespace lists
