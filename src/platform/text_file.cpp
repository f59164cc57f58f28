#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/fault_points.h"
#include "platform/files.h"

namespace platform {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

[[noreturn]] void fail(const std::string& path, int err) {
  int number = fileErrorNumber(err);
  const std::size_t slash = path.find_last_of('/');
  if (err == ENOENT && !folderExists(slash == std::string::npos ? "./" : path.substr(0, slash + 1)))
    number = 76;
  throw FileError(number, "Cannot read " + path + ": " + std::strerror(err), path);
}

}  // namespace

TextFileLines::TextFileLines(const std::string& path, bool sizeFromServer) : path_(path) {
  open(AT_FDCWD, path, sizeFromServer);
}

TextFileLines::TextFileLines(const HeldFolder& folder, const std::string& name, bool sizeFromServer)
    : path_(folder.path() + name) {
  open(folder.fd(), folder.at(name), sizeFromServer);
}

void TextFileLines::open(int folderFd, const std::string& name, bool sizeFromServer) {
  // Not blocking, so that opening a pipe nobody writes to returns at once and is refused below.
  fd_ = detail::openFile(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd_ < 0) fail(path_, errno);
  struct stat st {};
  const int err = detail::statusOf(fd_, path_, st, sizeFromServer) != 0 ? errno
                  : S_ISDIR(st.st_mode)                 ? EISDIR
                  : S_ISREG(st.st_mode)                 ? 0
                                                        : EINVAL;
  if (err != 0) {
    ::close(fd_);
    fd_ = -1;
    fail(path_, err);
  }
  stamp_ = fileStampOfStatus(st);
  unread_ = static_cast<std::size_t>(st.st_size);
  buffer_.resize(kMaxLine + kBlock + 1);
}

TextFileLines::~TextFileLines() {
  ::close(fd_);
}

bool TextFileLines::next(std::string_view& line) {
  std::size_t scan = begin_;
  for (;;) {
    for (; scan < end_; ++scan) {
      const char c = buffer_[scan];
      if (c != '\r' && c != '\n') continue;
      if (c == '\r' && scan + 1 == end_ && !endOfFile_) break;  // its LF may be in the next block
      if (scan - begin_ > kMaxLine) fail(path_, EFBIG);
      std::size_t stop = scan + 1;
      if (c == '\r' && stop < end_ && buffer_[stop] == '\n') ++stop;
      line = std::string_view(buffer_).substr(begin_, stop - begin_);
      begin_ = stop;
      return true;
    }
    if (endOfFile_) {
      if (begin_ == end_) return false;
      if (end_ - begin_ > kMaxLine) fail(path_, EFBIG);
      line = std::string_view(buffer_).substr(begin_, end_ - begin_);
      begin_ = end_;
      return true;
    }
    if (scan - begin_ > kMaxLine) fail(path_, EFBIG);
    // Keep the unfinished line at the front and read the next block behind it.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    scan -= begin_;
    begin_ = 0;
    // Read to the size the open's status gave, no further; a read that stops short (the file
    // shrank meanwhile) was the end.
    const std::size_t asked = std::min(buffer_.size() - end_, unread_);
    const std::size_t n = asked == 0 ? 0 : detail::readUpTo(fd_, path_, buffer_.data() + end_, asked);
    if (n < asked) endedShort_ = true;
    unread_ = n < asked ? 0 : unread_ - n;
    if (unread_ == 0) endOfFile_ = true;
    end_ += n;
  }
}

}  // namespace platform
