/*
 * Trims, cuts, measures and refuses short texts, and works out where windows stand. The text
 * routines share trimBlanks, so a typed text is measured in the form left after trimming. The
 * shorter centerForm takes the screen size from the window's application and hands over to the
 * longer one, which gets its place from centeredPosition.
 */
#include "store/text_routines.h"

#include <algorithm>

#include "platform/cp932.h"
#include "screen/application.h"
#include "store/shared_messages.h"

namespace store {

namespace {

// A control character cannot be typed: it comes pasted, and would reach the files as a byte that
// cuts a list line, or be stored as a blank.
bool holdsControlCharacter(std::string_view utf8) {
  // Without the cast, a signed char would make UTF-8 bytes from 0x80 up negative, and Japanese
  // text would count as control characters.
  return std::any_of(utf8.begin(), utf8.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

std::string typedTextRefusal(std::string_view utf8, std::size_t fieldBytes) {
  if (!platform::fitsCp932(utf8) || holdsControlCharacter(utf8)) return msg::notInCodePage();
  if (fieldBytes > 0 && platform::cp932Length(trimBlanks(utf8)) > fieldBytes)
    return msg::typedTextTooLong(fieldBytes);
  return {};
}

std::string trimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // A text of blanks alone ends here; substr would throw on npos.
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::string cutAtNulAndTrim(std::string_view text) {
  const auto nul = text.find('\0');
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  return trimBlanks(text);
}

FormPosition centeredPosition(long long screenWidth, long long screenHeight, long long formWidth,
                              long long formHeight) {
  // Each half is truncated by itself: 1000 and 501 give 500 - 250 = 250, not 249.
  return {std::max(0LL, screenWidth / 2 - formWidth / 2), std::max(0LL, screenHeight / 2 - formHeight / 2)};
}

void centerForm(screen::Form& form, long long screenWidth, long long screenHeight, int raise) {
  const FormPosition pos = centeredPosition(screenWidth, screenHeight, form.width, form.height);
  form.left = static_cast<int>(pos.left);
  form.top = static_cast<int>(std::max(0LL, pos.top - raise));
}

void centerForm(screen::Form& form, int raise) {
  if (const screen::Application* app = form.application())
    centerForm(form, app->screenWidth(), app->screenHeight(), raise);
}

std::string firstChars(std::string_view utf8, int n) {
  std::size_t i = 0;
  for (int count = 0; i < utf8.size() && count < n; ++count) {
    // Continuation bytes go with their lead byte, so the cut never splits a character.
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return std::string(utf8.substr(0, i));
}

}  // namespace store
