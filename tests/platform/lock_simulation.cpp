// The world of the lock simulation (lock_simulation.h): the PCs' systems, the scheduler, the share's
// holds as they land and the checks made on them, and the PCs' threads. The schedules are run by
// lock_simulation_test.cpp.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <sstream>

#include "platform/lock_simulation.h"

namespace locksim {

namespace {

// A data file's bytes are this many write numbers, as "0,0,0,0" at the start. Each page names the
// last write to it, so a glance at the bytes tells whose write stands there.
constexpr int kPages = 4;
constexpr int kCallBound = 100;  // requests one call of the lock may make

// The core's hold as the world asks it.
class CoreHold : public HoldUnderTest {
 public:
  // Only a reference is kept, so the take must outlive this adapter. registration() sees to that:
  // it moves the take to the process's finished list after the writes are over.
  explicit CoreHold(lc::HeldTake& h) : h_(h) {}
  const std::string& token() const override { return h_.token(); }
  lc::HoldState check() override { return h_.check(); }
  bool trusted() const override { return h_.trusted(); }
  lc::HeldTake::AfterWrite afterWrite() override { return h_.afterWrite(); }
  int commit(const std::string& from, const std::string& to, lc::HoldState& state) override {
    return h_.commit(from, to, state);
  }
  bool stoppedWhileHeld() override { return h_.stoppedWhileHeld(); }

 private:
  lc::HeldTake& h_;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// A PC's system: every request goes through the world.

class SimSystem : public lc::LockSystem {
 public:
  SimSystem(World& w, Process& p) : w_(w), p_(p) {}
  int makeFolder(const std::string& path) override {
    return w_.request(p_, "mkdir", path, [path](World& w, Request&) { return w.share().makeFolder(path); });
  }
  int rename(const std::string& from, const std::string& to) override {
    // The token is taken now, by value. The function below runs at the landing, on whichever
    // thread drives the world then, when current() may be another actor.
    const std::string by = w_.current().ctx;
    return w_.request(p_, "rename", from + " -> " + to, [from, to, by](World& w, Request&) {
      const int e = w.share().rename(from, to);
      // Told at the landing and not at the answer, so a hold begins or ends at the moment the
      // share changes, even when the answer is lost afterwards.
      if (e == 0) w.lockNamesChanged(by);
      return e;
    });
  }
  int replaceFile(const std::string& from, const std::string& to) override {
    const std::string by = w_.current().ctx;
    return w_.request(p_, "replace", from + " -> " + to, [from, to, by](World& w, Request&) {
      std::shared_ptr<SimFile> replaced;
      // The old bytes are read before the rename takes them away, for the page by page comparison.
      // A missing target gives an empty string, which pagesOf() reads as zeros.
      const std::string before = w.share().open(to, replaced) == 0 ? replaced->bytes : std::string();
      const int e = w.share().rename(from, to);
      if (e == 0) w.replacementLanded(to, by, before);
      return e;
    });
  }
  int removeFolder(const std::string& path) override {
    const std::string by = w_.current().ctx;
    return w_.request(p_, "rmdir", path, [path, by](World& w, Request&) {
      const int e = w.share().removeFolder(path);
      if (e == 0) w.lockNamesChanged(by);
      return e;
    });
  }
  int removeFile(const std::string& path) override {
    return w_.request(p_, "unlink", path, [path](World& w, Request&) { return w.share().removeFile(path); });
  }
  int writeFile(const std::string& path, const std::string& bytes) override {
    return w_.request(p_, "write", path, [path, bytes](World& w, Request&) { return w.share().writeFile(path, bytes); });
  }
  int readFile(const std::string& path, bool askStatus, std::string& bytes) override {
    Process* p = &p_;
    return w_.request(
        p_, askStatus ? "read+status" : "read", path,
        [path, askStatus, p](World& w, Request& r) {
          std::shared_ptr<SimFile> file;
          const int e = w.share().open(path, file);
          if (e != 0) return e;
          r.bytes = file->bytes;
          // A client that asks no status may go by the size it kept of the file formerly at this
          // path. If it kept 7 bytes and the new file has 9, only 7 arrive. The old entry then
          // stays, so later reads are cut too, until one asks the status. An unchanged file, or a
          // new one no longer than the size kept, is read whole and its size kept anew.
          auto kept = p->sizesKept.find(path);
          if (!askStatus && w.staleSizes() && kept != p->sizesKept.end() && kept->second.first != file &&
              kept->second.second < r.bytes.size())
            r.bytes.resize(kept->second.second);  // the size kept of the file that was there before
          else
            p->sizesKept[path] = {file, r.bytes.size()};
          return 0;
        },
        &bytes);
  }
  int folderExists(const std::string& path) override {
    return w_.request(p_, "exists", path, [path](World& w, Request&) { return w.share().folderExists(path); });
  }
  int listFolder(const std::string& path, std::vector<std::string>& names) override {
    return w_.request(
        p_, "list", path, [path](World& w, Request& r) { return w.share().listFolder(path, r.names); }, nullptr,
        &names);
  }
  std::int64_t bootNs() override { return w_.bootNs(p_); }
  std::int64_t steadyNs() override { return w_.steadyNs(p_); }
  void sleepNs(std::int64_t ns) override { w_.sleep(p_, ns); }
  void lock(lc::LockMutex& mutex) override { w_.lock(p_, mutex); }
  void unlock(lc::LockMutex& mutex) override { w_.unlock(p_, mutex); }
  std::string processName() override { return p_.name; }
  bool endedOnThisPc(const std::string& line) override { return w_.endedOnMachine(p_, line); }
  std::uint64_t randomBits() override { return w_.randomBits(); }

 private:
  World& w_;
  Process& p_;
};

// ---------------------------------------------------------------------------------------------
// The world.

World::World(std::uint64_t seed, bool keepTrace, SimThreads* threads, bool allFaults)
    : threads_(threads ? *threads : ownThreads_), rng_(seed), keepTrace_(keepTrace) {
  // below(n) stays under n, so there are two to five PCs. The settings are drawn from the seed
  // alone, so a seed names a schedule.
  s_.pcs = 2 + static_cast<int>(rng_.below(4));
  s_.calm = rng_.chance(0.3);
  s_.kill = rng_.chance(0.6) ? 0.002 : 0;
  // A calm schedule keeps only the kills: no stops, sleeps, delays, lost answers or refusals.
  // checkLiveness() and the limit on a take's wait judge only such schedules, since the other
  // faults may rightly hold a waiter up.
  if (!s_.calm) {
    s_.stop = rng_.chance(0.6) ? 0.01 : 0;
    s_.sleep = rng_.chance(0.4) ? 0.003 : 0;
    s_.late = rng_.chance(0.6) ? 0.02 : 0;
    s_.lostAnswer = rng_.chance(0.5) ? 0.01 : 0;
    s_.refuse = rng_.chance(0.5) ? 0.02 : 0;
    s_.silent = rng_.chance(0.4) ? 0.004 : 0;
    s_.staleSizes = rng_.chance(0.3);
  }
  // Set over the values drawn, not in place of drawing them: the number of PCs stays the one the
  // seed gives.
  if (allFaults) {
    s_.calm = false;
    s_.kill = 0.002;
    s_.stop = 0.01;
    s_.sleep = 0.003;
    s_.late = 0.02;
    s_.lostAnswer = 0.01;
    s_.refuse = 0.02;
    s_.silent = 0.004;
    s_.staleSizes = true;
  }
  s_.existForNotEmpty = rng_.chance(0.5);
  s_.restartAfterKill = rng_.chance(0.5);
  // A generator of its own, so that these draws take nothing from rng_ and leave the rest of the
  // seed's schedule as it is.
  SimRng refusal(seed ^ 0x6a09e667f3bcc908ULL);
  s_.refusedName = allFaults || (!s_.calm && refusal.chance(0.3));
  if (s_.refusedName) {
    // The stretch begins within the first eight stale times and lasts three to twelve of them,
    // long enough for a lock that merely retries to be seen doing so.
    s_.refusedFrom = refusal.between(0, 8 * s_.staleNs);
    s_.refusedUntil = s_.refusedFrom + refusal.between(3 * s_.staleNs, 12 * s_.staleNs);
    s_.refusedErr = refusal.chance(0.5) ? EACCES : EPERM;
  }
  share_.existForNotEmpty = s_.existForNotEmpty;
  times_.staleNs = s_.staleNs;
  names_.owner = "/d/Ma更新中.lock.owner";
  dataPaths_ = {"/d/Ma保全履歴.dat", "/d/Ma設備台帳.dat"};
  // Written straight to the share, not by a request: no actor exists yet, and the files must be
  // there before the first PC reads them.
  for (const std::string& path : dataPaths_) share_.writeFile(path, bytesOf(std::vector<long>(kPages, 0)));
  // Page number 0 stands for the contents at the start. It has an entry like a real write, so the
  // checks can look up what a landing went over without a special case.
  writes_[0] = Write{};
  writes_[0].acked = true;
  char text[256];
  std::snprintf(text, sizeof text,
                "%d PCs%s; stop %.3f sleep %.3f kill %.3f late %.3f lost answer %.3f refuse %.3f silent %.3f%s%s%s",
                s_.pcs, s_.calm ? ", calm" : "", s_.stop, s_.sleep, s_.kill, s_.late, s_.lostAnswer, s_.refuse,
                s_.silent, s_.staleSizes ? ", stale sizes" : "", s_.existForNotEmpty ? ", EEXIST" : "",
                s_.restartAfterKill ? ", restarts" : "");
  out_.describe = text;
  if (s_.refusedName) {
    std::snprintf(text, sizeof text, "; a name refused from %.3f to %.3f ms", static_cast<double>(s_.refusedFrom) / 1e6,
                  static_cast<double>(s_.refusedUntil) / 1e6);
    out_.describe += text;
  }
}

World::~World() {
  // run() clears each thread it has waited for, so only threads not yet waited for are waited for
  // here.
  for (auto& p : processes_)
    for (Actor* a : p->actors())
      if (a->thread) threads_.waitFor(a->thread);
}

void World::trace(const char* fmt, ...) {
  if (!keepTrace_) return;  // a failed schedule is played again with its trace
  char line[512];
  int n = std::snprintf(line, sizeof line, "%9.3f ", static_cast<double>(now_) / 1e6);
  va_list args;
  va_start(args, fmt);
  n += std::vsnprintf(line + n, sizeof line - static_cast<std::size_t>(n), fmt, args);
  va_end(args);
  // vsnprintf returns the length it wanted, not the length it wrote. A line of 700 characters is
  // cut to the 511 that the buffer holds, and only those are hashed and kept.
  const std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(n), sizeof line - 1);
  for (std::size_t i = 0; i < len; ++i) hash_ = (hash_ ^ static_cast<unsigned char>(line[i])) * 1099511628211ULL;
  out_.trace.append(line, len).push_back('\n');
  tail_.emplace_back(line, len);
  // The last forty lines are kept apart, for the tail that the first fault copies.
  if (tail_.size() > 40) tail_.pop_front();
}

void World::fault(const char* fmt, ...) {
  char text[512];
  int n = std::snprintf(text, sizeof text, "at %.3f ms: ", static_cast<double>(now_) / 1e6);
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text + n, sizeof text - static_cast<std::size_t>(n), fmt, args);
  va_end(args);
  // The text goes on without its time, which trace() puts in front itself. It is traced before the
  // tail is copied, so the tail ends with the fault's own line.
  if (keepTrace_) trace("FAULT %s", text + n);
  if (out_.faults.empty())
    for (const std::string& line : tail_) out_.traceTail += line + "\n";  // the steps up to the first fault
  if (out_.faults.size() < 8) out_.faults.push_back(text);
  // The format is kept, not the finished text: the same fault met by two PCs at two times counts
  // as one kind.
  out_.faultKinds.insert(fmt);
}

Process& World::addProcess(Machine& m, int registrations, Ns at) {
  auto p = std::make_unique<Process>();
  p->id = static_cast<int>(processes_.size());
  p->machine = &m;
  // The tabs end each part, so the search in endedOnMachine() for P1 and a tab does not find P10.
  p->name = "PC" + std::to_string(m.id) + "\tP" + std::to_string(p->id) + "\t" + std::to_string(at);
  p->sys = std::make_unique<SimSystem>(*this, *p);
  p->registrations = registrations;
  // The process is owned through a pointer, so this reference holds when a later restart makes the
  // list grow.
  Process& ref = *p;
  processes_.push_back(std::move(p));
  startActor(ref, ref.step, at);
  startActor(ref, ref.beater, at);
  // Set after the thread was started, yet in time: the thread waits for the baton before it looks
  // at the flag.
  ref.beater.beater = true;
  return ref;
}

// Gives an actor a real thread that runs only while it holds the baton. The step is queued for its
// start time. The renewing thread is not queued at all: it counts as idle until the step gains a
// hold or ends.
void World::startActor(Process& p, Actor& a, Ns at) {
  a.proc = &p;
  a.thread = threads_.run([this, &p, &a] {
    a.go.acquire();
    a.state = Actor::Running;
    try {
      // An actor first run at the world's end skips its body, but still goes through the steps
      // below, so the baton is passed on.
      if (!ending_) {
        if (a.body)
          a.body();
        else if (a.beater)
          beaterBody(p);
        else
          stepBody(p);
      }
    } catch (const SimAbort&) {
    }
    // Set before the last dispatch(), which goes by it: an actor that is done hands the baton over
    // and leaves instead of waiting to get it back.
    a.state = Actor::Done;
    if (&a == &p.step) {
      p.stepDone = true;
      // An idle renewing thread has no event in the queue. Without this one it would sleep on
      // until the world's end and not see that the step is done.
      if (p.beaterIdle && !p.beater.abort) {
        p.beaterIdle = false;
        push(now_, &p.beater);
      }
    }
    dispatch(&a);
  });
  if (&a == &p.beater) p.beaterIdle = true;
  else push(at, &a);
}

ScheduleOutcome World::run() {
  for (int i = 0; i < s_.pcs; ++i) {
    Machine* m = nullptr;
    // About one PC in five shares an earlier one's machine, and with it the clocks and the sleep.
    // The first always gets a machine of its own, as there is none to share.
    if (i > 0 && rng_.chance(0.2)) {
      m = machines_.back().get();  // a second copy on the same machine
    } else {
      auto fresh = std::make_unique<Machine>();
      fresh->id = static_cast<int>(machines_.size());
      // Each machine's two clocks start at offsets of their own and run up to 500 millionths fast
      // or slow, so times of two machines cannot be compared directly.
      fresh->bootOffset = rng_.between(1000 * kMs, 1000000 * kMs);
      fresh->steadyOffset = rng_.between(1000 * kMs, 1000000 * kMs);
      fresh->rate = 1.0 + static_cast<double>(rng_.between(-500, 500)) * 1e-6;
      m = fresh.get();
      machines_.push_back(std::move(fresh));
    }
    addProcess(*m, 1 + static_cast<int>(rng_.below(4)), rng_.between(0, s_.staleNs / 2));
  }
  trace("schedule: %s", out_.describe.c_str());
  // Called with no actor, this hands out the first baton and returns. The actors then drive the
  // world among themselves until one finds nothing left to run and releases finished_.
  dispatch(nullptr);
  finished_.acquire();
  for (auto& p : processes_)
    for (Actor* a : p->actors()) {
      threads_.waitFor(a->thread);
      a->thread = nullptr;
    }
  // Run only after the threads have ended, so the records are complete and no one changes them
  // meanwhile.
  finalChecks();
  out_.traceHash = hash_;
  out_.holds = holdCount_;
  return out_;
}

void World::push(Ns at, Actor* a, std::shared_ptr<Request> r) {
  queue_.push(Event{at, seq_++, a, std::move(r)});
}

// Runs the world on the calling thread until another actor is to run, hands it the baton and
// waits to get it back (or, where self ended, just leaves); returns when self is to run.
void World::dispatch(Actor* self) {
  for (;;) {
    if (queue_.empty() && !beginOrGoOnEnding()) {
      finished_.release();
      return;
    }
    if (queue_.empty()) continue;
    Event ev = queue_.top();
    queue_.pop();
    // The clock only goes forward: an event whose time has passed runs at the present time.
    if (ev.at > now_) now_ = ev.at;
    // Compared by equality, so the fault is told once although events go on being counted while
    // the world ends.
    if (++events_ == 2000000) {
      fault("(e) the world ran two million events without an end");
      ending_ = true;
    }
    // A landing needs no actor: it is done right here, and land() queues the answer. A stop or
    // sleep of the sender does not hold it back, so a request in flight lands while its PC stands
    // still.
    if (ev.req) {
      land(*ev.req);
      continue;
    }
    Actor* a = ev.actor;
    if (a->state == Actor::Done) continue;
    if (!ending_) {
      Process& p = *a->proc;
      // The event is dropped, but the actor's state stays Waiting, and by that beginOrGoOnEnding()
      // finds it later to let its thread end.
      if (p.killed) continue;  // never runs again, until the world ends
      const Ns wake = std::max(p.stoppedUntil, p.machine->asleepUntil);
      // A PC that is stopped or asleep gets its event back at the later of the two wake times, and
      // nothing of it runs before then.
      if (wake > now_) {
        push(wake, a);
        continue;
      }
      checkLiveness();
    }
    // The caller is next itself and still holds the baton, so it goes on without touching a
    // semaphore. current_ is still right, as no one else ran in between.
    if (a == self) return;
    current_ = a;
    // From this release on the other thread owns the world. The caller touches nothing shared
    // until its own semaphore lets it through.
    a->go.release();
    if (self == nullptr || self->state == Actor::Done) return;
    self->go.acquire();
    return;
  }
}

// The queue ran dry. Where actors are left (killed PCs' and the parked), the world ends: every
// request fails, the clocks jump ahead, and each thread is let run to its end.
bool World::beginOrGoOnEnding() {
  if (!ending_) {
    ending_ = true;
    trace("end of the schedule");
    for (auto& m : machines_) {
      // A million seconds, over eleven days, so that waits with a deadline on either clock find it
      // passed and give up.
      m->bootOffset += 1000000000 * kMs;
      m->steadyOffset += 1000000000 * kMs;
    }
  }
  bool waiting = false, blocked = false, blockedLive = false;
  for (auto& p : processes_)
    for (Actor* a : p->actors()) {
      // Actors that can still run go first and the blocked are left alone, since one of these may
      // yet let go of the mutex they wait for.
      if (a->state == Actor::Waiting || a->state == Actor::Fresh) {
        push(now_, a);
        waiting = true;
      } else if (a->state == Actor::Blocked) {
        blocked = true;
        blockedLive = blockedLive || !p->killed;
      }
    }
  if (waiting) return true;
  // Every actor is done. This is the only way to false, on which dispatch() lets run() go on.
  if (!blocked) return false;
  // A killed PC's threads, unwound out of order at the world's end, may meet at its mutex; a PC
  // that was not killed never may.
  if (blockedLive) fault("a thread waits for a lock mutex that no one will let go");
  for (auto& p : processes_)
    for (Actor* a : p->actors())
      if (a->state == Actor::Blocked) {
        // The flag makes lock() throw when the actor wakes, so it unwinds without ever getting the
        // mutex.
        a->abort = true;
        push(now_, a);
      }
  return true;
}

Ns World::drawPause() {
  // Half the pauses are well below the stale time, 35 in 100 lie around it, and 15 in 100 last two
  // to six stale times, long enough for others to claim the hold.
  const std::uint64_t kind = rng_.below(100);
  if (kind < 50) return rng_.between(1 * kMs, s_.staleNs / 4);
  if (kind < 85) return rng_.between(s_.staleNs / 4, 2 * s_.staleNs);
  return rng_.between(2 * s_.staleNs, 6 * s_.staleNs);
}

int World::drawRefusal() {
  // ENOENT and EEXIST are not among them, so a refusal drawn here cannot be taken for an answer on
  // whether a name is there.
  static const int errors[] = {EIO, ETIMEDOUT, ENOSPC, EDQUOT, EROFS, EACCES, ENOTCONN, ESTALE, EBUSY};
  return errors[rng_.below(sizeof errors / sizeof errors[0])];
}

void World::kill(Process& p) {
  p.killed = true;
  p.waiting = false;
  ++out_.kills;
  trace("P%d killed", p.id);
  killed(p);
  // A hold of this PC's may have just become one of the dead. The time that waiters are judged by
  // starts now.
  freeStateChanged();
  if (s_.restartAfterKill && !ending_) {
    // The newcomer is on the same machine, where endedOnThisPc() can tell that the killed one is
    // gone.
    Process& fresh = addProcess(*p.machine, 1 + static_cast<int>(rng_.below(2)), now_ + rng_.between(0, s_.staleNs));
    trace("P%d starts on machine %d", fresh.id, p.machine->id);
  }
}

// What may befall the PC at this request.
void World::interfere(Process& p, Ns& send) {
  if (rng_.chance(s_.stop)) {
    const Ns d = drawPause();
    p.stoppedUntil = std::max(p.stoppedUntil, now_ + d);
    p.pauses.emplace_back(now_, now_ + d);
    // The request goes out only after the pause. The PC thus stands still between its decision and
    // the act, which is where an old check does the most harm.
    send = std::max(send, now_ + d);
    trace("P%d stopped for %.3f ms", p.id, static_cast<double>(d) / 1e6);
  } else if (rng_.chance(s_.sleep)) {
    const Ns d = drawPause();
    Machine& m = *p.machine;
    // A machine already asleep is not put to sleep again. A new sleep is noted as a pause for
    // every process on it, since pausedBetween() asks by process.
    if (m.asleepUntil < now_) {
      m.asleepUntil = now_ + d;
      m.slept += d;
      for (auto& q : processes_)
        if (q->machine == &m) q->pauses.emplace_back(now_, now_ + d);
      send = std::max(send, now_ + d);
      trace("machine %d asleep for %.3f ms", m.id, static_cast<double>(d) / 1e6);
    }
  }
  if (rng_.chance(s_.silent)) {
    const Ns d = rng_.between(s_.staleNs / 4, 3 * s_.staleNs);
    // Silence delays only this PC's requests. They land after it ends, while other PCs are served
    // as usual.
    p.silentUntil = std::max(p.silentUntil, now_ + d);
    trace("server silent to P%d for %.3f ms", p.id, static_cast<double>(d) / 1e6);
  }
}

// Whether this request renames or removes the name refused in the stretch (chosen as the first of
// the lock's names asked so in it).
bool World::refusedForGood(const char* what, const std::string& path) {
  if (!s_.refusedName || now_ < s_.refusedFrom || now_ >= s_.refusedUntil) return false;
  const std::string w = what;
  std::string name;
  if (w == "rename" || w == "replace")
    name = path.substr(0, path.find(" -> "));
  else if (w == "rmdir" || w == "unlink")
    name = path;
  else
    return false;
  // The first of the lock's names asked for in the stretch is picked and stays picked. The others
  // go on working, so the lock meets one name that will not move among names that do.
  if (refusedPath_.empty() && SimShare::startsWith(name, names_.owner)) {
    refusedPath_ = name;
    trace("the server refuses every rename and removal of %s until %.3f", name.c_str(),
          static_cast<double>(s_.refusedUntil) / 1e6);
  }
  return !refusedPath_.empty() && name == refusedPath_;
}

// Sends one request and gives its answer. The calling actor queues the landing, passes the baton
// on and sleeps; land() applies the request and queues the actor again. A request may fail before
// it lands, after it landed, or get no answer while the world runs, if its PC was killed.
int World::request(Process& p, const char* what, const std::string& path,
                   std::function<int(World&, Request&)> apply, std::string* bytes, std::vector<std::string>* names) {
  Actor& a = *current_;
  if (ending_) {
    // At the end a request fails at once and no time passes, so a loop that retries would never
    // stop. It is thrown out after 100000 requests, but not during an unwinding, when a second
    // exception would end the program.
    if (++a.endingRequests > 100000 && std::uncaught_exceptions() == 0) {
      if (a.endingRequests == 100001) fault("(e) P%d goes on asking with every request failing", p.id);
      throw SimAbort{};
    }
    return EIO;
  }
  // Counted within one call of the lock only. Request 101 is told as a fault, and the call may go
  // on. Past 2000 it is taken to spin, and its PC is parked as if killed.
  if (a.call && ++a.callRequests > kCallBound) {
    if (a.callRequests == kCallBound + 1)
      fault("(e) P%d's %s made more than %d requests", p.id, a.call, kCallBound);
    if (a.callRequests > 20 * kCallBound) {
      fault("(e) P%d's %s spins: %d requests with no pause, %.1f stale times after its take began; parked", p.id,
            a.call, a.callRequests, static_cast<double>(now_ - p.waitBegan) / static_cast<double>(s_.staleNs));
      p.hung = true;  // parked for good: the rest of the world goes on
      kill(p);
    }
  }
  ++out_.requests;
  auto r = std::make_shared<Request>();
  r->actor = &a;
  r->apply = std::move(apply);
  r->what = what;
  Ns send = now_;
  bool sent = true;
  if (!p.killed) {
    interfere(p, send);
    if (rng_.chance(s_.kill)) {
      // Half the kills come before the request goes out and half just after. In the second case it
      // still lands, with its sender dead.
      sent = rng_.chance(0.5);
      kill(p);
    }
  }
  const auto latency = [this] { return rng_.between(kMs / 10, 3 * kMs); };
  // A refusal never reaches the share: apply is not run, and only the actor's waking is queued.
  // Both kinds of refusal are thus sure to have changed nothing, unlike a lost answer.
  if (sent && refusedForGood(what, path)) {
    r->answer = s_.refusedErr;
    r->answered = true;
    if (keepTrace_) trace("P%d %s %s refused %d, as ever in the stretch", p.id, what, path.c_str(), r->answer);
    push(send + latency(), &a);
  } else if (sent && rng_.chance(s_.refuse)) {
    r->answer = drawRefusal();
    r->answered = true;
    trace("P%d %s %s refused %d", p.id, what, path.c_str(), r->answer);
    push(send + latency(), &a);
  } else if (sent) {
    Ns land = send + latency();
    // Sent at 10 ms in a silence until 60 ms, the request lands just after 60 ms.
    if (p.silentUntil > send) land = std::max(land, p.silentUntil + latency());
    if (rng_.chance(s_.late)) {
      // Held back by up to two stale times, the request may land after its sender's hold was
      // claimed. This is the case the after-check of a write exists for.
      land += rng_.between(s_.staleNs / 8, 2 * s_.staleNs);
      trace("P%d %s %s held in flight until %.3f", p.id, what, path.c_str(), static_cast<double>(land) / 1e6);
    }
    if (rng_.chance(s_.lostAnswer)) {
      // The request is still applied. Its sender is told an error for something that was done.
      r->lostAnswer = true;
      r->lostErr = rng_.chance(0.5) ? EIO : ETIMEDOUT;
    }
    if (keepTrace_) r->what = std::string(what) + " " + path;
    // Queued without an actor: the sender wakes by the event that land() pushes. If the request
    // was not sent, nothing is queued, and the dead PC's thread waits for the world's end.
    push(land, nullptr, r);
  }
  a.state = Actor::Waiting;
  a.req = r;
  dispatch(&a);
  a.state = Actor::Running;
  a.req = nullptr;
  if (a.abort) throw SimAbort{};
  if (ending_ && !r->answered) return EIO;
  if (!r->answered) return EIO;
  if (r->answer == 0) {
    if (bytes) *bytes = r->bytes;
    if (names) *names = r->names;
  }
  return r->answer;
}

void World::land(Request& r) {
  r.answer = r.apply(*this, r);
  r.answered = true;
  Process& p = *r.actor->proc;
  trace("P%d %s = %d%s", p.id, r.what.c_str(), r.answer, r.lostAnswer ? " (answer lost)" : "");
  // The true answer is traced first, then replaced by the error. What was read is cleared with it,
  // so nothing of it reaches the sender.
  if (r.lostAnswer) {
    r.answer = r.lostErr;
    r.bytes.clear();
    r.names.clear();
  }
  push(now_ + rng_.between(kMs / 10, 3 * kMs), r.actor);
}

void World::sleep(Process&, Ns ns) {
  // At the end a sleep takes no time, as the clocks have already jumped ahead.
  if (ending_) return;
  Actor& a = *current_;
  push(now_ + ns, &a);
  a.state = Actor::Waiting;
  dispatch(&a);
  a.state = Actor::Running;
  if (a.abort) throw SimAbort{};
}

void World::lock(Process& p, lc::LockMutex& m) {
  Actor& a = *current_;
  // Waiting for itself the actor would never wake, so this is a fault at once and the thread is
  // unwound.
  if (m.owner == &a) {
    fault("P%d locks a mutex it holds", p.id);
    throw SimAbort{};
  }
  while (m.owner != nullptr && m.owner != &a) {
    mutexWaiters_[&m].push_back(&a);
    // A blocked actor has no event in the queue. Only unlock(), or the abort at the world's end,
    // puts it back there.
    a.state = Actor::Blocked;
    dispatch(&a);
    a.state = Actor::Running;
    if (a.abort) throw SimAbort{};
  }
  m.owner = &a;
}

void World::unlock(Process&, lc::LockMutex& m) {
  m.owner = nullptr;
  auto it = mutexWaiters_.find(&m);
  if (it == mutexWaiters_.end() || it->second.empty()) return;
  Actor* next = it->second.front();
  it->second.pop_front();
  m.owner = next;  // handed over: no one else slips in before it runs
  push(now_, next);
}

bool World::endedOnMachine(Process& p, const std::string& line) const {
  // Only a killed process counts as ended, and only on the asker's own machine: a PC cannot see
  // whether a process on another one still lives.
  for (const auto& q : processes_)
    if (q->machine == p.machine && q->killed && line.find("PC" + std::to_string(q->machine->id) + "\tP" +
                                                         std::to_string(q->id) + "\t") != std::string::npos)
      return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// Holds, as the share shows them: a take holds from its folder landing at N until it is claimed.

std::set<std::string> World::takesAtOwner() const {
  std::set<std::string> now;
  if (share_.folderExists(names_.owner) == 0) {
    std::vector<std::string> inside;
    share_.listFolder(names_.owner, inside);
    for (const std::string& name : inside)
      if (name.rfind("k-", 0) == 0 && name.size() > 19 && share_.folderExists(names_.owner + "/" + name) == 0)
        now.insert(name.substr(2, name.size() - 19));
  }
  return now;
}

// Compares the takes now at the owner folder with those seen last, and notes which holds began and
// ended and by whose request. It runs inside the landing, so the times are the share's own.
void World::lockNamesChanged(const std::string& by) {
  const std::set<std::string> now = takesAtOwner();
  if (now == open_) return;
  for (const std::string& t : open_)
    if (!now.count(t)) {
      Hold& h = holds_[t];
      h.ended = now_;
      h.endedBy = by;
      trace("hold of %s ends, by %s", t.c_str(), by.c_str());
    }
  for (const std::string& t : now)
    if (!open_.count(t)) {
      Hold& h = holds_[t];
      // A hold that has ended must not come back: its holder may have been told that it was lost.
      if (h.ended >= 0) fault("a claimed take's folder is back at the owner folder: %s", t.c_str());
      // Holds are numbered in the order their folders land, and every judgement of earlier and
      // later rests on this number, not on when a take was started.
      h.index = ++holdCount_;
      h.began = now_;
      h.ended = -1;
      auto owner = tokenProcess_.find(t);
      h.process = owner == tokenProcess_.end() ? -1 : owner->second;
      trace("hold %d of %s (P%d) begins", h.index, t.c_str(), h.process);
    }
  if (now.size() > 1) fault("two takes' folders at the owner folder at once");
  open_ = now;
  freeStateChanged();
}

int World::holdIndex(const std::string& token) const {
  auto it = holds_.find(token);
  return it == holds_.end() ? -1 : it->second.index;
}

// Whether write a comes after write b in the order of the holds.
bool World::later(long a, long b) const {
  // The starting contents get -2, below the -1 of a take that never held, so every write comes
  // after them. The hold counts before the write number: write 7 of hold 3 is later than write 9
  // of hold 2.
  const int ha = a == 0 ? -2 : holdIndex(writes_.at(a).token);
  const int hb = b == 0 ? -2 : holdIndex(writes_.at(b).token);
  return ha != hb ? ha > hb : a > b;
}

void World::freeStateChanged() {
  bool free = true;
  for (const std::string& t : open_) {
    const int p = holds_[t].process;
    // A hold of an unknown process counts as live, so the lock is not called free on a guess.
    if (p < 0 || !processes_[static_cast<std::size_t>(p)]->killed) free = false;
  }
  // A dead PC's take that lands (its move in held in flight past its PC's death) is waited out
  // from its landing: no waiter can tell it from a live one before its line stood the stale time.
  const bool newDeadHold = std::any_of(open_.begin(), open_.end(), [&](const std::string& t) { return !freeOpen_.count(t); });
  if (free && (!free_ || newDeadHold)) freeSince_ = now_;
  free_ = free;
  freeOpen_ = open_;
}

void World::checkLiveness() {
  // Told only in calm schedules. With a stale time T, a lock free since 5T and a PC waiting since
  // 6T, the fault comes after 8T.
  if (!s_.calm || !free_) return;
  for (auto& p : processes_)
    if (p->waiting && !p->killed && now_ > std::max(freeSince_, p->waitBegan) + 2 * s_.staleNs) {
      fault("(c) P%d waits more than two stale times for a lock free or held by the dead", p->id);
      // No longer counted as waiting, so that one long wait gives one fault and not one at every
      // event.
      p->waiting = false;
    }
}

bool World::pausedBetween(const Process& p, Ns from, Ns to) const {
  // Any overlap counts, even if the pause began before the stretch or outlasted it. A pause that
  // ends just as the stretch begins does not.
  for (const auto& [a, b] : p.pauses)
    if (a < to && b > from) return true;
  return false;
}

void World::checkClaimedByAnother(const std::string& token, const char* where) {
  auto it = holds_.find(token);
  // A hold told lost must have ended, and by a request of another take. One that never began,
  // still stands or was ended by its own take was told wrongly.
  if (it == holds_.end() || it->second.ended < 0 || it->second.endedBy == token)
    fault("(d) %s told a take lost that no other take claimed (%s)", where, token.c_str());
}

// ---------------------------------------------------------------------------------------------
// Data pages: each file holds kPages write numbers.

std::vector<long> World::pagesOf(const std::string& bytes) {
  std::vector<long> pages;
  std::istringstream in(bytes);
  std::string part;
  while (std::getline(in, part, ',')) pages.push_back(std::atol(part.c_str()));
  // Missing parts become 0 and parts beyond the fourth are dropped, so the result always has
  // kPages entries, even for empty bytes.
  pages.resize(kPages, 0);
  return pages;
}

std::string World::bytesOf(const std::vector<long>& pages) {
  std::string bytes;
  for (std::size_t i = 0; i < pages.size(); ++i) bytes += (i ? "," : "") + std::to_string(pages[i]);
  return bytes;
}

void World::dataLanded(int file, const std::vector<long>& before, const std::vector<long>& after, long id) {
  Write& w = writes_[id];
  const int mine = holdIndex(w.token);
  for (const std::string& t : open_) {
    // Only a hold that began after the writer's own matters here: the writer's own and earlier
    // ones are no conflict.
    if (t == w.token || holdIndex(t) <= mine) continue;
    // A page write lands whenever the share gets to it, and no check made before can prevent that.
    // It is let pass if the hold was trusted at the check and more than an eighth of the stale
    // time went by since, but then its writer must be told. A replacement has no such excuse.
    if (w.inPlace && w.trustedAtCheck && now_ - w.checkedAt > s_.staleNs / 8) {
      w.mustBeTold = true;
      trace("write %ld lands late in the hold of %s", id, t.c_str());
    } else {
      fault("(a) %s write %ld of P%d lands in the later hold of %s", w.inPlace ? "in-place" : "replacing", id,
            w.process, t.c_str());
    }
  }
  for (int i = 0; i < kPages; ++i) {
    if (before[static_cast<std::size_t>(i)] == after[static_cast<std::size_t>(i)]) continue;
    landed_[{file, i}].push_back(id);
    // A page of a later hold was gone over by an earlier one's write. It is only noted here:
    // whether the writer is told shows later, and finalChecks() judges it then.
    if (later(before[static_cast<std::size_t>(i)], id)) overwrites_.emplace_back(before[static_cast<std::size_t>(i)], id);
  }
  trace("file %d now %s", file, bytesOf(after).c_str());
}

void World::dataPageLanded(Process&, const std::shared_ptr<SimFile>& file, int page, long id) {
  std::vector<long> before = pagesOf(file->bytes);
  std::vector<long> after = before;
  after[static_cast<std::size_t>(page)] = id;
  // The write goes to the file that was opened, wherever that is now. If a replacement took its
  // place meanwhile, no data file has changed and there is nothing to judge.
  file->bytes = bytesOf(after);
  for (std::size_t f = 0; f < dataPaths_.size(); ++f) {
    std::shared_ptr<SimFile> there;
    if (share_.open(dataPaths_[f], there) == 0 && there == file) {
      dataLanded(static_cast<int>(f), before, after, id);
      return;
    }
  }
  trace("write %ld lands in a file no longer at its place", id);
}

void World::replacementLanded(const std::string& to, const std::string& token, const std::string& replaced) {
  for (std::size_t f = 0; f < dataPaths_.size(); ++f) {
    // The lock replaces files of its own too. Those match no data path and pass unjudged.
    if (dataPaths_[f] != to) continue;
    std::shared_ptr<SimFile> file;
    share_.open(to, file);
    const std::vector<long> after = pagesOf(file->bytes);
    // The number is drawn after the old pages were read, so it is higher than all of them and the
    // highest one is the replacement's own.
    const long id = *std::max_element(after.begin(), after.end());  // its own write, the newest
    if (id == 0 || writes_[id].token != token) {
      fault("a replacement of %s lands carrying no write of its take's", to.c_str());
      return;
    }
    dataLanded(static_cast<int>(f), pagesOf(replaced), after, id);
  }
}

void World::finalChecks() {
  for (const auto& [gone, by] : overwrites_) {
    const Write& g = writes_[gone];
    // A write that was not acknowledged promised nothing, so its loss is no fault.
    if (!g.acked) continue;
    const Write& w = writes_[by];
    if (w.toldLost) continue;
    // The writer died before it could hear how its write ended. No lock could have told it, so the
    // case is counted and not held against the lock.
    if (!w.outcomeKnown && w.process >= 0 && processes_[static_cast<std::size_t>(w.process)]->killed) {
      ++out_.untellable;
      continue;
    }
    fault("(b) acknowledged write %ld of P%d gone over by write %ld of P%d of an earlier hold, untold", gone,
          g.process, by, w.process);
  }
  for (std::size_t f = 0; f < dataPaths_.size(); ++f) {
    std::shared_ptr<SimFile> file;
    if (share_.open(dataPaths_[f], file) != 0) {
      fault("(b) data file %s gone", dataPaths_[f].c_str());
      continue;
    }
    const std::vector<long> pages = pagesOf(file->bytes);
    for (const auto& [id, w] : writes_) {
      if (id == 0 || !w.acked || w.file != static_cast<int>(f)) continue;
      const long there = pages[static_cast<std::size_t>(w.page)];
      // The write is still there, or a write later in the order of the holds stands in its place,
      // as it should.
      if (there == id || later(there, id)) continue;
      bool known = false;
      // A later write that landed at any time accounts for the loss, even if it is gone itself.
      // Pairs in overwrites_ were judged above and are not told twice.
      for (long l : landed_[{static_cast<int>(f), w.page}]) known = known || later(l, id);  // gone over in order
      for (const auto& o : overwrites_) known = known || o.first == id;
      if (!known)
        fault("(b) acknowledged write %ld of P%d not in file %zu page %d (it holds %ld)", id, w.process, f, w.page,
              there);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The PCs' threads.

void World::stepBody(Process& p) {
  for (int r = 0; r < p.registrations && !ending_; ++r) {
    registration(p);
    p.sys->sleepNs(rng_.between(0, s_.staleNs));
  }
}

void World::beaterBody(Process& p) {
  Actor& a = p.beater;
  for (;;) {
    if (ending_) return;
    if (p.held.empty()) {
      if (p.stepDone) return;
      // Nothing is held, so there is nothing to renew. The thread waits without an event until
      // registration() gains a hold or the step ends, and whoever wakes it clears this flag.
      p.beaterIdle = true;
      a.state = Actor::Waiting;
      dispatch(&a);
      a.state = Actor::Running;
      if (a.abort) throw SimAbort{};
      continue;
    }
    p.sys->sleepNs(times_.beatNs());
    // A copy, because renewing passes the baton and the step may drop a hold from the list
    // meanwhile.
    std::vector<lc::HeldTake*> takes = p.held;
    for (lc::HeldTake* h : takes) {
      // Looked up again before each renewal: a hold let go during the beat or during the renewal
      // before it must not be renewed.
      if (std::find(p.held.begin(), p.held.end(), h) == p.held.end() || h->lapsed()) continue;
      // The landings put what they change down to this token, so it must be that of the take being
      // renewed.
      a.ctx = h->token();
      const lc::HoldState st = call(a, "renew", [h] { return h->renew(); });
      if (st == lc::HoldState::Lost) checkClaimedByAnother(h->token(), "a beat");
    }
  }
}

void World::registration(Process& p) {
  Actor& a = p.step;
  lc::LockSystem& sys = *p.sys;
  lc::Taking take(sys, p.lp, times_, names_);
  // Noted before the first request, so that the landing of this take's folder finds which PC it
  // belongs to.
  tokenProcess_[take.token()] = p.id;
  a.ctx = take.token();
  p.waiting = true;
  p.waitBegan = now_;
  const Ns waitNs = rng_.between(s_.staleNs, 4 * s_.staleNs);
  // The deadline is on the PC's own clock, as the lock would see it, while waitBegan is in the
  // world's time. The two run at slightly different rates.
  const Ns deadline = sys.steadyNs() + waitNs;
  trace("P%d takes as %s", p.id, take.token().c_str());
  lc::TakeTry t;
  if (call(a, "stage", [&] { return take.stage(); }) == 0) {
    for (;;) {
      t = call(a, "tryOnce", [&] { return take.tryOnce(); });
      // A take whose staged folder went (moved in by a move whose answer was lost, then claimed)
      // stages anew under a token of its own.
      if (take.token() != a.ctx) {
        tokenProcess_[take.token()] = p.id;
        a.ctx = take.token();
        trace("P%d takes anew as %s", p.id, take.token().c_str());
      }
      if (t.outcome == lc::TakeTry::Taken) break;
      if (t.outcome == lc::TakeTry::UnknownLayout) {
        fault("P%d finds a layout it does not know, where only the lock's own are", p.id);
        break;
      }
      // Asked after a try, so even a take with no time left tries once. With a tenth of the stale
      // time between tries there are about ten in each stale time.
      if (sys.steadyNs() >= deadline || ending_) break;
      sys.sleepNs(s_.staleNs / 10);
    }
  }
  p.waiting = false;
  // A quarter of the stale time is allowed over the wait, for the last try's requests and the
  // clock's drift.
  if (s_.calm && !ending_ && !p.killed && now_ - p.waitBegan > waitNs + s_.staleNs / 4)
    fault("(c) P%d's take outlived its wait", p.id);
  trace("P%d take: %d", p.id, static_cast<int>(t.outcome));
  if (t.outcome != lc::TakeTry::Taken) return;
  std::unique_ptr<lc::HeldTake> held = take.release();
  lc::HeldTake& h = *held;
  // Listed before the renewing thread is woken, which would otherwise find nothing held and go
  // idle again.
  p.held.push_back(&h);
  if (p.beaterIdle) {
    p.beaterIdle = false;
    push(now_, &p.beater);
  }
  CoreHold core(h);
  writesUnder(p, core);
  // Taken off the list before it is let go, so that no new renewal of it starts while its folder
  // is being removed.
  p.held.erase(std::find(p.held.begin(), p.held.end(), &h));
  // Open files belong to one hold. The next hold opens them anew, as another PC may have replaced
  // them in between.
  p.handles.clear();
  // Its last requests, which the renewing thread makes after the step returns, as the step's
  // own: the same requests in the same order, which a stop or a kill can cut anywhere.
  call(a, "letGo", [&] {
    const lc::HeldTake::LetGo gone = h.letGo();
    return gone == lc::HeldTake::LetGo::Done || (gone == lc::HeldTake::LetGo::ClaimedLeft && h.removeClaimed());
  });
  // Kept, not destroyed: the renewing thread may be in the middle of a request on this very take
  // and would come back to a dead object.
  p.finished.push_back(std::move(held));
}

void World::writesUnder(Process& p, HoldUnderTest& h) {
  const int writes = 1 + static_cast<int>(rng_.below(3));
  bool ok = true;
  for (int i = 0; i < writes && ok && !ending_; ++i) {
    const std::uint64_t work = rng_.below(100);
    // Half the work is short, 35 in 100 takes up to a stale time and 15 in 100 up to two. The
    // longer ones outlast the stale time, so only the renewals keep the hold alive through them.
    p.sys->sleepNs(work < 50   ? rng_.between(0, s_.staleNs / 10)
                   : work < 85 ? rng_.between(s_.staleNs / 10, s_.staleNs)
                               : rng_.between(s_.staleNs, 2 * s_.staleNs));
    // The first write that fails or is told lost ends the hold's work: && keeps a write from
    // starting after a failed check.
    ok = checked(p, h) && (rng_.chance(0.7) ? writeInPlace(p, h) : writeReplacing(p, h));
  }
}

void World::toldState(Process& p, HoldUnderTest& h, lc::HoldState st, const char* where) {
  // Only a clear Lost is judged. A killed PC's thread runs on only at the world's end, and what it
  // is told then means nothing.
  if (st != lc::HoldState::Lost || p.killed) return;
  checkClaimedByAnother(h.token(), where);
  auto it = holds_.find(h.token());
  const Ns began = it == holds_.end() ? 0 : it->second.began;
  // A lock that blames the PC's own stop must be right: a stop or sleep has to overlap the time
  // since the hold began.
  if (h.stoppedWhileHeld() && !pausedBetween(p, began, now_))
    fault("(d) P%d told its hold lost to its own stop at %s, though it never stopped", p.id, where);
}

// The check every write under a hold makes first.
bool World::checked(Process& p, HoldUnderTest& h) {
  const lc::HoldState st = call(p.step, "check", [&] { return h.check(); });
  if (st != lc::HoldState::Held) toldState(p, h, st, "a check");
  return st == lc::HoldState::Held;
}

bool World::writeInPlace(Process& p, HoldUnderTest& h) {
  Actor& a = p.step;
  const long id = nextWrite_++;
  Write& w = writes_[id];
  w.token = h.token();
  w.process = p.id;
  w.file = static_cast<int>(rng_.below(dataPaths_.size()));
  w.page = static_cast<int>(rng_.below(kPages));
  w.inPlace = true;
  // Kept as they stood right after the check, since dataLanded() decides by them whether a late
  // landing may be excused.
  w.trustedAtCheck = h.trusted();
  w.checkedAt = now_;
  // A handle is opened once and used for the later in-place writes of the hold, as a program keeps
  // its file open. It goes on naming the same file even if the path gets a new one.
  std::shared_ptr<SimFile>& handle = p.handles[w.file];
  if (!handle) {
    const std::string path = dataPaths_[static_cast<std::size_t>(w.file)];
    // The landing fills this and the handle is set only on a good answer. A lost answer thus
    // leaves no handle behind, though the open was done.
    auto opened = std::make_shared<std::shared_ptr<SimFile>>();
    if (request(p, "open", path, [path, opened](World& world, Request&) {
          return world.share().open(path, *opened);
        }) != 0)
      return false;
    handle = *opened;
  }
  std::shared_ptr<SimFile> file = handle;
  Process* proc = &p;
  const int page = w.page;
  trace("P%d writes %ld in place, file %d page %d (trusted %d)", p.id, id, w.file, page, static_cast<int>(w.trustedAtCheck));
  // A write answered with an error may have landed all the same: checked after it as any write.
  const bool answered = request(p, "page", dataPaths_[static_cast<std::size_t>(w.file)],
                                [proc, file, page, id](World& world, Request&) {
                                  world.dataPageLanded(*proc, file, page, id);
                                  return 0;
                                }) == 0;
  const lc::HeldTake::AfterWrite after = call(a, "afterWrite", [&] { return h.afterWrite(); });
  if (p.killed) return false;  // unwound at the world's end: nothing it says is heard
  // Unanswered is told to its writer as the file's failure: told, and never acknowledged.
  const bool lost = after != lc::HeldTake::AfterWrite::Made;
  Write& told = writes_[id];
  told.outcomeKnown = true;
  told.toldLost = lost;
  told.acked = !lost && answered;
  // The page request has landed or been refused by now, so mustBeTold has its final value and can
  // be held against what the after-check said.
  if (told.mustBeTold && !lost) fault("(a) write %ld of P%d landed in a later hold, and its writer was not told", id, p.id);
  if (lost) ++out_.lateTold;
  if (after == lc::HeldTake::AfterWrite::Lost) checkClaimedByAnother(h.token(), "a write's after-check");
  return !lost && answered;
}

bool World::writeReplacing(Process& p, HoldUnderTest& h) {
  Actor& a = p.step;
  const int f = static_cast<int>(rng_.below(dataPaths_.size()));
  const std::string path = dataPaths_[static_cast<std::size_t>(f)];
  std::string bytes;
  if (request(p, "read", path, [path](World& world, Request& r) {
        std::shared_ptr<SimFile> file;
        const int e = world.share().open(path, file);
        if (e == 0) r.bytes = file->bytes;
        return e;
      }, &bytes) != 0)
    return false;
  // Drawn only after the read was answered: replacementLanded() finds the write as the highest
  // number in the file, which holds only if every page read is older.
  const long id = nextWrite_++;
  Write& w = writes_[id];
  w.token = h.token();
  w.process = p.id;
  w.file = f;
  w.page = static_cast<int>(rng_.below(kPages));
  w.checkedAt = now_;
  std::vector<long> pages = pagesOf(bytes);
  pages[static_cast<std::size_t>(w.page)] = id;
  // The process number and a count make each name new, so a late write of an earlier temporary
  // cannot land in this one.
  const std::string temp = path + ".new" + std::to_string(p.id) + "-" + std::to_string(++p.temps);
  if (p.sys->writeFile(temp, bytesOf(pages)) != 0) return false;
  trace("P%d replaces file %d with %ld on page %d", p.id, f, id, w.page);
  lc::HoldState state = lc::HoldState::Held;
  // The whole new contents go in by one move, which the hold makes itself. The state tells whether
  // it was still held, and the return value whether the move went well.
  const int e = call(a, "commit", [&] { return h.commit(temp, path, state); });
  p.handles.erase(f);  // the file at the path may be a new one now: opened again at the next write
  Write& done = writes_[id];
  done.outcomeKnown = true;
  if (state != lc::HoldState::Held) {
    toldState(p, h, state, "a commit");
    return false;
  }
  // Acknowledged only if the hold stood and the move was answered without an error. After a lost
  // answer the pages may be in place all the same, but nothing was promised.
  done.acked = e == 0;
  return e == 0;
}


}  // namespace locksim
