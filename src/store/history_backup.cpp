/*
 * Copies a record file from the data folder into this PC's backup folder and words the message for
 * a copy that failed. Failures leave as exceptions, and the caller hands the caught error to
 * backupFailureText by reference, since refusalOf depends on its dynamic type.
 */
#include "store/history_backup.h"

#include <optional>

#include "platform/files.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"

namespace store {

std::string historyBackupFolder(const ProgramState& s) {
  // No separator is added after clientFolder, so it must already end in one.
  return s.clientFolder + std::string(fileName::templateFolder) + "/Backup/";
}

void backupDataFile(const ProgramState& s, std::string_view fileName) {
  const std::string folder = historyBackupFolder(s);
  platform::makeFolder(folder);
  // copyFile writes through a temporary file in the target folder and a rename.
  platform::copyFile(s.dataFolder + std::string(fileName), folder + std::string(fileName));
}

void backupHistoryFile(const ProgramState& s) {
  backupDataFile(s, fileName::history);
}

void backupLedgerFile(const ProgramState& s) {
  backupDataFile(s, fileName::ledger);
}

std::string backupFailureText(const ProgramState& s, std::string_view stepName, const platform::FileError& error,
                              std::string_view ownText) {
  const std::optional<StepRefusal> refused = refusalOf(s, error);
  return msg::lines({refused ? refusalText(s, stepName, *refused) : std::string(ownText), registrationStands});
}

}  // namespace store
