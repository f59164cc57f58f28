#include "gui/front_end.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTableView>
#include <QWidget>
#include <unordered_map>

#include "screen/grid.h"

namespace gui {

namespace {

constexpr int kTwipsPerPixel = 15;
int px(int twips) {
  return twips / kTwipsPerPixel;
}

QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
std::string utf8(const QString& s) {
  return s.toUtf8().toStdString();
}

// Every model call from a Qt event goes through here: nothing may escape into the event loop.
void guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("異常確認"), QString::fromUtf8(e.what()));
  }
}

void setColors(QWidget* w, screen::Color back, screen::Color fore, QPalette::ColorRole backRole) {
  QPalette pal = w->palette();
  pal.setColor(backRole, toQColor(back));
  pal.setColor(QPalette::Window, toQColor(back));
  pal.setColor(QPalette::WindowText, toQColor(fore));
  pal.setColor(QPalette::Text, toQColor(fore));
  pal.setColor(QPalette::ButtonText, toQColor(fore));
  if (pal != w->palette()) w->setPalette(pal);
  w->setAutoFillBackground(true);
}

Qt::Alignment gridAlignment(int code) {
  Qt::Alignment h = Qt::AlignLeft;
  if (code >= 3 && code <= 5) h = Qt::AlignHCenter;
  if (code >= 6 && code <= 8) h = Qt::AlignRight;
  return h | Qt::AlignVCenter;
}

class ClickLabel : public QLabel {
 public:
  ClickLabel(screen::Control& c, QWidget* parent) : QLabel(parent), c_(c) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) guarded([&] { c_.click(); });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    guarded([&] { c_.dblClick(); });
  }

 private:
  screen::Control& c_;
};

// Long captions wrap onto several centred lines, as on the original's buttons.
class WrapButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
};

class PanelWidget : public QLabel {
 public:
  PanelWidget(screen::PictureBox& p, QWidget* parent) : QLabel(parent), p_(p) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  std::string shownPicture;

 protected:
  static int button(QMouseEvent* e) {
    return e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
  }
  static int shift(QMouseEvent* e) {
    int s = 0;
    if (e->modifiers() & Qt::ShiftModifier) s |= 1;
    if (e->modifiers() & Qt::ControlModifier) s |= 2;
    if (e->modifiers() & Qt::AltModifier) s |= 4;
    return s;
  }
  void mousePressEvent(QMouseEvent* e) override {
    QPoint at = e->position().toPoint();
    guarded([&] { p_.mouseDown(button(e), shift(e), at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel); });
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QPoint at = e->position().toPoint();
    int b = button(e);
    // One dispatch for both: a MouseUp that unloads the window leaves its form alive until the
    // dispatch ends, and the click is then not delivered.
    guarded([&] {
      p_.form().dispatch([&] {
        p_.mouseUp(b, shift(e), at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
        if (b == 1 && rect().contains(at) && p_.form().isLoaded()) p_.click();
      });
    });
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    guarded([&] { p_.dblClick(); });
  }

 private:
  screen::PictureBox& p_;
};

class TextBoxWidget : public QLineEdit {
 public:
  TextBoxWidget(screen::TextBox& t, QWidget* parent) : QLineEdit(parent), t_(t) {
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& s) { guarded([&] { t_.userEdit(utf8(s), cursorPosition()); }); });
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    int key = 0;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
      key = 13;
    else if (e->key() == Qt::Key_Backspace && !hasSelectedText())
      key = 8;
    else if (e->text().size() == 1 && e->text()[0].unicode() >= 32 && e->text()[0].unicode() < 127)
      key = e->text()[0].unicode();
    if (key == 0) {
      QLineEdit::keyPressEvent(e);
      return;
    }
    // The model owns the text: the key goes to KeyPress and is inserted there. A key typed over
    // a selection first removes it, as an edit of the user's, and is then typed at its place.
    bool replace = key != 13 && hasSelectedText();
    QString rest = text();
    int at = replace ? selectionStart() : cursorPosition();
    if (replace) rest.remove(selectionStart(), selectedText().size());
    guarded([&] {
      t_.form().dispatch([&] {
        if (replace) t_.userEdit(utf8(rest), static_cast<int>(rest.left(at).toUcs4().size()));
        if (!t_.form().isLoaded()) return;
        if (!replace) t_.setSelStart(static_cast<int>(text().left(at).toUcs4().size()));
        t_.typeKey(key);
      });
    });
  }

 private:
  screen::TextBox& t_;
};

class ComboWidget : public QComboBox {
 public:
  ComboWidget(screen::ComboBox& c, QWidget* parent) : QComboBox(parent), c_(c) {
    setEditable(c.style != 2);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this](int i) { guarded([&] { c_.pick(i); }); });
    if (lineEdit())
      connect(lineEdit(), &QLineEdit::textEdited, this,
              [this](const QString& s) { guarded([&] { c_.userEdit(utf8(s)); }); });
  }
  std::vector<std::string> shownItems;

  void showPopup() override {
    guarded([&] { c_.dropDown(); });
    QComboBox::showPopup();
  }

 private:
  screen::ComboBox& c_;
};

// The grid's cells; a single fixed row is drawn as the header so it stays while the rows scroll.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(screen::Grid& g) : g_(g) {}
  int headRows() const { return g_.fixedRows() >= 1 && g_.rows() >= 1 ? 1 : 0; }
  int rowCount(const QModelIndex& = {}) const override { return shownRows_; }
  int columnCount(const QModelIndex& = {}) const override { return shownCols_; }
  QVariant data(const QModelIndex& index, int role) const override {
    int r = index.row() + head_, c = index.column();
    if (r >= g_.rows() || c >= g_.cols()) return {};
    switch (role) {
      case Qt::DisplayRole:
        return qs(g_.cellView(r, c));
      case Qt::BackgroundRole:
        return toQColor(g_.effectiveBackColor(r, c));
      case Qt::ForegroundRole:
        return toQColor(r < g_.fixedRows() || c < g_.fixedCols() ? g_.foreColorFixed : g_.foreColor);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(gridAlignment(g_.effectiveAlignment(r, c)));
      default:
        return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o != Qt::Horizontal || !head_ || section >= g_.cols()) return {};
    if (role == Qt::DisplayRole) return qs(g_.cellView(0, section));
    if (role == Qt::BackgroundRole) return toQColor(g_.effectiveBackColor(0, section));
    if (role == Qt::TextAlignmentRole)
      return QVariant::fromValue(gridAlignment(g_.effectiveAlignment(0, section)));
    return {};
  }
  // Re-reads the grid: a reset when its shape changed (true), else a repaint of what is visible.
  bool reread() {
    int head = headRows();
    int rows = std::max(0, g_.rows() - head), cols = g_.cols();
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
  int head() const { return head_; }

 private:
  screen::Grid& g_;
  int shownRows_ = 0, shownCols_ = 0, head_ = 0;
};

class GridWidget : public QTableView {
 public:
  GridWidget(screen::Grid& g, QWidget* parent) : QTableView(parent), g_(g), model_(g) {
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
    connect(this, &QTableView::clicked, this, [this](const QModelIndex& i) {
      guarded([&] { g_.click(i.row() + model_.head(), i.column()); });
    });
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
      guarded([&] { g_.dblClick(i.row() + model_.head(), i.column()); });
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
      if (model_.head()) guarded([&] { g_.click(0, c); });
    });
  }

  void reread() {
    if (!g_.redraw) return;                 // a bulk fill is running; it switches drawing on again at the end
    bool allRowsDefault = model_.reread();  // a reset puts every row back to the default height
    for (int c = 0; c < g_.cols(); ++c) {
      int w = g_.colWidth(c);
      setColumnHidden(c, w == 0);
      if (w > 0 && columnWidth(c) != px(w)) setColumnWidth(c, std::max(1, px(w)));
    }
    QHeaderView* v = verticalHeader();
    int def = std::max(1, px(g_.defaultRowHeight()));
    if (v->defaultSectionSize() != def) {
      v->setDefaultSectionSize(def);  // resizes every row
      allRowsDefault = true;
    }
    if (allRowsDefault || g_.rowHeightsVersion() != heightsVersion_) applyRowHeights(allRowsDefault, def);
    int head = model_.head();
    horizontalHeader()->setVisible(head == 1);
    if (head) horizontalHeader()->setFixedHeight(std::max(1, px(g_.rowHeight(0))));
    int cur = g_.row() - head;
    if (cur >= 0 && cur < model_.rowCount() && g_.col() < model_.columnCount())
      selectionModel()->setCurrentIndex(model_.index(cur, g_.col()), QItemSelectionModel::NoUpdate);
    setShowGrid(g_.gridLines != 0);
  }

 private:
  // Resizes only the rows whose height differs from what was applied (every override after a
  // reset): with half of 50,000 rows hidden by height, a refresh must not touch them all again.
  void applyRowHeights(bool allRowsDefault, int def) {
    heightsVersion_ = g_.rowHeightsVersion();
    if (allRowsDefault) applied_.clear();
    QHeaderView* v = verticalHeader();
    const int head = model_.head(), rows = model_.rowCount();
    const auto& overrides = g_.rowHeightOverrides();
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

  screen::Grid& g_;
  GridModel model_;
  std::unordered_map<int, int> applied_;  // model row -> pixels set on the header
  std::uint64_t heightsVersion_ = 0;
};

}  // namespace

QColor toQColor(screen::Color color) {
  if (screen::isSystemColor(color)) {
    QPalette pal = QApplication::palette();
    switch (color) {
      case screen::kWindowBackground:
        return pal.color(QPalette::Base);
      case screen::kWindowText:
        return pal.color(QPalette::Text);
      case screen::kButtonText:
        return pal.color(QPalette::ButtonText);
      default:
        return pal.color(QPalette::Button);
    }
  }
  return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                static_cast<int>((color >> 16) & 0xFF));
}

QString japaneseFontFamily() {
  // Asked for on every re-read of a window; the font database is searched once.
  static const QString family = [] {
    for (const char* name : {"IPAPGothic", "IPAGothic"})
      if (QFontDatabase::hasFamily(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QApplication::font().family();
  }();
  return family;
}

int QtMessages::show(std::string_view text, screen::Buttons buttons, std::string_view title) {
  if (beforeShow) beforeShow();
  // The texts join their lines with CR; Qt breaks lines at LF.
  QString body = qs(text);
  body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
  QMessageBox box(QMessageBox::NoIcon, qs(title), body,
                  buttons == screen::Buttons::OK ? QMessageBox::Ok : (QMessageBox::Yes | QMessageBox::No));
  // The texts say "はい＝…" and "いいえ＝…": the buttons must read so whatever translations are installed.
  if (QAbstractButton* b = box.button(QMessageBox::Ok)) b->setText(QStringLiteral("OK"));
  if (QAbstractButton* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("はい"));
  if (QAbstractButton* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("いいえ"));
  int answer = box.exec();
  if (buttons == screen::Buttons::OK) return screen::vbOK;
  return answer == QMessageBox::Yes ? screen::vbYes : screen::vbNo;
}

// One loaded window: its top-level widget and a widget per control.
struct FrontEnd::Window {
  class TopLevel : public QWidget {
   public:
    TopLevel(screen::Application& app, std::string name) : app_(app), name_(std::move(name)) {}

   protected:
    // Closing a window by its frame unloads it, as in the original.
    void closeEvent(QCloseEvent* e) override {
      e->ignore();
      std::string name = name_;
      screen::Application& app = app_;
      guarded([&] { app.dispatch([&] { app.unload(name); }); });
    }

   private:
    screen::Application& app_;
    std::string name_;
  };

  Window(screen::Application& app, screen::Form& f) : form(&f), loadNumber(f.loadNumber()) {
    top = new TopLevel(app, f.name());
    top->setObjectName(qs(f.name()));
    std::unordered_map<const screen::Control*, QWidget*> byControl;
    // Containers first, so children find their parent widget whatever the declaration order.
    std::vector<screen::Control*> order;
    std::function<int(const screen::Control*)> depth = [&](const screen::Control* c) {
      return c->container ? 1 + depth(c->container) : 0;
    };
    order = f.controls();
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) { return depth(a) < depth(b); });
    for (screen::Control* c : order) {
      QWidget* parent = c->container ? byControl.at(c->container) : top;
      QWidget* w = make(*c, parent);
      QString name = qs(c->name());
      if (c->index() >= 0) name += QStringLiteral("(%1)").arg(c->index());
      w->setObjectName(name);
      byControl[c] = w;
      widgets.push_back({c, w});
    }
  }
  ~Window() {
    top->hide();
    top->deleteLater();  // a slot of one of its widgets may be running
  }

  static QWidget* make(screen::Control& c, QWidget* parent) {
    using K = screen::ControlKind;
    switch (c.kind()) {
      case K::Label:
        return new ClickLabel(c, parent);
      case K::CommandButton: {
        auto* b = new WrapButton(parent);
        QObject::connect(b, &QPushButton::clicked, b, [&c] { guarded([&] { c.click(); }); });
        return b;
      }
      case K::PictureBox:
        return new PanelWidget(static_cast<screen::PictureBox&>(c), parent);
      case K::TextBox:
        return new TextBoxWidget(static_cast<screen::TextBox&>(c), parent);
      case K::ComboBox:
        return new ComboWidget(static_cast<screen::ComboBox&>(c), parent);
      case K::OptionButton: {
        auto* o = new QRadioButton(parent);
        o->setAutoExclusive(false);
        QObject::connect(o, &QRadioButton::clicked, o,
                         [&c] { guarded([&] { static_cast<screen::OptionButton&>(c).pick(); }); });
        return o;
      }
      case K::DriveList: {
        auto* d = new QComboBox(parent);
        QObject::connect(d, &QComboBox::activated, d,
                         [&c](int i) { guarded([&] { static_cast<screen::DriveList&>(c).pick(i); }); });
        return d;
      }
      case K::ListBox:
      case K::DirList:
      case K::FileList: {
        auto* l = new QListWidget(parent);
        QObject::connect(l, &QListWidget::itemClicked, l, [&c, l](QListWidgetItem* item) {
          int i = l->row(item);
          guarded([&] {
            if (c.kind() == K::ListBox) static_cast<screen::ListBox&>(c).pick(i);
            if (c.kind() == K::FileList) static_cast<screen::FileList&>(c).pick(i);
          });
        });
        QObject::connect(l, &QListWidget::itemDoubleClicked, l, [&c](QListWidgetItem* item) {
          std::string name = utf8(item->text());
          guarded([&] {
            if (c.kind() == K::DirList) static_cast<screen::DirList&>(c).open(name);
            if (c.kind() != K::DirList) c.dblClick();
          });
        });
        return l;
      }
      case K::Grid:
        return new GridWidget(static_cast<screen::Grid&>(c), parent);
    }
    return new QWidget(parent);
  }

  static void setItems(QListWidget* l, const std::vector<std::string>& items, int current) {
    bool same = l->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < l->count(); ++i)
      same = utf8(l->item(i)->text()) == items[static_cast<std::size_t>(i)];
    if (!same) {
      l->clear();
      for (const auto& s : items) l->addItem(qs(s));
    }
    if (l->currentRow() != current) l->setCurrentRow(current);
  }

  void reread() {
    using K = screen::ControlKind;
    const screen::Form& f = *form;
    top->setWindowTitle(qs(f.caption));
    // Only a change by the model moves the window; the user may have moved it since.
    QRect geometry(px(f.left), px(f.top), px(f.width), px(f.height));
    if (geometry != placed) {
      placed = geometry;
      top->setGeometry(geometry);
    }
    setColors(top, f.backColor, screen::kWindowText, QPalette::Window);
    QFont base(japaneseFontFamily());
    base.setPointSize(f.fontSize > 0 ? f.fontSize : 9);
    if (top->font() != base) top->setFont(base);
    for (auto& [c, w] : widgets) {
      w->setGeometry(px(c->left), px(c->top), std::max(1, px(c->width)), std::max(1, px(c->height)));
      w->setVisible(c->visible);
      w->setEnabled(c->enabled);
      if (c->fontSize > 0 || c->fontBold) {
        QFont font = top->font();
        if (c->fontSize > 0) font.setPointSize(c->fontSize);
        font.setBold(c->fontBold);
        if (w->font() != font) w->setFont(font);
      }
      switch (c->kind()) {
        case K::Label: {
          auto& m = static_cast<screen::Label&>(*c);
          auto* l = static_cast<QLabel*>(w);
          l->setText(qs(m.caption));
          l->setAlignment((m.alignment == 1   ? Qt::AlignRight
                           : m.alignment == 2 ? Qt::AlignHCenter
                                              : Qt::AlignLeft) |
                          Qt::AlignTop);
          l->setFrameStyle(m.borderStyle ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
          l->setWordWrap(true);
          setColors(w, m.backColor, m.foreColor, QPalette::Window);
          break;
        }
        case K::CommandButton: {
          auto& m = static_cast<screen::CommandButton&>(*c);
          auto* b = static_cast<QPushButton*>(w);
          b->setText(qs(m.caption));
          if (m.style == 1) {
            QString sheet =
                QStringLiteral("QPushButton { background-color: %1; color: %2; border: 1px solid gray; }")
                    .arg(toQColor(m.backColor).name(), toQColor(m.foreColor).name());
            if (b->styleSheet() != sheet) b->setStyleSheet(sheet);
          }
          break;
        }
        case K::PictureBox: {
          auto& m = static_cast<screen::PictureBox&>(*c);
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
          auto& m = static_cast<screen::TextBox&>(*c);
          auto* t = static_cast<QLineEdit*>(w);
          QString text = qs(m.text());
          if (t->text() != text) t->setText(text);
          if (t->cursorPosition() != m.selStart()) t->setCursorPosition(m.selStart());
          t->setEchoMode(m.passwordChar.empty() ? QLineEdit::Normal : QLineEdit::Password);
          t->setReadOnly(m.locked);
          setColors(w, m.backColor, m.foreColor, QPalette::Base);
          break;
        }
        case K::ComboBox: {
          auto& m = static_cast<screen::ComboBox&>(*c);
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
          auto& m = static_cast<screen::ListBox&>(*c);
          QSignalBlocker block(w);
          setItems(static_cast<QListWidget*>(w), m.items(), m.listIndex());
          setColors(w, m.backColor, m.foreColor, QPalette::Base);
          break;
        }
        case K::OptionButton: {
          auto& m = static_cast<screen::OptionButton&>(*c);
          auto* o = static_cast<QRadioButton*>(w);
          o->setText(qs(m.caption));
          o->setChecked(m.value());
          setColors(w, m.backColor, m.foreColor, QPalette::Window);
          break;
        }
        case K::DriveList: {
          auto& m = static_cast<screen::DriveList&>(*c);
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
          auto& m = static_cast<screen::DirList&>(*c);
          std::vector<std::string> items{".."};
          for (auto& s : m.subfolders()) items.push_back(s);
          QSignalBlocker block(w);
          setItems(static_cast<QListWidget*>(w), items, -1);
          w->setToolTip(qs(m.path()));
          break;
        }
        case K::FileList: {
          auto& m = static_cast<screen::FileList&>(*c);
          QSignalBlocker block(w);
          setItems(static_cast<QListWidget*>(w), m.fileNames(), m.listIndex());
          break;
        }
        case K::Grid: {
          auto& m = static_cast<screen::Grid&>(*c);
          static_cast<GridWidget*>(w)->reread();
          if (m.fontSize > 0) {
            QFont font = top->font();
            font.setPointSize(m.fontSize);
            if (w->font() != font) w->setFont(font);
          }
          break;
        }
      }
    }
    if (f.focusedControl() != focused) {
      focused = f.focusedControl();
      for (auto& [c, w] : widgets)
        if (c == focused) w->setFocus();
    }
    top->setVisible(f.visible);
    if (f.frontRequests() != frontRequests) {
      frontRequests = f.frontRequests();
      top->raise();
      top->activateWindow();
    }
  }

  screen::Form* form;
  std::uint64_t loadNumber;
  std::uint64_t frontRequests = 0;
  QRect placed;
  const screen::Control* focused = nullptr;
  TopLevel* top;
  std::vector<std::pair<screen::Control*, QWidget*>> widgets;
};

FrontEnd::FrontEnd(screen::Application& app) : app_(app) {
  QFont font(japaneseFontFamily());
  font.setPointSize(9);
  QApplication::setFont(font);
  app_.onModelsChanged = [this] { sync(); };
  app_.onMousePointerChanged = [this](screen::MousePointer p) {
    bool busy = p == screen::MousePointer::Busy;
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  if (auto* messages = dynamic_cast<QtMessages*>(&app_.messages())) messages->beforeShow = [this] { sync(); };
}

FrontEnd::~FrontEnd() {
  app_.onModelsChanged = nullptr;
  app_.onMousePointerChanged = nullptr;
  if (auto* messages = dynamic_cast<QtMessages*>(&app_.messages())) messages->beforeShow = nullptr;
  if (busyCursor_) QApplication::restoreOverrideCursor();
}

void FrontEnd::sync() {
  std::vector<screen::Form*> loaded = app_.loadedWindows();
  std::erase_if(windows_, [&](const std::unique_ptr<Window>& w) {
    return std::none_of(loaded.begin(), loaded.end(),
                        [&](screen::Form* f) { return f == w->form && f->loadNumber() == w->loadNumber; });
  });
  for (screen::Form* f : loaded) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->form == f; });
    if (it == windows_.end()) {
      windows_.push_back(std::make_unique<Window>(app_, *f));
      it = windows_.end() - 1;
    }
    (*it)->reread();
  }
  if (running_ && (app_.programEnded() || loaded.empty())) QApplication::quit();
}

QWidget* FrontEnd::windowWidget(const std::string& windowName) const {
  for (const auto& w : windows_)
    if (w->form->name() == windowName) return w->top;
  return nullptr;
}

int FrontEnd::run(const std::string& startWindow) {
  guarded([&] { app_.dispatch([&] { app_.show(startWindow); }); });
  if (app_.programEnded() || app_.loadedWindows().empty()) return app_.exitStatus();
  running_ = true;
  int rc = QApplication::exec();
  running_ = false;
  return app_.programEnded() ? app_.exitStatus() : rc;
}

}  // namespace gui
