#pragma once
// A text file read a line at a time through a buffer of fixed size, so that a reader takes only
// the lines it needs and a damaged or huge file (a sparse file of many gigabytes, a line that
// never ends) costs no more memory than one long line.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/file_replace.h"

namespace platform {

class HeldFolder;

class TextFileLines {
 public:
  // The longest line a text file of the program may hold; far above any value it writes.
  static constexpr std::size_t kMaxLine = 64 * 1024;

  // FileError when the file cannot be opened or is not an ordinary file (a folder, a pipe or a
  // device, which could block or never end). sizeFromServer: the file's size is asked of the
  // server, not taken from the status a share's client keeps, which may be that of the file another
  // PC's new one replaced (sshfs kept it about half a second, and read no further than it).
  explicit TextFileLines(const std::string& path, bool sizeFromServer = false);
  // The file called name in a folder held open.
  TextFileLines(const HeldFolder& folder, const std::string& name, bool sizeFromServer = false);
  ~TextFileLines();
  TextFileLines(const TextFileLines&) = delete;
  TextFileLines& operator=(const TextFileLines&) = delete;

  // The next line with its line end (CR LF, a lone CR or a lone LF; none on a last line without
  // one), valid until the next call; false at the end of the file. FileError when the read fails
  // or the line is longer than kMaxLine.
  bool next(std::string_view& line);

  // The stamp of the file read, as it was when opened (not settled).
  const FileStamp& stamp() const { return stamp_; }
  // Whether a read ended short of the size the open's status gave: the file was cut short meanwhile,
  // or the share's client read no further than an older size it kept.
  bool endedShort() const { return endedShort_; }

 private:
  void open(int folderFd, const std::string& name, bool sizeFromServer);

  std::string path_;
  int fd_ = -1;
  FileStamp stamp_;
  // The file is read up to the size it had when opened, which spares a share the request that
  // would only find its end; a file this program writes is renamed in whole, never grown in place.
  std::size_t unread_ = 0;
  std::string buffer_;
  std::size_t begin_ = 0, end_ = 0;  // what is held and not yet handed out
  bool endOfFile_ = false;
  bool endedShort_ = false;
};

}  // namespace platform
