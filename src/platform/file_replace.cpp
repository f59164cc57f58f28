#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/fault_points.h"
#include "platform/held_writes.h"
#include "platform/files.h"

namespace platform {
namespace {

[[noreturn]] void fail(const std::string& action, const std::string& path, int err) {
  throw FileError(fileErrorNumber(err), action + " " + path + ": " + std::strerror(err), path);
}

// A new file renamed over target; FileError, target untouched, when that fails (kFileInUseNumber
// when another PC held target open all the while).
void commitRename(const std::string& path, const std::string& target) {
  const int err = detail::renameUnderHold(path, target);
  if (err == 0) return;
  if (detail::isInUseRefusal(err, true)) throw fileInUse(target);
  fail("Cannot rename", path, err);
}

}  // namespace

FileStamp fileStampOfStatus(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return {};
  return {true,
          static_cast<std::int64_t>(st.st_size),
          detail::nsOf(st.st_mtim),
          static_cast<std::uint64_t>(st.st_dev),
          static_cast<std::uint64_t>(st.st_ino),
          detail::nsOf(st.st_ctim),
          0};
}

FileStamp fileStamp(const std::string& path) {
  struct stat st {};
  if (detail::statusByName(path, st) != 0) return {};
  return fileStampOfStatus(st);
}

FileStamp fileStampAt(int folderFd, const std::string& name, const std::string& path) {
  struct stat st {};
  if (detail::statusByName(folderFd, name.c_str(), st, 0, path) != 0) return {};
  return fileStampOfStatus(st);
}

FileStamp fileStampOf(int fd, const std::string& openedAs, bool fromServer) {
  struct stat st {};
  if (detail::statusOf(fd, openedAs, st, fromServer) != 0) return {};
  return fileStampOfStatus(st);
}

FileStamp fileStampFromServer(const std::string& path) {
  const int fd = detail::openFile(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  const FileStamp stamp = fileStampOf(fd, path, true);
  detail::closeFile(fd);
  return stamp;
}

FileStamp settledStamp(const std::string& path) {
  // The time first: a stamp taken at the same moment as a change still counts as within its tick.
  const std::int64_t now = fileSystemNowNs(path);
  FileStamp stamp = fileStampFromServer(path);
  stamp.takenNs = now;
  return stamp;
}

bool FileStamp::settled() const {
  // A later change of the contents shows in the modification time; the change time adds what a
  // copy that puts times back cannot hide, but is also moved by a link made, so it is compared,
  // not waited for.
  return exists && takenNs != 0 && takenNs - modifiedNs >= kTickMarginNs;
}

bool unchangedSince(const FileStamp& then, const FileStamp& now) {
  return then.settled() && then == now;
}

void keepBackup(const std::string& path, const std::string& backupPath) {
  deleteFileIfThere(backupPath);
  detail::checkHeldWrite(backupPath);
  if (detail::linkPath(path.c_str(), backupPath.c_str(), false)) return;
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
  struct stat x {};
  struct stat y {};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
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
  commitRename(path, target);
}

StagedFile::StagedFile(std::string path) : path_(std::move(path)) {
  // A file or link left at the name is replaced, never written through: a link there could lead
  // to anyone's file.
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) fail("Cannot create", path_, errno);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0) fail("Cannot create", path_, errno);
  buffer_.reserve(kWriteBytes);
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_) ::unlink(path_.c_str());
}

void StagedFile::append(std::string_view bytes) {
  // A caller that writes in large blocks already is not copied once more.
  if (buffer_.empty() && bytes.size() >= kWriteBytes) {
    write(bytes);
    return;
  }
  buffer_.append(bytes);
  if (buffer_.size() >= kWriteBytes) flush();
}

void StagedFile::flush() {
  if (buffer_.empty()) return;
  write(buffer_);
  buffer_.clear();
}

void StagedFile::write(std::string_view bytes) {
  if (!detail::writeAll(fd_, bytes.data(), bytes.size(), -1)) fail("Cannot write", path_, errno);
}

void StagedFile::finish(bool durable) {
  if (fd_ < 0) return;
  flush();
  if (durable && !detail::syncFile(fd_)) fail("Cannot write", path_, errno);
  if (::close(std::exchange(fd_, -1)) != 0) fail("Cannot write", path_, errno);
}

void StagedFile::commitOver(const std::string& target) {
  finish();
  commitRename(path_, target);
  committed_ = true;
}

}  // namespace platform
