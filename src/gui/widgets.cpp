#include "gui/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QPainter>
#include <QStylePainter>
#include <algorithm>

#include "screen/form.h"

namespace gui {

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

void guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    QMessageBox::critical(nullptr, QStringLiteral("異常確認"), QString::fromUtf8(e.what()));
  } catch (...) {
    QMessageBox::critical(nullptr, QStringLiteral("異常確認"),
                          QStringLiteral("処理中に異常が発生しました。"));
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

namespace {

bool isActivateKey(const QKeyEvent* e) {
  return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
}

int mouseButton(QMouseEvent* e) {
  return e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
}

int shiftState(QMouseEvent* e) {
  int s = 0;
  if (e->modifiers() & Qt::ShiftModifier) s |= 1;
  if (e->modifiers() & Qt::ControlModifier) s |= 2;
  if (e->modifiers() & Qt::AltModifier) s |= 4;
  return s;
}

}  // namespace

// ClickLabel

namespace {

// A control clicked as a choice by keys: Space or Return press it; false for other keys.
bool clickedByKeys(screen::Control* c, QKeyEvent* e) {
  if (!isActivateKey(e) || !c || !c->choiceByKeys) return false;
  if (!e->isAutoRepeat()) guarded([&] { c->pressByKeys(); });
  return true;
}

// A box of a few pixels: the style's dotted frame would not show, the highlight's does.
void paintKeysFrame(QWidget* w) {
  if (!w->hasFocus()) return;
  QPainter painter(w);
  painter.setPen(QPen(w->palette().color(QPalette::Active, QPalette::Highlight), 2));
  painter.drawRect(w->rect().adjusted(1, 1, -1, -1));
}

}  // namespace

namespace {
void speakAsTheModelsSay();
}  // namespace

ClickLabel::ClickLabel(screen::Control& c, QWidget* parent) : QLabel(parent), Bound(c) {
  speakAsTheModelsSay();
  if (c.choiceByKeys) setFocusPolicy(Qt::StrongFocus);
}

void ClickLabel::keyPressEvent(QKeyEvent* e) {
  if (!clickedByKeys(control_, e)) QLabel::keyPressEvent(e);
}

void ClickLabel::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  paintKeysFrame(this);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && control_) guarded([&] { control_->click(); });
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent*) {
  if (control_) guarded([&] { control_->dblClick(); });
}

// ButtonWidget

ButtonWidget::ButtonWidget(screen::Control& c, QWidget* parent) : QPushButton(parent), Bound(c) {
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, [this] {
    if (control_) guarded([&] { control_->click(); });
  });
}

void ButtonWidget::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QVariant lines = property("orvaLines");
  const QString caption = lines.isValid() ? lines.toString() : option.text;
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButton, option);
  painter.setPen(
      option.palette.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
  // The caption comes broken into lines that fit (caption_fit.h).
  painter.drawText(rect().adjusted(2, 1, -2, -1), Qt::AlignCenter, caption);
  if (hasFocus()) {
    // A graphical button has no focus frame of its own: the keyboard's place must show.
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(3, 3, -3, -3);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
  }
}

void ButtonWidget::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !e->isAutoRepeat()) {
    animateClick();
    return;
  }
  // Qt moves the focus to the next button by the arrows: Down on Sort開始 reached 登録.
  if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down || e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)
    return;
  QPushButton::keyPressEvent(e);
}

// PanelWidget

PanelWidget::PanelWidget(screen::PictureBox& p, QWidget* parent) : QLabel(parent), Bound(p) {
  speakAsTheModelsSay();
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setProperty("orvaPanel", true);  // a container: it may lie over other controls
  if (p.choiceByKeys) setFocusPolicy(Qt::StrongFocus);
}

void PanelWidget::keyPressEvent(QKeyEvent* e) {
  if (!clickedByKeys(control_, e)) QLabel::keyPressEvent(e);
}

void PanelWidget::paintEvent(QPaintEvent* e) {
  QLabel::paintEvent(e);
  paintKeysFrame(this);
}

void PanelWidget::mousePressEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  if (panel())
    guarded([&] {
      panel()->mouseDown(mouseButton(e), shiftState(e), at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
    });
}

void PanelWidget::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint at = e->position().toPoint();
  const int b = mouseButton(e);
  screen::PictureBox* p = panel();
  if (!p) return;
  // One dispatch for both: a MouseUp that unloads the window leaves its form alive until the
  // dispatch ends, and the click is then not delivered.
  guarded([&] {
    p->form().dispatch([&] {
      p->mouseUp(b, shiftState(e), at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
      if (b == 1 && rect().contains(at) && p->form().isLoaded()) p->click();
    });
  });
}

void PanelWidget::mouseDoubleClickEvent(QMouseEvent*) {
  if (panel()) guarded([&] { panel()->dblClick(); });
}

// TextBoxWidget

TextBoxWidget::TextBoxWidget(screen::TextBox& t, QWidget* parent) : QLineEdit(parent), Bound(t) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& s) {
    changedSinceFocus_ = true;
    if (box())
      guarded([&] { box()->userEdit(utf8(s), static_cast<int>(s.left(cursorPosition()).toUcs4().size())); });
  });
}

void TextBoxWidget::showModelText(const QString& text, int caret, int selected, int selectionRequests) {
  if (this->text() != text) setText(text);
  const QList<uint> chars = text.toUcs4();
  // Characters count as the model counts them; Qt counts UTF-16 units.
  const auto units = [&](int n) {
    const QList<uint> head = chars.mid(0, std::clamp(n, 0, static_cast<int>(chars.size())));
    return static_cast<int>(
        QString::fromUcs4(reinterpret_cast<const char32_t*>(head.data()), head.size()).size());
  };
  const int at = units(caret);
  const std::tuple<int, int, int> wanted{caret, selected, selectionRequests};
  if (selected > 0) {
    if (shownSelection_ != wanted) {
      setSelection(at, units(caret + selected) - at);
      clickKeepsSelection_ = true;
    }
  } else if (cursorPosition() != at && !hasSelectedText()) {
    setCursorPosition(at);
  }
  shownSelection_ = wanted;
}

void TextBoxWidget::mousePressEvent(QMouseEvent* e) {
  if (clickKeepsSelection_ && hasSelectedText() && e->button() == Qt::LeftButton) {
    clickKeepsSelection_ = false;
    setFocus(Qt::MouseFocusReason);
    e->accept();
    return;
  }
  clickKeepsSelection_ = false;
  QLineEdit::mousePressEvent(e);
}

void TextBoxWidget::keyPressEvent(QKeyEvent* e) {
  screen::TextBox* t = box();
  if (!t) return;
  clickKeepsSelection_ = false;
  if ((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && t->choices) {
    guarded([&] { t->typeArrow(e->key() == Qt::Key_Up ? -1 : 1); });
    return;
  }
  int key = 0;
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
    key = 13;
  else if (e->key() == Qt::Key_Backspace && !hasSelectedText())
    key = 8;
  else if (e->text().size() == 1 && e->text()[0].unicode() >= 32 && e->text()[0].unicode() < 127 &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    key = e->text()[0].unicode();
  if (key == 0) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (key == 13) changedSinceFocus_ = false;  // Enter hands the text over itself
  if (key != 13) changedSinceFocus_ = true;
  // The model owns the text: the key goes to KeyPress and is inserted there. A key typed over
  // a selection first removes it, as an edit of the user's, and is then typed at its place.
  const bool replace = key != 13 && hasSelectedText();
  QString rest = text();
  const int at = replace ? selectionStart() : cursorPosition();
  if (replace) rest.remove(selectionStart(), selectedText().size());
  guarded([&] {
    t->form().dispatch([&] {
      if (replace) t->userEdit(utf8(rest), static_cast<int>(rest.left(at).toUcs4().size()));
      if (!t->form().isLoaded()) return;
      if (!replace) t->setSelStart(static_cast<int>(text().left(at).toUcs4().size()));
      t->typeKey(key);
    });
  });
}

void TextBoxWidget::focusInEvent(QFocusEvent* e) {
  changedSinceFocus_ = false;
  QLineEdit::focusInEvent(e);
}

void TextBoxWidget::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  // Tab or a click elsewhere: what was typed is handed over, not dropped. A box or a popup
  // taking the focus for a moment is not leaving.
  const bool leaving = e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
                       e->reason() == Qt::MouseFocusReason;
  if (!leaving || !changedSinceFocus_ || !isVisible()) return;
  changedSinceFocus_ = false;
  if (screen::TextBox* t = box()) guarded([&] { t->leave(); });
}

// ComboWidget

namespace {
// Qt on Linux answers a drop-down's name by the value it shows ("2020"), leaving its label to
// relations a screen reader finds only for a label made its buddy, which the windows' labels are
// not: the program's drop-downs say the name the window gave them, and their value as the value.
class SpokenDropDown : public QAccessibleWidget {
 public:
  explicit SpokenDropDown(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return static_cast<QComboBox*>(widget())->currentText();
    return QAccessibleWidget::text(t);
  }
};

// A label or panel clicked by keys acts as a button, and a screen reader is told so: as a label,
// its "＜" was read as text beside the grid. Press clicks it as Space does.
class SpokenButton : public QAccessibleWidget {
 public:
  explicit SpokenButton(QWidget* w) : QAccessibleWidget(w, QAccessible::Button) {}
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    if (auto* bound = dynamic_cast<Bound*>(widget()); bound && bound->control())
      guarded([&] { bound->control()->pressByKeys(); });
  }
};

// An option is one choice of its panel's several: a radio button in a named group, though Qt's own
// exclusiveness is off (the model decides which is chosen) and Qt would call it a check box.
class SpokenOption : public QAccessibleWidget {
 public:
  explicit SpokenOption(QRadioButton* o) : QAccessibleWidget(o, QAccessible::RadioButton) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<QRadioButton*>(widget())->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State st = QAccessibleWidget::state();
    st.checkable = true;
    st.checked = static_cast<QRadioButton*>(widget())->isChecked();
    return st;
  }
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& action) override {
    if (action != pressAction()) return QAccessibleWidget::doAction(action);
    static_cast<QRadioButton*>(widget())->click();
  }
};

QAccessibleInterface* spokenDropDown(const QString& className, QObject* object) {
  if (className == QLatin1String("QComboBox") && (dynamic_cast<ComboWidget*>(object) || dynamic_cast<DriveWidget*>(object)))
    return new SpokenDropDown(static_cast<QComboBox*>(object));
  if (auto* option = dynamic_cast<OptionWidget*>(object); option && className == QLatin1String("QRadioButton"))
    return new SpokenOption(option);
  if (className != QLatin1String("QLabel")) return nullptr;  // ClickLabel, PanelWidget
  auto* bound = dynamic_cast<Bound*>(object);
  if (!bound || !bound->control()) return nullptr;
  screen::Control& c = *bound->control();
  auto* w = static_cast<QWidget*>(object);
  if (c.choiceByKeys) return new SpokenButton(w);
  const auto& all = c.form().controls();
  const bool options = std::any_of(all.begin(), all.end(), [&](const screen::Control* o) {
    return o->container == &c && o->kind() == screen::ControlKind::OptionButton;
  });
  return options ? new QAccessibleWidget(w, QAccessible::Grouping) : nullptr;
}

// Before the first widget of a window is asked for its name: an interface, once made, is kept.
void speakAsTheModelsSay() {
  static const bool installed = [] {
    QAccessible::installFactory(spokenDropDown);
    return true;
  }();
  (void)installed;
}
}  // namespace

ComboWidget::ComboWidget(screen::ComboBox& c, QWidget* parent) : QComboBox(parent), Bound(c) {
  speakAsTheModelsSay();
  setEditable(c.style != 2);
  setInsertPolicy(QComboBox::NoInsert);
  // Qt's default completer fills in the first item that starts with what was typed (a month "1"
  // became "10") and Enter then picks it: the box keeps exactly the typed text.
  if (isEditable()) setCompleter(nullptr);
  connect(this, &QComboBox::activated, this, [this](int i) {
    if (combo()) guarded([&] { combo()->pick(i); });
  });
  if (lineEdit())
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& s) {
      if (combo()) guarded([&] { combo()->userEdit(utf8(s)); });
    });
}

void ComboWidget::showPopup() {
  if (!combo()) return;
  guarded([&] { combo()->dropDown(); });
  QComboBox::showPopup();
}

void ComboWidget::keyPressEvent(QKeyEvent* e) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  screen::ComboBox* c = combo();
  screen::Control* confirm = enter && c && !view()->isVisible() ? c->form().confirmButtonFor(*c) : nullptr;
  if (!confirm) {
    QComboBox::keyPressEvent(e);
    return;
  }
  guarded([&] {
    if (confirm->isShown() && confirm->enabled) confirm->click();
  });
}

// OptionWidget, DriveWidget

OptionWidget::OptionWidget(screen::OptionButton& o, QWidget* parent) : QRadioButton(parent), Bound(o) {
  speakAsTheModelsSay();
  setAutoExclusive(false);
  connect(this, &QRadioButton::clicked, this, [this] {
    if (control_) guarded([&] { static_cast<screen::OptionButton*>(control_)->pick(); });
  });
}

DriveWidget::DriveWidget(screen::DriveList& d, QWidget* parent) : QComboBox(parent), Bound(d) {
  speakAsTheModelsSay();
  connect(this, &QComboBox::activated, this, [this](int i) {
    if (control_) guarded([&] { static_cast<screen::DriveList*>(control_)->pick(i); });
  });
}

// ListWidget

ListWidget::ListWidget(screen::Control& c, QWidget* parent) : QListWidget(parent), Bound(c) {
  connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { pickLine(row(item)); });
  connect(this, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { openLine(row(item)); });
  // The line reached with the arrow keys is the model's chosen line; only a click raises Click.
  connect(this, &QListWidget::currentRowChanged, this, [this](int i) {
    if (rereading_ || !control_ || control_->kind() != screen::ControlKind::ListBox) return;
    auto* list = static_cast<screen::ListBox*>(control_);
    if (i >= -1 && i < list->listCount()) guarded([&] { list->setListIndex(i); });
  });
}

void ListWidget::pickLine(int i) {
  if (!control_) return;
  guarded([&] {
    if (control_->kind() == screen::ControlKind::ListBox) static_cast<screen::ListBox*>(control_)->pick(i);
    if (control_->kind() == screen::ControlKind::FileList) static_cast<screen::FileList*>(control_)->pick(i);
  });
}

void ListWidget::openLine(int i) {
  if (!control_ || i < 0 || i >= count()) return;
  const std::string name = utf8(item(i)->text());
  guarded([&] {
    if (control_->kind() == screen::ControlKind::DirList)
      static_cast<screen::DirList*>(control_)->open(name);
    else
      control_->dblClick();
  });
}

void ListWidget::keyPressEvent(QKeyEvent* e) {
  if (isActivateKey(e) && currentRow() >= 0) {
    if (control_ && control_->kind() == screen::ControlKind::DirList)
      openLine(currentRow());
    else
      pickLine(currentRow());
    return;
  }
  QListWidget::keyPressEvent(e);
}

void ListWidget::setItems(const std::vector<std::string>& items, int current) {
  rereading_ = true;
  bool same = count() == static_cast<int>(items.size());
  for (int i = 0; same && i < count(); ++i)
    same = utf8(item(i)->text()) == items[static_cast<std::size_t>(i)];
  if (!same) {
    clear();
    for (const auto& s : items) addItem(qs(s));
  }
  if (currentRow() != current) setCurrentRow(current);
  rereading_ = false;
}

}  // namespace gui
