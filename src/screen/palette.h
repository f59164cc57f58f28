#pragma once
// The colour roles every screen of the system shares (&HBBGGRR values): a user learns them once.
#include "screen/control.h"

namespace screen::palette {
inline constexpr Color required = 0xE1E4FF;     // fields a record needs
inline constexpr Color recommended = 0xF5F0FF;  // fields worth filling; editors while open
inline constexpr Color computed = 0xFFFFE0;     // values the program computes, not typed
inline constexpr Color white = 0xFFFFFF;
inline constexpr Color masked = 0x400000;  // rows the user-special layout does not use
inline constexpr Color title = 0xE6D8AD;   // captions and title cells; buttons whose target exists
inline constexpr Color button = 0xFFC0C0;  // buttons at rest
inline constexpr Color marker = 0xC0C0FF;  // marker squares at rest
inline constexpr Color unfinished = 0xCBC0FF;
inline constexpr Color workRequest = 0x8CB4D2;
inline constexpr Color background = 0xC8A078;  // the screens' own background
inline constexpr Color titleStrip = 0x8B3D48;  // the dark strips that name a window or panel
inline constexpr Color helpButton = 0xC0FFFF;  // "説明" and the other explanation buttons
inline constexpr Color panel = 0xFAE6E6;       // the light face of panels and their captions
}  // namespace screen::palette
