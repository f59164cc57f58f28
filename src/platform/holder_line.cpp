#include "platform/holder_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/fault_points.h"
#include "platform/files.h"

namespace platform::detail {
namespace {

// A PC of this host name a test process plays (playPcOfThisHostName): its number there, 0 none.
pid_t playedNumber = 0;
std::string playedBootId, playedPidNamespace;
// A data folder whose server answers none of the lock's requests (testing::failLockRequests): the
// error each is failed with, 0 none. Set by a test between steps and read by the beat thread: an
// atomic for no data race, not for speed.
std::atomic<int> playedLockRequestFailure{0};

}  // namespace

void playPcOfThisHostName(const std::string& bootId, const std::string& pidNamespace, pid_t ownNumber) {
  playedBootId = bootId;
  playedPidNamespace = pidNamespace;
  playedNumber = ownNumber;
}

namespace {

std::string thisHost() {
  static const std::string host = [] {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return std::string("?");
    return std::string(name);
  }();
  return host;
}

// The start of process pid in clock ticks since boot, "" when it is gone or a zombie.
std::string processStart(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return "";
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return "";
  std::istringstream fields(line.substr(close + 1));
  std::string state, field;
  fields >> state;
  if (state == "Z" || state == "X") return "";
  for (int i = 0; i < 19 && fields >> field; ++i) {  // fields 4..22: the start is the 22nd
  }
  return field;
}

// The first line of the file at path, "" when it cannot be read.
std::string firstLineOf(const char* path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// What tells this PC from another of the same host name (PCs made from one image keep one; a
// program in a sandbox runs with its host's name and numbers its processes apart): the running
// system, by the boot id the kernel drew at its start, and the numbering of its processes, by
// its pid namespace. A process's number proves a holder ended only where both are this
// process's own and /proc numbers processes as this process is numbered.
struct ThisPc {
  std::string bootId, pidNamespace;
  bool seesItsNumbers = false;
};

ThisPc thisPc() {
  static const ThisPc real = [] {
    ThisPc pc;
    pc.bootId = firstLineOf("/proc/sys/kernel/random/boot_id");
    char link[128] = {};
    const ssize_t got = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
    if (got > 0) pc.pidNamespace.assign(link, static_cast<std::size_t>(got));
    // /proc mounted for another namespace names this process by another number.
    const std::string stat = firstLineOf("/proc/self/stat");
    pc.seesItsNumbers = std::atol(stat.c_str()) == static_cast<long>(getpid());
    return pc;
  }();
  if (playedNumber == 0) return real;
  ThisPc played = real;
  if (!playedBootId.empty()) played.bootId = playedBootId;
  if (!playedPidNamespace.empty()) played.pidNamespace = playedPidNamespace;
  played.seesItsNumbers = false;  // the played numbers are not the ones /proc shows
  return played;
}

}  // namespace

// This process as a holder line names it. The first field is the host's name with the running
// system and the numbering after it, which no host name equals.
std::string processFields() {
  // Asked again in a process forked since (tests play PCs so).
  static std::mutex selfMutex;
  static pid_t selfPid = 0;
  static std::string self;
  const std::lock_guard<std::mutex> hold(selfMutex);
  if (selfPid != getpid()) {
    selfPid = getpid();
    const ThisPc pc = thisPc();
    self = thisHost() + "/" + pc.bootId + "/" + pc.pidNamespace + "\t" +
           std::to_string(playedNumber ? playedNumber : selfPid) + "\t" + processStart(selfPid);
  }
  return self;
}

// Whether the process named by fields is one of this PC that has ended: only where they name this
// running system and numbering.
bool endedOnThisPc(const std::string& fields) {
  std::istringstream in(fields + "\t");
  std::string pcName, pid, start;
  if (!std::getline(in, pcName, '\t') || !std::getline(in, pid, '\t') || !std::getline(in, start, '\t'))
    return false;
  const ThisPc pc = thisPc();
  if (!pc.seesItsNumbers || pc.bootId.empty() || pc.pidNamespace.empty() ||
      pcName != thisHost() + "/" + pc.bootId + "/" + pc.pidNamespace)
    return false;
  char* end = nullptr;
  const long number = std::strtol(pid.c_str(), &end, 10);
  if (end == pid.c_str() || *end != '\0' || number <= 0) return false;
  return processStart(static_cast<pid_t>(number)) != start;
}

// The bytes of the file at path as the server holds them, or nullopt when there is none. A share's
// client reads no further than the size it keeps of the file, which may be another file's of that
// name: sshfs kept the size of the shorter holder line another PC's folder held there before this
// PC's own took its place, and cut this PC's line short. askStatus asks the server for it first.
std::optional<std::string> readAfresh(const std::string& path, bool askStatus) {
  if (lockRequestRefused()) return std::nullopt;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::size_t limit = 4096;
  // Only a share's client keeps pages apart from the server's; on a local disk dropping them
  // would write back the line just written, a disk write a take.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && onShareFileSystem(fd, st.st_dev)) {
    posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    const bool played = detail::shareStatusPlayed();  // a played client cuts its reads as a real one
    if ((askStatus || played) && detail::statusOf(fd, path, st, askStatus) == 0 && played)
      limit = static_cast<std::size_t>(std::clamp<off_t>(st.st_size, 0, 4096));
  }
  std::string bytes;
  char buffer[512];
  while (bytes.size() < limit) {
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // A read the server failed is no line: a part of one would be taken for another's.
      const int err = errno;
      ::close(fd);
      errno = err;
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

bool writeLine(const std::string& path, const std::string& line) {
  if (lockRequestRefused()) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < line.size()) {
    const ssize_t put = ::pwrite(fd, line.data() + done, line.size() - done, static_cast<off_t>(done));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  const int err = errno;
  ::close(fd);
  errno = err;
  return done == line.size();
}

bool lockRequestRefused() {
  const int err = playedLockRequestFailure.load();
  if (err == 0) return false;
  errno = err;
  return true;
}

void failLockRequests(int errnoValue) {
  playedLockRequestFailure = errnoValue;
}

}  // namespace platform::detail
