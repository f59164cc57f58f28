#pragma once
// A user's step that writes shared files, played against each failure another PC or the share can
// put in its way: another PC holding the update lock past the wait, this PC's hold taken over while
// it was stopped at its write, a data folder this PC may only read, a full disk, a read error, a
// file gone. What every such step must do
// is checked in one place: the boxes it shows are exactly those planned, nothing in the data
// folder changes, the program goes on, at the window it was in, showing what it showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fault_points.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "store/messages.h"
#include "store/paths.h"
#include "support/child_processes.h"
#include "support/read_only_folder.h"
#include "support/share_client.h"

namespace testsupport {

enum class Failure { otherPcUpdating, holdLost, readOnlyFolder, diskFull, readError, fileMissing };
inline constexpr Failure kFailures[] = {Failure::otherPcUpdating, Failure::holdLost, Failure::readOnlyFolder,
                                        Failure::diskFull,        Failure::readError, Failure::fileMissing};

inline const char* failureName(Failure f) {
  switch (f) {
    case Failure::otherPcUpdating:
      return "another PC holds the lock past the wait";
    case Failure::holdLost:
      return "this PC's hold taken over at its write";
    case Failure::readOnlyFolder:
      return "a folder this PC may only read";
    case Failure::diskFull:
      return "a full disk at the step's first write";
    case Failure::readError:
      return "a read error at the step's first read";
    case Failure::fileMissing:
      return "a file gone at the step's first read";
  }
  return "";
}

// For its scope, another PC takes this PC's hold of the data folder's update lock over right after
// this PC's next write of the record file at writtenFile (this PC frozen between its hold's last
// check and that write): the write goes, and is found afterwards to have gone under a hold lost.
// On a played share whose stale time is short, so that the other PC waits it out; took() tells
// whether the other PC took the hold.
class HoldTakenOverRightAfterWrite {
 public:
  HoldTakenOverRightAfterWrite(const std::string& dataFolder, const std::string& writtenFile)
      : takenOver_(lockPathOf(dataFolder), writtenFile) {}
  bool took() const { return takenOver_.took(); }

 private:
  static std::string lockPathOf(const std::string& dataFolder) {
    store::ProgramState folder;
    folder.dataFolder = dataFolder;
    return store::updateLockPath(folder);
  }
  // Set before the other PC is forked.
  UpdateLockWait wait_{300};
  NoByteLocksCarried played_{kFrozenPcStaleMs};
  HoldTakenOverAtNextWrite takenOver_;
};

// The share's failure a kind plays at the step's first request of its kind, in this thread: a
// write that puts down half its bytes before the disk is full, a read the share fails, a file
// another PC removed between its look-up and its read. Nothing for the kinds played otherwise.
struct PlayedFault {
  platform::testing::FaultOp op;
  int errnoValue;
};
inline std::optional<PlayedFault> playedFault(Failure f) {
  using platform::testing::FaultOp;
  switch (f) {
    case Failure::diskFull:
      return PlayedFault{FaultOp::ShortWrite, ENOSPC};
    case Failure::readError:
      return PlayedFault{FaultOp::Read, EIO};
    case Failure::fileMissing:
      return PlayedFault{FaultOp::Read, ENOENT};
    default:
      return std::nullopt;
  }
}

// Boxes by title and text, in the order shown.
using Boxes = std::vector<std::pair<std::string, std::string>>;

// The one box the failure table tells for failure at the step it names as the update lock's
// message does ("設備台帳登録"); on a read-only folder, that folder named; firstRead, the data
// folder's file the step reads first, for the kinds that name it.
inline Boxes tableBox(Failure failure, std::string_view stepName, const std::string& dataFolder,
                      const std::string& firstRead = {}) {
  const std::string notice(store::title::notice);
  // Played on the step's first read: the shared settings, where the step reads them again first.
  const std::string read = firstRead.empty() ? std::string(store::fileName::sharedSettings) : firstRead;
  switch (failure) {
    case Failure::otherPcUpdating:
      return {{notice, store::msg::updateLockBusy(stepName)}};
    case Failure::holdLost:
      return {{notice, store::msg::updateLockLost(stepName)}};
    case Failure::readOnlyFolder:
      return {{notice, store::msg::dataFolderReadOnly(dataFolder)}};
    case Failure::diskFull:
      return {{notice, store::msg::diskFull(stepName, dataFolder)}};
    case Failure::readError:
      return {{notice, store::msg::readFailed(stepName, read)}};
    case Failure::fileMissing:
      // The record files keep their own texts.
      if (read == store::fileName::history) return {{notice, store::msg::missingHistoryFileMessage(dataFolder + read)}};
      if (read == store::fileName::ledger) return {{notice, store::msg::missingLedgerFileMessage(dataFolder + read)}};
      return {{notice, store::msg::fileMissing(dataFolder + read)}};
  }
  return {};
}

// A write that follows a record file's write in the same step (a backup of it, the index row
// after it) met by a failure: from the record's write to recordPath on, the nth write (the
// record's own the first) fails with errnoValue. Nothing more is planned once it is dropped.
class FailsAfterRecordWrite {
 public:
  FailsAfterRecordWrite(const std::string& recordPath, platform::testing::FaultOp op, int nth, int errnoValue) {
    platform::testing::afterHeldCheck([=](const std::string& path) {
      if (path == recordPath) platform::testing::failNth(op, nth, errnoValue);
    });
  }
  ~FailsAfterRecordWrite() {
    platform::testing::afterHeldCheck({});
    platform::testing::clearFaults();
  }
  FailsAfterRecordWrite(const FailsAfterRecordWrite&) = delete;
  FailsAfterRecordWrite& operator=(const FailsAfterRecordWrite&) = delete;
};

// The failures a copy of a file (fileName, into folder) meets at its write, each with its box's
// text as the failure table tells it for stepName.
struct CopyFailure {
  const char* what;
  platform::testing::FaultOp op;
  int errnoValue;
  std::string told;
};
inline std::vector<CopyFailure> copyFailures(std::string_view stepName, const std::string& folder,
                                             std::string_view fileName) {
  using platform::testing::FaultOp;
  return {{"a full disk", FaultOp::ShortWrite, ENOSPC, store::msg::diskFull(stepName, folder)},
          {"a write error", FaultOp::Write, EIO, store::msg::readFailed(stepName, fileName)}};
}

// The failures a list's registration meets at its count, stored into the shared settings after the
// list's own file was staged: a full disk at the count's write (the step's second), the shared
// settings' read there failing, this PC's hold found taken over at the count's rename.
inline constexpr Failure kListCountFailures[] = {Failure::diskFull, Failure::readError, Failure::holdLost};

struct FailingStep {
  // The program started and brought to the window the step is taken at, what the step asks before
  // it writes planned.
  std::function<void()> arrive;
  // What the user does for the step.
  std::function<void()> take;
  // What the window shows that the step would change; the same after a refusal.
  std::function<std::string()> look;
  // What the step shows for the failure.
  Boxes boxes;
  // For an opening: the window it opens, shown after it whatever failed; the look is not asked.
  std::string opens;
  // Where the step's requests are other than a write and a read (a delete), the share's failure
  // each kind plays there, in place of playedFault's.
  std::function<std::optional<PlayedFault>(Failure)> playedAs = {};
};

// Base: a testsupport::ProgramTest, or a fixture derived from it.
template <class Base>
class FailingSteps : public Base {
 protected:
  // Plays step against failure, on the data folder as the test made it. countRead, for a list's
  // registration, plays failure at the list's count instead (kListCountFailures): a read error at
  // that read of the shared settings from the step's start (the count's, after the one that keeps
  // their bytes), a full disk at the step's second write.
  void playAgainst(Failure failure, const FailingStep& step, int countRead = 0) {
    const testsupport::UpdateLockWait wait(300);
    // A stale time of its own only where a hold taken over is played, long enough that this PC's
    // late beat on a loaded machine does not lapse its own hold first; elsewhere a short one would
    // let this PC break the other PC's live hold.
    const testsupport::NoByteLocksCarried played(failure == Failure::holdLost ? testsupport::kFrozenPcStaleMs : -1);
    const auto play = [&] {
      step.arrive();
      const auto before = files();
      const std::vector<std::string> windowsBefore = shownWindows();
      const std::string lookBefore = step.opens.empty() ? step.look() : std::string();
      const std::size_t shownBefore = this->messages.shown().size() + this->messages.pending();
      for (const auto& [title, text] : step.boxes) this->messages.expect(title, text);
      {
        store::ProgramState folder;  // the menu may not have derived the data folder yet
        folder.dataFolder = this->dataFolder;
        const std::string lockPath = store::updateLockPath(folder);
        std::unique_ptr<UpdateLockHeldElsewhere> otherPc;
        std::unique_ptr<HoldTakenOverAtNextWrite> takenOver;
        if (failure == Failure::otherPcUpdating) otherPc = std::make_unique<UpdateLockHeldElsewhere>(lockPath);
        if (failure == Failure::holdLost) takenOver = std::make_unique<HoldTakenOverAtNextWrite>(lockPath);
        std::optional<PlayedFault> fault = step.playedAs ? step.playedAs(failure) : playedFault(failure);
        const std::string settingsPath = this->dataFolder + std::string(store::fileName::sharedSettings);
        if (countRead > 0 && failure == Failure::readError) {
          fault.reset();
          platform::testing::failNthReadOf(settingsPath, countRead, EIO);
        }
        if (fault) platform::testing::failNth(fault->op, countRead > 0 ? 2 : 1, fault->errnoValue);
        step.take();
        if (takenOver) {
          EXPECT_TRUE(takenOver->took()) << "the step wrote nothing under the lock";
        }
        if (fault) {
          const platform::detail::PlannedFaults left = platform::detail::takePlannedFaults();
          EXPECT_EQ(left.countdown[static_cast<int>(fault->op)], 0) << "the step made no request to fail";
        }
        if (countRead > 0 && failure == Failure::readError) {
          EXPECT_EQ(platform::testing::failNthReadOf(settingsPath, 0, 0), 0) << "the count was not read";
        }
      }
      EXPECT_EQ(this->messages.shown().size(), shownBefore + step.boxes.size()) << "the boxes of the step";
      this->messages.finish();  // a box planned and not shown fails this case, not the next
      EXPECT_FALSE(this->app->screens().programEnded());
      if (this->app->screens().programEnded()) {  // its windows are gone: nothing more to look at
        this->app.reset();
        return;
      }
      const std::vector<std::string> windowsAfter = shownWindows();
      if (step.opens.empty()) {
        EXPECT_EQ(windowsAfter, windowsBefore);
        EXPECT_EQ(step.look(), lookBefore) << "the window shows what it showed before";
      } else {
        EXPECT_NE(std::find(windowsAfter.begin(), windowsAfter.end(), step.opens), windowsAfter.end());
      }
      EXPECT_EQ(changedFiles(before, files()), "") << "the data folder changed";
      this->app.reset();
    };
    // Nothing the step throws may leave a child process running the rest of the tests.
    const auto guarded = [&] {
      try {
        play();
      } catch (const std::exception& e) {
        ADD_FAILURE() << "the step threw: " << e.what();
      }
      platform::testing::clearFaults();
    };
    if (failure == Failure::readOnlyFolder)
      runWhereFolderIsReadOnly(this->dataFolder, this->programFolder, guarded);
    else
      guarded();
  }

 private:
  // Every file of the data folder with its bytes, the update lock's own files left out, and the
  // proofs of the derived files: a write withdraws its file's proof before it starts, which only
  // makes the next reader build the derived file again.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const std::string& name : platform::listFolder(this->dataFolder, "*"))
      if (name.find("Ma更新中.lock") == std::string::npos && !name.ends_with(".src"))
        all[name] = platform::readWholeFile(this->dataFolder + name);
    return all;
  }
  static std::string changedFiles(const std::map<std::string, std::string>& a,
                                  const std::map<std::string, std::string>& b) {
    std::string names;
    for (const auto& [name, bytes] : a)
      if (!b.contains(name) || b.at(name) != bytes) names += name + " ";
    for (const auto& [name, bytes] : b)
      if (!a.contains(name)) names += name + "(new) ";
    return names;
  }
  std::vector<std::string> shownWindows() {
    std::vector<std::string> names;
    for (screen::Form* f : this->app->screens().loadedWindows())
      if (f->visible) names.push_back(f->name());
    return names;
  }
};

}  // namespace testsupport
