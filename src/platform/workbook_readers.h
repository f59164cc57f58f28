#pragma once
// What the two workbook readers share with Workbook itself.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/workbook.h"

namespace platform::workbook_readers {

// The largest sheet any spreadsheet program writes; references beyond it mean a damaged file.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

// What a reader takes in at most: a package part once inflated, or an .xls file; and what the
// cells and shared strings read hold in memory together. A word-list workbook (some tens of
// thousands of short cells) needs a few MiB of either; a sheet part of this size is some ten
// times a full one.
inline constexpr std::size_t kMaxPartBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxHeldBytes = std::size_t{64} << 20;

WorkbookTooLarge tooLarge(const std::string& path, const std::string& what);

// Counts what the texts read so far hold, each with its place; WorkbookTooLarge beyond
// kMaxHeldBytes, so that a short file whose cells repeat one long shared string is refused too.
class HeldBytes {
 public:
  explicit HeldBytes(const std::string& path) : path_(path) {}
  void add(std::size_t textBytes) {
    held_ += sizeof(Workbook::Cell) + textBytes;
    if (held_ > kMaxHeldBytes) throw tooLarge(path_, "its cells");
  }

 private:
  const std::string& path_;
  std::size_t held_ = 0;
};

// The cells of the first worksheet; WorkbookError (naming the path) when the file is damaged.
std::vector<Workbook::Cell> readXlsx(const std::string& path);
std::vector<Workbook::Cell> readXls(const std::string& path);

// A number in the general format of the cell-text rule.
std::string generalNumberText(double value);

// Appends one character as UTF-8; a surrogate on its own, or a value beyond Unicode, becomes
// U+FFFD, so the text is always valid UTF-8.
inline void appendUtf8(std::string& out, std::uint32_t code) {
  if ((code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) code = 0xFFFD;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// UTF-16 code units appended to a UTF-8 text: a high surrogate and the low one after it make one
// character. Call flush() where the units end.
class Utf16Appender {
 public:
  explicit Utf16Appender(std::string& out) : out_(out) {}
  void add(std::uint32_t unit) {
    if (unit >= 0xDC00 && unit < 0xE000 && high_) {
      appendUtf8(out_, 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00));
      high_ = 0;
      return;
    }
    flush();
    if (unit >= 0xD800 && unit < 0xDC00)
      high_ = unit;
    else
      appendUtf8(out_, unit);
  }
  void flush() {
    if (high_) appendUtf8(out_, high_);  // a high surrogate with no low one after it
    high_ = 0;
  }

 private:
  std::string& out_;
  std::uint32_t high_ = 0;
};

// The error a reader throws for a file it cannot make sense of.
WorkbookError damaged(const std::string& path, const std::string& reason);

}  // namespace platform::workbook_readers
