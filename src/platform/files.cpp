#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/fault_points.h"
#include "platform/held_writes.h"

namespace platform {

// ---- errors ------------------------------------------------------------------------------------

int fileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return 53;
    case ENOTDIR:
      return 76;
    case EACCES:
    case EPERM:
    case EROFS:
      return 70;
    case ENOSPC:
    case EDQUOT:
      return 61;
    case ENAMETOOLONG:
    case EILSEQ:
      return 52;
    case EIO:
      return 57;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return 71;
    default:
      return 75;
  }
}

namespace {
constexpr std::string_view kInUse = "in use elsewhere: ";
}  // namespace

FileError fileInUse(const std::string& path) {
  return FileError(kFileInUseNumber, std::string(kInUse) + path);
}

std::string fileInUsePath(const FileError& e) {
  const std::string_view what = e.what();
  if (e.number() != kFileInUseNumber || what.substr(0, kInUse.size()) != kInUse) return {};
  return std::string(what.substr(kInUse.size()));
}

namespace detail {
bool isInUseRefusal(int err, bool overExisting) {
  return err == EBUSY || err == ETXTBSY || (overExisting && err == EEXIST);
}
int renameRetrying(const std::string& from, const std::string& to) {
  return retryWhileInUse(true, [&] { return renamePath(from.c_str(), to.c_str()); });
}
int linkRetrying(const std::string& from, const std::string& to) {
  return retryWhileInUse(false, [&] { return linkPath(from.c_str(), to.c_str()); });
}
int unlinkRetrying(const std::string& path) {
  return retryWhileInUse(false, [&] { return unlinkPath(path.c_str()); });
}

namespace {
const HeldWrites* heldWrites = nullptr;  // handed over before main, by the lock's own unit
}  // namespace

void handHeldWrites(const HeldWrites& writes) {
  heldWrites = &writes;
}
int renameUnderHold(const std::string& from, const std::string& to) {
  return heldWrites ? heldWrites->renameOver(from, to) : renameRetrying(from, to);
}
void checkHeldWrite(const std::string& path) {
  if (heldWrites) heldWrites->beforeWrite(path);
}
void checkAfterHeldWrite(const std::string& path, long long record) {
  if (heldWrites) heldWrites->afterWrite(path, record);
}
bool removeLockFolder(const std::string& folder) {
  return heldWrites ? heldWrites->removeFolder(folder) : ::rmdir(folder.c_str()) == 0;
}
}  // namespace detail

std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + "." + path.substr(folder.size()) + ".~" + std::to_string(getpid()) + "-" +
         std::to_string(counter.fetch_add(1));
}

namespace {

std::string parentFolder(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::string baseName(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A FileError for errno after an operation on path: a missing folder is "path not found".
[[noreturn]] void fail(const std::string& action, const std::string& path, int err) {
  int number = fileErrorNumber(err);
  if (err == ENOENT && !folderExists(parentFolder(path))) number = 76;
  throw FileError(number, action + " " + path + ": " + std::strerror(err), path);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

void syncFolder(const std::string& folder) {
  // Makes the rename itself durable. Some file systems cannot sync a folder; the file is in
  // place either way, so this stays best effort.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  ::close(fd);
}

// The file that path finally names. Renaming over a symbolic link would put a regular file in
// its place and leave the real file old, so links are followed (a relative one from its own
// folder); a dangling link names the file it points to. A loop is ELOOP.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(std::max<std::size_t>(static_cast<std::size_t>(st.st_size), 255) + 1, '\0');
    ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) fail("Cannot write", path, errno);
    if (n == 0) return path;
    if (static_cast<std::size_t>(n) == target.size()) fail("Cannot write", path, ENAMETOOLONG);
    target.resize(static_cast<std::size_t>(n));
    path = target.front() == '/' ? target : parentFolder(path) + target;
  }
  fail("Cannot write", path, ELOOP);
}

// Writes what produce() writes into a temporary file next to the file path (already followed)
// names and flushes it; returns the temporary file's name. On any failure the temporary file is
// removed and the file is untouched.
template <typename Produce>
std::string stageTemporary(const std::string& path, Produce produce) {
  std::string temp = temporaryNameFor(path);
  Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) fail("Cannot write", path, errno);
  auto abandon = [&](int err) {
    ::close(fd.release());
    ::unlink(temp.c_str());
    fail("Cannot write", path, err);
  };
  int err = produce(fd.get());
  if (err != 0) abandon(err);
  if (!detail::syncFile(fd.get())) abandon(errno);
  if (::close(fd.release()) != 0) {
    err = errno;
    ::unlink(temp.c_str());
    fail("Cannot write", path, err);
  }
  return temp;
}

// Renames a staged temporary file over path; on failure it is removed and path is untouched.
void commitTemporary(const std::string& temp, const std::string& path) {
  int err;
  try {
    err = detail::renameUnderHold(temp, path);
  } catch (const FileError&) {
    ::unlink(temp.c_str());
    throw;
  }
  if (err != 0) {
    ::unlink(temp.c_str());
    if (detail::isInUseRefusal(err, true)) throw fileInUse(path);
    fail("Cannot replace", path, err);
  }
  syncFolder(parentFolder(path));
}

template <typename Produce>
void replaceThroughTemporary(const std::string& named, Produce produce) {
  const std::string path = followLinks(named);
  commitTemporary(stageTemporary(path, produce), path);
}

// Glob match of "*" and "?" over characters (UTF-8 sequences), ASCII letters without case.
std::vector<std::string> characters(std::string_view text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 1;
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80) ++len;
    std::string c(text.substr(i, len));
    if (len == 1 && c[0] >= 'A' && c[0] <= 'Z') c[0] = static_cast<char>(c[0] - 'A' + 'a');
    out.push_back(std::move(c));
    i += len;
  }
  return out;
}

bool matches(const std::vector<std::string>& name, const std::vector<std::string>& pattern) {
  std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == "?" || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == "*") {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == "*") ++p;
  return p == pattern.size();
}

// keep(name, status) for each entry; the status holds only the file's type. *read tells whether
// the folder could be read.
template <typename Keep>
std::vector<std::string> listNames(const std::string& folder, Keep keep, bool* read = nullptr) {
  std::vector<std::string> names;
  DIR* dir = detail::openFolder(folder.empty() ? "." : folder.c_str());
  if (read) *read = dir != nullptr;
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    // The folder's own entry tells a file from a folder: a status request per name costs a round
    // trip on a share. Only a link (followed, as a path is) or an entry of no known type is asked.
    if (entry->d_type == DT_REG || entry->d_type == DT_DIR) {
      st.st_mode = entry->d_type == DT_REG ? S_IFREG : S_IFDIR;
      if (keep(name, st)) names.push_back(std::move(name));
      continue;
    }
    if (detail::statusByName(dirfd(dir), name.c_str(), st, 0, folder + name) != 0) continue;
    if (keep(name, st)) names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

// ---- files and folders -------------------------------------------------------------------------

std::int64_t fileSystemNowNs(const std::string& path) {
  const std::string probe = temporaryNameFor(path);
  const int fd = detail::openFile(AT_FDCWD, probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return 0;
  const std::int64_t now = ::write(fd, "x", 1) == 1 ? detail::writtenAtNs(fd) : 0;
  detail::closeFile(fd);
  ::unlink(probe.c_str());
  return now;
}

void syncFileAt(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail("Cannot open", path, errno);
  const bool synced = detail::syncFile(fd);
  const int err = errno;
  ::close(fd);
  if (!synced) fail("Cannot flush", path, err);
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return detail::statusByName(path, st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
  struct stat st {};
  return detail::statusByName(AT_FDCWD, path.empty() ? "." : path.c_str(), st, 0, path) == 0 &&
         S_ISDIR(st.st_mode);
}

bool isOlderThan(const std::string& path, const std::string& other) {
  struct stat mine {
  }, theirs{};
  if (::stat(other.c_str(), &theirs) != 0) return false;
  if (::stat(path.c_str(), &mine) != 0) return true;
  if (mine.st_mtim.tv_sec != theirs.st_mtim.tv_sec) return mine.st_mtim.tv_sec < theirs.st_mtim.tv_sec;
  return mine.st_mtim.tv_nsec < theirs.st_mtim.tv_nsec;
}

std::int64_t fileSize(const std::string& path) {
  struct stat st {};
  if (detail::statusByName(path, st) != 0) fail("Cannot find", path, errno);
  if (S_ISDIR(st.st_mode)) fail("Cannot find", path, EISDIR);
  return st.st_size;
}

namespace {

// The file opened to be read whole. Not blocking, so that a pipe nobody writes to is refused by
// wholeFileSize instead of waiting.
int openToReadWhole(const std::string& path) {
  const int fd = detail::openFile(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) fail("Cannot read", path, errno);
  return fd;
}

// The size of the file open as fd (and its device); FileError unless it is an ordinary file of at
// most mostBytes.
std::size_t wholeFileSize(int fd, const std::string& path, std::int64_t mostBytes = kMaxWholeFileBytes,
                          dev_t* device = nullptr) {
  struct stat st {};
  if (fstat(fd, &st) != 0) fail("Cannot read", path, errno);
  if (device) *device = st.st_dev;
  if (S_ISDIR(st.st_mode)) fail("Cannot read", path, EISDIR);
  if (!S_ISREG(st.st_mode)) fail("Cannot read", path, EINVAL);
  if (st.st_size > mostBytes) fail("Cannot read", path, EFBIG);
  return static_cast<std::size_t>(st.st_size);
}

}  // namespace

namespace detail {

std::size_t readUpTo(int fd, const std::string& path, char* to, std::size_t length, off_t offset) {
  // Linux moves at most 0x7ffff000 bytes a call: a longer length is asked for in parts, each of
  // which fills what it asked for before the end.
  constexpr std::size_t kMostACall = std::size_t{1} << 30;
  std::size_t got = 0;
  // A share client a test plays may read no further than a size it keeps, or fail the read.
  const ssize_t readable = readableOf(fd, path, length, offset);
  if (readable < 0) fail("Cannot read", path, errno);
  length = static_cast<std::size_t>(readable);
  while (got < length) {
    const std::size_t asked = std::min(length - got, kMostACall);
    const ssize_t n = readNext(fd, to + got, asked, offset < 0 ? -1 : offset + static_cast<off_t>(got));
    if (n < 0) fail("Cannot read", path, errno);
    got += static_cast<std::size_t>(n);
    // Short: the file's end. On a share another read to be told so would be another round trip.
    if (static_cast<std::size_t>(n) < asked) break;
  }
  return got;
}

}  // namespace detail

std::string readWholeFile(const std::string& path, std::int64_t mostBytes) {
  const Fd fd(openToReadWhole(path));
  const std::size_t size = wholeFileSize(fd.get(), path, mostBytes);
  // One byte more than the size: a read that stops short of it was the file's end, so a file as its
  // status told takes one read. One that fills it is longer than told (it grew, or the status was
  // stale), and is read on to its end.
  std::string bytes(size + 1, '\0');
  std::size_t got = detail::readUpTo(fd.get(), path, bytes.data(), bytes.size());
  for (std::size_t asked = bytes.size(); got == asked;) {
    if (static_cast<std::int64_t>(got) > mostBytes) fail("Cannot read", path, EFBIG);
    asked = got + (std::size_t{1} << 16);
    bytes.resize(asked);
    got += detail::readUpTo(fd.get(), path, bytes.data() + got, asked - got);
  }
  bytes.resize(got);
  return bytes;
}

std::string readFilePart(const std::string& path, std::int64_t offset, std::size_t length) {
  if (offset < 0) fail("Cannot read", path, EINVAL);
  const Fd fd(openToReadWhole(path));
  std::string bytes(length, '\0');
  bytes.resize(detail::readUpTo(fd.get(), path, bytes.data(), length, static_cast<off_t>(offset)));
  return bytes;
}

std::optional<std::string_view> readWholeFileAsItComes(
    const std::string& path, const std::function<char*(std::size_t)>& room,
    const std::function<bool(std::string_view, bool)>& take, std::size_t sharePiece) {
  const Fd fd(openToReadWhole(path));
  dev_t device = 0;
  const std::size_t size = wholeFileSize(fd.get(), path, kMaxWholeFileBytes, &device);
  // One byte more than the size tells a file that grew while it was read.
  const std::size_t asked = size + 1;
  char* const to = room(asked);
  // On a share a megabyte a request; a test may cut any file so.
  const std::size_t testPiece = detail::readPieceForTests();
  const std::size_t piece = testPiece != 0                        ? testPiece
                            : onShareFileSystem(fd.get(), device) ? std::max<std::size_t>(sharePiece, 1)
                                                                  : 0;
  if (piece == 0) {
    const std::size_t got = detail::readUpTo(fd.get(), path, to, asked);
    if (got > size) fail("Cannot read", path, EAGAIN);
    if (!take(std::string_view(to, got), true)) return std::nullopt;
    return std::string_view(to, got);
  }
  // On a share two pieces are asked for at once, on two threads of their own (one piece's round
  // trip is waited while the other's bytes are on the wire), and the bytes come so far are handed
  // on on this thread meanwhile. A test's planned failures go to the first reader and back.
  const std::size_t pieces = (asked + piece - 1) / piece;
  std::mutex m;
  std::condition_variable cv;
  std::vector<std::size_t> gotIn(pieces, 0);  // bytes read into each piece, once it is read
  std::vector<char> pieceRead(pieces, 0);
  bool stop = false;
  std::optional<FileError> failure;
  detail::PlannedFaults planned = detail::takePlannedFaults();
  const auto readEvery = [&](std::size_t first, bool plannedHere) {
    if (plannedHere) detail::planFaults(planned);
    for (std::size_t k = first; k < pieces; k += 2) {
      {
        const std::lock_guard lock(m);
        if (stop || failure) break;
      }
      const std::size_t from = k * piece, length = std::min(piece, asked - from);
      std::size_t got = 0;
      try {
        got = detail::readUpTo(fd.get(), path, to + from, length, static_cast<off_t>(from));
      } catch (const FileError& e) {
        const std::lock_guard lock(m);
        if (!failure) failure = e;
        cv.notify_one();
        break;
      }
      const std::lock_guard lock(m);
      gotIn[k] = got;
      pieceRead[k] = 1;
      cv.notify_one();
      if (got < length) break;  // the file's end
    }
    if (plannedHere) planned = detail::takePlannedFaults();
  };
  std::size_t seen = 0;
  bool taken = true, grew = false;
  {
    std::jthread first(readEvery, 0, true), second(readEvery, 1, false);
    // The readers stop at their next piece however this ends, and are waited for.
    struct StopReaders {
      std::mutex& m;
      bool& stop;
      ~StopReaders() {
        const std::lock_guard lock(m);
        stop = true;
      }
    } stopReaders{m, stop};
    // The pieces read in a row from the first; whole at a short piece (the file's end) or after
    // the last.
    std::size_t inRow = 0;
    for (bool whole = false; !whole;) {
      {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return failure || (inRow < pieces && pieceRead[inRow]); });
        if (failure) break;
        while (inRow < pieces && pieceRead[inRow] && !whole) {
          seen += gotIn[inRow];
          whole = gotIn[inRow] < std::min(piece, asked - inRow * piece);
          ++inRow;
        }
        whole = whole || inRow == pieces;
      }
      grew = seen > size;
      if (grew) break;
      if (!take(std::string_view(to, seen), whole)) {
        taken = false;
        break;
      }
    }
  }
  detail::planFaults(planned);
  if (failure) throw *failure;
  if (grew) fail("Cannot read", path, EAGAIN);
  if (!taken) return std::nullopt;
  return std::string_view(to, seen);
}

namespace {
// Network and user-space file systems.
bool isShareType(const struct statfs& fs) {
  static constexpr unsigned long kShared[] = {0x6969,     0x517B,     0xFF534D42, 0xFE534D42, 0x65735546,
                                              0x00C36400, 0x5346414F, 0x01021997, 0x73757245, 0x564C};
  const auto type = static_cast<unsigned long>(fs.f_type);
  return std::find(std::begin(kShared), std::end(kShared), type) != std::end(kShared);
}
}  // namespace

bool refusedForWriting(int err) {
  return err == EACCES || err == EROFS || err == EPERM;
}

bool refusesWriting(const std::string& path) {
  const int fd = detail::openFile(AT_FDCWD, path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd >= 0) {
    detail::closeFile(fd);
    return false;
  }
  return refusedForWriting(errno);
}

bool onShareFileSystem(int fd, dev_t device) {
  if (detail::shareStatusPlayed()) return true;
  static std::mutex mutex;
  static std::map<dev_t, bool> known;
  const std::lock_guard<std::mutex> hold(mutex);
  if (const auto it = known.find(device); it != known.end()) return it->second;
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  const bool shared = isShareType(fs);
  known.emplace(device, shared);
  return shared;
}

bool folderOnShareFileSystem(const std::string& folder) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  const std::lock_guard<std::mutex> hold(mutex);
  if (const auto it = known.find(folder); it != known.end()) return it->second;
  struct statfs fs {};
  if (::statfs(folder.c_str(), &fs) != 0) return false;
  return known.emplace(folder, isShareType(fs)).first->second;
}

void writeWholeFile(const std::string& path, std::string_view bytes) {
  HeldBackReplacement(path, bytes).commit();
}

namespace {
// What a staged file of bytes is written with.
auto bytesWriter(std::string_view bytes) {
  return [bytes](int fd) { return detail::writeAll(fd, bytes.data(), bytes.size(), -1) ? 0 : errno; };
}
}  // namespace

bool writeWholeFileWithin(const std::string& path, std::string_view bytes, const std::vector<std::string>& folders) {
  // One status of the name tells a plain file, or none yet, from a link: only a link is followed
  // and asked where it leads (each a round trip on a share).
  struct stat st {};
  if (detail::statusByName(path, st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
    if (!linkStaysInside(path, folders)) return false;
    writeWholeFile(path, bytes);
    return true;
  }
  commitTemporary(stageTemporary(path, bytesWriter(bytes)), path);
  return true;
}

HeldBackReplacement::HeldBackReplacement(const std::string& path, std::string_view bytes)
    : target_(followLinks(path)), temp_(stageTemporary(target_, bytesWriter(bytes))) {}

HeldBackReplacement::~HeldBackReplacement() {
  if (!done_) ::unlink(temp_.c_str());
}

void HeldBackReplacement::commit() {
  done_ = true;  // a failed rename has removed the temporary file too
  commitTemporary(temp_, target_);
}

WholeFileWriter::WholeFileWriter(const std::string& path)
    : target_(followLinks(path)), staged_(temporaryNameFor(target_)) {}

void WholeFileWriter::commit(bool durable) {
  if (!durable) staged_.finish(false);
  staged_.commitOver(target_);
  if (durable) syncFolder(parentFolder(target_));
}

bool linkStaysInside(const std::string& path, const std::vector<std::string>& folders) {
  struct stat st {};
  if (detail::statusByName(path, st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(st.st_mode)) return true;
  std::string target;
  try {
    target = followLinks(path);
  } catch (const FileError&) {
    return false;  // a loop or an unreadable link leads nowhere safe
  }
  // The target's folder resolved (the target itself may not exist yet), then its name.
  const std::string folder = parentFolder(target);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return false;
  const std::string resolved = std::string(real) + "/" + baseName(target);
  std::free(real);
  for (const std::string& f : folders) {
    if (f.empty()) continue;
    char* root = ::realpath(f.c_str(), nullptr);
    if (!root) continue;
    std::string prefix = root;
    std::free(root);
    if (prefix.back() != '/') prefix += '/';
    if (resolved.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

void copyFile(const std::string& from, const std::string& to) {
  Fd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) fail("Cannot copy", from, errno);
  replaceThroughTemporary(to, [&](int fd) {
    std::string buffer(1 << 20, '\0');
    for (;;) {
      ssize_t n = ::read(source.get(), buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      if (n == 0) return 0;
      if (!detail::writeAll(fd, buffer.data(), static_cast<std::size_t>(n), -1)) return errno;
    }
  });
}

void renameFile(const std::string& from, const std::string& to) {
  // Whatever is at to goes: under a held lock, only while the hold is this PC's.
  const int err = detail::renameUnderHold(from, to);
  if (err == 0) return;
  if (err == EXDEV) {
    copyFile(from, to);
    deleteFile(from);
    return;
  }
  if (detail::isInUseRefusal(err, true)) throw fileInUse(err == EEXIST ? to : from);
  fail("Cannot rename", from, err);
}

namespace {
constexpr std::string_view kNameTaken = "name taken: ";
[[noreturn]] void failTaken(const std::string& path) {
  throw FileError(fileErrorNumber(EEXIST), std::string(kNameTaken) + path);
}
}  // namespace

bool isNameTaken(const FileError& e) {
  return std::string_view(e.what()).substr(0, kNameTaken.size()) == kNameTaken;
}

void renameWithoutReplacing(const std::string& from, const std::string& to) {
  // A hard link is made only where the name is free; the old name then goes.
  detail::checkHeldWrite(to);
  const int err = detail::linkRetrying(from, to);
  if (err == 0) {
    deleteFile(from);
    return;
  }
  if (err == EEXIST) failTaken(to);
  if (detail::isInUseRefusal(err, false)) throw fileInUse(from);
  if (err != EPERM && err != ENOTSUP && err != EXDEV) fail("Cannot rename", from, err);
  // No hard links here: the name is taken exclusively by a copy.
  copyWithoutReplacing(from, to);
  deleteFile(from);
}

void copyWithoutReplacing(const std::string& from, const std::string& to) {
  Fd source(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) fail("Cannot copy", from, errno);
  detail::checkHeldWrite(to);
  Fd target(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (target.get() < 0) {
    if (errno == EEXIST) failTaken(to);
    fail("Cannot copy", to, errno);
  }
  std::string buffer(1 << 20, '\0');
  int err = 0;
  for (;;) {
    ssize_t n = ::read(source.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    if (!detail::writeAll(target.get(), buffer.data(), static_cast<std::size_t>(n), -1)) {
      err = errno;
      break;
    }
  }
  if (err == 0 && !detail::syncFile(target.get())) err = errno;
  if (::close(target.release()) != 0 && err == 0) err = errno;
  if (err != 0) {
    ::unlink(to.c_str());  // the name was ours: a half copy is not left under it
    fail("Cannot copy", to, err);
  }
}

namespace {
void removeFile(const std::string& path, bool missingIsFine) {
  detail::checkHeldWrite(path);
  const int err = detail::unlinkRetrying(path);
  if (err == 0 || (missingIsFine && err == ENOENT)) return;
  if (detail::isInUseRefusal(err, false)) throw fileInUse(path);
  fail("Cannot delete", path, err);
}
}  // namespace

void deleteFile(const std::string& path) {
  removeFile(path, false);
}

void deleteFileIfThere(const std::string& path) {
  removeFile(path, true);
}

void makeFolder(const std::string& path) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) fail("Cannot make folder", path, ec.value());
  if (!folderExists(path)) fail("Cannot make folder", path, EEXIST);
}

HeldFolder::HeldFolder(const std::string& folder) : path_(folder) {
  // O_PATH: a handle to look names up from, nothing the server is asked to open.
  fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

HeldFolder::~HeldFolder() {
  if (fd_ >= 0) ::close(fd_);
}

int HeldFolder::fd() const {
  return fd_ >= 0 ? fd_ : AT_FDCWD;
}

FileStamp HeldFolder::stampOf(const std::string& name) const {
  return fileStampAt(fd(), at(name), path_ + name);
}

FileStamp HeldFolder::stampFromServer(const std::string& name) const {
  if (!detail::shareStatusPlayed() && !folderOnShareFileSystem(path_)) return stampOf(name);
  const int file = detail::openFile(fd(), at(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return {};
  const FileStamp stamp = fileStampOf(file, path_ + name, true);
  detail::closeFile(file);
  return stamp;
}

std::vector<std::string> matchingNames(const std::vector<std::string>& files, std::string_view pattern) {
  const auto wanted = characters(pattern);
  std::vector<std::string> names;
  for (const std::string& name : files)
    if (matches(characters(name), wanted)) names.push_back(name);
  return names;
}

std::vector<std::string> listFolder(const std::string& folder, std::string_view pattern) {
  return matchingNames(listNames(folder, [](const std::string&, const struct stat& st) { return S_ISREG(st.st_mode); }),
                       pattern);
}

namespace {
// A name this program gives what it writes before a rename: "." name ".~" pid "-" counter (files,
// and the update lock's folders of a process's own), or a record file's staged copy.
bool temporaryName(const std::string& name) {
  const std::size_t mark = name.rfind(".~");
  if (name.size() > 1 && name[0] == '.' && mark != std::string::npos && mark > 1) {
    const std::string tail = name.substr(mark + 2);  // pid "-" counter
    const std::size_t dash = tail.find('-');
    const auto digits = [](std::string_view d) {
      return !d.empty() && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1)))
      return true;
  }
  // The staged copies of the record files: "Ma" name ".dat.new".
  return name.size() > 10 && name.compare(0, 2, "Ma") == 0 &&
         name.compare(name.size() - 8, 8, ".dat.new") == 0;
}
}  // namespace

int removeStaleTemporaryFiles(const std::string& folder, long long maxAgeSeconds) {
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const auto now = ::time(nullptr);
  int removed = 0;
  // Only a temporary name's age is asked: a request for each of the folder's files costs a round
  // trip each on a share.
  const auto temporary = [&](const std::string& n, const struct stat& st) {
    return (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) && temporaryName(n);
  };
  for (const std::string& name : listNames(folder, temporary)) {
    struct stat st {};
    // Never through a link: only the writer's own files are taken away. A folder is an update
    // lock's, of a process that ended or one set aside, with what a holder staged in it.
    const std::string path = prefix + name;
    if (detail::statusByName(path, st, AT_SYMLINK_NOFOLLOW) != 0 || now - st.st_mtime <= maxAgeSeconds)
      continue;
    if (S_ISREG(st.st_mode) ? ::unlink(path.c_str()) == 0 : S_ISDIR(st.st_mode) && detail::removeLockFolder(path))
      ++removed;
  }
  return removed;
}

namespace {
// Not the update lock's working folders: they are no place a user keeps anything.
bool offeredFolder(const std::string& name, const struct stat& st) {
  return S_ISDIR(st.st_mode) && !temporaryName(name) && !name.ends_with(".lock.owner");
}
}  // namespace

std::vector<std::string> listSubFolders(const std::string& folder) {
  return listNames(folder, offeredFolder);
}

FolderEntries listEntries(const std::string& folder) {
  FolderEntries entries;
  entries.files = listNames(
      folder,
      [&](const std::string& name, const struct stat& st) {
        if (offeredFolder(name, st)) entries.folders.push_back(name);
        return S_ISREG(st.st_mode);
      },
      &entries.read);
  std::sort(entries.folders.begin(), entries.folders.end());
  return entries;
}

}  // namespace platform
