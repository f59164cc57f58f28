#pragma once
// The backup of the record files that registration makes on PCs where it is switched on: a copy
// into "原本Excel/Backup/" of this PC's program folder. The history and the ledger screens use
// the same folder and the same copy.
#include <string>
#include <string_view>

#include "platform/files.h"
#include "store/program_state.h"

namespace store {

// clientFolder + "原本Excel/Backup/".
std::string historyBackupFolder(const ProgramState& s);

// Copies the data folder's file fileName into the backup folder (made when missing). The copy is
// written to a temporary file there and renamed over the previous backup, so a failed or
// interrupted copy leaves the previous backup whole. platform::FileError on failure.
void backupDataFile(const ProgramState& s, std::string_view fileName);

// The history file and the ledger file.
void backupHistoryFile(const ProgramState& s);
void backupLedgerFile(const ProgramState& s);

// The line every failed backup ends with: the registration before it stands.
inline constexpr std::string_view registrationStands = "　登録は完了しています。";
// What a backup that failed with error tells: a kind the failure table names by its message,
// stepName naming the backup as the table names a step ("保全履歴をバックアップ"), else ownText;
// either way with registrationStands after it.
std::string backupFailureText(const ProgramState& s, std::string_view stepName, const platform::FileError& error,
                              std::string_view ownText);

}  // namespace store
