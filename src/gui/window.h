#pragma once
// One loaded window on screen: its top-level widget and a widget per control, re-read from the
// form after every event. The widgets follow the form's stacking order and its focus requests;
// the title bar's close button and Escape press the buttons the form names for them.
#include <QLabel>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "screen/application.h"
#include "screen/form.h"

namespace gui {

class TopLevel : public QWidget {
 public:
  TopLevel(screen::Application& app, screen::Form& form);
  void detach() { form_ = nullptr; }
  // Escape: the close button of the open panel in front, else the window's own escape button.
  void escape();
  // Moves the focus to the next (or previous) stop of the open panel the focus is in; false when
  // the focus is in no such panel.
  std::function<bool(bool next)> tabInPanel;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  screen::Application& app_;
  screen::Form* form_;
  std::string name_;
};

// How long a confirmation stays on its window.
inline constexpr int kNoticeMilliseconds = 2500;
// A notice's strip (a window's notice, the words of a wait for another PC): it takes no clicks and
// no focus. A top-level one without a parent.
QLabel* makeNoticeLabel(QWidget* parent, const QString& name);

class Window {
 public:
  Window(screen::Application& app, screen::Form& f);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void reread();
  screen::Form* form() const { return form_; }
  const std::string& name() const { return name_; }
  // The place and size the user gave the window, when they differ from the program's.
  std::optional<QRect> userPlace() const;
  // Shows the window at the place the user gave it (until the program places it again).
  void keepUserPlace(const QRect& place) { userPlace_ = place; }
  std::uint64_t loadNumber() const { return loadNumber_; }
  TopLevel* top() const { return top_; }
  QWidget* widgetOf(const screen::Control* c) const;
  screen::Control* controlOf(const QWidget* w) const;

 private:
  static QWidget* make(screen::Control& c, QWidget* parent);
  void rereadControl(screen::Control& c, QWidget* w);
  // The names a screen reader speaks for the controls that take the focus, as they stand now.
  void nameForScreenReader();
  void layOverCell(const screen::Control& c, QWidget* w);
  void applyStacking();
  void applyTabOrder();
  void applyFocus();
  void applyNotice();
  bool tabInPanel(bool next);

  screen::Form* form_;
  std::uint64_t loadNumber_;
  std::uint64_t frontRequests_ = 0;
  std::uint64_t focusRequests_ = 0;
  std::uint64_t stackingVersion_ = ~std::uint64_t{0};
  std::uint64_t noticeNumber_ = 0;
  QLabel* notice_ = nullptr;
  QTimer* noticeTimer_ = nullptr;
  QRect placed_;
  std::optional<QRect> userPlace_;
  std::string name_;
  TopLevel* top_;
  std::vector<std::pair<screen::Control*, QWidget*>> widgets_;
  std::vector<QWidget*> tabOrder_;  // as last given to Qt
  std::unordered_map<const screen::Control*, QWidget*> byControl_;
  std::unordered_map<const QWidget*, screen::Control*> byWidget_;
};

}  // namespace gui
