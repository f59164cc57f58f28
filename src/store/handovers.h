#pragma once
// The typed ways one window hands a value or a choice to another loaded window. The giver finds
// the taker by its registered name and asks for the interface; a window that takes a kind of
// hand-over implements it. No window calls another's steps by name or includes its header.
#include <string_view>

#include "store/app_services.h"

namespace store {

// A value decided on the on-screen keypad. `editCode` is the code the keypad was opened for
// (kept by the keypad, since callerMode may change while it is open). The taker writes the value
// into the field, cell or setting the code names, tells the user when it refuses it, and returns
// whether the value was stored.
class KeypadValueTaker {
 public:
  virtual ~KeypadValueTaker() = default;
  virtual bool takeKeypadValue(int editCode, std::string_view value) = 0;
};

// A history record chosen in another window (by its record number) to be shown in the entry.
class HistoryRecordTaker {
 public:
  virtual ~HistoryRecordTaker() = default;
  virtual void takeHistoryRecord(long recordNo) = 0;
};

// A machine chosen in another window, by its ledger record number and machine number.
class MachineTaker {
 public:
  virtual ~MachineTaker() = default;
  virtual void takeMachine(long ledgerRecordNo, std::string_view machineNo) = 0;
};

// The loaded window of that name as a taker of one kind, or nullptr when it is not loaded or
// takes no such hand-over.
template <class Taker>
Taker* loadedTaker(AppServices& app, std::string_view windowName) {
  return dynamic_cast<Taker*>(app.screens().loadedWindow(windowName));
}

}  // namespace store
