// The history's sort and delete panel: the warning, the sort into the provisional file with its
// order of equal and empty dates, the row deletes on live and empty rows, the register steps
// (file bytes, backup, cache, the refusal after another PC's append) and the closes.
#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "lists/list_sort_texts.h"
#include "platform/fault_points.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "store/history_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/simple_history_cache.h"
#include "store/sorted_files.h"
#include "support/file_times.h"
#include "support/read_only_folder.h"

namespace lists::testing {
namespace {

std::string warning(const char* firstLine) {
  return std::string("【開始前の注意】 \r") + firstLine +
         "\r　事を確認の上実行してください。\r"
         "②ﾈｯﾄﾜｰｸの問題等によるデータ破損を避けるために念のために\r"
         "　【Ma保全履歴.dat】データをあらかじめバックアップ保存した上で\r"
         "　　実行してください。\r　\r　実行しますか？　　";
}
const std::string kSortWarning = warning("①他のクライアントパソコンでORVAソフトが操作されてない");
const std::string kDeleteWarning = warning("①他のクライアントパソコンでＯRVAソフトが操作されてない");
constexpr std::string_view kHistoryFile = "Ma保全履歴.dat";

class HistorySort : public ListScreenTest {
 protected:
  void SetUp() override { writeShared({}); }
  std::string tempPath() const { return dataFolder + "Ma保全履歴仮.dat"; }
  // Record k with subject "件名k" and occurrence date dates[k - 1].
  void addDated(const std::vector<std::string>& dates) {
    for (std::size_t k = 1; k <= dates.size(); ++k)
      addHistory({{hf::subject, "件名" + std::to_string(k)}, {hf::occurrenceDate, dates[k - 1]}});
  }
  // The subjects of a file's records, in record order.
  static std::vector<std::string> subjects(const std::string& path) {
    platform::RecordFile f;
    f.open(path, store::HistoryRecord::kLength);
    std::vector<std::string> out;
    f.forEach(1, f.count(), [&](long long, std::string_view r) {
      out.push_back(store::memberText(r.substr(store::HistoryRecord::text60Offset(1), 60)));
      return true;
    });
    return out;
  }
  ListScreen& openPanel(bool deleteMode) {
    ListScreen& l = open(kHistoryMode);
    messages.expect("登録確認", deleteMode ? kDeleteWarning : kSortWarning, screen::vbYes);
    (deleteMode ? l.Command34 : l.Command8).click();
    return l;
  }
  void sort(long long undated = 0) {
    if (undated) messages.expect("登録確認", text::unkeyedKept(text::noDateWhat, undated));
    screen().Command29.click();
  }
  void clickRow(int r) { screen().f8Grid3.click(r, 1); }
};

TEST_F(HistorySort, TheWarningAnsweredNoLeavesTheList) {
  addHistories(2);
  start();
  ListScreen& l = open(kHistoryMode);
  messages.expect("登録確認", kSortWarning, screen::vbNo);
  l.Command8.click();
  EXPECT_FALSE(l.Picture12.visible);
  EXPECT_TRUE(l.Picture3.visible);
  EXPECT_FALSE(l.Command41.visible);
}

TEST_F(HistorySort, DatedRecordsComeOutInOrderAndTheUndatedFollow) {
  addDated({"", "2024/04/30", "", "2024/05/01", "", "", "2024/05/01", "", "2024/05/01"});
  start();
  const std::string before = platform::readWholeFile(historyPath());
  ListScreen& l = openPanel(false);
  EXPECT_TRUE(l.Picture12.visible);
  EXPECT_TRUE(l.Picture15.visible);
  EXPECT_FALSE(l.Picture3.visible);
  EXPECT_FALSE(l.Command26.visible);
  EXPECT_EQ(l.Label14.caption, "保全履歴Sort");
  EXPECT_EQ(l.Label12.caption, " 9");
  EXPECT_EQ(l.f8Grid3.rows(), 10);

  sort(5);
  EXPECT_EQ(subjects(tempPath()), (std::vector<std::string>{"件名2", "件名4", "件名7", "件名9", "件名1",
                                                            "件名3", "件名5", "件名6", "件名8"}));
  EXPECT_EQ(l.Label12.caption, " 9");
  EXPECT_EQ(l.Label10.caption, "Sort完了");
  EXPECT_EQ(l.Label11.backColor, 0x8080FFu);
  EXPECT_TRUE(l.Command26.visible);
  EXPECT_EQ(l.f8Grid3.textMatrix(1, 1), "2024/04/30");
  EXPECT_EQ(l.f8Grid3.textMatrix(1, 2), "件名2");
  EXPECT_EQ(l.f8Grid3.textMatrix(9, 2), "件名8");
  EXPECT_EQ(platform::readWholeFile(historyPath()), before);
}

// Another PC corrects a record between the panel's opening and the sort: the sorted table shows
// the record as the sort read it, not the row the opening made of it.
TEST_F(HistorySort, ARecordCorrectedAfterThePanelOpenedShowsAsCorrectedAfterTheSort) {
  addDated({"2024/05/02", "2024/05/01", "2024/05/03"});
  start();
  ListScreen& l = openPanel(false);
  testsupport::rewriteRecord(historyPath(), store::HistoryRecord::kLength, 1, [](std::string& record) {
    record.replace(store::HistoryRecord::text60Offset(1), 5, "FIXED");
  });
  sort();
  EXPECT_EQ(subjects(tempPath()), (std::vector<std::string>{"件名2", "FIXED", "件名3"}));
  EXPECT_EQ(l.f8Grid3.textMatrix(1, 2), "件名2");
  EXPECT_EQ(l.f8Grid3.textMatrix(2, 2), "FIXED");
  EXPECT_EQ(l.f8Grid3.textMatrix(3, 2), "件名3");
  EXPECT_EQ(state().historyIndex.at(2, 2), "FIXED");
}

TEST_F(HistorySort, RowDeletesActOnlyOnAClickedLiveRow) {
  addDated({"2024/01/01", "2024/01/02", "2024/01/03", "2024/01/04", "2024/01/05"});
  start();
  ListScreen& l = openPanel(false);
  sort();
  messages.expect("登録確認", std::string(text::chooseRowFirst));
  l.Command26.click();  // the current cell stands on the last row painted
  EXPECT_EQ(l.Label12.caption, " 5");

  clickRow(1);
  l.Command26.click();
  EXPECT_EQ(subjects(tempPath()), (std::vector<std::string>{"件名2", "件名3", "件名4", "件名5", ""}));
  EXPECT_EQ(l.Label12.caption, " 4");
  EXPECT_EQ(l.Label10.caption, "削除完了");
  EXPECT_EQ(l.Label11.backColor, 0xC0E0FFu);
  EXPECT_EQ(l.f8Grid3.textMatrix(5, 2), "");

  messages.expect("登録確認", std::string(text::chooseRowFirst));
  l.Command26.click();  // no click since the repaint
  clickRow(5);
  messages.expect("登録確認", std::string(text::rowHoldsNoRecord));
  l.Command26.click();
  EXPECT_EQ(l.Label12.caption, " 4");
  clickRow(4);
  l.Command26.click();
  EXPECT_EQ(subjects(tempPath()), (std::vector<std::string>{"件名2", "件名3", "件名4", "", ""}));
  EXPECT_EQ(l.Label12.caption, " 3");
}

TEST_F(HistorySort, RegisterMakesTheSortedCopyTheHistoryFile) {
  addDated({"2024/05/02", "", "2024/05/01"});
  const std::string workbook = dataFolder + "M報告書/故障修理報告書R-1.xls";
  platform::makeFolder(dataFolder + "M報告書/");
  platform::writeWholeFile(workbook, "wb");
  testsupport::ageFile(historyPath());  // a stamp taken at the opening then tells a later change
  start();
  const std::string before = platform::readWholeFile(historyPath());
  ListScreen& l = openPanel(false);
  messages.expect("登録確認", std::string(text::sortBeforeRegister));
  l.Command28.click();
  sort(1);
  messages.expect("登録確認", text::registerQuestion(kHistoryFile, 3), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kHistoryFile, 3));
  l.Command28.click();

  EXPECT_EQ(subjects(historyPath()), (std::vector<std::string>{"件名3", "件名1", "件名2"}));
  EXPECT_EQ(platform::readWholeFile(store::backupPathOf(historyPath())), before);
  EXPECT_FALSE(platform::fileExists(tempPath()));
  EXPECT_FALSE(l.Picture12.visible);
  EXPECT_TRUE(l.Picture3.visible);
  EXPECT_EQ(cell(1, hf::subject), "件名3");
  EXPECT_EQ(state().simpleHistoryCache.at(1, 35), "件名3");
  EXPECT_EQ(state().historyIndex.at(3, 2), "件名2");
  EXPECT_TRUE(platform::fileExists(workbook));
}

TEST_F(HistorySort, RegisterIsRefusedWhenAnotherPcAppendedMeanwhile) {
  addDated({"2024/05/02", "2024/05/01"});
  testsupport::ageFile(historyPath());  // a stamp taken at the opening then tells a later change
  start();
  ListScreen& l = openPanel(false);
  sort();
  addHistory({{hf::subject, "他のPC"}, {hf::occurrenceDate, "2024/05/03"}});
  const std::string appended = platform::readWholeFile(historyPath());
  messages.expect("登録確認", text::registerQuestion(kHistoryFile, 2), screen::vbYes);
  messages.expect("登録確認", text::fileChangedNotice(kHistoryFile));
  l.Command28.click();
  EXPECT_EQ(platform::readWholeFile(historyPath()), appended);
  EXPECT_TRUE(l.Picture12.visible);
}

// Another PC corrected a record after the panel read the file, and its time was put back (a copy
// that keeps times): the file's stamp is as the panel took it, yet the register refuses, since
// the file no longer holds what the sort, or the delete panel's opening, read; the correction
// stays.
TEST_F(HistorySort, RegisterIsRefusedWhenAnotherPcCorrectedARecordAndItsTimeWasPutBack) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  for (const bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete table" : "sort bar");
    std::filesystem::remove(historyPath());
    addDated({"2024/05/02", "2024/05/01"});
    testsupport::ageFile(historyPath());
    const platform::FileStamp atOpen = platform::fileStamp(historyPath());
    start();
    ListScreen& l = openPanel(deleteMode);
    if (deleteMode) {
      clickRow(2);
      l.Command38.click();
    } else {
      sort();
    }
    {
      platform::RecordFile other;
      other.open(historyPath(), store::HistoryRecord::kLength);
      std::string record;
      other.read(1, record);
      record[store::HistoryRecord::text60Offset(1)] = 'X';
      other.write(1, record);
    }
    testsupport::setModifiedNs(historyPath(), atOpen.modifiedNs);
    ASSERT_EQ(platform::fileStamp(historyPath()), atOpen);
    const std::string corrected = platform::readWholeFile(historyPath());
    messages.expect("登録確認", text::registerQuestion(kHistoryFile, deleteMode ? 1 : 2), screen::vbYes);
    messages.expect("登録確認", text::fileChangedNotice(kHistoryFile));
    (deleteMode ? l.Command40 : l.Command28).click();
    EXPECT_EQ(platform::readWholeFile(historyPath()), corrected);
    EXPECT_TRUE(l.Picture12.visible);
    (deleteMode ? l.Command39 : l.Command27).click();
  }
}

// One panel per data folder and file: another PC's panel is refused while this one is open, and
// a provisional copy this panel did not write last is never registered.
TEST_F(HistorySort, OnePanelAtATimeAndOnlyItsOwnCopyIsRegistered) {
  addDated({"2024/05/02", "2024/05/01", "2024/05/03"});
  start();
  {
    const store::PanelHold otherPc = store::holdUpkeepPanel(state(), store::RecordKind::History);
    ASSERT_TRUE(otherPc.lock);
    ListScreen& l = open(kHistoryMode);
    messages.expect("登録確認", kSortWarning, screen::vbYes);
    messages.expect("登録確認", text::panelBusyNotice(kHistoryFile));
    l.Command8.click();
    EXPECT_FALSE(l.Picture12.visible);
  }
  ListScreen& l = openPanel(false);
  EXPECT_TRUE(store::holdUpkeepPanel(state(), store::RecordKind::History).refused);
  EXPECT_FALSE(store::holdUpkeepPanel(state(), store::RecordKind::Ledger).refused) << "the ledger's is apart";
  sort();
  // Another program writes into the copy: one record of it deleted.
  const std::string history = platform::readWholeFile(historyPath());
  std::string copy = platform::readWholeFile(tempPath());
  copy.resize(2 * store::HistoryRecord::kLength);
  platform::writeWholeFile(tempPath(), copy);
  messages.expect("登録確認", text::copyNotOursNotice(kHistoryFile));
  l.Command28.click();
  EXPECT_EQ(platform::readWholeFile(historyPath()), history);
  l.Command27.click();
  EXPECT_FALSE(store::holdUpkeepPanel(state(), store::RecordKind::History).refused) << "released on close";
}

// A register is refused only when the history differs from what the panel last read. Right after
// a write (the panel's stamp within a tick of it) the whole file is compared and taken; after
// another PC's record the register is refused, and a sort again takes the file as that sort read
// it, so its register is taken.
TEST_F(HistorySort, ARegisterIsRefusedOnlyWhenTheHistoryDiffersFromWhatThePanelLastRead) {
  using Subjects = std::vector<std::string>;
  for (const bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete table" : "sort bar");
    std::filesystem::remove(historyPath());
    addDated({"2024/05/02", "2024/05/03", "2024/05/01"});  // just written
    start();
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort();
    messages.expect("登録確認", text::registerQuestion(kHistoryFile, 3), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kHistoryFile, 3));
    (deleteMode ? l.Command40 : l.Command28).click();
    EXPECT_EQ(subjects(historyPath()),
              (deleteMode ? Subjects{"件名1", "件名2", "件名3"} : Subjects{"件名3", "件名1", "件名2"}));

    ListScreen& again = openPanel(deleteMode);
    if (!deleteMode) sort();
    addHistory({{hf::subject, "他のPC"}, {hf::occurrenceDate, "2024/04/30"}});
    const std::string appended = platform::readWholeFile(historyPath());
    messages.expect("登録確認", text::registerQuestion(kHistoryFile, 3), screen::vbYes);
    messages.expect("登録確認", text::fileChangedNotice(kHistoryFile));
    (deleteMode ? again.Command40 : again.Command28).click();
    EXPECT_EQ(platform::readWholeFile(historyPath()), appended);
    if (deleteMode) {
      again.Command39.click();
      continue;
    }
    sort();
    messages.expect("登録確認", text::registerQuestion(kHistoryFile, 4), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kHistoryFile, 4));
    again.Command28.click();
    EXPECT_EQ(subjects(historyPath()), (Subjects{"他のPC", "件名3", "件名1", "件名2"}));
    EXPECT_EQ(state().simpleHistoryCache.at(1, 35), "他のPC");
    EXPECT_EQ(state().simpleHistoryCache.at(4, 35), "件名2");
  }
}

TEST_F(HistorySort, DeleteModeTakesRowsOutOfTheTableAndRegistersTheRest) {
  addHistories(5);
  testsupport::ageFile(historyPath());  // a stamp taken at the opening then tells a later change
  start();
  const std::string before = platform::readWholeFile(historyPath());
  ListScreen& l = openPanel(true);
  EXPECT_EQ(l.Label14.caption, "保全履歴一行削除");
  EXPECT_TRUE(l.Picture16.visible);
  EXPECT_FALSE(l.Picture15.visible);
  EXPECT_EQ(l.Label11.backColor, 0xC0C0FFu);

  messages.expect("登録確認", std::string(text::chooseRowFirst));
  l.Command38.click();
  clickRow(2);
  l.Command38.click();
  EXPECT_EQ(l.Label12.caption, " 4");
  EXPECT_EQ(l.f8Grid3.textMatrix(2, 2), "件名3");
  EXPECT_EQ(l.f8Grid3.textMatrix(5, 2), "");
  EXPECT_EQ(l.f8Grid3.textMatrix(5, 0), " 5");
  clickRow(5);
  messages.expect("登録確認", std::string(text::rowHoldsNoRecord));
  l.Command38.click();
  EXPECT_EQ(platform::readWholeFile(historyPath()), before);

  messages.expect("登録確認", text::registerQuestion(kHistoryFile, 4), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kHistoryFile, 4));
  l.Command40.click();
  EXPECT_EQ(l.noticeNumber(), 1u);  // said on the window too, without a box
  EXPECT_EQ(subjects(historyPath()), (std::vector<std::string>{"件名1", "件名3", "件名4", "件名5"}));
  EXPECT_FALSE(l.Picture12.visible);
  EXPECT_EQ(l.Label3.caption, "総数  4");
}

// A register leaves the cache and the index, in memory and in the cache file, as a walk of the
// new file would make them, though it makes them from the panel's rows: after a sort with a row
// deleted and after the delete table's register alike. Subjects with leading blanks and bytes
// after a NUL, which the copy cleans, and an undated record show any row taken from the wrong
// record or the wrong bytes.
TEST_F(HistorySort, AfterARegisterTheTablesAreWhatAWalkOfTheNewFileGives) {
  for (bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete table" : "sort bar");
    std::filesystem::remove(historyPath());
    addDated({"2024/05/03", "2024/05/01", "", "2024/05/02", "2024/05/01"});
    addHistory({{hf::subject, "  前に空白"}, {hf::occurrenceDate, "2024/04/30"}, {hf::machineNo, "M-6"}});
    {
      platform::RecordFile f;
      f.open(historyPath(), store::HistoryRecord::kLength);
      std::string r;
      f.read(2, r);
      r.replace(store::HistoryRecord::text60Offset(1), 12, std::string("件名2\0ごみ", 12));
      f.write(2, r);
    }
    testsupport::ageFile(historyPath());  // a stamp taken at the opening then tells a later change
    start();
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort(1);
    clickRow(2);
    (deleteMode ? l.Command38 : l.Command26).click();
    messages.expect("登録確認", text::registerQuestion(kHistoryFile, 5), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kHistoryFile, 5));
    (deleteMode ? l.Command40 : l.Command28).click();

    const store::ProgramState& s = state();
    const std::string cacheFile = dataFolder + std::string(store::fileName::simpleHistoryCache);
    const std::string cacheBytes = platform::readWholeFile(cacheFile);
    std::vector<std::vector<std::string>> index, cache;
    for (long long j = 1; j <= 7; ++j) {
      index.emplace_back();
      for (int c = 0; c <= 9; ++c) index.back().push_back(s.historyIndex.at(j, c));
      cache.emplace_back();
      for (int c = 0; c <= 35; ++c) cache.back().emplace_back(s.simpleHistoryCache.bytes(j, c));
    }
    EXPECT_EQ(index[5], std::vector<std::string>(10)) << "rows past the file are empty";

    app->screens().dispatch([&] { ASSERT_TRUE(store::rebuildSimpleHistoryCache(app->context(), true)); });
    EXPECT_EQ(platform::readWholeFile(cacheFile), cacheBytes);
    for (long long j = 1; j <= 7; ++j) {
      SCOPED_TRACE("row " + std::to_string(j));
      for (int c = 0; c <= 9; ++c)
        EXPECT_EQ(index[j - 1][c], s.historyIndex.at(j, c)) << "index column " << c;
      for (int c = 0; c <= 35; ++c)
        EXPECT_EQ(cache[j - 1][c], s.simpleHistoryCache.bytes(j, c)) << "cache column " << c;
    }
    EXPECT_EQ(s.historyIndex.at(1, 2), deleteMode ? "件名1" : "前に空白");
  }
}

// The cache file for the new order is written before the history is replaced: a disk that has no
// room for it refuses the whole register, the folder as it was, and the same register once room
// is made registers, the cache file the one a walk of the new history makes.
TEST_F(HistorySort, AFullDiskRefusesTheRegisterWholeAndTheRegisterAgainStands) {
  const auto folder = [&] {
    std::map<std::string, std::string> all;
    for (const std::string& n : platform::listFolder(dataFolder, "*")) all[n] = platform::readWholeFile(dataFolder + n);
    return all;
  };
  for (bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete table" : "sort bar");
    std::filesystem::remove(historyPath());
    addDated({"2024/05/03", "2024/05/01", "2024/05/04", "2024/05/02", "2024/05/05"});
    start();
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort();
    clickRow(2);
    (deleteMode ? l.Command38 : l.Command26).click();
    const auto before = folder();
    messages.expect("登録確認", text::registerQuestion(kHistoryFile, 4), screen::vbYes);
    messages.expect(std::string(store::title::notice),
                    store::msg::diskFull(std::string(kHistoryFile) + " を登録", dataFolder));
    // The delete table's records are written out first; the cache file's write follows.
    platform::testing::failNth(platform::testing::FaultOp::ShortWrite, deleteMode ? 2 : 1, ENOSPC);
    (deleteMode ? l.Command40 : l.Command28).click();
    platform::testing::clearFaults();
    EXPECT_TRUE(folder() == before) << "the data folder changed";

    messages.expect("登録確認", text::registerQuestion(kHistoryFile, 4), screen::vbYes);
    messages.expect("登録確認", text::registeredNotice(kHistoryFile, 4));
    (deleteMode ? l.Command40 : l.Command28).click();
    EXPECT_EQ(subjects(historyPath()), deleteMode ? (std::vector<std::string>{"件名1", "件名3", "件名4", "件名5"})
                                                  : (std::vector<std::string>{"件名2", "件名1", "件名3", "件名5"}));
    const std::string cacheFile = dataFolder + std::string(store::fileName::simpleHistoryCache);
    const std::string cacheBytes = platform::readWholeFile(cacheFile);
    app->screens().dispatch([&] { ASSERT_TRUE(store::rebuildSimpleHistoryCache(app->context(), true)); });
    EXPECT_EQ(platform::readWholeFile(cacheFile), cacheBytes);
  }
}

TEST_F(HistorySort, EitherCloseThrowsTheProvisionalFileAway) {
  addDated({"2024/05/02", "2024/05/01"});
  start();
  const std::string before = platform::readWholeFile(historyPath());
  for (bool deleteMode : {false, true}) {
    SCOPED_TRACE(deleteMode ? "delete bar" : "sort bar");
    ListScreen& l = openPanel(deleteMode);
    if (!deleteMode) sort();
    EXPECT_TRUE(platform::fileExists(tempPath()) || deleteMode);
    (deleteMode ? l.Command39 : l.Command27).click();
    EXPECT_FALSE(platform::fileExists(tempPath()));
    EXPECT_EQ(platform::readWholeFile(historyPath()), before);
    EXPECT_FALSE(l.Picture12.visible);
    EXPECT_TRUE(l.Picture4.visible);
    EXPECT_EQ(l.Label1.caption, " P  1");
    EXPECT_EQ(cell(1, hf::subject), "件名1");
  }
}

// Another PC on the share shows a page of the ledger and one of the history. A share with Windows'
// sharing rules refuses to rename a new file over a file another PC holds open; that PC holds none
// between its user's events, so this PC's register goes through.
TEST_F(HistorySort, ARegisterGoesThroughWhileAnotherPcShowsPages) {
  writeShared({{sh::calendarStartYearMonth, "2020/04"}});  // the other PC's ledger page asks for none
  addDated({"2024/05/02", "2024/05/03", "2024/05/01"});
  addLedger("M-1");
  start();
  const testsupport::SharingRules rules;
  const auto other = otherPcShowingPages();
  ListScreen& l = openPanel(false);
  sort();
  messages.expect("登録確認", text::registerQuestion(kHistoryFile, 3), screen::vbYes);
  messages.expect("登録確認", text::registeredNotice(kHistoryFile, 3));
  l.Command28.click();
  EXPECT_EQ(subjects(historyPath()), (std::vector<std::string>{"件名3", "件名1", "件名2"}));
}

// On a data folder this PC may only read, 「Sort開始」 tells the folder once and leaves the panel as
// it was (its rows, no "Sort実施中" over a blank table), and its 閉じる tells nothing: no copy was
// made, and none is named as a file that is there and cannot be written.
TEST_F(HistorySort, ARefusedSortOnAReadOnlyFolderLeavesThePanelAsItWasAndItsCloseTellsNothing) {
  writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
  addHistories(3);
  const std::string before = platform::readWholeFile(historyPath());
  testsupport::runWhereFolderIsReadOnly(dataFolder, programFolder, [&] {
    start();
    ListScreen& l = openPanel(false);
    const std::string rowBefore = l.f8Grid3.textMatrix(2, 0);
    ASSERT_FALSE(rowBefore.empty());
    messages.expect(std::string(store::title::notice), store::msg::dataFolderReadOnly(dataFolder));
    sort();
    EXPECT_NE(l.Label10.caption, text::sorting);
    EXPECT_EQ(l.f8Grid3.textMatrix(2, 0), rowBefore);
    l.Command27.click();
    messages.finish();
    EXPECT_FALSE(l.Picture12.visible) << "the panel closed";
    app.reset();
  });
  EXPECT_EQ(platform::readWholeFile(historyPath()), before);
}

}  // namespace
}  // namespace lists::testing
