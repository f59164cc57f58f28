// The list filters on full-size files (50,009 history records, about 183 MB; 50,009 ledger
// records, about 260 MB): "絞込開始" of the history list with three conditions and of the ledger
// list with one, each pressed on the list screen and shown with its first page of hits, as a
// ratio to one plain read of the file it walks.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/orva_app.h"
#include "bench_support.h"
#include "lists/list_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "screen/messages.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_files.h"

namespace {

namespace hf = store::historyField;
namespace lf = store::ledgerField;

const std::string& dataFolder() {
  static const std::string folder = [] {
    const std::string f = bench::makeRunFolder("orva-filter-bench");
    bench::appendRecords(f + std::string(store::fileName::history), bench::kFullRecords, [](long long n) {
      store::HistoryEntry e;
      e[hf::occurrenceDateKey] = "2024/05/" + std::to_string(n % 28 + 1);
      e[hf::subject] = (n % 3 ? "搬送コンベアの異音点検 " : "モーター過熱の修理 ") + std::to_string(n);
      e[hf::machineNo] = "CV" + std::to_string(100000 + n % 3000);
      e[hf::factoryName] = n % 2 ? "本社工場" : "第二工場";
      e[hf::machineName] = "ベルトコンベア" + std::to_string(n % 50);
      e[hf::workItem] = n % 5 ? "定期点検" : "故障修理";
      e[hf::labourCost] = std::to_string(n % 7 * 4500);
      e[hf::completionState] = n % 11 == 0 ? "1" : "0";
      e[hf::subjectDetail1] = "駆動側ローラーのベアリングに摩耗があり交換した。";
      return bench::historyRecordBytes(e, "次回は張り調整も行う");
    });
    bench::appendRecords(f + std::string(store::fileName::ledger), bench::kFullRecords, [](long long n) {
      store::LedgerRecord r;
      r.setField(lf::machineNo, "M" + std::to_string(100000 + n));
      r.setField(lf::factoryName, n % 4 ? "第一工場" : "大阪物流センター");
      r.setField(lf::processName, "プレス工程");
      r.setField(lf::machineName, "油圧プレス" + std::to_string(n % 40));
      r.setField(lf::jobType, n % 3 ? "機械" : "電気");
      return std::string(r.bytes());
    });
    return f;
  }();
  return folder;
}

std::string path(std::string_view name) {
  return dataFolder() + std::string(name);
}

// One program run on the data folder with the list open in a mode and the condition panel open.
struct FilterRun : bench::ProgramOnFolder {
  explicit FilterRun(int mode) : ProgramOnFolder(dataFolder()) {
    store::ProgramState& s = app.state();
    app.screens().dispatch([&] {
      s.callerMode = mode;
      app.screens().show(store::window::lists);
    });
    list = &app.screens().window<lists::ListScreen>(store::window::lists);
  }
  void conditions(std::initializer_list<std::array<std::string, 2>> rows) {
    app.screens().dispatch([&] {
      list->MSFlexGrid1.clear();
      int r = 0;
      for (const auto& [column, text] : rows) {
        list->MSFlexGrid1.setTextMatrix(r, 0, column);
        list->MSFlexGrid1.setTextMatrix(r++, 2, text);
      }
    });
  }
  lists::ListScreen* list = nullptr;
};

void PlainReadHistory(benchmark::State& state) {
  bench::plainRead(state, path(store::fileName::history));
}
BENCHMARK(PlainReadHistory)->Unit(benchmark::kMillisecond);

// Subject, factory and work item: one record in three, half of them, four in five.
void HistoryFilterThreeConditions(benchmark::State& state) {
  FilterRun run(81);
  bench::timeSteps(
      state, path(store::fileName::history),
      [&] {
        run.conditions({{"2", "異音"}, {"4", "本社"}, {"8", "点検"}});
      },
      [&] { run.app.screens().dispatch([&] { run.list->Command4_Click(); }); });
  if (run.list->hitCount != 13336)
    state.SkipWithError(("hits: " + std::to_string(run.list->hitCount)).c_str());
}
BENCHMARK(HistoryFilterThreeConditions)->Unit(benchmark::kMillisecond);

void PlainReadLedger(benchmark::State& state) {
  bench::plainRead(state, path(store::fileName::ledger));
}
BENCHMARK(PlainReadLedger)->Unit(benchmark::kMillisecond);

void LedgerFilter(benchmark::State& state) {
  FilterRun run(15);
  bench::timeSteps(
      state, path(store::fileName::ledger),
      [&] {
        run.conditions({{"2", "第一"}});
      },
      [&] { run.app.screens().dispatch([&] { run.list->Command15_Click(); }); });
  if (run.list->hitCount != 37507)
    state.SkipWithError(("hits: " + std::to_string(run.list->hitCount)).c_str());
}
BENCHMARK(LedgerFilter)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(argc, argv, "filter", "PlainReadHistory",
                                  {{"HistoryFilterThreeConditions", "<= 3x (history)"},
                                   {"LedgerFilter", "<= 3x (ledger)", "PlainReadLedger"}});
}
