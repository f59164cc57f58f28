#pragma once
// The value-by-value text format of the settings, item-list, index and cache files: values
// separated by commas, a text between double quotes with no escape, a number bare, an absent
// value as nothing, each line ended by CR LF; CP932 on disk.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// What becomes of a double quote inside a quoted value. A value that ends its line keeps it,
// since a reader takes such a value to the last quote of the line.
enum class InnerQuote { FullWidth, Kept };

// Appends a text as one quoted value, in CP932. The format has no escape: a double quote inside
// becomes the full-width "＂" (unless kept) and CR or LF a blank, so the file always reads back
// value for value.
void appendQuoted(std::string_view utf8, std::string& out, InnerQuote quote = InnerQuote::FullWidth);

// The same for a text already in CP932 (cells copied from records), with the same replacements:
// neither byte can be part of a double-byte character.
inline void appendQuotedCp932(std::string_view cp932, std::string& out,
                              InnerQuote quote = InnerQuote::FullWidth) {
  constexpr std::string_view fullWidthQuote = "\xFA\x57";  // "＂"
  out += '"';
  // Runs without a byte to replace are appended whole: a cache file holds some 50 MB of them.
  std::size_t from = 0;
  for (std::size_t i = 0; i < cp932.size(); ++i) {
    const char b = cp932[i];
    const bool replaced = b == '\r' || b == '\n' || (b == '"' && quote == InnerQuote::FullWidth);
    if (!replaced) continue;
    out.append(cp932.substr(from, i - from));
    out += b == '"' ? fullWidthQuote : std::string_view(" ");
    from = i + 1;
  }
  out.append(cp932.substr(from));
  out += '"';
}

// Builds a file's bytes line by line. Texts are given in UTF-8.
class ValueWriter {
 public:
  void text(std::string_view utf8);                    // as appendQuoted
  void textEndingLine(std::string_view utf8);          // the same, its double quotes kept
  void number(double value);                           // bare, as numberText without the leading blank
  void bare(std::string_view raw);                     // written as given, unquoted
  void absent();                                       // nothing between the commas
  void endLine();                                      // CR LF
  const std::string& bytes() const { return bytes_; }  // CP932

 private:
  void separate();
  std::string bytes_;
  bool lineStarted_ = false;
};

class TextFileLines;

// Reads values one after the other without converting them, telling a quoted text from a bare
// value (a bare number code of an item list is written back bare). A line end counts as a
// separator. Tolerant of anything: a missing closing quote ends the value at the end of the line.
class RawValueReader {
 public:
  struct Value {
    bool quoted = false;
    std::string_view bytes;  // CP932; without the quotes, or a bare value with its blanks trimmed
  };
  explicit RawValueReader(std::string_view cp932Bytes) : data_(cp932Bytes) {}
  explicit RawValueReader(std::string&&) = delete;  // it looks into the bytes
  // Reads the file a line at a time as values are asked for: a value's bytes are then valid
  // until the next call, and every call may throw FileError.
  explicit RawValueReader(TextFileLines& file) : file_(&file) {}
  bool atEnd();
  // False at the end of the data.
  bool next(Value& value);
  // The next value as the last of its line (each line of a settings file, the word of a list
  // entry): a quoted text runs to the last double quote of the line, so a quote inside it is
  // kept; a bare value runs to the line end. The rest of the line is passed over.
  bool nextEndingLine(Value& value);
  // Where the next value starts in the bytes: a reader of the bytes from there reads on alike.
  std::size_t offset() const { return pos_; }

 private:
  bool read(Value& value, bool endsLine);
  std::string_view data_;
  std::size_t pos_ = 0;
  TextFileLines* file_ = nullptr;
};

// The values as UTF-8 texts.
class ValueReader {
 public:
  explicit ValueReader(std::string_view cp932Bytes) : raw_(cp932Bytes) {}
  // The reader looks into the bytes: a temporary would be gone before the first value.
  explicit ValueReader(std::string&&) = delete;
  bool atEnd() { return raw_.atEnd(); }
  // The next value as UTF-8 text (quotes removed; a bare value as written, blanks trimmed).
  // At the end it returns false and leaves value empty.
  bool next(std::string& value);
  std::size_t valuesRead() const { return count_; }

 private:
  RawValueReader raw_;
  std::size_t count_ = 0;
};

}  // namespace platform
