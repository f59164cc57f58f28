#pragma once
// For the platform layer's own writers: the table the CP932 encoder goes through, so that a
// writer adding its own bytes around a text (the quotes of a value) encodes in the same pass.
#include <cstdint>
#include <string_view>

namespace platform::cp932Table {

// The CP932 code of every BMP character the table covers, 0 for the others; nullptr when the
// table cannot be used at all (then every text goes through appendCp932's slow path).
const std::uint16_t* encodeTable();

// The CP932 code of the two- or three-byte UTF-8 character at utf8[i], and its length; 0 when
// the character is not covered or not well-formed.
inline std::uint16_t encodeAt(const std::uint16_t* table, std::string_view utf8, std::size_t i,
                              std::size_t& length) {
  const auto byte = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(utf8[k]));
  };
  const std::uint32_t b = byte(i);
  if (b >= 0xC2 && b < 0xE0 && i + 1 < utf8.size() && (byte(i + 1) & 0xC0) == 0x80) {
    length = 2;
    return table[(b & 0x1F) << 6 | (byte(i + 1) & 0x3F)];
  }
  if (b >= 0xE0 && b < 0xF0 && i + 2 < utf8.size() && (byte(i + 1) & 0xC0) == 0x80 &&
      (byte(i + 2) & 0xC0) == 0x80) {
    length = 3;
    return table[(b & 0x0F) << 12 | (byte(i + 1) & 0x3F) << 6 | (byte(i + 2) & 0x3F)];
  }
  return 0;
}

// Encodes utf8 into dst, which has room for utf8.size() bytes (CP932 is never longer), and
// returns the end of what it wrote; nullptr at the first character the table does not cover or
// the first ASCII byte for which stop is true, and the caller takes the slow path.
template <class Stop>
char* encode(const std::uint16_t* table, std::string_view utf8, char* dst, Stop stop) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) {
      if (stop(b)) return nullptr;
      *dst++ = static_cast<char>(b);
      ++i;
      continue;
    }
    std::size_t length = 0;
    const std::uint16_t code = encodeAt(table, utf8, i, length);
    if (code == 0) return nullptr;
    if (code > 0xFF) *dst++ = static_cast<char>(code >> 8);
    *dst++ = static_cast<char>(code & 0xFF);
    i += length;
  }
  return dst;
}

}  // namespace platform::cp932Table
