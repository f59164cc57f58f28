#pragma once
// The per-PC and shared settings tables and their files: one quoted value per line, CR LF,
// CP932. A value runs to the last quote of its line and bytes that are no CP932 are kept as
// reserved characters, so an entry nobody changed is written back with the bytes it was read
// with. A read takes only the lines it needs. Both files are replaced whole (temporary file + rename), so a
// failed or interrupted save leaves the old file intact and another PC never reads half a file.
#include <functional>
#include <optional>

#include "platform/file_lock.h"
#include "store/context.h"
#include "store/file_errors.h"
#include "store/program_state.h"

namespace store {

// Per-PC file in the program folder: entries 1..100 written (trimmed, in the table too), 1..50
// read back. A failed read is silent and entries not read keep their values. A failed write
// leaves the old file; writeClientSettingsFile only returns false, saveClientSettings also tells
// the user, so a setting that was not kept is never taken for a saved one.
bool writeClientSettingsFile(ProgramState& s);
bool saveClientSettings(const Context& cx);
void loadClientSettings(ProgramState& s);

// One attempt at the shared file in the data folder: entries 1..300 written (cleaned with
// cutAtNulAndTrim, in the table too), 1..200 read back; after a read the empty
// detail-specification captions of the first template are filled. A failure advances
// ioErrorState (0 -> 1, 1 -> 2) and leaves entries not read with their old values; a file of
// fewer than 200 values is a failed read.
// The shared file is read to the size the server gives it: another PC has just replaced it, on
// every step that stores under the update lock.
void writeSharedSettingsFile(ProgramState& s);
void readSharedSettingsFile(ProgramState& s);
// What the last failed writeSharedSettingsFile or readSharedSettingsFile of this thread met, where
// it is of the failure table's kinds, taken: nothing once taken, or where the failure was of
// another kind (a file of too few entries, a link out of the data folder).
std::optional<StepRefusal> takeSharedSettingsRefusal();

// The table a new installation starts with: the default item captions and detail-specification
// captions, every switch off.
SharedSettings defaultSharedSettings();

// The shared file with the retry dialog: the data folder is derived from dataFolderPath, then
// the attempt runs; on failure the user may retry (No ends the program), and after a second
// failure either end the program (Yes) or go back to the main menu (No: the keypad and search
// windows are unloaded, the menu is shown and the caller continues with the table in memory).
// After a load, and after updateSharedSettings, an item list's count a load could not store for
// another PC's hold stands in the table for the list the tables hold
// (ProgramState::unstoredListCounts).
void saveSharedSettingsWithRetry(const Context& cx);
void loadSharedSettingsWithRetry(const Context& cx);

// How every change of shared entries is made: the table is reloaded, change stores its entries
// into the fresh table and the table is saved, so entries other PCs saved meanwhile survive.
// When the reload fails for good (the user went back to the menu) nothing is stored or saved,
// since the table in memory may be old or half read. Returns whether the change was saved.
// The reload and the save hold the data folder's update lock, so two PCs updating at the same
// moment both keep their change; a retry after a failed save reloads and applies change again.
// Another PC's hold past the wait, a hold lost, or a folder this PC may only read is told once as
// what it is (tellStepFailure), without the retry question; Quietly tells it not at all, for an
// opening that only stores a default the table in memory keeps meanwhile, and waits for the lock
// as a reader does, once in a user event (in an event that opened a window, not at all). taken, a take of the
// update lock the caller made for a step of its own just before, serves for the reload and the save
// in its place (one take where there were two on a share); it is let go before any question.
enum class SharedSettingsUpdate { Told, Quietly };
bool updateSharedSettings(const Context& cx, const std::function<void(SharedSettings&)>& change,
                          SharedSettingsUpdate how = SharedSettingsUpdate::Told,
                          std::optional<platform::UpdateLock> taken = std::nullopt);

}  // namespace store
