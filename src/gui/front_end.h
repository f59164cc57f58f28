#pragma once
// Draws the loaded windows of a screen::Application as Qt widgets and turns user actions into the
// models' events. After every event (and before a message box) it re-reads the models, so what a
// handler changed is what the user sees.
#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "screen/application.h"
#include "screen/messages.h"

class QLabel;
class QWidget;

namespace gui {

class Window;

// &HBBGGRR to a colour; system colours (high bit) come from the palette.
QColor toQColor(screen::Color color);

// Message boxes as modal dialogs with the same title, text and buttons.
// Pixels a window manager's title bar takes beside its title: the icon and three buttons.
inline constexpr int kTitleBarAllowance = 160;

class QtMessages : public screen::MessageService {
 public:
  int show(std::string_view text, screen::Buttons buttons, std::string_view title) override;
  std::function<void()> beforeShow;  // the front end brings the windows up to date first
};

// Runs the work an opening left for after its paint once a window has been drawn.
class AfterPaint : public QObject {
 public:
  explicit AfterPaint(std::function<void()> run) : run_(std::move(run)) {}
  void arm();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fire();
  std::function<void()> run_;
  bool armed_ = false;
};

class FrontEnd {
 public:
  explicit FrontEnd(screen::Application& app);
  ~FrontEnd();
  FrontEnd(const FrontEnd&) = delete;
  FrontEnd& operator=(const FrontEnd&) = delete;

  // Re-reads every loaded window; creates and removes top-level widgets as windows come and go.
  void sync();
  // The top-level widget of a loaded window, nullptr when it has none.
  QWidget* windowWidget(const std::string& windowName) const;
  // Shows the start window and runs the event loop until the program ends or no window is left;
  // returns the status the process exits with.
  int run(const std::string& startWindow);

  // The window on screen of a loaded form, nullptr when it has none.
  class Window* window(const std::string& windowName) const;

 private:
  // The frame the window system draws around a window, in twips.
  screen::FrameMargins windowFrame();
  // Re-reads the windows; eventEnds after a user event, not before a box within one.
  void syncWindows(bool eventEnds);
  // The place the user gave a window that comes now, when it has one to get back.
  std::optional<QRect> userPlaceOnComing(const std::string& window) const;
  void rememberUserPlaces();
  // The focus is on a control of a window: its form follows.
  void noteFocus(QWidget* now);
  // A window that closes gives the focus back to the control that opened it, in the window that
  // shows again or stayed; a window that only went under another keeps that control for later.
  void giveFocusBack(const std::vector<std::string>& came, const std::vector<std::string>& went);
  // Shows or takes away the words of a step that waits for another PC's update
  // (Application::lockWaitWord), drawn at once: the step holds the event loop while it waits.
  void showLockWait();
  // Runs the window system's events that came while the event loop was held, the user's input
  // among them dropped.
  void runHeldEventsDroppingInput();

  screen::Application& app_;
  std::unique_ptr<AfterPaint> afterPaint_;
  std::vector<std::unique_ptr<class Window>> windows_;
  // A window the user moved or sized keeps that place until it is closed, also when the program
  // unloads it for a window that comes over it (the history list over the history screen) and
  // loads it again as that one goes. Within one event: the windows gone (with the place the user
  // gave them) and the windows come.
  struct Gone {
    std::string window;
    std::optional<QRect> userPlace;
  };
  struct Coming {
    std::string window;
    bool placed = false;
  };
  std::vector<Gone> gone_;
  std::vector<Coming> coming_;
  // A window unloaded for the windows that came over it, with the place the user gave it if any.
  struct Kept {
    std::string window;
    std::optional<QRect> place;
    std::vector<std::string> over;
  };
  std::vector<Kept> kept_;
  // A control of a window, by name, as the models of a window loaded again have new controls.
  struct ControlAt {
    std::string window, control;
    int index = -1;
  };
  ControlAt userFocus_;  // where the user had the focus when the last event began
  // By window: the control that opened it.
  std::vector<std::pair<std::string, ControlAt>> openers_;
  QMetaObject::Connection focusWatch_;
  screen::FrameMargins frame_;  // the widest seen
  QPointer<QLabel> lockWait_;
  bool busyCursor_ = false;
  bool heldEventsRun_ = false;  // the windows' events run inside a step: no focus noted, no work left run
  bool running_ = false;
  bool syncing_ = false;
};

// The font of the system's Japanese texts.
QString japaneseFontFamily();

}  // namespace gui
