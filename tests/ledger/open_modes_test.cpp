// The ledger screen's load: the page it opens for each opener, the copy modes with the calendar
// question, the blank last record, and the once-a-day upkeep of the ledger index.
#include <gtest/gtest.h>

#include <string>

#include "ledger_fixture.h"
#include "store/ledger_index.h"
#include "store/ledger_calendar.h"
#include "support/derived_files.h"

namespace ledger::testing {
namespace {

using OpenModes = LedgerScreenTest;

// One opening of the screen: the hand-over values going in, the page expected to come out. A new
// page is numbered records + 1, so three records give 4 and an empty ledger gives 1.
struct ModeCase {
  const char* what;
  int callerMode;
  long long requested;
  // Stored as the shared entry screen mode, "1" or "0"; with caller mode 0 it turns the opening
  // from the last record to a new page.
  bool initialModeNew;
  int records;
  long long expectedNo;
  bool newPage;
  // On a new page this also tells a copy from a blank one: "M-2" means record 2 was copied, while
  // an empty string makes the test look for the defaults of the settings.
  const char* machineNo;
};

TEST_F(OpenModes, EachOpenerGetsItsPageAndANumberBeyondTheRecordsOpensTheNewPage) {
  const ModeCase cases[] = {
      {"menu, empty ledger", 0, 0, false, 0, 1, true, ""},
      {"menu, last record", 0, 0, false, 3, 3, false, "M-3"},
      {"menu, initial mode new", 0, 0, true, 3, 4, true, ""},
      {"unknown code like the menu", 7, 2, false, 3, 3, false, "M-3"},
      {"back from the list", 15, 1, false, 3, 3, false, "M-3"},
      {"back from the list, empty ledger", 15, 0, false, 0, 1, true, ""},
      {"chosen in the list", 21, 2, false, 3, 2, false, "M-2"},
      {"chosen in the list, the new page", 21, 4, false, 3, 4, true, ""},
      {"chosen in the list, far beyond", 21, 9, false, 3, 4, true, ""},
      {"chosen in the list, record 0", 21, 0, false, 3, 4, true, ""},
      {"copy from the list", 83, 2, false, 3, 4, true, "M-2"},
      {"copy from the list, beyond the records", 83, 7, false, 3, 4, true, ""},
      {"copy from the search", 85, 1, false, 3, 4, true, "M-1"},
  };
  int run = 0;
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Records are appended, so each case gets a folder of its own (data1/, data2/ and so on); in a
    // shared one the counts of earlier cases would add up.
    dataFolder = root.path() + "data" + std::to_string(++run) + "/";
    platform::makeFolder(dataFolder);
    writeLedgerShared({{sh::entryScreenInitialMode, c.initialModeNew ? "1" : "0"},
                       {sh::installationYearDefault, "2015"},
                       {sh::standardLabourRate, "3000"}});
    addLedgers(c.records);
    start();
    // What an earlier page left in the buffer must not show on a new page.
    LedgerScreen& f = open(c.callerMode, c.requested, [](store::ProgramState& s) {
      // Runs after the hand-over variables are set and before the window is shown, so the load
      // meets a buffer that is already filled.
      s.ledgerRecord.setField(lf::makerModel, "前の型式");
    });
    EXPECT_EQ(state().currentLedgerNo, c.expectedNo);
    EXPECT_EQ(f.Label6.caption, c.newPage ? "新 規" : "訂 正");
    EXPECT_EQ(f.Label5.caption, " P-" + std::to_string(c.expectedNo));
    EXPECT_EQ(f.Label4.caption, std::to_string(c.records) + "台");
    EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), c.machineNo);
    // The records here hold only a machine number and a factory name, so this cell is blank for
    // stored, copied and new pages alike; text in it could only be left over from the buffer.
    EXPECT_EQ(f.f1grid2.textMatrix(13, 1), "");
    // Only a blank new page takes the defaults: "2015" shows as 2015/01 and "3000" as 3,000. A
    // copy is skipped here because it brings its source's values.
    if (c.newPage && std::string(c.machineNo).empty()) {
      EXPECT_EQ(f.f1grid2.textMatrix(17, 1), "2015/01");
      EXPECT_EQ(f.f1grid4.textMatrix(2, 1), "3,000");
    }
    // Whatever code the opener handed over, the load leaves 14 behind.
    EXPECT_EQ(state().callerMode, 14);
    EXPECT_EQ(state().modifiedFlag, 0);
    EXPECT_EQ(f.f1Grid3.focusRect, 0);
    // A missing file counts as 0 bytes, so the cases with an empty ledger pass the same
    // comparison.
    EXPECT_EQ(ledgerBytes(), static_cast<long long>(c.records * store::LedgerRecord::kLength))
        << "opening never writes a record";
    app.reset();
  }
}

// The two plain records put the source at number 3, so the copy opens as page 4. The survey values
// are blanked, except the operating ratio, and the calendar comes along without a question.
TEST_F(OpenModes, CopyAsNewBlanksTheSurveyAndKeepsTheRestOfTheSource) {
  writeLedgerShared();
  addLedgers(2);
  addLedger({{lf::machineNo, "P-100"},
             {lf::factoryName, "第二工場"},
             {lf::operatingRatePercent, "85"},
             {lf::mtbfHours, "120"},
             {lf::mttrMinutes, "45"},
             {lf::failureCount, "3"},
             {lf::shortStopCount, "7"},
             {lf::workCount, "12"},
             {lf::calendarFlag, "1"}},
            [](store::LedgerRecord& r) {
              r.setCalendarWorkItem(1, "定期点検");
              r.setCalendarMark(1, 3, store::CalendarMark::Planned);
            });
  start();
  LedgerScreen& f = open(83, 3);
  EXPECT_EQ(state().currentLedgerNo, 4);
  EXPECT_EQ(f.Label6.caption, "新 規");
  EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "P-100");
  EXPECT_EQ(f.f1grid2.textMatrix(1, 1), "第二工場");
  // Row 2 is left out because it holds the operating ratio, which the copy keeps.
  for (int row : {0, 1, 3, 4, 5}) EXPECT_EQ(f.f1grid5.textMatrix(row, 1), "") << row;
  EXPECT_EQ(f.f1grid5.textMatrix(2, 1), "85 ％");
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 2), "定期点検");
  // A mark's column in the grid is its second index plus 4: mark 3 stands in column 7, marks 10
  // and 11 in columns 14 and 15.
  EXPECT_EQ(f.f1Grid1.textMatrix(1, 3 + 4), "○");
  // The raw bytes are compared because blanked fields are filled with 28 spaces, unlike calendar
  // marks not copied, which hold NULs.
  for (int field : {lf::mtbfHours, lf::mttrMinutes, lf::failureCount, lf::shortStopCount, lf::workCount})
    EXPECT_EQ(state().ledgerRecord.fieldBytes(field), std::string(28, ' ')) << field;
}

TEST_F(OpenModes, CopyFromTheSearchAsksAboutTheCalendarOnlyWhenTheSourceHasOne) {
  struct Case {
    const char* what;
    const char* flag;
    int answer;  // 0: no question
    // True for "no calendar" as well: each source gets the same calendar entries, so it is the
    // flag, not the content, that decides whether the question comes, and unasked content is
    // carried over.
    bool calendarKept;
    const char* flagAfter;
  };
  const Case cases[] = {
      {"no calendar", "0", 0, true, "0"},
      {"calendar, copied", "1", screen::vbYes, true, "1"},
      {"calendar, not copied", "1", screen::vbNo, false, "0"},
  };
  writeLedgerShared();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The source must be record 1 and the copy page 2, so the ledger of the case before has to go
    // first.
    if (platform::fileExists(ledgerPath())) platform::deleteFile(ledgerPath());
    addLedger({{lf::machineNo, "P-7"}, {lf::calendarFlag, c.flag}}, [](store::LedgerRecord& r) {
      r.setCalendarContent(2, "油交換");
      r.setCalendarWorkItem(2, "定期交換");
      r.setCalendarBudget(2, "15000");
      r.setCalendarMark(2, 10, store::CalendarMark::Done);
      r.setCalendarMark(6, 11, store::CalendarMark::Breakdown);
    });
    start();
    // Must be set before the opening, since the question comes up during the load.
    if (c.answer) messages.expect("登録確認", "  カレンダーの内容も複写しますか？        ", c.answer);
    LedgerScreen& f = open(85, 1);
    EXPECT_EQ(f.Label6.caption, "新 規");
    EXPECT_EQ(state().currentLedgerNo, 2);
    EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "P-7");
    // Declining the calendar also sets the flag to "0", so flag and emptied calendar agree in the
    // new page.
    EXPECT_EQ(state().ledgerRecord.field(lf::calendarFlag), c.flagAfter);
    EXPECT_EQ(f.f1Grid1.textMatrix(2, 1), c.calendarKept ? "油交換" : "");
    EXPECT_EQ(f.f1Grid1.textMatrix(2, 3), c.calendarKept ? "15,000" : "");
    EXPECT_EQ(f.f1Grid1.textMatrix(2, 14), c.calendarKept ? "●" : "");
    EXPECT_EQ(f.f1Grid1.textMatrix(6, 15), c.calendarKept ? "★" : "");
    if (!c.calendarKept) {
      EXPECT_EQ(state().ledgerRecord.calendarMarkBytes(2, 10), std::string(2, '\0'))
          << "cleared members hold NULs";
    }
    EXPECT_EQ(state().callerMode, 14);
    app.reset();
  }
}

// The record has a factory name but no machine number. It opens as a correction of page 3, not as
// new page 4, with its factory name hidden and the default year filled in as 2010/01.
TEST_F(OpenModes, ALastRecordWithoutMachineNumberIsShownBlankUnderItsOwnNumber) {
  writeLedgerShared({{sh::installationYearDefault, "2010"}});
  addLedgers(2);
  addLedger({{lf::factoryName, "名前だけの工場"}});
  start();
  LedgerScreen& f = open();
  EXPECT_EQ(state().currentLedgerNo, 3);
  EXPECT_EQ(f.Label6.caption, "訂 正");
  EXPECT_EQ(f.f1grid2.textMatrix(1, 1), "");
  EXPECT_EQ(f.f1grid2.textMatrix(17, 1), "2010/01");
}

// Rebuilt once a day when the ledger changed since the stored index was made; read from its file
// otherwise (today's date, or an index whose proof still stands, which only has the date stored).
TEST_F(OpenModes, TheLedgerIndexIsRebuiltOnceADayAndReadFromItsFileOtherwise) {
  struct Case {
    const char* what;
    const char* lastRebuild;
    bool rebuilt;
    // Whether the ledger file is written again after the index and its proof were made, which
    // makes that proof out of date.
    bool ledgerChanged = true;
  };
  const Case cases[] = {
      {"never rebuilt", "", true},
      {"yesterday", "2026/04/06", true},
      {"today", "2026/04/07", false},
      {"another PC's clock ahead", "2026/04/08", true},
      {"yesterday, the ledger as the index was made", "2026/04/06", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (platform::fileExists(ledgerPath())) platform::deleteFile(ledgerPath());
    addLedgers(1);
    writeLedgerShared({{sh::lastIndexRebuildDate, c.lastRebuild}});
    // The ledger's machine, its other columns as no rebuild fills them: a reading tells itself.
    testsupport::writeProvenLedgerIndex(dataFolder, "\"M-1\",\"OLD-1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n");
    // Has to follow the writing of the index, whose proof is for the ledger as it stood then.
    if (c.ledgerChanged) testsupport::rewrittenAsItWas(ledgerPath(), store::LedgerRecord::kLength);
    start();
    open();
    // Not rebuilt: the opening reads none of the stored index; the first reader that asks does.
    EXPECT_EQ(state().ledgerIndexProof.known(), c.rebuilt);
    app->screens().dispatch([&] { store::ensureLedgerIndex(app->context()); });
    // Depends on the ledger having changed, not on a rebuild at opening: in the "today" case the
    // opening rebuilds nothing, yet this first reader finds the proof out of date and gets 工場1.
    // Only the unchanged ledger yields the stored OLD-1.
    EXPECT_EQ(state().ledgerIndex.at(1, 2), c.ledgerChanged ? "工場1" : "OLD-1");
    // The stored date ends as today's in every case: 2026/04/08 is set back to 04/07, and a proof
    // that still stands spares the rebuild but not the new date.
    EXPECT_EQ(rawSharedEntry(sh::lastIndexRebuildDate),
              std::string(c.lastRebuild) == "2026/04/07" ? c.lastRebuild : "2026/04/07");
    app.reset();
  }
}

}  // namespace
}  // namespace ledger::testing
