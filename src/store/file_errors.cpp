#include "store/file_errors.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/cp932.h"
#include "store/messages.h"
#include "store/overwrite_notices.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/shared_messages.h"

namespace store {

namespace {
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kDiskFull = 61;
constexpr int kPermissionDenied = 70;
constexpr int kDiskNotReady = 71;
constexpr int kPathNotFound = 76;

std::string folderOf(const std::string& path) {
  return path.substr(0, path.find_last_of('/') + 1);
}
std::string nameOf(const std::string& path) {
  return path.substr(path.find_last_of('/') + 1);
}

// What a missing file's failure names: the file, or its folder when that is gone too.
std::string missingSubject(const std::string& path) {
  const std::string folder = folderOf(path);
  return folder.empty() || platform::folderExists(folder) ? path : folder;
}

// A step is named by its caller; a context that is a file's path names no step.
std::string_view stepNamed(std::string_view context) {
  return context.find('/') == std::string_view::npos ? context : std::string_view();
}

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

StepFailure stepFailureOf(const ProgramState& s, const platform::FileError& error) {
  if (dynamic_cast<const platform::UpdateLockLostAfterWrite*>(&error)) return StepFailure::HoldLostAfterWrite;
  if (dynamic_cast<const platform::UpdateLockLost*>(&error)) return StepFailure::HoldLost;
  if (dynamic_cast<const platform::UpdateLockUnknownLayout*>(&error)) return StepFailure::LockFolderUnknown;
  if (error.number() == platform::UpdateLockBusy::kNumber) return StepFailure::OtherPcUpdating;
  if (dynamic_cast<const DataFolderReadOnly*>(&error)) return StepFailure::ReadOnlyFolder;
  // A write refused by a data folder this PC may only read: nothing was written, nothing is broken.
  if (error.number() == kPermissionDenied && dataFolderRefusesWrites(s)) return StepFailure::ReadOnlyFolder;
  if (!platform::fileInUsePath(error).empty()) return StepFailure::FileInUse;
  if (error.number() == platform::NotInCodePage::kNumber) return StepFailure::NotInCodePage;
  // These name the file the request was made of; one without it (no data folder set at all) is
  // told by number.
  if (error.filePath().empty()) return StepFailure::Other;
  switch (error.number()) {
    case kDiskFull:
      return StepFailure::DiskFull;
    case kDeviceIo:
    case kDiskNotReady:
      return StepFailure::ReadError;
    case kFileNotFound:
    case kPathNotFound:
      return StepFailure::FileMissing;
    case kPermissionDenied:
      return StepFailure::AccessRefused;
    default:
      return StepFailure::Other;
  }
}

std::optional<StepRefusal> refusalOf(const ProgramState& s, const platform::FileError& error) {
  const StepFailure kind = stepFailureOf(s, error);
  switch (kind) {
    case StepFailure::Other:
      return std::nullopt;
    case StepFailure::ReadOnlyFolder: {
      const auto* readOnly = dynamic_cast<const DataFolderReadOnly*>(&error);
      return StepRefusal{kind, readOnly ? readOnly->folder() : s.dataFolder};
    }
    case StepFailure::FileInUse: {
      const std::string path = platform::fileInUsePath(error);
      return StepRefusal{kind, path.substr(path.find_last_of('/') + 1)};
    }
    case StepFailure::HoldLostAfterWrite: {
      const auto& lost = dynamic_cast<const platform::UpdateLockLostAfterWrite&>(error);
      return StepRefusal{kind, lost.path().substr(lost.path().find_last_of('/') + 1), lost.record()};
    }
    case StepFailure::DiskFull:
      return StepRefusal{kind, folderOf(error.filePath())};
    case StepFailure::ReadError:
      return StepRefusal{kind, nameOf(error.filePath())};
    case StepFailure::FileMissing:
      return StepRefusal{kind, missingSubject(error.filePath())};
    case StepFailure::LockFolderUnknown:
    case StepFailure::AccessRefused:
      return StepRefusal{kind, error.filePath()};
    default:
      return StepRefusal{kind, {}};
  }
}

std::string refusalText(const ProgramState& s, std::string_view stepName, const StepRefusal& refusal) {
  switch (refusal.kind) {
    case StepFailure::OtherPcUpdating:
      return updateLockBusyText(s, stepName);
    case StepFailure::HoldLost:
      return msg::updateLockLost(stepName);
    case StepFailure::ReadOnlyFolder:
      return msg::dataFolderReadOnly(refusal.subject);
    case StepFailure::FileInUse:
      return msg::fileInUseElsewhere(refusal.subject);
    case StepFailure::NotInCodePage:
      return msg::notInCodePage();
    case StepFailure::HoldLostAfterWrite:
      return msg::holdLostAfterWrite(refusal.subject, refusal.record);
    case StepFailure::DiskFull:
      return msg::diskFull(stepName, refusal.subject);
    case StepFailure::ReadError:
      return msg::readFailed(stepName, refusal.subject);
    case StepFailure::FileMissing: {
      // The record files and their provisional copies keep their own texts.
      const std::string name = nameOf(refusal.subject);
      if (name == fileName::history || name == fileName::historyTemp) return msg::missingHistoryFileMessage(refusal.subject);
      if (name == fileName::ledger || name == fileName::ledgerTemp) return msg::missingLedgerFileMessage(refusal.subject);
      return msg::fileMissing(refusal.subject);
    }
    case StepFailure::LockFolderUnknown:
      return msg::updateLockFolderUnknown(refusal.subject);
    case StepFailure::AccessRefused:
      return msg::accessRefused(stepName, refusal.subject);
    case StepFailure::Other:
      break;
  }
  return {};
}

std::string stepFailureText(const ProgramState& s, std::string_view stepName,
                            const platform::FileError& error) {
  const std::optional<StepRefusal> refused = refusalOf(s, error);
  if (refused) return refusalText(s, stepName, *refused);
  return msg::stepFailedByNumber(stepName, error.filePath(), error.number());
}

void tellRefusal(const Context& cx, std::string_view stepName, const StepRefusal& refusal) {
  // Every write told lost after it went is told here: the PCs whose page it may have gone over
  // learn of it from the data folder, first, since this box may wait long for its user.
  leaveOverwriteNotice(cx, refusal);
  // A text that would be stored changed is the typist's to mend, asked as the entry checks ask.
  const bool typed = refusal.kind == StepFailure::NotInCodePage;
  ask(cx, refusalText(cx.state, stepName, refusal), screen::Buttons::OK, typed ? title::confirm : title::notice);
}

void tellRegistrationRefused(const Context& cx, std::string_view stepName, const StepRefusal& refusal,
                             std::string_view title) {
  switch (refusal.kind) {
    case StepFailure::HoldLost:
      // Its own text says nothing was written: said once, with the edits kept.
      ask(cx, msg::updateLockLostEditsKept(stepName), screen::Buttons::OK, title);
      return;
    case StepFailure::OtherPcUpdating:
    case StepFailure::DiskFull:
    case StepFailure::ReadError:
      ask(cx, msg::lines({refusalText(cx.state, stepName, refusal), msg::notRegisteredEditsKept}),
          screen::Buttons::OK, title);
      return;
    default:
      tellRefusal(cx, stepName, refusal);
  }
}

std::optional<StepRefusal> holdLostMeanwhile(const ProgramState& s) {
  try {
    platform::confirmUpdateLocksHeld(updateLockPath(s));
  } catch (const platform::UpdateLockLost& e) {
    return refusalOf(s, e);
  } catch (const platform::FileError&) {
  }
  return std::nullopt;
}

bool tellStepFailure(const Context& cx, std::string_view stepName, const platform::FileError& error) {
  const std::optional<StepRefusal> refusal = refusalOf(cx.state, error);
  if (!refusal) return false;
  tellRefusal(cx, stepName, *refusal);
  return true;
}

void handleFileError(const Context& cx, int errorNumber, std::string_view description) {
  cx.state.files.closeAll();
  if (tellStepFailure(cx, stepNamed(cx.state.fileErrorContext),
                      platform::FileError(errorNumber, std::string(description))))
    return;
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
  cx.state.files.closeAll();
  if (tellStepFailure(cx, stepNamed(cx.state.fileErrorContext), error)) return;
  handleFileError(cx, error.number(), error.what());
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
