#include "screen/application.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/file_lock.h"

namespace screen {

Application::Application(MessageService& messages) : messages_(messages) {}

Application::~Application() {
  // Windows go in reverse load order; none of their unload steps runs.
  while (!loaded_.empty()) loaded_.pop_back();
  unloaded_.clear();
}

void Application::registerWindow(std::string name, Factory factory) {
  for (auto& r : factories_)
    if (r.name == name) {
      r.factory = std::move(factory);
      return;
    }
  factories_.push_back(Registered{std::move(name), std::move(factory)});
}

bool Application::isRegistered(std::string_view name) const {
  return std::any_of(factories_.begin(), factories_.end(),
                     [&](const Registered& r) { return r.name == name; });
}

int Application::msgBox(std::string_view text, Buttons buttons, std::string_view title) {
  for (const auto& hook : waitHooks_) hook();
  return messages_.show(text, buttons, title);
}

void Application::addEndHook(std::function<void()> hook) {
  endHooks_.push_back(std::move(hook));
}

void Application::addLoadHook(std::function<void(std::string_view)> hook) {
  loadHooks_.push_back(std::move(hook));
}

void Application::addEventHook(std::function<void()> hook) {
  eventHooks_.push_back(std::move(hook));
}

void Application::addWaitHook(std::function<void()> hook) {
  waitHooks_.push_back(std::move(hook));
}

void Application::endProgram(int exitStatus) {
  ended_ = true;
  exitStatus_ = exitStatus;
  for (auto& hook : endHooks_) hook();
  // The end unloads without running the windows' unload steps.
  while (!loaded_.empty()) {
    std::unique_ptr<Form> f = std::move(loaded_.back());
    loaded_.pop_back();
    discard(std::move(f));
  }
  pointer_ = MousePointer::Default;
  if (onMousePointerChanged) onMousePointerChanged(pointer_);
  throw ProgramEnded{};
}

Form* Application::loadedWindow(std::string_view windowName) const {
  for (const auto& f : loaded_)
    if (f->name() == windowName) return f.get();
  return nullptr;
}

std::vector<Form*> Application::loadedWindows() const {
  std::vector<Form*> out;
  for (const auto& f : loaded_) out.push_back(f.get());
  return out;
}

bool Application::isLoaded(std::string_view windowName) const {
  return loadedWindow(windowName) != nullptr;
}

Form& Application::load(std::string_view windowName) {
  if (Form* f = loadedWindow(windowName)) return *f;
  auto reg = std::find_if(factories_.begin(), factories_.end(),
                          [&](const Registered& r) { return r.name == windowName; });
  if (reg == factories_.end())
    throw std::invalid_argument("no window registered as " + std::string(windowName));
  std::unique_ptr<Form> made = reg->factory();
  if (!made) throw std::logic_error("the factory of " + std::string(windowName) + " built nothing");
  Form& form = *made;
  form.settleShownControls();  // the design state: what the load step shows comes to the front
  form.app_ = this;
  form.loaded_ = true;
  form.loadNumber_ = ++loads_;
  // Known as loaded while its load step runs, so the step can reach its own controls by name.
  loaded_.push_back(std::move(made));
  try {
    for (const auto& hook : loadHooks_) hook(windowName);
    form.Form_Load();
    // Panels the load step hides are pop-ups too (the analysis' period panel, laid out shown).
    form.noteEscapeButtons();
  } catch (...) {
    auto it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p.get() == &form; });
    if (it != loaded_.end()) {
      std::unique_ptr<Form> f = std::move(*it);
      loaded_.erase(it);
      discard(std::move(f));
    }
    throw;
  }
  return form;
}

void Application::show(std::string_view windowName) {
  if (ended_) return;
  Form& form = load(windowName);
  // The load step may have unloaded the window again.
  if (!form.loaded_) return;
  form.visible = true;
  ++form.frontRequests_;
}

void Application::unload(std::string_view windowName) {
  auto it =
      std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p->name() == windowName; });
  if (it == loaded_.end()) return;
  Form* form = it->get();
  form->Form_Unload();
  // The unload step may itself have unloaded the window.
  it = std::find_if(loaded_.begin(), loaded_.end(), [&](const auto& p) { return p.get() == form; });
  if (it == loaded_.end()) return;
  std::unique_ptr<Form> f = std::move(*it);
  loaded_.erase(it);
  discard(std::move(f));
}

void Application::discard(std::unique_ptr<Form> form) {
  form->loaded_ = false;
  form->visible = false;
  if (dispatchDepth_ > 0) unloaded_.push_back(std::move(form));  // a handler of it may still be running
}

void Application::setMousePointer(MousePointer pointer) {
  if (pointer == pointer_) return;
  pointer_ = pointer;
  if (onMousePointerChanged) onMousePointerChanged(pointer_);
}

void Application::setScreenSize(int widthTwips, int heightTwips) {
  screenWidth_ = widthTwips;
  screenHeight_ = heightTwips;
}

void Application::keepFrameOnScreen(Form& form) {
  if (form.kept_ == Form::Place{form.left, form.top, form.width, form.height}) return;
  const Rect kept = screen::keepFrameOnScreen({form.left, form.top, form.width, form.height}, windowFrame(),
                                              {0, 0, screenWidth_, screenHeight_});
  form.left = kept.left;
  form.top = kept.top;
  form.kept_ = {form.left, form.top, form.width, form.height};
}

void Application::afterPaint(std::function<void()> work) {
  afterPaint_.push_back(std::move(work));
}

void Application::runWorkLeft() {
  while (!afterPaint_.empty())
    for (const auto& work : std::exchange(afterPaint_, {})) work();
}

void Application::runAfterPaint() {
  if (dispatchDepth_ > 0) return runWorkLeft();
  if (afterPaint_.empty()) return;
  continuingEvent_ = true;
  dispatch([this] { runWorkLeft(); });
}

bool Application::dispatch(const std::function<void()>& handler) {
  if (ended_) return false;
  // A user step never comes before the work the last opening left: it may write what that reads.
  if (dispatchDepth_ == 0 && !continuingEvent_) runAfterPaint();
  if (ended_) return false;
  const bool continuing = std::exchange(continuingEvent_, false);
  ++dispatchDepth_;
  if (!continuing) ++events_;
  struct Leave {
    Application& app;
    ~Leave() {
      if (--app.dispatchDepth_ == 0) {
        for (const auto& hook : app.waitHooks_) hook();
        app.unloaded_.clear();
        for (const auto& f : app.loaded_) {
          app.keepFrameOnScreen(*f);
          f->settleShownControls();
        }
        if (app.onModelsChanged) app.onModelsChanged();
        if (!app.afterPaint_.empty() && app.onAfterPaint) app.onAfterPaint();
      }
    }
  } leave{*this};
  if (dispatchDepth_ > 1) {
    handler();  // the end passes through to the outermost dispatch
    if (!onAfterPaint) runWorkLeft();
    return !ended_;
  }
  // A wait for another PC's update lock shows the busy pointer and says what it waits for, then
  // the pointer it replaced: a pointer alone left the user wondering for seconds.
  MousePointer beforeWait = pointer_;
  const platform::LockWaitNotice lockWaits([this, &beforeWait](bool waiting) {
    if (waiting) beforeWait = pointer_;
    setMousePointer(waiting ? MousePointer::Busy : beforeWait);
    const std::string* named = LockWaitWord::current();
    lockWaitWord_ = !waiting ? std::string() : named ? *named : usualLockWaitWord_;
    if (onLockWaitChanged) onLockWaitChanged();
  });
  try {
    if (!continuing)
      for (const auto& hook : eventHooks_) hook();
    handler();
    // No front end to draw the windows first: as the handler that left the work ends.
    if (!onAfterPaint) runWorkLeft();
  } catch (const ProgramEnded&) {
  }
  return !ended_;
}

namespace {
thread_local const LockWaitWord* innermostLockWaitWord = nullptr;
}  // namespace

LockWaitWord::LockWaitWord(std::string_view word) : word_(word), outer_(innermostLockWaitWord) {
  innermostLockWaitWord = this;
}

LockWaitWord::~LockWaitWord() {
  innermostLockWaitWord = outer_;
}

const std::string* LockWaitWord::current() {
  return innermostLockWaitWord ? &innermostLockWaitWord->word_ : nullptr;
}

}  // namespace screen
