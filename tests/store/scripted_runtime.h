#pragma once
// A stand-in for the application in store tests: message boxes checked against a script (a box
// shown under the update lock fails the test), the window calls recorded, the end of the program
// thrown as screen::ProgramEnded.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_lock.h"
#include "screen/runtime.h"

namespace store::testing {

class ScriptedRuntime : public screen::Runtime {
 public:
  struct Box {
    std::string title, text;
    screen::Buttons buttons;
  };

  // The next box must have this title and text; it answers with answer.
  void expect(std::string title, std::string text, int answer = screen::vbOK) {
    script_.push_back({std::move(title), std::move(text), answer});
  }
  ~ScriptedRuntime() override {
    EXPECT_TRUE(script_.empty()) << script_.size() << " planned message boxes were not shown; first: "
                                 << (script_.empty() ? "" : script_.front().text);
  }

  int msgBox(std::string_view text, screen::Buttons buttons, std::string_view title) override {
    shown.push_back({std::string(title), std::string(text), buttons});
    // A user's wait under the update lock would be every other PC's.
    EXPECT_EQ(platform::updateLocksHeld(), 0) << "message box shown under the update lock: " << text;
    if (onBox) onBox(shown.back());
    if (script_.empty()) {
      ADD_FAILURE() << "unexpected message box [" << title << "] " << text;
      return buttons == screen::Buttons::OK ? screen::vbOK : screen::vbNo;
    }
    Planned p = script_.front();
    script_.pop_front();
    EXPECT_EQ(p.title, title);
    EXPECT_EQ(p.text, text);
    return p.answer;
  }
  using screen::Runtime::endProgram;
  [[noreturn]] void endProgram(int status) override {
    ended = true;
    exitStatus = status;
    throw screen::ProgramEnded{};
  }
  void show(std::string_view name) override {
    calls.push_back("show " + std::string(name));
    loaded.insert(std::string(name));
  }
  void unload(std::string_view name) override {
    calls.push_back("unload " + std::string(name));
    loaded.erase(std::string(name));
  }
  bool isLoaded(std::string_view name) const override { return loaded.count(std::string(name)) > 0; }
  void setMousePointer(screen::MousePointer p) override { pointer = p; }
  screen::MousePointer mousePointer() const override { return pointer; }

  std::function<void(const Box&)> onBox;  // runs while a box is up (to change files meanwhile)
  std::vector<Box> shown;
  std::vector<std::string> calls;
  std::set<std::string> loaded;
  bool ended = false;
  int exitStatus = -1;
  screen::MousePointer pointer = screen::MousePointer::Default;

 private:
  struct Planned {
    std::string title, text;
    int answer;
  };
  std::deque<Planned> script_;
};

// A runtime inside user events: each event has its token (0: outside any event).
class EventRuntime : public ScriptedRuntime {
 public:
  explicit EventRuntime(std::uint64_t first = 0) : token(first) {}
  std::uint64_t userEventToken() const override { return token; }
  std::uint64_t token;
};

}  // namespace store::testing
