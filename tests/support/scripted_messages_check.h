#pragma once
// Turns the mismatches of a message script into test failures: each one fails the test where the
// box was shown, and boxes planned but never shown fail it when the check goes out of scope.
#include <gtest/gtest.h>

#include "screen/messages.h"

namespace testsupport {

class ScriptedMessagesCheck {
 public:
  explicit ScriptedMessagesCheck(screen::ScriptedMessages& messages) : messages_(messages) {
    messages_.onMismatch = [](const std::string& report) { ADD_FAILURE() << report; };
  }
  ~ScriptedMessagesCheck() {
    messages_.finish();
    messages_.onMismatch = nullptr;
  }
  ScriptedMessagesCheck(const ScriptedMessagesCheck&) = delete;
  ScriptedMessagesCheck& operator=(const ScriptedMessagesCheck&) = delete;

 private:
  screen::ScriptedMessages& messages_;
};

}  // namespace testsupport
