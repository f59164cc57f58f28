// The history screen's load: the page it opens for each opener, the once-a-day rebuild of the
// ledger index, the period labels and the button switches of the settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "history_fixture.h"
#include "store/messages.h"
#include "support/file_times.h"
#include "support/record_bytes.h"
#include "support/share_client.h"

namespace history::testing {
namespace {

using OpenModes = HistoryScreenTest;

// One opening: what the opener leaves in the state (mode, record asked for, reopen flag), the
// setting and file size it meets, and the page that has to come up.
struct PageCase {
  const char* what;
  int callerMode;
  long long requested;
  int reopenFlag;
  bool initialModeNew;
  int historyRecords;
  long long expectedNo;  // 0: a new page
  bool cleared;          // a new page is also emptied
};

// A number is taken when it lies from 1 to the record count. With 25 records, 7 opens record 7,
// while 0, 26 and -3 open new page 26. Modes 0 and 7 ignore the number asked for and go to the
// last record, unless the initial mode setting asks for a new page. The new pages of mode 85 keep
// what was being entered; the others are emptied.
TEST_F(OpenModes, EachOpenerGetsItsPageAndARecordNumberOutsideTheFileOpensANewPage) {
  const PageCase cases[] = {
      {"menu, no record yet", 0, 0, 0, false, 0, 0, true},
      {"menu, last record", 0, 0, 0, false, 25, 25, false},
      {"menu, initial mode new", 0, 0, 0, true, 25, 0, true},
      {"unknown code like the menu", 7, 3, 0, false, 25, 25, false},
      {"correction", 81, 7, 0, false, 25, 7, false},
      {"correction of record 0", 81, 0, 0, false, 25, 0, true},
      {"correction past the end", 81, 26, 0, false, 25, 0, true},
      {"correction of a negative number", 81, -3, 0, false, 25, 0, true},
      {"back from the history list to a record", 84, 12, 0, false, 25, 12, false},
      {"back from the history list to a new page", 84, 12, 1, false, 25, 0, true},
      {"back from the history list, record past the end", 84, 40, 0, false, 25, 0, true},
      {"back from the ledger list to a record", 85, 3, 0, false, 25, 3, false},
      {"back from the ledger list to a new page", 85, 3, 1, false, 25, 0, false},
      {"back from the ledger list, record 0", 85, 0, 0, false, 25, 0, false},
      {"quote an equipment on a stored record", 51, 5, 0, false, 25, 5, false},
      {"copy past the end", 82, 30, 0, false, 25, 0, true},
  };
  int run = 0;
  for (const PageCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Records are appended, so in a shared folder the 25 of one case would add to those of the
    // next and shift each expected number.
    dataFolder = root.path() + "data" + std::to_string(++run) + "/";  // a data folder of its own
    platform::makeFolder(dataFolder);
    writeShared({{sh::entryScreenInitialMode, c.initialModeNew ? "1" : "0"}});
    addHistories(c.historyRecords);
    start();
    const auto& typed = "入力中の件名";
    // The text is put into the state before the screen loads. A stored record or an emptied page
    // has to replace it, and a page that goes on being entered has to show it.
    HistoryEntryScreen& f = open(c.callerMode, c.requested, c.reopenFlag,
                                 [&](store::ProgramState& s) { s.historyEntry[hf::subject] = typed; });
    // A new page takes the number after the last record: 26 after 25 records, 1 in an empty file.
    const long long no = c.expectedNo ? c.expectedNo : c.historyRecords + 1;
    EXPECT_EQ(state().currentHistoryNo, no);
    EXPECT_EQ(f.Label6.caption, c.expectedNo ? "訂 正" : "新 規");
    EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(no));
    EXPECT_EQ(f.Label4.caption, std::to_string(c.historyRecords) + "件");
    // Three outcomes: the stored record's own subject, such as 件名7, an empty one on a cleared
    // page, or the text typed before the opening.
    const std::string subject =
        c.expectedNo ? "件名" + std::to_string(c.expectedNo) : (c.cleared ? "" : std::string(typed));
    EXPECT_EQ(f.sf5grid6.textMatrix(0, 0), subject);
    EXPECT_EQ(state().historyEntry[hf::subject], subject);
    EXPECT_EQ(f.Label38.caption, c.expectedNo ? "R-" + std::to_string(c.expectedNo) : "");
    // The opening uses the caller's mode up; left standing, it would be taken for the mode of an
    // edit, since the cell editors keep their codes in the same field.
    EXPECT_EQ(state().callerMode, 0);
    EXPECT_FALSE(f.Command78.visible);
    EXPECT_EQ(state().recordCopiedFlag, 0);
    // A new page has its number before it has a record, so the file keeps exactly the length of
    // its stored records.
    EXPECT_EQ(platform::fileSize(historyPath()),
              static_cast<long long>(c.historyRecords * store::HistoryRecord::kLength))
        << "opening never writes a record";
    // Ends this case's run before the next one changes dataFolder.
    app.reset();
  }
}

// Mode 82 loads the source record, then turns it into a new page: what identifies the job stays,
// and what belongs to that one occurrence is emptied.
TEST_F(OpenModes, CopyAsNewKeepsTheSourceWithoutItsDatesTimesAndResults) {
  writeShared({});
  // Six records first, so the filled one becomes number 7, the number the copy asks for.
  addHistories(6);
  addHistory({{hf::subject, "件名7"},
              {hf::reportNo, "R-7"},
              {hf::machineNo, "M-7"},
              {hf::workItem, "故障修理"},
              {hf::occurrenceDate, "2026/03/01"},
              {hf::occurrenceTime, "08:15"},
              {hf::completionDate, "2026/03/02"},
              {hf::workStartDate, "2026/03/01"},
              {hf::workEndTime, "17:00"},
              {hf::workerCount, "3"},
              {hf::labourCost, "12000"},
              {hf::mtbfHours, "120"},
              {hf::opportunityLossAmount, "50000"}});
  addHistories(23);  // 30 in all
  start();
  HistoryEntryScreen& f = open(82, 7);
  const store::HistoryEntry& e = state().historyEntry;
  // The copy is numbered after the last record, 30 + 1, and not after its source.
  EXPECT_EQ(state().currentHistoryNo, 31);
  EXPECT_EQ(f.Label6.caption, "新 規");
  EXPECT_EQ(f.Label5.caption, " P-31");
  // The source holds 3 workers; the copy goes back to 1 instead of being emptied like the dates.
  EXPECT_EQ(e[hf::workerCount], "1");
  EXPECT_EQ(f.sf5Grid7.textMatrix(0, 1), "1");
  for (int k : {hf::occurrenceDate, hf::occurrenceTime, hf::completionDate, hf::workStartDate,
                hf::workEndTime, hf::labourCost})
    EXPECT_EQ(e[k], "") << k;
  EXPECT_EQ(f.sf5grid4.textMatrix(0, 1), "");
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(3, 1), "");
  EXPECT_EQ(f.sf5grid5.textMatrix(0, 1), "  ") << "survey results become two blanks";
  EXPECT_EQ(f.MSFlexGrid2.textMatrix(1, 1), "") << "the loss amount prints nothing for blanks";
  EXPECT_EQ(e[hf::subject], "件名7");
  EXPECT_EQ(e[hf::reportNo], "R-7");
  EXPECT_EQ(f.Label38.caption, "R-7");
  // The source's report number is kept beside the record's own field, and the flag marks the page
  // as a copy.
  EXPECT_EQ(state().copiedReportNo, "R-7");
  EXPECT_EQ(state().recordCopiedFlag, 1);
  EXPECT_TRUE(f.Command78.visible);
  // Emptying the fields does not count as a change made by the user.
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(state().callerMode, 0);
}

// Mode 51 comes back from the ledger list. The reopen flag tells whether a new page or a stored
// record was left, and currentLedgerNo which machine was chosen, with 0 for none.
TEST_F(OpenModes, QuotingAnEquipmentReplacesTheMachineOfThePageBeingEntered) {
  writeShared({});
  addHistories(4);
  addLedger("L-001");
  addLedger("L-002", {{lf::factoryName, "第二工場"}, {lf::machineName, "旋盤"}});
  start();
  // Left a new page for the ledger list and chose ledger record 2.
  HistoryEntryScreen& f = open(51, 2, 1, [](store::ProgramState& s) {
    // The page being entered lives in the state alone: a subject that has to survive and a machine
    // number that has to be replaced.
    s.historyEntry = {};
    s.historyEntry[hf::subject] = "入力中";
    s.historyEntry[hf::machineNo] = "OLD";
    s.currentLedgerNo = 2;
  });
  EXPECT_EQ(f.Label6.caption, "新 規");
  // Four records are stored, so the new page is number 5. The 2 passed to open does not bring up
  // stored record 2.
  EXPECT_EQ(state().currentHistoryNo, 5);
  EXPECT_EQ(state().historyEntry[hf::subject], "入力中");
  EXPECT_EQ(state().historyEntry[hf::machineNo], "L-002");
  // The ledger record fills the machine grid too: row 1 the machine number, row 2 the factory, row
  // 5 the machine name.
  EXPECT_EQ(f.SF5grid1.textMatrix(1, 1), "L-002");
  EXPECT_EQ(f.SF5grid1.textMatrix(2, 1), "第二工場");
  EXPECT_EQ(f.SF5grid1.textMatrix(5, 1), "旋盤");
  // The quote changed the page, so it counts as modified; the return below without a choice leaves
  // the flag at 0.
  EXPECT_EQ(state().modifiedFlag, 1);
  EXPECT_EQ(f.Command19.backColor, kFound) << "the quoted machine is in the ledger";

  // Left stored record 3 and chose nothing: the record comes back unchanged.
  open(51, 3, 0, [](store::ProgramState& s) { s.currentLedgerNo = 0; });
  EXPECT_EQ(screen().Label6.caption, "訂 正");
  EXPECT_EQ(state().historyEntry[hf::machineNo], "M-3");
  EXPECT_EQ(state().modifiedFlag, 0);
  EXPECT_EQ(screen().SF5Grid3.height, 5390);
}

// The day's rebuild walks the ledger only when it changed since the stored index was made; else
// the index stays byte for byte as the program saved it (what a rebuild would write) and only the
// date is stored. A record changed from outside with its times put back is a change all the same.
TEST_F(OpenModes, TheLedgerIndexIsRebuiltOnceADayWhenTheLedgerChangedAndTheDateStoredOnlyAfterIt) {
  // Forty records set the two bounds used below well apart: a walk reads at least 40 record
  // lengths, an opening without one fewer than 5.
  constexpr long long kRecords = 40;
  writeShared({});
  for (long long k = 1; k <= kRecords; ++k) addLedger("L-" + std::to_string(k));
  start();
  open(0);  // no date yet: built and saved
  // The reference for the cases without a walk, which have to leave the index file equal to it in
  // every byte.
  const std::string saved = platform::readWholeFile(indexPath());
  ASSERT_EQ(rawSharedEntry(sh::lastIndexRebuildDate), "2026/04/07");
  // Writes 8 bytes over 8 bytes and then puts the old modification time back, so neither the
  // file's length nor that time gives the change away.
  const auto changeFromOutside = [&] {
    // Read before the rewrite, which would otherwise replace the time to be put back.
    const std::int64_t modified = platform::fileStamp(ledgerPath()).modifiedNs;
    testsupport::rewriteRecord(ledgerPath(), store::LedgerRecord::kLength, 3, [](std::string& r) {
      r.replace(store::LedgerRecord::fieldOffset(lf::factoryName), 8, "OUTSIDE ");
    });
    testsupport::setModifiedNs(ledgerPath(), modified);
  };
  // A stored date other than today's, be it earlier, later, empty or no date at all, leads to the
  // day's check. Whether the ledger is then walked depends on its having changed. The changed case
  // stands last because it makes the index differ from the saved one.
  const struct {
    const char* stored;
    bool changed;
    bool walked;
  } cases[] = {{"2026/04/07", false, false}, {"2026/04/09", false, false}, {"2026/04/06", false, false},
               {"", false, false},           {"昨日", false, false},       {"2026/13/45", false, false},
               {"2026/04/06", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + (c.changed ? ", the ledger changed from outside" : ""));
    if (c.changed) changeFromOutside();
    writeShared({{sh::lastIndexRebuildDate, c.stored}});
    start();  // the settings as the menu read them at its start
    // The counter runs on through the whole process, so the difference of two readings is what
    // this one opening read.
    const std::uint64_t read = platform::testing::recordBytesRead();
    open(0);
    const std::uint64_t ledgerRead = platform::testing::recordBytesRead() - read;
    const bool today = std::string(c.stored) == "2026/04/07";
    EXPECT_EQ(rawSharedEntry(sh::lastIndexRebuildDate), today ? c.stored : "2026/04/07");
    if (c.walked) {
      EXPECT_GE(ledgerRead, kRecords * store::LedgerRecord::kLength) << "the ledger walked";
      // Reading the ledger is not enough: the text written from outside has to have reached the
      // saved index.
      EXPECT_NE(platform::readWholeFile(indexPath()).find("OUTSIDE"), std::string::npos);
    } else {
      // Below five records there is still room for the few an opening may read for its own page.
      EXPECT_LT(ledgerRead, 5 * store::LedgerRecord::kLength) << "no walk of the ledger";
      EXPECT_TRUE(platform::readWholeFile(indexPath()) == saved) << "the index as the program saved it";
    }
  }
}

// The opening reads what its first paint shows of the ledger: its page's machine (one page of the
// key file and the record), not the ledger index, whose size follows the ledger. Its first opening
// on a folder makes the key file from the index it reads.
TEST_F(OpenModes, TheOpeningReadsItsPagesMachineAndNotTheWholeLedgerIndex) {
  // Enough machines to push the index past 100,000 bytes. Read in pieces of 256 that is over 390
  // reads, far beyond the limit of 100 checked below, so reading it whole could not go unnoticed.
  constexpr int kMachines = 2500;
  // The date of the test's day, so no daily rebuild adds its reads to those counted.
  writeShared({{sh::lastIndexRebuildDate, "2026/04/07"}});
  for (int k = 1; k <= kMachines; ++k) {
    store::LedgerRecord r;
    r.setField(lf::machineNo, "L-" + std::to_string(k));
    r.setField(lf::factoryName, "第一工場");
    // Machines with an even number get a planned calendar item: L-1200 has one and L-7 has none,
    // which gives the planned button its two colours.
    if (k % 2 == 0) r.setCalendarWorkItem(1, "定期点検");
    addLedgerRecord(r);
  }
  const struct {
    const char* machineNo;
    screen::Color found, planned;
  } pages[] = {{"L-1200", kFound, kFound}, {"L-7", kFound, kButton}, {"NOT-IN-LEDGER", kButton, kButton}};
  // The records are numbered in the order of the pages, so ++n in the loop below opens the record
  // of the page being checked.
  for (const auto& p : pages) addHistory({{hf::machineNo, p.machineNo}});
  start();
  open(81, 1);  // the index made and saved, and the key file from it
  // The read limit below means something only while the index is this large, so the test stops
  // here if it is not.
  ASSERT_GT(platform::fileSize(indexPath()), 100000);
  const testsupport::ReadInPieces small(256);  // the index file read whole: some 400 reads more
  long long n = 0;
  for (const auto& p : pages) {
    SCOPED_TRACE(p.machineNo);
    // A new run, so no index rows left in memory by the opening before can stand in for reads.
    start();
    const std::uint64_t recordBytes = platform::testing::recordBytesRead();
    HistoryEntryScreen* f = nullptr;
    const long reads = testsupport::readsBy([&] { f = &open(81, ++n); });
    EXPECT_EQ(f->Command19.backColor, p.found);
    EXPECT_EQ(f->Command60.backColor, p.planned);
    EXPECT_LT(reads, 100) << "the settings, the item lists, the proof and a page of the key file";
    // One history record and one ledger record at most; the machine missing from the ledger may
    // cost less.
    EXPECT_LE(platform::testing::recordBytesRead() - recordBytes,
              store::HistoryRecord::kLength + store::LedgerRecord::kLength)
        << "the page's record and its machine's";
  }
}

// The date is stored after the index has been saved. In the other order a failed save would count
// as done and the index would stay old until the next day.
TEST_F(OpenModes, AFailedIndexSaveLeavesTheDateSoTheNextOpenTriesAgain) {
  writeShared({{sh::lastIndexRebuildDate, "2026/04/06"}});
  addLedger("L-001");
  platform::makeFolder(indexPath());  // a folder where the index file belongs: it cannot be written
  start();
  open(0);
  // The save failed, so the date is still that of the day before.
  EXPECT_EQ(rawSharedEntry(sh::lastIndexRebuildDate), "2026/04/06");
  EXPECT_EQ(state().ledgerIndex.at(1, 1), "L-001") << "the screen still works on the index it built";

  // The folder is empty, so remove takes it away and frees the name for the index file.
  std::filesystem::remove(indexPath());
  // The same run opens again without start(): the retry needs no restart of the program.
  open(0);
  EXPECT_EQ(rawSharedEntry(sh::lastIndexRebuildDate), "2026/04/07");
  EXPECT_TRUE(platform::fileExists(indexPath()));
}

// With all four switches at 0 the opening sets the occurrence period to 1, in the settings file as
// well as on the labels, and leaves the other three as stored.
TEST_F(OpenModes, WithNoPeriodChosenTheOccurrencePeriodIsChosenAndSaved) {
  writeShared({{sh::excelPeriodByOccurrence, "0"},
               {sh::excelPeriodByCompletion, "0"},
               {sh::excelPeriodByWorkStart, "0"},
               {sh::excelPeriodByWorkEnd, "0"}});
  start();
  HistoryEntryScreen& f = open(0);
  EXPECT_EQ(rawSharedEntry(sh::excelPeriodByOccurrence), "1");
  for (int k : {sh::excelPeriodByCompletion, sh::excelPeriodByWorkStart, sh::excelPeriodByWorkEnd})
    EXPECT_EQ(rawSharedEntry(k), "0") << k;
  EXPECT_EQ(f.Label79.backColor, kSwitchOn);
  for (screen::Label* l : {&f.Label80, &f.Label75, &f.Label76}) EXPECT_EQ(l->backColor, kPlain) << l->name();

  // One chosen period is enough to keep the default away: completion stays on and occurrence is
  // not set back to 1.
  writeShared({{sh::excelPeriodByOccurrence, "0"}, {sh::excelPeriodByCompletion, "1"}});
  start();
  HistoryEntryScreen& g = open(0);
  EXPECT_EQ(rawSharedEntry(sh::excelPeriodByOccurrence), "0");
  EXPECT_EQ(g.Label80.backColor, kSwitchOn);
  EXPECT_EQ(g.Label79.backColor, kPlain);
}

// The two settings as stored, and the button bar they have to give: which of the two buttons show,
// where the daily report and analysis buttons stand and how wide the bar is.
struct BarCase {
  const char* mail;
  const char* daily;
  bool mailShown, dailyShown;
  int dailyLeft, analysisLeft, barWidth;  // 0: as designed
};

// Without the mail button the two others move 1440 to the left: 7320 becomes 5880 and 5880 becomes
// 4440. With both buttons off they keep their places and the bar shrinks by the same step, from
// 8820 to 7380. An empty mail setting counts as 0, and a mail setting of 2 shows the daily report
// button although its own setting is 0.
TEST_F(OpenModes, TheMailAndDailyReportSwitchesArrangeTheButtonBar) {
  const int dailyLeft = 7320, analysisLeft = 5880;  // their places on the bar as designed
  const BarCase cases[] = {
      {"1", "1", true, true, 0, 0, 8820},       {"0", "1", false, true, 5880, 4440, 8820},
      {"", "1", false, true, 5880, 4440, 8820}, {"1", "0", true, false, 0, 0, 8820},
      {"0", "0", false, false, 0, 0, 7380},     {"2", "0", true, true, 0, 0, 8820}};
  for (const BarCase& c : cases) {
    SCOPED_TRACE(std::string(c.mail) + "/" + c.daily);
    writeShared({{sh::mailFunction, c.mail}, {sh::dailyReportFunction, c.daily}});
    start();
    HistoryEntryScreen& f = open(0);
    EXPECT_EQ(f.Command28.visible, c.mailShown);
    EXPECT_EQ(f.Command32.visible, c.dailyShown);
    // The place is checked for a hidden button too, so a case that should not move it cannot pass
    // by hiding it.
    EXPECT_EQ(f.Command32.left, c.dailyLeft ? c.dailyLeft : dailyLeft);
    EXPECT_EQ(f.Command30.left, c.analysisLeft ? c.analysisLeft : analysisLeft);
    EXPECT_TRUE(f.Command30.visible);
    EXPECT_EQ(f.Picture7.width, c.barWidth);
  }
}

TEST_F(OpenModes, TheSettingsSwitchButtonsAndPlacesOnEveryOpen) {
  // These settings are read from the data folder. Those passed to start() below are a second
  // group, and the expectations rest on both.
  writeShared({{sh::swapNextPrevButtons, "1"},
               {sh::historyUrlLink, "1"},
               {sh::detailSpecRegistration, "1"},
               {sh::sameWorkMachineCount, "2"},
               {sh::sameWorkHistoryCopy, "1"}});
  start({{cl::helpButtonsHidden, "1"},
         {cl::dataBackupEnabled, "1"},
         {cl::machineSelectFromEquipmentTable, "1"}});
  HistoryEntryScreen& f = open(0);
  // The two buttons stand in each other's order: Command1 at 2160 and Command2 at 120.
  EXPECT_EQ(f.Command1.left, 2160);
  EXPECT_EQ(f.Command2.left, 120);
  EXPECT_TRUE(f.Command77.visible);
  EXPECT_FALSE(f.Picture24.visible);
  EXPECT_TRUE(f.Command62.visible);
  EXPECT_TRUE(f.Command50.visible);
  EXPECT_TRUE(f.Command67.visible);
  // A count setting of 2 means ten machines, in steps of five, plus the heading row.
  EXPECT_EQ(f.MSFlexGrid12.rows(), 11);
  for (screen::CommandButton* b : {&f.Command27, &f.Command39, &f.Command12, &f.Command36, &f.Command14,
                                   &f.Command31, &f.Command59, &f.Command68, &f.Command22})
    EXPECT_FALSE(b->visible) << b->name();
  EXPECT_TRUE(f.Label71.visible);
  EXPECT_FALSE(f.Label58.visible);
  EXPECT_EQ(f.Label81.backColor, 0xFF8080u);
  EXPECT_EQ(f.Label64.caption, "設備一覧リスト");
  // rfind with position 0 asks whether the caption begins with this text; what follows it is left
  // open.
  EXPECT_EQ(f.caption.rfind("保全履歴登録 ", 0), 0u);
  EXPECT_EQ(f.height, 10760);
  EXPECT_EQ(f.Combo1.text(), "2026");
  EXPECT_EQ(f.Combo4.text(), "09");
  EXPECT_EQ(f.Combo5.text(), "30");

  // The settings not named here no longer apply, so the link, specification and swap switches are
  // off again, while the copy switch stays on with no machines to copy to.
  writeShared({{sh::sameWorkMachineCount, "0"}, {sh::sameWorkHistoryCopy, "1"}});
  start();
  HistoryEntryScreen& g = open(0);
  EXPECT_FALSE(g.Command77.visible);
  EXPECT_FALSE(g.Command62.visible);
  EXPECT_FALSE(g.Command50.visible);
  EXPECT_FALSE(g.Command67.visible) << "nothing to copy to without same-work machines";
  EXPECT_NE(g.Command1.left, 2160);
}

// Goes through the screen manager instead of the fixture's open, so showing, closing and returning
// are the program's own steps.
TEST_F(OpenModes, TheMenuButtonOpensTheRealScreenAndItsEndButtonBringsTheMenuBack) {
  writeShared({});
  addHistories(2);
  start();
  app->screens().dispatch([&] { app->screens().show(store::window::historyEntry); });
  auto* f = dynamic_cast<HistoryEntryScreen*>(app->screens().loadedWindow("form5"));
  // The pointer is null if no window of this name and type is loaded, so the test has to stop
  // before using it.
  ASSERT_NE(f, nullptr);
  // No mode was set, so the menu's rule applies and the last of the two records comes up for
  // correction.
  EXPECT_EQ(f->Label6.caption, "訂 正");
  // The click unloads the screen, so the checks after it ask for the windows by name and no longer
  // use f.
  f->Command4.click();
  EXPECT_EQ(app->screens().loadedWindow("form5"), nullptr);
  EXPECT_NE(app->screens().loadedWindow(store::window::mainMenu), nullptr);
}

}  // namespace
}  // namespace history::testing
