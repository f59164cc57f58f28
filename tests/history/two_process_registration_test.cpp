// Two PCs registering through the history screen into one data folder at the same moment, with
// clocks that show the same second: every registration lands once and whole, under a report
// number no other record has.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/file_lock.h"
#include "registration_fixture.h"
#include "support/child_processes.h"

namespace history::testing {
namespace {

constexpr int kPcs = 2, kEach = 500;

std::string subjectOf(int pc, int i) {
  return "号機" + std::to_string(pc) + "の修理" + std::to_string(i);
}
std::string personOf(int pc, int i) {
  return "担当" + std::to_string(pc) + "-" + std::to_string(i);
}

class TwoPcs : public RegistrationTest {
 protected:
  // One PC: its own program folder and settings, its own program run, the shared data folder.
  void registerAll(int pc) {
    const std::string program = root.path() + "pc" + std::to_string(pc) + "/";
    platform::makeFolder(program);
    store::ProgramState s;
    s.clientFolder = program;
    s.clientSettings[cl::dataFolderPath] = dataFolder;
    s.clientSettings[cl::firstStartDone] = "1";
    store::writeClientSettingsFile(s);
    screen::ScriptedMessages quiet;  // no box is expected: each one shown is a mismatch
    platform::FixedEnvironment pcEnv{"KOJO-PC0" + std::to_string(pc), program};
    app::OrvaApp pcApp(quiet, clock, pcEnv);
    if (!pcApp.start()) throw std::runtime_error("no start");
    pcApp.screens().dispatch([&] { pcApp.screens().show("form5"); });
    auto& f = pcApp.screens().window<HistoryEntryScreen>("form5");
    for (int i = 0; i < kEach; ++i) {
      pcApp.screens().dispatch([&] {
        f.Command21_Click();
        store::HistoryEntry& e = pcApp.state().historyEntry;
        e[hf::subject] = subjectOf(pc, i);
        e[hf::machineNo] = "M-" + std::to_string(pc);
        e[hf::workItem] = "故障修理";
        e[hf::occurrenceDate] = "2026/04/07";
        e[hf::personInCharge] = personOf(pc, i);
        f.Command5_Click();
      });
      if (f.Label6.caption != "訂 正" || pcApp.state().historyEntry[hf::subject] != subjectOf(pc, i))
        throw std::runtime_error("registration " + std::to_string(i) + " not stored");
    }
    if (!quiet.mismatches().empty()) throw std::runtime_error(quiet.mismatches().front());
  }
  void checkEveryRegistrationLanded(bool locksCarried);
};

// Also where the PCs' share client keeps byte locks to its own PC (sshfs, a FUSE SMB client).
TEST_F(TwoPcs, FiveHundredRegistrationsEachLandOnceWholeWithDistinctReportNumbers) {
  for (const bool locksCarried : {true, false}) {
    SCOPED_TRACE(locksCarried ? "byte locks carried" : "no byte locks carried");
    std::filesystem::remove(historyPath());
    std::filesystem::remove(ledgerPath());
    checkEveryRegistrationLanded(locksCarried);
  }
}

void TwoPcs::checkEveryRegistrationLanded(bool locksCarried) {
  writeShared({});
  for (int pc = 0; pc < kPcs; ++pc) addLedger("M-" + std::to_string(pc));
  platform::testing::carryByteLocks(locksCarried);
  const testsupport::UpdateLockWait patient(testsupport::kPatientUpdateLockWaitMs);
  testsupport::runInChildProcesses(kPcs, [&](int pc) { registerAll(pc); });
  platform::testing::carryByteLocks(true);

  ASSERT_EQ(storedCount(), kPcs * kEach);
  platform::RecordFile file;
  file.open(historyPath(), store::HistoryRecord::kLength);
  std::map<std::string, int> subjects;
  std::set<std::string> numbers;
  store::HistoryEntry e;
  std::string comment;
  file.forEach(1, file.count(), [&](long long n, std::string_view bytes) {
    store::unpackHistoryRecord(bytes, e, comment);
    int pc = -1, i = -1;
    EXPECT_EQ(std::sscanf(e[hf::personInCharge].c_str(), "担当%d-%d", &pc, &i), 2) << "record " << n;
    EXPECT_EQ(e[hf::subject], subjectOf(pc, i)) << "record " << n << " torn";
    EXPECT_EQ(e[hf::machineNo], "M-" + std::to_string(pc)) << "record " << n;
    ++subjects[e[hf::subject]];
    EXPECT_EQ(e[hf::reportNo].size(), 14u) << "record " << n;
    EXPECT_TRUE(numbers.insert(e[hf::reportNo]).second) << "record " << n << " repeats " << e[hf::reportNo];
    return true;
  });
  EXPECT_EQ(subjects.size(), static_cast<std::size_t>(kPcs * kEach)) << "a registration lost or stored twice";
}

}  // namespace
}  // namespace history::testing
