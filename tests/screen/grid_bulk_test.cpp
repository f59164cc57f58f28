// The bulk fills of the grid (rows made from a source when read, a rectangle of cells cleared, a
// stripe of colour) must leave every cell as the same steps done cell by cell would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/form.h"
#include "screen/grid.h"

namespace {

// Holds two 12 by 6 grids in one form: bulk takes the call under test, and byCell gets the same
// result written in small steps. Both must start at the same size, since dump compares the counts
// too.
struct TwinGrids : screen::Form {
  TwinGrids() : Form("Form4") {
    for (screen::Grid* g : {&bulk, &byCell}) {
      g->setRows(12);
      g->setCols(6);
    }
  }
  // Both grids take the same step.
  void both(const std::function<void(screen::Grid&)>& step) {
    step(bulk);
    step(byCell);
  }
  screen::Grid bulk{*this, "bulk"};
  screen::Grid byCell{*this, "byCell"};
};

// Every text and own colour of a grid, read through its public interface.
std::string dump(const screen::Grid& g) {
  // The counts go first, so two grids with the same texts but different sizes do not compare
  // equal.
  std::string out = std::to_string(g.rows()) + "x" + std::to_string(g.cols()) + "\n";
  for (int r = 0; r < g.rows(); ++r) {
    for (int c = 0; c < g.cols(); ++c) {
      // This read also makes a source row not made yet, so a test that counts made rows must look
      // at the count before it dumps.
      out += g.textMatrix(r, c);
      // Only an own colour is written. A cell without one therefore differs from a cell given any
      // colour.
      if (auto colour = g.cellBackColorAt(r, c)) out += "#" + std::to_string(*colour);
      out += "|";
    }
    out += "\n";
  }
  return out;
}

// Row i has cells "i.0", "i.1", ... of the given count; reads are counted.
struct CountingSource : screen::GridRowSource {
  explicit CountingSource(int cells) : cells(cells) {}
  void rowTexts(std::size_t i, std::vector<std::string>& out) const override {
    ++made;
    // Clears what an earlier row left in out and sets its size, so the cells skipped below stay
    // empty.
    out.assign(static_cast<std::size_t>(cells), "");
    // Leaves every fourth cell empty, shifted by one each row: row 0 has no text in column 3, row
    // 1 none in column 2, row 3 none in columns 0 and 4.
    for (int c = 0; c < cells; ++c)
      if ((static_cast<int>(i) + c) % 4 != 3) out[static_cast<std::size_t>(c)] = std::to_string(i) + "." + std::to_string(c);
  }
  int cells;
  // Counts the calls of rowTexts, which is const, hence mutable.
  mutable int made = 0;
};

// What a source row is when written at once.
void writeRows(screen::Grid& g, int first, int count, int cells) {
  // The source counts its rows from 0 wherever they land: with first 2, source row 2 goes to grid
  // row 4.
  CountingSource s(cells);
  for (int i = 0; i < count; ++i) {
    std::vector<std::string> texts;
    s.rowTexts(static_cast<std::size_t>(i), texts);
    // The views point into texts, which ends with this turn of the loop, so they serve only for
    // the call below.
    std::vector<std::string_view> views(texts.begin(), texts.end());
    g.setRowTexts(first + i, views.data(), static_cast<int>(views.size()));
  }
}

TEST(GridBulkTest, SourceRowsAreMadeOnlyWhenReadAndReadAsIfWrittenAtOnce) {
  TwinGrids w;
  // Row 1 lies outside the source and keeps its text. Row 3 lies inside, and its column 5 is past
  // the source's five cells, so it must read empty, as setRowTexts would leave it.
  w.both([](screen::Grid& g) { g.setTextMatrix(1, 5, "kept elsewhere"); g.setTextMatrix(3, 5, "overwritten"); });
  auto source = std::make_shared<CountingSource>(5);
  w.bulk.setRowSource(2, 8, source);
  writeRows(w.byCell, 2, 8, 5);
  EXPECT_EQ(source->made, 0) << "nothing is made before a row is read";
  // Grid row 4 is source row 2, as the source begins at grid row 2. Two reads of it, through two
  // different methods, may make it only once.
  EXPECT_EQ(w.bulk.cellView(4, 0), "2.0");
  EXPECT_EQ(w.bulk.textMatrix(4, 2), "2.2");
  EXPECT_EQ(source->made, 1) << "a row is made once";
  EXPECT_EQ(dump(w.bulk), dump(w.byCell));
}

// Steps that touch source rows afterwards, each on a fresh pair of grids.
TEST(GridBulkTest, SourceRowsFollowEveryLaterChangeAsWrittenRowsDo) {
  // Cutting is tested with growing back because a source row made afterwards still offers all its
  // cells: after a cut to two columns, columns 2 to 4 must stay empty and not return from the
  // source. The same goes for rows 5 to 9 after a cut to five rows.
  const std::vector<std::pair<const char*, std::function<void(screen::Grid&)>>> steps = {
      {"a cell written", [](screen::Grid& g) { g.setTextMatrix(5, 2, "新"); }},
      {"a cell emptied", [](screen::Grid& g) { g.setTextMatrix(5, 0, ""); }},
      {"a row written", [](screen::Grid& g) { std::string_view t[] = {"x"}; g.setRowTexts(6, t, 1); }},
      {"columns cut and grown", [](screen::Grid& g) { g.setCols(2); g.setCols(6); }},
      {"columns cut to none and grown", [](screen::Grid& g) { g.setCols(0); g.setCols(6); }},
      {"rows cut and grown", [](screen::Grid& g) { g.setRows(5); g.setRows(12); }},
      {"cleared", [](screen::Grid& g) { g.clear(); }},
      {"cells cleared to the row's end", [](screen::Grid& g) { g.clearTexts(2, 0, 11, 5); }},
      {"cells cleared in the middle", [](screen::Grid& g) { g.clearTexts(3, 1, 7, 2); }},
      {"columns cut, then the first cells cleared", [](screen::Grid& g) { g.setCols(1); g.setCols(6); g.clearTexts(1, 0, 11, 0); }},
      {"a selection written", [](screen::Grid& g) {
         g.fillStyle = screen::flexFillRepeat;
         // The current cell is one corner of the selection and the Sel values the other, so the
         // text goes to rows 4 to 8, columns 1 to 3.
         g.setRow(4), g.setCol(1), g.setRowSel(8), g.setColSel(3);
         g.setText("s");
       }},
  };
  for (const auto& [what, step] : steps) {
    TwinGrids w;
    // No row is read before the step, so the step meets rows that are not made yet; dump reads
    // them afterwards.
    w.bulk.setRowSource(2, 8, std::make_shared<CountingSource>(5));
    writeRows(w.byCell, 2, 8, 5);
    w.both(step);
    EXPECT_EQ(dump(w.bulk), dump(w.byCell)) << what;
  }
}

TEST(GridBulkTest, ASecondSourceLeavesTheRowsOfTheFirstOutsideItAsTheyWere) {
  TwinGrids w;
  w.bulk.setRowSource(1, 10, std::make_shared<CountingSource>(6));
  writeRows(w.byCell, 1, 10, 6);
  // Empties columns 4 and 5 of the first source's rows before any is made. The rows that stay with
  // it must still show this after the second source comes.
  w.both([](screen::Grid& g) { g.setCols(4); g.setCols(6); });
  auto second = std::make_shared<CountingSource>(3);
  // Takes rows 4 to 6 only. Row 7 still belongs to the first source and keeps its old number
  // there, 6.
  w.bulk.setRowSource(4, 3, second);
  writeRows(w.byCell, 4, 3, 3);
  EXPECT_EQ(dump(w.bulk), dump(w.byCell));
  EXPECT_EQ(second->made, 3);
  // Rows 5 to 12 would be needed, but the last row is 11.
  EXPECT_THROW(w.bulk.setRowSource(5, 8, second), std::out_of_range);
}

TEST(GridBulkTest, ClearedRectanglesMatchCellByCellClearing) {
  struct Case {
    int r0, c0, r1, c1;
  };
  // The last case ends before it begins (rows 3 to 2): the loop below then writes nothing, and
  // clearTexts must change nothing either.
  for (const Case& k : std::vector<Case>{{1, 0, 11, 5}, {1, 0, 11, 3}, {2, 2, 9, 4}, {0, 5, 11, 5}, {3, 0, 2, 5}}) {
    TwinGrids w;
    w.both([](screen::Grid& g) {
      for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 6; ++c)
          if ((r * 7 + c) % 3 != 0) g.setTextMatrix(r, c, std::to_string(r) + "-" + std::to_string(c));
      // Sets a current cell that clearTexts must leave alone, as checked below.
      g.setRow(2), g.setCol(3);
    });
    w.bulk.clearTexts(k.r0, k.c0, k.r1, k.c1);
    for (int r = k.r0; r <= k.r1; ++r)
      for (int c = k.c0; c <= k.c1; ++c) w.byCell.setTextMatrix(r, c, "");
    EXPECT_EQ(dump(w.bulk), dump(w.byCell)) << k.r0 << "," << k.c0 << "," << k.r1 << "," << k.c1;
    EXPECT_EQ(w.bulk.row(), 2);
    EXPECT_EQ(w.bulk.col(), 3);
  }
  TwinGrids w;
  EXPECT_THROW(w.bulk.clearTexts(1, 0, 12, 5), std::out_of_range);
}

TEST(GridBulkTest, AStripeColoursAsRowByRowFillsAndLaterChangesAgree) {
  auto stripeByRows = [](screen::Grid& g, int r0, int r1, int step, int c0, int c1, screen::Color colour) {
    // The fill style is put back at the end, as a later step colours a single cell and must not
    // fill a selection.
    const int fill = g.fillStyle;
    g.fillStyle = screen::flexFillRepeat;
    // From 2 to 11 in steps of 2 this colours rows 2, 4, 6, 8 and 10; row 11 is not reached.
    for (int r = r0; r <= r1; r += step) {
      g.setRow(r), g.setCol(c0), g.setRowSel(r), g.setColSel(c1);
      g.setCellBackColor(colour);
    }
    g.fillStyle = fill;
  };
  const std::vector<std::pair<const char*, std::function<void(screen::Grid&)>>> after = {
      {"nothing", [](screen::Grid&) {}},
      {"an own colour later", [](screen::Grid& g) { g.setRow(4), g.setCol(2); g.setCellBackColor(0x111111); }},
      {"an alignment later", [](screen::Grid& g) { g.setRow(4), g.setCol(2); g.setCellAlignment(screen::flexAlignRightCenter); }},
      {"columns cut and grown", [](screen::Grid& g) { g.setCols(3); g.setCols(6); }},
      {"rows cut and grown", [](screen::Grid& g) { g.setRows(7); g.setRows(12); }},
      {"cleared", [](screen::Grid& g) { g.clear(); }},
  };
  for (const auto& [what, step] : after) {
    TwinGrids w;
    // Colours set before the stripe: those under it give way, the others stay.
    w.both([](screen::Grid& g) {
      // Cell (4, 3) lies under both stripes, (5, 3) in a row they skip, and (4, 0) left of their
      // columns, so only the first loses its colour.
      g.setRow(4), g.setCol(3);
      g.setCellBackColor(0x222222);
      g.setCellAlignment(screen::flexAlignCenterCenter);
      g.setRow(5), g.setCol(3);
      g.setCellBackColor(0x333333);
      g.setRow(4), g.setCol(0);
      g.setCellBackColor(0x444444);
    });
    w.bulk.setStripeBackColor(2, 11, 2, 1, 4, 0xABCDEF);
    stripeByRows(w.byCell, 2, 11, 2, 1, 4, 0xABCDEF);
    // The later stripe wins in columns 2 and 3, while columns 1 and 4 keep the first colour.
    w.bulk.setStripeBackColor(2, 10, 2, 2, 3, 0x123456);  // a second stripe over part of the first
    stripeByRows(w.byCell, 2, 10, 2, 2, 3, 0x123456);
    w.both(step);
    EXPECT_EQ(dump(w.bulk), dump(w.byCell)) << what;
    // dump holds no alignments, so this one is compared by itself; a stripe changes the colour of
    // a cell but not its alignment.
    EXPECT_EQ(w.bulk.cellAlignmentAt(4, 3), w.byCell.cellAlignmentAt(4, 3)) << what;
  }
}

}  // namespace
