/*
 * Builds the fixed Japanese texts several screens share and shows most of them in OK boxes. The
 * builders in msg only return text, so a caller that needs an answer or other buttons can put the
 * text in a box of its own. The functions beginning with msg pair one text with its title and pass
 * both to show; the help functions pass a whole series to showSeries. The two checks for calendar
 * work items show their box only on a refusal and return whether they refused. Of these, the
 * duplicate check works through keyWord and lookupStatus in the shared program state, while the
 * protected-word check leaves the state alone.
 */
#include "store/shared_messages.h"

#include <initializer_list>

#include "store/data_files.h"
#include "store/ledger_calendar.h"
#include "store/messages.h"
#include "store/settings_entries.h"

namespace store {
namespace msg {
namespace {}  // namespace

std::string workItemRequired() {
  return lines({"  作業項目が入力されてないと登録できません。　　　"});
}
std::string noMachineNoInLedger() {
  return lines({"　　  設備台帳に機器番号データがありません。　　　　"});
}
std::string noHistoryData() {
  return lines({"　　  保全履歴データがありません。　　　　"});
}
std::string cannotChangeFailureKinds() {
  return lines({" 故障修理とちょこ停は変更できません。"});
}
// Unlike fieldForShortStopOnly, this text lets two kinds of work use the field, 故障修理 and ちょこ停,
// although the name mentions failures only.
std::string fieldForFailureOnly() {
  return lines({" 当枠は故障修理、ちょこ停以外は入力不必要です　　　　"});
}
std::string fieldForShortStopOnly() {
  return lines({" 当枠はちょこ停のみの入力枠です。　　　　"});
}
std::string dataNotSet() {
  return lines({" データが正く設定されてません。　　　　"});
}
std::string importItemsNotSet() {
  return lines({" インポート項目が正く設定されてません。"});
}
std::string duplicateCalendarItem() {
  return lines({"　カレンダーの作業項目は同一語句項目は登録できません。　",
                " 　同項目が必要であれば作業項目の語句を",
                " 　少し変えて作業項目を追加し行ってください。     "});
}
std::string machineNoMissing() {
  return lines({"　機器番号が登録されてません確認してください。　　　　　　　　　　　"});
}
std::string installDateIsMtbfBase() {
  return lines({"機器の設置年月値はMTBF基礎係数です。", "　MTBFに、この設置年月が空欄時は初期設定に設定した",
                "　MTBF開始年月を使用し計算が行われます.",
                "　※個々設備の設置年月は推定値でも登録を推奨します。"});
}
std::string cannotInvestigate() {
  return lines({" 機器番号か作業項目が不明でMTTR MTBF ", "　過去の故障件数を調査できません。　　確認を！　"});
}
std::string mailFailure() {
  return lines({"メール送信機能異常です。", "　①当ソフトはMicrosoft製OutLookアカウント設定が必須です。 ",
                "　　Microsoft製OutLookを確認してください.。",
                "　②ソフト使用中の発生はメールアドレス間違い有無含め確認 　"});
}
// The last box of calendarHelp explains the same ＜ and ＞ keys, so a change to how they work needs
// both texts changed.
std::string calendarShrinkHelp() {
  return lines(
      {" 縮小は上部　年月枠をｸﾘｯｸし 　＜　をｸﾘｯｸすると縮小できます。　戻しは　＞　で初期表示に戻ります",
       "　尚この操作は繰り返し実行できます。　"});
}
std::string newPageCannotInvestigate() {
  return lines({" 新規ページは調査を実行できません。　　"});
}
std::string calendarRowNotSet() {
  return lines({"カレンダーの行が設定されてません。"});
}

std::string labourAmountTooLarge() {
  return lines(
      {" 工賃の値が大きすぎて登録できません。", "　作業人数・工賃単価/Hr・作業時間を確認してください。"});
}
std::string autoCalculatedField() {
  return lines({"　自動計算枠または自動集計枠です！"});
}
std::string notInCodePage() {
  return lines({"入力された文字に、登録できない文字が含まれています。", "　その文字を除いて入力してください。"});
}
// fieldBytes is the field's width in CP932 bytes, where a half-width character takes one byte and
// a full-width one two. A field of 28 bytes is therefore told as 28 half-width or 14 full-width
// characters. The division rounds down, so an odd width of 7 gives 3 full-width characters, which
// still fit.
std::string typedTextTooLong(std::size_t fieldBytes) {
  return lines({"入力された文字が長すぎます。", "　この項目は半角" + std::to_string(fieldBytes) + "文字（全角" +
                                                     std::to_string(fieldBytes / 2) + "文字）までです。"});
}
// By this text, Yes saves nothing by itself: the user still has to press the register button. No
// moves on and drops the edits.
std::string unsavedChangesQuestion() {
  return lines({"データが変更されてます、変更されたデータを反映する時は",
                "【はい　】で登録釦を押すと反映されます。",
                "【いいえ】反映しないで次の操作に移行します。　"});
}

// The boxes appear in the order of this vector. Their limits and symbols (five inspection rows per
// machine, 20 years of months, sheet numbers 1 to 5) are plain words tied to no constant, so a
// change to the calendar's rules has to be repeated here by hand.
std::vector<Box> calendarHelp() {
  constexpr std::string_view feature = "ORVAシステムの特筆機能、カレンダー管理";
  constexpr std::string_view reflect = "カレンダー反映（登録）";
  return {
      {title::confirm,
       lines({feature, "①保全予算管理", "　カレンダーの○△（計画）●▲（実績）から月・半期・年毎の",
              "　計画予算と実績予算を集計します。（メニューの計画作業から作成）", "②点検カレンダー管理",
              "　設備台帳・保全履歴の【調査】で全保全履歴を検索し、登録された点検項目の",
              "　発生月に●、故障修理は最下段に★、その他作業は◆を付けます。",
              "　保全履歴のカレンダー反映ボタンは、その履歴の発生月のみ付けます。"})},
      {title::confirm, lines({feature, "　カレンダーは設備台帳・保全履歴の両画面で編集できます。",
                              "　保全履歴からカレンダー行を作成できます。（件名が点検内容、",
                              "　作業項目が項目、実績費用が予算になり、その月に●を付けます）",
                              "　周期を入力すると、以降は周期毎に○が付きます。"})},
      {title::confirm,
       lines({feature, "　点検周期を変更し（例 6ヶ月を3ヶ月）周期の確認で「はい」を選ぶと、",
              "　クリックした月から○を周期で付け直します。", "　それ以前の○と●はそのまま残ります。"})},
      {title::confirm, lines({reflect, "　点検行は１設備に５行まで登録できます。",
                              "　作業項目は故障修理とちょこ停以外のどの作業項目も登録できます。",
                              "　点検内容は自由に入力できます。",
                              "　下部のオプションSwで記号を切り替え、月の枠をクリックして記入します。"})},
      {title::confirm,
       lines({reflect, "　最下段は故障修理が★、その他作業が◆で、件数に関係なく月に１つ付きます。",
              "　周期は周期パネルで選択します。", "　カレンダーは初期設定の開始年月から20年間です。",
              "　行の左の枠をクリックするとExcel点検表が開きます。",
              "　点検表の名前は機器番号の後に行番号（1～5）が付きます。",
              "　初回は原本から作成し、以降は編集した点検表が出力されます。"})},
      {title::confirm,
       lines({"カレンダー任意操作", "　○●△▲⇒ の記号をオプションSwで選び、月の枠をクリックして記入します。",
              "　月の列は　＜　で縮小し、　＞　で元に戻ります。"})},
  };
}

// The caption is a parameter because users can rename the item, and the help has to call it what
// their screens do. An empty caption merely leaves its place in the sentence blank.
std::vector<Box> investigationHelp(std::string_view machineNumberCaption) {
  // Concatenation copies the caption, so the finished boxes don't depend on the storage behind the
  // view.
  const std::string sameMachine =
      "　同一" + std::string(machineNumberCaption) + "の登録済み全保全履歴を検索し、";
  // MTBF is told in hours and MTTR in minutes, so the ratio in ③ holds only with both in one unit:
  // 99 hours and 60 minutes give 99 / (99 + 1) = 0.99.
  return {
      {title::confirm, lines({"【 調　査 】  　　", sameMachine,
                              "　MTBF・MTTR・稼働率・作業件数・故障件数・ちょこ停件数を集計します。",
                              "①MTBF：設備の設置年月から（設置年月が空欄・不正時は初期設定の",
                              "　MTBF開始年月から）、故障修理の完了から次の故障発生までの時間の平均。",
                              "②MTTR：作業時間の合計÷作業時間が登録された故障件数。",
                              "③稼働率：MTBF/(MTBF+MTTR)", "　MTBFは時間、MTTRは分で表示します。"})},
      {title::confirm,
       lines({"④故障件数：設備台帳の同一全保全履歴の",
              "　故障修理の件数です。ちょこ停件数はちょこ停の回数の合計、", "　作業件数は全作業の件数です。",
              "　カレンダーの最下段に故障修理は★、その他作業は◆が付きます。",
              "　新規ページで入力中の履歴は、登録するまで調査されません。"})},
      {title::confirm, lines({" ※設備管理の基本：故障発生時いかに早く、その設備の",
                              "　過去の保全履歴を調べられるかが重要です。",
                              "　当システムは保全履歴6000件の調査を1秒以内で完了します。"})},
  };
}

std::string timeSpanTooLong() {
  return lines({" ※あまりにも時間が違い過ぎ。", "　 時刻を確認してください。"});
}

std::string lossWithoutStopTimeQuestion() {
  return lines(
      {"停止時間が00:00なのに　損失金額が登録されてます", "　※消去しますか？　　※登録で確定します。　"});
}

std::string restoreDefaultNamesQuestion() {
  return lines({"ORVA設備管理システムの", "　項目名称を初期名称に戻します。",
                "　はい（初期名称書き換え）　　いいえ（現状維持）"});
}

}  // namespace msg

namespace {

// The result of ask is dropped, since an OK box offers no choice. Questions must call ask
// themselves to get their answer.
void show(const Context& cx, const std::string& text, std::string_view title) {
  ask(cx, text, screen::Buttons::OK, title);
}

void showSeries(const Context& cx, const std::vector<msg::Box>& boxes) {
  for (const msg::Box& box : boxes) show(cx, box.text, box.title);
}

}  // namespace

// The texts from here to msgImportItemsNotSet carry the historyCheck title; those from
// msgDuplicateCalendarItem on carry confirm.
void msgWorkItemRequired(const Context& cx) {
  show(cx, msg::workItemRequired(), title::historyCheck);
}
void msgNoMachineNoInLedger(const Context& cx) {
  show(cx, msg::noMachineNoInLedger(), title::historyCheck);
}
void msgNoHistoryData(const Context& cx) {
  show(cx, msg::noHistoryData(), title::historyCheck);
}
void msgCannotChangeFailureKinds(const Context& cx) {
  show(cx, msg::cannotChangeFailureKinds(), title::historyCheck);
}
void msgFieldForFailureOnly(const Context& cx) {
  show(cx, msg::fieldForFailureOnly(), title::historyCheck);
}
void msgFieldForShortStopOnly(const Context& cx) {
  show(cx, msg::fieldForShortStopOnly(), title::historyCheck);
}
void msgDataNotSet(const Context& cx) {
  show(cx, msg::dataNotSet(), title::historyCheck);
}
void msgImportItemsNotSet(const Context& cx) {
  show(cx, msg::importItemsNotSet(), title::historyCheck);
}
void msgDuplicateCalendarItem(const Context& cx) {
  show(cx, msg::duplicateCalendarItem(), title::confirm);
}
void msgMachineNoMissing(const Context& cx) {
  show(cx, msg::machineNoMissing(), title::confirm);
}
void msgInstallDateIsMtbfBase(const Context& cx) {
  show(cx, msg::installDateIsMtbfBase(), title::confirm);
}
void msgCannotInvestigate(const Context& cx) {
  show(cx, msg::cannotInvestigate(), title::confirm);
}
void msgMailFailure(const Context& cx) {
  show(cx, msg::mailFailure(), title::confirm);
}
void msgCalendarShrinkHelp(const Context& cx) {
  show(cx, msg::calendarShrinkHelp(), title::confirm);
}
void msgNewPageCannotInvestigate(const Context& cx) {
  show(cx, msg::newPageCannotInvestigate(), title::confirm);
}
void msgCalendarRowNotSet(const Context& cx) {
  show(cx, msg::calendarRowNotSet(), title::confirm);
}
void msgAutoCalculatedField(const Context& cx) {
  show(cx, msg::autoCalculatedField(), title::confirm);
}

// Checks against the program-wide ledgerRecord; a window editing its own copy must use the
// overload below, or it would be compared with the wrong rows.
bool refusedDuplicateCalendarItem(const Context& cx, const std::string& word) {
  return refusedDuplicateCalendarItem(cx, cx.state.ledgerRecord, word);
}

bool refusedDuplicateCalendarItem(const Context& cx, const LedgerRecord& record, const std::string& word) {
  ProgramState& s = cx.state;
  // The lookup has no parameter for the word and takes it from keyWord, so this must be set before
  // the call. It stays set afterwards, whether the word is refused or not.
  s.keyWord = word;
  // Cleared first so that a 2 left by an earlier lookup can't pass for a match of this word.
  s.lookupStatus = 0;
  findCalendarRowByWorkItem(s, record);
  // Only status 2 refuses; with any other value the word is accepted and no box appears.
  if (s.lookupStatus != 2) return false;
  msgDuplicateCalendarItem(cx);
  return true;
}

// Words are compared whole and byte for byte, so a longer text that merely contains 故障修理 is
// accepted. The first match returns at once, so at most one box is shown.
bool refusedProtectedWorkItem(const Context& cx, std::string_view word) {
  for (std::string_view protectedWord : kFirstWorkItems)
    if (word == protectedWord) {
      // Calls ask directly because this text is a string_view constant, which doesn't convert
      // implicitly to the std::string that show takes.
      ask(cx, msg::protectedWorkItem, screen::Buttons::OK, title::confirm);
      return true;
    }
  return false;
}

void showCalendarHelp(const Context& cx) {
  showSeries(cx, msg::calendarHelp());
}

void showInvestigationHelp(const Context& cx) {
  // The caption is read from the shared settings table at each call, so a renamed item appears in
  // the help the next time it is opened.
  showSeries(cx, msg::investigationHelp(cx.state.sharedSettings[shared::machineNumberCaption]));
}

}  // namespace store
