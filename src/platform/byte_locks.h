#pragma once
// The byte locks under the update lock and the sort panels: a take of a lock file's byte that can
// stop waiting, and what a take tells while it waits. Inside the platform layer only.
#include <chrono>
#include <functional>
#include <string>

namespace platform::detail {

// Throws the FileError for a lock file at path that could not be opened or locked with err.
[[noreturn]] void failToLock(const std::string& path, int err);

// Tells this thread's notice once a take has to wait, and that the wait ended when it goes.
class WaitTold {
 public:
  explicit WaitTold(const std::function<void(bool)>* notice)
      : notice_(notice && *notice ? notice : nullptr) {}
  ~WaitTold() {
    if (told_) (*notice_)(false);
  }
  WaitTold(const WaitTold&) = delete;
  WaitTold& operator=(const WaitTold&) = delete;
  void waiting() {
    if (told_ || !notice_) return;
    told_ = true;
    (*notice_)(true);
  }

 private:
  const std::function<void(bool)>* notice_;
  bool told_ = false;
};

// A descriptor of the lock file at path holding byte 0, or -1 when another holder kept it past
// the deadline (told to told once the take has to wait), or kByteLockPassedBy when passBy(),
// asked as the wait begins and every half second of it, found the update lock's holder dead: a
// process that does not run (stopped on this PC, or a PC whose client carries its lock) keeps its
// byte lock for as long as it is stopped, so the byte lock queues takes but is no proof of a hold.
inline constexpr int kByteLockPassedBy = -2;
int takeByteLock(const std::string& path, std::chrono::steady_clock::time_point deadline, WaitTold& told,
                 const std::function<bool()>& passBy);

// Joins the threads of takes given up whose take finished, after waiting up to wait for the others.
void joinGivenUpByteTakes(std::chrono::milliseconds wait);

}  // namespace platform::detail
