#include "store/paths.h"

#include <chrono>

#include "platform/files.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace store {
namespace {

std::string& inDataFolder(const ProgramState& s, std::string& path, std::string_view name) {
  path = s.dataFolder;
  path += name;
  return path;
}

}  // namespace

std::string& historyFilePath(const ProgramState& s, std::string& path) {
  return inDataFolder(s, path, fileName::history);
}
std::string& historyTempFilePath(const ProgramState& s, std::string& path) {
  return inDataFolder(s, path, fileName::historyTemp);
}
std::string& ledgerFilePath(const ProgramState& s, std::string& path) {
  return inDataFolder(s, path, fileName::ledger);
}
std::string& ledgerTempFilePath(const ProgramState& s, std::string& path) {
  return inDataFolder(s, path, fileName::ledgerTemp);
}

std::string itemListFileName(int listNo) {
  std::string digits = std::to_string(listNo);
  if (listNo >= 0 && digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return "Mas" + digits + ".dat";
}

std::string& itemListFilePath(const ProgramState& s, std::string& path) {
  return inDataFolder(s, path, itemListFileName(s.currentListNo));
}

std::string normalizedFolder(std::string_view folder) {
  if (folder.size() < 2) return std::string(folder);
  std::size_t k = folder.size();
  while (k > 0 && folder[k - 1] == '/') --k;
  std::string result(folder.substr(0, k));
  result += '/';
  return result;
}

void normalizeDataFolderPath(ProgramState& s) {
  s.dataFolder = normalizedFolder(s.dataFolder);
}

std::vector<std::string> ourFolders(const ProgramState& s) {
  return {s.dataFolder, s.clientFolder};
}

bool staysInOurFolders(const ProgramState& s, const std::string& path) {
  return platform::linkStaysInside(path, ourFolders(s));
}

namespace {
std::int64_t steadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

std::int64_t fileSystemTimeBefore(ProgramState& s) {
  const bool worthProbing =
      s.fileSystemTimeNs == 0 ||
      (s.fileSystemTimeWantedNs != 0 &&
       s.fileSystemTimeNs + (steadyNowNs() - s.fileSystemTimeSteadyNs) >= s.fileSystemTimeWantedNs);
  if (worthProbing && !s.dataFolder.empty()) {
    s.fileSystemTimeNs = platform::fileSystemNowNs(s.dataFolder + std::string(fileName::sharedSettings));
    s.fileSystemTimeSteadyNs = steadyNowNs();
    s.fileSystemTimeWantedNs = 0;
  }
  return s.fileSystemTimeNs;
}

void probeFileSystemTimeAgain(ProgramState& s, const platform::FileStamp& unsettled) {
  const std::int64_t wanted = unsettled.modifiedNs + platform::kTickMarginNs;
  if (s.fileSystemTimeWantedNs == 0 || wanted > s.fileSystemTimeWantedNs) s.fileSystemTimeWantedNs = wanted;
}

void removeLeftoverTemporaryFiles(const ProgramState& s) {
  if (s.dataFolder.empty()) return;
  platform::removeStaleTemporaryFiles(s.dataFolder, 24 * 60 * 60);
}

std::string updateLockPath(const ProgramState& s) {
  return s.dataFolder + std::string(fileName::updateLock);
}

void readFromServerUnderTheLock(const ProgramState& s) {
  // What is read under the lock decides what is written: from the file at its path once it is
  // taken, as the server holds it. A take nested in this thread's finds them so already.
  if (platform::updateLocksHeld() == 0) s.files.reopenFromServerAtNextUse();
}

namespace {
std::optional<platform::UpdateLock> takeUpdateLock(const ProgramState& s, platform::UpdateLock::Wait wait,
                                                   bool busyCounts = true, bool forStep = false) {
  if (s.dataFolder.empty()) return std::nullopt;  // never a lock in the working directory
  try {
    readFromServerUnderTheLock(s);
    // A step that gets the lock finds it let go: the readers that follow take it too.
    if (busyCounts) s.updateLockBusyInEvent = 0;
    std::optional<platform::UpdateLock> lock(std::in_place, updateLockPath(s), wait);
    s.updateLockBusyInEvent = 0;
    s.readOnlyDataFolder.clear();
    return lock;
  } catch (const platform::UpdateLockBusy&) {
    if (busyCounts) s.updateLockBusyInEvent = s.userEventsBegun;
    throw;  // reachable, and another PC is changing what the caller would write
  } catch (const platform::FileError& e) {
    // Refused for writing: nothing here may be written; a reader goes on with what it reads.
    if (e.number() == 70) {
      s.readOnlyDataFolder = s.dataFolder;
      return std::nullopt;
    }
    // Any other failure of the take: a step writes nothing without the lock, and is told why.
    if (forStep) throw;
    return std::nullopt;
  }
}
}  // namespace

bool dataFolderIsReadOnly(const ProgramState& s) {
  return !s.dataFolder.empty() && s.readOnlyDataFolder == s.dataFolder;
}

std::optional<platform::UpdateLock> lockSharedFilesUnasked(const ProgramState& s) {
  std::optional<platform::UpdateLock> lock = takeUpdateLock(s, platform::UpdateLock::Wait::UpToTheLimit, true, true);
  if (!lock && dataFolderIsReadOnly(s)) throw DataFolderReadOnly(s.dataFolder);
  return lock;
}

std::optional<platform::UpdateLock> lockSharedFilesForStep(const ProgramState& s) {
  std::optional<platform::UpdateLock> lock = lockSharedFilesUnasked(s);
  // Once a run, the first step on a folder whose PCs only byte locks keep apart is given up and
  // told, so that the user knows before writing; later steps go on as the folder allows.
  const std::string path = updateLockPath(s);
  if (lock && platform::updateLocksHeld() == 1 && s.unkeptFolderTold != s.dataFolder &&
      platform::keptApartByByteLocksAlone(path)) {
    lock.reset();
    s.unkeptFolderTold = s.unkeptFolderToTell = s.dataFolder;
    throw platform::UpdateLockBusy(path);
  }
  return lock;
}

bool updateLockBusyInThisEvent(const ProgramState& s) {
  return s.userEventsBegun != 0 && s.updateLockBusyInEvent == s.userEventsBegun;
}

std::optional<platform::UpdateLock> lockSharedFilesQuietly(const ProgramState& s) {
  // Another PC's long step (a register, a rebuild of a full file) would make each reader of the
  // event wait as long again; a take nested in this thread's own never waits.
  if (updateLockBusyInThisEvent(s) && platform::updateLocksHeld() == 0) return std::nullopt;
  try {
    return takeUpdateLock(s, quietLockWait(s));
  } catch (const platform::UpdateLockBusy&) {
    return std::nullopt;
  }
}

std::optional<platform::UpdateLock> lockSharedFilesIfFree(const ProgramState& s) {
  try {
    return takeUpdateLock(s, platform::UpdateLock::Wait::None, false);
  } catch (const platform::UpdateLockBusy&) {
    return std::nullopt;
  }
}

void beginUserEvent(ProgramState& s) {
  s.files.reopenAtNextUse();
  ++s.userEventsBegun;
}

void beginOpening(ProgramState& s) {
  s.openingInEvent = s.userEventsBegun + 1;
}

platform::UpdateLock::Wait quietLockWait(const ProgramState& s) {
  return s.openingInEvent == s.userEventsBegun + 1 ? platform::UpdateLock::Wait::None
                                                    : platform::UpdateLock::Wait::UpToTheLimit;
}

void dataFolderFromSettings(ProgramState& s) {
  s.dataFolder = normalizedFolder(s.clientSettings[client::dataFolderPath]);
}

void chooseTemplateFolder(ProgramState& s) {
  s.filePath = s.clientSettings.number(client::templateFolderOnDataSide) == 1 ? s.dataFolder : s.clientFolder;
}

void chooseImageFolder(ProgramState& s) {
  s.filePath = s.clientSettings.number(client::imageFolderOnDataSide) == 1 ? s.dataFolder : s.clientFolder;
}

bool dataFolderIsClientFolder(const ProgramState& s) {
  return normalizedFolder(s.clientSettings[client::dataFolderPath]) == normalizedFolder(s.clientFolder);
}

void resetDataFolderToClient(const Context& cx, std::string_view shownDataFolder) {
  ProgramState& s = cx.state;
  if (ask(cx, msg::resetDataFolderQuestion(s.dataFolder), screen::Buttons::YesNo, title::confirm) !=
      screen::vbYes)
    endProgram(cx, screen::exitDataFailure);  // the data folder could not be reached
  s.clientSettings[client::dataFolderIsSeparate] =
      std::string("0");  // (a literal trips a g++ 12 false warning)
  s.clientSettings[client::dataFolderPath] = s.clientFolder;
  std::string previous(shownDataFolder);
  s.clientSettings[client::previousDataFolder].swap(previous);
  saveClientSettings(cx);
  s.dataFolder = s.clientFolder;
  s.modifiedFlag = 0;
}

void countDataFiles(ProgramState& s) {
  if (!platform::folderExists(s.dataFolder)) return;
  const auto names = platform::listFolder(s.dataFolder, "*.dat");
  s.dirEntry = names.empty() ? std::string() : names.front();
  s.datFileCount = 1;
  for (std::size_t i = 0; i < names.size() && s.datFileCount < 28; ++i) {
    ++s.datFileCount;
    s.dirEntry = i + 1 < names.size() ? names[i + 1] : std::string();
  }
}

}  // namespace store
