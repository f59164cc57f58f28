// The history overview: its two layouts either side of 38,000 records, the banding, the
// exact-match filter on a clicked cell with its refusals, decide and copy from it, and the history
// as another PC left it meanwhile.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "history/history_entry_screen.h"
#include "list_fixture.h"
#include "lists/list_texts.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "store/history_record.h"
#include "store/record_files.h"
#include "store/simple_history_cache.h"
#include "support/pc_run.h"
#include "support/record_bytes.h"

namespace lists::testing {
namespace {

constexpr screen::Color kOverviewBand = 0xFFFFE0;
constexpr std::string_view kFiltering = "絞り込み中です。\r絞り込み解除を行って再度行ってください。     ";
constexpr std::string_view kNoCell =
    "絞り込む値の枠が選ばれていません。\r　No以外の列の枠をクリックしてから絞り込んでください。";

class HistoryOverview : public ListScreenTest {
 protected:
  ListScreen& switchToOverview() {
    ListScreen& list = open(kHistoryMode, 1);
    list.Command62.click();
    return list;
  }
  screen::Grid& grid() { return screen().f5Grid9; }
  std::vector<std::string> numbers() {
    std::vector<std::string> shown;
    for (int r = 1; r < grid().rows(); ++r) shown.push_back(grid().textMatrix(r, 0));
    return shown;
  }
  std::vector<std::string> shownSubjects() {
    std::vector<std::string> shown;
    for (int r = 1; r < grid().rows(); ++r) shown.push_back(grid().textMatrix(r, 2));
    return shown;
  }
};

// Records beyond the first three are all blank: a sparse file of the right length.
TEST_F(HistoryOverview, ColumnsAndWidthsSwitchAbove38000Records) {
  struct Case {
    long long records;
    int cols, panelWidth, gridWidth;
  } cases[] = {{38000, 9, 16545, 16200}, {38001, 7, 13700, 13250}};
  writeShared({});
  addHistories(3);
  start();
  const int widths[] = {600, 1200, 4500, 1600, 1600, 1600, 1600, 1800, 1200};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.records);
    std::filesystem::resize_file(historyPath(),
                                 static_cast<std::uintmax_t>(c.records) * store::HistoryRecord::kLength);
    ListScreen& list = switchToOverview();
    EXPECT_TRUE(list.Picture41.visible);
    EXPECT_LE(list.Picture41.left, 2040);
    EXPECT_LE(list.Picture41.left + list.Picture41.width, list.width) << "within the window";
    EXPECT_EQ(list.Picture41.top, 60);
    EXPECT_FALSE(list.Picture3.visible);
    EXPECT_FALSE(list.Picture4.visible);
    EXPECT_FALSE(list.Picture27.visible);
    EXPECT_EQ(list.Picture41.width, c.panelWidth);
    EXPECT_EQ(grid().width, c.gridWidth);
    ASSERT_EQ(grid().cols(), c.cols);
    ASSERT_EQ(grid().rows(), c.records + 1);
    EXPECT_EQ(list.Label73.caption, "総数  " + std::to_string(c.records));
    EXPECT_EQ(grid().textMatrix(0, 0), "No");
    for (int col = 0; col < c.cols; ++col) {
      EXPECT_EQ(grid().colWidth(col), widths[col]) << col;
      if (col > 0) {
        EXPECT_EQ(grid().textMatrix(0, col), state().historyColumnTitles[static_cast<std::size_t>(col)]);
      }
    }
    EXPECT_EQ(grid().rowHeight(0), 360);
    EXPECT_EQ(grid().rowHeight(static_cast<int>(c.records)), 360);
    EXPECT_EQ(grid().textMatrix(2, 0), " 2");
    EXPECT_EQ(grid().textMatrix(2, 2), "件名2");
    EXPECT_EQ(grid().textMatrix(2, 3), "M-2");
    EXPECT_EQ(grid().textMatrix(static_cast<int>(c.records), 0), " " + std::to_string(c.records));
    // Even rows are banded in the shown columns only.
    for (int r : {2, 4, static_cast<int>(c.records / 2 * 2)}) {
      EXPECT_FALSE(grid().cellBackColorAt(r, 0)) << r;
      for (int col = 1; col < c.cols; ++col)
        EXPECT_EQ(grid().cellBackColorAt(r, col), kOverviewBand) << r << "," << col;
    }
    for (int r : {1, 3}) EXPECT_FALSE(grid().cellBackColorAt(r, 1)) << r;
  }
}

// The switch takes the cache file when it is the file its proof names for the history as it is
// now, whatever its time says; any other file (not the history's rows) is rebuilt.
TEST_F(HistoryOverview, TheSwitchRebuildsTheCacheOnlyWhenItIsNotTheHistorysAsItIsNow) {
  struct Case {
    int secondsAfterHistory;
    bool current;  // the file holds the history's rows
    bool rebuilt;
  } cases[] = {{10, true, false}, {0, true, false}, {-10, true, false}, {10, false, true}};
  writeShared({});
  addHistories(3);
  start();
  const std::string cachePath = dataFolder + "Ma簡易保全履歴.dat";
  ASSERT_TRUE(store::rebuildSimpleHistoryCache(app->context()));
  const std::string real = platform::readWholeFile(cachePath);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.secondsAfterHistory) + (c.current ? "" : ", another history's"));
    ListScreen& list = open(kHistoryMode, 1);
    platform::writeWholeFile(cachePath, c.current
                                            ? real
                                            : platform::toCp932(platform::fromCp932(real).replace(
                                                  platform::fromCp932(real).find("件名2"), 7, "他の件名")));
    const auto stamp =
        std::filesystem::last_write_time(historyPath()) + std::chrono::seconds(c.secondsAfterHistory);
    std::filesystem::last_write_time(cachePath, stamp);
    state().simpleHistoryCacheProof = {};  // rows of another run
    list.Command62.click();
    ASSERT_EQ(grid().rows(), 4) << "the rows come from the index either way";
    EXPECT_EQ(grid().textMatrix(2, 2), "件名2");
    EXPECT_EQ(std::filesystem::last_write_time(cachePath) != stamp, c.rebuilt);
    EXPECT_EQ(platform::readWholeFile(cachePath), real);
  }
}

TEST_F(HistoryOverview, TheFilterListsExactMatchesOfTheClickedCell) {
  writeShared({});
  const char* subjects[] = {"油漏れ", "漏れ", "異音", "漏れ", "", "漏れ対策"};
  for (const char* subject : subjects)
    addHistory({{hf::subject, subject}, {hf::machineNo, std::string(subject) == "漏れ対策" ? "M-2" : "M-1"}});
  start();
  ListScreen& list = switchToOverview();
  ASSERT_EQ(grid().rows(), 7);

  struct Case {
    int row, col;
    std::vector<std::string> shown;
    std::string label;
  } cases[] = {
      {2, 2, {" 2", " 4"}, " 2台"},                    // "油漏れ" and "漏れ対策" are not the text
      {1, 2, {" 1"}, " 1台"},                          // "油漏れ"
      {5, 2, {}, " 0台"},                              // an empty value matches nothing
      {3, 3, {" 1", " 2", " 3", " 4", " 5"}, " 5台"},  // the machine column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    grid().click(c.row, c.col);
    EXPECT_EQ(grid().focusRect, 0);
    list.Command74.click();
    EXPECT_EQ(numbers(), c.shown);
    EXPECT_EQ(list.Label73.caption, c.label);
    // A second filter is refused and changes nothing.
    messages.expect("登録確認", std::string(kFiltering));
    list.Command74.click();
    EXPECT_EQ(numbers(), c.shown);
    list.Command71.click();
    EXPECT_EQ(grid().rows(), 7);
    EXPECT_EQ(list.Label73.caption, "総数  6");
    EXPECT_EQ(grid().textMatrix(6, 2), "漏れ対策");
  }
}

// The filter needs a value cell: never clicked since the switch, the number column or a heading.
TEST_F(HistoryOverview, AFilterWithoutAClickedValueIsRefused) {
  writeShared({});
  addHistories(4);
  start();
  ListScreen& list = switchToOverview();
  struct Case {
    int row, col;  // -1: no click
  } cases[] = {{-1, -1}, {2, 0}, {0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.col);
    grid().click(2, 2);  // a value kept before
    if (c.row < 0) {
      list.Command73.click();
      list.Command62.click();  // a new switch forgets it
    } else {
      grid().click(c.row, c.col);
    }
    messages.expect("登録確認", std::string(kNoCell));
    list.Command74.click();
    EXPECT_EQ(grid().rows(), 5);
    EXPECT_EQ(list.Label73.caption, "総数  4");
  }
}

TEST_F(HistoryOverview, DecideAndCopyAfterAFilterHandOverTheRecordShown) {
  writeShared({});
  addHistories(30);
  addHistory({{hf::subject, "件名28"}, {hf::reportNo, "R-31"}});
  start();
  struct Case {
    bool copy;
    long long currentHistoryNo;
    std::string pageLabel;
    int listReturnPos;
  } cases[] = {{false, 31, "訂 正", 25}, {true, 32, "新 規", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copy ? "copy" : "decide");
    run([&](ListScreen&) { app->screens().unload(store::window::historyEntry); });
    ListScreen& list = switchToOverview();
    grid().click(28, 2);
    list.Command74.click();
    ASSERT_EQ(numbers(), (std::vector<std::string>{" 28", " 31"}));
    run([&](ListScreen&) { grid().setRow(2); });
    (c.copy ? list.Command63 : list.Command72).click();
    EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
    ASSERT_TRUE(app->screens().isLoaded(store::window::historyEntry));
    auto& entry = app->screens().window<history::HistoryEntryScreen>(store::window::historyEntry);
    EXPECT_EQ(state().currentHistoryNo, c.currentHistoryNo);
    EXPECT_EQ(entry.Label6.caption, c.pageLabel);
    EXPECT_EQ(state().historyEntry[hf::subject], "件名28");
    if (c.copy) {
      EXPECT_EQ(state().copiedReportNo, "R-31");
    }
    EXPECT_EQ(state().listReturnPos, c.listReturnPos);
  }
}

// Another PC corrects record 2 and registers a fourth job while this PC's overview shows the three
// rows it painted: showing all rows again, and a filter, show the history as the file holds it
// now, whether the other PC wrote through this program (its proof names the records written) or
// from outside it.
TEST_F(HistoryOverview, ShowAllAndTheFilterShowTheHistoryAsAnotherPcLeftIt) {
  enum class Writer { Program, Outside };
  const struct {
    const char* what;
    Writer writer;
    bool filter;  // 絞り込み on the machine column, else 絞り込解除
  } cases[] = {
      {"the program, all rows", Writer::Program, false},
      {"the program, filtered", Writer::Program, true},
      {"outside, all rows", Writer::Outside, false},
      {"outside, filtered", Writer::Outside, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = freshCaseFolder();
    writeShared({});
    for (int k = 1; k <= 3; ++k)
      addHistory({{hf::subject, "件名" + std::to_string(k)},
                  {hf::reportNo, "R-" + std::to_string(k)},
                  {hf::machineNo, "M-1"}});
    start();
    ListScreen& list = switchToOverview();
    ASSERT_EQ(shownSubjects(), (std::vector<std::string>{"件名1", "件名2", "件名3"}));
    grid().click(1, 3);  // "M-1", the machine of every job

    store::HistoryEntry corrected = historyAt(2);
    corrected[hf::subject] = "件名X";
    const Fields added{{hf::subject, "件名4"}, {hf::reportNo, "R-4"}, {hf::machineNo, "M-1"}};
    if (c.writer == Writer::Program) {
      testsupport::PcRun other(folder, 2, dataFolder, clock);
      app::OrvaApp& o = other.app();
      store::Correction written = store::Correction::ChangedMeanwhile;
      o.screens().dispatch([&] {
        store::ProgramState& s = o.state();
        store::loadSharedSettingsWithRetry(o.context());  // as its menu does, which sets its data folder
        store::openHistoryFileQuietly(o.context());
        std::string shown;
        s.files.at(store::slot::history).read(2, shown);
        store::packHistoryRecord(corrected, "", s.historyRecord);
        written = store::correctHistoryRecord(s, 2, shown);
        store::HistoryEntry e;
        for (const auto& [k, v] : added) e[k] = v;
        store::packHistoryRecord(e, "", s.historyRecord);
        store::appendHistoryRecord(s);
      });
      other.expectNoMessage();
      ASSERT_EQ(written, store::Correction::Written);
    } else {
      store::HistoryRecord r;
      store::packHistoryRecord(corrected, "", r);
      testsupport::rewriteRecord(historyPath(), store::HistoryRecord::kLength, 2,
                                 [&](std::string& bytes) { bytes = r.bytes(); });
      addHistory(added);
    }

    (c.filter ? list.Command74 : list.Command71).click();
    EXPECT_EQ(shownSubjects(), (std::vector<std::string>{"件名1", "件名X", "件名3", "件名4"}));
    EXPECT_EQ(numbers(), (std::vector<std::string>{" 1", " 2", " 3", " 4"}));
    EXPECT_EQ(list.Label73.caption, c.filter ? " 4台" : "総数  4");
    EXPECT_EQ(grid().cellBackColorAt(4, 1), kOverviewBand) << "a row added is banded as its place is";
  }
}

// Another PC sorts the history, deletes a row of it or corrects a job while this PC's overview
// shows the rows it painted: decide and copy hand on the job the chosen row showed, wherever it
// stands now (known by its report number, or without one by its machine and occurrence), and for
// a job gone say so and open nothing.
TEST_F(HistoryOverview, DecideAndCopyAfterAnotherPcsWriteHandOnTheJobTheRowShowed) {
  enum class OtherPc { Sorts, DeletesRow2, Retitles };
  const struct {
    const char* what;
    OtherPc other;
    bool reportNumbers;
    bool copy;
    int row;                 // the row chosen, painted before the other PC's write
    long long nowAt;         // where its job stands afterwards; 0 gone
    const char* subjectNow;  // what the entry screen then shows
  } cases[] = {
      {"sorted, decide", OtherPc::Sorts, true, false, 1, 3, "件名1"},
      {"sorted, copy", OtherPc::Sorts, true, true, 1, 3, "件名1"},
      {"sorted, numberless jobs", OtherPc::Sorts, false, false, 1, 3, "件名1"},
      {"row 2 deleted", OtherPc::DeletesRow2, true, false, 2, 0, ""},
      {"row 2 deleted, numberless jobs", OtherPc::DeletesRow2, false, false, 2, 0, ""},
      {"retitled in place", OtherPc::Retitles, true, false, 2, 2, "新しい件名"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = freshCaseFolder();
    writeShared({});
    addJobsASortReverses(c.reportNumbers);
    start();
    ListScreen& list = switchToOverview();
    ASSERT_EQ(shownSubjects(), (std::vector<std::string>{"件名1", "件名2", "件名3"}));

    if (c.other == OtherPc::Retitles) {
      store::HistoryEntry e = historyAt(2);
      e[hf::subject] = c.subjectNow;
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      testsupport::rewriteRecord(historyPath(), store::HistoryRecord::kLength, 2,
                                 [&](std::string& bytes) { bytes = r.bytes(); });
    } else {
      anotherPcRegisters(folder, true, c.other == OtherPc::Sorts ? 0 : 2);
    }
    ASSERT_NE(historyAt(c.row)[hf::subject], grid().textMatrix(c.row, 2))
        << "the row's number reads otherwise now";

    run([&](ListScreen&) { grid().setRow(c.row); });
    if (c.nowAt == 0) {
      text::MessageLines m;
      messages.expect(std::string(store::title::confirm), m.add(text::jobGoneSinceListed).text());
    }
    (c.copy ? list.Command63 : list.Command72).click();
    if (c.nowAt == 0) {
      EXPECT_TRUE(app->screens().isLoaded(store::window::lists));
      EXPECT_FALSE(app->screens().isLoaded(store::window::historyEntry)) << "nothing opened";
      continue;
    }
    EXPECT_FALSE(app->screens().isLoaded(store::window::lists));
    ASSERT_TRUE(app->screens().isLoaded(store::window::historyEntry));
    EXPECT_EQ(state().historyEntry[hf::subject], c.subjectNow);
    if (!c.copy) {
      EXPECT_EQ(state().currentHistoryNo, c.nowAt);
    }
  }
}

TEST_F(HistoryOverview, NothingChosenCloseAndTheElapsedTime) {
  writeShared({});
  addHistories(2);
  start({{cl::elapsedTimeDisplay, "1"}});
  ListScreen& list = switchToOverview();
  EXPECT_TRUE(list.Label16.visible);
  EXPECT_EQ(list.Label16.caption, " 0s");
  EXPECT_EQ(list.Label16.foreColor, 0xFFFFFF);

  // A filter that matched nothing leaves only the heading row: nothing to decide or copy.
  run([&](ListScreen&) { state().historyIndex.at(1, 4) = "工場A"; });
  grid().click(1, 4);
  run([&](ListScreen&) { state().historyIndex.at(1, 4) = "工場B"; });
  list.Command74.click();
  ASSERT_EQ(grid().rows(), 1);
  for (screen::CommandButton* b : {&list.Command72, &list.Command63}) {
    messages.expect("保全履歴管理確認", " データが正く設定されてません。　　　　");
    b->click();
    EXPECT_TRUE(app->screens().isLoaded(store::window::lists));
  }

  list.Command73.click();
  EXPECT_FALSE(list.Picture41.visible);
  EXPECT_TRUE(list.Picture3.visible);
  EXPECT_TRUE(list.Picture4.visible);
  EXPECT_TRUE(list.Picture27.visible);
  EXPECT_EQ(list.f8Grid1.textMatrix(2, hf::subject), "件名2");  // the page below as it was
}

}  // namespace
}  // namespace lists::testing
