// Each window's opening as a user meets it, on a full-size data folder (50,009 history records,
// about 183 MB, 50,009 ledger records, about 260 MB, and the 26 item lists), through the Qt front
// end on the offscreen platform: the button that opens it is clicked on its window's model, and the time runs
// until the opened window is first painted (the click's handler with the load step, the front
// end's sync, and the events that follow, the window system's paint among them; a window those
// events did not paint is painted once, as the screen would).
//
// The first opening in a program run is timed in a fresh process each time (started by this
// program on the same data folder, so nothing of an earlier opening is held in memory); the same
// process then closes the window and opens it again by the same button, the second opening. The
// history and ledger screens are opened on the first opening of a day (the ledger index rebuilt)
// and on a later one. Openings take turns over the rounds with their floor, a plain read of the
// index file and of the cache file after the same settling (its minimum, median, maximum and
// processor time; a maximum over twice the minimum marks a disturbed run); the table gives
// medians, processor time, the first opening's page faults and anonymous memory (RssAnon held after
// its paint above before its click), the aim and the load average of the run. Run it also under
// taskset -c 0,1: the children inherit the processors.
//
// Beside it, the 2,000 machine lookups of one user event (an import's or a painting's), through
// the application's event dispatch.
//
// --openings=A,B (or ORVA_BENCH_OPENINGS) runs only the openings named.
//
// The data folder is a fresh one of the run's unless --data-folder=PATH (or ORVA_BENCH_DATA_FOLDER)
// names one, such as a mounted share: its record files are made there when they are not the full
// size already, so a folder made once locally can be mounted and used again; the program folder
// stays local, as on a PC. On the share stand-in (share-standin.c), ORVA_BENCH_SHARE_STATS=PID:FILE
// (the stand-in's process and its PFS_STATS file) adds each first opening's bytes read and requests
// over the wire to the table, and keeps the last round's tally of each file of each opening in
// FILE.first.NAME and FILE.second.NAME; each first opening is printed by file.
// A program run (--opening=NAME --folder=F, as tools/measure-openings.sh starts it) runs on the data
// folder F/program/'s settings name, any a first start made: the switches an opening's button needs
// are stored on first where that folder's shared settings lack them. Beside its figures it prints
// the bytes read from the click until the window settled, the work left until its paint done
// ("settled=<N>kB": on the stand-in its tally, elsewhere what the process read), and the time to
// then ("settledMs=<T>").
// The time of one request to the data folder (a status of it, median of 21) is printed with the
// table, so that a run on the stand-in at 200 us and one at 2 ms tell themselves apart.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "../bench_support.h"
#include "gui/front_end.h"
#include "offscreen_main.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "store/derived_proof.h"
#include "store/history_record.h"
#include "store/item_lists.h"
#include "store/ledger_index.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

extern char** environ;

namespace {

namespace hf = store::historyField;
namespace lf = store::ledgerField;
namespace sh = store::shared;

// An opening as a user makes it: the window whose button opens it (shown first, untimed, through
// the main menu's button when it is not the menu) and the button.
struct Opening {
  const char* name;
  std::string_view window;
  std::string_view launcher;
  const char* button;
  bool firstOfTheDay = false;
};

constexpr std::string_view kMenu = store::window::mainMenu;
constexpr std::string_view kHistory = store::window::historyEntry;
constexpr std::string_view kLedger = store::window::ledger;

const std::vector<Opening>& openings() {
  static const std::vector<Opening> all = {
      {"LedgerScreenFirstOfTheDay", kLedger, kMenu, "Command7", true},
      {"LedgerScreenLaterInTheDay", kLedger, kMenu, "Command7"},
      {"HistoryScreenFirstOfTheDay", kHistory, kMenu, "Command1", true},
      {"HistoryScreenLaterInTheDay", kHistory, kMenu, "Command1"},
      {"DailyReport", store::window::plannedWork, kHistory, "Command32"},
      {"PlannedWorkSchedule", store::window::plannedWork, kMenu, "Command10"},
      {"AnalysisConditions", store::window::analysis, kHistory, "Command30"},
      {"HistoryList", store::window::lists, kHistory, "Command7"},
      {"LedgerList", store::window::lists, kLedger, "Command9"},
      {"ImportAndOrganisation", store::window::import, kMenu, "Command9"},
      {"SearchAndMail", store::window::searchAndMail, kHistory, "Command28"},
  };
  return all;
}

// The menu button that opens each launcher other than the menu.
const char* menuButtonOf(std::string_view launcher) {
  return launcher == kHistory ? "Command1" : "Command7";
}

// The 26 item lists of an installation in use, each of kListWords words and its closing entry.
constexpr int kListWords = 60;

// The shared settings with this date of the last ledger index rebuild ("" for none), and the
// lists' counts.
void writeShared(const std::string& dataFolder, const std::string& lastRebuild) {
  store::ProgramState s;
  s.dataFolder = dataFolder;
  s.sharedSettings = store::defaultSharedSettings();
  for (const auto& [entry, value] :
       std::initializer_list<std::pair<int, std::string>>{{sh::calendarStartYearMonth, "2024/04"},
                                                          {sh::lastIndexRebuildDate, lastRebuild},
                                                          {sh::dailyReportFunction, "1"},
                                                          {sh::mailFunction, "1"},
                                                          {sh::dailyReportDateBasis, "1"},
                                                          {sh::dailyReportStartTime, "00:00"},
                                                          // As the history screen leaves it at its
                                                          // first opening: a period switch on, so
                                                          // that no opening writes the settings.
                                                          {sh::excelPeriodByOccurrence, "1"}})
    s.sharedSettings[entry] = value;
  for (int n = 0; n <= 30; ++n)
    if (store::isItemList(n)) s.sharedSettings[sh::itemListCount(n)] = std::to_string(kListWords + 1);
  store::writeSharedSettingsFile(s);
}

// The item-list files the folder lacks.
void writeItemLists(const std::string& dataFolder) {
  for (int n = 0; n <= 30; ++n) {
    const std::string path = dataFolder + store::itemListFileName(n);
    if (!store::isItemList(n) || platform::fileExists(path)) continue;
    std::string text;
    for (int i = 1; i <= kListWords; ++i)
      text +=
          "\"C" + std::to_string(i) + "\",\"語句" + std::to_string(n) + "の" + std::to_string(i) + "\"\r\n";
    text += ",\"\"\r\n";
    platform::writeWholeFile(path, platform::toCp932(text));
  }
}

// ---------------------------------------------------------------------------------------------
// One program run (the child process): starts on the folder, opens the launcher (untimed), and
// times the first and the second opening by the button.

// Notes the windows that received a paint, so that an opening is timed to its first paint, not to
// a second one of its own.
class PaintsSeen : public QObject {
 public:
  PaintsSeen() { qApp->installEventFilter(this); }
  ~PaintsSeen() override { qApp->removeEventFilter(this); }
  void clear() { painted_.clear(); }
  bool painted(const QWidget* window) const { return painted_.count(window) > 0; }
  // Called at the first paint of a window while set: the work an opening leaves until its window is
  // drawn (the day's upkeep) runs after it, in the same pass of the event loop.
  std::function<void(const QWidget*)> onFirstPaint;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      const QWidget* window = static_cast<QWidget*>(watched)->window();
      if (painted_.insert(window).second && onFirstPaint) onFirstPaint(window);
    }
    return false;
  }

 private:
  std::set<const QWidget*> painted_;
};

struct Timing {
  double seconds = 0;
  double cpuSeconds = 0;
  double pageFaults = 0;     // the process's, minor and major
  double anonMiB = 0;        // anonymous memory held after it above what the program held before
  long long wireBytes = -1;  // read over the share; -1 when not measured
  long long requests = -1;
  // Read from the click until the window settled (the work left until its paint done), and the
  // time to then: over the share on the stand-in, else what the process read.
  long long settledBytes = -1;
  double settledSeconds = 0;
  // Why the opening read a whole record file where a derived file might have served.
  std::vector<std::string> wholeReads;
};

// The share stand-in's tally, when ORVA_BENCH_SHARE_STATS gives its process and stats file.
class ShareTally {
 public:
  ShareTally() {
    const char* given = std::getenv("ORVA_BENCH_SHARE_STATS");
    const std::string_view text = given ? given : "";
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return;
    pid_ = std::atoi(std::string(text.substr(0, colon)).c_str());
    path_ = std::string(text.substr(colon + 1));
  }
  bool on() const { return pid_ > 0 && !path_.empty(); }
  // Bytes read and requests since the last call; the stand-in zeroes its counters as it writes
  // them. keepAs, when given, keeps the tally's lines of each file under that name.
  bool take(long long& bytes, long long& requests, const std::string& keepAs = {}) {
    if (!on()) return false;
    ::unlink(path_.c_str());
    if (::kill(pid_, SIGUSR1) != 0) return false;
    for (int waited = 0; waited < 5000; ++waited) {
      std::ifstream in(path_);
      std::string star, total;
      long long rb = 0, rn = 0, wb = 0, wn = 0, other = 0;
      if (in >> star >> total >> rb >> rn >> wb >> wn >> other && star == "*") {
        bytes = rb;
        requests = rn + wn + other;
        if (!keepAs.empty())
          std::filesystem::copy_file(path_, path_ + keepAs,
                                     std::filesystem::copy_options::overwrite_existing);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  pid_t pid_ = 0;
  std::string path_;
};

class ProgramOnData {
 public:
  explicit ProgramOnData(const std::string& folder) : folder_(folder), env_{"BENCH-PC", folder + "program/"} {
    app_.start();
    QApplication::processEvents();
  }

  bool click(std::string_view window, const char* button) {
    screen::Form* form = app_.screens().loadedWindow(window);
    screen::Control* control = form ? form->findControl(button) : nullptr;
    if (!control) return false;
    control->click();
    QApplication::processEvents();
    return true;
  }
  // Shows the launcher through the buttons a user would press.
  bool bringUp(std::string_view launcher) {
    if (app_.screens().isLoaded(launcher)) return true;
    if (launcher != kMenu) {
      if (!bringUp(kMenu)) return false;
      click(kMenu, menuButtonOf(launcher));
    } else {
      app_.screens().dispatch([&] { app_.screens().show(kMenu); });
      QApplication::processEvents();
    }
    return app_.screens().isLoaded(launcher);
  }
  // Clicks the button and waits until the window is first painted; false when it did not open.
  bool timedOpening(const Opening& o, std::size_t warmBytes, Timing& t) {
    if (app_.screens().isLoaded(o.window)) {
      app_.screens().dispatch([&] { app_.screens().unload(o.window); });
      QApplication::processEvents();
    }
    if (!bringUp(o.launcher)) return false;
    bench::settleBeforeStep(folder_, warmBytes);
    for (std::string& why : store::takeWholeReadNotes()) before_.push_back(std::move(why));
    long long ignored = 0;
    const bool tallied = share_.take(ignored, ignored);
    const double cpu0 = bench::InterleavedRounds::processCpuSeconds();
    const long long faults0 = pageFaults();
    const double anon0 = anonMiB();
    const long long read0 = processBytesRead();
    paints_.clear();
    const auto t0 = std::chrono::steady_clock::now();
    // Taken at the window's first paint: what runs after it is no part of the opening.
    bool taken = false;
    const auto take = [&] {
      if (taken) return;
      taken = true;
      t.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      t.cpuSeconds = bench::InterleavedRounds::processCpuSeconds() - cpu0;
      t.pageFaults = static_cast<double>(pageFaults() - faults0);
      t.anonMiB = anonMiB() - anon0;
      t.wholeReads = store::takeWholeReadNotes();
      if (tallied &&
          !share_.take(t.wireBytes, t.requests, (firstOpening_ ? ".first." : ".second.") + std::string(o.name)))
        t.wireBytes = t.requests = -1;
    };
    paints_.onFirstPaint = [&](const QWidget* painted) {
      if (painted == frontEnd_.windowWidget(std::string(o.window))) take();
    };
    const bool clicked = click(o.launcher, o.button);
    QWidget* w = clicked ? frontEnd_.windowWidget(std::string(o.window)) : nullptr;
    if (w && !paints_.painted(w)) w->repaint();
    paints_.onFirstPaint = nullptr;
    if (!clicked) return false;
    take();
    QApplication::processEvents();  // the work left until the paint
    t.settledSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const long long readBy = processBytesRead() - read0;
    // What that work asked of the share, kept apart: the user no longer waits for it.
    long long afterBytes = 0, afterRequests = 0;
    if (tallied && firstOpening_ && t.wireBytes >= 0 &&
        share_.take(afterBytes, afterRequests, ".after." + std::string(o.name)))
      t.settledBytes = t.wireBytes + afterBytes;
    else if (!tallied)
      t.settledBytes = readBy;
    firstOpening_ = false;
    return w && app_.screens().isLoaded(o.window);
  }
  app::OrvaApp& app() { return app_; }
  // Whole reads before the openings (the start, bringing up the launcher).
  const std::vector<std::string>& wholeReadsBefore() const { return before_; }

 private:
  // RssAnon of /proc/self/status: the opened window keeps its tables, so what it holds after its
  // first paint is what its opening took.
  static double anonMiB() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("RssAnon:", 0) == 0) return std::atof(line.c_str() + 8) / 1024.0;
    return 0;
  }
  // What the process read through its read calls (rchar of /proc/self/io), its own reads of /proc
  // included (a few kilobytes).
  static long long processBytesRead() {
    std::ifstream in("/proc/self/io");
    for (std::string line; std::getline(in, line);)
      if (line.rfind("rchar:", 0) == 0) return std::atoll(line.c_str() + 6);
    return 0;
  }
  static long long pageFaults() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt + u.ru_majflt;
  }
  std::string folder_;
  bench::OkMessages messages_;
  platform::FixedClock clock_{platform::DateTime{2026, 4, 7, 9, 0, 0}};
  platform::FixedEnvironment env_;
  app::OrvaApp app_{messages_, clock_, env_};
  gui::FrontEnd frontEnd_{app_.screens()};
  PaintsSeen paints_;
  ShareTally share_;
  bool firstOpening_ = true;
  std::vector<std::string> before_;
};

// The history screen shows the daily report's and the search window's buttons only where the
// shared settings turn them on, which a first start's do not: on such a data folder (one another
// program prepared) they are stored on before the program run starts, untimed, so that every
// opening can be made.
void turnOpeningSwitchesOn(const std::string& folder) {
  store::ProgramState s;
  s.clientFolder = folder + "program/";
  store::loadClientSettings(s);
  store::dataFolderFromSettings(s);
  s.sharedSettings = store::defaultSharedSettings();
  store::readSharedSettingsFile(s);
  if (s.ioErrorState != 0) return;  // the program run meets and tells it
  if (s.sharedSettings.isOn(sh::dailyReportFunction) && s.sharedSettings.isOn(sh::mailFunction)) return;
  s.sharedSettings[sh::dailyReportFunction] = "1";
  s.sharedSettings[sh::mailFunction] = "1";
  store::writeSharedSettingsFile(s);
}

// Prints "first cpu second cpu" in seconds, the first's "bytes requests" (-1 unmeasured), page
// faults and memory, and its settled bytes and time, or "failed".
int runOneOpening(const std::string& name, const std::string& folder, std::size_t warmBytes) {
  for (const Opening& o : openings()) {
    if (name != o.name) continue;
    turnOpeningSwitchesOn(folder);
    ProgramOnData program(folder);
    Timing first, second;
    const bool opened =
        program.timedOpening(o, warmBytes, first) && program.timedOpening(o, warmBytes, second);
    if (!opened) {
      std::printf("failed\n");
      return 1;
    }
    std::printf("%.6f %.6f %.6f %.6f %lld %lld %.0f %.2f settled=%lldkB settledMs=%.1f\n", first.seconds,
                first.cpuSeconds, second.seconds, second.cpuSeconds, first.wireBytes, first.requests,
                first.pageFaults, first.anonMiB, first.settledBytes < 0 ? -1 : (first.settledBytes + 512) / 1024,
                first.settledSeconds * 1e3);
    // One line a whole read, after the figures.
    using Notes = std::pair<const char*, const std::vector<std::string>*>;
    for (const auto& [when, notes] : {Notes{"before", &program.wholeReadsBefore()},
                                      Notes{"first", &first.wholeReads}, Notes{"second", &second.wholeReads}})
      for (const std::string& why : *notes) std::printf("whole read (%s opening): %s\n", when, why.c_str());
    return 0;
  }
  std::printf("failed\n");
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The benchmark (the parent): the data folder once, then every opening in a fresh process per
// round.

// The data folder given to run on ("" for a fresh one of the run's).
std::string& givenDataFolder() {
  static std::string folder;
  return folder;
}

struct DataFolder {
  DataFolder() {
    bench::writeClientSettings(programFolder, dataFolder);
    writeShared(dataFolder, "");
    writeItemLists(dataFolder);
    const std::string history = dataFolder + std::string(store::fileName::history);
    const std::string ledger = dataFolder + std::string(store::fileName::ledger);
    if (platform::fileExists(history) && platform::fileExists(ledger) &&
        platform::fileSize(history) ==
            bench::kFullRecords * static_cast<std::int64_t>(store::HistoryRecord::kLength) &&
        platform::fileSize(ledger) ==
            bench::kFullRecords * static_cast<std::int64_t>(store::LedgerRecord::kLength))
      return;  // made by an earlier run
    for (const std::string& path : {history, ledger})
      if (platform::fileExists(path)) platform::deleteFile(path);
    // Two years of jobs, about 68 a day, on 5,000 machines.
    bench::appendRecords(dataFolder + std::string(store::fileName::history), bench::kFullRecords,
                         [](long long n) {
                           store::HistoryEntry e = bench::twoYearsOfJobs(n);
                           e[hf::factoryName] = "第" + std::to_string(n % 6 + 1) + "工場";
                           e[hf::machineName] = "機器" + std::to_string(n % 1500);
                           e[hf::personInCharge] = "担当者" + std::to_string(n % 500);
                           return bench::historyRecordBytes(e, "軸受を交換した");
                         });
    bench::appendRecords(dataFolder + std::string(store::fileName::ledger), bench::kFullRecords,
                         [](long long n) {
                           store::LedgerRecord r = bench::plannedMachine(n);
                           r.setField(lf::factoryName, "第" + std::to_string(n % 6 + 1) + "工場");
                           r.setField(lf::machineName, "機器" + std::to_string(n % 1500));
                           return std::string(r.bytes());
                         });
  }
  std::string folder = bench::makeRunFolder("window-openings-bench");
  std::string programFolder = folder + "program/";
  std::string dataFolder =
      givenDataFolder().empty() ? folder + "data/" : store::normalizedFolder(givenDataFolder());
};

std::string selfPath() {
  char path[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// Runs one opening in a fresh process; false when it failed.
bool runChild(const std::string& name, const std::string& folder, std::size_t warmBytes, double out[8],
              std::vector<std::string>& wholeReads) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  const std::string exe = selfPath();
  std::string a1 = "--opening=" + name, a2 = "--folder=" + folder, a3 = "--warm=" + std::to_string(warmBytes);
  char* argv[] = {const_cast<char*>(exe.c_str()), a1.data(), a2.data(), a3.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string text;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return false;
  for (std::size_t at = text.find('\n'); at != std::string::npos && at + 1 < text.size();) {
    const std::size_t end = text.find('\n', at + 1);
    const std::string line = text.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    if (line.starts_with("whole read")) wholeReads.push_back(line);
    at = end;
  }
  return std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf %lf %lf", &out[0], &out[1], &out[2], &out[3],
                     &out[4], &out[5], &out[6], &out[7]) == 8;
}

constexpr int kRounds = 5;

// One request to the data folder, in milliseconds: the median of 21 statuses of it.
double requestMs(const std::string& folder) {
  std::vector<double> times;
  for (int i = 0; i < 21; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    (void)platform::folderExists(folder);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  return bench::InterleavedRounds::median(times);
}

// The stand-in's tally of one opening kept in path (a line a file: "path read_bytes read_requests
// write_bytes write_requests other_requests"), printed by file, the most requests first.
void printTallyByFile(const std::string& what, const std::string& path) {
  std::ifstream in(path);
  struct Line {
    std::string file;
    long long requests, bytes;
  };
  std::vector<Line> lines;
  std::string file;
  long long rb = 0, rn = 0, wb = 0, wn = 0, other = 0;
  while (in >> file) {
    if (file == "*") in >> file;  // the total's line: "* total ..."
    if (!(in >> rb >> rn >> wb >> wn >> other)) break;
    lines.push_back({file, rn + wn + other, rb + wb});
  }
  if (lines.empty() || lines.front().requests == 0) return;
  std::stable_sort(lines.begin() + 1, lines.end(),
                   [](const Line& a, const Line& b) { return a.requests > b.requests; });
  std::printf("\n%s, requests by file (the last round's):\n", what.c_str());
  for (const Line& l : lines) std::printf("  %-44s %5lld requests %9lld bytes\n", l.file.c_str(), l.requests, l.bytes);
}

// Whether the opening is among those --openings=A,B (or ORVA_BENCH_OPENINGS) names; all without.
bool chosen(std::string_view name) {
  const char* given = std::getenv("ORVA_BENCH_OPENINGS");
  if (!given || !*given) return true;
  const std::string list = std::string(",") + given + ",";
  return list.find("," + std::string(name) + ",") != std::string::npos;
}

// The processors this program may run on (taskset), which its children inherit.
int processorsToRunOn() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// One data folder for the run's benchmarks.
DataFolder& sharedData() {
  static DataFolder data;
  return data;
}

void Openings(benchmark::State& state) {
  DataFolder& data = sharedData();
  const std::size_t warmBytes =
      static_cast<std::size_t>(platform::fileSize(data.dataFolder + std::string(store::fileName::history))) /
      4;
  // name -> the rounds' figures: first, its processor time, second, its processor time, and the
  // first's bytes and requests over the share, its page faults and anonymous memory.
  std::map<std::string, std::vector<double>> figures[8];
  // The floor of each round: a plain read of the derived files the openings read whole, settled
  // as an opening is; its time and processor time.
  const std::vector<std::pair<std::string, std::string>> floors = {
      {"plain read of the index file", data.dataFolder + std::string(store::fileName::ledgerIndex)},
      {"plain read of the cache file", data.dataFolder + std::string(store::fileName::simpleHistoryCache)}};
  std::map<std::string, std::vector<double>> floorTimes, floorCpu;
  std::vector<std::string> failed;
  // Every whole read of a record file an opening's run made, with why (which proof failed and how).
  std::vector<std::string> wholeReads;
  std::string loadAtStart, loadAtEnd;
  for (auto _ : state) {
    loadAtStart = bench::loadAverage();
    // An uncounted round first: the files' pages and the program's code come into the cache.
    for (int round = 0; round <= kRounds; ++round) {
      for (const auto& [what, path] : floors) {
        if (!platform::fileExists(path)) continue;
        std::string buffer;
        bench::settleBeforeStep(data.folder, warmBytes);
        const double cpu0 = bench::InterleavedRounds::processCpuSeconds();
        const auto t0 = std::chrono::steady_clock::now();
        bench::plainReadOnce(path, buffer);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (round == 0) continue;
        floorTimes[what].push_back(seconds * 1e3);
        floorCpu[what].push_back((bench::InterleavedRounds::processCpuSeconds() - cpu0) * 1e3);
      }
      for (const Opening& o : openings()) {
        if (!chosen(o.name)) continue;
        writeShared(data.dataFolder, o.firstOfTheDay ? "" : "2026/04/07");
        double out[8];
        std::vector<std::string> reads;
        const bool ran = runChild(o.name, data.folder, warmBytes, out, reads);
        for (const std::string& why : reads)
          wholeReads.push_back(std::string(o.name) + ", round " + std::to_string(round) +
                               (round == 0 ? " (uncounted)" : "") + ": " + why);
        if (!ran) {
          failed.push_back(o.name);
          continue;
        }
        if (round == 0) continue;
        for (int k = 0; k < 8; ++k) figures[k][o.name].push_back(k < 4 ? out[k] * 1e3 : out[k]);
      }
    }
    loadAtEnd = bench::loadAverage();
  }
  for (const std::string& w : failed) std::printf("not opened: %s\n", w.c_str());
  for (const std::string& w : wholeReads) std::printf("%s\n", w.c_str());
  if (!failed.empty()) state.SkipWithError("a window did not open");
  const auto median = [](const std::vector<double>& v) { return bench::InterleavedRounds::median(v); };
  const bool tallied = std::any_of(figures[5].begin(), figures[5].end(), [](const auto& named) {
    return !named.second.empty() && named.second.front() >= 0;
  });
  const double oneRequestMs = requestMs(data.dataFolder);
  const bool slowWire = oneRequestMs >= 1.0;
  std::printf(
      "\nwindow openings by their buttons, time to painted: medians of %d rounds (a fresh program run per "
      "first opening) on %d processors, data folder %s (a request %.2f ms); load average %s at the start, %s at "
      "the end\n",
      kRounds, processorsToRunOn(), data.dataFolder.c_str(), oneRequestMs, loadAtStart.c_str(),
      loadAtEnd.c_str());
  std::printf("%-28s %9s %9s %9s %9s %7s %8s %9s %9s  %-8s", "", "first", "(min", "max)", "cpu", "faults",
              "anon", "second", "cpu", "aim");
  if (tallied) std::printf(" %12s %9s", "first: read", "requests");
  std::printf("\n");
  for (const Opening& o : openings()) {
    const std::vector<double>& firsts = figures[0][o.name];
    if (firsts.empty()) continue;
    const auto [lo, hi] = std::minmax_element(firsts.begin(), firsts.end());
    // Every first opening's aim, the first of the day's too: 100 ms locally; on a share 150 at a
    // request of 200 us, 250 at 2 ms (Wi-Fi, a VPN).
    std::printf("%-28s %6.1f ms %6.1f ms %6.1f ms %6.1f ms %7.0f %5.1f MB %6.1f ms %6.1f ms  < %3d ms",
                o.name, median(firsts), *lo, *hi, median(figures[1][o.name]), median(figures[6][o.name]),
                median(figures[7][o.name]), median(figures[2][o.name]), median(figures[3][o.name]),
                !tallied ? 100 : slowWire ? 250 : 150);
    if (tallied) std::printf(" %12.0f %9.0f", median(figures[4][o.name]), median(figures[5][o.name]));
    std::printf("\n");
  }
  if (const char* given = std::getenv("ORVA_BENCH_SHARE_STATS"); tallied && given && std::strchr(given, ':'))
    for (const Opening& o : openings())
      if (!figures[0][o.name].empty()) {
        const std::string stats = std::strchr(given, ':') + 1;
        printTallyByFile(o.name, stats + ".first." + o.name);
        printTallyByFile(std::string(o.name) + " after its first paint", stats + ".after." + o.name);
      }
  // The floors, in the same rounds: a round whose floor took over twice its fastest was disturbed.
  for (const auto& [what, path] : floors) {
    const std::vector<double>& times = floorTimes[what];
    if (times.empty()) continue;
    const auto [lo, hi] = std::minmax_element(times.begin(), times.end());
    std::printf("floor: %-28s %6.1f ms (min %6.1f max %6.1f) cpu %6.1f ms, %lld bytes%s\n", what.c_str(),
                median(times), *lo, *hi, median(floorCpu[what]),
                static_cast<long long>(platform::fileSize(path)),
                *hi > 2 * *lo ? "  DISTURBED: max > 2x min, not a measurement" : "");
  }
}
BENCHMARK(Openings)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(1);

// An import or a same-work painting looks up one machine per row in one user event: 2,000 numbers
// spread over the ledger, one in ten of them not in it, each iteration one event of the program.
void Lookup2000MachinesInOneUserEvent(benchmark::State& state) {
  ProgramOnData program(sharedData().folder);
  app::OrvaApp& app = program.app();
  store::ProgramState& s = app.state();
  const store::Context cx = app.context();
  // As a window's button does: the shared settings, which settle the data folder, then the index.
  app.screens().dispatch([&] {
    store::loadSharedSettingsWithRetry(cx);
    store::loadLedgerIndex(cx);
  });
  std::vector<std::string> keys;
  for (long long i = 1; i <= 2000; ++i) {
    const std::string machineNo = "PRS" + std::to_string(100000 + (i % 10 == 0 ? i : i * 25 - 7));
    keys.push_back(i % 10 == 0 ? "X" + machineNo : machineNo);
  }
  long long found = 0;
  for (auto _ : state)
    app.screens().dispatch([&] {
      found = 0;
      for (const std::string& key : keys) {
        s.keyWord = key;
        store::findLedgerByMachineNo(cx);
        found += s.lookupStatus == 2;
      }
    });
  if (found != 1800) state.SkipWithError("wrong lookups");
}
BENCHMARK(Lookup2000MachinesInOneUserEvent)->Unit(benchmark::kMillisecond);

std::string argument(int argc, char** argv, std::string_view key) {
  for (int i = 1; i < argc; ++i)
    if (std::string_view a(argv[i]); a.starts_with(key)) return std::string(a.substr(key.size()));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  const std::string opening = argument(argc, argv, "--opening=");
  if (opening.empty()) {
    givenDataFolder() = argument(argc, argv, "--data-folder=");
    if (const char* given = std::getenv("ORVA_BENCH_DATA_FOLDER"); given && givenDataFolder().empty())
      givenDataFolder() = given;
    if (const std::string only = argument(argc, argv, "--openings="); !only.empty())
      setenv("ORVA_BENCH_OPENINGS", only.c_str(), 1);
    return bench::runOnOffscreenQt(argc, argv);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  return runOneOpening(opening, argument(argc, argv, "--folder="),
                       static_cast<std::size_t>(std::stoull(argument(argc, argv, "--warm="))));
}
