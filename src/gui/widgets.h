#pragma once
// The widget kinds that draw the controls of a window, and what they share: conversions, colours
// and the guard around every model call. Each widget keeps a pointer to its control that the
// window clears when its form goes (detach), so an event or a timer that reaches a widget after
// that finds nothing to call.
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "screen/control.h"

namespace gui {

inline constexpr int kTwipsPerPixel = 15;
inline int px(int twips) {
  return twips / kTwipsPerPixel;
}
inline QString qs(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline std::string utf8(const QString& s) {
  return s.toUtf8().toStdString();
}

QColor toQColor(screen::Color color);

// Every model call from a Qt event goes through here: nothing may escape into the event loop; a
// failure is shown in a box.
void guarded(const std::function<void()>& action);

void setColors(QWidget* w, screen::Color back, screen::Color fore, QPalette::ColorRole backRole);

// What every widget of a control has: the control while its form lives.
class Bound {
 public:
  explicit Bound(screen::Control& c) : control_(&c) {}
  virtual ~Bound() = default;
  void detach() { control_ = nullptr; }
  screen::Control* control() const { return control_; }

 protected:
  screen::Control* control_;
};

// A label; one clicked as a choice by keys (Control::choiceByKeys) takes the focus, shows it in a
// frame, and Space or Return click it.
class ClickLabel : public QLabel, public Bound {
 public:
  ClickLabel(screen::Control& c, QWidget* parent);

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
};

// A push button: Return and Enter press it as Space does; the arrows leave the focus where it is.
// Its caption lines are centred.
class ButtonWidget : public QPushButton, public Bound {
 public:
  ButtonWidget(screen::Control& c, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent* e) override;
};

// A panel; one clicked as a choice by keys (a small square that moves its panel) is reached and
// pressed by keys as a ClickLabel is.
class PanelWidget : public QLabel, public Bound {
 public:
  PanelWidget(screen::PictureBox& p, QWidget* parent);
  std::string shownPicture;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;

 private:
  screen::PictureBox* panel() const { return static_cast<screen::PictureBox*>(control_); }
};

// A one-line box: the model owns the text, each key and edit reaches it as it is typed; leaving
// the box by Tab or a click after a change tells the model (TextBox::leave).
class TextBoxWidget : public QLineEdit, public Bound {
 public:
  TextBoxWidget(screen::TextBox& t, QWidget* parent);
  // The model's text, caret and selection, without raising the user's edit.
  void showModelText(const QString& text, int caret, int selected, int selectionRequests);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  screen::TextBox* box() const { return static_cast<screen::TextBox*>(control_); }
  bool changedSinceFocus_ = false;
  // The model's selection last shown (characters, and its count of selections made), and whether
  // the click that comes next keeps it: a value the model selected for replacing is not lost to
  // the click that enters the box.
  std::tuple<int, int, int> shownSelection_{0, 0, 0};
  bool clickKeepsSelection_ = false;
};

class ComboWidget : public QComboBox, public Bound {
 public:
  ComboWidget(screen::ComboBox& c, QWidget* parent);
  std::vector<std::string> shownItems;
  void showPopup() override;

 protected:
  // Return decides as the "決定" of the box's panel does, where it has one.
  void keyPressEvent(QKeyEvent* e) override;

 private:
  screen::ComboBox* combo() const { return static_cast<screen::ComboBox*>(control_); }
};

class OptionWidget : public QRadioButton, public Bound {
 public:
  OptionWidget(screen::OptionButton& o, QWidget* parent);
};

class DriveWidget : public QComboBox, public Bound {
 public:
  DriveWidget(screen::DriveList& d, QWidget* parent);
};

// List boxes, folder and file lists. Arrow keys move the chosen line as the model's current line
// without a click; Return or Space on it acts as a click, as a double click does on a folder.
class ListWidget : public QListWidget, public Bound {
 public:
  ListWidget(screen::Control& c, QWidget* parent);
  void setItems(const std::vector<std::string>& items, int current);

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void pickLine(int i);
  void openLine(int i);
  bool rereading_ = false;
};

}  // namespace gui
