// Run by hand, never by the tests: one PC adding words to one item list on a real share, as a user
// does at the pick lists, so that two of these on two mounts of one folder (two PCs) show what a
// share's client does to the adds (the shared tools' real-shares.sh mounts them).
//   list_adds_on_share setup DATA_FOLDER/            the data files of a first start
//   list_adds_on_share add DATA_FOLDER/ PC SECONDS   words "PC-1", "PC-2", ... every 0.7-0.9 s
//   list_adds_on_share check DATA_FOLDER/ WORDS...   which of WORDS the list lacks
//   list_adds_on_share locks DATA_FOLDER/ PC SECONDS the update lock taken again and again
//   list_adds_on_share reads DATA_FOLDER/ PC SECONDS the shared settings read again and again
// "add" prints each box other than the add's question as it comes, then "adds N refusals M" and
// the words it added after "added:"; with LIST_ADDS_DEBUG set, the list's state after each refusal.
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/datetime.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "screen/runtime.h"
#include "store/context.h"
#include "platform/file_lock.h"
#include "store/data_files.h"
#include "store/paths.h"
#include "store/item_lists.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace {

constexpr int kList = 25;

// Says yes to the add's question and prints every other box.
class AnsweringRuntime : public screen::Runtime {
 public:
  int msgBox(std::string_view text, screen::Buttons buttons, std::string_view) override {
    if (text.find("を追加しますか") != std::string_view::npos) return screen::vbYes;
    std::cout << "box: " << text << std::endl;
    return buttons == screen::Buttons::OK ? screen::vbOK : screen::vbNo;
  }
  [[noreturn]] void endProgram(int status) override {
    std::cout << "the program ended (" << status << ")" << std::endl;
    std::exit(status);
  }
  void show(std::string_view) override {}
  void unload(std::string_view) override {}
  bool isLoaded(std::string_view) const override { return false; }
  void setMousePointer(screen::MousePointer) override {}
  screen::MousePointer mousePointer() const override { return screen::MousePointer::Default; }
  std::uint64_t userEventToken() const override { return event; }

  std::uint64_t event = 1;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: list_adds_on_share setup|add|check|locks|reads DATA_FOLDER/ ...\n";
    return 2;
  }
  const std::string mode = argv[1];
  store::ProgramState state;
  state.dataFolder = argv[2];
  state.clientFolder = state.dataFolder;
  state.clientSettings[store::client::dataFolderPath] = state.dataFolder;  // a reload derives it from here
  AnsweringRuntime rt;
  const platform::SystemClock clock;
  const platform::FixedEnvironment env(argc > 3 ? argv[3] : "PC", state.dataFolder);
  const store::Context cx{state, rt, clock, env};

  if (mode == "setup") {
    state.sharedSettings = store::defaultSharedSettings();
    store::writeSharedSettingsFile(state);
    const auto refused = store::createMissingDataFiles(cx);
    std::cout << (refused || state.ioErrorState != 0 ? "setup failed\n" : "set up\n");
    return refused ? 1 : 0;
  }
  store::readSharedSettingsFile(state);
  std::cout << "settings read: " << (state.ioErrorState == 0 ? "whole" : "failed") << ", count of list "
            << kList << ": " << state.sharedSettings[store::shared::itemListCount(kList)] << std::endl;
  if (mode == "check") {
    const store::ItemListFile list = store::readItemListFile(state, kList);
    std::map<std::string, int> held;
    for (const store::ListEntry& e : list.entries) ++held[e.word];
    int missing = 0, doubled = 0;
    for (int k = 3; k < argc; ++k) {
      if (held[argv[k]] == 0) std::cout << "missing: " << argv[k] << "\n", ++missing;
      if (held[argv[k]] > 1) std::cout << "doubled: " << argv[k] << "\n", ++doubled;
    }
    std::cout << "whole " << list.whole() << " words " << list.entries.size() - 1 << " missing " << missing
              << " doubled " << doubled << "\n";
    return missing + doubled == 0 && list.whole() ? 0 : 1;
  }
  if ((mode == "locks" || mode == "reads") && argc < 5) return 2;
  if (mode == "locks") {  // the update lock taken again and again, its failures told
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[4]));
    int takes = 0, failed = 0;
    while (std::chrono::steady_clock::now() < until) {
      ++takes;
      try {
        const platform::UpdateLock lock(store::updateLockPath(state));
      } catch (const platform::FileError& e) {
        ++failed;
        std::cout << "failed: " << e.number() << " " << e.what() << std::endl;
      }
    }
    std::cout << "takes " << takes << " failed " << failed << "\n";
    return 0;
  }
  if (mode == "reads") {  // the shared settings read again and again, their failures told
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[4]));
    int reads = 0, failed = 0;
    while (std::chrono::steady_clock::now() < until) {
      state.ioErrorState = 0;
      store::readSharedSettingsFile(state);
      ++reads;
      if (state.ioErrorState == 0) continue;
      ++failed;
      const auto refusal = store::takeSharedSettingsRefusal();
      std::cout << "failed: " << (refusal ? static_cast<int>(refusal->kind) : -1) << " "
                << (refusal ? refusal->subject : "") << std::endl;
    }
    std::cout << "reads " << reads << " failed " << failed << "\n";
    return 0;
  }
  if (mode != "add" || argc < 5) return 2;
  const std::string pc = argv[3];
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::stoi(argv[4]));
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> pause(700, 900);
  int adds = 0, refusals = 0;
  std::vector<std::string> added;
  for (int k = 1; std::chrono::steady_clock::now() < until; ++k) {
    std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
    ++rt.event;  // each add a user event of its own, as a click is
    state.currentListNo = kList;
    state.keyWord = pc + "-" + std::to_string(k);
    try {
      store::addWordToItemList(cx);
    } catch (const platform::FileError& e) {
      rt.msgBox(std::string("FileError: ") + e.what(), screen::Buttons::OK, {});
    }
    if (state.wordAddedFlag != 1 && std::getenv("LIST_ADDS_DEBUG")) {
      const store::ItemListFile f = store::readItemListFile(state, kList);
      std::cout << "debug: loadFailed " << state.itemListLoadFailed[kList] << " cut " << state.itemListCut[kList]
                << " count " << state.sharedSettings[store::shared::itemListCount(kList)] << " | now exists "
                << f.exists << " closed " << f.closed << " follow " << f.wordsFollow << " failed " << f.readFailed
                << " cut " << f.cut << " entries " << f.entries.size() << std::endl;
    }
    if (state.wordAddedFlag == 1) {
      ++adds;
      added.push_back(state.keyWord);
    } else {
      ++refusals;
    }
  }
  std::cout << "adds " << adds << " refusals " << refusals << "\n";
  std::cout << "added:";
  for (const std::string& word : added) std::cout << " " << word;
  std::cout << "\n";
  return 0;
}
