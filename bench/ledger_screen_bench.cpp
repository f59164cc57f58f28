// The ledger screen on a full-size ledger (50,009 records, about 260 MB): its load on the first
// opening of a day, which rebuilds the ledger index from every record, its load on any other
// opening, which reads the stored index, one page move, and the index and calendar-flag rebuilds
// on request, each next to a plain read of the ledger file. After the runs a table gives each as a ratio to
// that read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/orva_app.h"
#include "bench_support.h"
#include "ledger/ledger_screen.h"
#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/messages.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

namespace lf = store::ledgerField;
namespace sh = store::shared;

const char* const kFactories[] = {"第一工場", "第二工場", "東京工場", "大阪物流センター"};
const char* const kMachines[] = {"200tプレス", "スポット溶接機", "塗装ロボット", "ベルトコンベア",
                                 "空気圧縮機"};

// Every box is answered with OK, or No to a question but the one named in yesTo.
class QuietMessages : public screen::MessageService {
 public:
  int show(std::string_view text, screen::Buttons b, std::string_view) override {
    if (b == screen::Buttons::OK) return screen::vbOK;
    return text == yesTo ? screen::vbYes : screen::vbNo;
  }
  std::string yesTo;
};

struct LedgerRun : bench::ProgramRun<QuietMessages> {
  LedgerRun() : ProgramRun("ledger-screen-bench") {
    bench::writeClientSettings(programFolder, dataFolder);
    writeShared("");
    bench::appendRecords(ledgerPath(), bench::kFullRecords, [](long long n) {
      store::LedgerRecord r = bench::plannedMachine(n);
      r.setField(lf::factoryName, kFactories[n % 4]);
      r.setField(lf::machineName, kMachines[n % 5]);
      r.setField(lf::jobType, "機械");
      return std::string(r.bytes());
    });
    app.start();
  }
  // The shared settings with this date of the last index rebuild ("" for none).
  void writeShared(const std::string& lastRebuild) {
    bench::writeSharedSettings(
        dataFolder, {{sh::calendarStartYearMonth, "2020/04"}, {sh::lastIndexRebuildDate, lastRebuild}});
  }
  void openScreen() {
    app.screens().dispatch([&] {
      store::loadSharedSettingsWithRetry(app.context());
      app.screens().unload("Form1");
      app.screens().show("Form1");
    });
  }
  std::string ledgerPath() const { return dataPath(store::fileName::ledger); }
};

LedgerRun& run() {
  static LedgerRun* r = new LedgerRun;
  return *r;
}

void PlainReadLedger(benchmark::State& state) {
  bench::plainRead(state, run().ledgerPath());
}
BENCHMARK(PlainReadLedger)->Unit(benchmark::kMillisecond);

void LedgerScreenLoadFirstOfTheDay(benchmark::State& state) {
  LedgerRun& r = run();
  for (auto _ : state) {
    state.PauseTiming();
    r.writeShared("");
    state.ResumeTiming();
    r.openScreen();
  }
  if (r.app.state().ledgerCount != bench::kFullRecords) state.SkipWithError("ledger not counted");
}
BENCHMARK(LedgerScreenLoadFirstOfTheDay)->Unit(benchmark::kMillisecond);

void LedgerScreenLoadLaterInTheDay(benchmark::State& state) {
  LedgerRun& r = run();
  r.writeShared("2026/04/07");
  r.openScreen();
  for (auto _ : state) r.openScreen();
  if (r.app.state().ledgerIndex.at(bench::kFullRecords, 1) != "PRS150009")
    state.SkipWithError("index not read");
}
BENCHMARK(LedgerScreenLoadLaterInTheDay)->Unit(benchmark::kMillisecond);

void LedgerNextPage(benchmark::State& state) {
  LedgerRun& r = run();
  r.writeShared("2026/04/07");
  r.openScreen();
  auto& screen = r.app.screens().window<ledger::LedgerScreen>("Form1");
  for (auto _ : state) screen.Command1.click();
}
BENCHMARK(LedgerNextPage)->Unit(benchmark::kMicrosecond);

// The register button on an edited stored page: the record written at its number, its index row
// read again and the whole index file written.
void LedgerSaveStoredPage(benchmark::State& state) {
  LedgerRun& r = run();
  r.writeShared("2026/04/07");
  r.openScreen();
  auto& screen = r.app.screens().window<ledger::LedgerScreen>("Form1");
  // The screen opens on the last record.
  r.messages.yesTo = "訂正設備台帳を登録しますか？";
  for (auto _ : state)
    r.app.screens().dispatch([&] {
      r.app.state().modifiedFlag = 1;
      screen.confirmSaveEditedPage();
    });
  r.messages.yesTo.clear();
  if (screen.Label9.backColor != 0x0000FF) state.SkipWithError("page not saved");
}
BENCHMARK(LedgerSaveStoredPage)->Unit(benchmark::kMillisecond);

// The search of a machine number near the end of the ledger and the page it shows.
void LedgerSearchMachineNo(benchmark::State& state) {
  LedgerRun& r = run();
  r.writeShared("2026/04/07");
  r.openScreen();
  auto& screen = r.app.screens().window<ledger::LedgerScreen>("Form1");
  for (auto _ : state)
    r.app.screens().dispatch([&] {
      screen.Text3.setText("PRS150000");
      screen.Command30_Click();
    });
  if (r.app.state().currentLedgerNo != 50000) state.SkipWithError("machine not found");
}
BENCHMARK(LedgerSearchMachineNo)->Unit(benchmark::kMillisecond);

// The rebuilds on request ("設備台帳" and "点検･整備カレンダー" labels): every record read in the
// walk's own buffers and the whole index file written.
void rebuildOnRequest(benchmark::State& state, bool flagsOnly) {
  LedgerRun& r = run();
  r.writeShared("2026/04/07");
  r.openScreen();
  auto& screen = r.app.screens().window<ledger::LedgerScreen>("Form1");
  r.messages.yesTo = flagsOnly
                         ? "※保全履歴画面のカレンダー有無確認表示用データ作成です。\r"
                           "保全履歴画面でカレンダ-が有るのにカレンダー反映釦の色が\r薄青に変化しない等の時\r"
                           "　有無確認表示用データの再作成です。 "
                         : "設備台帳インデックスファイルMa機器番号.dat を再作成しますか？　\r"
                           " ①設備台帳の機器仕様の逆引きが正しく行われない。\r"
                           " ②機器番号のダブり登録防止確認がおかしい　\r"
                           " ③保全履歴画面で機器台帳有無確認で正しく表示されない\r"
                           " 　当ファイルは当日のORVAソフト最初の立ち上げ時\r 　自動作成されます。";
  for (auto _ : state) (flagsOnly ? screen.Label10 : screen.Label1).click();
  r.messages.yesTo.clear();
  if (r.app.state().ledgerIndex.at(bench::kFullRecords, 7) != "1") state.SkipWithError("flags not rebuilt");
}

void LedgerIndexRebuildOnRequest(benchmark::State& state) {
  rebuildOnRequest(state, false);
}
BENCHMARK(LedgerIndexRebuildOnRequest)->Unit(benchmark::kMillisecond);

void LedgerFlagRebuildOnRequest(benchmark::State& state) {
  rebuildOnRequest(state, true);
}
BENCHMARK(LedgerFlagRebuildOnRequest)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::runWithRatioTable(
      argc, argv, "walk", "PlainReadLedger",
      {{"LedgerScreenLoadFirstOfTheDay", "< 150 ms (index rebuilt; painted: window_openings_bench)"},
       {"LedgerScreenLoadLaterInTheDay", "<= 1x and < 100 ms (index read)"},
       {"LedgerNextPage", "<= 0.01x (no walk)"},
       {"LedgerSaveStoredPage", "<= 1x (index file written)"},
       {"LedgerSearchMachineNo", "<= 0.01x (index map)"},
       {"LedgerIndexRebuildOnRequest", "< 150 ms (index rebuilt and written, as the first opening of a day)"},
       {"LedgerFlagRebuildOnRequest", "<= 6x (flags worked out, index written)"}});
}
