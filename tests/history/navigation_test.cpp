// Paging through the history: the ring over the records and the new page, the new page button,
// a read that fails, and the two clears of the date and time groups.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "registration_fixture.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/shared_messages.h"

namespace history::testing {
namespace {

using Navigation = RegistrationTest;

// One walk through the pages, always in one direction. Because the new page counts as records + 1,
// an empty history has the single page 1.
struct RingCase {
  int records;
  long long from;                // the page shown first (records + 1: the new page)
  bool next;                     // "次 項", else "前 項"
  std::vector<long long> pages;  // the pages after each press; records + 1 is the new page
};

// The ring has one stop more than there are records. From 29 of 30, next gives 30, 31 (the new
// page), 1, 2; from 2, previous gives 1, 31, 30, 29. Without records both buttons stay on page 1.
TEST_F(Navigation, NextAndPreviousGoRoundTheRecordsAndTheNewPage) {
  const RingCase cases[] = {
      {0, 1, true, {1, 1}},     {0, 1, false, {1, 1}},          {1, 1, true, {2, 1, 2}},
      {1, 1, false, {2, 1, 2}}, {30, 29, true, {30, 31, 1, 2}}, {30, 2, false, {1, 31, 30, 29}},
  };
  int run = 0;
  for (const RingCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.records) + (c.next ? " records, next" : " records, previous"));
    // Folder, shared data and records have to be in place before start(), so that the program
    // comes up on the data of this case alone.
    dataFolder = root.path() + "data" + std::to_string(++run) + "/";
    platform::makeFolder(dataFolder);
    writeShared({});
    addHistories(c.records);
    start();
    // Mode 81 shows the stored record asked for. A start beyond the last record means the new
    // page, which is opened with mode 0 and no record number.
    HistoryEntryScreen& f = c.from > c.records ? open(0) : open(81, c.from);
    for (long long page : c.pages) {
      (c.next ? f.Command1 : f.Command2).click();
      const bool newPage = page == c.records + 1;
      EXPECT_EQ(state().currentHistoryNo, page);
      EXPECT_EQ(f.Label6.caption, newPage ? "新 規" : "訂 正");
      EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(page));
      EXPECT_EQ(f.Label4.caption, std::to_string(c.records) + "件");
      // Subject and number label carry the record number, so a page whose caption moved on while
      // its content did not would be noticed.
      EXPECT_EQ(f.sf5grid6.textMatrix(0, 0), newPage ? "" : "件名" + std::to_string(page));
      EXPECT_EQ(f.Label38.caption, newPage ? "" : "R-" + std::to_string(page));
    }
    app.reset();
  }
}

// Every way off the page asks before unregistered edits go: はい stays to register them,
// いいえ drops them and moves on.
TEST_F(Navigation, LeavingAnEditedPageAsksAndYesKeepsTheEdits) {
  // The button is kept by name because the screen, and with it the control, is opened anew for
  // each case.
  struct LeaveCase {
    const char* button;
    int answer;
  };
  const LeaveCase cases[] = {{"Command1", screen::vbYes}, {"Command1", screen::vbNo}, {"Command2", screen::vbYes},
                             {"Command2", screen::vbNo},  {"Command21", screen::vbYes}, {"Command21", screen::vbNo}};
  writeShared({});
  addHistories(30);
  start();
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.answer == screen::vbYes ? " はい" : " いいえ"));
    HistoryEntryScreen& f = open(82, 12);  // a copy of record 12 as a new page
    // Command78 shows while the page is an unregistered copy. It has to be visible here, or its
    // disappearance after いいえ would prove nothing.
    ASSERT_TRUE(f.Command78.visible);
    run([&](HistoryEntryScreen&) {
      state().historyEntry[hf::subject] = "書きかけ";
      state().modifiedFlag = 1;
    });
    messages.expect("登録確認", store::msg::unsavedChangesQuestion(), c.answer);
    f.findControl(c.button)->click();
    if (c.answer == screen::vbYes) {
      // The copy is the new page behind 30 records, hence 31.
      EXPECT_EQ(state().currentHistoryNo, 31);
      EXPECT_EQ(state().historyEntry[hf::subject], "書きかけ");
      EXPECT_EQ(state().modifiedFlag, 1);
      EXPECT_TRUE(f.Command78.visible);
    } else {
      // From page 31, next wraps to record 1 and previous goes to record 30, while Command21 gives
      // an empty new page.
      EXPECT_EQ(state().historyEntry[hf::subject], std::string(c.button) == "Command1" ? "件名1" : c.button == std::string("Command2") ? "件名30" : "");
      EXPECT_EQ(state().modifiedFlag, 0);
      EXPECT_EQ(state().recordCopiedFlag, 0);
      EXPECT_FALSE(f.Command78.visible);
    }
    EXPECT_EQ(storedCount(), 30) << "nothing stored";
    // The next case must open its copy afresh and not find the edits or flags of this one.
    app->screens().unload("form5");
  }
}

TEST_F(Navigation, TheNewPageButtonNumbersFromTheCountItFinds) {
  writeShared({});
  addHistories(30);
  start();
  HistoryEntryScreen& f = open(81, 12);
  addHistories(2);  // another PC stores two records meanwhile
  f.Command21.click();
  EXPECT_EQ(f.Label6.caption, "新 規");
  // The page was opened with 30 records, so a remembered count would give 31. Counting again at
  // the press finds 32 and gives 33.
  EXPECT_EQ(f.Label5.caption, " P-33");
  EXPECT_EQ(f.Label4.caption, "32件");
  EXPECT_EQ(state().historyEntry[hf::subject], "");
}

TEST_F(Navigation, AReadThatFailsKeepsThePageItsEntryAndItsMark) {
  writeShared({});
  addHistories(5);
  start();
  HistoryEntryScreen& f = open(81, 3);
  run([&](HistoryEntryScreen&) {
    state().historyEntry[hf::subject] = "訂正中の件名";
    state().modifiedFlag = 1;
  });
  messages.expect("登録確認", store::msg::unsavedChangesQuestion(), screen::vbNo);
  messages.expect(std::string(store::title::notice), store::msg::readFailed("", store::fileName::history));
  // The fault is set only now, after the page was opened, so that the first read it hits belongs
  // to the press. It is cleared before the checks to keep it from reaching later reads.
  platform::testing::failNth(platform::testing::FaultOp::Read, 1, EIO);
  f.Command1.click();
  platform::testing::clearFaults();
  // The user answered いいえ, but the edits may go only once the other page has been read. Dropping
  // them earlier would leave the user with neither page.
  EXPECT_EQ(state().currentHistoryNo, 3);
  EXPECT_EQ(f.Label5.caption, " P-3");
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(state().historyEntry[hf::subject], "訂正中の件名");
  EXPECT_EQ(state().modifiedFlag, 1);
}

struct ClearCase {
  bool workButton;  // Command23, else Command24
  int answer;
};

TEST_F(Navigation, TheDateClearsAskFirstAndNoKeepsEveryField) {
  const ClearCase cases[] = {
      {true, screen::vbNo}, {true, screen::vbYes}, {false, screen::vbNo}, {false, screen::vbYes}};
  writeShared({});
  addHistory({{hf::subject, "件名"},
              {hf::workStartDate, "2026/03/01"},
              {hf::workTime, "02:00"},
              {hf::occurrenceDate, "2026/03/01"},
              {hf::stopMinutes, "90"}});
  start();
  for (const ClearCase& c : cases) {
    SCOPED_TRACE(std::string(c.workButton ? "work" : "occurrence") +
                 (c.answer == screen::vbYes ? " yes" : " no"));
    // Opening record 1 again brings the stored values back, so a case starts with filled fields
    // even after one that cleared them.
    HistoryEntryScreen& f = open(81, 1);
    messages.expect("登録確認",
                    c.workButton ? "作業年月日・作業時間を消去しますか？"
                                 : "発生年月日・時間関係を全て消去しますか。？　",
                    c.answer);
    (c.workButton ? f.Command23 : f.Command24).click();
    const store::HistoryEntry& e = state().historyEntry;
    const bool cleared = c.answer == screen::vbYes;
    // Each comparison works both ways: the group that was cleared must be empty, and the other
    // group, or both after いいえ, must still have its values.
    EXPECT_EQ(e[hf::workStartDate].empty(), cleared && c.workButton);
    EXPECT_EQ(e[hf::workTime].empty(), cleared && c.workButton);
    EXPECT_EQ(e[hf::occurrenceDate].empty(), cleared && !c.workButton);
    EXPECT_EQ(f.sf5grid4.textMatrix(0, 1).empty(), cleared && !c.workButton);
    EXPECT_EQ(state().modifiedFlag, 0);
  }
}

}  // namespace
}  // namespace history::testing
