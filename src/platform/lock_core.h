#pragma once
// The update lock's protocol on a share, apart from the system that carries its requests: the
// program runs it on the real files (file_lock.cpp), the tests on a simulated share where several
// PCs run it at once and every request may land late, fail or go unanswered.
//
// The lock is the folder at the owner folder's name N; only the folder there holds it, and a PC
// moves its own in only where the name is free, as the server decides (a rename of a folder onto
// one that is not empty fails everywhere). Every request a take makes, and every request a waiter
// makes to take a dead take away, names that take's own token: a request landing however late
// finds no such name in another take's folder and does nothing. See docs/update-lock.md.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::lockcore {

// A mutex of the lock's, held over requests: the system decides how a thread waits for it (the
// simulation runs one thread at a time and must know who waits).
struct LockMutex {
  std::mutex real;
  void* owner = nullptr;  // the simulation's
};

// What the lock asks of the server and of its own machine. Each request answers 0 or an errno.
class LockSystem {
 public:
  virtual ~LockSystem() = default;
  virtual int makeFolder(const std::string& path) = 0;
  virtual int rename(const std::string& from, const std::string& to) = 0;
  // The commit's last rename: a new data file from the take's generation folder onto its place.
  virtual int replaceFile(const std::string& from, const std::string& to) = 0;
  virtual int removeFolder(const std::string& path) = 0;  // an empty one only
  virtual int removeFile(const std::string& path) = 0;
  // Creates or truncates the file and writes bytes.
  virtual int writeFile(const std::string& path, const std::string& bytes) = 0;
  // The file's bytes as the server holds them; askStatus asks the server for its size first (a
  // share's client may read a file no further than a size it kept of another file of that name).
  virtual int readFile(const std::string& path, bool askStatus, std::string& bytes) = 0;
  // 0 where the folder is there, ENOENT where not, else the server's error.
  virtual int folderExists(const std::string& path) = 0;
  virtual int listFolder(const std::string& path, std::vector<std::string>& names) = 0;
  // This machine's clocks: the boot clock runs on while it sleeps or is paused, the steady one
  // stops while it sleeps.
  virtual std::int64_t bootNs() = 0;
  virtual std::int64_t steadyNs() = 0;
  virtual void sleepNs(std::int64_t ns) = 0;
  virtual void lock(LockMutex& mutex) = 0;
  virtual void unlock(LockMutex& mutex) = 0;
  // The fields naming this process in a holder line (PC, process, its start; tab-separated, no
  // newline), and whether a holder line names a process of this PC that has ended.
  virtual std::string processName() = 0;
  virtual bool endedOnThisPc(const std::string& line) = 0;
  // Bits for a take's token, never reused.
  virtual std::uint64_t randomBits() = 0;
};

class MutexHold {
 public:
  MutexHold(LockSystem& sys, LockMutex& mutex) : sys_(sys), mutex_(mutex) { sys_.lock(mutex_); }
  ~MutexHold() { sys_.unlock(mutex_); }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  LockSystem& sys_;
  LockMutex& mutex_;
};

// The times that rule the lock, in nanoseconds: a line unchanged for stale is a dead take's; a
// take trusts its hold for trust after its last renewal began (a quarter under stale, which
// covers clocks of other rates and a renewal's own time).
struct Times {
  std::int64_t staleNs = 0;
  std::int64_t trustNs() const { return staleNs / 4 * 3; }
  std::int64_t beatNs() const { return staleNs / 10; }
};

// A holder line: "ORVA-LOCK\t2\t" then the process's name, the take's token and its generation.
struct HolderLine {
  std::string process;  // the fields naming the process
  std::string token;
  std::uint64_t generation = 0;
  std::string text() const;
  static std::optional<HolderLine> parse(const std::string& bytes);
};

// The names of one lock: the owner folder N and, by token, a take's staged folder (beside N, hidden),
// its generation folder inside N (through which its line and commits are renamed into place) and
// the folder a claim of it moves that one to.
struct LockNames {
  std::string owner;
  std::string holder() const { return owner + "/holder"; }
  std::string staged(const std::string& token) const;
  std::string generation(const std::string& token, std::uint64_t generation) const;
  std::string claimed(const std::string& token) const;
};

// What one process keeps of the lock across its takes: what it saw of the lines it waits on, and
// the takes it judged dead (dead stay dead for every later take of this process, whatever they
// hold meanwhile).
struct LockProcess {
  struct Seen {
    std::string bytes;
    std::int64_t since = 0;           // steady clock, at the answer of the first read of bytes
    std::uint64_t generation = 0;     // the generation a claim names (the line's, or one renewed since)
    bool probed = false;              // whether the next generation's folder was looked for
  };
  std::mutex mutex;  // over the maps only, never over a request
  std::map<std::string, Seen> seen;
  std::set<std::string> deadTokens;
};

// Why a hold may not go on.
enum class HoldState {
  Held,        // trusted, or renewed just now
  Lost,        // another take claimed it: nothing more may be written under it
  Unanswered,  // the server did not answer: asked again at the next write or beat
};

// A take that holds the lock: its line is renewed at every beat, and every write under it is
// checked first.
class HeldTake {
 public:
  HeldTake(LockSystem& sys, Times times, LockNames names, std::string token, std::string process,
           std::int64_t landedNs);
  // Renews the line (a beat, and a write past the trust): the generation folder renamed to the
  // next, which the server refuses once another take claimed it, then the line naming it.
  HoldState renew();
  // Before a write under the hold: a clock read while trusted, else a renewal.
  HoldState check();
  // After an in-place write whose check passed: whether it may have landed in another take's hold,
  // asked of the server only where the hold is no longer trusted: Lost where its folder was
  // claimed, Unanswered where the server did not say.
  enum class AfterWrite { Made, Lost, Unanswered };
  AfterWrite afterWrite();
  // Renames the new file from onto to through the generation folder, after the check: the server
  // refuses the second rename once the folder is claimed. 0 or the error; Lost or Unanswered
  // through state when the hold could not be used.
  int commit(const std::string& from, const std::string& to, HoldState& state);
  // Takes its own folder away: a claim of its own, then its line moved into the claimed folder.
  // From then no request of the take can act on a later take's names. Nothing but its own names.
  enum class LetGo {
    Done,
    ClaimedLeft,  // its claimed folder still in N, and N: removeClaimed, or a waiter, removes them
    Unanswered,   // the server did not answer: the folder stays for others to wait out
  };
  LetGo letGo();
  // The let-go's last requests, which no user need wait for: a waiter finding N without a line
  // makes them as well. False where the server refused them.
  bool removeClaimed();
  // Whether the last renewal found the hold claimed (told apart from the server not answering).
  bool lapsed() const;
  // Whether this process stopped (or its machine slept) since the hold last renewed: its renewals
  // (every tenth of the stale time) left a gap with none in progress. A hold lost while they were
  // in progress, failing or unanswered, was lost to the server, not to this PC's stop.
  bool stoppedWhileHeld();
  const std::string& token() const { return token_; }
  std::uint64_t generation() const { return generation_; }
  bool trusted() const;

 private:
  class Requesting;
  HoldState renewLocked();
  // Trusted, or renewed so that it is (the mutex held).
  HoldState heldNow();
  // 0 where its generation folder is at N (one further on found and taken: a renewal whose answer
  // was lost), ENOENT (and lapsed) where it is gone, else the server's error.
  int ownFolder();
  void lapse();
  // Three beats with no request of the hold's in progress: the process did not run.
  void noteGap();

  LockSystem& sys_;
  Times times_;
  LockNames names_;
  std::string token_;
  std::string process_;
  // Held over the hold's requests (a renewal, a commit, a check past the trust, the let-go).
  LockMutex mutex_;
  std::uint64_t generation_ = 0;
  std::int64_t unansweredSinceNs_ = -1;
  // What a step's check reads while the renewing thread renews, never held over a request: when
  // the last renewal began, when a request of the hold last came back, whether one is in
  // progress, whether a gap was seen since the last renewal, whether the hold lapsed or went.
  mutable std::mutex stateMutex_;
  std::int64_t landedNs_;
  std::int64_t lastReturnNs_;
  bool requesting_ = false;
  bool stopped_ = false;
  bool lapsed_ = false;
  bool gone_ = false;
};

// The result of one try to take the lock.
struct TakeTry {
  enum Outcome { Taken, Held, NotTaken, UnknownLayout, Unanswered } outcome = NotTaken;
  int err = 0;  // NotTaken: the server's answer to the move in
};

// A take in progress: its folder staged beside N, moved in when the name is free; while another
// take holds the folder, its line is watched, and a line unchanged for the stale time (or naming a
// process of this PC that ended, or a take this process judged dead before) is claimed and its
// folder taken away.
class Taking {
 public:
  Taking(LockSystem& sys, LockProcess& process, Times times, LockNames names);
  ~Taking();
  Taking(const Taking&) = delete;
  Taking& operator=(const Taking&) = delete;
  // Stages the folder. 0, or the server's error.
  int stage();
  // One try: moves in, else watches the holder and takes a dead one away.
  TakeTry tryOnce();
  // What the holder line at N tells by now (the byte lock's wait asks it between its tries): no
  // line there, a live take's (or one the server did not let be read), or a dead take's.
  enum class Holder { None, Live, Dead };
  Holder watchHolder();
  // The take made (after Taken): the hold, its folder now at N.
  std::unique_ptr<HeldTake> release();
  const std::string& token() const { return token_; }

 private:
  // The line at N read afresh, read again with its size asked where it does not parse: 0 with
  // line set, or empty where what is there is no line this program makes; else the read's error.
  int readLine(std::string& bytes, std::optional<HolderLine>& line);
  // What watching the line tells: whether its take is dead, and the generation a claim of it names.
  struct Watched {
    bool dead = false;
    std::uint64_t generation = 0;
  };
  Watched watch(const std::string& bytes, const HolderLine& line, std::int64_t asked);
  // One move in; freed where it found N with no line and removed it.
  TakeTry moveIn(bool& freed);
  // 0, or the server's refusal of what taking it away needed.
  int takeAway(const HolderLine& dead, std::uint64_t generation);
  int dismantleDead(const HolderLine& dead);
  bool lineWithoutItsTake(const HolderLine& dead);
  LockSystem& sys_;
  LockProcess& process_;
  Times times_;
  LockNames names_;
  std::string token_;
  std::string processName_;
  bool staged_ = false;
  std::int64_t firstTryNs_ = -1;
  std::unique_ptr<HeldTake> held_;
};

// Empties a folder of a take's own (staged, or claimed) and removes it: the known names first,
// anything else found by a listing; 0 where it is gone, else the server's error.
int removeOwnFolder(LockSystem& sys, const std::string& folder, std::initializer_list<const char*> known = {});

// Takes away the folder of a claimed take: its line moved into the claimed folder (which only that
// take's folder holds), what lies there removed, then N if empty. Only names of that take's, and N
// removed only where empty (which holds nothing). False, with the server's refusal in refused,
// where a request of it was refused.
bool dismantle(LockSystem& sys, const LockNames& names, const std::string& token, int* refused = nullptr);

}  // namespace platform::lockcore
