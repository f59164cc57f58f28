#pragma once
// Locks shared by every process of this program, on the PC and on the others reaching the same
// folder. Byte locks belong to an open file, not to the process, so two opens in one process
// exclude each other as well, and they vanish when the process ends, however it ends. A share's
// client may keep them to its own PC (sshfs, FUSE SMB clients), so the update lock is also an owner
// folder renamed into place, which the file server decides.
#include <sys/types.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/files.h"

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

// An update lock another process held for longer than the wait allows: nothing was done, and the
// step may be tried again. No error number of the system maps to it.
class UpdateLockBusy : public FileError {
 public:
  static constexpr int kNumber = 10;
  explicit UpdateLockBusy(const std::string& path);
};

// An update lock this thread held that another PC took over after it stayed unbeaten for the
// stale time (this PC frozen, asleep or paused): the write asked for was not made, and the step
// is told as not done, to be run again, as for UpdateLockBusy (whose number it carries).
class UpdateLockLost : public UpdateLockBusy {
 public:
  explicit UpdateLockLost(const std::string& path);
};

// An update lock this thread held past its trust (this PC stopped, or its server silent) whose
// data folder did not answer when asked whether the hold is still its own: the write of the file
// at path was not made. A failed request of that file's, to the user: no other PC is known to
// have taken the lock, and the step may be run again once the share answers.
class UpdateLockUnanswered : public FileError {
 public:
  static constexpr int kNumber = 57;  // a device I/O error, as the system numbers one
  explicit UpdateLockUnanswered(const std::string& path);
};

// An update lock this thread held found taken over by another PC right after an in-place write of
// record `record` of the file at path (this PC frozen between its last check of the hold and the
// write): the write went, and may have gone over what the other PC wrote there meanwhile. Not an
// UpdateLockBusy: the step was not left undone, and the user is told which record to look at.
class UpdateLockLostAfterWrite : public FileError {
 public:
  static constexpr int kNumber = 11;
  UpdateLockLostAfterWrite(const std::string& path, long long record);
  const std::string& path() const { return path_; }
  long long record() const { return record_; }

 private:
  std::string path_;
  long long record_;
};

// An owner folder holding what no take of this program makes (another program's layout, or a
// damaged one): no take goes on while it is there, and the user is told the folder to look at.
class UpdateLockUnknownLayout : public FileError {
 public:
  static constexpr int kNumber = 75;  // a path/file access error, as the system numbers one
  explicit UpdateLockUnknownLayout(const std::string& folder);
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};

// How long a take of an update lock waits for another process before UpdateLockBusy: a window
// must not stay dead behind another PC's step.
inline constexpr int kUpdateLockWaitMs = 5000;

// How long an owner folder's holder line must stay the same, to a PC waiting on it, before its
// take is judged dead: a live holder renews it ten times in that while, whatever its step.
inline constexpr int kUpdateLockStaleMs = 20000;

// Serializes a read-change-replace of files that several PCs share: holds the lock file at
// lockFilePath (made when missing) for as long as it lives, by a byte lock and by its owner folder
// (ownerFolderPath), renamed into place and its holder line renewed on a thread of its own; one a
// dead take left (the same line for kUpdateLockStaleMs, or a process of this PC that ended) is
// claimed and taken away (lock_core.h). Where the folder's server takes no such folder, the byte lock alone holds
// (keptApartByByteLocksAlone). In one thread the locks of the same
// lock file nest (the inner one shares the outer), so an update may run another update inside
// it. While another process holds it, the take waits, told to this thread's LockWaitNotice, and
// gives up with UpdateLockBusy after the wait allowed. FileError when the lock
// file cannot be opened or locked; UpdateLockUnknownLayout when the owner folder is none of its.
class UpdateLock {
 public:
  // How long a take waits for another process: up to kUpdateLockWaitMs, or not at all (an
  // opening, which leaves what it would store to a later one): UpdateLockBusy at once, nothing
  // told to the LockWaitNotice.
  enum class Wait { UpToTheLimit, None };
  explicit UpdateLock(const std::string& lockFilePath, Wait wait = Wait::UpToTheLimit);
  ~UpdateLock();
  // The take handed on: the one moved from lets go of nothing.
  UpdateLock(UpdateLock&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  UpdateLock& operator=(UpdateLock&&) = delete;
  UpdateLock(const UpdateLock&) = delete;
  UpdateLock& operator=(const UpdateLock&) = delete;

 private:
  std::string path_;
};

// Whether a take of the update lock of lockFilePath found that its folder's server takes no owner
// folder: only the byte lock, which a share's client may keep to itself, kept PCs apart there.
bool keptApartByByteLocksAlone(const std::string& lockFilePath);

// The owner folder of the update lock of lockFilePath.
std::string ownerFolderPath(const std::string& lockFilePath);

// Throws when an update lock this thread holds by its owner folder may no longer be its own: its
// line last renewed longer ago than a margin under the stale time, on a clock that runs through
// sleep, and could not be renewed now: UpdateLockLost where another PC claimed it while this PC was
// stopped, UpdateLockUnanswered (naming path) where the server did not answer (or did not while
// this PC tried, and another PC claimed it meanwhile). Within the trust a clock read, no request: each write under the lock that replaces no
// file asks it last before the write of the file at path.
void confirmUpdateLocksHeld(const std::string& path);
// Throws UpdateLockLostAfterWrite (naming path and record) when, after an in-place write of
// record `record` of the file at path, a lock this thread holds turned out no longer trusted and
// its owner folder another PC's (this PC frozen between the check above and the write).
void confirmUpdateLocksHeldAfterWrite(const std::string& path, long long record);

namespace detail {
// Renames the new file from over to, as renameRetrying does (its error returned), where this
// thread holds an update lock: through the take's own folder inside the owner folder where to lies
// in the lock file's folder, so that the server refuses the rename once another PC claimed the
// take, else after confirmUpdateLocksHeld. UpdateLockLost when the hold is gone: from then stays
// where it was, or went with the folder the claimer took away.
int renameUnderHeldLock(const std::string& from, const std::string& to);
}  // namespace detail

// The update locks this thread holds (nested takes counted once): a step that waits for a user
// while it is above 0 makes every other PC's update wait as long.
int updateLocksHeld();

// For as long as it lives, a take of an update lock on this thread that has to wait for another
// process calls waiting(true) before it waits and waiting(false) after (the busy pointer). The
// notice made last is the one called.
class LockWaitNotice {
 public:
  explicit LockWaitNotice(std::function<void(bool)> waiting);
  ~LockWaitNotice();
  LockWaitNotice(const LockWaitNotice&) = delete;
  LockWaitNotice& operator=(const LockWaitNotice&) = delete;

 private:
  std::function<void(bool)> waiting_;
  const std::function<void(bool)>* outer_;
};

namespace testing {
// Sets how long a take of an update lock waits for another process (kUpdateLockWaitMs when
// negative). Tests only.
void setUpdateLockWaitMs(int ms);
// Sets how long a holder line must stay the same before it is taken for a dead holder's
// (kUpdateLockStaleMs when negative); a holder beats every tenth of it. Tests only.
void setUpdateLockStaleMs(int ms);
// Makes the last requests of this process's let-gos that the lock's thread has not made yet (the
// claimed folder and the owner folder removed), so that a test finds the folder as a let-go
// leaves it. Tests only.
void finishLetGos();
// Whether a let-go makes its last requests before it returns rather than on the lock's thread:
// tests read and remove the data folder as soon as a step returns, and lock_take_bench times what
// that thread saves. Set by the thread that takes the locks. Tests and benchmarks only.
void finishLetGosAtOnce(bool atOnce);
// Ends the thread that beats the holder lines while no take holds one (a later take starts it
// again), and the threads of blocking takes once they end (one given up ends when its lock is let
// go: it is waited for a while), so that a test forks its PCs from a process of one thread: a
// thread inside the allocator at a fork leaves its lock taken in the child under
// AddressSanitizer, and ThreadSanitizer ends a child of several threads that starts one. Tests
// only.
void stopIdleLockThread();
// Joins the threads of blocking takes given up that ended and detaches the others, in a (forked)
// process about to end by _exit, which runs no destructor: ThreadSanitizer tells a thread that
// ended unjoined as leaked. Tests only.
void letGivenUpTakesGo();
// Plays a share's client that keeps byte locks to its own PC (false): every take succeeds at once.
// Tests only.
void carryByteLocks(bool on);
// Plays, in this (forked) process, another PC of this host name: a running system booted as
// bootId, its processes numbered in the namespace pidNamespace (each "" for this PC's own), in
// which this process is number ownNumber. Tests only.
void playPcOfThisHostName(const std::string& bootId, const std::string& pidNamespace, pid_t ownNumber);
// Stops (false) or starts again the beats of this process's holder lines: a PC frozen while it
// holds the lock. Tests only.
void beatHolderLines(bool on);
// Runs step(path) just before each write of the file at path, or rename onto it, under a held
// update lock checks the hold (a freeze there played by the step); none when empty. Tests only.
void beforeHeldWrite(std::function<void(const std::string&)> step);
// Runs step(path) once the hold was found this thread's own, between that check and the write of
// the file at path (a freeze there played by the step); none when empty. Tests only.
void afterHeldCheck(std::function<void(const std::string&)> step);
// Runs step before each of the update lock's own requests (a share that holds some up: played by
// the step); none when empty. Tests and trials only.
void beforeLockRequest(std::function<void()> step);
// Plays a data folder whose server answers none of the update lock's own requests (each failed
// with errnoValue; 0: answers again). Tests only.
void failLockRequests(int errnoValue);
// Plays a folder whose server refuses the owner folder's rename with errnoValue (0: takes it).
// Tests only.
void refuseOwnerFolders(int errnoValue);
// The outermost takes of an update lock this process got since it started (a nested take is
// none): each costs a share a dozen round trips or more. Tests only.
long updateLockTakes();
}  // namespace testing

}  // namespace platform
