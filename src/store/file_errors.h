#pragma once
// The common last resort of the screens' file operations, and the stop of client PCs that an
// administrator has ordered.
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/context.h"

namespace store {

// Call while handling a failed file operation, after setting fileErrorContext (the step's name,
// or a path, then told as "処理"). Closes every file. A failure of the table's kinds below is told
// by its one message and the program goes on; the caller treats its operation as failed. Any
// other is shown as "fileErrorContext description[tail]" titled "異常確認", and the serious errors
// (7, 51, 52, 53, 61, 70, 71, 76, 480: of these, only those the table cannot name, e.g. no data
// folder at all) end the program; for the rest it returns after the message.
void handleFileError(const Context& cx, int errorNumber, std::string_view description);
// The same for a caught error, whose type and file the table reads (another PC's hold, a lost
// hold, a read-only folder, a file in use, a full disk, a read error, a missing file, a refused
// change).
void handleFileError(const Context& cx, const platform::FileError& error);

// What a failed step on the shared files meets, as far as the user is told it apart: each kind
// below Other has its message, the same at every step (refusalText); but a missing record file has
// a text of its own, and another PC's update, once a run, says the folder cannot keep PCs apart.
enum class StepFailure {
  OtherPcUpdating,  // another PC held the update lock past the wait: run it again later
  HoldLost,         // this PC's hold was taken over while it was stopped: nothing written, run again
  ReadOnlyFolder,   // this PC may only read the data folder: nothing written, the folder named
  FileInUse,        // another PC held a file open past the retry: nothing changed, run again
  NotInCodePage,    // a typed text has no code in the file's code page: the typist's to mend
  HoldLostAfterWrite,  // a page written in place while another PC took the hold over: the page named
  DiskFull,         // no room on the disk of the file written: the folder named, run again once freed
  ReadError,        // the file could not be read or written (I/O error, share gone): run again
  FileMissing,      // a file or folder the step needs is not there: named
  LockFolderUnknown,  // the update lock's folder holds what this program does not make: named
  AccessRefused,    // the share refused a change (70) where the data folder takes writes: named
  Other,            // told by number, as handleFileError does
};
StepFailure stepFailureOf(const ProgramState& s, const platform::FileError& error);
// A failure of the table's kinds, kept from its catch to its telling (a copy of the error itself
// would lose its type).
struct StepRefusal {
  StepFailure kind = StepFailure::Other;
  // The folder (ReadOnlyFolder, DiskFull, LockFolderUnknown), the file's name (FileInUse,
  // HoldLostAfterWrite, ReadError) or its path (FileMissing, a folder's ending in "/"; AccessRefused).
  std::string subject;
  long long record = 0;  // the page written (HoldLostAfterWrite)
};
// error as a refusal of the table's kinds; nothing for Other.
std::optional<StepRefusal> refusalOf(const ProgramState& s, const platform::FileError& error);
// The one message of the refusal's kind, stepName naming the step as the update lock's message
// does ("設備台帳登録").
std::string refusalText(const ProgramState& s, std::string_view stepName, const StepRefusal& refusal);
// The failure of a step whose own box goes on to say what it did and what is left: the table's text
// for error, or where the table has no kind for it, its number beside what to check
// (msg::stepFailedByNumber). Taken where it is caught: a copy of the error would lose its type.
std::string stepFailureText(const ProgramState& s, std::string_view stepName,
                            const platform::FileError& error);
// Tells refusal in one box; one of kind HoldLostAfterWrite leaves its notice in the data folder
// first (leaveOverwriteNotice), under a take of the lock's own, so the caller holds none.
void tellRefusal(const Context& cx, std::string_view stepName, const StepRefusal& refusal);
// A page's registration refused, nothing written: the table's text, and where nothing is wrong
// but the moment (another PC's hold, a hold lost, a full disk, a read error) the line that the
// edits wait on the screen for the step run again, in one box titled title; the other kinds as
// tellRefusal tells them.
void tellRegistrationRefused(const Context& cx, std::string_view stepName, const StepRefusal& refusal,
                             std::string_view title);
// After a write under the update lock failed: a refusal of kind HoldLost when another PC took this
// PC's hold over meanwhile (the failure is the lost hold's, not the disk's); else nothing.
std::optional<StepRefusal> holdLostMeanwhile(const ProgramState& s);
// Runs write, a record's write under the update lock. A write that went while another PC took the
// hold over (UpdateLockLostAfterWrite) was made: its refusal (kind HoldLostAfterWrite, naming the
// record) is returned, and the step goes on as after its write, telling that refusal where it
// would tell its success. Nothing for a write told nothing; every other failure is thrown on.
template <typename Write>
std::optional<StepRefusal> writtenThoughHoldLost(const ProgramState& s, const Write& write) {
  try {
    write();
  } catch (const platform::UpdateLockLostAfterWrite& e) {
    return refusalOf(s, e);
  }
  return std::nullopt;
}
// An append run as writtenThoughHoldLost runs a write: the record it went to, also where the write
// was told lost after it went (the refusal then kept in lost), so that the page takes the number
// actually written.
template <typename Append>
long long appendedThoughHoldLost(const ProgramState& s, const Append& append, std::optional<StepRefusal>& lost) {
  long long written = 0;
  lost = writtenThoughHoldLost(s, [&] { written = append(); });
  return lost ? lost->record : written;
}
// Tells error's message in one box when its kind is one of the table's; false, nothing told, for
// Other.
bool tellStepFailure(const Context& cx, std::string_view stepName, const platform::FileError& error);

// Runs step; a FileError it throws is told as handleFileError tells it, with this context, and
// false is returned. For the screens' steps that go on after a failure was told.
template <typename Step>
bool tellingFileErrors(const Context& cx, std::string_view context, const Step& step) {
  try {
    step();
    return true;
  } catch (const platform::FileError& e) {
    cx.state.fileErrorContext = std::string(context);
    handleFileError(cx, e);
    return false;
  }
}

// What a step given up for the update lock tells: that another PC held it (msg::updateLockBusy),
// or, once a run, that this data folder cannot keep PCs apart (msg::pcsNotKeptApart).
std::string updateLockBusyText(const ProgramState& s, std::string_view stepName);

// Runs step; a failure of the table's kinds (another PC's hold, a lost hold, a folder this PC may
// only read, a file in use) is told by tellStepFailure and false returned: nothing was done. The
// others are thrown on. For the registers whose other outcomes the caller tells.
template <typename Step>
bool tellingOtherPcsHold(const Context& cx, std::string_view stepName, const Step& step) {
  try {
    step();
    return true;
  } catch (const platform::FileError& e) {
    if (!tellStepFailure(cx, stepName, e)) throw;
    return false;
  }
}

// True for the error numbers that end the program.
bool fileErrorEndsProgram(int errorNumber);

// Reloads the shared settings (with their retry dialog) and ends the program on a client while
// all clients are stopped; the PC that stopped them goes on.
void checkAdminStop(const Context& cx);

}  // namespace store
