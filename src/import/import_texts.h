#pragma once
// The fixed texts of the import and organisation screen: captions, questions, notices and the
// explanation boxes.
#include <string>
#include <string_view>

namespace import::text {

inline constexpr std::string_view caption = "機器台帳・保全履歴整理 ";
inline constexpr std::string_view title = "設備台帳･保全履歴・点検整備カレンダー・項目インポート";
inline constexpr std::string_view formatNew = " Excel形式　.xlsx  or .xlsm";
inline constexpr std::string_view formatOld = " Excel形式　.xls ";

// Panel titles.
inline constexpr std::string_view ledgerPanel = "設備台帳インポート";
inline constexpr std::string_view historyPanel = "保全履歴インポート";
inline constexpr std::string_view calendarPanel = "点検・整備ｶﾚﾝﾀﾞｰｲﾝﾎﾟｰﾄ";
inline constexpr std::string_view listItemPanel = "リスト項目インポート";
inline constexpr std::string_view historyLookupTitle = "保全履歴逆引き項目登録";
inline constexpr std::string_view ledgerLookupTitle = "設備台帳逆引き項目登録";

// Grid headings.
inline constexpr std::string_view wordGridNo = "NO";
inline constexpr std::string_view wordGridCode = "   ID　";
inline constexpr std::string_view wordGridWord = "    項   目 ";
inline constexpr std::string_view resultGridWord = "　　項　目";

// The report-number option.
std::string reportNoOnMessage();
std::string reportNoOffMessage();

// The import folder.
std::string dataFolderUnknown(std::string_view dataFolder);
std::string workbookListNotice();
std::string registerFolderQuestion();
inline constexpr std::string_view noImportFolder = "インポート元のフォルダーが設定されてません。　";

// The imports this screen does not carry out.
std::string importNotBuiltNotice(std::string_view importName);

// Explanation boxes.
std::string screenHelp(int box);  // 1..4
inline constexpr int kScreenHelpBoxes = 4;
std::string folderHelp();
std::string reverseLookupHelp();

// The word-list import.
inline constexpr std::string_view wordListWorkbook = "Mb設備台帳項目INP";
std::string missingWorkbook(std::string_view workbookName);
std::string workbookTooLarge(std::string_view workbookName);
std::string tooManyWords(int i);
inline constexpr std::string_view writeWordsQuestion = " 項目を書き込みますか？　";
inline constexpr std::string_view writeWorkItemsQuestion =
    " 項目を書き込みますか？　薄赤の部分は変更できません。";
inline constexpr std::string_view writingWords = "項目書き込み中";
inline constexpr std::string_view wordsWritten = "　項目の書き込みを完了しました。　　";
// wordsWritten, with the words left out (a character the list file cannot hold) and those whose
// line breaks or control characters became blanks, when there are any.
std::string wordsWrittenWith(int leftOut, int cleaned);
std::string wordsCut(int count);
inline constexpr std::string_view listNotWritten =
    "項目リストを書き込めませんでした。\r データフォルダーを確認してください。";

// The reverse lookup.
inline constexpr std::string_view sparePartsRefused = "予備品は検索登録は出来ません。";
inline constexpr std::string_view searchItemNotSet = "検索項目が設定されてません。";
inline constexpr std::string_view noImportData = "インポートデータがありません。";
inline constexpr std::string_view searchStep = "登録データを検索";
// Only for a failure the failure table cannot name.
inline constexpr std::string_view recordsUnreadable =
    "登録データを読み込めませんでした。\r データフォルダーを確認してください。";
// After a search: the list changed on another PC before its registration.
inline constexpr std::string_view searchAgain = "　もう一度検索してから登録してください。";
inline constexpr std::string_view deleteQuestion = " このまま実行しますか？　　　";
std::string swapQuestion(std::string_view word);

// The ledger rebuild.
std::string rebuildWarning();
inline constexpr std::string_view noHistoryData = "保全履歴データがありません。";
std::string rebuildDone(long long count, std::string_view backupPath);
std::string rebuildFailed();
// The step named when another PC held the update lock past the wait.
inline constexpr std::string_view rebuildStep = "設備台帳を再作成";
std::string rebuildHistoryUnreadable();

}  // namespace import::text
