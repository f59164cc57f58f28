// Four PCs registering maintenance histories into one data folder at the same moment, a
// thousand each, through the store's append: every registration must land exactly once, whole,
// and in the order its PC made it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/record_file.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store_fixture.h"
#include "support/child_processes.h"

namespace store {
namespace {

using testing::StoreTest;
namespace f = historyField;

constexpr int kProcesses = 4, kEach = 1000;

// Every stored field tells which PC, which registration and which field it is, in double-byte
// text, so a record torn or mixed from two writers shows.
std::string fieldText(int pc, int i, int k) {
  return "機" + std::to_string(pc) + "-" + std::to_string(i) + "欄" + std::to_string(k);
}

void registerHistories(const std::string& dataFolder, int pc, const Context& parent) {
  ProgramState s;
  s.dataFolder = dataFolder;
  testing::ScriptedRuntime quiet;
  Context cx{s, quiet, parent.clock, parent.env};
  // Half the PCs keep the file open, the other half open it for each registration, as a screen
  // does that reopens after every page.
  const bool reopen = pc % 2 == 1;
  openHistoryFile(cx);
  for (int i = 0; i < kEach; ++i) {
    if (reopen) openHistoryFile(cx);
    for (int k = f::subject; k <= f::url; ++k) s.historyEntry[k] = fieldText(pc, i, k);
    s.workCommentText = fieldText(pc, i, f::workComment);
    packHistoryRecord(s);
    if (appendHistoryRecord(s) < 1) throw std::runtime_error("no record number");
  }
  s.files.closeAll();
}

class ConcurrentAppendTest : public StoreTest {};

TEST_F(ConcurrentAppendTest, FourProcessesTimesAThousandRegistrationsLandExactlyOnceAndWhole) {
  // Their turns at the lock prove that no registration is lost, not how long one waits.
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  testsupport::runInChildProcesses(kProcesses, [&](int pc) { registerHistories(dataFolder, pc, cx); });

  std::string path;
  historyFilePath(state, path);
  platform::RecordFile file;
  file.open(path, HistoryRecord::kLength);
  ASSERT_EQ(platform::fileSize(path), static_cast<std::int64_t>(HistoryRecord::kLength) * kProcesses * kEach);

  std::map<int, int> nextOf;      // per PC, the registration expected next
  int switches = 0, lastPc = -1;  // how often the writer changes between neighbours
  HistoryEntry entry;
  std::string comment;
  file.forEach(1, file.count(), [&](long long n, std::string_view bytes) {
    unpackHistoryRecord(bytes, entry, comment);
    int pc = -1, i = -1;
    EXPECT_EQ(std::sscanf(entry[f::subject].c_str(), "機%d-%d欄", &pc, &i), 2) << "record " << n;
    EXPECT_EQ(i, nextOf[pc]) << "record " << n << ": PC " << pc
                             << " registration out of order, lost or twice";
    nextOf[pc] = i + 1;
    if (pc != lastPc) ++switches;
    lastPc = pc;
    for (int k = f::subject; k <= f::url; ++k) {
      if (k == f::workComment) continue;
      EXPECT_EQ(entry[k], fieldText(pc, i, k)) << "record " << n << " torn at field " << k;
    }
    EXPECT_EQ(comment, fieldText(pc, i, f::workComment)) << "record " << n;
    return !HasFailure();
  });
  // Shows in the log whether the writers really overlapped this time.
  RecordProperty("writerSwitches", switches);
  ASSERT_EQ(nextOf.size(), static_cast<std::size_t>(kProcesses));
  for (const auto& [pc, next] : nextOf) EXPECT_EQ(next, kEach) << "PC " << pc;
}

}  // namespace
}  // namespace store
