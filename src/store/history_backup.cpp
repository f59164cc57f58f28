#include "store/history_backup.h"

#include "platform/files.h"
#include "store/paths.h"

namespace store {

std::string historyBackupFolder(const ProgramState& s) {
  return s.clientFolder + std::string(fileName::templateFolder) + "/Backup/";
}

void backupHistoryFile(const ProgramState& s) {
  std::string source;
  historyFilePath(s, source);
  const std::string folder = historyBackupFolder(s);
  platform::makeFolder(folder);
  // copyFile writes through a temporary file in the target folder and a rename.
  platform::copyFile(source, folder + std::string(fileName::history));
}

}  // namespace store
