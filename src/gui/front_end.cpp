#include "gui/front_end.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethod>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <QTimer>
#include <algorithm>

#include "gui/widgets.h"
#include "gui/window.h"
#include "menu/edition.h"
#include "menu/menu_texts.h"
#include "store/messages.h"

namespace gui {

void AfterPaint::arm() {
  if (armed_) return;
  armed_ = true;
  qApp->installEventFilter(this);
  // A window that is not drawn (hidden, minimised) holds nothing up for long.
  QTimer::singleShot(250, this, [this] { fire(); });
}

bool AfterPaint::eventFilter(QObject*, QEvent* event) {
  // Posted from the paint: run once the drawing it belongs to is done.
  if (armed_ && event->type() == QEvent::Paint) QTimer::singleShot(0, this, [this] { fire(); });
  return false;
}

void AfterPaint::fire() {
  if (!armed_) return;
  armed_ = false;
  qApp->removeEventFilter(this);
  run_();
}

FrontEnd::FrontEnd(screen::Application& app) : app_(app) {
  // The window system names the program after this: a box shown before any window (the start-up's
  // boxes) stands over a window of that name, which otherwise reads the program's file name.
  QCoreApplication::setApplicationName(qs(std::string(menu::text::menuCaption) + menu::editionText()));
  QFont font(japaneseFontFamily());
  font.setPointSize(9);
  QApplication::setFont(font);
  app_.onModelsChanged = [this] { sync(); };
  app_.askWindowFrame = [this] { return windowFrame(); };
  // The work an opening left (the day's upkeep) runs once its window is drawn (a user event that
  // comes first runs it before its own handler).
  afterPaint_ = std::make_unique<AfterPaint>([this] {
    // Not from the events run while a step waits: the event that runs ends by leaving it again.
    if (!heldEventsRun_) guarded([&] { app_.runAfterPaint(); });
  });
  app_.onAfterPaint = [this] { afterPaint_->arm(); };
  app_.onMousePointerChanged = [this](screen::MousePointer p) {
    const bool busy = p == screen::MousePointer::Busy;
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (!busy) {
      QApplication::restoreOverrideCursor();
      return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The work that follows holds the event loop for seconds (a sort on a share): the pointer goes
    // to the window system now, not once the work is done. (Drawing the windows here as well made
    // the openings, which show the busy pointer while they load, 10-50 ms slower.)
    QGuiApplication::sync();
  };
  app_.onLockWaitChanged = [this] { showLockWait(); };
  if (auto* messages = dynamic_cast<QtMessages*>(&app_.messages()))
    messages->beforeShow = [this] { syncWindows(false); };
  // The user's focus (a click, Tab) is the model's focus too, without a new request. Qt moves the
  // focus itself while the windows are re-read (off a widget hidden, before the model's request
  // is applied): the model learns where it is once they are.
  focusWatch_ = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
    if (!syncing_ && !heldEventsRun_) guarded([&] { noteFocus(now); });
  });
}

FrontEnd::~FrontEnd() {
  QObject::disconnect(focusWatch_);
  app_.onModelsChanged = nullptr;
  app_.askWindowFrame = nullptr;
  app_.onAfterPaint = nullptr;
  app_.onMousePointerChanged = nullptr;
  app_.onLockWaitChanged = nullptr;
  delete lockWait_;
  if (auto* messages = dynamic_cast<QtMessages*>(&app_.messages())) messages->beforeShow = nullptr;
  if (busyCursor_) QApplication::restoreOverrideCursor();
  windows_.clear();
}

void FrontEnd::sync() {
  syncWindows(true);
}

void FrontEnd::syncWindows(bool eventEnds) {
  if (syncing_) return;  // a box shown while the windows are re-read waits for the next event
  syncing_ = true;
  std::vector<std::string> came, went;
  guarded([&] {
    const std::vector<screen::Form*> loaded = app_.loadedWindows();
    std::erase_if(windows_, [&](const std::unique_ptr<Window>& w) {
      const bool gone = std::none_of(loaded.begin(), loaded.end(), [&](screen::Form* f) {
        return f == w->form() && f->loadNumber() == w->loadNumber();
      });
      if (gone) gone_.push_back({w->name(), w->userPlace()});
      if (gone && w->top()->isVisible()) went.push_back(w->name());
      return gone;
    });
    for (screen::Form* f : loaded) {
      f->settleShownControls();
      auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->form() == f; });
      if (it == windows_.end()) {
        windows_.push_back(std::make_unique<Window>(app_, *f));
        it = windows_.end() - 1;
        coming_.push_back({f->name()});
      }
      const bool shown = (*it)->top()->isVisible();
      if (!shown && f->visible) came.push_back(f->name());
      if (shown && !f->visible) went.push_back(f->name());
      for (Coming& c : coming_)
        if (c.window == f->name() && !c.placed)
          if (const std::optional<QRect> place = userPlaceOnComing(c.window)) {
            (*it)->keepUserPlace(*place);
            c.placed = true;
          }
      (*it)->reread();
    }
    if (eventEnds) rememberUserPlaces();
    giveFocusBack(came, went);
  });
  syncing_ = false;
  noteFocus(QApplication::focusWidget());
  if (running_ && (app_.programEnded() || app_.loadedWindows().empty())) QApplication::quit();
}

namespace {
// Drops what the user did with the mouse and the keys, and a window's close, while it is installed.
class InputDropped : public QObject {
 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::InputMethod:  // text an input method commits is typed text as much as a key
      case QEvent::ShortcutOverride:
      case QEvent::Shortcut:
      case QEvent::Wheel:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
      case QEvent::ContextMenu:
      case QEvent::Close:
        return true;
      default:
        return false;
    }
  }
};
}  // namespace

void FrontEnd::showLockWait() {
  const std::string& word = app_.lockWaitWord();
  if (word.empty()) {
    delete lockWait_;
    // What the user clicked or typed while the step waited would run after it, on windows that
    // may have changed under it: ignored, as a desktop ignores input while it is busy.
    runHeldEventsDroppingInput();
    return;
  }
  // Over the window the user works in, else (a first start, before any window) on its own.
  QWidget* over = nullptr;
  for (const auto& w : windows_) {
    if (!w->top()->isVisible()) continue;
    over = w->top();  // the last shown lies over the others
    if (over->isActiveWindow()) break;
  }
  if (!lockWait_) {
    lockWait_ = makeNoticeLabel(over, QStringLiteral("orvaLockWait"));
    if (!over) {
      lockWait_->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                Qt::WindowDoesNotAcceptFocus);
      lockWait_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
  }
  // The step holds the event loop: what the user does meanwhile is dropped, and the words say so.
  lockWait_->setText(qs(word) + QLatin1Char('\n') + qs(store::notice::inputNotTakenWhileWaiting));
  lockWait_->adjustSize();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = over ? over->rect() : screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
  QRect place({0, 0}, lockWait_->sizeHint());
  place.moveCenter(area.center());
  lockWait_->setGeometry(place);
  lockWait_->show();
  lockWait_->raise();
  // A window of its own is drawn once the window system shows it.
  if (QWindow* window = lockWait_->windowHandle(); window && !over) {
    QElapsedTimer shown;
    shown.start();
    while (!window->isExposed() && shown.elapsed() < 300) {
      runHeldEventsDroppingInput();
      if (!lockWait_) return;
    }
  }
  lockWait_->repaint();
  QGuiApplication::sync();
}

void FrontEnd::runHeldEventsDroppingInput() {
  InputDropped dropped;
  qApp->installEventFilter(&dropped);
  heldEventsRun_ = true;
  QGuiApplication::sync();  // what the user did meanwhile has reached the program
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  heldEventsRun_ = false;
  qApp->removeEventFilter(&dropped);
  // What an input method composed from the keys typed meanwhile is not committed afterwards.
  QGuiApplication::inputMethod()->reset();
}

void FrontEnd::noteFocus(QWidget* now) {
  if (!now) return;
  for (const auto& w : windows_)
    if (screen::Control* c = w->controlOf(now)) {
      w->form()->noteFocus(c);
      userFocus_ = {w->name(), c->name(), c->index()};
      return;
    }
}

void FrontEnd::giveFocusBack(const std::vector<std::string>& came, const std::vector<std::string>& went) {
  const auto in = [](const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  std::vector<std::string> backTo;  // windows that came back as what they opened went
  for (const std::string& gone : went) {
    auto it = std::find_if(openers_.begin(), openers_.end(), [&](const auto& o) { return o.first == gone; });
    if (it == openers_.end()) continue;
    const ControlAt opener = it->second;
    // Gone under a window that came over it (the history screen under its list): kept for its
    // return. The window that came takes the keys itself.
    if (!came.empty() && !in(came, opener.window)) continue;
    openers_.erase(it);
    backTo.push_back(opener.window);
    Window* w = window(opener.window);
    if (!w || !w->form()->visible || in(went, opener.window)) continue;
    screen::Control* c = w->form()->findControl(opener.control, opener.index);
    QWidget* widget = w->widgetOf(c);
    if (!c || !widget || !c->isShown() || !c->enabled) continue;
    if (w->top()->isVisible() && !w->top()->isActiveWindow()) w->top()->activateWindow();
    // Shown as keys show it: the style draws the focus only in a window where keys moved it, and
    // the menu's button had the keys unseen.
    w->top()->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setFocus(Qt::ShortcutFocusReason);
    widget->update();
  }
  // A window opened from another: the control that had the keys there opened it. One that comes
  // back as the window over it goes keeps the opener it had, and none is taken for it: the menu
  // back as the history screen closed took the screen's end button for its opener, which then had
  // the keys when the screen opened again.
  for (const std::string& name : came) {
    if (userFocus_.window.empty() || userFocus_.window == name || in(backTo, name)) continue;
    auto it = std::find_if(openers_.begin(), openers_.end(), [&](const auto& o) { return o.first == name; });
    if (it == openers_.end())
      openers_.push_back({name, userFocus_});
    else if (!in(went, userFocus_.window))
      it->second = userFocus_;
  }
}

std::optional<QRect> FrontEnd::userPlaceOnComing(const std::string& window) const {
  // Unloaded and loaded again within the event.
  for (const Gone& g : gone_)
    if (g.window == window && g.userPlace) return g.userPlace;
  // Loaded again as a window that came over it goes.
  for (const Kept& k : kept_) {
    if (k.window != window) continue;
    for (const Gone& g : gone_)
      if (k.place && std::find(k.over.begin(), k.over.end(), g.window) != k.over.end()) return k.place;
  }
  return std::nullopt;
}

void FrontEnd::rememberUserPlaces() {
  const auto came = [&](const std::string& window) {
    return std::any_of(coming_.begin(), coming_.end(), [&](const Coming& c) { return c.window == window; });
  };
  // A window that goes as the one it lay over comes again is closed, as is one that goes with
  // none coming: it opens again where the program places it. One that goes as others come lies
  // under them.
  const auto closesBackTo = [&](const std::string& window) {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) {
      return came(k.window) && std::find(k.over.begin(), k.over.end(), window) != k.over.end();
    });
  };
  std::vector<std::string> over;
  for (const Coming& c : coming_) over.push_back(c.window);
  std::vector<Kept> under;
  for (const Gone& g : gone_)
    if (!over.empty() && !came(g.window) && !closesBackTo(g.window))
      under.push_back({g.window, g.userPlace, over});
  std::erase_if(kept_, [&](const Kept& k) {
    return came(k.window) ||
           std::any_of(gone_.begin(), gone_.end(), [&](const Gone& g) { return g.window == k.window; });
  });
  kept_.insert(kept_.end(), under.begin(), under.end());
  gone_.clear();
  coming_.clear();
}

screen::FrameMargins FrontEnd::windowFrame() {
  // Asked when it is needed (a keypad opening), not at a sync: a window manager frames a window
  // after it shows. The widest frame seen, side by side: a window not framed yet shows none, and
  // the frame does not change within a run.
  for (const auto& w : windows_) {
    const QWidget* top = w->top();
    if (!top->isVisible()) continue;
    const QRect frame = top->frameGeometry(), client = top->geometry();
    const auto widest = [](int& side, int pixels) { side = std::max(side, pixels * kTwipsPerPixel); };
    widest(frame_.left, client.left() - frame.left());
    widest(frame_.top, client.top() - frame.top());
    widest(frame_.right, frame.right() - client.right());
    widest(frame_.bottom, frame.bottom() - client.bottom());
  }
  return frame_;
}

QWidget* FrontEnd::windowWidget(const std::string& windowName) const {
  for (const auto& w : windows_)
    if (w->form()->name() == windowName) return w->top();
  return nullptr;
}

Window* FrontEnd::window(const std::string& windowName) const {
  for (const auto& w : windows_)
    if (w->form()->name() == windowName) return w.get();
  return nullptr;
}

int FrontEnd::run(const std::string& startWindow) {
  guarded([&] { app_.dispatch([&] { app_.show(startWindow); }); });
  if (app_.programEnded() || app_.loadedWindows().empty()) return app_.exitStatus();
  running_ = true;
  const int rc = QApplication::exec();
  running_ = false;
  return app_.programEnded() ? app_.exitStatus() : rc;
}

}  // namespace gui
