#include "store/file_errors.h"

#include <string>
#include <utility>

#include "platform/cp932.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"

namespace store {

namespace {
constexpr int kPathNotFound = 76;
constexpr int kPermissionDenied = 70;

// Whether this PC may only read the data folder: its update lock's file refused for writing, at
// the last take or now (opened, not taken: no wait for another PC's hold).
bool dataFolderRefusesWrites(const ProgramState& s) {
  if (dataFolderIsReadOnly(s)) return true;
  if (s.dataFolder.empty() || !platform::refusesWriting(updateLockPath(s))) return false;
  s.readOnlyDataFolder = s.dataFolder;
  return true;
}
}  // namespace

bool fileErrorEndsProgram(int errorNumber) {
  switch (errorNumber) {
    case 7:    // out of memory
    case 51:   // internal error
    case 52:   // bad file name or number
    case 53:   // file not found
    case 61:   // disk full
    case 70:   // permission denied
    case 71:   // disk not ready
    case 76:   // path not found
    case 480:  // cannot create the drawing image
      return true;
    default:
      return false;
  }
}

void handleFileError(const Context& cx, int errorNumber, std::string_view description) {
  cx.state.files.closeAll();
  // A text that would be stored changed: nothing was written, and it is the typist's to mend.
  if (errorNumber == platform::NotInCodePage::kNumber) {
    ask(cx, msg::notInCodePage(), screen::Buttons::OK, title::confirm);
    return;
  }
  // Nothing was done and nothing is wrong: the step may be run again.
  if (errorNumber == platform::UpdateLockBusy::kNumber) {
    tellUpdateLockBusy(cx, cx.state.fileErrorContext);
    return;
  }
  // A write refused by a data folder this PC may only read: nothing was written, nothing is broken.
  if (errorNumber == kPermissionDenied && dataFolderRefusesWrites(cx.state)) {
    tellDataFolderReadOnly(cx, DataFolderReadOnly(cx.state.dataFolder));
    return;
  }
  std::string text = cx.state.fileErrorContext + " " + std::string(description);
  if (errorNumber == kPathNotFound) text += msg::fileErrorDriveTail;
  // Every error is told, the unknown ones too: returning silently would let the caller take a
  // failed write for a done one.
  ask(cx, text, screen::Buttons::OK, title::fileError);
  if (fileErrorEndsProgram(errorNumber)) endProgram(cx, screen::exitDataFailure);
}

std::string updateLockBusyText(const ProgramState& s, std::string_view stepName) {
  if (s.unkeptFolderToTell.empty()) return msg::updateLockBusy(stepName);
  return msg::pcsNotKeptApart(std::exchange(s.unkeptFolderToTell, {}));
}

void handleFileError(const Context& cx, const platform::FileError& error) {
  const bool readOnly = dynamic_cast<const DataFolderReadOnly*>(&error) != nullptr;
  const bool lostAfterWrite = dynamic_cast<const platform::UpdateLockLostAfterWrite*>(&error) != nullptr;
  if (platform::fileInUsePath(error).empty() && !readOnly && !lostAfterWrite) {
    handleFileError(cx, error.number(), error.what());
    return;
  }
  cx.state.files.closeAll();
  if (!tellFileInUse(cx, error) && !tellHoldLostAfterWrite(cx, error)) tellDataFolderReadOnly(cx, error);
}

bool tellHoldLostAfterWrite(const Context& cx, const platform::FileError& error) {
  const auto* lost = dynamic_cast<const platform::UpdateLockLostAfterWrite*>(&error);
  if (!lost) return false;
  const std::string& path = lost->path();
  ask(cx, msg::holdLostAfterWrite(path.substr(path.find_last_of('/') + 1), lost->record()), screen::Buttons::OK,
      title::notice);
  return true;
}

bool tellDataFolderReadOnly(const Context& cx, const platform::FileError& error) {
  const auto* readOnly = dynamic_cast<const DataFolderReadOnly*>(&error);
  if (!readOnly) return false;
  ask(cx, msg::dataFolderReadOnly(readOnly->folder()), screen::Buttons::OK, title::notice);
  return true;
}

bool tellFileInUse(const Context& cx, const platform::FileError& error) {
  const std::string path = platform::fileInUsePath(error);
  if (path.empty()) return false;
  ask(cx, msg::fileInUseElsewhere(path.substr(path.find_last_of('/') + 1)), screen::Buttons::OK,
      title::notice);
  return true;
}

void tellUpdateLockBusy(const Context& cx, std::string_view stepName) {
  ask(cx, updateLockBusyText(cx.state, stepName), screen::Buttons::OK, title::notice);
}

void checkAdminStop(const Context& cx) {
  loadSharedSettingsWithRetry(cx);
  const ProgramState& s = cx.state;
  if (s.sharedSettings.number(shared::stopAllClients) == 1 &&
      s.clientSettings.number(client::stopAllClientsOwner) == 0) {
    ask(cx, msg::adminStopMessage(), screen::Buttons::OK, title::admin);
    endProgram(cx);
  }
}

}  // namespace store
