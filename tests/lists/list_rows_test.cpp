// Rows of both lists: the number formats of the row writers, the completion colours of the
// history list's number column, the band colours, and blank rows after coloured ones.
#include <string>
#include <vector>

#include "list_fixture.h"

namespace lists::testing {
namespace {

using ListRows = ListScreenTest;

// One history record and the text expected in a single cell of its row; what labels the case when
// a check fails.
struct CellCase {
  const char* what;
  Fields fields;
  // Column of the grid, not of the record. Several cases pass the hf index itself because the grid
  // uses the same number there; the cases from 53 on give the grid column as a plain number.
  int column;
  std::string shown;
};

// Each case is its own record, so case i is read from grid row i + 1. The 18 cases fit on one page
// of 24 rows; with more than 24 the later ones would need a page turn before they could be read.
TEST_F(ListRows, HistoryCellsShowTheirFieldsWithTheListsNumberFormats) {
  const std::vector<CellCase> cases = {
      {"plain text", {{hf::subject, "ポンプ異音"}}, hf::subject, "ポンプ異音"},
      {"cost 0 stays unformatted", {{hf::actualCost, "0"}}, hf::actualCost, "0"},
      {"seven-digit cost", {{hf::actualCost, "1234567"}}, hf::actualCost, "1,234,567"},
      {"cost that is no number", {{hf::actualCost, "未定"}}, hf::actualCost, "未定"},
      {"loss per hour", {{hf::opportunityLossPerHour, "2500"}}, hf::opportunityLossPerHour, "2,500"},
      {"loss amount", {{hf::actualLossAmount, "120000"}}, hf::actualLossAmount, "120,000"},
      {"serial number without the special layout", {{hf::serialNo, "2500"}}, hf::serialNo, "2500"},
      {"operating rate 0", {{hf::operatingRatePercent, "0"}}, hf::operatingRatePercent, ""},
      {"operating rate 85", {{hf::operatingRatePercent, "85"}}, hf::operatingRatePercent, "85 ％"},
      {"labour cost", {{hf::labourCost, "45000"}}, 53, "45,000"},
      {"labour cost 0", {{hf::labourCost, "0"}}, 53, ""},
      {"labour cost empty", {}, 53, ""},
      {"MTBF as stored", {{hf::mtbfHours, "120"}}, 54, "120"},
      {"MTTR as stored", {{hf::mttrMinutes, "45"}}, 55, "45"},
      {"work comment", {{hf::workComment, "部品待ち"}}, 56, "部品待ち"},
      {"spare part", {{hf::sparePart1, "ベアリング"}}, 57, "ベアリング"},
      {"extra items not written when off", {{hf::extraItem1, "追加1"}}, 58, ""},
      {"subject details joined",
       {{hf::subjectDetail1, "A"}, {hf::subjectDetail2, ""}, {hf::subjectDetail3, "C"}},
       60,
       "AC"},
  };
  // With no shared entries the optional layouts are off, which is why serial number 2500 gets no
  // separator and extra item 1 leaves column 58 empty. The next test switches both on.
  writeShared({});
  for (const CellCase& c : cases) addHistory(c.fields);
  start();
  open(kHistoryMode);
  for (std::size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(cell(static_cast<int>(i) + 1, cases[i].column), cases[i].shown) << cases[i].what;
}

// The counterpart with the special registration and the extra history lists on: the same serial
// number 2500 now reads 2,500, and columns 58 and 59 are filled.
TEST_F(ListRows, SwitchesOfTheHistoryRowsAndOfTheLedgerRows) {
  writeShared({{sh::userSpecialRegistration, "1"}, {sh::extraHistoryListsEnabled, "1"}});
  addHistory({{hf::serialNo, "2500"}, {hf::extraItem1, "追加1"}, {hf::extraItem2, "追加2"}});
  addHistory({{hf::serialNo, "ABC-7"}});
  addLedger("M-1", {{lf::serialNo, "2500"},
                    {lf::opportunityLossPerHour, "2500"},
                    {lf::labourRatePerHour, "0"},
                    {lf::operatingRatePercent, "85"},
                    {lf::pictureNo, "T00001"}});
  // M-2 has a detail specification although the switch for those columns is not set; the column
  // count at the end shows that stored data alone does not add them.
  addLedger("M-2", {{lf::serialNo, "ABC-7"}, {lf::operatingRatePercent, ""}, {lf::detailSpec1, "200V"}});
  start();
  open(kHistoryMode);
  EXPECT_EQ(cell(1, hf::serialNo), "2,500");
  // A serial number that is not numeric passes through the number format unchanged.
  EXPECT_EQ(cell(2, hf::serialNo), "ABC-7");
  EXPECT_EQ(cell(1, 58), "追加1");
  EXPECT_EQ(cell(1, 59), "追加2");

  open(kLedgerMode);
  // Ledger columns are counted with the running number in column 0, so the machine number stands
  // in column 1. A labour rate of 0 and an empty operating rate both give a blank cell, and row 3,
  // past the two records, has no running number either.
  const struct {
    int row, column;
    std::string shown;
  } ledgerCells[] = {
      {1, 0, " 1"},     {1, 1, "M-1"}, {1, 5, "200tプレス"}, {1, 15, "2,500"}, {2, 15, "ABC-7"},
      {1, 20, "2,500"}, {1, 22, ""},   {1, 23, "85 ％"},     {2, 23, ""},      {1, 30, "T00001"},
      {2, 0, " 2"},     {3, 0, ""},    {3, 1, ""},
  };
  for (const auto& c : ledgerCells) EXPECT_EQ(cell(c.row, c.column), c.shown) << c.row << "," << c.column;
  EXPECT_EQ(screen().f8Grid1.cols(), 31);  // no detail-specification columns
}

TEST_F(ListRows, TheNumberColumnShowsTheCompletionState) {
  struct Case {
    std::string state;
    // Only states 2 and 3 depend on the work request function: 2 changes from the unfinished
    // colour to the work request colour, and 3 from unfinished to grey.
    screen::Color withoutWorkRequests, withWorkRequests;
  } cases[] = {
      {"", kGrey, kGrey},
      {"0", kGrey, kGrey},
      {"1", kUnfinished, kUnfinished},
      {"2", kUnfinished, kWorkRequest},
      {"3", kUnfinished, kGrey},
      {"済", kGrey, kGrey},
  };
  for (const Case& c : cases) addHistory({{hf::completionState, c.state}});
  // The six records are added once and stay the same; only the shared switch changes, and the
  // program is started again so that it takes effect.
  for (bool workRequests : {false, true}) {
    writeShared({{sh::workRequestFunction, workRequests ? "1" : "0"}});
    start();
    open(kHistoryMode);
    // Incremented inside the check before use, so the first case reads row 1. Rows follow the
    // order in which the records were added.
    int row = 0;
    for (const Case& c : cases)
      EXPECT_EQ(screen().f8Grid1.effectiveBackColor(++row, 0),
                workRequests ? c.withWorkRequests : c.withoutWorkRequests)
          << "state '" << c.state << "', work requests " << workRequests;
  }
}

// A row coloured for an unfinished record is grey again when the next page leaves it blank.
TEST_F(ListRows, ABlankRowIsGreyAfterAColouredRecord) {
  writeShared({});
  // These fill page 1 exactly, so the unfinished record 25 stands alone in row 1 of page 2.
  addHistories(24);
  addHistory({{hf::completionState, "1"}});
  start();
  ListScreen& list = open(kHistoryMode);
  list.Command1.click();
  EXPECT_EQ(list.f8Grid1.effectiveBackColor(1, 0), kUnfinished);
  list.Command1.click();  // the wrap to page 1
  list.Command2.click();  // back to page 2
  list.Command1.click();  // page 1 again: record 1 is finished
  // Row 1 was last painted for record 25 and now shows record 1. Painting has to set the grey
  // explicitly, or the colour of the previous page would stay.
  EXPECT_EQ(list.f8Grid1.effectiveBackColor(1, 0), kGrey);
  list.Command2.click();
  list.Command2.click();  // page 2: wrap from 1 to the last page (2), row 2 blank
  EXPECT_EQ(list.f8Grid1.effectiveBackColor(2, 0), kGrey);
}

// Two records leave rows 3 to 24 blank, yet the bands are expected down the whole page: they
// depend on the row number, not on the data.
TEST_F(ListRows, BandColoursFallOnEvenHistoryRowsAndOddLedgerRows) {
  writeShared({});
  addHistories(2);
  addLedgers(2);
  start();
  for (int mode : {kHistoryMode, kLedgerMode}) {
    ListScreen& list = open(mode);
    const int banded = mode == kHistoryMode ? 0 : 1;  // parity of the banded rows
    const int lastCol = list.f8Grid1.cols() - 1;
    for (int r = 1; r <= 24; ++r)
      for (int c : {1, 5, lastCol}) {
        // Compares two truth values, so it fails for a banded row without the colour as well as
        // for a plain row that has it. In the history row 4 gives 4 % 2 == 0 and must be banded;
        // in the ledger row 4 must not be.
        EXPECT_EQ(list.f8Grid1.effectiveBackColor(r, c) == kBand, r % 2 == banded)
            << "mode " << mode << " row " << r << " col " << c;
      }
    // Row 2 is a banded row of the history, but its number column keeps a colour of its own.
    EXPECT_NE(list.f8Grid1.effectiveBackColor(2, 0), kBand);
  }
}

}  // namespace
}  // namespace lists::testing
