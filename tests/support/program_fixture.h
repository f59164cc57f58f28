#pragma once
// The program run on a temporary program folder and a data folder beside it, with a fixed clock,
// a fixed computer name and scripted message boxes, and a small data folder: shared settings,
// history records, ledger records. The screen fixtures derive from it and open their window as
// its openers do.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/orva_app.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "platform/value_file.h"
#include "screen/messages.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/record_bytes.h"
#include "support/scripted_messages_check.h"
#include "support/temp_folder.h"

namespace testsupport {

// A stored record with the fields a test cares about.
using Fields = std::map<int, std::string>;

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() {
    platform::makeFolder(programFolder);
    platform::makeFolder(dataFolder);
  }
  ~ProgramTest() override { app.reset(); }
  // A folder of its own for the next case of a table, its data folder made and taken as the
  // test's; returns the folder, where another PC's run of the case may live too.
  std::string freshCaseFolder() {
    const std::string folder = root.path() + "case" + std::to_string(++casesMade_) + "/";
    dataFolder = folder + "data/";
    platform::makeFolder(dataFolder);
    return folder;
  }

  // The shared settings file: the defaults of a first start with these entries over them.
  void writeShared(const std::map<int, std::string>& entries) {
    store::ProgramState s;
    s.dataFolder = dataFolder;
    s.sharedSettings = store::defaultSharedSettings();
    for (const auto& [k, v] : entries) s.sharedSettings[k] = v;
    store::writeSharedSettingsFile(s);
    ASSERT_EQ(s.ioErrorState, 0);
  }
  std::string rawSharedEntry(int k) {
    const std::string bytes =
        platform::readWholeFile(dataFolder + std::string(store::fileName::sharedSettings));
    platform::ValueReader reader(bytes);
    std::string value;
    for (int i = 1; i <= k; ++i)
      if (!reader.next(value)) return "(missing)";
    return value;
  }

  // Appends history records built from fields (the work comment goes in field 77).
  void addHistory(const Fields& fields) {
    store::HistoryEntry e;
    for (const auto& [k, v] : fields) e[k] = v;
    store::HistoryRecord r;
    store::packHistoryRecord(e, e[store::historyField::workComment], r);
    platform::RecordFile f;
    f.open(historyPath(), store::HistoryRecord::kLength);
    f.write(f.count() + 1, r.bytes());
  }
  // n records, record k with subject "件名k", report number "R-k" and machine number "M-k".
  void addHistories(int n) {
    namespace hf = store::historyField;
    for (int k = 1; k <= n; ++k)
      addHistory({{hf::subject, "件名" + std::to_string(k)},
                  {hf::reportNo, "R-" + std::to_string(k)},
                  {hf::machineNo, "M-" + std::to_string(k)}});
  }
  void addLedger(const std::string& machineNo, const std::map<int, std::string>& fields = {}) {
    namespace lf = store::ledgerField;
    store::LedgerRecord r;
    r.setField(lf::machineNo, machineNo);
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::processName, "プレス工程");
    r.setField(lf::deviceName, "油圧プレス");
    r.setField(lf::machineName, "200tプレス");
    for (const auto& [k, v] : fields) r.setField(k, v);
    addLedgerRecord(r);
  }
  // The history the survey tests of both screens read: machine M-1 with a breakdown of two hours
  // (its first record, with more fields as given), a planned job and three short stops; machine
  // M-2 with one breakdown.
  void addSurveyHistory(const Fields& firstRecordMore = {}) {
    namespace hf = store::historyField;
    Fields first{
        {hf::machineNo, "M-1"},        {hf::workItem, "故障修理"},         {hf::occurrenceDate, "2012/05/10"},
        {hf::occurrenceTime, "10:00"}, {hf::completionDate, "2012/05/10"}, {hf::completionTime, "12:00"},
        {hf::workTime, "02:00"}};
    for (const auto& [k, v] : firstRecordMore) first[k] = v;
    addHistory(first);
    addHistory({{hf::machineNo, "M-1"}, {hf::workItem, "定期点検"}, {hf::occurrenceDate, "2013/04/15"}});
    addHistory({{hf::machineNo, "M-1"},
                {hf::workItem, "ちょこ停"},
                {hf::shortStops, "3"},
                {hf::occurrenceDate, "2014/01/01"}});
    addHistory({{hf::machineNo, "M-2"},
                {hf::workItem, "故障修理"},
                {hf::occurrenceDate, "2012/06/01"},
                {hf::workTime, "09:00"}});
  }
  // Appends a record to the ledger file.
  void addLedgerRecord(const store::LedgerRecord& r) {
    platform::RecordFile f;
    f.open(ledgerPath(), store::LedgerRecord::kLength);
    f.write(f.count() + 1, r.bytes());
  }
  // Record n of a record file as its bytes are now.
  static std::string recordAt(const std::string& path, std::size_t length, long long n) {
    return testsupport::recordAt(path, length, n);
  }
  std::string ledgerRecordBytes(long long n) const {
    return recordAt(ledgerPath(), store::LedgerRecord::kLength, n);
  }
  store::LedgerRecord ledgerAt(long long n) const {
    store::LedgerRecord r;
    r.assign(ledgerRecordBytes(n));
    return r;
  }
  store::HistoryEntry historyAt(long long n) const {
    store::HistoryEntry e;
    std::string comment;
    store::unpackHistoryRecord(recordAt(historyPath(), store::HistoryRecord::kLength, n), e, comment);
    return e;
  }
  std::string historyPath() const { return dataFolder + std::string(store::fileName::history); }
  std::string ledgerPath() const { return dataFolder + std::string(store::fileName::ledger); }
  std::string indexPath() const { return dataFolder + std::string(store::fileName::ledgerIndex); }

  // Starts the program on this PC's settings (the data folder and these per-PC entries).
  void start(std::map<int, std::string> client = {}) {
    client.emplace(store::client::dataFolderPath, dataFolder);
    client.emplace(store::client::firstStartDone, "1");
    store::ProgramState s;
    s.clientFolder = programFolder;
    for (const auto& [k, v] : client) s.clientSettings[k] = v;
    store::writeClientSettingsFile(s);
    app.reset();  // a program run before this one ends first
    app = std::make_unique<app::OrvaApp>(messages, clock, env);
    ASSERT_TRUE(app->start());
  }
  store::ProgramState& state() { return app->state(); }
  // Opens a window as its opener does, inside one event: handOver stores what the opener hands
  // over, then the window is shown afresh.
  template <class Window>
  Window& openWindow(std::string_view name, const std::function<void(store::ProgramState&)>& handOver) {
    app->screens().dispatch([&] {
      handOver(app->state());
      app->screens().unload(name);
      app->screens().show(name);
    });
    return app->screens().window<Window>(name);
  }

  testsupport::TempFolder root;
  int casesMade_ = 0;
  std::string dataFolder = root.path() + "data/";
  std::string programFolder = root.path() + "program/";
  platform::FixedClock clock{platform::DateTime{2026, 4, 7, 9, 30, 0}};
  platform::FixedEnvironment env{"KOJO-PC01", programFolder};
  screen::ScriptedMessages messages;
  testsupport::ScriptedMessagesCheck check{messages};
  std::unique_ptr<app::OrvaApp> app;
};

}  // namespace testsupport
