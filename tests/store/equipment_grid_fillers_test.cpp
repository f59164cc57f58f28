// The search window's equipment grid fillers on a grid of their own: the whole fill from the
// ledger index and one row written where the caller's filter puts it.
#include "store/equipment_grid_fillers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/application.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "screen/messages.h"
#include "store/program_state.h"

namespace store::testing {
namespace {

class SearchWindowStandIn : public screen::Form {
 public:
  SearchWindowStandIn() : Form("Form11") {
    f5Grid9.setCols(7);
    f5Grid9.setRows(1);
    for (int c = 0; c <= 6; ++c) f5Grid9.setTextMatrix(0, c, "見出し" + std::to_string(c));
  }
  screen::Grid f5Grid9{*this, "f5Grid9"};
};

class EquipmentGridFillers : public ::testing::Test {
 protected:
  // Index row j: machine "K-j", the four levels, job type; rows listed in blanks stay unwritten.
  void index(long long count, std::vector<long long> blanks = {}) {
    state.ledgerCount = count;
    for (long long j = 1; j <= count; ++j) {
      if (std::find(blanks.begin(), blanks.end(), j) != blanks.end()) continue;
      const std::string n = std::to_string(j);
      state.ledgerIndex.row(j)[1] = "K-" + n;
      for (int c = 2; c <= 5; ++c) state.ledgerIndex.row(j)[c] = "位置" + std::to_string(c - 1) + "-" + n;
      state.ledgerIndex.row(j)[6] = "機械";
      state.ledgerIndex.row(j)[7] = "not shown";
    }
  }
  std::vector<std::string> row(int r) {
    std::vector<std::string> cells;
    for (int c = 0; c < grid.cols(); ++c) cells.push_back(grid.textMatrix(r, c));
    return cells;
  }
  std::vector<std::string> expected(long long j) {
    const std::string n = std::to_string(j);
    return {" " + n, "K-" + n, "位置1-" + n, "位置2-" + n, "位置3-" + n, "位置4-" + n, "機械"};
  }

  store::ProgramState state;
  screen::ScriptedMessages messages;
  screen::Application app{messages};
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 30, 0}};
  platform::FixedEnvironment env{"KOJO-PC01", "/tmp/"};
  store::Context cx{state, app, clock, env};
  SearchWindowStandIn window;
  screen::Grid& grid = window.f5Grid9;
};

TEST_F(EquipmentGridFillers, TheFillShowsEveryRecordUnderItsNumber) {
  struct Case {
    long long count;
    std::vector<long long> blanks;
  } cases[] = {{0, {}}, {1, {}}, {5, {2, 5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    grid.setRows(9);  // what an earlier fill or filter left
    grid.setTextMatrix(8, 1, "古い行");
    index(c.count, c.blanks);
    fillForm11LedgerGrid(cx, grid);
    ASSERT_EQ(grid.rows(), c.count + 1);
    EXPECT_EQ(grid.textMatrix(0, 3), "見出し3");  // the window's headings stay
    for (long long j = 1; j <= c.count; ++j) {
      const bool blank = std::find(c.blanks.begin(), c.blanks.end(), j) != c.blanks.end();
      if (blank)
        EXPECT_EQ(row(static_cast<int>(j)),
                  (std::vector<std::string>{" " + std::to_string(j), "", "", "", "", "", ""}));
      else
        EXPECT_EQ(row(static_cast<int>(j)), expected(j));
    }
    for (int r = 0; r < grid.rows(); ++r) EXPECT_EQ(grid.rowHeight(r), 320) << r;
    EXPECT_TRUE(grid.redraw);
    EXPECT_EQ(app.mousePointer(), screen::MousePointer::Default);
  }
}

// The caller's filter keeps machines 4 and 2: each is written into the row it makes current.
TEST_F(EquipmentGridFillers, ARowGoesWhereTheCallerPutsTheCurrentRow) {
  index(4);
  fillForm11LedgerGrid(cx, grid);
  grid.setRows(3);
  for (auto [r, j] : {std::pair{1, 4LL}, std::pair{2, 2LL}}) {
    grid.setRow(r);
    writeForm11LedgerRow(cx, grid, j);
  }
  EXPECT_EQ(row(1), expected(4));
  EXPECT_EQ(row(2), expected(2));
  EXPECT_EQ(grid.rows(), 3);
}

}  // namespace
}  // namespace store::testing
