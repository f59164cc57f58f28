// What the history and ledger screens' openings ask of the file server, on a played share: each
// request is a round trip there, so an opening in a fresh program run is held to a number of them,
// the first of the day (the day's upkeep of the ledger index) and later. The item lists are read
// when a step needs one, not at the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/datetime.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "screen/control.h"
#include "screen/form.h"
#include "screen/grid.h"
#include "store/history_record.h"
#include "store/item_lists.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"
#include "store/text_routines.h"
#include "store/messages.h"
#include "support/child_processes.h"
#include "support/program_fixture.h"
#include "support/share_client.h"

namespace menu::testing {
namespace {

namespace sh = store::shared;

class OpeningRequests : public testsupport::ProgramTest {
 protected:
  // A data folder in use: the 26 item lists of a few words each, the shared settings that count
  // them, and ledger and history records; rebuilt names the date of the last index rebuild.
  void writeFolder(const std::string& rebuilt, std::map<int, std::string> entries = {}) {
    entries.insert({{sh::calendarStartYearMonth, "2026/04"},
                    {sh::lastIndexRebuildDate, rebuilt},
                    {sh::excelPeriodByOccurrence, "1"}});
    for (int n = 0; n <= 30; ++n) {
      if (!store::isItemList(n)) continue;
      entries[sh::itemListCount(n)] = "4";
      std::string text;
      for (int i = 1; i <= 3; ++i)
        text += "\"C" + std::to_string(i) + "\",\"語句" + std::to_string(n) + "の" + std::to_string(i) + "\"\r\n";
      text += ",\"\"\r\n";
      platform::writeWholeFile(dataFolder + store::itemListFileName(n), platform::toCp932(text));
    }
    writeShared(entries);
  }
  std::string sharedPath() const { return dataFolder + std::string(store::fileName::sharedSettings); }
  // The data folder's files with their bytes, but the update lock's own (another PC's hold).
  std::map<std::string, std::string> folderFiles() const {
    std::map<std::string, std::string> files;
    const std::string lock(store::fileName::updateLock);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataFolder)) {
      const std::string name = entry.path().lexically_relative(dataFolder).string();
      if (name.find(lock) != std::string::npos || !entry.is_regular_file()) continue;
      files[name] = platform::readWholeFile(entry.path().string());
    }
    return files;
  }
  // Every period square off, as a first start leaves them.
  void turnPeriodsOff() {
    std::string text = platform::readWholeFile(sharedPath());
    std::size_t at = 0;
    for (int k = 1; k < sh::excelPeriodByOccurrence; ++k) at = text.find("\r\n", at) + 2;
    text.replace(at, text.find("\r\n", at) - at, "\"0\"");
    platform::writeWholeFile(sharedPath(), text);
  }
  // What the loaded window shows: its grids' cells, labels' captions, boxes' texts and buttons'
  // colours, a line each.
  std::string look(std::string_view window) {
    screen::Form* f = app->screens().loadedWindow(window);
    if (!f) return "(not loaded)";
    std::string out;
    for (const screen::Control* control : f->controls()) {
      if (!control->visible) continue;
      if (const auto* g = dynamic_cast<const screen::Grid*>(control))
        for (int r = 0; r < g->rows(); ++r)
          for (int k = 0; k < g->cols(); ++k)
            if (const std::string cell = g->textMatrix(r, k); !cell.empty())
              out += control->name() + "(" + std::to_string(r) + "," + std::to_string(k) + ") " + cell + "\n";
      if (const auto* l = dynamic_cast<const screen::Label*>(control)) out += control->name() + " " + l->caption + "\n";
      if (const auto* b = dynamic_cast<const screen::TextBox*>(control)) out += control->name() + " " + b->text() + "\n";
      if (const auto* b = dynamic_cast<const screen::CommandButton*>(control))
        out += control->name() + " " + std::to_string(b->backColor) + "\n";
    }
    return out;
  }
  // What the window opened by the menu's button shows, in a fresh run with the lock free.
  std::string lookOf(const char* button, std::string_view window) {
    start();
    requestsOfOpening(button, window);
    return look(window);
  }
  // A fresh case folder of 30 ledger pages and 30 jobs, set up for the program.
  void writeThirtyOfEach() {
    freshCaseFolder();
    for (int k = 1; k <= 30; ++k) addLedger("M-" + std::to_string(k));
    addHistories(30);
    writeFolder("");
  }
  // The same with the index made on an earlier day, as the ledger still is: a day's first opening
  // finds it standing.
  void writeThirtyOfEachIndexedYesterday() {
    writeThirtyOfEach();
    start();
    requestsOfOpening("Command1", store::window::historyEntry);
    writeFolder("2026/04/06");
  }
  // The requests of one opening by the menu's button, counted as the share stand-in tallies its
  // round trips: an open is three there (the name's lookup, the open, the close at its end), a read
  // or a status one (a list file read whole is 5, its stamp asked by name 1). The history screen's
  // opening later in the day counts 33 so, as the stand-in tallied it on the bench's folder.
  // The bytes those requests read are counted beside them, as the stand-in tallies them.
  struct Requests {
    long toPaint = -1;  // up to the window's first paint
    long whole = -1;    // with the work the opening left for after the paint
    long long bytesToPaint = -1, bytesWhole = -1;
  };
  // The opening by the button of launcher (the menu where not named), shown already.
  Requests requestsOfOpening(const char* button, std::string_view window,
                             std::string_view launcher = store::window::mainMenu) {
    screen::Form* menu = app->screens().loadedWindow(launcher);
    auto* b = menu ? dynamic_cast<screen::CommandButton*>(menu->findControl(button)) : nullptr;
    if (!b) {
      ADD_FAILURE() << "no button " << button << " on " << launcher;
      return {};
    }
    const testsupport::PlayedShare share(true);
    const auto counted = [](const platform::testing::FileRequests& from, const platform::testing::FileRequests& to) {
      return 3 * (to.opens - from.opens) + (to.reads - from.reads) + (to.statuses - from.statuses);
    };
    // Up to the paint, as a front end draws the window before the work the opening left for after it.
    app->screens().onAfterPaint = [] {};
    const platform::testing::FileRequests before = platform::testing::fileRequests();
    b->click();
    const platform::testing::FileRequests painted = platform::testing::fileRequests();
    app->screens().onAfterPaint = nullptr;
    app->screens().runAfterPaint();
    const platform::testing::FileRequests done = platform::testing::fileRequests();
    EXPECT_TRUE(app->screens().isLoaded(window)) << window;
    return {counted(before, painted), counted(before, done), painted.bytes - before.bytes, done.bytes - before.bytes};
  }
};

TEST_F(OpeningRequests, HistoryAndLedgerScreensOpenWithinTheirRequests) {
  const struct {
    const char* screen;
    const char* button;
    std::string_view window;
    // Caps up to the first paint in the stand-in's requests, but for the update lock's and the
    // temporary files' requests, which the played share does not count (the history screen's 19
    // here, 33 on the stand-in; the ledger screen's 9). Both screens' day's upkeep (its lock take,
    // the date's durable write, some sixty requests there) comes after the paint: the ledger
    // screen's came before it (20 here, 80 on the stand-in).
    long firstOfTheDay, later;
    long firstDayExtra;  // cap: the first of the day's requests over a later opening's
    // Caps of the whole opening, the work after the paint with it, counted so (the history
    // screen 34 and 20, the ledger screen 24 and 10, one of them the status of the notice file of
    // pages maybe written over), so that the upkeep moved past the paint does not grow unseen.
    long wholeFirstOfTheDay, wholeLater;
  } cases[] = {{"history screen", "Command1", store::window::historyEntry, 25, 25, 2, 40, 25},
               {"ledger screen", "Command7", store::window::ledger, 15, 15, 2, 28, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    writeThirtyOfEachIndexedYesterday();
    start();
    const Requests first = requestsOfOpening(c.button, c.window);
    EXPECT_EQ(store::cutAtNulAndTrim(rawSharedEntry(sh::lastIndexRebuildDate)), "2026/04/07");
    start();  // a fresh run later in the day: the day's upkeep is done
    const Requests later = requestsOfOpening(c.button, c.window);
    EXPECT_LE(first.toPaint, c.firstOfTheDay);
    EXPECT_LE(later.toPaint, c.later);
    EXPECT_LE(first.toPaint - later.toPaint, c.firstDayExtra) << "the day's upkeep";
    EXPECT_LE(first.whole, c.wholeFirstOfTheDay);
    EXPECT_LE(later.whole, c.wholeLater);
  }
}

// The first of the day checks the stored index and stores the day's date under one take of the
// update lock, after the paint: a second take for the date cost a share a dozen round trips and
// more. A later opening takes none.
TEST_F(OpeningRequests, TheFirstOfTheDayTakesTheUpdateLockOnceForItsUpkeepAndItsDate) {
  const struct {
    const char* screen;
    const char* button;
    std::string_view window;
  } cases[] = {{"history screen", "Command1", store::window::historyEntry},
               {"ledger screen", "Command7", store::window::ledger}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    writeThirtyOfEachIndexedYesterday();
    for (const bool firstOfTheDay : {true, false}) {
      start();
      const long before = platform::testing::updateLockTakes();
      requestsOfOpening(c.button, c.window);
      EXPECT_EQ(platform::testing::updateLockTakes() - before, firstOfTheDay ? 1 : 0) << firstOfTheDay;
      EXPECT_EQ(store::cutAtNulAndTrim(rawSharedEntry(sh::lastIndexRebuildDate)), "2026/04/07");
    }
  }
}

// The analysis conditions list the location names and persons of every record, the daily report
// the dates of every record, in panels hidden at their paint: they paint without reading them, and
// read them after the paint, before any step of the user's, from the history's value lists, not
// from the simple-history cache (8.5 MB at full size, growing with the records). A record another
// PC adds between the paint and that work is listed: nothing is shown from lists older than the
// history.
TEST_F(OpeningRequests, TheAnalysisConditionsAndTheDailyReportReadTheirListsOnlyAfterTheirPaint) {
  namespace hf = store::historyField;
  const auto twoDigits = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  // A fresh folder of 400 jobs whose cache file (some 54 kB) an earlier run made and proved, as the
  // folder of an installation holds it; its size.
  const auto folderWithCache = [&] {
    freshCaseFolder();
    for (int k = 1; k <= 30; ++k) addLedger("M-" + std::to_string(k));
    for (int k = 1; k <= 400; ++k)
      addHistory({{hf::subject, "件名" + std::to_string(k)},
                  {hf::machineNo, "M-" + std::to_string(k % 30 + 1)},
                  {hf::occurrenceDate, "2025/" + twoDigits(k % 12 + 1) + "/01"},
                  {hf::factoryName, "第" + std::to_string(k % 3 + 1) + "工場"},
                  {hf::personInCharge, "担当" + std::to_string(k % 7)}});
    writeFolder("2026/04/07", {{sh::dailyReportFunction, "1"}});
    start();
    requestsOfOpening("Command1", store::window::historyEntry);
    requestsOfOpening("Command32", store::window::plannedWork, store::window::historyEntry);
    const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
    return platform::fileExists(cache) ? platform::fileSize(cache) : 0;
  };
  const struct {
    const char* what;
    const char* button;
    std::string_view window;
    // What the window lists, read after the work its opening left.
    std::function<std::vector<std::string>(screen::Form&)> listed;
  } cases[] = {{"analysis conditions", "Command30", store::window::analysis,
                [](screen::Form& f) {
                  const auto& g = dynamic_cast<const screen::Grid&>(*f.findControl("sf6grid3"));
                  std::vector<std::string> names;
                  for (int k : {0, 4})
                    for (int r = 1; r < g.rows() && !g.textMatrix(r, k).empty(); ++r)
                      names.push_back(g.textMatrix(r, k));
                  return names;
                }},
               {"daily report", "Command32", store::window::plannedWork, [](screen::Form& f) {
                  return dynamic_cast<const screen::ComboBox&>(*f.findControl("Combo6")).items();
                }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const long long cacheBytes = folderWithCache();
    ASSERT_GT(cacheBytes, 40'000);
    start();
    requestsOfOpening("Command1", store::window::historyEntry);
    const Requests r = requestsOfOpening(c.button, c.window, store::window::historyEntry);
    EXPECT_LT(r.bytesToPaint, cacheBytes / 10) << "read up to the paint";
    EXPECT_LT(r.bytesWhole, cacheBytes / 4) << "the work after the paint reads the lists, not the cache";
    const std::vector<std::string> before = c.listed(*app->screens().loadedWindow(c.window));
    EXPECT_FALSE(before.empty());

    // Another PC's record between the paint and the work left until it.
    start();
    requestsOfOpening("Command1", store::window::historyEntry);
    screen::Form* history = app->screens().loadedWindow(store::window::historyEntry);
    app->screens().onAfterPaint = [] {};
    history->findControl(c.button)->click();
    app->screens().onAfterPaint = nullptr;
    addHistory({{hf::subject, "他のPCの一件"},
                {hf::occurrenceDate, "2026/04/06"},
                {hf::factoryName, "新工場"},
                {hf::personInCharge, "新担当"}});
    app->screens().runAfterPaint();
    const std::vector<std::string> after = c.listed(*app->screens().loadedWindow(c.window));
    EXPECT_EQ(after.size(), before.size() + (c.window == store::window::analysis ? 2 : 1));
    for (const std::string& name : before) EXPECT_NE(std::find(after.begin(), after.end(), name), after.end()) << name;
    const std::string added = c.window == store::window::analysis ? "新工場" : "2026/04/06";
    EXPECT_NE(std::find(after.begin(), after.end(), added), after.end()) << "another PC's record listed";
  }
}

// At full size (50,008 records over seven years of days, with the location levels and persons of
// a large works; one short of the capacity, whose notice every opening of a full history shows) the
// two windows read at most 256 kB from their button to the window settled (the
// work left until the paint done) and through the first showing of each of their panels, on a
// played share, where the whole cache is 8.5 MB; and list what the whole cache gives.
TEST_F(OpeningRequests, AtFullSizeTheListingWindowsReadAQuarterMegabyteAtMost) {
  namespace hf = store::historyField;
  constexpr long long kFullSize = 50'008;
  constexpr long long kMostBytes = 256 * 1024;
  freshCaseFolder();
  for (int k = 1; k <= 30; ++k) addLedger("M-" + std::to_string(k));
  {
    std::string all;
    all.reserve(static_cast<std::size_t>(kFullSize) * store::HistoryRecord::kLength);
    for (long long n = 1; n <= kFullSize; ++n) {
      store::HistoryEntry e;
      e[hf::occurrenceDate] = platform::formatDate(platform::addDays(platform::DateTime{2019, 4, 1}, n * 2555 / kFullSize));
      e[hf::factoryName] = "第" + std::to_string(n % 6 + 1) + "工場";
      e[hf::processName] = "工程" + std::to_string(n % 40);
      e[hf::deviceName] = "設備" + std::to_string(n % 200);
      e[hf::machineName] = "機械" + std::to_string(n % 700);
      e[hf::personInCharge] = "担当者" + std::to_string(n % 300);
      e[hf::subject] = "件名" + std::to_string(n);
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      all += r.bytes();
    }
    platform::writeWholeFile(historyPath(), all);
  }
  writeFolder("2026/04/07", {{sh::dailyReportFunction, "1"}});
  // An earlier run made the cache, as the daily report's first opening does.
  start();
  requestsOfOpening("Command1", store::window::historyEntry);
  requestsOfOpening("Command32", store::window::plannedWork, store::window::historyEntry);
  const std::string cache = dataFolder + std::string(store::fileName::simpleHistoryCache);
  ASSERT_GT(platform::fileSize(cache), 20 * kMostBytes);

  const struct {
    const char* what;
    const char* button;
    std::string_view window;
    // Shows each of the window's panels in turn.
    std::function<void(screen::Form&)> showPanels;
    // What it lists, and what the whole cache's rows give for it.
    std::function<std::vector<std::string>(screen::Form&)> listed;
    std::function<std::vector<std::string>(const store::SimpleHistoryCache&, long long)> whole;
  } cases[] = {
      {"analysis conditions", "Command30", store::window::analysis,
       [](screen::Form& f) {
         auto& levels = dynamic_cast<screen::Grid&>(*f.findControl("sf6grid1"));
         for (int r = 1; r <= 3; ++r) levels.click(r, 1);
         levels.click(0, 0);  // the persons
         dynamic_cast<screen::Grid&>(*f.findControl("MSFlexGrid1")).click(0, 1);
       },
       [](screen::Form& f) {
         const auto& g = dynamic_cast<const screen::Grid&>(*f.findControl("sf6grid3"));
         std::vector<std::string> names;
         for (int k = 0; k <= 4; ++k)
           for (int r = 1; r < g.rows() && !g.textMatrix(r, k).empty(); ++r) names.push_back(g.textMatrix(r, k));
         return names;
       },
       [](const store::SimpleHistoryCache& rows, long long count) {
         std::vector<std::string> names;
         for (int c : {2, 3, 4, 5, 14})
           for (std::string& v : store::distinctCacheValues(rows, count, c)) names.push_back(std::move(v));
         return names;
       }},
      {"daily report", "Command32", store::window::plannedWork,
       [](screen::Form& f) { f.findControl("Command2")->click(); },
       [](screen::Form& f) { return dynamic_cast<const screen::ComboBox&>(*f.findControl("Combo6")).items(); },
       [](const store::SimpleHistoryCache& rows, long long count) {
         std::vector<std::string> dates;
         std::set<std::string> seen;
         for (long long j = count; j >= 1; --j)
           if (const std::string d(store::cleanedBytes(rows.bytes(j, 1))); !d.empty() && seen.insert(d).second)
             dates.push_back(platform::fromCp932(d));
         return dates;
       }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    requestsOfOpening("Command1", store::window::historyEntry);
    const Requests r = requestsOfOpening(c.button, c.window, store::window::historyEntry);
    screen::Form& window = *app->screens().loadedWindow(c.window);
    long long panels = 0;
    {
      const testsupport::PlayedShare share(true);
      const long long before = platform::testing::fileRequests().bytes;
      c.showPanels(window);
      panels = platform::testing::fileRequests().bytes - before;
    }
    EXPECT_LE(r.bytesWhole + panels, kMostBytes) << "to the settled window " << r.bytesWhole << ", panels " << panels;
    const std::vector<std::string> listed = c.listed(window);
    ASSERT_TRUE(store::ensureSimpleHistoryCache(app->context()));
    EXPECT_EQ(listed, c.whole(app->state().simpleHistoryCache, app->state().historyCount));
    EXPECT_GT(listed.size(), 500u);
  }
}

// While another PC's long step holds the update lock, an opening by the menu's button waits for it
// not at all: the day's upkeep, the index the paint's lookup makes where none is stored yet, the
// simple-history cache and the period squares' default are left to a later opening, nothing is
// told or stored, and the page is shown as it would be.
TEST_F(OpeningRequests, AnOpeningNeverWaitsForTheLockAnotherPcHolds) {
  const struct {
    const char* what;
    const char* button;
    std::string_view window;
    std::string rebuilt;
    bool indexed;  // an earlier opening stored the index and its key file
    bool periodsOff;
    bool linkedItems;  // the menu makes the simple-history cache before the history screen
  } cases[] = {
      {"history screen, first of the day, no index yet", "Command1", store::window::historyEntry, "", false, false,
       false},
      {"history screen, first of the day", "Command1", store::window::historyEntry, "2026/04/06", true, false, false},
      {"history screen, first of the day, periods off", "Command1", store::window::historyEntry, "", false, true,
       false},
      {"history screen, periods off", "Command1", store::window::historyEntry, "2026/04/07", true, true, false},
      {"history screen, linked items", "Command1", store::window::historyEntry, "2026/04/07", true, false, true},
      {"ledger screen, first of the day, no index yet", "Command7", store::window::ledger, "", false, false, false},
      {"ledger screen, first of the day", "Command7", store::window::ledger, "2026/04/06", true, false, false},
      {"schedule, first of the day", "Command10", store::window::plannedWork, "2026/04/06", true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto startOnTheCasesFolder = [&] {
      freshCaseFolder();
      for (int k = 1; k <= 30; ++k) addLedger("M-" + std::to_string(k));
      addHistories(30);
      writeFolder("");
      if (c.indexed) {
        start();
        requestsOfOpening("Command1", store::window::historyEntry);
      }
      std::map<int, std::string> more;
      if (c.linkedItems) more[sh::jobTypeLinkedItems] = "1";
      writeFolder(c.rebuilt, more);
      if (c.periodsOff) turnPeriodsOff();
      start();
    };
    startOnTheCasesFolder();
    const std::string free = lookOf(c.button, c.window);
    startOnTheCasesFolder();
    const std::map<std::string, std::string> stored = folderFiles();
    const testsupport::UpdateLockWait wait(3000);
    int waits = 0;
    std::chrono::steady_clock::duration answered{};
    {
      const testsupport::UpdateLockHeldElsewhere otherPc(dataFolder + std::string(store::fileName::updateLock));
      screen::Form* menu = app->screens().loadedWindow(store::window::mainMenu);
      auto* b = dynamic_cast<screen::CommandButton*>(menu->findControl(c.button));
      ASSERT_NE(b, nullptr);
      const auto clicked = std::chrono::steady_clock::now();
      // The work left until the paint with it, as no front end draws the window first.
      app->screens().dispatch([&] {
        const platform::LockWaitNotice counted([&](bool waiting) { waits += waiting ? 1 : 0; });
        b->click();
      });
      answered = std::chrono::steady_clock::now() - clicked;
    }
    EXPECT_TRUE(app->screens().isLoaded(c.window));
    EXPECT_EQ(waits, 0);
    EXPECT_LT(answered, std::chrono::seconds(1)) << "the window answers";
    EXPECT_TRUE(folderFiles() == stored) << "nothing stored while another PC holds the lock";
    EXPECT_EQ(look(c.window), free) << "the window shows what it shows with the lock free";
  }
}

}  // namespace
}  // namespace menu::testing
