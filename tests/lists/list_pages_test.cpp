// Pages of both lists: the page labels, next and previous with their wrap-around, the blank page
// after a full last page, and where the list starts when it is opened again.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "platform/files.h"
#include "store/history_record.h"

namespace lists::testing {
namespace {

class ListPages : public ListScreenTest {
 protected:
  void startWith(int historyRecords, int ledgerRecords) {
    writeShared({});
    addHistories(historyRecords);
    addLedgers(ledgerRecords);
    start();
  }
  // The record number shown in row 1, or "" for a blank first row.
  std::string firstRow() { return cell(1, 0); }
};

std::string number(long long n) {
  return " " + std::to_string(n);
}

TEST(PageSteps, NextWrapsAfterTheLastPageAndPreviousWrapsToIt) {
  struct Case {
    long long count, page;
    PageStep next, previous;
  } cases[] = {
      {0, 1, {1, 0}, {1, 0}},    {24, 1, {2, 24}, {1, 0}},   {24, 2, {1, 0}, {1, 0}},
      {25, 1, {2, 24}, {2, 24}}, {48, 1, {2, 24}, {3, 48}},  {48, 3, {1, 0}, {2, 24}},
      {100, 5, {1, 0}, {4, 72}}, {100, 1, {2, 24}, {5, 96}}, {47, 2, {1, 0}, {1, 0}},
  };
  for (const Case& c : cases) {
    const PageStep n = nextPage(c.page, c.count), p = previousPage(c.page, c.count);
    EXPECT_EQ(n.pageNo, c.next.pageNo) << c.count << " records, page " << c.page;
    EXPECT_EQ(n.cursor, c.next.cursor) << c.count << " records, page " << c.page;
    EXPECT_EQ(p.pageNo, c.previous.pageNo) << c.count << " records, page " << c.page;
    EXPECT_EQ(p.cursor, c.previous.cursor) << c.count << " records, page " << c.page;
  }
}

TEST(PageSteps, AReturnPositionIsTheFirstRecordOfTheChosenRecordsPage) {
  const std::pair<long long, long long> cases[] = {{1, 1},   {24, 1},      {25, 25},     {47, 25}, {48, 25},
                                                   {49, 49}, {1200, 1177}, {1201, 1201}, {0, 0}};
  for (const auto& [record, start] : cases) EXPECT_EQ(pageStartOf(record), start) << record;
}

// Both lists, each count: the labels at opening, then next until it wraps, then previous from
// page 1. Every page shows record (page - 1) * 24 + 1 in row 1 while there is one.
TEST_F(ListPages, LabelsAndWrapOfBothListsOn0_24_48And100Records) {
  struct Case {
    int count;
    std::string maxLabel;
    std::vector<long long> nextPages;  // pages the next button shows, ending with the wrap to 1
    long long previousFromFirst;
  } cases[] = {
      {0, "Max P 1", {1}, 1},
      {24, "Max P 2", {2, 1}, 1},
      {48, "Max P 3", {2, 3, 1}, 3},
      {100, "Max P 5", {2, 3, 4, 5, 1}, 5},
  };
  for (const Case& c : cases)
    for (int mode : {kHistoryMode, kLedgerMode}) {
      SCOPED_TRACE("records " + std::to_string(c.count) + ", mode " + std::to_string(mode));
      std::filesystem::remove(historyPath());
      std::filesystem::remove(ledgerPath());
      startWith(c.count, c.count);
      ListScreen& list = open(mode);
      EXPECT_EQ(list.Label1.caption, " P  1");
      EXPECT_EQ(list.Label3.caption, "総数 " + number(c.count));
      EXPECT_EQ(list.Label4.caption, c.maxLabel);
      EXPECT_EQ(firstRow(), c.count > 0 ? " 1" : "");
      EXPECT_EQ(cell(24, 0), c.count >= 24 ? " 24" : "");

      auto& next = mode == kHistoryMode ? list.Command1 : list.Command9;
      auto& previous = mode == kHistoryMode ? list.Command2 : list.Command10;
      for (long long page : c.nextPages) {
        next.click();
        EXPECT_EQ(list.listPageNo, page);
        EXPECT_EQ(list.Label1.caption, " P " + number(page));
        const long long first = (page - 1) * 24 + 1;
        EXPECT_EQ(firstRow(), first <= c.count ? number(first) : "") << "page " << page;
      }
      previous.click();
      EXPECT_EQ(list.listPageNo, c.previousFromFirst);
      EXPECT_EQ(list.Label1.caption, " P " + number(c.previousFromFirst));
      EXPECT_EQ(list.Label4.caption, c.maxLabel);
    }
}

TEST_F(ListPages, APartPageShowsItsRecordsAndBlankRowsBelow) {
  startWith(25, 0);
  ListScreen& list = open(kHistoryMode);
  list.Command1.click();
  EXPECT_EQ(firstRow(), " 25");
  EXPECT_EQ(cell(1, hf::subject), "件名25");
  for (int r = 2; r <= 24; ++r) {
    EXPECT_EQ(cell(r, 0), "") << r;
    EXPECT_EQ(cell(r, hf::subject), "") << r;
  }
  EXPECT_EQ(list.rowRecordNos[25], 25);
}

TEST_F(ListPages, AReturnPositionStartsTheFirstPageAndIsUsedOnce) {
  startWith(100, 100);
  for (int mode : {kHistoryMode, kLedgerMode}) {
    SCOPED_TRACE(mode);
    ListScreen& list = open(mode, 0, 0, [&](store::ProgramState& s) {
      (mode == kHistoryMode ? s.listReturnPos : s.ledgerListReturnPos) = 30;
    });
    EXPECT_EQ(firstRow(), " 30");
    EXPECT_EQ(cell(24, 0), " 53");
    EXPECT_EQ(list.Label1.caption, " P  2");
    EXPECT_EQ(state().listReturnPos, 0);
    EXPECT_EQ(state().ledgerListReturnPos, 0);
    (mode == kHistoryMode ? list.Command1 : list.Command9).click();
    EXPECT_EQ(list.Label1.caption, " P  3");
    EXPECT_EQ(firstRow(), " 49");
  }
}

// A decide stores the page start of the chosen record for its own list; the next opening of
// that list shows the page, and the other list opens at page 1.
TEST_F(ListPages, TheReturnPositionAfterADecideServesOnlyItsOwnList) {
  startWith(60, 60);
  open(kLedgerMode, 0, 0,
       [](store::ProgramState& s) { s.ledgerListReturnPos = static_cast<int>(pageStartOf(47)); });
  EXPECT_EQ(screen().Label1.caption, " P  2");
  EXPECT_EQ(firstRow(), " 25");

  state().ledgerListReturnPos = static_cast<int>(pageStartOf(50));
  ListScreen& history = open(kHistoryMode);
  EXPECT_EQ(history.Label1.caption, " P  1");
  EXPECT_EQ(firstRow(), " 1");

  open(kQuoteMode);
  EXPECT_EQ(screen().Label1.caption, " P  3");
  EXPECT_EQ(firstRow(), " 49");
}

// The history list opens on its page alone: the index the overview shows is made when the
// overview opens, for the history as it is then, and kept while it stands, also across a return.
TEST_F(ListPages, TheHistoryListReadsItsPageAloneAndTheOverviewTheHistoryAsItIsNow) {
  constexpr std::uint64_t kRecord = store::HistoryRecord::kLength;
  startWith(30, 0);
  std::uint64_t before = platform::testing::recordBytesRead();
  open(kHistoryMode);
  EXPECT_EQ(firstRow(), " 1");
  EXPECT_LE(platform::testing::recordBytesRead() - before, 24 * kRecord) << "the page's records";
  EXPECT_FALSE(state().historyIndexProof.known());

  screen().Command62.click();
  EXPECT_EQ(screen().f5Grid9.rows(), 31);
  EXPECT_EQ(screen().f5Grid9.textMatrix(30, 2), "件名30");
  screen().Command73.click();

  addHistories(31);  // records 31..61 are new
  open(kHistoryMode, 0, 0, [](store::ProgramState& s) { s.listReturnPos = 25; });
  EXPECT_EQ(firstRow(), " 25");
  screen().Command62.click();
  EXPECT_EQ(screen().f5Grid9.rows(), 62);
  EXPECT_EQ(screen().f5Grid9.textMatrix(31, 2), "件名1");
  EXPECT_EQ(screen().f5Grid9.textMatrix(61, 2), "件名31");
  screen().Command73.click();

  // Standing rows are kept: the overview opened again reads no record.
  open(kHistoryMode, 0, 0, [](store::ProgramState& s) { s.listReturnPos = 25; });
  before = platform::testing::recordBytesRead();
  screen().Command62.click();
  EXPECT_EQ(platform::testing::recordBytesRead() - before, 0u);
  EXPECT_EQ(screen().f5Grid9.textMatrix(61, 2), "件名31");
}

}  // namespace
}  // namespace lists::testing
