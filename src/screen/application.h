#pragma once
// The running program as the screen layer sees it: the window registry (a factory per window
// name, the loaded windows, show and unload), the message boxes, the mouse pointer, the screen
// size and a window's frame, the end of the program and the one entry point of user events. The
// program state lives in a higher layer, which derives from Application or holds it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "screen/form.h"
#include "screen/messages.h"
#include "screen/placement.h"
#include "screen/runtime.h"

namespace screen {

class Application : public Runtime {
 public:
  using Factory = std::function<std::unique_ptr<Form>()>;

  explicit Application(MessageService& messages);
  ~Application() override;
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // A window becomes known by its name; the factory builds its design state.
  // registerWindow("form5", [&] { return std::make_unique<HistoryEntryScreen>(app); });
  void registerWindow(std::string name, Factory factory);
  bool isRegistered(std::string_view name) const;

  // Runtime
  int msgBox(std::string_view text, Buttons buttons, std::string_view title) override;
  using Runtime::endProgram;
  [[noreturn]] void endProgram(int exitStatus) override;
  void show(std::string_view windowName) override;
  void unload(std::string_view windowName) override;
  bool isLoaded(std::string_view windowName) const override;
  void setMousePointer(MousePointer pointer) override;
  MousePointer mousePointer() const override { return pointer_; }
  std::uint64_t userEventToken() const override { return dispatchDepth_ > 0 ? events_ : 0; }
  // Handed to the front end (onAfterPaint) as the event ends, which calls runAfterPaint once the
  // windows are drawn; without a front end, run as the handler that left it ends.
  void afterPaint(std::function<void()> work) override;
  // The work left until the paint, in the event that left it (its token, no event hooks), so what
  // that event saw and waited for stands in it; inside an event, there.
  void runAfterPaint();
  // Leaves work of a window's opening until its paint: run on the window then loaded under its
  // name, if any, since the window may have gone before the work runs.
  template <class W>
  void afterPaintOf(const W& window, void (W::*work)()) {
    afterPaint([this, name = window.name(), work] {
      if (auto* w = dynamic_cast<W*>(loadedWindow(name))) (w->*work)();
    });
  }

  // Loads a window without showing it (running Form_Load); a loaded window is returned as it is.
  // Like the original, reaching into a window that is not loaded loads it.
  Form& load(std::string_view windowName);
  template <class T>
  T& window(std::string_view windowName) {
    return dynamic_cast<T&>(load(windowName));
  }
  Form* loadedWindow(std::string_view windowName) const;  // nullptr when not loaded
  std::vector<Form*> loadedWindows() const;               // in load order

  // The one entry point of user events: runs the handler, catches the end of the program and
  // tells the front end afterwards. Nested dispatches pass the end on to the outermost one.
  // False when the program has ended (then or before).
  bool dispatch(const std::function<void()>& handler);
  bool programEnded() const { return ended_; }
  // What the process exits with once the program has ended.
  int exitStatus() const { return exitStatus_; }

  // Run by endProgram() before the windows go: the higher layer closes its file slots here.
  void addEndHook(std::function<void()> hook);
  // Run with the window's name each time a window is loaded, before its load step.
  void addLoadHook(std::function<void(std::string_view windowName)> hook);
  // Run as each user event begins (an outermost dispatch), before its handler.
  void addEventHook(std::function<void()> hook);
  // Run as each user event ends (an outermost dispatch, however its handler left), and before a
  // message box waits for the user: nothing the higher layer holds open stays open while no event
  // runs.
  void addWaitHook(std::function<void()> hook);

  // The words a step tells while it waits for another PC's update lock (busy pointer and all):
  // what setLockWaitWord set, or what a LockWaitWord of the step names. lockWaitWord() is them
  // while such a wait lasts and empty otherwise; onLockWaitChanged is told as they come and go.
  void setLockWaitWord(std::string word) { usualLockWaitWord_ = std::move(word); }
  const std::string& lockWaitWord() const { return lockWaitWord_; }

  // The screen in twips, for centring windows.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int widthTwips, int heightTwips);
  // The frame of a window as shown (none without a window manager): a window placed beside
  // another keeps its whole frame, not only its client area, off that one. The front end answers
  // it from the windows it shows (askWindowFrame); without one, what was set.
  FrameMargins windowFrame() const { return askWindowFrame ? askWindowFrame() : windowFrame_; }
  void setWindowFrame(const FrameMargins& frame) { windowFrame_ = frame; }

  MessageService& messages() { return messages_; }

  // For the front end.
  std::function<void()> onModelsChanged;
  std::function<void(MousePointer)> onMousePointerChanged;
  std::function<FrameMargins()> askWindowFrame;
  std::function<void()> onAfterPaint;
  std::function<void()> onLockWaitChanged;

 private:
  struct Registered {
    std::string name;
    Factory factory;
  };
  void discard(std::unique_ptr<Form> form);
  void runWorkLeft();
  // A window the model placed or sized since last time gets its whole frame on the screen; one
  // the user moved keeps its place, since the model does not know of that move.
  void keepFrameOnScreen(Form& form);

  MessageService& messages_;
  std::vector<Registered> factories_;
  std::vector<std::unique_ptr<Form>> loaded_;
  // Unloaded while a handler may still run in them; destroyed when the outermost event ends.
  std::vector<std::unique_ptr<Form>> unloaded_;
  std::vector<std::function<void()>> endHooks_;
  std::vector<std::function<void(std::string_view)>> loadHooks_;
  std::vector<std::function<void()>> eventHooks_;
  std::vector<std::function<void()>> waitHooks_;
  MousePointer pointer_ = MousePointer::Default;
  int dispatchDepth_ = 0;
  std::uint64_t events_ = 0;  // every dispatch takes the next token, nested ones too
  std::vector<std::function<void()>> afterPaint_;
  bool continuingEvent_ = false;  // runAfterPaint's dispatch: the event that left the work goes on
  std::uint64_t loads_ = 0;
  bool ended_ = false;
  int exitStatus_ = exitSuccess;
  int screenWidth_ = 1920 * 15, screenHeight_ = 1080 * 15;
  FrameMargins windowFrame_;
  std::string usualLockWaitWord_, lockWaitWord_;
};

}  // namespace screen
