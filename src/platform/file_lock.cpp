#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "platform/files.h"

namespace platform {
namespace {

[[noreturn]] void failToLock(const std::string& path, int err) {
  int number = fileErrorNumber(err);
  const std::size_t slash = path.find_last_of('/');
  if (err == ENOENT && slash != std::string::npos && !folderExists(path.substr(0, slash + 1))) number = 76;
  throw FileError(number, "Cannot lock " + path + ": " + std::strerror(err));
}

struct flock byteRequest(short type, off_t offset) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = offset;
  lock.l_len = 1;
  return lock;
}

// The update locks this thread holds, by lock file.
struct Held {
  int fd = -1;
  int depth = 0;
  std::unique_ptr<ByteLock> lock;
};
thread_local std::map<std::string, Held> held;

}  // namespace

ByteLock::ByteLock(int fd, off_t offset, const std::string& path) : fd_(fd), offset_(offset) {
  struct flock lock = byteRequest(F_WRLCK, offset_);
  while (fcntl(fd_, F_OFD_SETLKW, &lock) != 0) {
    if (errno != EINTR) failToLock(path, errno);
  }
}

ByteLock::~ByteLock() {
  struct flock lock = byteRequest(F_UNLCK, offset_);
  fcntl(fd_, F_OFD_SETLK, &lock);
}

HeldByte::HeldByte(const std::string& lockFilePath, off_t offset) {
  fd_ = ::open(lockFilePath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0) failToLock(lockFilePath, errno);
  struct flock lock = byteRequest(F_WRLCK, offset);
  int rc;
  do rc = fcntl(fd_, F_OFD_SETLK, &lock);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    taken_ = true;
    return;
  }
  const int err = errno;
  if (err == EAGAIN || err == EACCES) return;  // held elsewhere
  ::close(fd_);
  fd_ = -1;
  failToLock(lockFilePath, err);
}

HeldByte::~HeldByte() {
  if (fd_ >= 0) ::close(fd_);  // closing the description releases its lock
}

UpdateLock::UpdateLock(const std::string& lockFilePath) : path_(lockFilePath) {
  auto it = held.find(path_);
  if (it != held.end()) {
    ++it->second.depth;
    return;
  }
  const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) failToLock(path_, errno);
  Held h;
  h.fd = fd;
  h.depth = 1;
  try {
    h.lock = std::make_unique<ByteLock>(fd, 0, path_);
  } catch (...) {
    ::close(fd);
    throw;
  }
  held.emplace(path_, std::move(h));
}

UpdateLock::~UpdateLock() {
  auto it = held.find(path_);
  if (it == held.end() || --it->second.depth > 0) return;
  it->second.lock.reset();
  ::close(it->second.fd);
  held.erase(it);
}

}  // namespace platform
