#pragma once
// The backup of the history file that registration makes on PCs where it is switched on: a copy
// into "原本Excel/Backup/" of this PC's program folder.
#include <string>

#include "store/program_state.h"

namespace store {

// clientFolder + "原本Excel/Backup/".
std::string historyBackupFolder(const ProgramState& s);

// Copies the history file of the data folder into the backup folder (made when missing). The copy
// is written to a temporary file there and renamed over the previous backup, so a failed or
// interrupted copy leaves the previous backup whole. platform::FileError on failure.
void backupHistoryFile(const ProgramState& s);

}  // namespace store
