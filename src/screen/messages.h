#pragma once
// The message-box service. The front end shows modal dialogs; tests use ScriptedMessages, which
// checks each box against a script and gives the planned answers.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/runtime.h"

namespace screen {

class MessageService {
 public:
  virtual ~MessageService() = default;
  // Returns vbOK, vbYes or vbNo.
  virtual int show(std::string_view text, Buttons buttons, std::string_view title) = 0;
};

struct ShownMessage {
  std::string title;
  std::string text;
  Buttons buttons;
  int answer;
};

class ScriptedMessages : public MessageService {
 public:
  // The next box must have this title and text; answer vbOK for an OK box, vbYes or vbNo for a
  // Yes/No box.
  void expect(std::string title, std::string text, int answer = vbOK);
  // A box shown while this thread holds an update lock is a mismatch too, planned or not: a user's
  // wait there would be every other PC's.
  int show(std::string_view text, Buttons buttons, std::string_view title) override;

  // Records every planned box that was not shown as a mismatch; call at the end of a test.
  void finish();
  // Each mismatch as a readable report (expected against actual, first differing character).
  const std::vector<std::string>& mismatches() const { return mismatches_; }
  // Called at each mismatch as it happens (a test helper turns it into a failure).
  std::function<void(const std::string&)> onMismatch;
  // Called as each box comes up, before it is answered: what another PC does while a question
  // waits for the user.
  std::function<void(std::string_view text)> onShow;

  const std::vector<ShownMessage>& shown() const { return shown_; }
  std::size_t pending() const { return script_.size() - next_; }

 private:
  struct Planned {
    std::string title, text;
    int answer;
  };
  void mismatch(std::string report);
  std::vector<Planned> script_;
  std::size_t next_ = 0;
  std::vector<ShownMessage> shown_;
  std::vector<std::string> mismatches_;
};

// A text with CR and LF made visible, for reports.
std::string visibleText(std::string_view text);

}  // namespace screen
