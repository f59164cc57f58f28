// An earlier build's update lock, extracted by tools/lock-sim-prior.sh, run by the lock simulation's
// world (lock_simulation.h) in place of the core: its take, the checks before and after each write,
// the commit and the let-go driven as the world drives the core's, its beater and byte-lock threads
// run as actors, and its system calls played on the world's share (prior_shim.h).
//
// The earlier build keeps its state in globals. Each simulated process has its own copy: the
// script renames the extracted objects' data sections to prior_data and prior_bss, and the copy of
// the process whose thread is about to run the lock's code is loaded there (only one thread runs at
// a time), so one world runs at a time.
//
// Environment: LOCK_SIM_SCHEDULES (default 10000), LOCK_SIM_SEED (the first; alone, replays that
// schedule with its trace), LOCK_SIM_ALL_FAULTS=1 (every kind of fault on in every schedule).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <random>
#include <vector>

#include "file_lock.h"
#include "held_writes.h"
#include "platform/lock_simulation.h"

extern "C" char __start_prior_data[], __stop_prior_data[], __start_prior_bss[], __stop_prior_bss[];

namespace prior_platform {
bool priorHoldTrusted(const std::string& lockFilePath);
namespace detail {
void handHeldWrites(const HeldWrites&) {}
}  // namespace detail
}  // namespace prior_platform

namespace locksim {

namespace pp = prior_platform;

// An open file description: its file as resolved at the open's landing, and what was read.
struct Ofd {
  std::string path;
  std::shared_ptr<SimFile> file;
  bool statusAsked = false, read = false;
  std::string bytes;
  std::size_t pos = 0;
};

struct PcState {
  std::vector<char> image;  // the lock's globals, while another process's are loaded
  std::map<int, std::shared_ptr<Ofd>> fds;
  int nextFd = 3;
  unsigned temporaries = 0;
  // The world's mutex for each of the lock's, by its address: a mutex among the globals has one
  // address for every process's copy.
  std::map<const void*, std::unique_ptr<lc::LockMutex>> mutexes;
};

class PriorWorld;
PriorWorld* theWorld = nullptr;

class PriorHold : public HoldUnderTest {
 public:
  PriorHold(PriorWorld& w, Process& p, std::string token, std::string lockFile)
      : w_(w), p_(p), token_(std::move(token)), lockFile_(std::move(lockFile)) {}
  const std::string& token() const override { return token_; }
  lc::HoldState check() override;
  bool trusted() const override;
  lc::HeldTake::AfterWrite afterWrite() override;
  int commit(const std::string& from, const std::string& to, lc::HoldState& state) override;
  // The earlier build tells a lost hold as this PC's stop (「このPCが止まっている間に…」).
  bool stoppedWhileHeld() override { return true; }

 private:
  PriorWorld& w_;
  Process& p_;
  std::string token_, lockFile_;
};

class PriorWorld : public World {
 public:
  PriorWorld(std::uint64_t seed, bool keepTrace, SimThreads* threads, bool allFaults)
      : World(seed, keepTrace, threads, allFaults) {
    theWorld = this;
    lockFile_ = "/d/Ma更新中.lock";
    // Some schedules crowd waiters around breakers whose takers die: two waiters breaking one dead
    // breaker at once is rare otherwise. Drawn from numbers of their own, leaving the rest as drawn.
    SimRng crowd(seed ^ 0xbb67ae8584caa73bULL);
    if (!s_.calm && crowd.chance(0.3)) {
      s_.pcs = 4 + static_cast<int>(crowd.below(3));
      breakerDeath_ = 0.3;
      ownerDeath_ = 0.2;
      crowdWait_ = 8 * s_.staleNs;  // long enough to wait out a dead holder and its dead breaker
      char text[128];
      std::snprintf(text, sizeof text, "; crowded, %.2f of takes and %.2f of breakers' takers die as they land",
                    ownerDeath_, breakerDeath_);
      out_.describe += text;
    }
  }
  ~PriorWorld() override { theWorld = nullptr; }

  static void keepPristine() {
    pristineData().assign(__start_prior_data, __stop_prior_data);
    pristineBss().assign(__start_prior_bss, __stop_prior_bss);
  }

  Process& proc() { return *current().proc; }
  PcState& pc(Process& p) { return pcs_[p.id]; }
  bool ending() const { return ending_; }
  Ns nowNs() const { return now_; }

  // Loads the lock's globals of p, keeping those loaded.
  void enter(Process& p) {
    if (loaded_ == &p) return;
    if (loaded_) {
      std::vector<char>& image = pcs_[loaded_->id].image;
      image.assign(__start_prior_data, __stop_prior_data);
      image.insert(image.end(), __start_prior_bss, __stop_prior_bss);
    }
    const std::vector<char>& image = pcs_[p.id].image;
    const std::size_t data = static_cast<std::size_t>(__stop_prior_data - __start_prior_data);
    if (image.empty()) {
      std::copy(pristineData().begin(), pristineData().end(), __start_prior_data);
      std::copy(pristineBss().begin(), pristineBss().end(), __start_prior_bss);
      // The earlier build's times, at the simulation's scale.
      loaded_ = &p;
      pp::testing::setUpdateLockStaleMs(static_cast<int>(s_.staleNs / kMs));
      return;
    }
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(data), __start_prior_data);
    std::copy(image.begin() + static_cast<std::ptrdiff_t>(data), image.end(), __start_prior_bss);
    loaded_ = &p;
  }
  void resume() { enter(proc()); }

  int ask(const char* what, const std::string& path, std::function<int(World&, Request&)> apply,
          std::string* bytes = nullptr) {
    Process& p = proc();
    const int e = request(p, what, path, std::move(apply), bytes);
    enter(p);
    return e;
  }
  void pause(Ns ns) {
    Process& p = proc();
    World::sleep(p, ns);
    enter(p);
  }
  // At the world's end a thread that waits for a mutex no one will let go is let through, as every
  // request then fails: its wait may be a destructor's, out of which nothing may be thrown.
  void lockMutex(lc::LockMutex& m) {
    Process& p = proc();
    try {
      World::lock(p, m);
    } catch (const SimAbort&) {
      if (!ending_) throw;
      Actor* a = &current();
      a->abort = false;
      auto& waiting = mutexWaiters_[&m];
      waiting.erase(std::remove(waiting.begin(), waiting.end(), a), waiting.end());
    }
    enter(p);
  }
  void unlockMutex(lc::LockMutex& m) { World::unlock(proc(), m); }

  // Renames and removals of the owner folder: which take's folder is there. A take holds from the
  // landing of its move in until its folder leaves; a folder moved aside and put back by the take
  // that moved it holds again for the take it held for.
  int renameFolder(const std::string& from, const std::string& to) {
    const std::string by = current().ctx;
    const Process& p = proc();
    const bool letGo = letGoSince_.count(p.id) > 0;
    const Ns letGoSince = letGo ? letGoSince_[p.id] : 0;
    const int mover = p.id;
    return ask("rename", from + " -> " + to, [this, from, to, by, mover, letGo, letGoSince](World&, Request&) {
      const int e = share_.rename(from, to);
      if (e != 0) return e;
      const std::string breaker = names_.owner + ".breaker";
      if (from == breaker) {
        if (breakerClaimedBy_ >= 0 && breakerClaimedBy_ != mover &&
            !processes_[static_cast<std::size_t>(breakerClaimedBy_)]->killed)
          fault("(g) P%d moved away the breaker P%d claimed by removing its mark", mover, breakerClaimedBy_);
        else if (breakerYoungAndLive(mover))
          fault("(g) P%d moved away the breaker %s took %.3f s before, its PC alive", mover, breakerTake_.c_str(),
                static_cast<double>(now_ - breakerSince_) / 1e9);
        breakerTake_.clear();
      }
      if (from == breaker || to == breaker) breakerClaimedBy_ = -1;
      if (to == breaker) {
        breakerTake_ = by;
        breakerSince_ = now_;
        mayDieAsItLands(mover, breakerDeath_, "breaker");
      }
      if (from == names_.owner && !letGo && breakerYoungAndLive(mover))
        fault("(g) P%d moved the owner folder aside under the breaker %s took %.3f s before, its PC alive", mover,
              breakerTake_.c_str(), static_cast<double>(now_ - breakerSince_) / 1e9);
      if (from == names_.owner && !ownerTake_.empty() && ownerTake_ != by) {
        const Hold& h = holds_[ownerTake_];
        if (letGo && letGoSince < h.began)
          sign("a let-go begun before another take's hold moved that take's folder away");
        else if (letGo)
          sign("a let-go moved the folder of another take, at the owner folder since its own");
        else if (now_ - h.began < s_.staleNs && !processes_[static_cast<std::size_t>(h.process)]->killed)
          sign("a waiter moved aside the folder of a live take younger than the stale time");
        if (!letGo && breakerTake_ != by) sign("a waiter moved the owner folder aside, the breaker another's");
      }
      if (from == names_.owner) {
        aside_[to] = {ownerTake_, by};
        ownerTake_.clear();
      } else if (to == names_.owner) {
        auto it = aside_.find(from);
        if (it != aside_.end() && it->second.second == by && !it->second.first.empty()) {
          ownerTake_ = it->second.first;
          holds_[ownerTake_].ended = -1;
          trace("the folder of %s put back by %s", ownerTake_.c_str(), by.c_str());
        } else {
          ownerTake_ = by;
          mayDieAsItLands(mover, ownerDeath_, "owner folder");
        }
      }
      lockNamesChanged(by);
      return 0;
    });
  }
  // The rename of a folder answered: a claimer's move of the breaker tried, its claim over.
  void renameAnswered(const std::string& from) {
    if (from == names_.owner + ".breaker" && breakerClaimedBy_ == proc().id) breakerClaimedBy_ = -1;
  }
  // A mark in the breaker removed: the breaker there claimed by the remover, to move aside alone,
  // from the landing until its remover is told otherwise or has tried its move.
  int removeFile(const std::string& path) {
    const int mover = proc().id;
    const int e = ask("unlink", path, [this, path, mover](World&, Request&) {
      const int e = share_.removeFile(path);
      if (e == 0 && SimShare::startsWith(path, names_.owner + ".breaker/t-")) breakerClaimedBy_ = mover;
      return e;
    });
    if (e != 0 && breakerClaimedBy_ == mover) breakerClaimedBy_ = -1;
    return e;
  }
  int removeFolder(const std::string& path) {
    const std::string by = current().ctx;
    return ask("rmdir", path, [this, path, by](World&, Request&) {
      const int e = share_.removeFolder(path);
      if (e == 0 && path == names_.owner) {
        ownerTake_.clear();
        lockNamesChanged(by);
      }
      return e;
    });
  }
  // What a schedule showed of the known ways the earlier build fails, noted as they land.
  void sign(const char* what) {
    trace("SIGN %s", what);
    signs_.insert(what);
  }
  std::set<std::string> signs_;

  std::set<std::string> takesAtOwner() const override {
    if (ownerTake_.empty() || share_.folderExists(names_.owner) != 0) return {};
    return {ownerTake_};
  }

  // Byte locks, kept by each machine's client to itself.
  int byteLock(int fd, int command, const struct flock& request) {
    Process& p = proc();
    auto it = pc(p).fds.find(fd);
    if (it == pc(p).fds.end()) {
      errno = EBADF;
      return -1;
    }
    Ofd* d = it->second.get();
    const auto key = std::make_pair(p.machine->id, d->path);
    if (request.l_type == F_UNLCK) {
      if (byteHolders_[key].first == d) letByteGo(key);
      return 0;
    }
    for (;;) {
      auto& holder = byteHolders_[key];
      if (holder.first == nullptr || holder.first == d) {
        holder = {d, p.id};
        return 0;
      }
      if (command != F_OFD_SETLKW && command != F_SETLKW) {
        errno = EAGAIN;
        return -1;
      }
      if (ending_) {
        errno = ENOLCK;
        return -1;
      }
      Actor& a = current();
      byteWaiters_[key].push_back(&a);
      a.state = Actor::Waiting;
      dispatch(&a);
      a.state = Actor::Running;
      if (a.abort) throw SimAbort{};
      enter(p);
    }
  }
  void closeFd(int fd) {
    Process& p = proc();
    auto it = pc(p).fds.find(fd);
    if (it == pc(p).fds.end()) return;
    const auto key = std::make_pair(p.machine->id, it->second->path);
    if (byteHolders_[key].first == it->second.get()) letByteGo(key);
    pc(p).fds.erase(it);
  }
  void killed(Process& p) override {
    for (auto& [key, holder] : byteHolders_)
      if (holder.first && holder.second == p.id) letByteGo(key);
  }
  bool byteLockHeldByAnother(Process& p) {
    auto it = byteHolders_.find({p.machine->id, lockFile_});
    return it != byteHolders_.end() && it->second.first && it->second.second != p.id;
  }

  void* startThread(std::function<void()> body) {
    Process& p = proc();
    p.threads.emplace_back();
    Actor& a = p.threads.back();
    Process* proc = &p;
    a.body = [this, proc, body = std::move(body)] {
      enter(*proc);
      body();
    };
    startActor(p, a, now_);
    return &a;
  }
  void joinThread(void* actor) {
    Actor* a = static_cast<Actor*>(actor);
    while (a && a->state != Actor::Done && !ending_) pause(kMs / 100);
  }
  // Sleeps until the time on p's steady clock, a few milliseconds at a time; false where the world
  // ends (a thread of the lock's own then ends).
  bool waitEnds(Ns until) {
    if (ending_ || processEnded()) {
      if (current().body) throw SimAbort{};
      return false;
    }
    Process& p = proc();
    const Ns left = until - steadyNs(p);
    pause(std::clamp<Ns>(left, 1, 5 * kMs));
    return true;
  }
  // Never thrown out of: a sleep may be a destructor's (a let-go's retry).
  void sleepFor(Ns ns) {
    if (ending_ || processEnded()) return;
    if (ns <= 0) return;
    current().callRequests = 0;  // a call that sleeps between its tries polls: its bound counts a try
    pause(ns);
  }

  std::string procText(const std::string& path) {
    Process& p = proc();
    if (path == "/proc/sys/kernel/random/boot_id") return "boot-of-machine-" + std::to_string(p.machine->id);
    int pid = 0;
    if (path == "/proc/self/stat")
      pid = 100 + p.id;
    else if (std::sscanf(path.c_str(), "/proc/%d/stat", &pid) != 1)
      return "";
    for (auto& q : processes_)
      if (100 + q->id == pid && q->machine == p.machine && !q->killed) {
        std::string line = std::to_string(pid) + " (orva) S";
        for (int i = 4; i < 22; ++i) line += " 0";
        return line + " " + std::to_string(1000 + q->id) + " 0 0";
      }
    return "";
  }
  unsigned random() { return static_cast<unsigned>(randomBits()); }

  void registration(Process& p) override;
  void beatLanded(const std::string& path, const std::shared_ptr<SimFile>& file, int writer) {
    if (path != names_.holder() || ownerTake_.empty()) return;
    std::shared_ptr<SimFile> there;
    if (share_.open(path, there) != 0 || there != file) return;
    if (tokenProcess_[ownerTake_] != writer)
      sign("a holder line written by path over the line of another process's take");
  }

 private:
  // A thread of the lock's own whose process's step ended: the process exits, and the thread with it.
  bool processEnded() {
    Actor& a = current();
    return a.body && a.proc->stepDone;
  }

 private:
  friend class PriorHold;
  static std::vector<char>& pristineData() {
    static std::vector<char> bytes;
    return bytes;
  }
  static std::vector<char>& pristineBss() {
    static std::vector<char> bytes;
    return bytes;
  }
  void letByteGo(const std::pair<int, std::string>& key) {
    byteHolders_[key] = {nullptr, -1};
    for (Actor* a : byteWaiters_[key]) push(now_, a);
    byteWaiters_[key].clear();
  }
  void mayDieAsItLands(int taker, double chance, const char* what) {
    Process& p = *processes_[static_cast<std::size_t>(taker)];
    if (p.killed || !rng_.chance(chance)) return;
    trace("P%d dies as its %s lands", taker, what);
    kill(p);
  }
  // Whether the breaker there was taken by a live PC's take too lately for any waiter to have seen
  // its line stand the stale time: no other process may move it, nor act while it is there (its own
  // process knows a breaker of a take given up for one it acts on no more).
  bool breakerYoungAndLive(int mover) {
    if (breakerTake_.empty()) return false;
    const auto taker = tokenProcess_.find(breakerTake_);
    if (taker == tokenProcess_.end() || taker->second == mover ||
        processes_[static_cast<std::size_t>(taker->second)]->killed)
      return false;
    return now_ - breakerSince_ < s_.staleNs - s_.staleNs / 10;
  }
  bool heldByAnotherDuring(const std::string& token, Ns from, Ns to) const {
    for (const auto& [t, h] : holds_)
      if (t != token && h.began <= to && (h.ended < 0 || h.ended >= from)) return true;
    return false;
  }

  std::string lockFile_;
  Process* loaded_ = nullptr;
  std::map<int, PcState> pcs_;
  std::string ownerTake_, breakerTake_;
  Ns breakerSince_ = 0;  // when the breaker there landed
  int breakerClaimedBy_ = -1;  // the process that removed the mark of the breaker there
  double breakerDeath_ = 0;  // the chance that a breaker's taker dies as it lands
  double ownerDeath_ = 0;    // the chance that a take dies as its owner folder lands
  Ns crowdWait_ = 0;         // every take's wait, where crowded
  std::map<int, Ns> letGoSince_;
  std::map<std::string, std::pair<std::string, std::string>> aside_;  // folder: the take it held for, who moved it
  std::map<std::pair<int, std::string>, std::pair<Ofd*, int>> byteHolders_;
  std::map<std::pair<int, std::string>, std::vector<Actor*>> byteWaiters_;
  int takes_ = 0;
};

void PriorWorld::registration(Process& p) {
  Actor& a = p.step;
  const std::string token = "t" + std::to_string(p.id) + "." + std::to_string(++takes_);
  tokenProcess_[token] = p.id;
  a.ctx = token;
  p.waiting = true;
  p.waitBegan = now_;
  const Ns waitNs = crowdWait_ > 0 ? crowdWait_ : rng_.between(s_.staleNs, 4 * s_.staleNs);
  trace("P%d takes as %s", p.id, token.c_str());
  std::optional<pp::UpdateLock> lock;
  int outcome = 0;  // 0 taken, 1 busy, 2 another failure
  call(a, "take", [&] {
    enter(p);
    pp::testing::setUpdateLockWaitMs(static_cast<int>(waitNs / kMs));
    try {
      lock.emplace(lockFile_);
    } catch (const pp::UpdateLockBusy&) {
      outcome = 1;
    } catch (const pp::FileError& e) {
      outcome = 2;
      trace("P%d take failed: %s", p.id, e.what());
    }
    return 0;
  });
  p.waiting = false;
  if (s_.calm && !ending_ && !p.killed && now_ - p.waitBegan > waitNs + s_.staleNs / 4)
    fault("(c) P%d's take outlived its wait", p.id);
  trace("P%d take: %d", p.id, outcome);
  if (outcome == 1 && !ending_ && !p.killed && !heldByAnotherDuring(token, p.waitBegan, now_)) {
    if (byteLockHeldByAnother(p))
      fault("(f) P%d refused as another PC updating, no owner folder held in its wait, the byte lock another "
            "copy's on its machine", p.id);
    else
      fault("(f) P%d refused as another PC updating, no owner folder held in its wait", p.id);
  }
  if (!lock) return;
  PriorHold h(*this, p, token, lockFile_);
  writesUnder(p, h);
  p.handles.clear();
  letGoSince_[p.id] = now_;
  call(a, "letGo", [&] {
    enter(p);
    try {
      lock.reset();
    } catch (const pp::FileError& e) {
      trace("P%d let-go failed: %s", p.id, e.what());
    }
    return 0;
  });
  letGoSince_.erase(p.id);
}

lc::HoldState PriorHold::check() {
  w_.enter(p_);
  try {
    pp::confirmUpdateLocksHeld(lockFile_);
  } catch (const pp::UpdateLockLost&) {
    return lc::HoldState::Lost;
  } catch (const pp::FileError&) {
    return lc::HoldState::Unanswered;
  }
  return lc::HoldState::Held;
}

bool PriorHold::trusted() const {
  w_.enter(p_);
  return pp::priorHoldTrusted(lockFile_);
}

lc::HeldTake::AfterWrite PriorHold::afterWrite() {
  w_.enter(p_);
  try {
    pp::confirmUpdateLocksHeldAfterWrite(lockFile_, 0);
  } catch (const pp::UpdateLockLostAfterWrite&) {
    return lc::HeldTake::AfterWrite::Lost;
  } catch (const pp::FileError&) {
    return lc::HeldTake::AfterWrite::Unanswered;
  }
  return lc::HeldTake::AfterWrite::Made;
}

int PriorHold::commit(const std::string& from, const std::string& to, lc::HoldState& state) {
  w_.enter(p_);
  try {
    return pp::detail::renameUnderHeldLock(from, to);
  } catch (const pp::UpdateLockLost&) {
    state = lc::HoldState::Lost;
  } catch (const pp::FileError&) {
    state = lc::HoldState::Unanswered;
  }
  return EIO;
}

}  // namespace locksim

// ---------------------------------------------------------------------------------------------
// The system, as the earlier build calls it.

namespace {

locksim::PriorWorld& W() { return *locksim::theWorld; }

int answer(int e) {
  if (e == 0) return 0;
  errno = e;
  return -1;
}

std::shared_ptr<locksim::Ofd> ofdOf(int fd) {
  auto& fds = W().pc(W().proc()).fds;
  auto it = fds.find(fd);
  return it == fds.end() ? nullptr : it->second;
}

}  // namespace

namespace shim {

using locksim::Request;
using locksim::SimFile;
using locksim::World;

int rename(const char* from, const char* to) {
  const int e = W().renameFolder(from, to);
  W().renameAnswered(from);
  return answer(e);
}

int unlink(const char* path) { return answer(W().removeFile(path)); }

int rmdir(const char* path) { return answer(W().removeFolder(path)); }

int mkdir(const char* path, mode_t) {
  locksim::Process& p = W().proc();
  const int e = p.sys->makeFolder(path);
  W().enter(p);
  return answer(e);
}

int open(const char* path, int flags, mode_t) {
  auto d = std::make_shared<locksim::Ofd>();
  d->path = path;
  const std::string name = path;
  const int e = W().ask("open", name, [name, flags, d](World& w, Request&) {
    std::shared_ptr<SimFile> file;
    int err = w.share().open(name, file);
    if (err == ENOENT && (flags & O_CREAT)) {
      err = w.share().writeFile(name, "");
      if (err == 0) err = w.share().open(name, file);
    } else if (err == 0 && (flags & O_TRUNC)) {
      file->bytes.clear();
    }
    if (err == 0) d->file = file;
    return err;
  });
  if (e != 0) return answer(e);
  locksim::PcState& pc = W().pc(W().proc());
  const int fd = pc.nextFd++;
  pc.fds[fd] = d;
  return fd;
}

int close(int fd) {
  W().closeFd(fd);
  return 0;
}

ssize_t read(int fd, void* buffer, std::size_t size) {
  const std::shared_ptr<locksim::Ofd> d = ofdOf(fd);
  if (!d) return answer(EBADF);
  if (!d->read) {
    locksim::Process* p = &W().proc();
    const bool askStatus = d->statusAsked;
    std::string bytes;
    // A client reads no further than a size it kept of the file of that name before, unless the
    // server was asked for this one's.
    const int e = W().ask(
        "read", d->path,
        [d, p, askStatus](World& w, Request& r) {
          if (!d->file) return EBADF;
          r.bytes = d->file->bytes;
          auto kept = p->sizesKept.find(d->path);
          if (!askStatus && w.staleSizes() && kept != p->sizesKept.end() && kept->second.first != d->file &&
              kept->second.second < r.bytes.size())
            r.bytes.resize(kept->second.second);
          else
            p->sizesKept[d->path] = {d->file, r.bytes.size()};
          return 0;
        },
        &bytes);
    if (e != 0) return answer(e);
    d->read = true;
    d->bytes = bytes;
    d->pos = 0;
  }
  const std::size_t n = std::min(size, d->bytes.size() - d->pos);
  std::memcpy(buffer, d->bytes.data() + d->pos, n);
  d->pos += n;
  return static_cast<ssize_t>(n);
}

ssize_t pwrite(int fd, const void* data, std::size_t size, off_t offset) {
  const std::shared_ptr<locksim::Ofd> d = ofdOf(fd);
  if (!d) return answer(EBADF);
  const std::string bytes(static_cast<const char*>(data), size);
  const std::size_t at = static_cast<std::size_t>(offset);
  const int writer = W().proc().id;
  const int e = W().ask("pwrite", d->path, [d, bytes, at, writer](World&, Request&) {
    W().beatLanded(d->path, d->file, writer);
    std::string& file = d->file->bytes;  // written by its handle, wherever the file went
    if (file.size() < at + bytes.size()) file.resize(at + bytes.size());
    file.replace(at, bytes.size(), bytes);
    return 0;
  });
  if (e != 0) return answer(e);
  return static_cast<ssize_t>(size);
}

int fstat(int fd, struct stat* st) {
  const std::shared_ptr<locksim::Ofd> d = ofdOf(fd);
  if (!d) return answer(EBADF);
  std::memset(st, 0, sizeof *st);
  st->st_dev = 1;
  st->st_mode = S_IFREG | 0666;
  st->st_size = static_cast<off_t>(d->file ? d->file->bytes.size() : 0);
  return 0;
}

int statusFromServer(int fd, struct stat& st) {
  const std::shared_ptr<locksim::Ofd> d = ofdOf(fd);
  if (!d) return answer(EBADF);
  std::string size;
  const int e = W().ask(
      "status", d->path,
      [d](World&, Request& r) {
        r.bytes = std::to_string(d->file ? d->file->bytes.size() : 0);
        return 0;
      },
      &size);
  if (e != 0) return answer(e);
  d->statusAsked = true;
  std::memset(&st, 0, sizeof st);
  st.st_dev = 1;
  st.st_mode = S_IFREG | 0666;
  st.st_size = static_cast<off_t>(std::atoll(size.c_str()));
  return 0;
}

int posix_fadvise(int, off_t, off_t, int) { return 0; }

struct Dir {
  std::vector<std::string> names;
  std::size_t next = 0;
  Dirent entry{};
};

Dir* opendir(const char* path) {
  locksim::Process& p = W().proc();
  auto dir = std::make_unique<Dir>();
  const int e = p.sys->listFolder(path, dir->names);
  W().enter(p);
  if (e != 0) {
    errno = e;
    return nullptr;
  }
  return dir.release();
}

Dirent* readdir(Dir* dir) {
  if (dir->next >= dir->names.size()) return nullptr;
  std::snprintf(dir->entry.d_name, sizeof dir->entry.d_name, "%s", dir->names[dir->next++].c_str());
  return &dir->entry;
}

int closedir(Dir* dir) {
  delete dir;
  return 0;
}

ssize_t readlink(const char*, char* buffer, std::size_t size) {
  const std::string link = "pid:[4026531836]";
  const std::size_t n = std::min(size, link.size());
  std::memcpy(buffer, link.data(), n);
  return static_cast<ssize_t>(n);
}

int fcntl(int fd, int command, struct flock* request) { return W().byteLock(fd, command, *request); }

pid_t getpid() { return 100 + W().proc().id; }

int clock_gettime(clockid_t clock, timespec* now) {
  locksim::Process& p = W().proc();
  const std::int64_t ns = clock == CLOCK_BOOTTIME ? W().bootNs(p) : W().steadyNs(p);
  now->tv_sec = static_cast<time_t>(ns / 1000000000);
  now->tv_nsec = static_cast<long>(ns % 1000000000);
  return 0;
}

int gethostname(char* name, std::size_t size) {
  std::snprintf(name, size, "pc%d", W().proc().machine->id);
  return 0;
}

int pthread_atfork(void (*)(), void (*)(), void (*)()) { return 0; }

SteadyClock::time_point SteadyClock::now() { return time_point(duration(W().steadyNs(W().proc()))); }

void sleepNs(std::int64_t ns) { W().sleepFor(ns); }

namespace {
platform::lockcore::LockMutex& worldMutex(const Mutex* m) {
  auto& slot = W().pc(W().proc()).mutexes[m];
  if (!slot) slot = std::make_unique<platform::lockcore::LockMutex>();
  return *slot;
}
}  // namespace

void Mutex::lock() { W().lockMutex(worldMutex(this)); }
void Mutex::unlock() { W().unlockMutex(worldMutex(this)); }
bool Mutex::try_lock() {
  platform::lockcore::LockMutex& m = worldMutex(this);
  if (m.owner != nullptr) return false;
  m.owner = &W().current();
  return true;
}

bool waitEnds(SteadyClock::time_point until) { return W().waitEnds(until.time_since_epoch().count()); }

void* startThread(std::function<void()> body) { return W().startThread(std::move(body)); }
void joinThread(void* actor) { W().joinThread(actor); }

unsigned RandomDevice::operator()() { return W().random(); }

std::string procText(const std::string& path) { return W().procText(path); }

}  // namespace shim

namespace prior_platform {

std::string temporaryNameFor(const std::string& path) {
  locksim::PcState& pc = W().pc(W().proc());
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  return folder + "." + path.substr(folder.size()) + ".~" + std::to_string(shim::getpid()) + "-" +
         std::to_string(pc.temporaries++);
}

bool folderExists(const std::string& path) {
  locksim::Process& p = W().proc();
  const int e = p.sys->folderExists(path);
  W().enter(p);
  return e == 0;
}

namespace detail {
int renameRetrying(const std::string& from, const std::string& to) {
  return retryWhileInUse(true, [&] {
    locksim::Process& p = W().proc();
    const int e = p.sys->replaceFile(from, to);
    W().enter(p);
    errno = e;
    return e == 0;
  });
}
}  // namespace detail

}  // namespace prior_platform

// ---------------------------------------------------------------------------------------------
// The runs: one world at a time, the lock's globals being one.

namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback, bool* given = nullptr) {
  const char* text = std::getenv(name);
  if (given) *given = text != nullptr && *text != '\0';
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

}  // namespace

std::uint64_t runningSeed = 0;

int main() {
  locksim::PriorWorld::keepPristine();
  std::set_terminate([] {
    std::fprintf(stderr, "schedule seed %llu ended the run\n", static_cast<unsigned long long>(runningSeed));
    std::abort();
  });
  bool seedGiven = false, countGiven = false;
  std::random_device device;
  const std::uint64_t drawn = (static_cast<std::uint64_t>(device()) << 32) | device();
  const std::uint64_t first = envNumber("LOCK_SIM_SEED", drawn, &seedGiven);
  std::uint64_t count = envNumber("LOCK_SIM_SCHEDULES", 10000, &countGiven);
  const bool replay = seedGiven && !countGiven;
  if (replay) count = 1;
  const bool allFaults = envNumber("LOCK_SIM_ALL_FAULTS", 0) != 0;
  locksim::SimThreads pool;
  std::map<std::string, std::pair<long, std::uint64_t>> kinds, signs;  // schedules, the first seed
  long failed = 0, holds = 0, requests = 0;
  std::uint64_t lastFailed = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    locksim::ScheduleOutcome out;
    std::set<std::string> signed_;
    runningSeed = first + i;
    {
      locksim::PriorWorld world(first + i, replay, &pool, allFaults);
      out = world.run();
      signed_ = world.signs_;
    }
    holds += out.holds;
    requests += out.requests;
    if (replay) std::printf("%s", out.trace.c_str());
    if (out.faults.empty()) continue;
    ++failed;
    lastFailed = first + i;
    for (const std::string& kind : out.faultKinds) {
      auto [it, fresh] = kinds.try_emplace(kind, 0, first + i);
      ++it->second.first;
    }
    for (const std::string& sign : signed_) {
      auto [it, fresh] = signs.try_emplace(sign, 0, first + i);
      ++it->second.first;
    }
    if (replay)
      for (const std::string& f : out.faults) std::printf("FAULT %s\n", f.c_str());
  }
  std::printf("earlier build's lock%s: seeds %llu to %llu, %llu schedules: %ld requests, %ld holds; %ld failed\n",
              allFaults ? " (every fault on)" : "", static_cast<unsigned long long>(first),
              static_cast<unsigned long long>(first + count - 1), static_cast<unsigned long long>(count), requests,
              holds, failed);
  for (const auto& [kind, seen] : kinds)
    std::printf("  %6ld schedules (%.1f per 10,000), first seed %llu (schedule %llu): %s\n", seen.first,
                1e4 * static_cast<double>(seen.first) / static_cast<double>(count),
                static_cast<unsigned long long>(seen.second),
                static_cast<unsigned long long>(seen.second - first + 1), kind.c_str());
  std::printf("  seen in the failed schedules:\n");
  for (const auto& [sign, seen] : signs)
    std::printf("  %6ld schedules (%.1f per 10,000), first seed %llu (schedule %llu): %s\n", seen.first,
                1e4 * static_cast<double>(seen.first) / static_cast<double>(count),
                static_cast<unsigned long long>(seen.second),
                static_cast<unsigned long long>(seen.second - first + 1), sign.c_str());
  if (failed > 0 && !replay)
    std::printf("replay one: %sLOCK_SIM_SEED=%llu tools/lock-sim-prior.sh\n", allFaults ? "LOCK_SIM_ALL_FAULTS=1 " : "",
                static_cast<unsigned long long>(lastFailed));
  std::fflush(stdout);
  // The earlier build's statics hold the last process's state: no destructor of theirs is run.
  std::_Exit(failed > 0 ? 1 : 0);
}
