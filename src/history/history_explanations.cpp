// The "説明" buttons of the history entry screen and the two labels that explain themselves: OK
// boxes shown one after the other, each with its heading first. The equipment part's boxes name
// the items by the captions the user gave them.
#include <string>
#include <vector>

#include "history/history_entry_screen.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/shared_messages.h"

namespace history {

namespace sh = store::shared;

namespace {

// The colour roles, as every explanation of the screen words them.
constexpr std::string_view kColourRoles1 = "※枠着色理由：①濃いピンク（入力必須)、②薄いピンク（入力推奨）、";
// Passed as a part of its own after kColourRoles1, so the list ① to ④ runs over two lines of the
// box. Both must be given together and in this order.
constexpr std::string_view kColourRoles2 = "　③無色（その他）、④薄青（入力不要）着色した理由";

// Joins the parts with a carriage return between them and none at the end: "A" and "B" give
// "A\rB". The first part becomes the heading line.
std::string lines(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) {
    // The test is on the text so far, not on the part's position. An empty part at the start
    // therefore adds nothing, while one in the middle leaves a blank line: "A", "", "B" give
    // "A\r\rB".
    if (!out.empty()) out += '\r';
    // The characters are copied here, so the temporary strings that equipmentBoxes builds with +
    // need to live only until the call ends.
    out += p;
  }
  return out;
}

// Fixed texts that take no captions from the settings. The order in the vector is the order in
// which the user sees the boxes.
std::vector<std::string> generalBoxes() {
  return {
      lines({"ORVAの開発コンセプト",
             "設備保全の履歴を誰でも同じ形で残し、解析に使えるデータにすることが目的です。", kColourRoles1,
             kColourRoles2,
             "入力必須の枠（濃いピンク）が空いていると登録できません。必ず入力してください。"}),
      lines({"保全履歴登録の注意点", kColourRoles1, kColourRoles2,
             "　保全履歴部・設備台帳部とも同じ色分けです。",
             "④保全履歴名称右薄いピンク□枠は登録完了で赤色に変化",
             "⑤未完了釦がピンクの件名は未完了として登録されています。",
             "⑥件名と作業項目は必ず入力してください。",
             "⑦故障は発生・作業の年月日時刻と現象が必要です。その他作業は発生年月日のみ必要です。"}),
      lines({"時間集計の考え方", "初期設定の発生年月日時間把握機能と作業年月日時間把握機能の",
             "　2つの設定で、入力が必要な時刻と自動計算される時間が決まります。",
             "　各枠の説明釦で確認してください。"}),
      lines({"①項目名称の変更", "項目名称の枠をクリックすると名称を変更できます。", "②未完了・作業依頼の登録",
             "　未完了釦で未完了または作業依頼として登録できます。", "　通常の登録で解除されます。",
             "　作業依頼は作業依頼書として、その他は保全作業報告書・故障修理報告書として",
             "　出力でき、どちらも作業依頼としてメール配信できます。"}),
      lines({"①履歴台帳リスト", "履歴リスト釦で保全履歴の一覧を表示し、訂正するページを選べます。",
             "②報告Excel釦は報告書Excelがある場合薄いグリーンになります。", "③報告書番号に報告書番号が",
             "　標示されるのでここに報告書番号14桁半角数字入力ENTERキーで", "　報告書番号を変更できます。"}),
      lines({"カレンダーの考え方　※釦が薄いグリーンはカレンダー有り",
             "カレンダー反映で設備台帳の点検カレンダーに実績を登録します。",
             "　同一機番の故障があればカレンダーの最下部欄の発生年月に★を登録",
             " 　 故障以外の作業実施年月に◆を登録（故障★が優先）"}),
      lines({"細かいデータ管理は必要ない場合は",
             "件名・作業項目・発生年月日・担当者だけの最小登録もできます。",
             "　ただし停止時間・損失・MTBF・MTTRが計算できないため推奨しません。"}),
      lines({"保全作業詳細内容登録機能", "件名詳細釦で件名・原因・処置の詳細内容を登録できます。",
             "　各項目に対して１行全角60文字3行180文字登録出来ます。",
             "　詳細内容の名称は名称の枠をクリックして変更できます。"}),
  };
}

// Built anew on each click, so the boxes carry the captions as they stand in the settings at that
// moment.
std::vector<std::string> equipmentBoxes(const store::SharedSettings& t) {
  // A reference into the settings, used only while the boxes are put together. The returned
  // strings are copies and do not depend on it.
  const std::string& machineNo = t[sh::machineNumberCaption];
  // Captions A, B, C and D become "A・B・C・D", in level order.
  const std::string levels = t[sh::locationLevel1Caption] + "・" + t[sh::locationLevel2Caption] + "・" +
                             t[sh::locationLevel3Caption] + "・" + t[sh::locationLevel4Caption];
  return {
      lines({"（設備台帳）の登録方法  　※",
             "設備台帳リストから設備を引用するか、新しい" + machineNo + "を入力します。",
             "　" + levels + "は設備台帳から引用されます。",
             "　故障・点検の履歴を管理する設備は設備台帳への登録が必要です。"}),
      lines({"（設備台帳）の新規登録は", "①" + machineNo + "のコード部品から作成する。",
             "②マウス電卓で入力する。", "③設備台帳リストから似た設備を複写する。",
             "※同じ" + machineNo + "で2重に登録しないでください。"}),
      lines({"設備仕様部の登録方法 ", "仕様の各項目はリストから選択するか直接入力します。",
             "　入力した名称は項目リストに追加できます。"}),
      lines({"解析を考えた設備台帳の登録方法  ", "解析は保全履歴のデータだけで行います。",
             "　" + t[sh::majorClassCaption] + "・" + t[sh::middleClassCaption] + "・" +
                 t[sh::minorClassCaption] + "をそろえて登録すると設備の種類別に解析できます。"}),
  };
}

// The answer of each box is dropped, so no reply ends the series early. One title serves the whole
// series, and an empty vector shows nothing.
void showBoxes(const store::Context& cx, const std::vector<std::string>& boxes, std::string_view title) {
  for (const std::string& box : boxes) store::ask(cx, box, screen::Buttons::OK, title);
}

}  // namespace

// The text of this explanation is kept in the store layer, not built here.
void HistoryEntryScreen::Command14_Click() {
  store::showInvestigationHelp(context());
}

void HistoryEntryScreen::Command39_Click() {
  showBoxes(context(), generalBoxes(), store::title::confirm);
}

void HistoryEntryScreen::Command27_Click() {
  // The settings are passed in because equipmentBoxes is a free function and cannot reach the
  // screen's state itself.
  showBoxes(context(), equipmentBoxes(state().sharedSettings), store::title::confirm);
}

// Explains both values of the setting for the occurrence time, without reading which one is
// active. A single box goes through showBoxes as a list of one.
void HistoryEntryScreen::Command12_Click() {
  showBoxes(context(),
            {lines({"初期設定で発生年月日時間把握機能", "【有り】（標準）",
                    "　故障は発生年月日時刻と完了年月日時刻が必要でMTBFの基礎になります。",
                    "　その他作業は発生年月日のみ必要です。",
                    "　停止時間は損失計算のため自動計算され、変更もできます。", "【無し】",
                    "　全ての作業で発生年月日のみ必要です。経過時間は計算されません。",
                    "　故障は停止時間の入力が必要です。損失は計算されますがMTBFは計算されません。"})},
            store::title::confirm);
}

// Counterpart of Command12_Click for the work time: that box covers the basis of MTBF, this one
// the basis of MTTR. The two texts should stay consistent when either is changed.
void HistoryEntryScreen::Command22_Click() {
  showBoxes(context(),
            {lines({"初期設定で作業年月日時間把握機能", "【有り】（標準）",
                    "　作業開始年月日時刻と完了時刻が必要でMTTRの基礎になります。",
                    "　作業時間は工賃計算のため自動計算され、変更もできます。", "【無し】",
                    "　作業時間の入力が必要です。工賃は計算されますがMTTRは計算されません。"})},
            store::title::confirm);
}

// By the formula in the text, 2 workers at 3000 per hour for 1.5 hours cost 9000. A work time of
// 00:00 makes the product zero, which is why the last line offers it for work without labour cost.
void HistoryEntryScreen::Command31_Click() {
  showBoxes(
      context(),
      {lines({"①作業時間は作業開始、終了年月日時刻で自動計算されます。", "②作業人員はリストから選択します。",
              "③工賃の計算", "　　自社作業人員×作業工賃/Hr×作業時間",
              "④工賃が不要な場合は作業時間を00:00にしてください。"})},
      store::title::confirm);
}

// Two boxes, with the stop time explained first because both loss formulas in the second multiply
// by it: a loss of 5000 per hour over 2 hours gives 10000.
void HistoryEntryScreen::Command36_Click() {
  showBoxes(context(),
            {lines({"ORVAの設備停止時間考え方",
                    "停止時間は故障発生から設備が再稼動するまでの時間で、修理時間とは別です。",
                    "　発生と完了の年月日時刻から計算され、ピンクの枠で変更でき、損失計算に使われます。",
                    "　薄青の枠は故障・ちょこ停の計算停止時間、その他作業の経過時間で、変更できません。"}),
             lines({"生産損失計算の考え方　※保全の生産性効果の評価",
                    "①機会損失金額 ＝（停止直前の生産能力×限界利益）/Hr×停止時間",
                    "②実質損失金額  ＝（実損失＋製品実損金額）/Hr×停止時間", "③設備故障とちょこ停時のみ登録",
                    "　金額は直接入力できます。設備仕様に損失金額/Hrがあれば空いた枠に自動計算され、",
                    "　自動計算釦で計算し直せます。"})},
            store::title::confirm);
}

// A label rather than a button, with a single box, so it calls store::ask directly and uses the
// notice title instead of the confirm title.
void HistoryEntryScreen::Label58_Click() {
  store::ask(context(),
             lines({"ソフト回線Check(SPEED対策)調査経過時間表示とExcelエラー表示",
                    "画面を開いた時に表示される秒数は共有サーバーの速さの目安です。",
                    "　オプション設定でクライアント毎に表示できます。",
                    "Excel出力でエラーがあった場合はエラー番号を表示します。"}),
             screen::Buttons::OK, store::title::notice);
}

void HistoryEntryScreen::Label71_Click() {
  // Each doubled backslash shows as one. The sentence with the file name runs on into the next
  // part, so the line break falls right after the name.
  store::ask(context(),
             lines({"　クライアントパソコン\\原本Excel\\Backup\\ フォルダーにMa保全履歴.dat",
                    "を登録の度にバックアップしています。完了すると濃いピンクになります。",
                    "ネットワークでエラーが出る場合は、初期設定のDATAbackupでバックアップを止められます。"}),
             screen::Buttons::OK, "システム確認");
}

}  // namespace history
