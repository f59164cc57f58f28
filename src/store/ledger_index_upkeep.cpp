// The day's upkeep of the ledger index: the first opening of the day brings the stored index up
// to the ledger and stores the date, after the window's first paint where it can
// (docs/openings.md).
#include "store/ledger_index.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/datetime.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/derived_proof.h"
#include "store/file_errors.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace store {
namespace {

const DerivedKind& kIndex = kLedgerIndexFile;

std::string indexPath(const ProgramState& s) {
  return derivedPathOf(s, kIndex);
}

}  // namespace

namespace {

// Whether the stored index is what a rebuild would write now: its proof stands for the ledger as
// it is, names every record and none written since, and the index file has the size it names (its
// bytes are checked by the reader that loads it). Reads no record.
bool storedIndexIsTheLedgers(const Context& cx) {
  ProgramState& s = cx.state;
  openLedgerFileQuietly(cx);
  if (!s.files.isOpen(slot::ledger)) {
    noteWholeRead(kIndex, "the day's rebuild: the ledger could not be opened");
    return false;
  }
  const DerivedWitness seen = witnessNow(s, kIndex);
  const std::optional<StoredProof>& proof = seen.stored;
  const auto notSo = [&](const std::string& why) {
    noteWholeRead(kIndex, "the day's rebuild: " + why);
    return false;
  };
  if (!proof) return notSo(whyNoStoredProof(s, kIndex));
  if (!proof->pending.empty())
    return notSo(std::to_string(proof->pending.size()) + " records written since the index was made");
  if (proof->derivedRows != s.ledgerCount || proof->of.records.count != s.ledgerCount)
    return notSo("the proof names " + std::to_string(proof->of.records.count) + " records and " +
                 std::to_string(proof->derivedRows) + " rows, the ledger holds " +
                 std::to_string(s.ledgerCount));
  if (!standsFor(proof->of, s, kIndex, seen)) return notSo(whyNotStanding(proof->of, seen));
  const platform::FileStamp index = platform::fileStamp(indexPath(s));
  if (!index.exists || index.size != proof->derivedSize)
    return notSo("the index file's size is not the one its proof names");
  return true;
}

}  // namespace

namespace {
bool rebuiltToday(const Context& cx) {
  // Only today's date skips the rebuild: a later date (one PC's clock ahead) would otherwise stop
  // every PC's rebuild until that day.
  const std::optional<platform::DateTime> last =
      platform::parseDate(cutAtNulAndTrim(cx.state.sharedSettings[shared::lastIndexRebuildDate]));
  return last && platform::diffDays(*last, cx.clock.now()) == 0;
}
}  // namespace

void rebuildOrLoadLedgerIndexAfterPaint(const Context& cx) {
  // What the first paint shows is proven against the ledger by its own lookups, so the upkeep
  // (a lock take and a durable write, some sixty requests on a share) waits for the paint.
  if (rebuiltToday(cx)) return;
  cx.rt.afterPaint([cx] {
    ProgramState& s = cx.state;
    // It runs after the window's own steps: the ledger they left open, and the results of their
    // last lookup, stay as they were.
    const bool ledgerOpen = s.files.isOpen(slot::ledger);
    const std::string filePath = s.filePath, keyWord = s.keyWord, resultText = s.resultText;
    const int lookupStatus = s.lookupStatus;
    const long long foundLedgerNo = s.foundLedgerNo;
    rebuildOrLoadLedgerIndex(cx);
    if (ledgerOpen && !s.files.isOpen(slot::ledger)) openLedgerFileQuietly(cx);
    s.filePath = filePath;
    s.keyWord = keyWord;
    s.resultText = resultText;
    s.lookupStatus = lookupStatus;
    s.foundLedgerNo = foundLedgerNo;
  });
}

void rebuildOrLoadLedgerIndex(const Context& cx) {
  ProgramState& s = cx.state;
  const platform::DateTime now = cx.clock.now();
  // Rebuilt today: the stored index is read by the first reader that asks (ensureLedgerIndex), so
  // an opening that looks nothing up reads none of it, and rows this run holds are kept.
  if (rebuiltToday(cx)) return;
  bool built = false;
  std::optional<platform::UpdateLock> lock;
  try {
    // Taken once for the index and its date: another PC's step under way leaves the upkeep to a
    // later opening, and the rows to the first reader that asks, which then waits no more in this
    // event; so does a folder this PC may only read, where nothing of the upkeep could be stored.
    if (auto taken = lockSharedFilesQuietly(s)) lock.emplace(std::move(*taken));
    if (!lock && (updateLockBusyInThisEvent(s) || dataFolderIsReadOnly(s))) return;
    built = storedIndexIsTheLedgers(cx) || rebuildLedgerIndexForReader(cx);
  } catch (const platform::FileError& e) {
    lock.reset();  // no box under the lock
    s.fileErrorContext = "設備台帳インデックス作成";
    handleFileError(cx, e);
  }
  if (!built) return;
  // The date under the same take: a second take cost a share some thirty requests.
  updateSharedSettings(
      cx, [&](SharedSettings& fresh) { fresh[shared::lastIndexRebuildDate] = platform::formatDate(now); },
      SharedSettingsUpdate::Told, std::move(lock));
}

}  // namespace store
