/*
 * Plays the user for code that opens message boxes: each box shown is compared with the next
 * queued plan, answered and logged. A difference does not end the run here; it is kept as text and
 * passed to onMismatch. Plans must be queued in the order the boxes come up, and finish reports
 * those left over.
 */
#include "screen/messages.h"

#include <algorithm>

#include "platform/file_lock.h"

namespace screen {

std::string visibleText(std::string_view text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\r')
      out += "\\r";
    else if (ch == '\n')
      out += "\\n";
    else
      out += ch;
  }
  return out;
}

namespace {

const char* buttonsName(Buttons b) {
  return b == Buttons::OK ? "OK" : "Yes/No";
}

// Where two texts part, counted in bytes, with a little context around it.
std::string firstDifference(std::string_view expected, std::string_view actual) {
  // If one text begins the other, i stops at the shorter length: "ab" against "abc" parts at byte
  // 2, with "" expected and "c" got.
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  // Back to the start of a UTF-8 character so the context stays readable.
  while (i > 0 && i < expected.size() && (static_cast<unsigned char>(expected[i]) & 0xC0) == 0x80) --i;
  auto around = [i](std::string_view s) {
    return "\"" + visibleText(s.substr(i, std::min<std::size_t>(40, s.size() - std::min(i, s.size())))) +
           "\"";
  };
  return "first difference at byte " + std::to_string(i) + ": expected " + around(expected) + ", got " +
         around(actual);
}

}  // namespace

void ScriptedMessages::expect(std::string title, std::string text, int answer) {
  script_.push_back(Planned{std::move(title), std::move(text), answer});
}

void ScriptedMessages::mismatch(std::string report) {
  mismatches_.push_back(report);
  if (onMismatch) onMismatch(report);
}

int ScriptedMessages::show(std::string_view text, Buttons buttons, std::string_view title) {
  if (onShow) onShow(text);
  std::size_t number = shown_.size() + 1;
  std::string shownDesc = "title \"" + std::string(title) + "\", " + buttonsName(buttons) + ", text \"" +
                          visibleText(text) + "\"";
  // The answer for an unplanned box, so that the calling code can still go on.
  int answer = buttons == Buttons::OK ? vbOK : vbNo;
  // Checked apart from the script, so one box can give two reports.
  if (platform::updateLocksHeld() > 0)
    mismatch("message box " + std::to_string(number) +
             " was shown while this PC held the update lock, which every other PC waits for:\n  shown:    " +
             shownDesc);
  if (next_ >= script_.size()) {
    mismatch("message box " + std::to_string(number) + " was not expected:\n  shown:    " + shownDesc);
  } else {
    // The plan is used up even when it differs, so the next box is held against the following
    // plan.
    const Planned& p = script_[next_++];
    Buttons plannedButtons = p.answer == vbOK ? Buttons::OK : Buttons::YesNo;
    if (p.title != title || p.text != text || plannedButtons != buttons) {
      std::string report = "message box " + std::to_string(number) +
                           " differs from the script:\n  expected: title \"" + p.title + "\", " +
                           buttonsName(plannedButtons) + ", text \"" + visibleText(p.text) +
                           "\"\n  shown:    " + shownDesc;
      if (p.title != title) report += "\n  title " + firstDifference(p.title, title);
      if (p.text != text) report += "\n  text " + firstDifference(p.text, text);
      mismatch(std::move(report));
    }
    // A wrong title or text still gets the planned answer; with other buttons that answer may not
    // be among the choices, so the default stays.
    if (plannedButtons == buttons) answer = p.answer;
  }
  shown_.push_back(ShownMessage{std::string(title), std::string(text), buttons, answer});
  return answer;
}

void ScriptedMessages::finish() {
  // Moving next_ on brings pending() to 0, so a second call reports nothing twice.
  while (next_ < script_.size()) {
    const Planned& p = script_[next_++];
    mismatch("expected message box was not shown: title \"" + p.title + "\", text \"" + visibleText(p.text) +
             "\"");
  }
}

}  // namespace screen
