#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/fault_points.h"
#include "platform/files.h"

namespace platform {
namespace {

constexpr std::int64_t kNsPerSecond = 1000000000;
constexpr std::size_t kFlushBytes = std::size_t{4} << 20;
// Blocks from this size on are written as they come.
constexpr std::size_t kDirectBytes = std::size_t{512} << 10;

[[noreturn]] void fail(const std::string& action, const std::string& path, int err) {
  throw FileError(fileErrorNumber(err), action + " " + path + ": " + std::strerror(err));
}

FileStamp stampOf(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return {};
  return {true,
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec,
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino),
          0};
}

}  // namespace

FileStamp fileStamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return stampOf(st);
}

FileStamp fileStampOf(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return {};
  return stampOf(st);
}

FileStamp settledStamp(const std::string& path) {
  // The time first: a stamp taken at the same moment as a change still counts as within its tick.
  const std::int64_t now = fileSystemNowNs(path);
  FileStamp stamp = fileStamp(path);
  stamp.takenNs = now;
  return stamp;
}

bool FileStamp::settled() const {
  return exists && takenNs != 0 && takenNs - modifiedNs >= kTickMarginNs;
}

bool unchangedSince(const FileStamp& then, const FileStamp& now) {
  return then.settled() && then == now;
}

void keepBackup(const std::string& path, const std::string& backupPath) {
  if (::unlink(backupPath.c_str()) != 0 && errno != ENOENT) fail("Cannot replace", backupPath, errno);
  if (::link(path.c_str(), backupPath.c_str()) == 0) return;
  // Some shares have no hard links: the backup is then a copy.
  copyFile(path, backupPath);
}

ClosedAside::ClosedAside(int fd) : fd_(fd) {
  if (fd_ < 0) return;
  try {
    closer_ = std::thread([fd] { ::close(fd); });
    fd_ = -1;
  } catch (const std::system_error&) {
    // Without a thread the destructor closes it.
  }
}

ClosedAside::~ClosedAside() {
  if (closer_.joinable()) closer_.join();
  if (fd_ >= 0) ::close(fd_);
}

FreedAside::FreedAside(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::unlink(path.c_str()) != 0) {
    ::close(fd);
    return;
  }
  closing_.emplace(fd);
}

bool sameFile(const std::string& a, const std::string& b) {
  const FileStamp x = fileStamp(a), y = fileStamp(b);
  return x.exists && y.exists && x.device == y.device && x.inode == y.inode;
}

bool separateBackup(const std::string& path, const std::string& backupPath) {
  if (!sameFile(path, backupPath)) return false;
  copyFile(path, backupPath);  // a new file renamed over the name: the link goes
  return true;
}

void promoteFile(const std::string& path, std::int64_t length, const std::string& target) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) fail("Cannot open", path, errno);
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : 0;
  if (err == 0 && st.st_size != length && ftruncate(fd, static_cast<off_t>(length)) != 0) err = errno;
  if (err == 0 && !detail::syncFile(fd)) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err != 0) fail("Cannot write", path, err);
  if (!detail::renamePath(path.c_str(), target.c_str())) fail("Cannot rename", path, errno);
}

// Sends a file's blocks on to the disk as they are written and flushes the disk again and again
// meanwhile, each flush taking what was written before it, on two threads of its own, off the
// writer's: a virtual machine's disk makes a flush wait for all the data not yet flushed, so the
// flush that ends the writing then waits for the last blocks only.
class StagedFile::FlushesAside {
 public:
  explicit FlushesAside(int fd) : fd_(fd) {
    sender_ = std::thread([this] { sendOn(); });
    try {
      flusher_ = std::thread([this] { flushAgain(); });
    } catch (...) {
      // A thread left running would end the program as the other is destroyed.
      stop();
      throw;
    }
  }
  ~FlushesAside() { stop(); }
  FlushesAside(const FlushesAside&) = delete;
  FlushesAside& operator=(const FlushesAside&) = delete;

  // The file holds this many bytes written.
  void wrote(std::int64_t written) {
    {
      std::lock_guard lock(mutex_);
      written_ = written;
    }
    changed_.notify_all();
  }
  // Ends the flushes (waiting for one under way); the error of the first that failed, else 0.
  int stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    if (sender_.joinable()) sender_.join();
    if (flusher_.joinable()) flusher_.join();
    return error_;
  }

 private:
  // Calls step(from, to) without the lock for each stretch of bytes written since the last call,
  // until stopped; step returns an error number or 0, the first error being kept.
  template <typename Step>
  void onEachWrite(Step step) {
    std::unique_lock lock(mutex_);
    for (std::int64_t done = 0;;) {
      changed_.wait(lock, [&] { return stopping_ || written_ != done; });
      if (stopping_) return;
      const std::int64_t upTo = written_;
      lock.unlock();
      const int err = step(done, upTo);
      lock.lock();
      if (err != 0 && error_ == 0) error_ = err;
      done = upTo;
    }
  }
  void sendOn() {
    // Only a start of the writing: its errors, if any, are those the flushes report.
    onEachWrite([&](std::int64_t from, std::int64_t to) {
      ::sync_file_range(fd_, static_cast<off_t>(from), static_cast<off_t>(to - from), SYNC_FILE_RANGE_WRITE);
      return 0;
    });
  }
  void flushAgain() {
    onEachWrite([&](std::int64_t, std::int64_t) { return ::fdatasync(fd_) == 0 ? 0 : errno; });
  }

  const int fd_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::int64_t written_ = 0;
  bool stopping_ = false;
  int error_ = 0;
  std::thread sender_, flusher_;
};

StagedFile::StagedFile(std::string path, bool writeBackEarly)
    : path_(std::move(path)), writeBackEarly_(writeBackEarly) {
  // A file or link left at the name is replaced, never written through: a link there could lead
  // to anyone's file.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) fail("Cannot create", path_, errno);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) fail("Cannot create", path_, errno);
  buffer_.reserve(kFlushBytes);
  if (writeBackEarly_) try {
      flushesAside_ = std::make_unique<FlushesAside>(fd_);
    } catch (const std::system_error&) {
      // Without a thread the flush at finish does it all.
    }
}

StagedFile::~StagedFile() {
  flushesAside_.reset();
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(path_.c_str());
}

void StagedFile::stopFlushesAside() {
  if (!flushesAside_) return;
  const int err = flushesAside_->stop();
  flushesAside_.reset();
  if (err != 0) fail("Cannot write", path_, err);
}

void StagedFile::append(std::string_view bytes) {
  // A caller that writes in large blocks already is not copied once more.
  if (buffer_.empty() && bytes.size() >= kDirectBytes) {
    if (!detail::writeAll(fd_, bytes.data(), bytes.size(), -1)) fail("Cannot write", path_, errno);
    wrote(bytes.size());
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kFlushBytes) flush();
}

void StagedFile::flush() {
  if (buffer_.empty()) return;
  if (!detail::writeAll(fd_, buffer_.data(), buffer_.size(), -1)) fail("Cannot write", path_, errno);
  wrote(buffer_.size());
  buffer_.clear();
}

void StagedFile::wrote(std::size_t bytes) {
  written_ += static_cast<std::int64_t>(bytes);
  // The flushes beside the writing send the blocks on themselves, off the writer's thread.
  if (flushesAside_)
    flushesAside_->wrote(written_);
  else if (writeBackEarly_)
    // Only a start of the writing: its errors, if any, are those the flush at finish reports.
    ::sync_file_range(fd_, static_cast<off_t>(written_) - static_cast<off_t>(bytes),
                      static_cast<off_t>(bytes), SYNC_FILE_RANGE_WRITE);
}

void StagedFile::finish(bool durable) {
  if (fd_ < 0) return;
  flush();
  stopFlushesAside();
  if (durable && !detail::syncFile(fd_)) fail("Cannot write", path_, errno);
  if (::close(std::exchange(fd_, -1)) != 0) fail("Cannot write", path_, errno);
}

void StagedFile::commitOver(const std::string& target) {
  finish();
  if (!detail::renamePath(path_.c_str(), target.c_str())) fail("Cannot rename", path_, errno);
  committed_ = true;
}

}  // namespace platform
