#pragma once
// The typed ways one window hands a value or a choice to another loaded window. The giver finds
// the taker by its registered name and asks for the interface; a window that takes a kind of
// hand-over implements it. No window calls another's steps by name or includes its header.
#include <string>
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
  // The keypad opened for editCode closed without a value stored (closed, refused, loaded afresh
  // for another target): a cell the opening showed unformatted shows its format again.
  virtual void keypadEndedWithoutValue(int /*editCode*/) {}
};

// A history record chosen in another window (by its record number) to be shown in the entry.
class HistoryRecordTaker {
 public:
  virtual ~HistoryRecordTaker() = default;
  virtual void takeHistoryRecord(long recordNo) = 0;
};

// A machine chosen in another window. `code` is the code the giver was opened for (callerMode at
// its opening), which says where the machine goes; `targetRow` the taker's grid row it was opened
// for (0 for none). ledgerRecord holds the chosen record, read by the giver.
struct MachinePick {
  int code = 0;
  int targetRow = 0;
  long long ledgerRecordNo = 0;
  std::string machineNo;  // cut at NUL and trimmed
};

// The taker tells the user when it refuses the machine and returns false; the giver then stays
// open.
class MachineTaker {
 public:
  virtual ~MachineTaker() = default;
  virtual bool takeMachine(const MachinePick& pick) = 0;
};

// A window whose page another window's choice replaces or drops (the equipment list's "決 定"
// and "複 写" replace the ledger page). It asks about its unsaved edits as its own paging does;
// false keeps the page with its edits, and the other window then does nothing.
class PageKeeper {
 public:
  virtual ~PageKeeper() = default;
  virtual bool letPageGo() = 0;
};

// A name picked as a filter condition of a list: the list column it filters, the item's caption
// and the picked text. The taker puts it into its next condition row.
class FilterConditionTaker {
 public:
  virtual ~FilterConditionTaker() = default;
  virtual void takeFilterCondition(int listColumn, std::string_view caption, std::string_view value) = 0;
};

// A window with edits of its own not yet stored, which another window may close: asked first.
// True when it may close now (no such edits, or the user chose to drop them); false when the user
// keeps them, and it must stay open.
class UnsavedEditsOwner {
 public:
  virtual ~UnsavedEditsOwner() = default;
  virtual bool mayDropUnsavedEdits() = 0;
};

// The loaded window of that name as a taker of one kind, or nullptr when it is not loaded or
// takes no such hand-over.
template <class Taker>
Taker* loadedTaker(AppServices& app, std::string_view windowName) {
  return dynamic_cast<Taker*>(app.screens().loadedWindow(windowName));
}

}  // namespace store
