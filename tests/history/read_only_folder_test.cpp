// A data folder this PC may only read (a share that gives it read rights only): the history
// screen opens without a box and shows its page, the day's upkeep of the ledger index made in memory, and a
// registration is refused, telling the folder as one this PC may not write, nothing changed.
#include <gtest/gtest.h>

#include <string>

#include "history_fixture.h"
#include "platform/files.h"
#include "store/messages.h"
#include "support/read_only_folder.h"

namespace history::testing {
namespace {

using ReadOnlyFolder = HistoryScreenTest;

TEST_F(ReadOnlyFolder, TheHistoryScreenShowsItsPageAndARegistrationIsToldTheFolderIsReadOnly) {
  const struct {
    const char* what;
    bool periodSwitchOn;  // else the opening would store the default switch
    bool indexRebuiltToday;
  } cases[] = {
      {"the first opening of the day", true, false},
      {"later in the day", true, true},
      {"no period switch stored", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({{sh::lastIndexRebuildDate, c.indexRebuiltToday ? "2026/04/07" : "2026/04/06"},
                 {sh::excelPeriodByOccurrence, c.periodSwitchOn ? "1" : "0"}});
    addHistories(5);
    addLedger("M-100");
    const std::string readOnly = store::msg::dataFolderReadOnly(dataFolder);
    const auto bytes = [&] {
      std::string all;
      for (const std::string& name : platform::listFolder(dataFolder, "*"))
        all += name + '\n' + platform::readWholeFile(dataFolder + name);
      for (const std::string& name : platform::listSubFolders(dataFolder)) all += name + '\n';
      return all;
    };
    const std::string before = bytes();
    testsupport::runWhereFolderIsReadOnly(dataFolder, programFolder, [&] {
      start();
      // An opening that would only store the default period square opens without a box.
      // As the menu opens it: the shared settings reloaded, which point at the data folder.
      HistoryEntryScreen& f =
          open(81, 3, 0, [&](store::ProgramState&) { store::loadSharedSettingsWithRetry(app->context()); });
      EXPECT_EQ(state().currentHistoryNo, 3);
      EXPECT_EQ(state().historyEntry[hf::subject], "件名3");
      EXPECT_EQ(f.Label5.caption, " P-3");
      f.Command21.click();
      run([&](HistoryEntryScreen&) {
        store::HistoryEntry& e = state().historyEntry;
        e[hf::subject] = "油漏れ修理";
        e[hf::machineNo] = "M-100";
        e[hf::workItem] = "故障修理";
        e[hf::occurrenceDate] = "2026/04/07";
        e[hf::personInCharge] = "山田太郎";
        state().modifiedFlag = 1;
      });
      messages.expect(std::string(store::title::notice), readOnly, screen::vbOK);
      f.Command5.click();
      EXPECT_EQ(f.Label6.caption, "新 規") << "the page stays as typed";
      EXPECT_EQ(state().historyEntry[hf::subject], "油漏れ修理");
      app.reset();
    });
    EXPECT_TRUE(bytes() == before) << "nothing in the data folder changed";
  }
}

// With a record file missing on the folder this PC may only read (where none can be made), the
// history screen's opening tells it once, as missing (never as a file that is there and cannot be
// written), and shows its page; with neither there, one box for the opening, not one per file.
TEST_F(ReadOnlyFolder, TheHistoryScreensOpeningTellsAMissingRecordFileOnceAsMissing) {
  const struct {
    const char* what;
    bool histories;
  } cases[] = {{"no ledger file", true}, {"neither record file", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    freshCaseFolder();
    writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}, {sh::excelPeriodByOccurrence, "1"}});
    if (c.histories) addHistories(3);
    testsupport::runWhereFolderIsReadOnly(dataFolder, programFolder, [&] {
      start();
      messages.expect(std::string(store::title::confirm), c.histories
                                                              ? store::msg::missingLedgerFileMessage(ledgerPath())
                                                              : store::msg::missingHistoryFileMessage(historyPath()));
      HistoryEntryScreen& f =
          open(81, 2, 0, [&](store::ProgramState&) { store::loadSharedSettingsWithRetry(app->context()); });
      messages.finish();
      EXPECT_FALSE(app->screens().programEnded());
      if (c.histories) {
        EXPECT_EQ(f.Label5.caption, " P-2");
      }
      app.reset();
    });
  }
}

}  // namespace
}  // namespace history::testing
