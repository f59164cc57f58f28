#include "gui/grid_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstdlib>

namespace gui {

namespace {

Qt::Alignment gridAlignment(int code) {
  Qt::Alignment h = Qt::AlignLeft;
  if (code >= 3 && code <= 5) h = Qt::AlignHCenter;
  if (code >= 6 && code <= 8) h = Qt::AlignRight;
  return h | Qt::AlignVCenter;
}

// Draws a text given a smaller font to fit (GridModel::fittedFont) with its digits' middle where
// the view draws the middle of the base font's: the view centres a line's whole height, and the
// smaller line, with its room above the digits, left them standing up to the cell's top.
class FittedTextDelegate : public QStyledItemDelegate {
 public:
  FittedTextDelegate(const GridModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant fitted = index.data(Qt::FontRole);
    if (!fitted.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* view = opt.widget;
    const QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QRectF room = QRectF(style->subElementRect(QStyle::SE_ItemViewItemText, &opt, view))
                            .adjusted(margin, 0, -margin, 0);
    const QFont small = qvariant_cast<QFont>(fitted);
    const QFontMetricsF base(model_.baseFont()), metrics(small);
    // The middle of the text's ink in the base font, where the view puts its line (centred in
    // whole pixels), and the smaller text's ink put there.
    const QRectF baseInk = base.tightBoundingRect(text), ink = metrics.tightBoundingRect(text);
    const int lineTop = static_cast<int>(room.top()) + (static_cast<int>(room.height()) - qRound(base.height())) / 2;
    const qreal middle = lineTop + base.ascent() + baseInk.center().y();
    const qreal width = metrics.horizontalAdvance(text);
    qreal x = room.left();
    if (opt.displayAlignment & Qt::AlignRight)
      x = room.right() - width;
    else if (opt.displayAlignment & Qt::AlignHCenter)
      x = room.left() + (room.width() - width) / 2;
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setFont(small);
    painter->setPen(opt.palette.color(QPalette::Text));
    painter->drawText(QPointF(x, qRound(middle - ink.center().y())), text);
    painter->restore();
  }

 private:
  const GridModel& model_;
};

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
  setItemDelegate(new FittedTextDelegate(model_, this));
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
    // The "決定" that shows before the click: the click may open a panel with one of its own.
    screen::Control* confirm =
        e->key() == Qt::Key_Space ? nullptr : grid()->form().confirmButtonFor(*grid());
    guarded([&] { grid()->click(at.row() + model_.head(), at.column()); });
    if (confirm && grid() && grid()->isShown() && confirm->isShown() && confirm->enabled)
      guarded([&] { confirm->click(); });
    return;
  }
  if (moveRowByKey(e)) return;
  QTableView::keyPressEvent(e);
}

bool GridWidget::rowShows(int row) const {
  return row >= 0 && row < model_.rowCount() && rowHeight(row) > 0 && !isRowHidden(row);
}

// The rows move from the current row, also when its column is hidden (Qt's table then moved
// nowhere) and when it lies out of view (the sort panels leave it on their last row, while the
// view shows the first ones): then from the first row in view.
bool GridWidget::moveRowByKey(QKeyEvent* e) {
  if (!grid() || model_.rowCount() == 0 || model_.columnCount() == 0) return false;
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  const int key = e->key();
  const bool ctrl = mods == Qt::ControlModifier;
  if (mods != Qt::NoModifier && !(ctrl && (key == Qt::Key_Home || key == Qt::Key_End))) return false;
  if (ctrl && grid()->onEdgePage) {
    // A list of pages: its first or last page, its first or last row, in view.
    guarded([&] { grid()->turnToEdgePage(key == Qt::Key_End); });
    if (grid() && currentIndex().isValid()) scrollTo(currentIndex());
    return true;
  }
  if ((key == Qt::Key_Home || key == Qt::Key_End) && !ctrl && grid()->homeEndAlongRow) return false;
  if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown &&
      key != Qt::Key_Home && key != Qt::Key_End)
    return false;
  const int rows = model_.rowCount();
  const int topInView = std::max(0, rowAt(0));
  int from = currentIndex().isValid() ? currentIndex().row() : -1;
  const QRect shown = from >= 0 ? visualRect(model_.index(from, 0)) : QRect();
  const bool inView = from >= 0 && shown.bottom() >= 0 && shown.top() < viewport()->height();
  // A step from a row out of view lands on the first row in view.
  const auto step = [&](int r, int by) {
    const int dir = by > 0 ? 1 : -1;
    for (int left = std::abs(by); left > 0;) {
      int next = r + dir;
      while (next >= 0 && next < rows && !rowShows(next)) next += dir;
      if (next < 0 || next >= rows) break;
      r = next;
      --left;
    }
    return r;
  };
  const int page = std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) - 1);
  int to = from;
  if (key == Qt::Key_Home) {
    to = step(-1, 1);
  } else if (key == Qt::Key_End) {
    to = step(rows, -1);
  } else if (!inView) {
    to = rowShows(topInView) ? topInView : step(topInView, 1);
    if (key == Qt::Key_PageDown) to = step(to, page);
  } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
    to = step(from, key == Qt::Key_Down ? 1 : -1);
  } else {
    to = step(from, key == Qt::Key_PageDown ? page : -page);
  }
  if (to < 0 || to >= rows || !rowShows(to)) return true;
  // The column stays, shown or not: a handler reads the grid's current column.
  int col = currentIndex().isValid() ? currentIndex().column() : grid()->col();
  col = std::clamp(col, 0, model_.columnCount() - 1);
  const QModelIndex target = model_.index(to, col);
  if (to != from) selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
  // Into view by the rows only: the columns stay where the user scrolled them.
  const int x = horizontalScrollBar()->value();
  scrollTo(isColumnHidden(col) ? model_.index(to, std::max(0, columnAt(0))) : target);
  if (isColumnHidden(col)) horizontalScrollBar()->setValue(x);
  viewport()->update();
  return true;
}

// While the grid has the keys its current row shows as a frame around the whole row, whatever
// colours its cells have: the style's dotted frame of one cell was all a keyboard user saw, and a
// grid whose focus frame the window turns off (the sort tables) showed nothing.
void GridWidget::paintEvent(QPaintEvent* e) {
  QTableView::paintEvent(e);
  if (!grid() || !hasFocus() || !currentIndex().isValid()) return;
  const int row = currentIndex().row();
  if (!rowShows(row)) return;
  int first = -1, last = -1;
  for (int c = 0; c < model_.columnCount(); ++c)
    if (!isColumnHidden(c) && columnWidth(c) > 0) {
      if (first < 0) first = c;
      last = c;
    }
  if (first < 0) return;
  const QRect a = visualRect(model_.index(row, first)), b = visualRect(model_.index(row, last));
  QRect frame(a.left(), a.top(), b.right() - a.left() + 1, a.height());
  frame = frame.intersected(viewport()->rect().adjusted(0, -2, 0, 2));
  if (frame.isEmpty()) return;
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), kRowFrameWidth));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame.adjusted(1, 1, -1, -1));
}

void GridWidget::focusInEvent(QFocusEvent* e) {
  QTableView::focusInEvent(e);
  viewport()->update();  // the current row's frame in the focused colour
}

void GridWidget::focusOutEvent(QFocusEvent* e) {
  QTableView::focusOutEvent(e);
  viewport()->update();
}

void GridWidget::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  viewport()->update();  // the frame goes round the whole row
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
