// The copy of this PC's data into a new data folder: the destination checked first, its
// subfolders made, each group of files offered with the names it would replace, every file
// copied whole (a record file while no append can land), the pictures the ledger names, one
// summary at the end and the registration of the new folder.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/record_file.h"
#include "screen/runtime.h"
#include "settings/initial_settings_screen.h"
#include "settings/settings_texts.h"
#include "store/file_errors.h"
#include "store/history_record.h"
#include "store/item_lists.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/report_workbooks.h"
#include "store/settings_entries.h"
#include "store/text_routines.h"
#include "store/workbook_paths.h"

namespace settings {

namespace cl = store::client;
namespace sh = store::shared;

std::vector<std::string> collectPictureNames(const std::string& ledgerPath) {
  std::vector<std::string> names;
  if (!platform::fileExists(ledgerPath)) return names;
  std::set<std::string> seen;
  try {
    platform::RecordFile ledger;
    ledger.open(ledgerPath, store::LedgerRecord::kLength);
    constexpr std::size_t offset = store::LedgerRecord::fieldOffset(store::ledgerField::pictureNo);
    ledger.forEach(1, ledger.count(), [&](long long, std::string_view record) {
      std::string name = store::cutAtNulAndTrim(platform::fromCp932(record.substr(offset, 28)));
      if (!name.empty() && name != text::defaultPicture && store::isSafeNamePart(name) &&
          seen.insert(name).second)
        names.push_back(std::move(name));
      return true;
    });
  } catch (const platform::FileError&) {
  }
  return names;
}

namespace {

bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) || panelFolder(a) == panelFolder(b);
}

// One file of a group: its path under both folders (the names may differ in case) and, for a
// record file, its record length.
struct TransferFile {
  std::string from;  // relative to the source
  std::string to;    // relative to the destination
  std::size_t recordLength = 0;
};

struct Tally {
  int copied = 0, skipped = 0, failed = 0;
};

}  // namespace

void InitialSettingsScreen::Command51_Click() {
  store::ProgramState& s = state();
  normaliseFolderPath();
  transferTarget = chosenFolder;
  std::string source = panelFolder(s.dataFolder);
  // A folder typed with Enter is the data folder already: its data come from the one before.
  const std::string previous = panelFolder(s.clientSettings[cl::previousDataFolder]);
  if (sameFolder(transferTarget, source) && !previous.empty() && !sameFolder(previous, source))
    source = previous;
  transferToNewDataFolder(source, transferTarget);
}

// One transfer, phase by phase. A phase that meets a failure that would fail every file after it
// too (a full disk, the share's error) tells it once and sets stopped: the transfer ends there,
// and the new folder is not registered.
struct InitialSettingsScreen::TransferRun {
  InitialSettingsScreen& owner;
  store::ProgramState& s;
  const std::string& source;
  const std::string& target;
  Tally tally;
  bool stopped = false;

  TransferRun(InitialSettingsScreen& owner, const std::string& source, const std::string& target)
      : owner(owner), s(owner.state()), source(source), target(target) {}

  void notice(std::string_view t) { owner.ask(t, screen::Buttons::OK, store::title::confirm); }
  bool yes(std::string_view t) {
    return owner.ask(t, screen::Buttons::YesNo, store::title::confirm) == screen::vbYes;
  }

  // Both folders checked, then the user's Yes to the whole transfer.
  bool checkFoldersAndAsk() {
    std::string problem = owner.folderProblem(target);
    if (problem.empty() && !platform::folderExists(source))
      problem = store::msg::lines({text::transferSourceMissing, source, text::folderCheckTail});
    // Copying a file onto itself would empty it.
    if (problem.empty() && sameFolder(source, target))
      problem = store::msg::lines({text::transferSameFolder, target, text::folderCheckTail});
    if (!problem.empty()) {
      notice(problem);
      return false;
    }
    if (sameFolder(source, s.dataFolder)) store::loadAllItemLists(owner.context());
    const std::string question = joinLines(text::transferQ1Head) + '\r' + source + '\r' +
                                 std::string(text::transferQ1To) + '\r' + target + "\r\r" +
                                 std::string(text::transferQ1Tail);
    if (!yes(question)) {
      s.modifiedFlag = 0;
      return false;
    }
    return true;
  }

  // The folders the files go into, made before any copy.
  void makeFolders() {
    for (std::string_view sub :
         {store::fileName::templateFolder, store::fileName::imageFolder, store::kReportFolder,
          store::kSpecWorkbookFolder, store::kInspectionSheetFolder}) {
      try {
        platform::makeFolder(target + std::string(sub) + (sub.ends_with('/') ? "" : "/"));
      } catch (const platform::FileError&) {
      }
    }
  }

  // One group of files, offered first with the names it would replace; the number copied.
  int copyGroup(const std::vector<TransferFile>& files) {
    std::vector<std::string> existing;
    for (const TransferFile& f : files)
      if (platform::fileExists(target + f.to)) existing.push_back(f.to);
    if (!existing.empty()) {
      std::string names;
      for (std::size_t i = 0; i < existing.size() && i < 20; ++i) names += '\r' + existing[i];
      if (existing.size() > 20)
        names += '\r' + std::string(text::transferMoreFiles) + std::to_string(existing.size() - 20) +
                 std::string(text::transferMoreFilesTail);
      if (!yes(std::string(text::transferExisting) + names + '\r' + std::string(text::transferOverwrite))) {
        tally.skipped += static_cast<int>(files.size());
        return 0;
      }
    }
    int copied = 0;
    for (const TransferFile& f : files) {
      s.files.closeAll();
      try {
        if (!platform::fileExists(source + f.from))
          throw platform::FileError(53, "missing " + f.from, source + f.from);
        if (f.recordLength > 0) {
          platform::RecordFile records;
          records.open(source + f.from, f.recordLength);
          records.whileAppendsWait([&] { platform::copyFile(source + f.from, target + f.to); });
        } else {
          platform::copyFile(source + f.from, target + f.to);
        }
        ++tally.copied;
        ++copied;
      } catch (const platform::FileError& e) {
        ++tally.failed;
        const std::optional<store::StepRefusal> refused = store::refusalOf(s, e);
        // A refused copy keeps the transfer's own text, which says what to check (the folder's rights).
        if (!refused || refused->kind == store::StepFailure::AccessRefused) {
          notice(store::msg::lines({f.to + std::string(text::transferFileFailed1), text::transferFileFailed2}));
          continue;
        }
        store::tellRefusal(owner.context(), text::transferStep, *refused);
        // A file gone or held open elsewhere fails alone; the others go on.
        if (refused->kind != store::StepFailure::FileMissing && refused->kind != store::StepFailure::FileInUse) {
          stopped = true;
          break;
        }
      }
    }
    return copied;
  }

  // Whether a phase stopped the transfer; if so, the screen is left showing the new folder.
  bool endedByStop() {
    if (!stopped) return false;
    owner.listFolderFiles();
    owner.chosenFolder = target;
    s.modifiedFlag = 0;
    return true;
  }

  // The item lists and the shared settings; the number copied.
  int copyListsAndSettings() {
    screen::BusyPointer busy(owner.app_.screens());
    std::vector<TransferFile> lists;
    for (const ListButton& b : owner.listButtons()) {
      const std::string name = store::itemListFileName(b.listNo);
      const std::vector<std::string> found = platform::listFolder(source, name);  // "mas002.dat" too
      if (!found.empty()) lists.push_back({found.front(), name});
    }
    if (platform::fileExists(source + std::string(store::fileName::sharedSettings)))
      lists.push_back(
          {std::string(store::fileName::sharedSettings), std::string(store::fileName::sharedSettings)});
    const int copied = copyGroup(lists);
    owner.listFolderFiles();
    return copied;
  }

  void copyLedger() {
    const std::string ledger(store::fileName::ledger);
    if (yes(text::transferLedgerQ)) copyGroup({{ledger, ledger, store::LedgerRecord::kLength}});
  }

  void copyHistory() {
    const std::string history(store::fileName::history);
    if (yes(joinLines(text::transferHistoryQ))) copyGroup({{history, history, store::HistoryRecord::kLength}});
  }

  void copyTemplates() {
    if (s.clientSettings.number(cl::templateFolderOnDataSide) != 0 || !yes(text::transferTemplatesQ)) return;
    const std::string folder = std::string(store::fileName::templateFolder) + "/";
    std::vector<TransferFile> templates;
    for (const std::string& name : {"設備出力台帳" + s.excelExt, "設備出力台帳" + s.excelMacroExt,
                                    "設備点検表00" + s.excelExt, "保全報告書00" + s.excelExt}) {
      // In .xls mode the workbook and its macro twin are one file: copied, counted and told once.
      const auto same = [&](const TransferFile& t) { return t.from == folder + name; };
      if (std::none_of(templates.begin(), templates.end(), same))
        templates.push_back({folder + name, folder + name});
    }
    copyGroup(templates);
  }

  void copyWorkbooks() {
    if (!yes(text::transferWorkbooksQ)) return;
    std::vector<TransferFile> workbooks;
    for (std::string_view sub :
         {store::kReportFolder, store::kSpecWorkbookFolder, store::kInspectionSheetFolder}) {
      const std::string folder = std::string(sub) + "/";
      for (const std::string& name : platform::listFolder(source + folder, "*"))
        workbooks.push_back({folder + name, folder + name});
    }
    copyGroup(workbooks);
  }

  // The default picture and those the ledger names.
  void copyPictures() {
    notice(text::transferPicturesNotice);
    const std::string ledgerPath = source + std::string(store::fileName::ledger);
    if (!platform::fileExists(ledgerPath) ||
        platform::fileSize(ledgerPath) < static_cast<std::int64_t>(store::LedgerRecord::kLength)) {
      notice(joinLines(text::transferNoLedger));
      return;
    }
    screen::BusyPointer busy(owner.app_.screens());
    const std::string folder(store::fileName::imageFolder);
    std::vector<TransferFile> pictures;
    std::vector<std::string> names{std::string(text::defaultPicture)};
    for (std::string& name : collectPictureNames(ledgerPath)) names.push_back(std::move(name));
    for (const std::string& name : names) {
      const std::string file = folder + name + ".jpg";
      if (platform::fileExists(source + file))
        pictures.push_back({file, file});
      else
        ++tally.skipped;
    }
    copyGroup(pictures);
  }

  // The summary, then the new folder offered as the data folder once it holds the lists and
  // settings.
  void tellSummaryAndRegister(int listsCopied) {
    notice(std::string(text::transferSummaryHead) + '\r' + std::string(text::transferSummaryCopied) +
           std::to_string(tally.copied) + std::string(text::transferSummarySkipped) +
           std::to_string(tally.skipped) + std::string(text::transferSummaryFailed) +
           std::to_string(tally.failed) + std::string(text::transferSummaryTail));
    if (listsCopied > 0 && yes(text::registerChangesQuestion)) {
      if (!sameFolder(target, s.clientSettings[cl::dataFolderPath]) && owner.readyToRegister(target))
        owner.registerChosenFolder(target);
      owner.writeClientChanges();
    }
  }
};

void InitialSettingsScreen::transferToNewDataFolder(const std::string& source, const std::string& target) {
  TransferRun run(*this, source, target);
  if (!run.checkFoldersAndAsk()) return;
  chosenFolder = target;
  run.makeFolders();
  const int listsCopied = run.copyListsAndSettings();
  if (run.endedByStop()) return;
  run.copyLedger();
  if (run.endedByStop()) return;
  listFolderFiles();
  run.copyHistory();
  if (run.endedByStop()) return;
  listFolderFiles();
  run.copyTemplates();
  if (run.endedByStop()) return;
  run.copyWorkbooks();
  if (run.endedByStop()) return;
  run.copyPictures();
  if (run.endedByStop()) return;
  run.tellSummaryAndRegister(listsCopied);
  chosenFolder = target;
  state().modifiedFlag = 0;
}

}  // namespace settings
