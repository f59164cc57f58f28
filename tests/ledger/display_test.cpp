// The display of a ledger page: every kind of field in its grid and format, the detail
// specification with the captions of the job type, the specification-workbook button and the
// equipment picture with its fallback.
#include <gtest/gtest.h>

#include <string>

#include "ledger_fixture.h"

namespace ledger::testing {
namespace {

using Display = LedgerScreenTest;

// The first eighteen fields fill rows 1 to 18 of f1grid2 one to one, while the machine number, the
// amounts and the survey figures go to f1Grid3, f1grid4 and f1grid5. The numbered texts carry
// their own field number, so a value painted into the wrong row is seen at once.
TEST_F(Display, EveryFieldIsShownInItsCellAndFormat) {
  // The shared rate of 2800 differs from the record's own 3500, so the 3,500 expected below can
  // only come from the record.
  writeLedgerShared({{sh::standardLabourRate, "2800"}});
  Fields fields;
  for (int k = 1; k <= 18; ++k) fields[k] = "値" + std::to_string(k);
  // These assignments come after the loop because the serial number replaces one of its texts, the
  // one for row 14.
  fields[lf::machineNo] = "ABCD1234";
  fields[lf::serialNo] = "SN-77";
  fields[lf::opportunityLossPerHour] = "1234567";
  fields[lf::actualLossPerHour] = "0";
  fields[lf::labourRatePerHour] = "3500";
  fields[lf::operatingRatePercent] = "92";
  fields[lf::mtbfHours] = "310";
  fields[lf::mttrMinutes] = "55";
  fields[lf::workCount] = "40";
  fields[lf::failureCount] = "6";
  fields[lf::shortStopCount] = "11";
  fields[lf::calendarFlag] = "1";
  addLedger(fields);
  start();
  LedgerScreen& f = open();
  EXPECT_EQ(f.Label4.caption, "1台");
  EXPECT_EQ(f.Label5.caption, " P-1");
  EXPECT_EQ(f.f1Grid3.textMatrix(0, 0), "ABCD1234");
  for (int r = 1; r <= 18; ++r)
    EXPECT_EQ(f.f1grid2.textMatrix(r, 1), r == 14 ? "SN-77" : "値" + std::to_string(r)) << r;
  // Amounts get thousands separators, and a stored 0 is shown as an empty cell.
  EXPECT_EQ(f.f1grid4.textMatrix(0, 1), "1,234,567");
  EXPECT_EQ(f.f1grid4.textMatrix(1, 1), "");
  EXPECT_EQ(f.f1grid4.textMatrix(2, 1), "3,500");
  // The operating rate comes third here and is the one figure shown with a unit, a blank and a
  // full-width percent sign.
  const char* survey[] = {"310", "55", "92 ％", "40", "6", "11"};
  for (int r = 0; r <= 5; ++r) EXPECT_EQ(f.f1grid5.textMatrix(r, 1), survey[r]) << r;
  EXPECT_EQ(state().modifiedFlag, 0) << "painting marks nothing modified";
}

TEST_F(Display, NumbersThatAreEmptyZeroOrTextAndTheUserSpecialSerialNumber) {
  struct Case {
    const char* what;
    bool userSpecial;
    int field;
    const char* stored;
    int grid;  // 2 f1grid2, 4 f1grid4, 5 f1grid5
    int row;
    const char* shown;
  };
  // A missing labour rate falls back to the shared 4500 without a separator, while a stored 4500
  // becomes 4,500, so the separator tells the two sources apart. Text in a number cell leaves it
  // empty. The serial number is formatted as a number only in the user-special layout, where
  // 1234567 becomes 1,234,567 and ABC is not shown.
  const Case cases[] = {
      {"labour rate never given: the shared rate as it is", false, lf::labourRatePerHour, "", 4, 2, "4500"},
      {"labour rate stored", false, lf::labourRatePerHour, "4500", 4, 2, "4,500"},
      {"loss that is text", false, lf::actualLossPerHour, "不明", 4, 1, ""},
      {"operating rate 0", false, lf::operatingRatePercent, "0", 5, 2, ""},
      {"operating rate empty", false, lf::operatingRatePercent, "", 5, 2, ""},
      {"serial number, user-special layout", true, lf::serialNo, "1234567", 2, 14, "1,234,567"},
      {"serial number text, user-special layout", true, lf::serialNo, "ABC", 2, 14, ""},
      {"serial number text", false, lf::serialNo, "ABC", 2, 14, "ABC"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own, data1, data2 and so on, gives each case a ledger without the records of
    // the cases before it.
    dataFolder = root.path() + "data" + std::to_string(++run) + "/";
    platform::makeFolder(dataFolder);
    writeLedgerShared(
        {{sh::standardLabourRate, "4500"}, {sh::userSpecialRegistration, c.userSpecial ? "1" : "0"}});
    addLedger({{lf::machineNo, "M-1"}, {c.field, c.stored}});
    start();
    LedgerScreen& f = open();
    const screen::Grid& g = c.grid == 2 ? f.f1grid2 : c.grid == 4 ? f.f1grid4 : f.f1grid5;
    EXPECT_EQ(g.textMatrix(c.row, 1), c.shown);
    app.reset();
  }
}

TEST_F(Display, TheDetailSpecificationTakesTheCaptionsOfItsJobType) {
  // Each caption spells its block and position, such as 型2-3 for the third caption of the second
  // block, so a wrong block or a shifted slot fails the comparison.
  Fields shared{{sh::detailSpecRegistration, "1"}};
  for (int t = 1; t <= 4; ++t)
    for (int k = 1; k <= 8; ++k)
      shared[sh::detailSpecCaption(t, k)] = "型" + std::to_string(t) + "-" + std::to_string(k);
  writeLedgerShared(shared);
  Fields fields{{lf::machineNo, "M-1"}};
  for (int k = 0; k < 8; ++k) fields[lf::detailSpec1 + k] = "仕様" + std::to_string(k + 1);
  addLedger(fields);
  start();
  LedgerScreen& f = open();
  const char* jobTypes[] = {"加工機", "搬送機", "空調", "電気設備"};
  // The job type is matched by its text against the entries of list 7, and the position of the
  // match picks the caption block.
  for (int t = 1; t <= 4; ++t) state().listText(7, t) = jobTypes[t - 1];
  struct Case {
    const char* jobType;
    int block;
    const char* heading;
  };
  // An empty job type and one that is not in the list, 溶接機, both take block 4 under the heading
  // その他. The fourth entry uses the same block but keeps its own name as the heading.
  const Case cases[] = {{"", 4, "その他"},   {"加工機", 1, "加工機"},     {"搬送機", 2, "搬送機"},
                        {"空調", 3, "空調"}, {"電気設備", 4, "電気設備"}, {"溶接機", 4, "その他"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jobType);
    // Only the record in memory changes and the fill runs again, so one opened page serves all six
    // cases.
    run([&](LedgerScreen& s) {
      state().ledgerRecord.setField(lf::jobType, c.jobType);
      s.fillDetailSpecGridForm1();
    });
    EXPECT_EQ(f.Label43.caption, c.heading);
    // The eight slots lie two to a row: row r holds slots 2r+1 and 2r+2, so row 2 has slots 5 and
    // 6. The values are the same in every case because the job type changes only the captions and
    // the heading.
    for (int r = 0; r <= 3; ++r) {
      const std::string prefix = "型" + std::to_string(c.block) + "-";
      EXPECT_EQ(f.MSFlexGrid1.textMatrix(r, 0), prefix + std::to_string(2 * r + 1));
      EXPECT_EQ(f.MSFlexGrid1.textMatrix(r, 1), "仕様" + std::to_string(2 * r + 1));
      EXPECT_EQ(f.MSFlexGrid1.textMatrix(r, 2), prefix + std::to_string(2 * r + 2));
      EXPECT_EQ(f.MSFlexGrid1.textMatrix(r, 3), "仕様" + std::to_string(2 * r + 2));
      EXPECT_EQ(f.MSFlexGrid1.effectiveBackColor(r, 0), kTitle);
      EXPECT_EQ(f.MSFlexGrid1.effectiveBackColor(r, 2), kTitle);
    }
  }
}

TEST_F(Display, WithoutDetailSpecificationsPagingLeavesTheirGridAsItWas) {
  writeLedgerShared({{sh::detailSpecRegistration, "0"}});
  // The record does hold a first value, so the empty cell below means that the grid was not
  // filled, not that there was nothing to show.
  addLedger({{lf::machineNo, "M-1"}, {lf::detailSpec1, "仕様1"}});
  start();
  LedgerScreen& f = open();
  EXPECT_FALSE(f.Command49.visible);
  EXPECT_EQ(f.MSFlexGrid1.textMatrix(0, 1), "");
}

TEST_F(Display, TheSpecificationButtonShowsWhetherTheMachinesWorkbookExists) {
  writeLedgerShared();
  addLedger({{lf::machineNo, "P-100"}});
  addLedger({{lf::machineNo, "P-200"}});
  // The file name contains the machine number, and only P-100 gets a file. Plain text will do as
  // content, since the button's colour depends on the file being there.
  writeFile(dataFolder + "M設備台帳/設備仕様P-100.xls", "workbook");
  start();
  LedgerScreen& f = open(21, 1);
  EXPECT_EQ(f.Command18.backColor, kTitle);
  // Moves on to the second record, whose machine has no workbook, so the colour has to follow the
  // page.
  f.Command1.click();
  EXPECT_EQ(f.Command18.backColor, kButton);
}

TEST_F(Display, APictureThatCannotBeShownFallsBackToTheDefaultAndKeepsItsName) {
  struct Case {
    const char* what;
    const char* stored;
    bool fileThere;
    const char* shownName;
    const char* picture;  // relative to the program folder
    const char* storedAfter;
  };
  // A name whose picture cannot be shown stays in the box and in the record, and only the
  // displayed picture becomes T00000.jpg. An empty name is the exception: T00000 is put into the
  // box and the record too, yet the page does not count as edited.
  const Case cases[] = {
      {"picture present", "P100", true, "P100", "設備画像/P100.jpg", "P100"},
      {"picture missing on this PC", "P100", false, "P100", "設備画像/T00000.jpg", "P100"},
      {"a name that would leave the folder", "../P100", false, "../P100", "設備画像/T00000.jpg", "../P100"},
      {"no picture named", "", false, "T00000", "設備画像/T00000.jpg", "T00000"},
  };
  writeLedgerShared();
  writePicture(programFolder + "設備画像/T00000.jpg");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share their folders, so the ledger and picture of the case before are removed
    // first. Otherwise P100.jpg would still be there for the case that needs it missing.
    if (platform::fileExists(ledgerPath())) platform::deleteFile(ledgerPath());
    if (platform::fileExists(programFolder + "設備画像/P100.jpg"))
      platform::deleteFile(programFolder + "設備画像/P100.jpg");
    if (c.fileThere) writePicture(programFolder + "設備画像/P100.jpg");
    addLedger({{lf::machineNo, "M-1"}, {lf::pictureNo, c.stored}});
    start();
    LedgerScreen& f = open();
    EXPECT_EQ(f.Combo6.text(), c.shownName);
    EXPECT_EQ(f.Picture22.picturePath(), programFolder + c.picture);
    EXPECT_EQ(state().ledgerRecord.field(lf::pictureNo), c.storedAfter);
    EXPECT_EQ(state().modifiedFlag, 0);
    app.reset();
  }
}

TEST_F(Display, PicturesInTheDataFolderFallBackToTheProgramFoldersDefault) {
  writeLedgerShared();
  writePicture(programFolder + "設備画像/T00000.jpg");
  writePicture(dataFolder + "設備画像/D1.jpg");
  writePicture(dataFolder + "設備画像/D2.jpg");
  addLedger({{lf::machineNo, "M-1"}, {lf::pictureNo, "D1"}});
  addLedger({{lf::machineNo, "M-2"}, {lf::pictureNo, "GONE"}});
  // With this setting on, the pictures and the pick list come from the data folder, so D1.jpg and
  // D2.jpg are listed and T00000.jpg, which is only in the program folder, is not.
  start({{cl::imageFolderOnDataSide, "1"}});
  LedgerScreen& f = open(21, 1);
  EXPECT_EQ(f.Picture22.picturePath(), dataFolder + "設備画像/D1.jpg");
  EXPECT_EQ(f.Combo6.items(), (std::vector<std::string>{"D1.jpg", "D2.jpg"}));
  f.Command1.click();
  EXPECT_EQ(f.Picture22.picturePath(), programFolder + "設備画像/T00000.jpg");
  EXPECT_EQ(f.Combo6.text(), "GONE");
}

}  // namespace
}  // namespace ledger::testing
