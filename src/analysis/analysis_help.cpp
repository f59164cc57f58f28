// The texts of the help boxes of the analysis conditions screen; the level captions are those of
// the shared settings when the button is pressed.
#include <string>

#include "analysis/analysis_texts.h"
#include "store/messages.h"

namespace analysis::text {

namespace {
// Copies the pieces into a new string, so the views need to hold only during the call; an omitted
// third piece adds nothing.
std::string join(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string s(a);
  s += b;
  s += c;
  return s;
}
}  // namespace

// The caller passes the four level captions already joined by blanks (levelCaptions in
// analysis_load.cpp): with "A B C D" the fourth line ends in "A B C Dを".
std::string locationHelp(std::string_view levels) {
  return store::msg::lines({"履歴解析集計", "※設備情報は登録されている全保全履歴を検索",
                            "　名称を抽出表示しています。(※項目リスト名称ではありません。）",
                            join("　設置場所選択は ", levels, "を"),
                            "　上から順次AND条件で設定（例 ２枠設定あとの空白はOK）　隙間はNG"});
}

// The first of the three boxes that Command24_Click shows in order; the joined captions go into
// its Step 2 line.
std::string analysisHelp1(std::string_view levels) {
  return store::msg::lines(
      {"履歴解析集計", "検索条件：検索項目の名称は全保全履歴から抽出し、名称毎に件数・金額を集計します。",
       "Step 1 検索年月を設定します。", join("Step 2 設置場所 ", levels, "を上位から集計設置場所位置"),
       "　　　迄設定しします（上位からAND条件で検索します）",
       "Step 3 集計項目①のみか　集計項目②のみか、集計項目①②かを設定します。",
       "Step 4 未完了件名含むか未完了件名除くかを設定します。",
       "Step 5 全件名対象か,故障件名のみの抽出集計かを設定",
       "Step 6 グラフはワースト5～20（任意設定）とグラフ形式", "　　　標準か3Dグラフか設定",
       "集計結果出力方法", "①集計結果はExcel出力時にSortされ、合計件数が0件項目は",
       "　カットされリスト表が出力されます。",
       "②Excel出力時、12ケ月棒グラフ、パレート棒グラフ、合計円グラフが同時に", "　　　３種類出力されます。",
       "※集計方式は個別集計と全体集計があります。"});
}

// Takes the same joined captions as analysisHelp1 but inserts them twice: in step 1) and in the
// note on 個別集計.
std::string analysisHelp2(std::string_view levels) {
  return store::msg::lines(
      {"集計方法", join("1)設置場所情報を順次 ", levels, "を選択します。"),
       "2)集計項目　集計項目①　集計項目②を右枠項目から選択します。 ",
       "集計項目は2枠　①枠のみ設定　②枠のみ設定　①②枠とも設定します。",
       "3)全件名検索集約か故障件名のみ集約かを設定します。", "　集計項目①のみ設定時は,全て件数を集計します。",
       "　集計項目②設定時は設定された場所情報の最下部の次の",
       "　　全場所名称に対して件数・金額・時間を集計を行います。",
       "　集計項目①②設定時は件数・金額・時間を集計", join("　※個別集計とは ", levels, " 選択された場所"),
       "　　のAND条件で集計項目①のみか集計項目①②のみ設定時の集計です。"});
}

// Takes the caption of level 1 alone, not the joined four: its one composed line names just the
// level where the setting starts.
std::string analysisHelp3(std::string_view firstLevel) {
  return store::msg::lines(
      {"全体履歴集計(薄青釦部）　集計項目②枠のみ設定時",
       join("1）全体集計とは上位", firstLevel, "  から順次設定していき"),
       "　対象集計設置場所位置を全体集計に設定します。　",
       "　縦軸に全体集計に設定された設備設置位置名称が表示され", "　件数・時間・金額を集計します。",
       "2）故障に対する", "　①作業・故障件数集計 　②故障時間集計　③作業時間集計　",
       "　④作業工賃集計　⑤実績費用集計　⑥機会損失　⑦実質損失", "　　件数・時間・金額を集計します。",
       "3)故障以外", "　⑧ちょこ停件数　⑨呼び出し有無件数を集計します。"});
}

}  // namespace analysis::text
