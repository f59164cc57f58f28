#include "store/settings_files.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/value_file.h"
#include "store/field_checks.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"

namespace store {
namespace {

std::string clientSettingsPath(const ProgramState& s) {
  return s.clientFolder + std::string(fileName::clientSettings);
}
std::string sharedSettingsPath(const ProgramState& s) {
  return s.dataFolder + std::string(fileName::sharedSettings);
}

// A failure of the failure table's kinds (a full disk, a read error, a missing file, …) that the
// last read or write of the shared settings in this thread met: told as what it is, once, never
// by the retry question, which offers to stop the program.
thread_local std::optional<StepRefusal> settingsRefusal;

std::string cleanedSetting(std::string_view value) {
  return cutAtNulAndTrim(value);
}

void advanceIoErrorState(ProgramState& s) {
  s.ioErrorState = s.ioErrorState == 1 ? 2 : 1;
}

// Reads the first lines of the file into entries 1..last, one value ending each line, and no
// more of the file than those lines; false when the file ends early, FileError when it cannot be
// read (a line far too long among them). The lines themselves go to lines, and so do the
// following ones up to entry kept, as far as they can be read.
template <typename Table>
bool readEntries(const std::string& path, Table& table, int last, std::vector<std::string>* lines = nullptr,
                 int kept = 0, platform::FileStamp* stamp = nullptr, bool sizeFromServer = false) {
  platform::TextFileLines file(path, sizeFromServer);
  if (stamp) *stamp = file.stamp();
  std::string_view line;
  platform::RawValueReader::Value value;
  if (lines) lines->clear();
  for (int k = 1; k <= last; ++k) {
    if (!file.next(line)) return false;
    if (lines) lines->emplace_back(line);
    platform::RawValueReader reader(line);
    if (!reader.nextEndingLine(value)) value = {};
    platform::fromCp932(value.bytes, table[k]);
  }
  try {
    for (int k = last + 1; lines && k <= kept && file.next(line); ++k) lines->emplace_back(line);
  } catch (const platform::FileError&) {
    // Past the entries read: what cannot be read is written from the table.
  }
  return true;
}

// The lines of a settings file for entries 1..lastWritten: an entry the table holds as it did
// when the file was last read or written keeps the line it had then, byte for byte; a changed
// one is cleaned and written anew. (Changes of other PCs are kept by updating through
// updateSharedSettings, which reads the file again under the lock first.)
template <typename Table>
std::vector<std::string> mergedLines(Table& table, const ProgramState::SettingsImage<Table>& image,
                                     int lastWritten, int lastRead, std::string (*clean)(std::string_view)) {
  const std::vector<std::string>& current = image.lines;
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(lastWritten));
  for (int k = 1; k <= lastWritten; ++k) {
    const bool untouched = image.held && table[k] == image.table[k];
    if (untouched && k <= static_cast<int>(current.size())) {
      std::string line = current[static_cast<std::size_t>(k) - 1];
      if (line.empty() || (line.back() != '\n' && line.back() != '\r')) line += "\r\n";
      if (k <= lastRead) {
        platform::RawValueReader reader(line);
        platform::RawValueReader::Value value;
        if (!reader.nextEndingLine(value)) value = {};
        platform::fromCp932(value.bytes, table[k]);
      }
      out.push_back(std::move(line));
      continue;
    }
    table[k] = clean(table[k]);
    platform::ValueWriter one;
    one.textEndingLine(table[k]);
    one.endLine();
    out.push_back(one.bytes());
  }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line;
  return bytes;
}

void fillDetailSpecCaptions(SharedSettings& t) {
  for (int k = 1; k <= shared::detailSpecCaptionsPerTemplate; ++k) {
    std::string& caption = t[shared::detailSpecCaption(1, k)];
    if (caption.empty()) caption = "機器詳細仕様 " + std::to_string(k);
  }
  if (t[shared::detailMajorItemCaption].empty()) t[shared::detailMajorItemCaption] = "機器詳細大項目";
}

// refusedOut, where given, takes a failure of the table's kinds for the caller to tell; else it is
// told here, once the settings were read in this run. Either way the program goes on, ioErrorState
// 2 where it is told here.
template <typename Attempt>
void withRetry(const Context& cx, msg::SettingsAccess access, Attempt attempt,
               std::optional<StepRefusal>* refusedOut = nullptr) {
  ProgramState& s = cx.state;
  s.ioErrorState = 0;
  settingsRefusal.reset();
  dataFolderFromSettings(s);
  attempt(s);
  if (s.ioErrorState == 0) return;
  // Before this run has read the settings once (the start), the retry question stays: without
  // them there is nothing to go on with.
  if (settingsRefusal && (refusedOut || s.sharedSettingsImage.held)) {
    const StepRefusal refusal = *takeSharedSettingsRefusal();
    if (refusedOut) {
      s.ioErrorState = 0;
      *refusedOut = refusal;
      return;
    }
    s.ioErrorState = 2;
    const bool writing = access == msg::SettingsAccess::Write;
    tellRefusal(cx, writing ? msg::settingsUpdateStep : msg::settingsReadStep, refusal);
    return;
  }

  if (ask(cx, msg::settingsRetryQuestion(s.dataFolder, access), screen::Buttons::YesNo, title::confirm) !=
      screen::vbYes)
    endProgram(cx, screen::exitDataFailure);
  attempt(s);
  if (s.ioErrorState != 2) return;

  if (ask(cx, msg::settingsSecondRetryQuestion(s.dataFolder), screen::Buttons::YesNo, title::confirm) ==
      screen::vbYes)
    endProgram(cx, screen::exitDataFailure);
  cx.rt.unload(window::keypad);
  cx.rt.unload(window::searchAndMail);
  cx.rt.show(window::mainMenu);
}

}  // namespace

bool writeClientSettingsFile(ProgramState& s) {
  s.files.close(slot::settings);
  const std::string path = clientSettingsPath(s);
  if (!staysInOurFolders(s, path)) return false;
  ClientSettings table = s.clientSettings;
  const std::vector<std::string> lines =
      mergedLines(table, s.clientSettingsImage, client::kLastWritten, client::kLastRead, trimBlanks);
  try {
    platform::writeWholeFile(path, joined(lines));
  } catch (const platform::FileError&) {
    return false;  // the old file stays as it was
  }
  s.clientSettings = table;
  s.clientSettingsImage = {true, lines, table};
  return true;
}

bool saveClientSettings(const Context& cx) {
  if (writeClientSettingsFile(cx.state)) return true;
  ask(cx, msg::clientSettingsNotSaved(clientSettingsPath(cx.state)), screen::Buttons::OK, title::fileError);
  return false;
}

void loadClientSettings(ProgramState& s) {
  s.files.close(slot::settings);
  try {
    std::vector<std::string> lines;
    if (readEntries(clientSettingsPath(s), s.clientSettings, client::kLastRead, &lines, client::kLastWritten))
      s.clientSettingsImage = {true, std::move(lines), s.clientSettings};
  } catch (const platform::FileError&) {
    // Missing or unreadable: the entries keep their values.
  }
}

void writeSharedSettingsFile(ProgramState& s) {
  s.files.close(slot::settings);
  if (s.dataFolder.empty()) {  // no data folder set: never write into the working directory
    advanceIoErrorState(s);
    return;
  }
  const std::string path = sharedSettingsPath(s);
  SharedSettings table = s.sharedSettings;
  const std::vector<std::string> lines =
      mergedLines(table, s.sharedSettingsImage, shared::kLastWritten, shared::kLastRead, cleanedSetting);
  try {
    if (!platform::writeWholeFileWithin(path, joined(lines), ourFolders(s))) {
      advanceIoErrorState(s);
      return;
    }
  } catch (const platform::FileError& e) {
    settingsRefusal = refusalOf(s, e);
    advanceIoErrorState(s);
    return;
  }
  fillDetailSpecCaptions(table);
  s.sharedSettings = table;
  s.sharedSettingsImage = {true, lines, table};
  s.sharedSettingsStamp = {};  // the file renamed in is read again before its stamp is trusted
  s.sharedSettingsSeenInEvent = 0;
}

void readSharedSettingsFile(ProgramState& s) {
  s.files.close(slot::settings);
  s.sharedSettingsStamp = {};
  s.sharedSettingsSeenInEvent = 0;
  if (s.dataFolder.empty()) {
    advanceIoErrorState(s);
    return;
  }
  std::vector<std::string> lines;
  platform::FileStamp stamp;
  try {
    if (!readEntries(sharedSettingsPath(s), s.sharedSettings, shared::kLastRead, &lines, shared::kLastWritten,
                     &stamp, true)) {
      advanceIoErrorState(s);
      return;
    }
  } catch (const platform::FileError& e) {
    settingsRefusal = refusalOf(s, e);
    advanceIoErrorState(s);
    return;
  }
  fillDetailSpecCaptions(s.sharedSettings);
  s.sharedSettingsImage = {true, std::move(lines), s.sharedSettings};
  s.sharedSettingsStamp = stamp;
}

std::optional<StepRefusal> takeSharedSettingsRefusal() {
  return std::exchange(settingsRefusal, std::nullopt);
}

SharedSettings defaultSharedSettings() {
  SharedSettings t;
  for (const DefaultItemName& d : kDefaultItemNames) t[d.entry] = d.name;
  fillDetailSpecCaptions(t);
  return t;
}

void saveSharedSettingsWithRetry(const Context& cx) {
  withRetry(cx, msg::SettingsAccess::Write, writeSharedSettingsFile);
}

namespace {
// An item list's count a load could not store (another PC held the lock) goes with the list the
// tables hold, not with the shared file's older count; one the file changed since (stored by a step
// of this PC's or another PC's) is the file's again.
void keepUnstoredListCounts(ProgramState& s) {
  auto& unstored = s.unstoredListCounts;
  if (unstored.folder != s.dataFolder) return;
  for (std::size_t n = 0; n < unstored.counts.size(); ++n) {
    if (unstored.counts[n].empty()) continue;
    const int k = shared::itemListCount(static_cast<int>(n));
    if (s.sharedSettingsImage.held && s.sharedSettingsImage.table[k] != unstored.fileHad[n])
      unstored.counts[n].clear();
    else
      s.sharedSettings[k] = unstored.counts[n];
  }
}
}  // namespace

void loadSharedSettingsWithRetry(const Context& cx) {
  const std::uint64_t event = cx.rt.userEventToken();
  withRetry(cx, msg::SettingsAccess::Read, [event](ProgramState& s) {
    const std::string path = sharedSettingsPath(s);
    // Read, found unchanged or written in this user event already, or unchanged since this run read
    // it (its stamp, settled): its entries are what a read gives.
    const bool seenInThisEvent =
        event != 0 && s.sharedSettingsSeenInEvent == event && s.sharedSettingsSeenPath == path;
    if (!s.dataFolder.empty() && s.sharedSettingsImage.held &&
        (seenInThisEvent || (s.sharedSettingsStamp.settled() &&
                             platform::unchangedSince(s.sharedSettingsStamp, platform::fileStamp(path))))) {
      s.files.close(slot::settings);
      for (int k = 1; k <= shared::kLastRead; ++k) s.sharedSettings[k] = s.sharedSettingsImage.table[k];
      fillDetailSpecCaptions(s.sharedSettings);
      s.sharedSettingsSeenInEvent = event;
      s.sharedSettingsSeenPath = path;
      return;
    }
    const std::int64_t before = fileSystemTimeBefore(s);
    readSharedSettingsFile(s);
    s.sharedSettingsStamp.takenNs = before;
    if (s.sharedSettingsStamp.exists) {
      s.sharedSettingsSeenInEvent = event;
      s.sharedSettingsSeenPath = path;
    }
    if (s.sharedSettingsStamp.exists && !s.sharedSettingsStamp.settled())
      probeFileSystemTimeAgain(s, s.sharedSettingsStamp);
  });
  keepUnstoredListCounts(cx.state);
}

bool updateSharedSettings(const Context& cx, const std::function<void(SharedSettings&)>& change,
                          SharedSettingsUpdate how, std::optional<platform::UpdateLock> taken) {
  // The table in memory ends as a reload leaves it; the file gets no count this change did not set.
  struct CountsKept {
    ProgramState& s;
    ~CountsKept() { keepUnstoredListCounts(s); }
  } countsKept{cx.state};
  // Held from the reload to the rename, so that no other PC saves in between; but never while a
  // question waits for the user: a retry after one reloads under a new lock and applies the
  // change to what it finds then.
  std::optional<platform::UpdateLock> lock = std::move(taken);
  // Another PC's hold, a hold lost, a folder this PC may only read: no read or network failure,
  // told once as what it is, with no retry question.
  std::optional<StepRefusal> refused;
  auto locked = [&](ProgramState& s, void (*step)(ProgramState&)) {
    const int before = s.ioErrorState;
    if (refused) return false;
    if (!lock && !s.dataFolder.empty()) {
      try {
        // Only a default to store: as a reader, it waits no more in an event where a take already
        // waited out another PC's step (an opening waited twice, 5 s each).
        if (how == SharedSettingsUpdate::Quietly && updateLockBusyInThisEvent(s) && platform::updateLocksHeld() == 0)
          throw platform::UpdateLockBusy(updateLockPath(s));
        const auto wait = how == SharedSettingsUpdate::Quietly ? quietLockWait(s)
                                                                 : platform::UpdateLock::Wait::UpToTheLimit;
        lock.emplace(updateLockPath(s), wait);
      } catch (const platform::FileError& e) {
        if (dynamic_cast<const platform::UpdateLockBusy*>(&e)) s.updateLockBusyInEvent = s.userEventsBegun;
        if (e.number() == 70) s.readOnlyDataFolder = s.dataFolder;
        refused = refusalOf(s, e);
        if (!refused) advanceIoErrorState(s);
        return false;
      }
    }
    step(s);
    if (s.ioErrorState == before) return true;
    if (lock) {
      if ((refused = holdLostMeanwhile(s))) s.ioErrorState = before;
    }
    lock.reset();
    return false;
  };
  const auto tellRefused = [&] {
    if (how == SharedSettingsUpdate::Told) tellRefusal(cx, msg::settingsUpdateStep, *refused);
    return false;
  };
  withRetry(cx, msg::SettingsAccess::Read, [&](ProgramState& s) { locked(s, readSharedSettingsFile); }, &refused);
  if (refused && how == SharedSettingsUpdate::Quietly) change(cx.state.sharedSettings);
  if (refused) return tellRefused();
  if (cx.state.ioErrorState == 2) return false;
  const SharedSettings reloaded = cx.state.sharedSettings;
  change(cx.state.sharedSettings);
  withRetry(cx, msg::SettingsAccess::Write, [&](ProgramState& s) {
    if (!lock) {
      if (!locked(s, readSharedSettingsFile)) return;
      change(s.sharedSettings);
    }
    // Written under the lock from what it read there: the table is the file's for this event.
    if (locked(s, writeSharedSettingsFile)) {
      s.sharedSettingsSeenInEvent = cx.rt.userEventToken();
      s.sharedSettingsSeenPath = sharedSettingsPath(s);
    }
    lock.reset();
  }, &refused);
  // Refused at the save: the table says what the file holds, unless only a default was stored.
  if (refused && how == SharedSettingsUpdate::Told) cx.state.sharedSettings = reloaded;
  if (refused) return tellRefused();
  return cx.state.ioErrorState != 2;
}

}  // namespace store
