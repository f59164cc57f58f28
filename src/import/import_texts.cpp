/*
 * Builds the messages, questions and help texts of the import screen that need several lines or a
 * value put in. Nothing here opens a box or reads program state: the caller passes counts, names
 * or paths and shows the returned string itself, as Command51_Click does with swapQuestion. Counts
 * go through number(), and line breaks come from store::msg::lines or from a bare "\r" inside the
 * text. Limits and outcomes are written out as fixed words, so a change in what the import or the
 * rebuild does needs its sentence changed here as well.
 */
#include "import/import_texts.h"

#include <stdexcept>

#include "platform/numbers.h"
#include "store/messages.h"

namespace import::text {

namespace {
// The conversion to double is exact up to 2^53, far above any count of records or words shown
// here.
std::string number(long long n) {
  return platform::numberText(static_cast<double>(n));
}
}  // namespace

// Pairs with reportNoOffMessage. Report numbers depend on the date of occurrence, so "on" tells
// the user that the dates of the whole history are changed at import, and "off" that they are
// kept.
std::string reportNoOnMessage() {
  return store::msg::lines({"報告書番号は発生年月日に依存しているため",
                            "履歴データ全体の発生年月日を変更してインポートを行う", "報告書番号変更 有り　"});
}

std::string reportNoOffMessage() {
  return store::msg::lines({"報告書番号は発生年月日に依存しているため",
                            "履歴データ全体の発生年月日を変更しないでインポートを行う",
                            "報告書番号変更 無し"});
}

// The folder is copied into a std::string first, because a string_view cannot be joined to a
// literal with +.
std::string dataFolderUnknown(std::string_view dataFolder) {
  return std::string(dataFolder) + " \r 原本データフォルダーが不明です。\r 確認!してください。";
}

// Tells the user that the workbook list is only for checking that the files are there; clicking
// one is not needed.
std::string workbookListNotice() {
  return store::msg::lines({"インポートフォルダー設定",
                            "※注意　ここでExcelファイルを選択しクリックする必要はありません。",
                            "　指定フォルダーに対象Excelインポートファイルの有無確認のみです。"});
}

// Ends in a question, so it belongs in a box with a yes and a no answer.
std::string registerFolderQuestion() {
  return store::msg::lines({"インポートExcelファイルの有る、フォルダー位置を記憶します",
                            "次回からインポートフォルダーの設定が必要がありません。",
                            "　フォルダー位置を登録しますか？　"});
}

// The name becomes the subject of the sentence, with the particle following it directly. The text
// promises that nothing was read or changed, so it fits only where the import stopped before
// touching data.
std::string importNotBuiltNotice(std::string_view importName) {
  return store::msg::lines({std::string(importName) + "はこの版では使用できません。",
                            "　データは読み込まず、登録済みのデータも変更しません。"});
}

// Accepts 1 to 4; any other number throws std::out_of_range instead of giving an empty box.
std::string screenHelp(int box) {
  switch (box) {
    case 1:
      return store::msg::lines({"ORVAの特筆機能", "①全保全履歴データから逆引きで設備台帳を作成し、",
                                "　全保全履歴データから逆引きでリスト項目を登録できます。",
                                "②設備台帳・点検カレンダー・保全履歴・リスト項目を所定のExcelファイルから",
                                "　簡単に取り込めるので、貴社の既存データを活用できます。"});
    case 2:
      return store::msg::lines(
          {"逆引き登録機能", "保全履歴から逆引き設備台帳作成機能、リスト項目逆引き登録機能",
           "①全保全履歴データの設備部分を検索し、設備台帳を新規に作成します。",
           "②全保全履歴データを検索し、リスト項目を登録します。",
           "※設備台帳作成には保全履歴の設備部分がある程度入力されている事、",
           "　リスト逆引き登録には設備部分と作業部分がある程度入力されている事が必要です。"});
    case 3:
      return store::msg::lines(
          {"当ｿﾌﾄに所定のExcelﾌｧｲﾙで作成されたListBox表示用の項目,設備台帳,",
           "点検カレンダー,保全履歴をインポートできます。",
           "①List項目＝Mb設備台帳項目INP.xlsx　②設備台帳＝Mb設備台帳INP.xlsx　",
           "③保全履歴＝Mb保全履歴INP.xlsm　④点検ｶﾚﾝﾀﾞｰ＝Mb設備ｶﾚﾝﾀﾞｰINP.xlsx　",
           "※各シートは書式が決まっています。データを貼り付け、任意の名前と場所の",
           "　インポートフォルダーに置いてください。",
           "※データをExcelに出力し、見直し・訂正して再度インポートする事もできます。",
           "※空の原本ファイルはインストールフォルダーの「原本INP」フォルダーにあります。",
           "※カレンダーインポートは確認なしで直接書き込みます。",
           "　月毎のカレンダーは設備台帳に機器が登録されている事が必要です。"});
    // The numbered steps here are repeated in folderHelp with different closing notes, so a change
    // in the procedure has to be made in both.
    case 4:
      return store::msg::lines({"インポート方法", "①設備台帳釦をクリック",
                                "②読込ﾌｫﾙﾀﾞｰ確認釦をクリックし、データ位置パネルを開く", "③フォルダーを選択",
                                "④Excelファイル一覧（参照のみ）でMb設備台帳INP.xlsmの有無を確認",
                                "⑤設備台帳インポート釦をクリック", "⑥インポートが始まります。",
                                "　※インポートフォルダー位置配置は任意です。",
                                "　※インポートExcelを全て入れた新しいフォルダーを作る事を推奨します。",
                                "　　フォルダーの設定は一度だけで済みます。"});
    default:
      throw std::out_of_range("screenHelp");
  }
}

std::string folderHelp() {
  return store::msg::lines({"インポート方法", "①設備台帳釦をクリック",
                            "②読込ﾌｫﾙﾀﾞｰ確認釦をクリックし、データ位置パネルを開く", "③フォルダーを選択",
                            "④Excelファイル一覧（参照のみ）でMb設備台帳INP.xlsmの有無を確認",
                            "⑤設備台帳インポート釦をクリック", "⑥インポートが始まります。",
                            "　※Excelファイル自体をクリックする必要はありません。",
                            "　※インポートフォルダー位置配置は任意です。全てのインポートExcelを入れた",
                            "　　新しいフォルダーを推奨します。設定は最初の一回だけです。",
                            "　※インポートExcel名称誤りが多いので注意"});
}

// The last line says that ID numbers cannot be registered this way. Command52_Click bears this
// out: it stores an absent code for each word it writes.
std::string reverseLookupHelp() {
  return store::msg::lines(
      {"逆引きリスト項目登録", "項目リスト項目を保全履歴逆引き登録及び設備台帳から逆引き登録出来ます。　",
       "①設備台帳からは仕様項目の逆引き登録", "②保全履歴の仕様項目・作業項目の逆引き登録",
       "　保全履歴逆引き項目登録を行った時に",
       "　保全履歴から項目を検索し、初期設定リスト項目に再整理登録できます。",
       "※リスト項目の整理等にも利用できます。", "※注意：工場～機器名・職種のID番号は登録できません。"});
}

std::string missingWorkbook(std::string_view workbookName) {
  return std::string(workbookName) +
         " インポートExcelがありません。\r 読み込みフォルダーに読み込み\r "
         "Excelファイルがあるかを確認!してください。";
}

// For a workbook that is present but too big to read, as opposed to missingWorkbook, where none
// was found.
std::string workbookTooLarge(std::string_view workbookName) {
  return std::string(workbookName) +
         " インポートExcelが大きすぎて読み込めません。\r 項目リストだけのExcelファイルかを\r "
         "確認!してください。";
}

// Adds a line only for a count above zero. With leftOut = 2 and cleaned = 0 the user sees the
// plain success text and one line about 2 items left out; with both at 0 the result equals
// wordsWritten.
std::string wordsWrittenWith(int leftOut, int cleaned) {
  std::string text(wordsWritten);
  if (leftOut > 0) text += "\r" + number(leftOut) + " 件の項目は登録できない文字を含むため除きました。";
  if (cleaned > 0) text += "\r" + number(cleaned) + " 件の項目の改行・制御文字を空白にしました。";
  return text;
}

// Only i is put in; the limit of 1000 is part of the wording and does not follow wordListLimit.
std::string tooManyWords(int i) {
  return number(i) + " 項目読み込み　1000件の許容値を超えましたので\r 最大値を1000件とします。　　";
}

// The lengths of 28 bytes for a word and 5 for an ID are fixed wording too; only the number of
// shortened items varies.
std::string wordsCut(int count) {
  return store::msg::lines(
      {number(count) + " 件の項目が長すぎるため、", " 項目は28バイト、IDは5バイトまでに切り詰めました。"});
}

// A yes only arms the swap, as the text explains: the exchange happens in f10grid3_Click when the
// user clicks the target row.
std::string swapQuestion(std::string_view word) {
  return std::string(word) +
         "と\r 次に入れ替え対象項目をマウスクリックすると\r 　項目を入れ替えます。入れ替えますか？";
}

// Lists what the new ledger will lose, so it has to be shown before the rebuild starts. It also
// promises a backup file, whose path rebuildDone can then name.
std::string rebuildWarning() {
  return store::msg::lines(
      {"　全保全履歴データから設備台帳を新規作成します。", "　今の設備台帳は新しい設備台帳に置き換わります。",
       "　※次のものは新しい設備台帳に引き継がれません。", "　　・点検カレンダー（計画・実績・予算）",
       "　　・機器詳細仕様、図番などの保全履歴にない項目", "　　・保全履歴が1件もない設備",
       "　　今の設備台帳はバックアップファイルに残します。",
       "　　設備台帳を保全履歴から新規に作成します。 "});
}

std::string rebuildDone(long long count, std::string_view backupPath) {
  std::string text = store::msg::lines(
      {"設備台帳の新規登録を完了しました。", number(count) + "台 ", "　※設備台帳リスト画面でSortを行うと、",
       "　　設備台帳の機器番号並びが整理されます。", "　※点検カレンダーと詳細項目は空です、",
       "　　必要なら設備台帳画面で登録してください。"});
  // Without a path the text ends here, so it never points to a backup that has no name to show.
  if (backupPath.empty()) return text;
  // The "\r" joins the two blocks, keeping the first backup line from running on from the last
  // line above.
  return text + "\r" +
         store::msg::lines(
             {"　※元の設備台帳は次のファイルに残しています。", "　　" + std::string(backupPath)});
}

// Says that the ledger is unchanged, so it may be used only when the failed write left the old
// file in place.
std::string rebuildFailed() {
  return store::msg::lines({"設備台帳を書き込めませんでした。", " 設備台帳は元のままです。",
                            " データフォルダーを確認してください。"});
}

// Gives the same assurance for a failure one step earlier, when the history could not be read and
// there was nothing to build from.
std::string rebuildHistoryUnreadable() {
  return store::msg::lines({"保全履歴を読み込めませんでした。", " 設備台帳は元のままです。",
                            " データフォルダーを確認してください。"});
}

}  // namespace import::text
