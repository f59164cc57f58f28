#include "platform/fault_points.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>

#include "platform/files.h"

namespace platform {

namespace {
// Set by a test program before main, before any thread starts, never by a program run, which then
// pays one test of it a request.
bool hooksSet = false;
bool hooked() {
  return hooksSet;
}

struct Fault {
  int countdown = 0;  // 0: none planned
  int errnoValue = 0;
};
thread_local Fault faults[6];
// Like the faults, a seam of the thread that plans it: the clock is read where a window acts.
thread_local std::int64_t clockShiftNs = 0;
// Set by a test between its steps, while no other thread of the program runs: the threads that
// read them start after, so plain values serve.
bool filesNumberedByName = false;
bool changeTimesHidden = false;
bool answersByName = false;
bool pagesKept = false;
bool statusKept = false;
testing::OldSizeReads oldSizeReads = testing::OldSizeReads::None;
std::int64_t timeTickNs = 0;
std::size_t readPieceBytes = 0;
bool sharingRules = false;
int retryInUseMs = -1;
thread_local std::uint64_t mountNumber = 0;
// The counts, the whole process's: a walk or a load reads on threads of its own. Tests only.
std::mutex countsMutex;
std::uint64_t recordBytes = 0;
testing::FileRequests requestsMade;

bool injected(testing::FaultOp op) {
  Fault& f = faults[static_cast<int>(op)];
  if (f.countdown == 0 || --f.countdown > 0) return false;
  errno = f.errnoValue;
  return true;
}

constexpr std::int64_t kNsPerSecond = 1'000'000'000;

// Counts a request for testing::fileRequests.
enum class FileRequest { Open, Read, Status, Listing };
void countRequest(FileRequest kind) {
  if (!hooked()) return;
  const std::lock_guard hold(countsMutex);
  ++(kind == FileRequest::Open     ? requestsMade.opens
     : kind == FileRequest::Read   ? requestsMade.reads
     : kind == FileRequest::Status ? requestsMade.statuses
                                   : requestsMade.listings);
}
std::int64_t keptToTick(std::int64_t ns) {
  return timeTickNs > 0 ? ns / timeTickNs * timeTickNs : ns;
}

// A status as the share a test plays reports it.
void asPlayed(struct stat& st, const std::string& name) {
  const std::int64_t modified = keptToTick(detail::nsOf(st.st_mtim));
  st.st_mtim = {static_cast<time_t>(modified / kNsPerSecond), static_cast<long>(modified % kNsPerSecond)};
  if (changeTimesHidden) st.st_ctim = {};
  st.st_ino = (filesNumberedByName ? std::hash<std::string>{}(name) | 1 : st.st_ino) + mountNumber;
  st.st_dev += mountNumber;
}

// True (errno ESTALE) when a share that numbers files by name would refuse the descriptor fd
// opened by name: another file has been renamed in under the name since.
bool staleOnShare(int fd, const std::string& name) {
  if (!filesNumberedByName) return false;
  struct stat held {};
  struct stat named {};
  if (::fstat(fd, &held) != 0 || ::stat(name.c_str(), &named) != 0) return false;
  if (held.st_dev == named.st_dev && held.st_ino == named.st_ino) return false;
  errno = ESTALE;
  return true;
}

// The client's pages, by mount and file: each page as first read, and the size and modification
// time the client last saw, which an open compares.
constexpr off_t kClientPage = 4096;
struct KeptFile {
  std::map<off_t, std::string> pages;
  off_t size = 0;
  std::int64_t modifiedNs = 0;
};
std::mutex keptMutex;
std::map<std::tuple<std::uint64_t, dev_t, ino_t>, KeptFile> keptFiles;

std::tuple<std::uint64_t, dev_t, ino_t> keptKey(const struct stat& st) {
  return {mountNumber, st.st_dev, st.st_ino};
}

// Reads as pread would, through the pages this mount's client kept of the file open as fd.
ssize_t readThroughClient(int fd, char* data, std::size_t size, off_t offset) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return -1;
  const std::lock_guard<std::mutex> hold(keptMutex);
  KeptFile& kept = keptFiles[keptKey(st)];
  std::size_t done = 0;
  while (done < size) {
    const off_t at = offset + static_cast<off_t>(done);
    const off_t page = at / kClientPage * kClientPage;
    auto it = kept.pages.find(page);
    if (it == kept.pages.end()) {
      std::string bytes(static_cast<std::size_t>(kClientPage), '\0');
      const ssize_t got = ::pread(fd, bytes.data(), bytes.size(), page);
      if (got < 0) return -1;
      bytes.resize(static_cast<std::size_t>(got));
      it = kept.pages.emplace(page, std::move(bytes)).first;
    }
    const auto within = static_cast<std::size_t>(at - page);
    if (within >= it->second.size()) break;  // the end of the file as the client saw it
    const std::size_t n = std::min(size - done, it->second.size() - within);
    std::memcpy(data + done, it->second.data() + within, n);
    done += n;
    if (it->second.size() < static_cast<std::size_t>(kClientPage)) break;
  }
  return static_cast<ssize_t>(done);
}

// The status each mount's client keeps of each file by its path, as the server last told it, and
// the size of the first it kept (OldSizeReads::PastTheAsk).
std::map<std::pair<std::uint64_t, std::string>, struct stat> keptStatuses;
std::map<std::pair<std::uint64_t, std::string>, off_t> firstKeptSizes;
// A read planned to fail: of the file at this path, after this many more reads of it.
std::mutex plannedReadMutex;
std::string plannedReadPath;
int plannedReadCountdown = 0;
int plannedReadErrno = 0;

// st, the server's status of the regular file at path now, as this mount's client answers it: the
// status it keeps, else st, kept from now on.
void answeredAsKept(const std::string& path, struct stat& st) {
  if (!statusKept || !S_ISREG(st.st_mode)) return;
  const std::lock_guard<std::mutex> hold(keptMutex);
  const auto [it, fresh] = keptStatuses.try_emplace({mountNumber, path}, st);
  if (!fresh) st = it->second;
  firstKeptSizes.try_emplace({mountNumber, path}, it->second.st_size);
}

// The client keeps st, the status the server told it now of the file at path.
void keptAnew(const std::string& path, const struct stat& st) {
  if (!statusKept) return;
  const std::lock_guard<std::mutex> hold(keptMutex);
  keptStatuses[{mountNumber, path}] = st;
  firstKeptSizes.try_emplace({mountNumber, path}, st.st_size);
}

// This mount's client keeps no status of the file at path (it renamed or removed it), or of the
// file open as fd (it wrote it).
void statusForgotten(const std::string& path) {
  if (!statusKept) return;
  const std::lock_guard<std::mutex> hold(keptMutex);
  keptStatuses.erase({mountNumber, path});
  firstKeptSizes.erase({mountNumber, path});
}
void statusForgotten(int fd) {
  struct stat st {};
  if (!statusKept || ::fstat(fd, &st) != 0) return;
  const std::lock_guard<std::mutex> hold(keptMutex);
  std::erase_if(keptStatuses, [&](const auto& kept) {
    const bool written =
        kept.first.first == mountNumber && kept.second.st_dev == st.st_dev && kept.second.st_ino == st.st_ino;
    if (written) firstKeptSizes.erase(kept.first);
    return written;
  });
}

// The client sees the file's size and time now: its pages go when always (this mount wrote it,
// or the server's bytes were asked for) or when either changed (an open, where the client compares
// the status it keeps of path, when it keeps one).
void clientSees(int fd, bool always, const char* path = nullptr) {
  struct stat st {};
  if (!pagesKept || ::fstat(fd, &st) != 0) return;
  if (path && !always) answeredAsKept(path, st);
  const std::lock_guard<std::mutex> hold(keptMutex);
  KeptFile& kept = keptFiles[keptKey(st)];
  const std::int64_t modifiedNs = keptToTick(detail::nsOf(st.st_mtim));
  if (always || kept.size != st.st_size || kept.modifiedNs != modifiedNs) kept.pages.clear();
  kept.size = st.st_size;
  kept.modifiedNs = modifiedNs;
}

// The files each descriptor opened for writing holds open, and under which mount, for a share
// with Windows' sharing rules.
struct HeldOpen {
  std::uint64_t mount;
  dev_t device;
  ino_t inode;
};
std::mutex heldOpenMutex;
std::map<int, HeldOpen> heldOpen;
long refusals = 0;

void noteOpen(int fd, int flags) {
  struct stat st {};
  if (!sharingRules || (flags & O_ACCMODE) == O_RDONLY || ::fstat(fd, &st) != 0) return;
  const std::lock_guard hold(heldOpenMutex);
  heldOpen[fd] = {mountNumber, st.st_dev, st.st_ino};
}

// True, with errno err, when another mount holds the file at path open for writing: such a share
// refuses to replace it, move it away or remove it.
bool heldElsewhere(const char* path, int err) {
  struct stat st {};
  if (!sharingRules || ::stat(path, &st) != 0) return false;
  const std::lock_guard hold(heldOpenMutex);
  for (auto it = heldOpen.begin(); it != heldOpen.end();) {
    struct stat now {};
    // A descriptor closed past the seam (or its number taken since by another file) holds nothing.
    if (::fstat(it->first, &now) != 0 || now.st_dev != it->second.device || now.st_ino != it->second.inode) {
      it = heldOpen.erase(it);
      continue;
    }
    if (it->second.mount != mountNumber && now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
      ++refusals;
      errno = err;
      return true;
    }
    ++it;
  }
  return false;
}

ssize_t readWhole(int fd, char* data, std::size_t size, off_t offset) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pread(fd, data + done, size - done, offset + static_cast<off_t>(done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool writeWhole(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = offset >= 0 ? ::pwrite(fd, data, size, offset) : ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    if (offset >= 0) offset += n;
  }
  return true;
}

bool plannedWrite(int fd, const char* data, std::size_t size, off_t offset) {
  if (injected(testing::FaultOp::Write)) return false;
  if (injected(testing::FaultOp::ShortWrite)) {
    const int err = errno;
    const std::size_t half = size / 2;
    if (half > 0 && (offset >= 0 ? ::pwrite(fd, data, half, offset) : ::write(fd, data, half)) < 0)
      return false;
    errno = err;
    return false;
  }
  return writeWhole(fd, data, size, offset);
}
}  // namespace

namespace testing {
void hookFileRequests(bool on) {
  hooksSet = on;
}
void failNth(FaultOp op, int nth, int errnoValue) {
  faults[static_cast<int>(op)] = Fault{nth, errnoValue};
}
void clearFaults() {
  for (auto& f : faults) f = Fault{};
  failNthReadOf({}, 0, 0);
}
void shiftFileSystemClock(std::int64_t ns) {
  clockShiftNs = ns;
}
void numberFilesByName(bool on) {
  filesNumberedByName = on;
}
void hideChangeTimes(bool on) {
  changeTimesHidden = on;
}
void playMount(std::uint64_t n) {
  mountNumber = n;
}
void answerStatusByName(bool on) {
  answersByName = on;
}
void keepClientPages(bool on) {
  pagesKept = on;
}
void keepClientStatus(bool on) {
  statusKept = on;
  const std::lock_guard<std::mutex> hold(keptMutex);
  keptStatuses.clear();
  firstKeptSizes.clear();
}
void readToKeptSizes(OldSizeReads how) {
  oldSizeReads = how;
}
int failNthReadOf(const std::string& path, int nth, int errnoValue) {
  const std::lock_guard<std::mutex> hold(plannedReadMutex);
  plannedReadPath = path;
  plannedReadErrno = errnoValue;
  return std::exchange(plannedReadCountdown, nth);
}
void keepTimesToTicks(std::int64_t tickNs) {
  timeTickNs = tickNs;
}
void setReadPiece(std::size_t bytes) {
  readPieceBytes = bytes;
}
void refuseWhileOpenElsewhere(bool on) {
  sharingRules = on;
  if (on) return;
  const std::lock_guard hold(heldOpenMutex);
  heldOpen.clear();
}
long refusedWhileOpenElsewhere() {
  const std::lock_guard hold(heldOpenMutex);
  return refusals;
}
void setInUseRetryMs(int ms) {
  retryInUseMs = ms;
}
std::uint64_t recordBytesRead() {
  const std::lock_guard hold(countsMutex);
  return recordBytes;
}
FileRequests fileRequests() {
  const std::lock_guard hold(countsMutex);
  return requestsMade;
}
}  // namespace testing

namespace detail {

std::size_t readPieceForTests() {
  return hooked() ? readPieceBytes : 0;
}

std::int64_t nsOf(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

DIR* openFolder(const char* path) {
  countRequest(FileRequest::Listing);
  return ::opendir(path);
}

int openFile(int folderFd, const char* name, int flags, mode_t mode) {
  if (!hooked()) return ::openat(folderFd, name, flags, mode);
  countRequest(FileRequest::Open);
  const int fd = ::openat(folderFd, name, flags, mode);
  if (fd >= 0) {
    clientSees(fd, false, folderFd == AT_FDCWD ? name : nullptr);
    noteOpen(fd, flags);
  }
  return fd;
}

void closeFile(int fd) {
  if (hooked() && sharingRules) {
    const std::lock_guard hold(heldOpenMutex);
    heldOpen.erase(fd);
  }
  ::close(fd);
}

ssize_t readNext(int fd, char* data, std::size_t size, off_t offset) {
  if (hooked()) {
    if (injected(testing::FaultOp::Read)) return -1;
    countRequest(FileRequest::Read);
  }
  ssize_t n = 0;
  do n = offset < 0 ? ::read(fd, data, size) : ::pread(fd, data, size, offset);
  while (n < 0 && errno == EINTR);
  if (n > 0 && hooked()) {
    const std::lock_guard hold(countsMutex);
    requestsMade.bytes += n;
  }
  return n;
}

ssize_t readAt(int fd, const std::string& name, char* data, std::size_t size, off_t offset) {
  if (!hooked()) return readWhole(fd, data, size, offset);
  if (injected(testing::FaultOp::Read) || staleOnShare(fd, name)) return -1;
  const ssize_t got =
      pagesKept ? readThroughClient(fd, data, size, offset) : readWhole(fd, data, size, offset);
  if (got > 0) {
    const std::lock_guard hold(countsMutex);
    recordBytes += static_cast<std::uint64_t>(got);
    requestsMade.bytes += got;
  }
  return got;
}

ssize_t readableOf(int fd, const std::string& path, std::size_t length, off_t offset) {
  const auto asked = static_cast<ssize_t>(length);
  if (!hooked()) return asked;
  {
    const std::lock_guard<std::mutex> hold(plannedReadMutex);
    if (plannedReadCountdown > 0 && path == plannedReadPath && --plannedReadCountdown == 0) {
      errno = plannedReadErrno;
      return -1;
    }
  }
  if (!statusKept || oldSizeReads == testing::OldSizeReads::None) return asked;
  off_t size = 0;
  {
    const std::lock_guard<std::mutex> hold(keptMutex);
    if (oldSizeReads == testing::OldSizeReads::PastTheAsk) {
      const auto it = firstKeptSizes.find({mountNumber, path});
      if (it == firstKeptSizes.end()) return asked;
      size = it->second;
    } else {
      const auto it = keptStatuses.find({mountNumber, path});
      if (it == keptStatuses.end()) return asked;
      size = it->second.st_size;
    }
  }
  const off_t at = offset >= 0 ? offset : ::lseek(fd, 0, SEEK_CUR);
  if (at < 0 || at >= size) return 0;
  return std::min<ssize_t>(asked, static_cast<ssize_t>(size - at));
}

namespace {
int statusFromServer(int fd, struct stat& st) {
  struct statx sx {};
  if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &sx) != 0)
    return ::fstat(fd, &st);
  st = {};
  st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
  st.st_ino = sx.stx_ino;
  st.st_mode = sx.stx_mode;
  st.st_nlink = sx.stx_nlink;
  st.st_uid = sx.stx_uid;
  st.st_gid = sx.stx_gid;
  st.st_size = static_cast<off_t>(sx.stx_size);
  st.st_blksize = sx.stx_blksize;
  st.st_blocks = static_cast<blkcnt_t>(sx.stx_blocks);
  st.st_atim = {static_cast<time_t>(sx.stx_atime.tv_sec), static_cast<long>(sx.stx_atime.tv_nsec)};
  st.st_mtim = {static_cast<time_t>(sx.stx_mtime.tv_sec), static_cast<long>(sx.stx_mtime.tv_nsec)};
  st.st_ctim = {static_cast<time_t>(sx.stx_ctime.tv_sec), static_cast<long>(sx.stx_ctime.tv_nsec)};
  return 0;
}
}  // namespace

int statusOf(int fd, const std::string& name, struct stat& st, bool fromServer) {
  if (!hooked()) return fromServer ? statusFromServer(fd, st) : ::fstat(fd, &st);
  if (staleOnShare(fd, name)) return -1;
  if ((answersByName ? ::stat(name.c_str(), &st)
       : fromServer  ? statusFromServer(fd, st)
                     : ::fstat(fd, &st)) != 0)
    return -1;
  if (fromServer)
    keptAnew(name, st);
  else if (!answersByName)
    answeredAsKept(name, st);
  asPlayed(st, name);
  return 0;
}

int statusByName(int folderFd, const char* name, struct stat& st, int flags, const std::string& path) {
  if (!hooked()) return ::fstatat(folderFd, name, &st, flags);
  countRequest(FileRequest::Status);
  if (::fstatat(folderFd, name, &st, flags) != 0) return -1;
  answeredAsKept(path, st);
  asPlayed(st, path);
  return 0;
}

std::int64_t writtenAtNs(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  return nsOf(st.st_mtim) + (hooked() ? clockShiftNs : 0);
}

void forgetPages(int fd, bool clientMayKeep) {
  if (clientMayKeep) posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  if (hooked()) clientSees(fd, true);
}

bool writeAll(int fd, const char* data, std::size_t size, off_t offset) {
  if (!hooked()) return writeWhole(fd, data, size, offset);
  const bool written = plannedWrite(fd, data, size, offset);
  const int err = errno;
  clientSees(fd, true);  // this mount wrote the file, whether or not all of it
  statusForgotten(fd);
  errno = err;
  return written;
}

bool syncFile(int fd) {
  if (hooked() && injected(testing::FaultOp::Fsync)) return false;
  return ::fsync(fd) == 0;
}

bool renamePath(const char* from, const char* to) {
  if (hooked() &&
      (injected(testing::FaultOp::Rename) || heldElsewhere(to, EEXIST) || heldElsewhere(from, EBUSY)))
    return false;
  if (::rename(from, to) != 0) return false;
  if (hooked()) {
    statusForgotten(from);
    statusForgotten(to);
  }
  return true;
}

bool linkPath(const char* from, const char* to, bool faultsPlanned) {
  if (hooked() && faultsPlanned && injected(testing::FaultOp::Rename)) return false;
  if (hooked() && sharingRules) {
    errno = EPERM;
    return false;
  }
  return ::link(from, to) == 0;
}

bool unlinkPath(const char* path) {
  if (hooked() && (injected(testing::FaultOp::Delete) || heldElsewhere(path, EBUSY))) return false;
  if (::unlink(path) != 0) return false;
  if (hooked()) statusForgotten(path);
  return true;
}

bool shareStatusPlayed() {
  return hooked() && statusKept;
}

int inUseRetryMs() {
  return hooked() && retryInUseMs >= 0 ? retryInUseMs : kInUseRetryMs;
}

PlannedFaults takePlannedFaults() {
  static_assert(PlannedFaults::kOps == std::size(faults));
  PlannedFaults taken;
  for (int k = 0; k < PlannedFaults::kOps; ++k) {
    taken.countdown[k] = std::exchange(faults[k].countdown, 0);
    taken.errnoValue[k] = faults[k].errnoValue;
  }
  return taken;
}

void planFaults(const PlannedFaults& planned) {
  for (int k = 0; k < PlannedFaults::kOps; ++k)
    faults[k] = Fault{planned.countdown[k], planned.errnoValue[k]};
}

}  // namespace detail
}  // namespace platform
