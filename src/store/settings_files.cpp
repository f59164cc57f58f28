#include "store/settings_files.h"

#include <optional>
#include <string>

#include "platform/cp932.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/value_file.h"
#include "store/field_checks.h"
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

void advanceIoErrorState(ProgramState& s) {
  s.ioErrorState = s.ioErrorState == 1 ? 2 : 1;
}

// Reads the first lines of the file into entries 1..last, one value ending each line, and no
// more of the file than those lines; false when the file ends early, FileError when it cannot be
// read (a line far too long among them).
template <typename Table>
bool readEntries(const std::string& path, Table& table, int last) {
  platform::TextFileLines file(path);
  platform::RawValueReader reader(file);
  platform::RawValueReader::Value value;
  for (int k = 1; k <= last; ++k) {
    if (!reader.nextEndingLine(value)) return false;
    platform::fromCp932(value.bytes, table[k]);
  }
  return true;
}

void fillDetailSpecCaptions(SharedSettings& t) {
  for (int k = 1; k <= shared::detailSpecCaptionsPerTemplate; ++k) {
    std::string& caption = t[shared::detailSpecCaption(1, k)];
    if (caption.empty()) caption = "機器詳細仕様 " + std::to_string(k);
  }
  if (t[shared::detailMajorItemCaption].empty()) t[shared::detailMajorItemCaption] = "機器詳細大項目";
}

template <typename Attempt>
void withRetry(const Context& cx, msg::SettingsAccess access, Attempt attempt) {
  ProgramState& s = cx.state;
  s.ioErrorState = 0;
  dataFolderFromSettings(s);
  attempt(s);
  if (s.ioErrorState == 0) return;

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
  platform::ValueWriter out;
  for (int k = 1; k <= client::kLastWritten; ++k) {
    s.clientSettings[k] = trimBlanks(s.clientSettings[k]);
    out.textEndingLine(s.clientSettings[k]);
    out.endLine();
  }
  try {
    platform::writeWholeFile(clientSettingsPath(s), out.bytes());
    return true;
  } catch (const platform::FileError&) {
    return false;  // the old file stays as it was
  }
}

bool saveClientSettings(const Context& cx) {
  if (writeClientSettingsFile(cx.state)) return true;
  ask(cx, msg::clientSettingsNotSaved(clientSettingsPath(cx.state)), screen::Buttons::OK, title::fileError);
  return false;
}

void loadClientSettings(ProgramState& s) {
  s.files.close(slot::settings);
  try {
    readEntries(clientSettingsPath(s), s.clientSettings, client::kLastRead);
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
  platform::ValueWriter out;
  for (int k = 1; k <= shared::kLastWritten; ++k) {
    s.sharedSettings[k] = cutAtNulAndTrim(s.sharedSettings[k]);
    out.textEndingLine(s.sharedSettings[k]);
    out.endLine();
  }
  try {
    platform::writeWholeFile(sharedSettingsPath(s), out.bytes());
  } catch (const platform::FileError&) {
    advanceIoErrorState(s);
  }
}

void readSharedSettingsFile(ProgramState& s) {
  s.files.close(slot::settings);
  if (s.dataFolder.empty()) {
    advanceIoErrorState(s);
    return;
  }
  try {
    if (!readEntries(sharedSettingsPath(s), s.sharedSettings, shared::kLastRead)) {
      advanceIoErrorState(s);
      return;
    }
  } catch (const platform::FileError&) {
    advanceIoErrorState(s);
    return;
  }
  fillDetailSpecCaptions(s.sharedSettings);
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

void loadSharedSettingsWithRetry(const Context& cx) {
  withRetry(cx, msg::SettingsAccess::Read, readSharedSettingsFile);
}

bool updateSharedSettings(const Context& cx, const std::function<void(SharedSettings&)>& change) {
  // Held from the reload to the rename, so that no other PC saves in between; but never while a
  // question waits for the user: a retry after one reloads under a new lock and applies the
  // change to what it finds then.
  std::optional<platform::UpdateLock> lock;
  auto locked = [&](ProgramState& s, void (*step)(ProgramState&)) {
    const int before = s.ioErrorState;
    if (!lock && !s.dataFolder.empty()) {
      try {
        lock.emplace(updateLockPath(s));
      } catch (const platform::FileError&) {
        advanceIoErrorState(s);
        return false;
      }
    }
    step(s);
    if (s.ioErrorState == before) return true;
    lock.reset();
    return false;
  };
  withRetry(cx, msg::SettingsAccess::Read, [&](ProgramState& s) { locked(s, readSharedSettingsFile); });
  if (cx.state.ioErrorState == 2) return false;
  change(cx.state.sharedSettings);
  withRetry(cx, msg::SettingsAccess::Write, [&](ProgramState& s) {
    if (!lock) {
      if (!locked(s, readSharedSettingsFile)) return;
      change(s.sharedSettings);
    }
    locked(s, writeSharedSettingsFile);
    lock.reset();
  });
  return cx.state.ioErrorState != 2;
}

}  // namespace store
