#pragma once
// What an earlier build's update lock, extracted by tools/lock-sim-prior.sh, calls in place of the
// system (shim.sed turns its calls into these): every request to the share, clock, sleep, thread,
// mutex and byte lock is the lock simulation's world's, made for the simulated process whose
// thread runs (prior_world.cpp). Force-included ahead of each extracted source.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/lock_core.h"

namespace shim {

int rename(const char* from, const char* to);
int unlink(const char* path);
int rmdir(const char* path);
int mkdir(const char* path, mode_t mode);
int open(const char* path, int flags, mode_t mode = 0);
int close(int fd);
ssize_t read(int fd, void* buffer, std::size_t size);
ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset);
int fstat(int fd, struct stat* st);
int posix_fadvise(int fd, off_t offset, off_t length, int advice);
struct Dirent {
  char d_name[256];
};
struct Dir;
Dir* opendir(const char* path);
Dirent* readdir(Dir* dir);
int closedir(Dir* dir);
ssize_t readlink(const char* path, char* buffer, std::size_t size);
int fcntl(int fd, int command, struct flock* request);
pid_t getpid();
int clock_gettime(clockid_t clock, timespec* now);
int gethostname(char* name, std::size_t size);
int pthread_atfork(void (*)(), void (*)(), void (*)());
// The file status asked of the server (the share's status of an open file).
int statusFromServer(int fd, struct stat& st);

// The simulated process's steady clock.
struct SteadyClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<SteadyClock, duration>;
  static constexpr bool is_steady = true;
  static time_point now();
};

void sleepNs(std::int64_t ns);
template <class Rep, class Period>
void sleep_for(std::chrono::duration<Rep, Period> d) {
  sleepNs(std::chrono::duration_cast<std::chrono::nanoseconds>(d).count());
}

class Mutex {
 public:
  void lock();
  void unlock();
  bool try_lock();
};

// A wait is a sleep of a few milliseconds at a time until its condition holds or its time ends:
// the world wakes a thread at one time only.
bool waitEnds(SteadyClock::time_point until);  // false: the world ends, the wait with it
class CondVar {
 public:
  void notify_all() {}
  void notify_one() {}
  template <class Lock, class Rep, class Period, class Pred>
  bool wait_for(Lock& lock, std::chrono::duration<Rep, Period> d, Pred pred) {
    return wait_until(lock, SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(d), pred);
  }
  template <class Lock, class Pred>
  bool wait_until(Lock& lock, SteadyClock::time_point until, Pred pred) {
    while (!pred()) {
      if (SteadyClock::now() >= until) return pred();
      lock.unlock();
      const bool on = waitEnds(until);
      lock.lock();
      if (!on) return pred();
    }
    return true;
  }
};

// A thread of the lock's own: an actor of the world, on the process that made it.
void* startThread(std::function<void()> body);
void joinThread(void* actor);
class Thread {
 public:
  Thread() = default;
  template <class F>
  explicit Thread(F body) : actor_(startThread(std::function<void()>(std::move(body)))) {}
  Thread(Thread&& other) noexcept : actor_(std::exchange(other.actor_, nullptr)) {}
  Thread& operator=(Thread&& other) noexcept {
    actor_ = std::exchange(other.actor_, nullptr);
    return *this;
  }
  bool joinable() const { return actor_ != nullptr; }
  void join() {
    joinThread(actor_);
    actor_ = nullptr;
  }
  void detach() { actor_ = nullptr; }

 private:
  void* actor_ = nullptr;
};

struct RandomDevice {
  unsigned operator()();
};

// /proc as the simulated PC shows it: a process's stat, the boot id, this process's stat.
std::string procText(const std::string& path);
class ProcFile : public std::istringstream {
 public:
  explicit ProcFile(const std::string& path) : std::istringstream(procText(path)) {}
};

}  // namespace shim

// The parts of the platform's file functions the lock calls, on the world.
namespace prior_platform {

using platform::FileError;
using platform::fileErrorNumber;
std::string temporaryNameFor(const std::string& path);
bool folderExists(const std::string& path);
inline bool onShareFileSystem(int, dev_t) { return true; }

namespace detail {
inline bool shareStatusPlayed() { return false; }
inline int statusOf(int fd, const std::string&, struct stat& st, bool fromServer = false) {
  return fromServer ? shim::statusFromServer(fd, st) : shim::fstat(fd, &st);
}
inline bool isInUseRefusal(int err, bool overExisting) {
  return err == EBUSY || err == ETXTBSY || (overExisting && err == EEXIST);
}
// The program's 3 s, at the simulation's scale (its stale time a tenth of the program's).
inline int inUseRetryMs() { return 300; }
template <typename Attempt>
int retryWhileInUse(bool overExisting, Attempt attempt) {
  const auto until = shim::SteadyClock::now() + std::chrono::milliseconds(inUseRetryMs());
  for (auto pause = std::chrono::milliseconds(10);; pause = std::min(pause * 2, std::chrono::milliseconds(200))) {
    if (attempt()) return 0;
    const int err = errno;
    const auto now = shim::SteadyClock::now();
    if (!isInUseRefusal(err, overExisting) || now >= until) return err;
    shim::sleep_for(std::min<shim::SteadyClock::duration>(pause, until - now));
  }
}
// The commit's last rename, onto the data file.
int renameRetrying(const std::string& from, const std::string& to);
}  // namespace detail

}  // namespace prior_platform
