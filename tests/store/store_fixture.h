#pragma once
// A program run on a temporary program folder and data folder, with a fixed clock and scripted
// message boxes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/record_file.h"
#include "scripted_runtime.h"
#include "store/context.h"
#include "store/ledger_index.h"
#include "store/program_state.h"
#include "store/settings_entries.h"
#include "support/record_bytes.h"

namespace store::testing {

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() {
    char pattern[] = "/tmp/orva_store_XXXXXX";
    root = mkdtemp(pattern);
    clientFolder = root + "/client/";
    dataFolder = root + "/data/";
    std::filesystem::create_directories(clientFolder);
    std::filesystem::create_directories(dataFolder);
    state.clientFolder = clientFolder;
    state.clientSettings[client::dataFolderPath] = dataFolder;
    state.dataFolder = dataFolder;
  }
  ~StoreTest() override {
    state.files.closeAll();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }

  static std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // Another program run on the same folder: another PC, or a later start.
  struct OtherRun {
    explicit OtherRun(const ProgramState& first) {
      state.clientFolder = first.clientFolder;
      state.clientSettings = first.clientSettings;
      state.dataFolder = first.dataFolder;
    }
    ~OtherRun() { state.files.closeAll(); }
    ProgramState state;
    ScriptedRuntime rt;
    platform::FixedClock clock{platform::DateTime{2024, 4, 1, 9, 0, 0}};
    platform::FixedEnvironment env{"PC02", "/opt/orva/"};
    Context cx{state, rt, clock, env};
  };
  // Record n of the record file at path, as it holds it now.
  static std::string recordAt(const std::string& path, std::size_t length, long long n) {
    return testsupport::recordAt(path, length, n);
  }
  // The page a lookup of machineNo finds in run c, 0 when none.
  static long long lookUp(Context& c, const std::string& machineNo) {
    c.state.keyWord = machineNo;
    findLedgerByMachineNo(c);
    return c.state.lookupStatus == 2 ? c.state.foundLedgerNo : 0;
  }

  std::string root, clientFolder, dataFolder;
  ProgramState state;
  ScriptedRuntime rt;
  platform::FixedClock clock{platform::DateTime{2024, 4, 1, 9, 0, 0}};
  platform::FixedEnvironment env{"PC01", "/opt/orva/"};
  Context cx{state, rt, clock, env};
};

}  // namespace store::testing
