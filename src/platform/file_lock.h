#pragma once
// Exclusive operating-system locks shared by every process of this program, on the PC and on the
// others reaching the same folder. They belong to an open file, not to the process, so two opens
// in one process exclude each other as well, and they vanish when the process ends, however it
// ends: a PC that crashes never leaves the others waiting.
#include <sys/types.h>

#include <string>

namespace platform {

// Holds one byte of an open file locked for as long as it lives, waiting for other holders.
// FileError when the lock cannot be taken.
class ByteLock {
 public:
  ByteLock(int fd, off_t offset, const std::string& path);
  ~ByteLock();
  ByteLock(const ByteLock&) = delete;
  ByteLock& operator=(const ByteLock&) = delete;

 private:
  int fd_;
  off_t offset_;
};

// Holds one byte of a lock file for as long as it lives, taken without waiting: taken() is false
// when another holder (another PC's panel) has it. FileError when the file cannot be opened.
class HeldByte {
 public:
  HeldByte(const std::string& lockFilePath, off_t offset);
  ~HeldByte();
  HeldByte(const HeldByte&) = delete;
  HeldByte& operator=(const HeldByte&) = delete;
  bool taken() const { return taken_; }

 private:
  int fd_ = -1;
  bool taken_ = false;
};

// Serializes a read-change-replace of files that several PCs share: holds the lock file at
// lockFilePath (made when missing) for as long as it lives. In one thread the locks of the same
// lock file nest (the inner one shares the outer), so an update may run another update inside
// it. FileError when the lock file cannot be opened or locked.
class UpdateLock {
 public:
  explicit UpdateLock(const std::string& lockFilePath);
  ~UpdateLock();
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;

 private:
  std::string path_;
};

}  // namespace platform
