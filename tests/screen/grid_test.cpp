/*
 * Drives a grid through its public methods and reads single cells back to see what each step
 * changed and what it left alone. Texts go in by address, by whole row or at the current cell.
 * Colours and alignments go to the current cell or, with repeat fill, to the selected range, so
 * the row and column are set before them. Addresses count from 0, and one equal to the row or
 * column count throws.
 */
#include "screen/grid.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/form.h"

namespace {

// Ten rows and four columns: the last cell is (9, 3), and the tests use row 10 and column 4 as the
// first addresses outside.
struct GridWindow : screen::Form {
  GridWindow() : Form("Form8") {
    grid.setRows(10);
    grid.setCols(4);
  }
  screen::Grid grid{*this, "f8Grid1"};
};

TEST(GridTest, ClickMakesTheClickedCellCurrentBeforeTheHandlerRuns) {
  GridWindow w;
  std::string seen;
  // Reads the current cell from inside the handler, so the test fails if the grid moves it only
  // after the handler has run.
  w.grid.onClick = [&] {
    seen = std::to_string(w.grid.row()) + "," + std::to_string(w.grid.col()) + ":" + w.grid.text();
  };
  w.grid.setTextMatrix(3, 2, "ポンプ");
  w.grid.click(3, 2);
  EXPECT_EQ(seen, "3,2:ポンプ");
  EXPECT_EQ(w.grid.mouseRow(), 3);

  // A click on a heading cell reports the mouse cell but keeps the current row.
  w.grid.click(0, 1);
  EXPECT_EQ(w.grid.mouseRow(), 0);
  EXPECT_EQ(w.grid.row(), 3);
  // Only the row is kept on a heading click; the column follows the mouse.
  EXPECT_EQ(w.grid.col(), 1);

  // A double click moves the current cell the same way and runs only DblClick.
  std::string doubled;
  w.grid.onDblClick = [&] { doubled = std::to_string(w.grid.row()) + "," + std::to_string(w.grid.col()); };
  // Emptied so that a Click handler run by the double click would show.
  seen.clear();
  w.grid.dblClick(4, 2);
  EXPECT_EQ(doubled, "4,2");
  EXPECT_EQ(seen, "");

  w.grid.setRow(5);
  w.grid.setCol(3);
  w.grid.setText("abc");
  EXPECT_EQ(w.grid.textMatrix(5, 3), "abc");
  EXPECT_THROW(w.grid.setRow(10), std::out_of_range);
  EXPECT_THROW(w.grid.textMatrix(0, 4), std::out_of_range);

  w.grid.enabled = false;
  seen.clear();
  w.grid.click(1, 1);
  EXPECT_EQ(seen, "");  // a disabled grid takes no clicks
}

TEST(GridTest, ShrinkingDiscardsCellsAndGrowingGivesEmptyOnes) {
  GridWindow w;
  screen::Grid& g = w.grid;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 4; ++c) g.setTextMatrix(r, c, std::to_string(r) + "-" + std::to_string(c));
  // The colour and the width are put in the last row and column, which the cut below removes.
  g.setRow(9);
  g.setCol(3);
  g.setCellBackColor(0xE1E4FF);
  g.setColWidth(3, 2000);

  g.setCols(2);
  g.setRows(5);
  EXPECT_EQ(g.cols(), 2);
  EXPECT_EQ(g.rows(), 5);
  EXPECT_EQ(g.textMatrix(4, 1), "4-1");
  // The current cell was (9, 3); with five rows and two columns left it moves to the last one, (4,
  // 1).
  EXPECT_EQ(g.row(), 4);  // the current cell stays inside
  EXPECT_EQ(g.col(), 1);

  g.setCols(4);
  g.setRows(10);
  EXPECT_EQ(g.textMatrix(4, 3), "");
  EXPECT_EQ(g.textMatrix(9, 1), "");
  EXPECT_EQ(g.cellBackColorAt(9, 3), std::nullopt);
  // Column 2 was also cut and grown again but never had a width set, so it shows the width a new
  // column gets.
  EXPECT_EQ(g.colWidth(3), g.colWidth(2));  // the width went with the column
  EXPECT_EQ(g.textMatrix(2, 0), "2-0");
}

TEST(GridTest, CellTextsStayApartWhenNeighboursChange) {
  GridWindow w;
  screen::Grid& g = w.grid;
  // The cells are filled out of order with texts of different byte lengths, and one between them
  // is emptied again. A change of length in one cell must not shift or cut the text of another.
  g.setTextMatrix(1, 3, "d");
  g.setTextMatrix(1, 1, "bb");
  g.setTextMatrix(1, 0, "設備");
  g.setTextMatrix(1, 1, "");
  g.setTextMatrix(1, 2, "ccc");
  EXPECT_EQ(g.textMatrix(1, 0), "設備");
  EXPECT_EQ(g.textMatrix(1, 1), "");
  EXPECT_EQ(g.textMatrix(1, 2), "ccc");
  EXPECT_EQ(g.textMatrix(1, 3), "d");
  g.setTextMatrix(1, 3, "");
  g.setTextMatrix(1, 2, "");
  EXPECT_EQ(g.textMatrix(1, 0), "設備");
  EXPECT_EQ(g.textMatrix(1, 3), "");
}

TEST(GridTest, AWholeRowTakesItsTextsAtOnceAndLaterCellsBecomeEmpty) {
  GridWindow w;
  screen::Grid& g = w.grid;
  g.setTextMatrix(1, 3, "old");
  g.setCellBackColor(0xFF);  // the current cell (1, 1) keeps its colour
  const std::string_view texts[] = {"", "設備", "", "x"};
  // The count decides, not the array: with 3, the "x" is not written and column 3 loses "old".
  g.setRowTexts(1, texts, 3);
  EXPECT_EQ(g.textMatrix(1, 0), "");
  EXPECT_EQ(g.textMatrix(1, 1), "設備");
  EXPECT_EQ(g.textMatrix(1, 3), "") << "cells past the texts are emptied";
  EXPECT_EQ(g.cellBackColorAt(1, 1), 0xFFu);
  g.setTextMatrix(1, 2, "c");
  EXPECT_EQ(g.textMatrix(1, 1), "設備");
  EXPECT_EQ(g.textMatrix(1, 2), "c");
  g.setRowTexts(1, texts, 4);
  EXPECT_EQ(g.textMatrix(1, 2), "");
  EXPECT_EQ(g.textMatrix(1, 3), "x");
  // Five texts are asked for but the array holds four, so the count must be refused before the
  // texts are read.
  EXPECT_THROW(g.setRowTexts(1, texts, g.cols() + 1), std::out_of_range);
  EXPECT_THROW(g.setRowTexts(g.rows(), texts, 1), std::out_of_range);
}

TEST(GridTest, HiddenRowsAndColumnsAndAllRowHeights) {
  GridWindow w;
  screen::Grid& g = w.grid;
  // Row -1 stands for all rows.
  g.setRowHeight(-1, 330);
  g.setRowHeight(4, 1);
  g.setColWidth(2, 0);
  EXPECT_EQ(g.rowHeight(3), 330);
  EXPECT_EQ(g.rowHeight(4), 1);
  EXPECT_EQ(g.colWidth(2), 0);
  // Only row 4 counts as an override; the height given to all rows is held apart from it.
  EXPECT_EQ(g.rowHeightOverrides().size(), 1u);
  g.setRowHeight(-1, 280);  // all rows again, the hidden one too
  EXPECT_EQ(g.rowHeight(4), 280);
  EXPECT_TRUE(g.rowHeightOverrides().empty());
}

TEST(GridTest, ColoursAndAlignmentOnlyWhereSetAndOverARangeWithRepeatFill) {
  GridWindow w;
  screen::Grid& g = w.grid;
  g.backColor = 0xFFFFFF;
  g.backColorFixed = 0xE6D8AD;
  g.setColAlignment(1, screen::flexAlignLeftCenter);
  // Row 0 and column 0 are fixed here without being set so, and take backColorFixed as long as the
  // cell has no colour of its own.
  EXPECT_EQ(g.effectiveBackColor(0, 2), 0xE6D8ADu);  // fixed heading
  EXPECT_EQ(g.effectiveBackColor(2, 0), 0xE6D8ADu);  // fixed column
  EXPECT_EQ(g.effectiveBackColor(2, 2), 0xFFFFFFu);

  g.setRow(2);
  g.setCol(1);
  g.setCellAlignment(screen::flexAlignCenterCenter);
  g.setCellBackColor(0xE1E4FF);
  EXPECT_EQ(g.cellBackColor(), 0xE1E4FFu);
  // A cell's own alignment goes before that of its column, which still holds for row 3.
  EXPECT_EQ(g.effectiveAlignment(2, 1), screen::flexAlignCenterCenter);
  EXPECT_EQ(g.effectiveAlignment(3, 1), screen::flexAlignLeftCenter);

  g.fillStyle = screen::flexFillRepeat;
  // The current cell and the Sel values are opposite corners: rows 4 to 6 and columns 1 to 3, nine
  // cells.
  g.setRow(4);
  g.setCol(1);
  g.setRowSel(6);
  g.setColSel(3);
  g.setCellBackColor(0xFFFFC0);
  for (int r = 1; r < 10; ++r)
    for (int c = 1; c < 4; ++c) {
      bool inRange = r >= 4 && r <= 6;
      bool single = r == 2 && c == 1;
      // A cell without its own colour gives nullopt here, not the grid's backColor; only
      // effectiveBackColor falls back to that.
      auto expected = inRange  ? std::optional<screen::Color>(0xFFFFC0)
                      : single ? std::optional<screen::Color>(0xE1E4FF)
                               : std::nullopt;
      EXPECT_EQ(g.cellBackColorAt(r, c), expected) << r << "," << c;
    }
}

TEST(GridTest, ClearRemovesTextsAndColoursButKeepsCountsAndLayout) {
  GridWindow w;
  screen::Grid& g = w.grid;
  g.setColWidth(1, 2740);
  g.setRowHeight(2, 1);
  g.setTextMatrix(2, 1, "x");
  g.setRow(2);
  g.setCol(1);
  g.setCellBackColor(0xE1E4FF);
  g.clear();
  EXPECT_EQ(g.rows(), 10);
  EXPECT_EQ(g.cols(), 4);
  EXPECT_EQ(g.textMatrix(2, 1), "");
  EXPECT_EQ(g.cellBackColorAt(2, 1), std::nullopt);
  EXPECT_EQ(g.colWidth(1), 2740);
  EXPECT_EQ(g.rowHeight(2), 1);
}

TEST(GridTest, HoldsTheLargestGridsOfTheSystem) {
  struct Big : screen::Form {
    Big() : Form("Form4") {}
    screen::Grid grid{*this, "MS2Grid2"};
  } w;
  screen::Grid& g = w.grid;
  // 61 columns by 50010 rows make 3,050,610 cells, of which the loop writes two texts a row and
  // colours one cell in every second row.
  g.setCols(61);
  g.setRows(50010);
  g.setRowHeight(-1, 240);
  for (int r = 1; r < 50010; ++r) {
    g.setTextMatrix(r, 0, std::to_string(r));
    g.setTextMatrix(r, 60, "最終");
    if (r % 2 == 0) {
      g.setRow(r);
      g.setCol(5);
      g.setCellBackColor(0xFFFFC0);
    }
  }
  EXPECT_EQ(g.textMatrix(50009, 0), "50009");
  EXPECT_EQ(g.textMatrix(50009, 60), "最終");
  EXPECT_EQ(g.textMatrix(50009, 30), "");
  // Row 50008 is the last coloured one, as the last row, 50009, is odd.
  EXPECT_EQ(g.cellBackColorAt(50008, 5), 0xFFFFC0u);
  g.setRows(18000);
  g.setCols(26);
  EXPECT_EQ(g.textMatrix(17999, 0), "17999");
  // Column 25 is the last one after the cut and was never written; the text of column 60 must not
  // turn up in it.
  EXPECT_EQ(g.textMatrix(17999, 25), "");
}

}  // namespace
