#pragma once
// Shift-JIS as Windows code page 932 <-> UTF-8. UTF-8 is the in-memory form of every text;
// CP932 is what every file holds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace platform {

// A byte that starts no CP932 character is held in memory as the reserved character
// U+F700 + byte (U+F780..U+F7FF, private use, outside what CP932 maps to) and written back as
// that byte, so a text that is read and written again keeps the bytes it was read with.
inline constexpr char32_t kUnknownByteBase = 0xF700;

// A text holds a character that CP932 has no code for (or bytes that are no UTF-8): stored, it
// would read back changed. It is a FileError, so that a writer refuses it as it refuses a write the
// disk failed, before any byte is written; the screens tell it with their code-page message.
class NotInCodePage : public FileError {
 public:
  static constexpr int kNumber = 5;  // "invalid argument"
  explicit NotInCodePage(std::string_view utf8);
};

// UTF-8 -> CP932 bytes; a reserved character of an unknown byte becomes its byte. No character is
// ever replaced: NotInCodePage when one has no code in CP932.
std::string toCp932(std::string_view utf8);
// The same, appended to out (left as it was on NotInCodePage).
void appendCp932(std::string_view utf8, std::string& out);
// The same, or nothing when a character has no code in CP932: for a text looked for among stored
// ones, which then holds none like it.
std::optional<std::string> cp932IfFits(std::string_view utf8);

// Whether CP932 bytes below 0x80 decode to themselves, so that such bytes need no decoding.
bool cp932AsciiIsItself();

// CP932 bytes -> UTF-8. Never throws: a byte that is not CP932 (a lone lead byte at the end,
// an undefined code) becomes its reserved character and the rest of the text is kept.
std::string fromCp932(std::string_view cp932);
// The same into out (replaced), reusing its memory: for the walks that decode field after field.
void fromCp932(std::string_view cp932, std::string& out);
// The same written at out, which has room for three bytes a byte of cp932 and does not overlap
// it; returns the bytes written.
std::size_t fromCp932Into(std::string_view cp932, char* out);

// Whether every character of the text has a code in CP932, so that it can be stored and reads
// back as typed.
bool fitsCp932(std::string_view utf8);

// Whether a UTF-8 text holds the reserved character of a byte that was no CP932 (read from a
// damaged file).
bool holdsUnknownBytes(std::string_view utf8);

// Length in bytes of a UTF-8 text once written in CP932; a character CP932 has no code for counts
// one byte (the text is measured, never written, so length checks may come before the code check).
std::size_t cp932Length(std::string_view utf8);

// The longest leading part of a UTF-8 text whose CP932 form fits in maxBytes: cut at a whole
// character, never in the middle of a double-byte one.
std::string cutToCp932Bytes(std::string_view utf8, std::size_t maxBytes);

// A record field: the text in CP932, left-aligned and blank-padded to exactly width bytes,
// cut at a whole character when it is longer. NotInCodePage as toCp932.
std::string fixedField(std::string_view utf8, std::size_t width);

}  // namespace platform
