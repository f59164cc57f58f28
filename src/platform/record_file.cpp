#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/fault_points.h"
#include "platform/file_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/held_writes.h"

namespace platform {
namespace {

// Appenders lock one byte far beyond any record: the lock only orders appenders and never
// covers data, even where a network file system turns it into a mandatory byte-range lock.
constexpr off_t kAppendLockOffset = off_t{1} << 62;

// Whole-file walks read this much at a time: little enough that the block is still in the
// processor's cache when its records are visited, and that making it takes few page faults (a
// walk in parts makes one a part). Larger blocks made the walks slower, not faster.
constexpr std::size_t kBlockBytes = std::size_t{256} << 10;

[[noreturn]] void fail(const std::string& action, const std::string& path, int err) {
  int number = fileErrorNumber(err);
  if (err == ENOENT) {
    std::size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && !folderExists(path.substr(0, slash + 1))) number = 76;
  }
  throw FileError(number, action + " " + path + ": " + std::strerror(err), path);
}

// path opened as a record file (read and write, with flags): -1 when O_NOFOLLOW among flags met a
// link. A file there that refuses writing (a share that gives this PC read rights only) is opened
// for reading, readOnly then set. FileError when it cannot be opened or is a folder.
int openRecordDescriptor(const std::string& path, int flags, bool& onShare, bool& readOnly) {
  int fd = detail::openFile(AT_FDCWD, path.c_str(), O_RDWR | O_CLOEXEC | flags, 0666);
  readOnly = fd < 0 && refusedForWriting(errno);
  if (readOnly) {
    const int refused = errno;
    fd = detail::openFile(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC | (flags & ~O_CREAT));
    if (fd < 0 && errno == ENOENT) errno = refused;  // not there, and not to be made there
  }
  if (fd < 0 && errno == ELOOP && (flags & O_NOFOLLOW) != 0) return -1;
  if (fd < 0) fail("Cannot open", path, errno);
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    detail::closeFile(fd);
    fail("Cannot open", path, err);
  }
  onShare = onShareFileSystem(fd, st.st_dev);
  return fd;
}

}  // namespace

RecordFile::~RecordFile() {
  close();
}

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      released_(std::exchange(other.released_, false)),
      appendLocks_(std::exchange(other.appendLocks_, 0)),
      recordLength_(std::exchange(other.recordLength_, 0)),
      path_(std::move(other.path_)),
      within_(std::move(other.within_)),
      onShare_(std::exchange(other.onShare_, false)),
      readOnly_(std::exchange(other.readOnly_, false)),
      statusFromServer_(std::exchange(other.statusFromServer_, false)) {}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    released_ = std::exchange(other.released_, false);
    appendLocks_ = std::exchange(other.appendLocks_, 0);
    recordLength_ = std::exchange(other.recordLength_, 0);
    path_ = std::move(other.path_);
    within_ = std::move(other.within_);
    onShare_ = std::exchange(other.onShare_, false);
    readOnly_ = std::exchange(other.readOnly_, false);
    statusFromServer_ = std::exchange(other.statusFromServer_, false);
  }
  return *this;
}

void RecordFile::open(const std::string& path, std::size_t recordLength) {
  openAs(path, recordLength, O_CREAT);
}

bool RecordFile::openWithin(const std::string& path, std::size_t recordLength,
                            const std::vector<std::string>& folders) {
  return openWithin(path, recordLength, folders, O_CREAT);
}

bool RecordFile::openWithin(const std::string& path, std::size_t recordLength,
                            const std::vector<std::string>& folders, int flags) {
  if (openAs(path, recordLength, O_NOFOLLOW | flags)) {
    within_ = folders;
    return true;
  }
  if (!linkStaysInside(path, folders)) return false;
  openAs(path, recordLength, flags);
  within_ = folders;
  return true;
}

void RecordFile::reopen() {
  if (!isOpen()) throw FileError(52, "Record file not open");
  if (fd_ >= 0) detail::closeFile(std::exchange(fd_, -1));
  released_ = true;
  try {
    reattach();
  } catch (const FileError&) {
    close();
    throw;
  }
}

void RecordFile::release() {
  if (fd_ < 0 || appendLocks_ > 0) return;
  detail::closeFile(std::exchange(fd_, -1));
  released_ = true;
}

void RecordFile::reattach() const {
  // As it was opened: a link followed only where it stays in the folders it had to lead into.
  bool onShare = false, readOnly = false;
  int fd = openRecordDescriptor(path_, within_.empty() ? 0 : O_NOFOLLOW, onShare, readOnly);
  if (fd < 0) {
    if (!linkStaysInside(path_, within_)) throw FileError(75, "Link leads outside: " + path_);
    fd = openRecordDescriptor(path_, 0, onShare, readOnly);
  }
  fd_ = fd;
  onShare_ = onShare;
  readOnly_ = readOnly;
  released_ = false;
}

int RecordFile::descriptor() const {
  if (released_) reattach();
  if (fd_ < 0) throw FileError(52, "Record file not open");
  return fd_;
}

void RecordFile::forgetClientPages() const {
  if (!isOpen()) return;
  detail::forgetPages(descriptor(), onShare_);
  statusFromServer_ = onShare_;
}

bool RecordFile::openAs(const std::string& path, std::size_t recordLength, int flags) {
  close();
  if (recordLength == 0) throw FileError(52, "Record length 0 for " + path);
  bool onShare = false, readOnly = false;
  const int fd = openRecordDescriptor(path, flags, onShare, readOnly);
  if (fd < 0) return false;
  fd_ = fd;
  recordLength_ = recordLength;
  path_ = path;
  onShare_ = onShare;
  readOnly_ = readOnly;
  return true;
}

void RecordFile::close() {
  if (fd_ >= 0) detail::closeFile(fd_);
  fd_ = -1;
  released_ = false;
  recordLength_ = 0;
  path_.clear();
  within_.clear();
  onShare_ = false;
  readOnly_ = false;
  statusFromServer_ = false;
}

void RecordFile::refuseWhereReadOnly() const {
  if (readOnly_) throw FileError(70, "Cannot write " + path_ + ": opened for reading only");
}

bool RecordFile::isFileAtPath() const {
  if (!isOpen()) return false;
  const FileStamp held = stamp();
  return held.exists && held == fileStamp(path_);
}

FileStamp RecordFile::stamp() const {
  if (!isOpen()) return {};
  try {
    return fileStampOf(descriptor(), path_, statusFromServer_);
  } catch (const FileError&) {
    return {};  // released, and gone from its path since
  }
}

long long RecordFile::count() const {
  descriptor();
  struct stat st {};
  if (detail::statusOf(fd_, path_, st, statusFromServer_) != 0) fail("Cannot measure", path_, errno);
  // Whole records only: a rounded-up partial tail would be taken for a record, and the next
  // append would land one number too far, leaving the torn bytes in between.
  return static_cast<long long>(static_cast<unsigned long long>(st.st_size) / recordLength_);
}

void RecordFile::read(long long n, std::string& buffer) const {
  descriptor();
  if (n < 1) throw FileError(63, "Bad record number " + std::to_string(n) + " in " + path_);
  buffer.assign(recordLength_, '\0');
  const auto at = static_cast<off_t>((n - 1) * recordLength_);
  if (detail::readAt(fd_, path_, buffer.data(), recordLength_, at) < 0) fail("Cannot read", path_, errno);
}

void RecordFile::readRun(long long first, long long records, char* into) const {
  descriptor();
  if (first < 1) throw FileError(63, "Bad record number " + std::to_string(first) + " in " + path_);
  if (records < 1) return;
  const std::size_t bytes = static_cast<std::size_t>(records) * recordLength_;
  const ssize_t got =
      detail::readAt(fd_, path_, into, bytes, static_cast<off_t>((first - 1) * recordLength_));
  if (got < 0) fail("Cannot read", path_, errno);
  // A last record cut short at the end of the file, or records the file lost since it was
  // counted, read NUL-padded.
  std::memset(into + got, 0, bytes - static_cast<std::size_t>(got));
}

void RecordFile::write(long long n, std::string_view record) {
  descriptor();
  refuseWhereReadOnly();
  if (n < 1) throw FileError(63, "Bad record number " + std::to_string(n) + " in " + path_);
  std::string bytes(record.substr(0, recordLength_));
  bytes.resize(recordLength_, '\0');
  const off_t offset = static_cast<off_t>((n - 1) * recordLength_);
  struct stat st {};
  if (detail::statusOf(fd_, path_, st) != 0) fail("Cannot write", path_, errno);
  // What the write may overwrite, to put back when it fails midway (a full disk, a lost share).
  std::string old;
  if (st.st_size > offset) {
    old.resize(
        static_cast<std::size_t>(std::min<off_t>(st.st_size - offset, static_cast<off_t>(recordLength_))));
    const ssize_t got = detail::readAt(fd_, path_, old.data(), old.size(), offset);
    old.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  }
  // Its last step before the write, a clock read: a PC frozen holding the update lock past its
  // trust, which another PC may have taken over meanwhile, writes nothing.
  detail::checkHeldWrite(path_);
  if (detail::writeAll(fd_, bytes.data(), bytes.size(), offset)) {
    // A freeze between the check and the write may have let another PC in meanwhile: never silent.
    detail::checkAfterHeldWrite(path_, n);
    return;
  }
  const int err = errno;
  // The write may have landed though its answer was lost: where the hold was taken over meanwhile,
  // it is told as a write that may have gone over another PC's page, and nothing more is written
  // (a put-back or a cut would go over what that PC wrote since).
  detail::checkAfterHeldWrite(path_, n);
  if (!old.empty()) {
    // Best effort: the bytes go back where they were, which needs no new space.
    for (std::size_t done = 0; done < old.size();) {
      const ssize_t put =
          pwrite(fd_, old.data() + done, old.size() - done, offset + static_cast<off_t>(done));
      if (put <= 0 && errno != EINTR) break;
      if (put > 0) done += static_cast<std::size_t>(put);
    }
  }
  while (ftruncate(fd_, st.st_size) != 0 && errno == EINTR) {
  }
  fail("Cannot write", path_, err);
}

long long RecordFile::append(std::string_view record) {
  long long n = 0;
  // At the whole-record boundary: a partial tail is overwritten, never counted.
  whileAppendsWait([&] {
    n = count() + 1;
    write(n, record);
  });
  return n;
}

void RecordFile::whileAppendsWait(const std::function<void()>& work) {
  const int fd = descriptor();
  refuseWhereReadOnly();
  ByteLock lock(fd, kAppendLockOffset, path_);
  // The lock belongs to the descriptor: it stays until the work is done.
  struct Held {
    int& locks;
    explicit Held(int& l) : locks(++l) {}
    ~Held() { --locks; }
  } held(appendLocks_);
  work();
}

void RecordFile::forEach(long long first, long long last,
                         const std::function<bool(long long, std::string_view)>& visit) const {
  descriptor();
  first = std::max(first, 1LL);
  last = std::min(last, count());
  if (first > last) return;
  const long long perBlock = std::max<long long>(1, static_cast<long long>(kBlockBytes / recordLength_));
  // Read straight into the block; only what the file does not hold is cleared.
  const auto block = std::make_unique_for_overwrite<char[]>(
      static_cast<std::size_t>(std::min(perBlock, last - first + 1)) * recordLength_);
  visitBlocks(first, last, perBlock, block.get(), visit);
}

void RecordFile::forEach(long long first, long long last, long long recordsPerBlock, std::vector<char>& block,
                         const std::function<bool(long long, std::string_view)>& visit) const {
  descriptor();
  first = std::max(first, 1LL);
  last = std::min(last, count());
  if (first > last) return;
  const long long perBlock = std::max(1LL, recordsPerBlock);
  const std::size_t bytes = static_cast<std::size_t>(std::min(perBlock, last - first + 1)) * recordLength_;
  if (block.size() < bytes) block.resize(bytes);
  visitBlocks(first, last, perBlock, block.data(), visit);
}

void RecordFile::visitBlocks(long long first, long long last, long long perBlock, char* block,
                             const std::function<bool(long long, std::string_view)>& visit) const {
  for (long long start = first; start <= last; start += perBlock) {
    const long long records = std::min(perBlock, last - start + 1);
    readRun(start, records, block);
    for (long long i = 0; i < records; ++i) {
      std::string_view one(block + static_cast<std::size_t>(i) * recordLength_, recordLength_);
      if (!visit(start + i, one)) return;
    }
  }
}

}  // namespace platform
