#pragma once
// What the program offers every window and every store procedure: message boxes, the windows
// by name, the mouse pointer and the end of the program. The application implements it; tests
// use it with scripted message answers.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace screen {

enum class Buttons { OK, YesNo };
inline constexpr int vbOK = 1;
inline constexpr int vbYes = 6;
inline constexpr int vbNo = 7;

enum class MousePointer { Default, Busy };

// What the program exits with: a stop because its data could not be read or written is a failure,
// so that a script or a service manager starting it can tell.
inline constexpr int exitSuccess = 0;
inline constexpr int exitDataFailure = 1;

// Thrown by endProgram() to unwind the running handler; caught where events are dispatched.
struct ProgramEnded {};

class Runtime {
 public:
  virtual ~Runtime() = default;

  // A modal message box; text lines are joined by "\r" (or "\r\n" where a text says so).
  // Returns vbOK, vbYes or vbNo.
  virtual int msgBox(std::string_view text, Buttons buttons, std::string_view title) = 0;

  // Closes every file slot, unloads every window and unwinds the current handler at once; the
  // program exits with exitStatus.
  [[noreturn]] virtual void endProgram(int exitStatus) = 0;
  [[noreturn]] void endProgram() {
    endProgram(exitSuccess);
    throw ProgramEnded{};  // an implementation that failed to unwind must not return here
  }

  // Windows by their registered names ("ORVAmenu", "form5", ...). Show loads a window first
  // when it is not loaded; unloading a window that is not loaded does nothing.
  virtual void show(std::string_view windowName) = 0;
  virtual void unload(std::string_view windowName) = 0;
  virtual bool isLoaded(std::string_view windowName) const = 0;

  virtual void setMousePointer(MousePointer pointer) = 0;
  virtual MousePointer mousePointer() const = 0;

  // A token of the user event being handled, another for every event; 0 outside any event (or
  // for a runtime without an event dispatch). What was checked under a token holds for the rest
  // of that event only: the next user action sees another PC's change.
  virtual std::uint64_t userEventToken() const { return 0; }

  // Work an opening leaves until its window is drawn (the day's upkeep), run in the same user
  // event; a user event that begins before it ran runs it first. Without an event dispatch, now.
  virtual void afterPaint(std::function<void()> work) { work(); }
};

// Names, for its scope, what a step of this thread that must wait for another PC's update waits
// for: the words the user is told while it waits (a first start's data files), in place of the
// program's usual ones (Application::setLockWaitWord).
class LockWaitWord {
 public:
  explicit LockWaitWord(std::string_view word);
  ~LockWaitWord();
  LockWaitWord(const LockWaitWord&) = delete;
  LockWaitWord& operator=(const LockWaitWord&) = delete;
  // The innermost one's words, nullptr outside any.
  static const std::string* current();

 private:
  std::string word_;
  const LockWaitWord* outer_;
};

// Busy pointer for a scope; back to the default when the scope ends normally or not.
class BusyPointer {
 public:
  explicit BusyPointer(Runtime& rt) : rt_(rt) { rt_.setMousePointer(MousePointer::Busy); }
  ~BusyPointer() { rt_.setMousePointer(MousePointer::Default); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Runtime& rt_;
};

}  // namespace screen
