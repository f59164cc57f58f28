#pragma once
// A grid control as a table view. A single fixed row is drawn as the header so it stays while the
// rows scroll. The view reads the grid defensively (a cell the grid no longer has is empty), keeps
// its scroll position when the model moves the current cell, and its keyboard works on the model:
// the cell reached with the arrows is the grid's current cell, Return or Space clicks it (and Return
// then presses the "決定" of the grid's panel).
#include <QAbstractTableModel>
#include <QFont>
#include <QTableView>
#include <cstdint>
#include <unordered_map>

#include "gui/widgets.h"
#include "screen/form.h"
#include "screen/grid.h"

namespace gui {

// The width of the frame round the current row of a grid that has the keys.
inline constexpr int kRowFrameWidth = 2;

class GridModel : public QAbstractTableModel {
 public:
  GridModel(screen::Grid& g, const QTableView& view) : g_(&g), view_(view) {}
  int headRows() const;
  int rowCount(const QModelIndex& = {}) const override { return shownRows_; }
  int columnCount(const QModelIndex& = {}) const override { return shownCols_; }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  // Re-reads the grid: a reset when its shape changed (true), else a repaint of what is visible.
  bool reread();
  int head() const { return head_; }
  // The grid is gone: the model is empty from now on.
  void detach();
  // The view's font: a text wider than its column is drawn in a smaller one.
  void setBaseFont(const QFont& font) { base_ = font; }
  const QFont& baseFont() const { return base_; }
  // The width the view draws a text of the column in: a cell's less its grid line and the
  // style's text margins, a heading's less the header's margins.
  int textRoom(int col, bool heading) const;

 private:
  QVariant fittedFont(const QString& text, int col, bool heading) const;
  screen::Grid* g_;
  const QTableView& view_;
  QFont base_;
  int shownRows_ = 0, shownCols_ = 0, head_ = 0;
};

class GridWidget : public QTableView, public Bound {
 public:
  GridWidget(screen::Grid& g, QWidget* parent);
  void reread();
  void detachGrid();
  // The rectangle of the grid's cell (r, c) in this widget's coordinates; empty when it is not
  // on screen.
  QRect cellRect(int r, int c) const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  screen::Grid* grid() const { return static_cast<screen::Grid*>(control_); }
  void applyRowHeights(bool allRowsDefault, int def);
  void fitLastColumn();
  // Up, Down, PageUp, PageDown, Home and End move the current row over the rows that show; false
  // for another key.
  bool moveRowByKey(QKeyEvent* e);
  bool rowShows(int row) const;

  GridModel model_;
  std::unordered_map<int, int> applied_;  // model row -> pixels set on the header
  std::uint64_t heightsVersion_ = 0;
  int shownRow_ = -1, shownCol_ = -1;  // the grid's current cell as last applied
  bool rereading_ = false;
};

}  // namespace gui
