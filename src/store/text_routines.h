#pragma once
// The small text and placement routines every screen and store procedure shares.
#include <string>
#include <string_view>

#include "screen/form.h"

namespace store {

// The text before the first NUL, without blanks (U+0020 only) at both ends. Applied to every
// record field, grid cell, typed text and settings value read back; a full-width blank stays.
std::string cutAtNulAndTrim(std::string_view text);

// The first n characters of a UTF-8 text (all of it when it is shorter).
std::string firstChars(std::string_view utf8, int n);

// Blanks U+0020 removed at both ends (no NUL cut).
std::string trimBlanks(std::string_view text);

// Why a typed text cannot be stored in a record field of fieldBytes bytes (0: a text of a list or
// settings file, of any length): a character the code page cannot hold or a control character,
// or more bytes than the field has (after trimming blanks). "" when it fits.
std::string typedTextRefusal(std::string_view utf8, std::size_t fieldBytes);

// Where centerForm puts a window: halves truncated, in twips, without overflow on any screen. A
// window larger than the screen starts at its left or top edge, so that its own corner (where the
// menu keeps its date and hidden spots) stays reachable.
struct FormPosition {
  long long left = 0;
  long long top = 0;
};
FormPosition centeredPosition(long long screenWidth, long long screenHeight, long long formWidth,
                              long long formHeight);
// Moves the window to the centre of a screen of the given size (twips), raised by raise twips but
// never above the top edge.
void centerForm(screen::Form& form, long long screenWidth, long long screenHeight, int raise = 0);
// The same on the screen of the application that loaded the window (left alone when none has).
void centerForm(screen::Form& form, int raise = 0);

}  // namespace store
