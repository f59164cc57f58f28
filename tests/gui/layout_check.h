#pragma once
// Walks a window as drawn and reports what a user would see as broken: a caption wider or taller
// than its label or button, a column heading or a cell text wider than its column, and sibling
// controls that overlap where neither is a panel.
#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "screen/application.h"
#include "screen/form.h"

namespace guitest {

inline std::string nameOf(const QWidget* w) {
  return w->objectName().toStdString();
}

// The widest line of a text drawn in a font.
inline int textWidth(const QFont& font, const QString& text) {
  const QFontMetrics m(font);
  int widest = 0;
  for (const QString& line : text.split(QChar('\n'))) widest = std::max(widest, m.horizontalAdvance(line));
  return widest;
}

// The width a table draws a cell's text of the column in, as QTableView and QStyle draw it: the
// column less the grid line the table draws in it, less the style's text margins (its focus
// frame's and a pixel on each side).
inline int cellTextRoom(const QTableView* grid, int col) {
  const int gridLine = grid->showGrid() ? 1 : 0;
  return grid->columnWidth(col) - gridLine -
         2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
}

// The width the header draws a column's heading in: its section less the header's margins.
inline int headingTextRoom(const QTableView* grid, int col) {
  const QHeaderView* h = grid->horizontalHeader();
  return h->sectionSize(col) - 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
}

// Whether a text is drawn whole in that width: the view cuts it with "…" when its unrounded
// width is more.
inline bool drawnWhole(const QFont& font, const QString& text, int room) {
  return QFontMetricsF(font).horizontalAdvance(text) <= room;
}

// The font a table draws a cell or heading in: the model's, else the widget's.
inline QFont drawnFont(const QVariant& fromModel, const QFont& otherwise) {
  return fromModel.isValid() ? fromModel.value<QFont>() : otherwise;
}

inline void checkCaption(const QWidget* w, const QString& text, int roomWidth, int roomHeight,
                         std::vector<std::string>& faults) {
  if (text.trimmed().isEmpty()) return;
  // Fitted into its control by a font too small to read on a real screen.
  if (w->font().pointSizeF() > 0 && w->font().pointSizeF() < 7)
    faults.push_back(nameOf(w) + " \"" + text.toStdString() + "\" is drawn in " +
                     std::to_string(w->font().pointSizeF()) + " points");
  const QFontMetrics m(w->font());
  const int lines = static_cast<int>(text.count(QChar('\n'))) + 1;
  if (textWidth(w->font(), text) > roomWidth)
    faults.push_back(nameOf(w) + " \"" + text.toStdString() + "\" is wider than its control (" +
                     std::to_string(textWidth(w->font(), text)) + " > " + std::to_string(roomWidth) + ")");
  else if (lines * m.height() > roomHeight + 2)
    faults.push_back(nameOf(w) + " \"" + text.toStdString() + "\" is taller than its control");
}

inline void checkGrid(const QTableView* grid, std::vector<std::string>& faults) {
  const QAbstractItemModel* m = grid->model();
  const QHeaderView* h = grid->horizontalHeader();
  // A scroll bar for a few pixels of columns would hide a row instead.
  if (grid->horizontalScrollBar()->isVisible()) {
    int columnsWidth = 0;
    for (int c = 0; c < m->columnCount(); ++c)
      if (!grid->isColumnHidden(c)) columnsWidth += grid->columnWidth(c);
    if (columnsWidth <= grid->viewport()->width() + 40)
      faults.push_back(nameOf(grid) + ": a scroll bar for " +
                       std::to_string(columnsWidth - grid->viewport()->width()) + " pixels of columns");
  }
  // A grid without a scroll bar shows all its rows: the last one is not cut at the bottom.
  if (!grid->verticalScrollBar()->isVisible() && m->rowCount() > 0 && m->rowCount() <= 40) {
    int rowsHeight = 0;
    for (int r = 0; r < m->rowCount(); ++r)
      if (!grid->isRowHidden(r)) rowsHeight += grid->rowHeight(r);
    if (rowsHeight > grid->viewport()->height() + 1)
      faults.push_back(nameOf(grid) + ": its last row is cut (" + std::to_string(rowsHeight) + " > " +
                       std::to_string(grid->viewport()->height()) + ")");
  }
  const int rows = std::min(m->rowCount(), 30);
  for (int c = 0; c < m->columnCount(); ++c) {
    if (grid->isColumnHidden(c) || grid->columnWidth(c) <= 2) continue;
    if (h->isVisible()) {
      const QString heading = m->headerData(c, Qt::Horizontal).toString();
      if (!drawnWhole(drawnFont(m->headerData(c, Qt::Horizontal, Qt::FontRole), h->font()), heading,
                      headingTextRoom(grid, c)))
        faults.push_back(nameOf(grid) + " heading " + std::to_string(c) + " \"" + heading.toStdString() +
                         "\" is wider than its column");
    }
    for (int r = 0; r < rows; ++r) {
      if (grid->isRowHidden(r) || grid->rowHeight(r) <= 1) continue;
      const QString text = m->data(m->index(r, c)).toString();
      if (!drawnWhole(drawnFont(m->data(m->index(r, c), Qt::FontRole), grid->font()), text,
                      cellTextRoom(grid, c)))
        faults.push_back(nameOf(grid) + " cell " + std::to_string(r) + "," + std::to_string(c) + " \"" +
                         text.toStdString() + "\" is wider than its column");
    }
  }
}

// Every fault of the window as it is drawn now.
inline std::vector<std::string> layoutFaults(QWidget* top) {
  std::vector<std::string> faults;
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->objectName().startsWith(QStringLiteral("qt_"))) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      const int indicator = qobject_cast<QRadioButton*>(w)
                                ? w->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                                      w->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w)
                                : 4;
      const QVariant lines = b->property("orvaLines");  // what the button draws
      checkCaption(w, lines.isValid() ? lines.toString() : b->text(), w->width() - indicator, w->height() - 2,
                   faults);
    } else if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) {
      const QRect room = l->contentsRect();
      if (l->wordWrap()) {  // a block of text: it must show whole
        const QRect needed = QFontMetrics(l->font()).boundingRect(room, Qt::TextWordWrap, l->text());
        if (needed.height() > room.height() + 1)
          faults.push_back(nameOf(w) + " \"" + l->text().toStdString() + "\" is cut at the bottom");
      } else {
        checkCaption(w, l->text(), room.width(), room.height(), faults);
      }
    } else if (auto* g = qobject_cast<QTableView*>(w)) {
      checkGrid(g, faults);
    }
  }
  // A control running past its panel or the window is cut there.
  for (QWidget* w : top->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow() || w->objectName().isEmpty() ||
        w->objectName().startsWith(QStringLiteral("qt_")))
      continue;
    const QWidget* parent = w->parentWidget();
    if (parent != top && !parent->property("orvaPanel").toBool()) continue;  // inside a Qt widget
    const QRect inside = parent->rect().adjusted(-1, -1, 1, 1);
    if (!inside.contains(w->geometry()))
      faults.push_back(nameOf(w) + " runs past " + nameOf(parent) + " and is cut");
  }
  // Siblings that overlap: the one in front must be a panel (a container shown over the rest).
  QList<QWidget*> parents = top->findChildren<QWidget*>();
  parents << top;
  for (QWidget* parent : parents) {
    std::vector<QWidget*> shown;
    for (QObject* o : parent->children())
      if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisible() && !w->isWindow() &&
                                               !w->objectName().startsWith(QStringLiteral("qt_")) &&
                                               !w->objectName().isEmpty())
        shown.push_back(w);  // in stacking order, back first
    for (std::size_t i = 0; i < shown.size(); ++i)
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        const QRect overlap = shown[i]->geometry().intersected(shown[j]->geometry());
        if (overlap.width() <= 1 || overlap.height() <= 1) continue;
        // A panel may lie over controls (shown in front) or under them (a backdrop); but a control
        // in front of a panel never cuts across one of its controls, and a panel in front never
        // cuts across a small panel (a square or a button's box) behind it.
        const bool backPanel = shown[i]->property("orvaPanel").toBool();
        const bool frontPanel = shown[j]->property("orvaPanel").toBool();
        const bool smallBack = shown[i]->width() <= 135 && shown[i]->height() <= 135;
        if (backPanel && (!frontPanel || smallBack)) {
          const QRect front = shown[j]->geometry();
          for (QObject* o : shown[i]->children()) {
            auto* inner = qobject_cast<QWidget*>(o);
            if (!inner || !inner->isVisible() || inner->objectName().isEmpty() ||
                inner->objectName().startsWith(QStringLiteral("qt_")))
              continue;
            const QRect r = inner->geometry().translated(shown[i]->pos());
            const QRect cut = r.intersected(front);
            if (cut.width() > 1 && cut.height() > 1 && !front.contains(r))
              faults.push_back(nameOf(shown[j]) + " cuts across " + nameOf(inner) + " in " +
                               nameOf(shown[i]));
          }
        }
        if (shown[i]->property("orvaPanel").toBool() || shown[j]->property("orvaPanel").toBool()) continue;
        // An input box in front of the label it stands in for while the user types (the keypad's
        // display), covering it whole.
        if (qobject_cast<QLabel*>(shown[i]) && qobject_cast<QLineEdit*>(shown[j]) &&
            shown[j]->geometry().contains(shown[i]->geometry()))
          continue;
        // An editor in front of a grid, over one of its cells.
        if (auto* g = qobject_cast<QTableView*>(shown[i]);
            g && qobject_cast<QLineEdit*>(shown[j]) && g->geometry().contains(shown[j]->geometry()))
          continue;
        // A button in front of a grid's heading row, wholly within it.
        if (auto* g = qobject_cast<QTableView*>(shown[i]); g && qobject_cast<QAbstractButton*>(shown[j])) {
          const QHeaderView* h = g->horizontalHeader();
          const QRect heading(h->mapTo(parent, QPoint(0, 0)), h->size());
          if (h->isVisible() && heading.adjusted(-2, -2, 2, 2).contains(overlap)) continue;
        }
        faults.push_back(nameOf(shown[j]) + " overlaps " + nameOf(shown[i]) + " and neither is a panel");
      }
  }
  return faults;
}

// The window's faults as it opens, then with each pop-up panel as a handler shows it: its
// captions fit, it lies within the window and over what it covers. Panels that are whole faces of
// the window (each shown alone, with the window sized for it) are not shown over another face.
inline std::vector<std::string> faultsWithEachPanel(screen::Application& screens, QWidget* top,
                                                    screen::Form& form,
                                                    const std::vector<std::string>& faces = {}) {
  std::vector<std::string> faults = layoutFaults(top);
  for (screen::Control* p : form.controls()) {
    if (p->kind() != screen::ControlKind::PictureBox || p->visible ||
        (p->container && !p->container->isShown()))
      continue;
    if (std::find(faces.begin(), faces.end(), p->name()) != faces.end()) continue;
    screens.dispatch([&] { p->visible = true; });
    QApplication::processEvents();
    for (const std::string& f : layoutFaults(top))
      if (std::find(faults.begin(), faults.end(), f) == faults.end()) faults.push_back(p->name() + ": " + f);
    screens.dispatch([&] { p->visible = false; });
  }
  return faults;
}

// Picture buttons a user cannot read: a shown panel of a button's size that takes clicks but
// shows no picture and no mark or caption inside it.
inline std::vector<std::string> blankPictureButtons(const screen::Form& form) {
  std::vector<std::string> faults;
  for (const screen::Control* c : form.controls()) {
    if (c->kind() != screen::ControlKind::PictureBox || !c->onClick || !c->isShown()) continue;
    if (c->width > 1500 || c->height > 900) continue;  // a backdrop that closes what is open
    if (!static_cast<const screen::PictureBox*>(c)->picturePath().empty()) continue;
    bool marked = false;
    for (const screen::Control* inner : form.controls())
      if (inner->container == c && inner->isShown()) marked = true;
    if (!marked) faults.push_back(c->name() + " is a blank box that takes clicks");
  }
  return faults;
}

inline std::string joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f;
  return out;
}

}  // namespace guitest
