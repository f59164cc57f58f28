#pragma once
// A world for the update lock's core: a share held in memory, PCs whose clocks, stops, sleeps and
// deaths are virtual, and a scheduler that lets one thread run at a time, so that one seed plays
// one interleaving, the same every time. Each PC runs the lock's own code (lock_core.h) on real
// threads: a step thread that takes the lock and writes under it, and a beater that renews what
// it holds. Every request is a point where the seed's random numbers decide what happens: the
// request lands after a while, lands much later, lands and loses its answer, is refused, waits for
// a silent server; the PC is stopped, its machine sleeps, or it is killed.
//
// The checks are the world's, made as things land:
//   (a) no data write lands while another take's later hold is open, except an in-place write
//       whose check was trusted and which then landed late: its writer must be told;
//       a replacement never lands in another's hold;
//   (b) no acknowledged page lost untold;
//   (c) in a calm schedule (nothing stopped, every request answered at once, PCs only killed) a
//       waiter takes the lock within two stale times of its holder's death, and no take outlives
//       its wait;
//   (d) a hold is told lost only where another take claimed it, and told stopped only where its
//       PC was stopped or asleep;
//   (e) no call of the lock makes more than a bound of requests.
//
// Besides the seed's trouble at each request, a schedule may hold a name the server refuses for a
// stretch: from a time on, the first of the lock's names renamed or removed is refused every rename
// and removal (EACCES or EPERM, as a folder one may not change) until the stretch ends. It is drawn
// from numbers of its own, so a schedule without it plays as it did before it was drawn.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <semaphore>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/lock_core.h"

namespace locksim {

namespace lc = platform::lockcore;
using Ns = std::int64_t;
constexpr Ns kMs = 1000 * 1000;

// splitmix64: the same numbers on every platform and library, unlike the standard distributions.
class SimRng {
 public:
  explicit SimRng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (s_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }
  Ns between(Ns lo, Ns hi) { return lo + static_cast<Ns>(below(static_cast<std::uint64_t>(hi - lo) + 1)); }
  bool chance(double p) { return p > 0 && static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

 private:
  std::uint64_t s_;
};

// ---------------------------------------------------------------------------------------------
// The share: folders and files by path, with the answers of a POSIX server.

struct SimFile {
  std::string bytes;
};

struct SimNode {
  bool folder = false;
  std::shared_ptr<SimFile> file;
};

class SimShare {
 public:
  SimShare() { nodes_["/d"] = SimNode{true, nullptr}; }
  // Some servers refuse a folder renamed onto a non-empty one with EEXIST instead of ENOTEMPTY.
  bool existForNotEmpty = false;

  int makeFolder(const std::string& p) {
    if (int e = parentState(p)) return e;
    if (nodes_.count(p)) return EEXIST;
    nodes_[p] = SimNode{true, nullptr};
    return 0;
  }
  int rename(const std::string& from, const std::string& to) {
    auto f = nodes_.find(from);
    if (f == nodes_.end()) return ENOENT;
    if (int e = parentState(to)) return e;
    if (from == to) return 0;
    if (f->second.folder && to.compare(0, from.size() + 1, from + "/") == 0) return EINVAL;
    auto t = nodes_.find(to);
    if (t != nodes_.end()) {
      if (f->second.folder) {
        if (!t->second.folder) return ENOTDIR;
        if (hasChildren(to)) return existForNotEmpty ? EEXIST : ENOTEMPTY;
      } else if (t->second.folder) {
        return EISDIR;
      }
      nodes_.erase(t);
    }
    const SimNode moved = f->second;
    nodes_.erase(f);
    const std::string prefix = from + "/";
    std::vector<std::pair<std::string, SimNode>> inner;
    for (auto it = nodes_.lower_bound(prefix); it != nodes_.end() && startsWith(it->first, prefix);) {
      inner.emplace_back(to + it->first.substr(from.size()), it->second);
      it = nodes_.erase(it);
    }
    nodes_[to] = moved;
    for (auto& [path, node] : inner) nodes_[path] = node;
    return 0;
  }
  int removeFolder(const std::string& p) {
    auto it = nodes_.find(p);
    if (it == nodes_.end()) return ENOENT;
    if (!it->second.folder) return ENOTDIR;
    if (hasChildren(p)) return ENOTEMPTY;
    nodes_.erase(it);
    return 0;
  }
  int removeFile(const std::string& p) {
    auto it = nodes_.find(p);
    if (it == nodes_.end()) return parentState(p) ? parentState(p) : ENOENT;
    if (it->second.folder) return EISDIR;
    nodes_.erase(it);
    return 0;
  }
  // Creates the file, or truncates and writes the one there (its inode stays).
  int writeFile(const std::string& p, const std::string& bytes) {
    if (int e = parentState(p)) return e;
    auto it = nodes_.find(p);
    if (it != nodes_.end()) {
      if (it->second.folder) return EISDIR;
      it->second.file->bytes = bytes;
      return 0;
    }
    nodes_[p] = SimNode{false, std::make_shared<SimFile>(SimFile{bytes})};
    return 0;
  }
  int open(const std::string& p, std::shared_ptr<SimFile>& file) const {
    auto it = nodes_.find(p);
    if (it == nodes_.end()) return parentState(p) ? parentState(p) : ENOENT;
    if (it->second.folder) return EISDIR;
    file = it->second.file;
    return 0;
  }
  int folderExists(const std::string& p) const {
    auto it = nodes_.find(p);
    if (it == nodes_.end()) return ENOENT;
    return it->second.folder ? 0 : ENOTDIR;
  }
  int listFolder(const std::string& p, std::vector<std::string>& names) const {
    names.clear();
    auto it = nodes_.find(p);
    if (it == nodes_.end()) return ENOENT;
    if (!it->second.folder) return ENOTDIR;
    const std::string prefix = p + "/";
    for (auto c = nodes_.lower_bound(prefix); c != nodes_.end() && startsWith(c->first, prefix); ++c)
      if (c->first.find('/', prefix.size()) == std::string::npos) names.push_back(c->first.substr(prefix.size()));
    return 0;
  }
  bool hasChildren(const std::string& p) const {
    auto it = nodes_.lower_bound(p + "/");
    return it != nodes_.end() && startsWith(it->first, p + "/");
  }
  const std::map<std::string, SimNode>& nodes() const { return nodes_; }

  static bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
  }

 private:
  int parentState(const std::string& p) const {
    const std::size_t slash = p.find_last_of('/');
    if (slash == std::string::npos || slash == 0) return ENOENT;
    auto it = nodes_.find(p.substr(0, slash));
    if (it == nodes_.end()) return ENOENT;
    return it->second.folder ? 0 : ENOTDIR;
  }
  std::map<std::string, SimNode> nodes_;
};

// ---------------------------------------------------------------------------------------------
// The PCs and the scheduler.

// What one schedule draws: its PCs and how often each kind of trouble comes.
struct Schedule {
  int pcs = 2;
  Ns staleNs = 2000 * kMs;
  bool calm = false;  // only deaths: every request answered at once, nothing stopped
  double stop = 0, sleep = 0, kill = 0, late = 0, lostAnswer = 0, refuse = 0, silent = 0;
  bool staleSizes = false;  // a client reads no further than a size it kept of an earlier file
  bool existForNotEmpty = false;
  bool restartAfterKill = false;
  // A stretch in which one of the lock's names is refused every rename and removal.
  bool refusedName = false;
  Ns refusedFrom = 0, refusedUntil = 0;
  int refusedErr = 0;
};

struct ScheduleOutcome {
  std::vector<std::string> faults;
  std::set<std::string> faultKinds;  // each fault's text with its numbers left out
  std::uint64_t traceHash = 0;
  std::string trace;         // the whole trace, where asked for
  std::string traceTail;     // its last lines
  std::string describe;      // the schedule drawn
  long requests = 0, holds = 0, lateTold = 0, untellable = 0, kills = 0;
};

// What the world asks of a take that holds, whichever lock is under test (the core's HeldTake, or
// an earlier build's lock played by tools/lock-sim-prior.sh).
class HoldUnderTest {
 public:
  virtual ~HoldUnderTest() = default;
  virtual const std::string& token() const = 0;
  virtual lc::HoldState check() = 0;  // before a write
  virtual bool trusted() const = 0;
  virtual lc::HeldTake::AfterWrite afterWrite() = 0;
  virtual int commit(const std::string& from, const std::string& to, lc::HoldState& state) = 0;
  // Whether a hold told Lost is told as this PC's stop.
  virtual bool stoppedWhileHeld() = 0;
};

// Thrown into a thread of a process killed at the end of the world that never stops asking, or
// blocked on a mutex no one will unlock, so that the thread can be joined.
struct SimAbort {};

class World;
struct Process;

// Threads kept from one world to the next: a thread made and ended for each PC of each schedule
// cost more than the schedule itself (its stack mapped and unmapped).
class SimThreads {
 public:
  struct Pooled {
    std::thread thread;
    std::binary_semaphore start{0}, finished{0};
    std::function<void()> job;
    bool quit = false;
  };
  ~SimThreads() {
    for (auto& t : all_) {
      t->quit = true;
      t->start.release();
      t->thread.join();
    }
  }
  Pooled* run(std::function<void()> job) {
    if (idle_.empty()) {
      all_.push_back(std::make_unique<Pooled>());
      Pooled* fresh = all_.back().get();
      fresh->thread = std::thread([fresh] {
        for (;;) {
          fresh->start.acquire();
          if (fresh->quit) return;
          fresh->job();
          fresh->job = nullptr;
          fresh->finished.release();
        }
      });
      idle_.push_back(fresh);
    }
    Pooled* t = idle_.back();
    idle_.pop_back();
    t->job = std::move(job);
    t->start.release();
    return t;
  }
  void waitFor(Pooled* t) {
    t->finished.acquire();
    idle_.push_back(t);
  }

 private:
  std::vector<std::unique_ptr<Pooled>> all_;
  std::vector<Pooled*> idle_;
};

struct Request {
  struct Actor* actor = nullptr;
  std::function<int(World&, Request&)> apply;
  int answer = 0;
  bool answered = false;
  bool lostAnswer = false;
  int lostErr = 0;
  std::string bytes;
  std::vector<std::string> names;
  std::string what;
};

struct Actor {
  Process* proc = nullptr;
  bool beater = false;
  SimThreads::Pooled* thread = nullptr;
  std::binary_semaphore go{0};
  enum State { Fresh, Running, Waiting, Blocked, Done } state = Fresh;
  std::shared_ptr<Request> req;
  std::string ctx;  // the take its requests act for
  const char* call = nullptr;
  int callRequests = 0;
  long endingRequests = 0;
  bool abort = false;
  std::function<void()> body;  // a thread of the lock's own, where it makes any; else the step or the beater
};

struct Machine {
  int id = 0;
  Ns bootOffset = 0, steadyOffset = 0;
  double rate = 1.0;
  Ns slept = 0, asleepUntil = 0;
  Ns boot(Ns now) const { return bootOffset + static_cast<Ns>(static_cast<double>(now) * rate); }
  Ns steady(Ns now) const { return steadyOffset + static_cast<Ns>(static_cast<double>(now - slept) * rate); }
};

struct Process {
  int id = 0;
  Machine* machine = nullptr;
  std::string name;
  lc::LockProcess lp;
  std::unique_ptr<lc::LockSystem> sys;
  Actor step, beater;
  int registrations = 1;
  Ns stoppedUntil = 0, silentUntil = 0;
  bool killed = false, hung = false;
  std::vector<std::pair<Ns, Ns>> pauses;  // stops and sleeps, virtual time
  std::vector<lc::HeldTake*> held;
  std::vector<std::unique_ptr<lc::HeldTake>> finished;  // kept: a beater may still hold a pointer
  bool stepDone = false, beaterIdle = false;
  bool waiting = false;
  Ns waitBegan = 0;
  std::map<int, std::shared_ptr<SimFile>> handles;
  std::map<std::string, std::pair<std::shared_ptr<SimFile>, std::size_t>> sizesKept;
  int temps = 0;
  std::deque<Actor> threads;  // the lock's own, where it makes any
  std::vector<Actor*> actors() {
    std::vector<Actor*> all{&step, &beater};
    for (Actor& t : threads) all.push_back(&t);
    return all;
  }
};

class World {
 public:
  World(std::uint64_t seed, bool keepTrace, SimThreads* threads = nullptr, bool allFaults = false);
  virtual ~World();
  ScheduleOutcome run();

  // What the PCs' systems ask; called on the thread that holds the baton.
  int request(Process& p, const char* what, const std::string& path, std::function<int(World&, Request&)> apply,
              std::string* bytes = nullptr, std::vector<std::string>* names = nullptr);
  void sleep(Process& p, Ns ns);
  void lock(Process& p, lc::LockMutex& m);
  void unlock(Process& p, lc::LockMutex& m);
  Ns bootNs(Process& p) const { return p.machine->boot(now_); }
  Ns steadyNs(Process& p) const { return p.machine->steady(now_); }
  bool endedOnMachine(Process& p, const std::string& line) const;
  std::uint64_t randomBits() { return rng_.next(); }
  SimShare& share() { return share_; }
  bool staleSizes() const { return s_.staleSizes; }
  Actor& current() { return *current_; }
  // A replacement landed on its place (the commit's last rename).
  void replacementLanded(const std::string& to, const std::string& token, const std::string& replaced);
  void lockNamesChanged(const std::string& by);
  void dataPageLanded(Process& p, const std::shared_ptr<SimFile>& file, int page, long id);

 protected:
  friend class SimSystem;
  struct Event {
    Ns at;
    std::uint64_t seq;
    Actor* actor;                  // resume it, or
    std::shared_ptr<Request> req;  // land it
    bool operator>(const Event& o) const { return at != o.at ? at > o.at : seq > o.seq; }
  };
  struct Hold {
    int index = 0;
    int process = -1;
    Ns began = 0, ended = -1;
    std::string endedBy;
  };
  struct Write {
    std::string token;
    int process = -1;
    int file = 0, page = 0;
    bool inPlace = false, trustedAtCheck = false, mustBeTold = false;
    bool acked = false, toldLost = false, outcomeKnown = false;
    Ns checkedAt = 0;
  };

  void push(Ns at, Actor* a, std::shared_ptr<Request> r = nullptr);
  void dispatch(Actor* self);
  bool beginOrGoOnEnding();
  void land(Request& r);
  void startActor(Process& p, Actor& a, Ns at);
  Process& addProcess(Machine& m, int registrations, Ns at);
  void kill(Process& p);
  void interfere(Process& p, Ns& send);
  Ns drawPause();
  int drawRefusal();
  bool refusedForGood(const char* what, const std::string& path);
  void trace(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void fault(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  template <class F>
  auto call(Actor& a, const char* what, F f) {
    a.call = what;
    a.callRequests = 0;
    auto result = f();
    a.call = nullptr;
    return result;
  }

  void stepBody(Process& p);
  void beaterBody(Process& p);
  // A take, the writes under it and its let-go.
  virtual void registration(Process& p);
  // The takes whose holds are open by what the share holds now.
  virtual std::set<std::string> takesAtOwner() const;
  virtual void killed(Process&) {}
  void writesUnder(Process& p, HoldUnderTest& h);
  bool checked(Process& p, HoldUnderTest& h);
  bool writeInPlace(Process& p, HoldUnderTest& h);
  bool writeReplacing(Process& p, HoldUnderTest& h);
  void toldState(Process& p, HoldUnderTest& h, lc::HoldState st, const char* where);
  void checkClaimedByAnother(const std::string& token, const char* where);
  bool pausedBetween(const Process& p, Ns from, Ns to) const;
  void freeStateChanged();
  void checkLiveness();
  int holdIndex(const std::string& token) const;
  bool later(long a, long b) const;
  void dataLanded(int file, const std::vector<long>& before, const std::vector<long>& after, long id);
  void finalChecks();
  static std::vector<long> pagesOf(const std::string& bytes);
  static std::string bytesOf(const std::vector<long>& pages);

  SimThreads ownThreads_;
  SimThreads& threads_;
  SimRng rng_;
  Schedule s_;
  std::string refusedPath_;  // the name refused in the stretch, once one is chosen
  bool keepTrace_;
  SimShare share_;
  lc::Times times_;
  lc::LockNames names_;
  std::vector<std::string> dataPaths_;
  std::vector<std::unique_ptr<Machine>> machines_;
  std::vector<std::unique_ptr<Process>> processes_;
  std::priority_queue<Event, std::vector<Event>, std::greater<Event>> queue_;
  std::uint64_t seq_ = 0;
  Ns now_ = 0;
  Actor* current_ = nullptr;
  bool ending_ = false;
  std::binary_semaphore finished_{0};
  std::map<lc::LockMutex*, std::deque<Actor*>> mutexWaiters_;
  long events_ = 0;

  std::map<std::string, Hold> holds_;
  std::set<std::string> open_;
  std::map<std::string, int> tokenProcess_;
  int holdCount_ = 0;
  bool free_ = true;
  Ns freeSince_ = 0;
  std::set<std::string> freeOpen_;  // the dead takes' holds open when free_ was last judged
  std::map<long, Write> writes_;
  long nextWrite_ = 1;
  std::map<std::pair<int, int>, std::vector<long>> landed_;  // the writes landed on each file's page
  std::vector<std::pair<long, long>> overwrites_;  // an acknowledged-to-be write, gone over by an earlier take's

  ScheduleOutcome out_;
  std::deque<std::string> tail_;
  std::uint64_t hash_ = 14695981039346656037ULL;
};

}  // namespace locksim
