#pragma once
// The common last resort of the screens' file operations, and the stop of client PCs that an
// administrator has ordered.
#include <string>
#include <string_view>

#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/context.h"

namespace store {

// Call while handling a failed file operation, after setting fileErrorContext. Closes every file,
// then shows "fileErrorContext description[tail]" titled "異常確認". The serious errors (7, 51,
// 52, 53, 61, 70, 71, 76, 480) end the program; for 482 and for any number it does not know it
// returns after the message, and the caller must treat its operation as failed. Another PC's
// update lock held past the wait (platform::UpdateLockBusy) is told as a step to run again, and a
// refused write (70) on a data folder this PC may only read as that (tellDataFolderReadOnly).
void handleFileError(const Context& cx, int errorNumber, std::string_view description);
// The same, and a file another PC held open past the retry of its rename or removal
// (platform::kFileInUseNumber) told as that (tellFileInUse), a data folder this PC may only
// read (DataFolderReadOnly) as that (tellDataFolderReadOnly), and a page written while the hold
// was taken over as that (tellHoldLostAfterWrite), the program going on.
void handleFileError(const Context& cx, const platform::FileError& error);

// Tells error when it is a step given up on a data folder this PC may only read, naming the
// folder: nothing was changed. False, nothing told, for any other error.
bool tellDataFolderReadOnly(const Context& cx, const platform::FileError& error);

// Tells error when it is a file another PC held open past the retry of its rename or removal:
// nothing was changed, and the step may be run again. False, nothing told, for any other error.
bool tellFileInUse(const Context& cx, const platform::FileError& error);

// Tells error when it is a page written in place while another PC took this PC's hold over
// (platform::UpdateLockLostAfterWrite), naming the file and the page to look at. False, nothing
// told, for any other error.
bool tellHoldLostAfterWrite(const Context& cx, const platform::FileError& error);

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

// Tells that another PC held the update lock past the wait: the step stepName ("カレンダーを
// 登録") did nothing and may be run again.
void tellUpdateLockBusy(const Context& cx, std::string_view stepName);
// What a step given up for the update lock tells: that another PC held it (msg::updateLockBusy),
// or, once a run, that this data folder cannot keep PCs apart (msg::pcsNotKeptApart).
std::string updateLockBusyText(const ProgramState& s, std::string_view stepName);

// Runs step; another PC's update lock held past the wait (platform::UpdateLockBusy) is told with
// tellUpdateLockBusy, a file another PC held open past the retry with tellFileInUse, a data folder
// this PC may only read with tellDataFolderReadOnly, and false returned: nothing was done. For the registers whose other outcomes the caller tells.
template <typename Step>
bool tellingOtherPcsHold(const Context& cx, std::string_view stepName, const Step& step) {
  try {
    step();
    return true;
  } catch (const platform::UpdateLockBusy&) {
    tellUpdateLockBusy(cx, stepName);
    return false;
  } catch (const platform::FileError& e) {
    if (!tellFileInUse(cx, e) && !tellDataFolderReadOnly(cx, e)) throw;
    return false;
  }
}

// True for the error numbers that end the program.
bool fileErrorEndsProgram(int errorNumber);

// Reloads the shared settings (with their retry dialog) and ends the program on a client while
// all clients are stopped; the PC that stopped them goes on.
void checkAdminStop(const Context& cx);

}  // namespace store
