#pragma once
// The data files a new installation starts with, so that its data folder can be used at once.
#include <optional>
#include <string_view>

#include "store/context.h"
#include "store/file_errors.h"
#include "store/item_lists.h"
#include "store/work_items.h"

namespace store {

// The work items that list 16 starts with: the screens' colour schemes are chosen by them.
inline constexpr std::string_view kFirstWorkItems[] = {kBreakdownRepair, kShortStop};

// Creates every data file the data folder lacks: the word lists 2..29 but 6 and 15 with only their
// closing empty entry (list 16 with kFirstWorkItems before it), and the empty history and ledger
// files, ledger index and simple-history cache, all under one take of the update lock. A path that
// is taken (a file, a folder, a link) is never touched. Each list is created with its count by
// storeItemList. A failure of the failure table's kinds (another PC's hold, a folder this PC may
// only read, a full disk, ...) stops it there and is given back for the caller to tell; the files
// not made are made by a later call, or a list by its first store. Another failure leaves its file
// to the later loads, which report it with their own messages.
std::optional<StepRefusal> createMissingDataFiles(const Context& cx);

// The data files a start owes (ProgramState::dataFilesOwed, set where another PC's hold stopped
// createMissingDataFiles), made as it makes them, but only while the update lock is free: no wait,
// no word. Run as each user event begins, before its step. Another PC's hold leaves them owed, and
// so does a failure of the table's kinds, told once a run as msg::dataFilesStep after the lock is
// let go; they are owed no longer once made. Whether they were made.
bool makeOwedDataFiles(const Context& cx);
// Whether the data folder's data files are owed: a list whose file is missing is then not empty,
// only not made yet.
bool dataFilesOwedHere(const ProgramState& s);

// The entries a first start gives list n: kFirstWorkItems for list 16, then the closing empty entry.
ListEntries firstStartListEntries(int n);

}  // namespace store
