#pragma once
// Table-driven CP932 conversion for the whole-file walks and the big text files (ledger index,
// simple-history cache). The tables are filled once from platform::fromCp932 and toCp932 and a
// text they do not cover goes through those functions, so the results are always the same as
// theirs; only the cost of a conversion call per field is saved.
#include <string>
#include <string_view>

namespace store::fastCp932 {

// CP932 bytes -> UTF-8 into out (replaced), as platform::fromCp932.
void decode(std::string_view cp932, std::string& out);

// A record member cut at its first NUL and trimmed of blanks, still in CP932: the bytes of the
// text its readers take (NUL and blank are never the second byte of a CP932 character).
std::string_view cleanedBytes(std::string_view memberBytes);

// A record member as its readers take it (cut at the first NUL, blanks trimmed, UTF-8), into
// out: the same text as memberText.
void decodeMember(std::string_view memberBytes, std::string& out);

// Appends a text as one quoted value of the value format, as platform::ValueWriter::text writes
// it (a double quote becomes "＂", CR and LF a blank), in CP932.
void appendQuoted(std::string_view utf8, std::string& out);

// Reads the values of the value format one after the other without converting them, telling a
// quoted text from a bare value (a bare number code of an item list is written back bare). A
// line end counts as a separator; blanks before a value and after a bare one are dropped, as
// platform::ValueReader does.
class RawValueReader {
 public:
  struct Value {
    bool quoted = false;
    std::string_view bytes;  // CP932, without the quotes
  };
  explicit RawValueReader(std::string_view cp932) : data_(cp932) {}
  // False at the end of the data.
  bool next(Value& value);

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
};

}  // namespace store::fastCp932
