#pragma once
// The fixed texts of the store's message boxes, in one place. Lines are joined by "\r".
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace store {

struct OverwriteNotice;  // overwrite_notices.h

// Registered names of the windows. Windows know one another only by these names.
namespace window {
inline constexpr std::string_view mainMenu = "ORVAmenu";
inline constexpr std::string_view ledger = "Form1";
inline constexpr std::string_view initialSettings = "form2";
inline constexpr std::string_view calendarResults = "Form3";
inline constexpr std::string_view plannedWork = "Form4";
inline constexpr std::string_view historyEntry = "form5";
inline constexpr std::string_view analysis = "Form6";
inline constexpr std::string_view lists = "Form8";
inline constexpr std::string_view import = "Form10";
inline constexpr std::string_view searchAndMail = "Form11";
inline constexpr std::string_view keypad = "Form12";
inline constexpr std::string_view outputInfo = "Form20";
}  // namespace window

namespace title {
inline constexpr std::string_view confirm = "登録確認";
inline constexpr std::string_view historyCheck = "保全履歴管理確認";
inline constexpr std::string_view ledgerCheck = "設備台帳確認";
inline constexpr std::string_view admin = "管理確認";
inline constexpr std::string_view capacity = "データ容量確認";
inline constexpr std::string_view fileError = "異常確認";
inline constexpr std::string_view notice = "確認";
inline constexpr std::string_view explanation = "説明";
inline constexpr std::string_view inputCheck = "入力確認";
}  // namespace title

// Shown for a moment on the window, without a box.
namespace notice {
inline constexpr std::string_view registered = "登録しました";
// Told while a step waits for another PC's update to end; the first start's, while the data files
// it makes wait for it.
inline constexpr std::string_view waitingForAnotherPc = "他のPCが更新中です。終わるのを待っています…";
inline constexpr std::string_view dataFilesWaitForAnotherPc =
    "他のPCが更新中です。終わるのを待って、データファイルを作成します…";
// The line the front end shows under either: what the user types or clicks while it waits is
// dropped, not run once the wait ends.
inline constexpr std::string_view inputNotTakenWhileWaiting = "待っている間の入力やクリックは受け付けません。";
}  // namespace notice

namespace msg {

// The text of a message box from its lines, joined by "\r".
std::string lines(std::initializer_list<std::string_view> parts);

// A calendar budget that is not a number of at most ten places (calendar results and ledger).
inline std::string budgetRefused(std::string_view value) {
  return lines({"予算 " + std::string(value) + " は数字（10桁以内）で入力してください。",
                "　入力された予算は登録されません。"});
}

// The question of resetDataFolderToClient.
std::string resetDataFolderQuestion(std::string_view dataFolder);

enum class SettingsAccess { Read, Write };
// The first and second question of the shared-settings retry.
std::string settingsRetryQuestion(std::string_view dataFolder, SettingsAccess access);
std::string settingsSecondRetryQuestion(std::string_view dataFolder);

// The capacity notice of the history and ledger files.
std::string historyCapacityMessage(long long maxRecords);
std::string ledgerCapacityMessage(long long maxRecords);

// A record file that cannot be opened (master and provisional copy use the same text).
std::string missingHistoryFileMessage(std::string_view path);
std::string missingLedgerFileMessage(std::string_view path);

// A record file that is there but cannot be opened for writing (no permission, a folder of its
// name in its place).
std::string recordFileNotWritable(std::string_view path);

// A file of the data folder that is a link to somewhere outside it: nothing is written through it.
std::string linkLeadsOutside(std::string_view path);

// A correction refused: the record shown was changed or renumbered by another PC meanwhile. A
// new page is never advised: the record is still there, at this number or another.
std::string recordChangedMeanwhile(std::string_view path);
// A history job another PC's sort or row delete took out of the history since a screen showed it.
inline constexpr std::string_view historyJobGone =
    "この保全履歴は他のPCの操作で保全履歴からなくなっています。";
// The line that sends the user back to a list one of whose rows another PC's operation took away.
inline constexpr std::string_view reopenList = "　一覧を開き直してください。";
// A machine another PC's sort, delete or rebuild took out of the ledger since a screen showed it.
inline std::string machineGone(std::string_view machineNo) {
  return "機器番号 " + std::string(machineNo) + " は他のPCの操作で設備台帳からなくなっています。";
}
// The machine a list row showed, gone since the list was filled.
inline std::string machineGoneSinceListed(std::string_view machineNo) {
  return lines({machineGone(machineNo), reopenList});
}
// The line of every refused correction that says nothing was written and the edits stay.
inline constexpr std::string_view notRegisteredEditsKept =
    "　登録していません。画面の内容はそのまま残っています。";

// A step given up, nothing done, because another PC held the update lock past the wait; step
// names it as the file errors' context does ("設備台帳登録").
std::string updateLockBusy(std::string_view step);
// A first start's data files another PC's hold kept back: made in this run once it lets go.
std::string dataFilesOwed();
// A step given up, nothing written, because another PC took over this PC's hold of the update lock
// while this PC was stopped (asleep, frozen) past the stale time; it may be run again at once.
std::string updateLockLost(std::string_view step);
// The same for a registration whose edits stay on the screen: said once, with notRegisteredEditsKept.
std::string updateLockLostEditsKept(std::string_view step);
// The step a change of the shared settings is told as, when it is given up.
inline constexpr std::string_view settingsUpdateStep = "設定を保存";
// The step a reload of the shared settings is told as, when a full disk, a read error or a missing
// file stops it.
inline constexpr std::string_view settingsReadStep = "設定を読込";
// The step the simple-history cache's making is told as, on request or at an opening that needs it.
inline constexpr std::string_view cacheRebuildStep = "簡易保全履歴を作成";
// The step a data folder's missing files are made in (a first start, a new data folder), when a
// failure of the table's kinds stops it.
inline constexpr std::string_view dataFilesStep = "データファイルを作成";

// The first step on a data folder whose server takes no owner folder of the update lock, given up: only byte
// locks, which a share's client may keep to its own PC, keep PCs apart there. Told once a run.
std::string pcsNotKeptApart(std::string_view folder);
// The update lock's folder holds what no copy of this program makes: no step writes until it goes.
std::string updateLockFolderUnknown(std::string_view folder);

// A step given up, nothing changed, because this PC may only read the data folder (a share that
// gives it read rights only).
std::string dataFolderReadOnly(std::string_view folder);

// A file of the data folder another PC held open for as long as the rename or removal of it was
// tried again (a share with Windows' sharing rules refuses them meanwhile): the step stopped with
// nothing changed and may be run again. fileName as the file is called in the folder.
std::string fileInUseElsewhere(std::string_view fileName);

// A page written in place (record `record` of the file fileName) while this PC, frozen past the
// update lock's stale time, had its hold taken over by another PC: the page went, and may have gone
// over one the other PC registered meanwhile.
std::string holdLostAfterWrite(std::string_view fileName, long long record);
// The other side of it, told on every PC that opens the file: the pages of the file fileName that
// such a write may have gone over, with when each was written.
std::string pagesMayBeOverwritten(std::string_view fileName, const std::vector<OverwriteNotice>& notices);

// A step given up because the disk that holds folder had no room for what it wrote: nothing was
// left half written, and it may be run again once room is made.
std::string diskFull(std::string_view step, std::string_view folder);
// A step given up because the file fileName (as it is called in its folder) could not be read or
// written (an I/O error, a share gone for a moment): run it again once the share is back.
std::string readFailed(std::string_view step, std::string_view fileName);
// A file a step needs that is not there (path); the history and ledger files are told by their own
// texts (missingHistoryFileMessage, missingLedgerFileMessage). A path ending in "/" is a folder.
std::string fileMissing(std::string_view path);
// A step given up because the share refused this PC's change of the file or folder at path (a
// file another PC or program holds open, the folder's rights) while the data folder takes writes.
std::string accessRefused(std::string_view step, std::string_view path);
// A step given up for a failure none of the above names: the system's number beside what to check.
// path, where known, is the file the request was made of.
std::string stepFailedByNumber(std::string_view step, std::string_view path, int errorNumber);

// A ledger record registered whose row of the index file could not be stored.
std::string ledgerIndexNotStored(std::string_view indexPath);

// The per-PC settings file could not be written.
std::string clientSettingsNotSaved(std::string_view path);

// checkAdminStop on a stopped client.
std::string adminStopMessage();

// What a view-only PC (per-PC viewOnlyClient) is told when it tries to register or correct: the
// first line of every such refusal.
inline constexpr std::string_view viewOnlyRefusal = "当クライアントはデータ登録・訂正は出来ません。";

// Asked when a ledger record with a calendar is copied as a new page (from the list or the search).
inline constexpr std::string_view copyCalendarQuestion = "  カレンダーの内容も複写しますか？        ";

// The tail of the file-error message for a path that was not found.
inline constexpr std::string_view fileErrorDriveTail = "初期設定でﾄﾞﾗｲﾌﾞを選択して下さい,終了します。";

// The equipment survey: its start refused or told, and its question.
inline constexpr std::string_view surveyCalendarStartNotYearMonth = "初期設定のカレンダー開始年月が年月（yyyy/mm）ではありません。";
inline constexpr std::string_view surveyMtbfStartNotYearMonth = "初期設定のMTBF開始年月が年月（yyyy/mm）ではありません。";
inline constexpr std::string_view surveyStartSetFirst = "　初期設定で年月を設定してから調査してください。";
inline constexpr std::string_view surveyInstallYearEmpty = "※設備台帳の設置年記載空欄の為";
inline constexpr std::string_view surveyInstallYearWrong = "※設備台帳の設置年の記述がおかしいので";
inline constexpr std::string_view surveyFromMtbfStart = "　初期設定のMTBFの開始年で算出します。 ";
inline constexpr std::string_view surveyQuestion[] = {
    "※調査内容集計結果及び点検カレンダー実績登録", "　①設備稼動状況部登録 ",
    "　②機器番号設備の点検カレンダーを検索",       "　　実施点検項目全期日に●登録",
    "　　故障全期日に★を登録",                     "　　データの登録を行いますか？ "};

}  // namespace msg
}  // namespace store
