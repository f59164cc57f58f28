#pragma once
// A text file read a line at a time through a buffer of fixed size, so that a reader takes only
// the lines it needs and a damaged or huge file (a sparse file of many gigabytes, a line that
// never ends) costs no more memory than one long line.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

class TextFileLines {
 public:
  // The longest line a text file of the program may hold; far above any value it writes.
  static constexpr std::size_t kMaxLine = 64 * 1024;

  // FileError when the file cannot be opened or is not an ordinary file (a folder, a pipe or a
  // device, which could block or never end).
  explicit TextFileLines(const std::string& path);
  ~TextFileLines();
  TextFileLines(const TextFileLines&) = delete;
  TextFileLines& operator=(const TextFileLines&) = delete;

  // The next line with its line end (CR LF, a lone CR or a lone LF; none on a last line without
  // one), valid until the next call; false at the end of the file. FileError when the read fails
  // or the line is longer than kMaxLine.
  bool next(std::string_view& line);

 private:
  std::string path_;
  int fd_ = -1;
  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;  // what is held and not yet handed out
  bool endOfFile_ = false;
};

}  // namespace platform
