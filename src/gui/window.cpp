#include "gui/window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QFont>
#include <QGuiApplication>
#include <QPixmap>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <functional>

#include "gui/caption_fit.h"
#include "gui/front_end.h"
#include "gui/grid_view.h"
#include "gui/widgets.h"
#include "screen/grid.h"

namespace gui {

// TopLevel

TopLevel::TopLevel(screen::Application& app, screen::Form& form)
    : app_(app), form_(&form), name_(form.name()) {
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WindowShortcut);
  connect(esc, &QShortcut::activated, this, [this] { escape(); });
}

void TopLevel::closeEvent(QCloseEvent* e) {
  // The model decides: the close of its present state asks its questions and closes the panel,
  // the view or the window (or not).
  e->ignore();
  if (!form_) return;
  screen::Application& app = app_;
  const std::string name = name_;
  screen::Control* target = form_->titleBarClose();
  guarded([&] {
    app.dispatch([&] {
      if (!target)
        app.unload(name);
      else if (target->isShown() && target->enabled)
        target->click();
    });
  });
}

void TopLevel::escape() {
  if (!form_) return;
  bool editorClosed = false;
  screen::Form* form = form_;
  guarded([&] { form->dispatch([&] { editorClosed = form->closeFocusedEditor(); }); });
  if (editorClosed || !form_) return;
  screen::Control* target = form_->escapeTarget();
  if (target && target->isShown() && target->enabled) guarded([&] { target->click(); });
}

bool TopLevel::focusNextPrevChild(bool next) {
  if (form_ && tabInPanel && tabInPanel(next)) return true;
  return QWidget::focusNextPrevChild(next);
}

// Window

Window::Window(screen::Application& app, screen::Form& f)
    : form_(&f), loadNumber_(f.loadNumber()), name_(f.name()) {
  top_ = new TopLevel(app, f);
  top_->tabInPanel = [this](bool next) { return tabInPanel(next); };
  top_->setObjectName(qs(f.name()));
  // Containers first, so children find their parent widget whatever the declaration order.
  std::function<int(const screen::Control*)> depth = [&](const screen::Control* c) {
    return c->container ? 1 + depth(c->container) : 0;
  };
  std::vector<screen::Control*> order = f.controls();
  std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return depth(a) < depth(b); });
  for (screen::Control* c : order) {
    QWidget* parent = c->container ? byControl_.at(c->container) : top_;
    QWidget* w = make(*c, parent);
    QString name = qs(c->name());
    if (c->index() >= 0) name += QStringLiteral("(%1)").arg(c->index());
    w->setObjectName(name);
    byControl_[c] = w;
    byWidget_[w] = c;
    widgets_.push_back({c, w});
  }
  noticeNumber_ = f.noticeNumber();
}

Window::~Window() {
  // The widgets go later (a slot of one of them may be running); from now on they reach no model.
  for (auto& [c, w] : widgets_) {
    if (auto* g = dynamic_cast<GridWidget*>(w))
      g->detachGrid();
    else if (auto* b = dynamic_cast<Bound*>(w))
      b->detach();
  }
  top_->detach();
  top_->tabInPanel = nullptr;
  top_->hide();
  top_->deleteLater();
}

std::optional<QRect> Window::userPlace() const {
  if (placed_.isNull() || top_->geometry() == placed_) return std::nullopt;
  return top_->geometry();
}

QWidget* Window::widgetOf(const screen::Control* c) const {
  auto it = byControl_.find(c);
  return it == byControl_.end() ? nullptr : it->second;
}

screen::Control* Window::controlOf(const QWidget* w) const {
  for (; w && w != top_; w = w->parentWidget()) {
    auto it = byWidget_.find(w);
    if (it != byWidget_.end()) return it->second;
  }
  return nullptr;
}

QWidget* Window::make(screen::Control& c, QWidget* parent) {
  using K = screen::ControlKind;
  switch (c.kind()) {
    case K::Label:
      return new ClickLabel(c, parent);
    case K::CommandButton:
      return new ButtonWidget(c, parent);
    case K::PictureBox:
      return new PanelWidget(static_cast<screen::PictureBox&>(c), parent);
    case K::TextBox:
      return new TextBoxWidget(static_cast<screen::TextBox&>(c), parent);
    case K::ComboBox:
      return new ComboWidget(static_cast<screen::ComboBox&>(c), parent);
    case K::OptionButton:
      return new OptionWidget(static_cast<screen::OptionButton&>(c), parent);
    case K::DriveList:
      return new DriveWidget(static_cast<screen::DriveList&>(c), parent);
    case K::ListBox:
    case K::DirList:
    case K::FileList:
      return new ListWidget(c, parent);
    case K::Grid:
      return new GridWidget(static_cast<screen::Grid&>(c), parent);
  }
  return new QWidget(parent);
}

namespace {

// A place Tab stops at, where its widget stands in the window; or a panel, where it stands, with
// the stops inside it.
struct TabStop {
  QWidget* widget;
  int top, bottom, left, right;
  std::vector<TabStop> inside;
};

void appendInReadingOrder(std::vector<TabStop> stops, bool bands, bool otherWayTried,
                          std::vector<QWidget*>& out);

void appendStop(const TabStop& s, std::vector<QWidget*>& out) {
  if (s.inside.empty())
    out.push_back(s.widget);
  else
    appendInReadingOrder(s.inside, true, false, out);
}

// Appends the stops in reading order. They part into bands where no stop's vertical extent
// crosses from one to the next, read from the top; a band parts into columns alike, read from the
// left; a column into bands again, and so on. Stops that part neither way are read by their tops,
// then from the left. A panel is read whole when its turn comes.
void appendInReadingOrder(std::vector<TabStop> stops, bool bands, bool otherWayTried,
                          std::vector<QWidget*>& out) {
  const auto from = [bands](const TabStop& s) { return bands ? s.top : s.left; };
  const auto to = [bands](const TabStop& s) { return bands ? s.bottom : s.right; };
  std::stable_sort(stops.begin(), stops.end(),
                   [&](const TabStop& a, const TabStop& b) { return from(a) < from(b); });
  std::vector<std::vector<TabStop>> parts;
  int end = 0;
  for (const TabStop& s : stops) {
    if (parts.empty() || from(s) >= end) {
      parts.emplace_back();
      end = to(s);
    }
    end = std::max(end, to(s));
    parts.back().push_back(s);
  }
  if (parts.size() > 1) {
    for (std::vector<TabStop>& part : parts) appendInReadingOrder(std::move(part), !bands, false, out);
  } else if (!otherWayTried) {
    appendInReadingOrder(std::move(stops), !bands, true, out);
  } else {
    std::stable_sort(stops.begin(), stops.end(), [](const TabStop& a, const TabStop& b) {
      return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    for (const TabStop& s : stops) appendStop(s, out);
  }
}

// A stop with the panels it lies in, the outermost first.
struct PlacedStop {
  std::vector<const screen::Control*> panels;
  TabStop stop;
};

// The stops of one container (depth panels deep): its own, and one for each panel in it that holds
// stops, standing where that panel stands.
std::vector<TabStop> groupByPanel(const std::vector<const PlacedStop*>& stops, std::size_t depth,
                                  const std::function<TabStop(const screen::Control*)>& panelStop) {
  std::vector<TabStop> out;
  std::vector<std::pair<const screen::Control*, std::vector<const PlacedStop*>>> panels;
  for (const PlacedStop* s : stops) {
    if (s->panels.size() <= depth) {
      out.push_back(s->stop);
      continue;
    }
    const screen::Control* panel = s->panels[depth];
    auto it = std::find_if(panels.begin(), panels.end(), [&](const auto& p) { return p.first == panel; });
    if (it == panels.end()) {
      panels.push_back({panel, {}});
      it = panels.end() - 1;
    }
    it->second.push_back(s);
  }
  for (const auto& [panel, inside] : panels) {
    TabStop p = panelStop(panel);
    p.inside = groupByPanel(inside, depth + 1, panelStop);
    out.push_back(std::move(p));
  }
  return out;
}

}  // namespace

void Window::applyTabOrder() {
  // Tab goes through the shown entry fields and grids in reading order, then through the shown
  // buttons alike (appendInReadingOrder). The tops of fields on one line lie up to 13 px apart, so
  // no margin on the tops tells a line; a tall grid beside a column does not swallow that
  // column's order, since the column is read on its own. A panel is read whole, as one stop where
  // it stands: form1's calendar grid ends where its left column's last grid starts, and read
  // alone it parted the left column there. Hidden controls come last; the order is given to Qt
  // again whenever what is shown moved.
  const auto placed = [&](QWidget* w) {
    const QPoint at = w->mapTo(top_, QPoint(0, 0));
    return TabStop{w, at.y(), at.y() + std::max(1, w->height()), at.x(), at.x() + std::max(1, w->width()),
                   {}};
  };
  std::vector<PlacedStop> fields, buttons;
  std::vector<TabStop> hidden;
  for (auto& [c, w] : widgets_) {
    if (!(w->focusPolicy() & Qt::TabFocus)) continue;
    // Where the widget stands: an editor laid over a grid cell is not where its model says.
    TabStop stop = placed(w);
    if (!c->isShown()) {
      hidden.push_back(std::move(stop));
      continue;
    }
    std::vector<const screen::Control*> panels;
    for (const screen::Control* p = c->container; p; p = p->container) panels.insert(panels.begin(), p);
    (c->kind() == screen::ControlKind::CommandButton ? buttons : fields)
        .push_back({std::move(panels), std::move(stop)});
  }
  const auto panelStop = [&](const screen::Control* panel) { return placed(widgetOf(panel)); };
  const auto read = [&](const std::vector<PlacedStop>& stops, std::vector<QWidget*>& out) {
    std::vector<const PlacedStop*> all;
    for (const PlacedStop& s : stops) all.push_back(&s);
    appendInReadingOrder(groupByPanel(all, 0, panelStop), true, false, out);
  };
  std::vector<QWidget*> order;
  order.reserve(fields.size() + buttons.size() + hidden.size());
  read(fields, order);
  read(buttons, order);
  std::stable_sort(hidden.begin(), hidden.end(),
                   [](const TabStop& a, const TabStop& b) { return a.top < b.top; });
  for (const TabStop& s : hidden) order.push_back(s.widget);
  if (order == tabOrder_) return;
  tabOrder_ = std::move(order);
  for (std::size_t i = 1; i < tabOrder_.size(); ++i) QWidget::setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
}

// An open panel is worked as a dialog: Tab walks its own fields, then its buttons, and comes round
// again, instead of leaving for the window behind it.
bool Window::tabInPanel(bool next) {
  QWidget* panel = widgetOf(form_->focusPanel());
  if (!panel) return false;
  std::vector<QWidget*> stops;
  for (QWidget* w : tabOrder_)
    if (panel->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
      stops.push_back(w);
  if (stops.empty()) return false;
  QWidget* focus = QApplication::focusWidget();
  auto at = std::find_if(stops.begin(), stops.end(),
                         [&](QWidget* w) { return w == focus || (focus && w->isAncestorOf(focus)); });
  QWidget* to = nullptr;
  if (at == stops.end())
    to = next ? stops.front() : stops.back();
  else if (next)
    to = std::next(at) == stops.end() ? stops.front() : *std::next(at);
  else
    to = at == stops.begin() ? stops.back() : *std::prev(at);
  to->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void Window::applyStacking() {
  if (stackingVersion_ == form_->stackingVersion()) return;
  stackingVersion_ = form_->stackingVersion();
  std::vector<std::pair<screen::Control*, QWidget*>> order = widgets_;
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first->stackOrder() < b.first->stackOrder();
  });
  for (auto& [c, w] : order) w->raise();  // each to the front of its siblings, back ones first
  if (notice_ && notice_->isVisible()) notice_->raise();
}

void Window::applyFocus() {
  if (focusRequests_ == form_->focusRequests()) return;
  focusRequests_ = form_->focusRequests();
  screen::Control* c = form_->focusedControl();
  QWidget* w = widgetOf(c);
  if (!c || !w || !c->isShown() || !c->enabled) return;
  if (top_->isVisible() && !top_->isActiveWindow()) top_->activateWindow();
  w->setFocus(Qt::OtherFocusReason);
  // A drop-down list given the keys (a panel opening on it) has its text chosen, as Tab chooses
  // it: the year typed replaces the one shown instead of running on after it ("20262025").
  if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable() && combo->lineEdit())
    combo->lineEdit()->selectAll();
}

void Window::layOverCell(const screen::Control& c, QWidget* w) {
  auto* grid = dynamic_cast<GridWidget*>(widgetOf(c.overCell.grid));
  if (!grid || !grid->isVisible()) return;
  const QRect cell = grid->cellRect(c.overCell.row, c.overCell.col);
  if (!cell.isValid()) return;
  const QPoint inTop = grid->mapTo(top_, cell.topLeft());
  const QPoint at = w->parentWidget() == top_ ? inTop : w->parentWidget()->mapFrom(top_, inTop);
  QRect g = w->geometry();
  g.moveTop(at.y());
  g.setHeight(cell.height());
  if (c.overCell.col >= 0) g.moveLeft(at.x());
  w->setGeometry(g);
}

void Window::reread() {
  const screen::Form& f = *form_;
  top_->setWindowTitle(qs(f.caption));
  // Only a change by the model moves the window; the user may have moved it since.
  const QRect geometry(px(f.left), px(f.top), px(f.width), px(f.height));
  if (geometry != placed_) {
    placed_ = geometry;
    top_->setGeometry(geometry);
  }
  if (userPlace_) {
    top_->setGeometry(*userPlace_);
    userPlace_.reset();
  }
  setColors(top_, f.backColor, screen::kWindowText, QPalette::Window);
  QFont base(japaneseFontFamily());
  base.setPointSize(f.fontSize > 0 ? f.fontSize : 9);
  if (top_->font() != base) top_->setFont(base);
  for (auto& [c, w] : widgets_) rereadControl(*c, w);
  // Editors over grid cells once the grids have their rows and scroll positions.
  for (auto& [c, w] : widgets_)
    if (c->overCell.grid && c->visible) layOverCell(*c, w);
  nameForScreenReader();
  applyTabOrder();
  applyStacking();
  const bool appearing = !top_->isVisible() && f.visible;
  top_->setVisible(f.visible);
  if (f.frontRequests() != frontRequests_) {
    frontRequests_ = f.frontRequests();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) top_->raise();
    top_->activateWindow();
  }
  if (appearing) focusRequests_ = ~form_->focusRequests();  // a window shown gives its focus again
  applyFocus();
  applyNotice();
}

QLabel* makeNoticeLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setProperty("orvaPanel", true);
  label->setAlignment(Qt::AlignCenter);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  label->setFocusPolicy(Qt::NoFocus);
  label->setStyleSheet(
      QStringLiteral("QLabel { background-color: #FFFFE0; color: #006000; border: 2px solid #008000; "
                     "padding: 4px 16px; }"));
  QFont font = parent ? parent->font() : QApplication::font();
  font.setPointSize(12);
  font.setBold(true);
  label->setFont(font);
  return label;
}

void Window::applyNotice() {
  if (noticeNumber_ == form_->noticeNumber()) return;
  noticeNumber_ = form_->noticeNumber();
  if (!notice_) {
    // A strip over the foot of the window; it goes by itself.
    notice_ = makeNoticeLabel(top_, QStringLiteral("orvaNotice"));
    noticeTimer_ = new QTimer(notice_);
    noticeTimer_->setSingleShot(true);
    QObject::connect(noticeTimer_, &QTimer::timeout, notice_, &QWidget::hide);
  }
  notice_->setText(qs(form_->notice()));
  notice_->adjustSize();
  const QSize size = notice_->sizeHint();
  notice_->setGeometry((top_->width() - size.width()) / 2, top_->height() - size.height() - 12, size.width(),
                       size.height());
  notice_->show();
  notice_->raise();
  noticeTimer_->start(kNoticeMilliseconds);
}

void Window::nameForScreenReader() {
  // Every control that takes the focus says the name the model gives it as the window stands now:
  // one editor laid over the subject and then over the comment is named by each in turn, and a
  // "説明" is told from another by the panel it serves only while both show. An editable
  // drop-down's own line takes its box's name, never the value it holds; a panel of options is
  // their named group.
  const auto name = [](QWidget* w, const QString& spoken) {
    if (w->accessibleName() != spoken) w->setAccessibleName(spoken);
  };
  for (const auto& [c, spoken] : form_->spokenNames()) {
    QWidget* w = widgetOf(c);
    if (!w) continue;
    name(w, qs(spoken));
    if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit()) name(box->lineEdit(), qs(spoken));
    if (c->kind() == screen::ControlKind::OptionButton && c->container && c->container->isShown())
      if (QWidget* group = widgetOf(c->container)) name(group, qs(form_->spokenName(*c->container)));
  }
}

void Window::rereadControl(screen::Control& c, QWidget* w) {
  using K = screen::ControlKind;
  // At its place in the window rounded once: rounded panel by panel, a button in a panel was drawn
  // up to 2 px above and left of where the model places it (and a window beside it keeps clear).
  const screen::Control* in = c.container;
  const QRect geometry(px(c.windowLeft()) - (in ? px(in->windowLeft()) : 0),
                       px(c.windowTop()) - (in ? px(in->windowTop()) : 0), std::max(1, px(c.width)),
                       std::max(1, px(c.height)));
  if (w->geometry() != geometry && !c.overCell.grid) w->setGeometry(geometry);
  if (c.overCell.grid && w->size() != geometry.size()) w->setGeometry(geometry);
  if (w->isVisibleTo(w->parentWidget()) != c.visible) w->setVisible(c.visible);
  if (w->isEnabled() != c.enabled) w->setEnabled(c.enabled);
  QFont wanted = top_->font();
  if (c.fontSize > 0) wanted.setPointSize(c.fontSize);
  wanted.setBold(c.fontBold);
  const bool captioned = c.kind() == K::Label || c.kind() == K::CommandButton || c.kind() == K::OptionButton;
  // A caption's font is chosen by its fitting (below).
  if (!captioned && (c.fontSize > 0 || c.fontBold) && w->font() != wanted) w->setFont(wanted);
  const QSize size = geometry.size();
  switch (c.kind()) {
    case K::Label: {
      auto& m = static_cast<screen::Label&>(c);
      auto* l = static_cast<QLabel*>(w);
      l->setAlignment((m.alignment == 1   ? Qt::AlignRight
                       : m.alignment == 2 ? Qt::AlignHCenter
                                          : Qt::AlignLeft) |
                      Qt::AlignTop);
      l->setFrameStyle(m.borderStyle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
      const int frame = m.borderStyle ? 1 : 0;
      showFittedCaption(l, qs(m.caption), wanted,
                        QRect(0, 0, size.width() - 2 * frame, size.height() - 2 * frame), true);
      setColors(w, m.backColor, m.foreColor, QPalette::Window);
      break;
    }
    case K::CommandButton: {
      auto& m = static_cast<screen::CommandButton&>(c);
      auto* b = static_cast<QPushButton*>(w);
      showFittedCaption(b, qs(m.caption), wanted, QRect(0, 0, size.width() - 4, size.height() - 2), false);
      if (m.style == 1) {
        const QString sheet =
            QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid gray; }")
                .arg(toQColor(m.backColor).name(), toQColor(m.foreColor).name());
        if (b->styleSheet() != sheet) b->setStyleSheet(sheet);
      }
      break;
    }
    case K::PictureBox: {
      auto& m = static_cast<screen::PictureBox&>(c);
      auto* p = static_cast<PanelWidget*>(w);
      if (p->shownPicture != m.picturePath()) {
        p->shownPicture = m.picturePath();
        p->setPixmap(m.picturePath().empty() ? QPixmap() : QPixmap(qs(m.picturePath())));
      }
      p->setFrameStyle(m.borderStyle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
      setColors(w, m.backColor, m.foreColor, QPalette::Window);
      break;
    }
    case K::TextBox: {
      auto& m = static_cast<screen::TextBox&>(c);
      auto* t = static_cast<TextBoxWidget*>(w);
      t->showModelText(qs(m.text()), m.selStart(), m.selLength(), m.selectionRequests());
      t->setEchoMode(m.passwordChar.empty() ? QLineEdit::Normal : QLineEdit::Password);
      t->setReadOnly(m.locked);
      setColors(w, m.backColor, m.foreColor, QPalette::Base);
      break;
    }
    case K::ComboBox: {
      auto& m = static_cast<screen::ComboBox&>(c);
      auto* cb = static_cast<ComboWidget*>(w);
      QSignalBlocker block(cb);
      if (cb->shownItems != m.items()) {
        cb->clear();
        for (const auto& s : m.items()) cb->addItem(qs(s));
        cb->shownItems = m.items();
      }
      if (cb->currentIndex() != m.listIndex()) cb->setCurrentIndex(m.listIndex());
      if (cb->isEditable() && cb->currentText() != qs(m.text())) cb->setEditText(qs(m.text()));
      setColors(w, m.backColor, m.foreColor, QPalette::Base);
      break;
    }
    case K::ListBox: {
      auto& m = static_cast<screen::ListBox&>(c);
      static_cast<ListWidget*>(w)->setItems(m.items(), m.listIndex());
      setColors(w, m.backColor, m.foreColor, QPalette::Base);
      break;
    }
    case K::OptionButton: {
      auto& m = static_cast<screen::OptionButton&>(c);
      auto* o = static_cast<QRadioButton*>(w);
      const int indicator = o->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, o) +
                            o->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, o);
      showFittedCaption(o, qs(m.caption), wanted, QRect(0, 0, size.width() - indicator, size.height()),
                        false);
      o->setChecked(m.value());
      setColors(w, m.backColor, m.foreColor, QPalette::Window);
      break;
    }
    case K::DriveList: {
      auto& m = static_cast<screen::DriveList&>(c);
      auto* d = static_cast<QComboBox*>(w);
      QSignalBlocker block(d);
      if (d->count() != static_cast<int>(m.roots.size())) {
        d->clear();
        for (const auto& r : m.roots) d->addItem(qs(r));
      }
      for (int i = 0; i < d->count(); ++i)
        if (utf8(d->itemText(i)) == m.drive()) d->setCurrentIndex(i);
      break;
    }
    case K::DirList: {
      auto& m = static_cast<screen::DirList&>(c);
      std::vector<std::string> items{".."};
      for (auto& s : m.subfolders()) items.push_back(s);
      static_cast<ListWidget*>(w)->setItems(items, -1);
      w->setToolTip(qs(m.path()));
      break;
    }
    case K::FileList: {
      auto& m = static_cast<screen::FileList&>(c);
      static_cast<ListWidget*>(w)->setItems(m.fileNames(), m.listIndex());
      break;
    }
    case K::Grid: {
      auto& m = static_cast<screen::Grid&>(c);
      static_cast<GridWidget*>(w)->reread();
      if (m.fontSize > 0) {
        QFont font = top_->font();
        font.setPointSize(m.fontSize);
        if (w->font() != font) w->setFont(font);
      }
      break;
    }
  }
}

}  // namespace gui
