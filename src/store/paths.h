#pragma once
// The two folders of the system and the full paths of its files.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_lock.h"
#include "store/context.h"
#include "store/program_state.h"

namespace store {

namespace fileName {
inline constexpr std::string_view clientSettings = "MbORVA基礎.dat";  // program folder
inline constexpr std::string_view sharedSettings = "Ma保全履歴基礎.dat";
inline constexpr std::string_view history = "Ma保全履歴.dat";
inline constexpr std::string_view historyTemp = "Ma保全履歴仮.dat";
inline constexpr std::string_view ledger = "Ma設備台帳.dat";
inline constexpr std::string_view ledgerTemp = "Ma設備台帳仮.dat";
inline constexpr std::string_view ledgerIndex = "Ma機器番号.dat";
inline constexpr std::string_view simpleHistoryCache = "Ma簡易保全履歴.dat";
// Beside each of those two: what its rows were made from (see derived_proof.h).
inline constexpr std::string_view ledgerIndexProof = "Ma機器番号.src";
inline constexpr std::string_view simpleHistoryCacheProof = "Ma簡易保全履歴.src";
// Beside the cache: the distinct values of the columns some windows list, with the cache's proof
// they were made for, this program's own (history_value_lists.h).
inline constexpr std::string_view historyValueLists = "Ma簡易保全履歴.lst";
// Beside the ledger index: its machine numbers keyed, this program's own (ledger_keys.h).
inline constexpr std::string_view ledgerKeys = "Ma機器番号.key";
// The pages a write under a lost hold may have gone over (overwrite_notices.h), and in the program
// folder, those this PC has told.
inline constexpr std::string_view overwriteNotices = "Ma上書き注意.dat";
inline constexpr std::string_view overwriteNoticesTold = "Mb上書き注意.dat";  // program folder
// Held while a PC rewrites a shared file whole; not a data file, so it is not counted as one.
inline constexpr std::string_view updateLock = "Ma更新中.lock";
// Folder names under the template or picture base folder and the data folder.
inline constexpr std::string_view templateFolder = "原本Excel";
inline constexpr std::string_view imageFolder = "設備画像/";
}  // namespace fileName

// Each sets path to dataFolder followed by the file's name and returns it.
std::string& historyFilePath(const ProgramState& s, std::string& path);
std::string& historyTempFilePath(const ProgramState& s, std::string& path);
std::string& ledgerFilePath(const ProgramState& s, std::string& path);
std::string& ledgerTempFilePath(const ProgramState& s, std::string& path);
// Item list currentListNo: "Mas" + the number in three digits + ".dat".
std::string& itemListFilePath(const ProgramState& s, std::string& path);
std::string itemListFileName(int listNo);

// Whether a write to path may go ahead: a symbolic link in the data folder is followed only
// while its target stays inside the data folder or the program folder, ourFolders.
bool staysInOurFolders(const ProgramState& s, const std::string& path);
std::vector<std::string> ourFolders(const ProgramState& s);

// A time of the data folder's file system (platform::fileSystemNowNs) that comes before every
// stamp taken after this call, for the stamps of the files a load reads: the time last probed,
// since an earlier time only makes fewer stamps settled, else probed now. 0 where no file can be
// written there (nothing is then taken as settled).
std::int64_t fileSystemTimeBefore(ProgramState& s);
// A load read a file whose stamp that time did not settle: a later load probes afresh once a new
// time could settle it (this PC's clock only tells when to probe, never the time itself).
void probeFileSystemTimeAgain(ProgramState& s, const platform::FileStamp& unsettled);

// Removes what writes killed midway left in the data folder: their temporary and staged files
// older than a day. Run when the program starts on the data folder.
void removeLeftoverTemporaryFiles(const ProgramState& s);

// The lock file of the data folder: every whole-file update of a shared file (the shared
// settings, a word list, the ledger index) holds a platform::UpdateLock on it from its reload to
// its rename, so that PCs changing them at the same moment never undo each other's change.
std::string updateLockPath(const ProgramState& s);
// Before the lock is taken: unless this thread holds it already, every file slot is marked to be
// opened again at its path at its next use, its reads from the server.
void readFromServerUnderTheLock(const ProgramState& s);
// That lock for a save a later reader or start makes anyway, and for rows a reader makes: nothing
// when it cannot be taken (the data folder is unreachable or read-only, so the write it guards
// would fail as well) or another PC held it past the wait; the caller then writes nothing. Once a
// take of a user event gave up on another PC's hold, the later ones of that event give up at once
// (unless this thread holds the lock): a reader waits once per event for a lock it will not get,
// and in an event that opened a window not at all (beginOpening).
std::optional<platform::UpdateLock> lockSharedFilesQuietly(const ProgramState& s);
// That lock only when no other PC holds it now, for bookkeeping the tables in memory already hold
// and a later need makes as well (an item list's count its file corrects, the data files a first
// start owes): it never waits, so no lock-wait word shows, and it does not count as a take of the
// event that gave up, so a reader later in the event waits as it would.
std::optional<platform::UpdateLock> lockSharedFilesIfFree(const ProgramState& s);
// The same for a step the user started and is told of: platform::UpdateLockBusy when another PC
// held it past the wait, so the step is told to be run again; DataFolderReadOnly when this PC may
// only read the data folder, so the step is told that. It always waits. The first such take of a
// run on a folder whose PCs only byte locks keep apart is given up as another PC's hold, so that the
// user is told before writing (updateLockBusyText).
std::optional<platform::UpdateLock> lockSharedFilesForStep(const ProgramState& s);
// lockSharedFilesForStep for a write the user never asked for and is not told of (an overwrite
// notice): it waits and throws alike, but leaves that telling to the next step the user takes.
std::optional<platform::UpdateLock> lockSharedFilesUnasked(const ProgramState& s);
// A step given up because the data folder refused the update lock's file for writing (EACCES,
// EROFS, EPERM: a share that gives this PC read rights only), nothing written. Numbered as any
// refused write.
class DataFolderReadOnly : public platform::FileError {
 public:
  explicit DataFolderReadOnly(std::string folder)
      : platform::FileError(70, "Read-only data folder " + folder), folder_(std::move(folder)) {}
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
};
// Whether the last take of the update lock on the data folder found it refusing writes: a reader's
// upkeep is then made in memory, and left, as when another PC holds the lock.
bool dataFolderIsReadOnly(const ProgramState& s);
// Whether a take of this user event gave up on another PC's hold of the update lock (never outside
// events).
bool updateLockBusyInThisEvent(const ProgramState& s);
// A user event begins: every file slot is opened again at its next use, and the update lock is
// waited for again.
void beginUserEvent(ProgramState& s);
// A window opens (its load step is about to run): for the rest of this user event, the work after
// its paint included, the quiet takes of the update lock and a default stored quietly never wait
// for another PC's hold; what they would store is left to a later opening.
void beginOpening(ProgramState& s);
// How long a quiet take waits now: not at all in an event that opened a window.
platform::UpdateLock::Wait quietLockWait(const ProgramState& s);

// A folder text with its trailing separators replaced by exactly one; a text shorter than two
// characters is returned unchanged, and one made only of separators becomes "/".
std::string normalizedFolder(std::string_view folder);
// Rewrites dataFolder in place.
void normalizeDataFolderPath(ProgramState& s);
// dataFolder := the normalised per-PC entry dataFolderPath. Every place that derives the data
// folder from the settings goes through here.
void dataFolderFromSettings(ProgramState& s);

// filePath := the base folder of the template workbooks or of the pictures: the data folder
// when the per-PC switch reads 1, else the program folder.
void chooseTemplateFolder(ProgramState& s);
void chooseImageFolder(ProgramState& s);

// True when the per-PC data-folder path is the program folder, however many separators end either
// (the menu's data-folder marker is then white).
bool dataFolderIsClientFolder(const ProgramState& s);

// Asks whether to move the data folder back to the program folder. No ends the program; Yes
// stores the program folder as dataFolderPath, keeps shownDataFolder (what the menu's
// data-folder label shows) as previousDataFolder, saves the per-PC settings, sets dataFolder
// and clears modifiedFlag. The caller then shows the new dataFolderPath and repaints the marker.
void resetDataFolderToClient(const Context& cx, std::string_view shownDataFolder);

// datFileCount := 1 + the number of "*.dat" files in the data folder, at most 28. An unreadable
// data folder leaves datFileCount unchanged.
void countDataFiles(ProgramState& s);

}  // namespace store
