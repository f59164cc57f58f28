#pragma once
// Draws the loaded windows of a screen::Application as Qt widgets and turns user actions into the
// models' events. After every event (and before a message box) it re-reads the models, so what a
// handler changed is what the user sees.
#include <QColor>
#include <QMetaObject>
#include <QPalette>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/application.h"
#include "screen/messages.h"

class QWidget;

namespace gui {

class Window;

// &HBBGGRR to a colour; system colours (high bit) come from the palette.
QColor toQColor(screen::Color color);

// Message boxes as modal dialogs with the same title, text and buttons.
class QtMessages : public screen::MessageService {
 public:
  int show(std::string_view text, screen::Buttons buttons, std::string_view title) override;
  std::function<void()> beforeShow;  // the front end brings the windows up to date first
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

  screen::Application& app_;
  std::vector<std::unique_ptr<class Window>> windows_;
  QMetaObject::Connection focusWatch_;
  screen::FrameMargins frame_;  // the widest seen
  bool busyCursor_ = false;
  bool running_ = false;
  bool syncing_ = false;
};

// The font of the system's Japanese texts.
QString japaneseFontFamily();

}  // namespace gui
