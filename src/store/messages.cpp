/*
 * Builds the texts of the store's message boxes from a path, step name, record number or limit
 * that the caller passes in. The functions put their sentences together and hand them to lines,
 * which joins them with a carriage return into one string. Nothing here shows a box, reads a file
 * or keeps state, so the caller picks the title and buttons and acts on the answer. Two helpers
 * private to the file hold wording that several refusals share.
 */
#include "store/messages.h"

#include <initializer_list>

#include "platform/numbers.h"
#include "store/overwrite_notices.h"

namespace store::msg {

namespace {
// The result is put straight before "できませんでした", so a step must be a phrase that reads on into it:
// "設定を保存" gives "設定を保存できませんでした". An empty step becomes "処理", which keeps the sentence whole.
std::string stepOrProcess(std::string_view step) {
  return std::string(step.empty() ? "処理" : step);
}
}  // namespace

// The parts are views and are copied into the result before the call returns. Callers may
// therefore pass temporaries built inside the braces, which live until the end of the full
// expression.
std::string lines(std::initializer_list<std::string_view> parts) {
  std::string text;
  bool first = true;
  for (std::string_view p : parts) {
    // The separator goes before every part but the first, so the text never ends in one that lines
    // added. The test is on position, not on text being empty: an empty part still makes a blank
    // line, as in resetDataFolderQuestion.
    if (!first) text += '\r';
    text += p;
    first = false;
  }
  return text;
}

std::string resetDataFolderQuestion(std::string_view dataFolder) {
  return lines({dataFolder, " データフォルダーの位置を", " 　一旦クライアントフォルダー位置に戻しますか？",
                "", "　　　はい　＝データ位置をクライアント側に変更します。",
                "　　　いいえ＝ソフトを停止します。"});
}

std::string settingsRetryQuestion(std::string_view dataFolder, SettingsAccess access) {
  // Any value other than Write gets the read wording, so a new SettingsAccess value would be told
  // as a failed read until it has its own case.
  const std::string_view failed = access == SettingsAccess::Write
                                      ? " データ（Ma保全履歴基礎data）の書き込みに失敗しました。"
                                      : " データ（Ma保全履歴基礎data）の読み込みに失敗しました。";
  return lines({dataFolder, failed, " もう一度データにアクセスしてみますか？",
                "　　　はい　＝再度アクセスします。", "　　　いいえ＝ソフトを停止します。", "　",
                "　　※ネットワーク環境の問題が影響してる可能性有り"});
}

std::string fileInUseElsewhere(std::string_view fileName) {
  const std::string name = "【" + std::string(fileName) + "】";
  return lines({"　他のPCが" + name + "を使用中のため中止しました。",
                "　" + name + "は変更していません。しばらくしてからやり直してください。　"});
}

std::string clientSettingsNotSaved(std::string_view path) {
  return lines(
      {path, "　この端末の設定ファイルに書き込めませんでした。", "　変更した設定は保存されていません。"});
}

// The answers mean something else than in settingsRetryQuestion: there yes tries again and no
// stops the program, here yes stops it and no goes to the menu. Code that handles the answers
// can't be shared between the two.
std::string settingsSecondRetryQuestion(std::string_view dataFolder) {
  return lines({dataFolder, " 再データアクセスに失敗しました。", "データの有無を確認",
                "　　※ネットワーク上の問題？　", "　　はい＝ソフトを停止 　　いいえ＝メニュー画面"});
}

std::string historyCapacityMessage(long long maxRecords) {
  // The count passes through double, which holds whole numbers exactly up to 2^53.
  const std::string first =
      "保全履歴データが 許容量件数" + platform::numberText(static_cast<double>(maxRecords)) + "を超えました";
  return lines({first, "　確認してください。"});
}

std::string ledgerCapacityMessage(long long maxRecords) {
  const std::string first =
      "設備台帳データが 許容量台数" + platform::numberText(static_cast<double>(maxRecords)) + "を超えました";
  return lines({first, "　確認してください。"});
}

std::string missingHistoryFileMessage(std::string_view path) {
  return lines({path, "データフォルダーに  Ma保全履歴.dat ファイルがありません。",
                "データの有無を確認してください。"});
}

std::string recordFileNotWritable(std::string_view path) {
  return lines({path, "このファイルはありますが、書き込み用に開けません。",
                "アクセス権か、同じ名前のフォルダーがないかを確認してください。"});
}

std::string linkLeadsOutside(std::string_view path) {
  return lines({path, "このファイルはデータフォルダーの外を指すリンクです。",
                "安全のため開きません。リンクを確認してください。"});
}

std::string recordChangedMeanwhile(std::string_view path) {
  return lines({"このページは表示した後に他のPCで変更されました。", "　" + std::string(path),
                notRegisteredEditsKept,
                "　ページを開き直し、他のPCの変更を確かめてから訂正し直してください。"});
}

std::string updateLockBusy(std::string_view step) {
  return lines({"他のPCが更新中のため、" + stepOrProcess(step) + "できませんでした。",
                "　しばらくしてからもう一度実行してください。"});
}

std::string dataFilesOwed() {
  return lines({"他のPCが更新中のため、データファイルはまだ作成していません。",
                "　他のPCの更新が終わりしだい作成します。このまま使い続けられます。"});
}

std::string holdLostAfterWrite(std::string_view fileName, long long record) {
  const std::string number = std::to_string(record);
  return lines({"このPCが止まっている間に、他のPCが更新を引き継ぎました。",
                "　【" + std::string(fileName) + "】の " + number +
                    " 番目のページは、他のPCが登録したページの上に書き込まれた可能性があります。",
                "　" + number + " 番目のページを開いて、内容を確かめてください。"});
}

namespace {
// The opening sentence of updateLockLost and updateLockLostEditsKept, kept here so that both tell
// the lost lock in the same words.
std::string holdLostLine(std::string_view step) {
  return "このPCが止まっている間に他のPCが更新を始めたため、" + stepOrProcess(step) + "できませんでした。";
}
}  // namespace
// The number of notices is known only at run time, while lines takes a fixed list. The loop
// therefore adds its own "\r" before each notice, and the finished block goes to lines as one
// part. Two notices give four lines: the heading, two pages and the closing advice. An empty
// vector gives just the heading and the advice.
std::string pagesMayBeOverwritten(std::string_view fileName, const std::vector<OverwriteNotice>& notices) {
  std::string text = "他のPCの書き込みで、登録済みのページが上書きされた可能性があります。";
  for (const OverwriteNotice& n : notices)
    text += "\r　【" + std::string(fileName) + "】の " + std::to_string(n.record) + " 番目のページ（" + n.when +
            " の書き込み）";
  return lines({text, "　ページを開いて、内容を確かめてください。"});
}

std::string updateLockLost(std::string_view step) {
  return lines({holdLostLine(step), "　何も書き込んでいません。もう一度実行してください。"});
}

// Unlike updateLockLost it has no "何も書き込んでいません", because notRegisteredEditsKept already says that
// nothing was registered.
std::string updateLockLostEditsKept(std::string_view step) {
  return lines({holdLostLine(step), "　もう一度実行してください。", notRegisteredEditsKept});
}

std::string pcsNotKeptApart(std::string_view folder) {
  return lines({"データフォルダー　" + std::string(folder),
                "　この共有フォルダーでは、他のPCと同時に更新しないようにすることができません。",
                "　他のPCで更新していないことを確かめてから、もう一度実行してください。"});
}

std::string updateLockFolderUnknown(std::string_view folder) {
  return lines({"更新用フォルダー　" + std::string(folder),
                "　このプログラムが作らないものがあるため、更新を始められません。何も書き込んでいません。",
                "　他のPCで更新していないことを確かめてから、このフォルダーを削除して、もう一度実行してください。"});
}

std::string dataFolderReadOnly(std::string_view folder) {
  return lines({"データフォルダー　" + std::string(folder),
                "　このPCにはこのフォルダーへの書き込みが許可されていません（読み取り専用）。",
                "　データフォルダに書き込めないため中止しました。データは変更していません。"});
}

std::string diskFull(std::string_view step, std::string_view folder) {
  return lines({folder, "　ディスクの空き容量が足りないため、" + stepOrProcess(step) + "できませんでした。",
                "　ディスクの空きを作ってから、もう一度実行してください。"});
}

std::string readFailed(std::string_view step, std::string_view fileName) {
  return lines({"　【" + std::string(fileName) + "】の読み書き中にエラーがあったため、" + stepOrProcess(step) +
                    "できませんでした。",
                "　共有フォルダー（ネットワーク）の接続を確かめてから、もう一度実行してください。"});
}

std::string fileMissing(std::string_view path) {
  // Only a trailing "/" marks a folder; the disk is not asked. An empty path, or a folder passed
  // without the slash, gets the file wording.
  if (path.ends_with('/')) return lines({path, "このフォルダーが見つかりません。", "データの有無を確認してください。"});
  return lines({path, "このファイルがありません。", "データの有無を確認してください。"});
}

std::string accessRefused(std::string_view step, std::string_view path) {
  // The last two literals have no comma between them, so they join into one part and show as one
  // line.
  return lines({path, "　このPCからの変更を拒否されたため、" + stepOrProcess(step) + "できませんでした。",
                "　他のPCやExcelでこのファイルを開いていないか、フォルダーのアクセス権を確かめてから、"
                "もう一度実行してください。"});
}

std::string stepFailedByNumber(std::string_view step, std::string_view path, int errorNumber) {
  const std::string failed = stepOrProcess(step) + "できませんでした。（エラー番号 " + std::to_string(errorNumber) + "）";
  const std::string_view check = "　共有フォルダーへの接続とこのファイルを確かめてから、もう一度実行してください。";
  // With no path there is no file to point at, so both the path line and the words "このファイル" in the
  // advice are left out.
  if (path.empty()) return lines({failed, "　共有フォルダーへの接続を確かめてから、もう一度実行してください。"});
  return lines({failed, "　" + std::string(path), check});
}

std::string ledgerIndexNotStored(std::string_view indexPath) {
  return lines({"設備台帳は登録しました。", "　機器番号の索引ファイルを更新できませんでした。",
                "　" + std::string(indexPath), "　索引は翌日最初の立ち上げ時に作り直されます。"});
}

std::string missingLedgerFileMessage(std::string_view path) {
  return lines({path, "データフォルダーに　Ma設備台帳.dat ファイルがありません。",
                "データの有無を確認してください。"});
}

std::string adminStopMessage() {
  return lines({" 管理者権限で全クライアントサーバが停止設定されました。 ", " ソフトを停止します。 "});
}

}  // namespace store::msg
