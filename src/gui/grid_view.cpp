#include "gui/grid_view.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <algorithm>

namespace gui {

namespace {

Qt::Alignment gridAlignment(int code) {
  Qt::Alignment h = Qt::AlignLeft;
  if (code >= 3 && code <= 5) h = Qt::AlignHCenter;
  if (code >= 6 && code <= 8) h = Qt::AlignRight;
  return h | Qt::AlignVCenter;
}

}  // namespace

// GridModel

int GridModel::headRows() const {
  return g_ && g_->fixedRows() >= 1 && g_->rows() >= 1 ? 1 : 0;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  // A repaint may come while a handler has the grid half rebuilt (a message box of the handler
  // repaints): a cell the grid no longer has reads as empty.
  if (!g_ || !index.isValid()) return {};
  const int r = index.row() + head_, c = index.column();
  if (r < 0 || c < 0 || r >= g_->rows() || c >= g_->cols()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return qs(g_->cellView(r, c));
    case Qt::BackgroundRole:
      return toQColor(g_->effectiveBackColor(r, c));
    case Qt::ForegroundRole:
      return toQColor(r < g_->fixedRows() || c < g_->fixedCols() ? g_->foreColorFixed : g_->foreColor);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(gridAlignment(g_->effectiveAlignment(r, c)));
    case Qt::FontRole:
      return fittedFont(qs(g_->cellView(r, c)), c, false);
    default:
      return {};
  }
}

int GridModel::textRoom(int col, bool heading) const {
  const QStyle* style = view_.style();
  if (heading) {
    const QHeaderView* h = view_.horizontalHeader();
    return h->sectionSize(col) - 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
  }
  // The table gives a cell its column less the grid line, and the style draws the text inside
  // margins of its focus frame and a pixel.
  const int gridLine = view_.showGrid() ? 1 : 0;
  return view_.columnWidth(col) - gridLine -
         2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view_) + 1);
}

QVariant GridModel::fittedFont(const QString& text, int col, bool heading) const {
  // A date or a number cut to "2026/12…" reads wrong: a text wider than where the view draws it
  // is drawn smaller until it fits (down to 6 points). Widths are compared unrounded, as the view
  // cuts: 「その他」 of 34.08 px rounded to the 34 px of a 600-twip column and was cut to 「そ…」,
  // and " 1999" of 33.4 px was cut in a 40 px column, whose grid line leaves the text 33.
  if (text.isEmpty()) return {};
  const int room = textRoom(col, heading);
  if (room <= 0 || QFontMetricsF(base_).horizontalAdvance(text) <= room) return {};
  QFont font = base_;
  const qreal from = base_.pointSizeF() > 0 ? base_.pointSizeF() : 9;
  for (qreal size = from - 0.5; size >= 6; size -= 0.5) {
    font.setPointSizeF(size);
    if (QFontMetricsF(font).horizontalAdvance(text) <= room) break;
  }
  return font;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (!g_ || o != Qt::Horizontal || !head_ || section < 0 || section >= g_->cols() || g_->rows() < 1)
    return {};
  if (role == Qt::DisplayRole) return qs(g_->cellView(0, section));
  if (role == Qt::BackgroundRole) return toQColor(g_->effectiveBackColor(0, section));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(gridAlignment(g_->effectiveAlignment(0, section)));
  if (role == Qt::FontRole) return fittedFont(qs(g_->cellView(0, section)), section, true);
  return {};
}

bool GridModel::reread() {
  if (!g_) return false;
  const int head = headRows();
  const int rows = std::max(0, g_->rows() - head), cols = g_->cols();
  if (rows != shownRows_ || cols != shownCols_ || head != head_) {
    beginResetModel();
    shownRows_ = rows, shownCols_ = cols, head_ = head;
    endResetModel();
    return true;
  }
  if (rows > 0 && cols > 0) {
    emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
    emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
  }
  return false;
}

void GridModel::detach() {
  beginResetModel();
  g_ = nullptr;
  shownRows_ = shownCols_ = head_ = 0;
  endResetModel();
}

// GridWidget

GridWidget::GridWidget(screen::Grid& g, QWidget* parent) : QTableView(parent), Bound(g), model_(g, *this) {
  setModel(&model_);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setMinimumSectionSize(0);
  horizontalHeader()->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setTabKeyNavigation(false);  // Tab leaves the grid for the next field
  connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
    if (grid()) guarded([&] { grid()->click(i.row() + model_.head(), i.column()); });
  });
  connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
    if (grid()) guarded([&] { grid()->dblClick(i.row() + model_.head(), i.column()); });
  });
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
    if (grid() && model_.head()) guarded([&] { grid()->click(0, c); });
  });
}

void GridWidget::detachGrid() {
  detach();
  model_.detach();
}

QRect GridWidget::cellRect(int r, int c) const {
  if (!grid()) return {};
  const int head = model_.head();
  if (r < head) {
    if (!head || c < 0 || c >= model_.columnCount()) return {};
    const QHeaderView* h = horizontalHeader();
    return QRect(h->sectionViewportPosition(c), 0, h->sectionSize(c), h->height())
        .translated(h->mapTo(this, QPoint(0, 0)));
  }
  const int row = r - head;
  if (row >= model_.rowCount()) return {};
  QRect cell = visualRect(model_.index(row, std::clamp(c, 0, std::max(0, model_.columnCount() - 1))));
  if (!cell.isValid()) return {};
  return cell.translated(viewport()->mapTo(this, QPoint(0, 0)));
}

void GridWidget::keyPressEvent(QKeyEvent* e) {
  const bool activate = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
  if (activate && grid() && currentIndex().isValid()) {
    const QModelIndex at = currentIndex();
    guarded([&] { grid()->click(at.row() + model_.head(), at.column()); });
    return;
  }
  QTableView::keyPressEvent(e);
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  // The cell the user reached (arrows, a click) is the grid's current cell.
  if (rereading_ || !grid() || !current.isValid()) return;
  const int r = current.row() + model_.head(), c = current.column();
  if (r >= grid()->rows() || c >= grid()->cols()) return;
  if (grid()->row() != r) grid()->setRow(r);
  if (grid()->col() != c) grid()->setCol(c);
  shownRow_ = r, shownCol_ = c;
}

void GridWidget::reread() {
  screen::Grid* g = grid();
  if (!g || !g->redraw) return;  // a bulk fill is running; it switches drawing on again at the end
  rereading_ = true;
  model_.setBaseFont(font());
  const bool reset = model_.reread();  // a reset puts every row back to the default height
  bool allRowsDefault = reset;
  for (int c = 0; c < g->cols(); ++c) {
    const int w = g->colWidth(c);
    setColumnHidden(c, w == 0);
    if (w > 0 && columnWidth(c) != px(w)) setColumnWidth(c, std::max(1, px(w)));
  }
  fitLastColumn();
  QHeaderView* v = verticalHeader();
  const int def = std::max(1, px(g->defaultRowHeight()));
  if (v->defaultSectionSize() != def) {
    v->setDefaultSectionSize(def);  // resizes every row
    allRowsDefault = true;
  }
  if (allRowsDefault || g->rowHeightsVersion() != heightsVersion_) applyRowHeights(allRowsDefault, def);
  const int head = model_.head();
  horizontalHeader()->setVisible(head == 1);
  if (head) horizontalHeader()->setFixedHeight(std::max(1, px(g->rowHeight(0))));
  // The model's current cell is shown without scrolling to it: a grid opens at its first
  // columns and keeps its place across message boxes.
  const int cur = g->row() - head;
  if (reset || g->row() != shownRow_ || g->col() != shownCol_) {
    shownRow_ = g->row(), shownCol_ = g->col();
    if (cur >= 0 && cur < model_.rowCount() && g->col() < model_.columnCount()) {
      const bool scrolls = hasAutoScroll();
      setAutoScroll(false);
      selectionModel()->setCurrentIndex(model_.index(cur, g->col()), QItemSelectionModel::NoUpdate);
      setAutoScroll(scrolls);
    }
  }
  setShowGrid(g->gridLines != 0);
  rereading_ = false;
}

// Columns a few pixels wider than the grid (its frame, the rounding of twips) would bring a
// scroll bar that hides the last row: the last column gives up those pixels instead.
void GridWidget::fitLastColumn() {
  screen::Grid* g = grid();
  int last = -1, total = 0;
  for (int c = 0; c < g->cols(); ++c)
    if (g->colWidth(c) > 0) {
      total += std::max(1, px(g->colWidth(c)));
      last = c;
    }
  if (last < 0) return;
  const int room = width() - 2 * frameWidth();
  const int excess = total - room;
  const int designed = std::max(1, px(g->colWidth(last)));
  if (excess > 0 && excess <= 40 && designed > 4 * excess) setColumnWidth(last, designed - excess);
}

// Resizes only the rows whose height differs from what was applied (every override after a
// reset): with half of 50,000 rows hidden by height, a refresh must not touch them all again.
void GridWidget::applyRowHeights(bool allRowsDefault, int def) {
  screen::Grid* g = grid();
  heightsVersion_ = g->rowHeightsVersion();
  if (allRowsDefault) applied_.clear();
  QHeaderView* v = verticalHeader();
  const int head = model_.head(), rows = model_.rowCount();
  const auto& overrides = g->rowHeightOverrides();
  std::erase_if(applied_, [&](const auto& a) {
    if (overrides.count(a.first + head)) return false;
    if (a.first < rows) v->resizeSection(a.first, def);
    return true;
  });
  for (const auto& [r, h] : overrides) {
    const int row = r - head;
    if (row < 0 || row >= rows) continue;
    const int size = h <= kTwipsPerPixel ? 0 : px(h);
    auto [it, added] = applied_.try_emplace(row, size);
    if (!added && it->second == size) continue;
    it->second = size;
    v->resizeSection(row, size);
  }
}

}  // namespace gui
