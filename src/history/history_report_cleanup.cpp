// The clean-up panel: deletes, over every record, the report workbooks no larger than the size
// kept in the shared settings (the small files a report closed without saving leaves behind).
#include <optional>
#include <string>
#include <vector>

#include "history/history_entry_screen.h"
#include "history/history_registration_texts.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/record_files.h"
#include "store/report_workbooks.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace history {

namespace sh = store::shared;

void HistoryEntryScreen::Text8_KeyPress(int& keyAscii) {
  if (keyAscii != 13) return;
  const std::string kilobytes = store::cutAtNulAndTrim(Text8.text());
  // Refused (told as not done): the size every PC uses stays this run's too, and the box keeps the
  // typed size for Enter again.
  if (!store::updateSharedSettings(
          context(), [&](store::SharedSettings& fresh) { fresh[sh::unneededReportMaxKb] = kilobytes; }))
    return;
  Text8.backColor = colour::unfinished;
}

void HistoryEntryScreen::Command72_Click() {
  const std::string kilobytes = store::cutAtNulAndTrim(state().sharedSettings[sh::unneededReportMaxKb]);
  if (store::ask(context(), text::cleanUpQuestion(kilobytes), screen::Buttons::YesNo,
                 store::title::confirm) == screen::vbYes)
    houkokushosakujyo();
}

void HistoryEntryScreen::houkokushosakujyo() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (!recountHistoryFile()) return;
  const long long limit = store::reportSizeLimitBytes(s.sharedSettings[sh::unneededReportMaxKb]);
  std::vector<std::string> small;
  app_.screens().setMousePointer(screen::MousePointer::Busy);
  try {
    // The walk reads each record's number into a buffer of its own: the page is left untouched.
    small = store::smallReportWorkbooks(s, s.files.at(store::slot::history), limit);
  } catch (const platform::FileError& e) {
    app_.screens().setMousePointer(screen::MousePointer::Default);
    s.fileErrorContext = s.filePath;
    store::handleFileError(cx, e);
    return;
  }
  // Deleted under the update lock, as the registrations rename and copy them. A workbook another
  // program holds open, or the share refuses, stays and is not counted; the first such failure
  // is told by the table, with what stays. A hold lost, or no hold, stops the deletes.
  long long deleted = 0;
  std::vector<std::string> left;
  std::optional<std::string> failure;  // the first, told once
  const auto keepFailure = [&](const platform::FileError& e) {
    if (!failure) failure = store::stepFailureText(s, text::cleanUpStep, e);
  };
  if (!small.empty()) {
    std::size_t next = 0;
    try {
      const auto lock = store::lockSharedFilesForStep(s);
      for (; next < small.size(); ++next) {
        const std::string& path = small[next];
        try {
          // Another PC may have saved its report into it since the walk.
          if (!platform::fileExists(path) || platform::fileSize(path) > limit) continue;
          platform::deleteFile(path);
          ++deleted;
        } catch (const platform::UpdateLockBusy&) {
          throw;  // a hold lost: nothing more goes
        } catch (const platform::FileError& e) {
          keepFailure(e);
          left.push_back(text::fileNameOf(path));
        }
      }
    } catch (const platform::FileError& e) {
      keepFailure(e);
      for (; next < small.size(); ++next)
        if (platform::fileExists(small[next])) left.push_back(text::fileNameOf(small[next]));
    }
  }
  app_.screens().setMousePointer(screen::MousePointer::Default);
  Text8.backColor = colour::recommended;
  if (failure) {
    store::ask(cx, text::cleanUpStopped(*failure, deleted, left), screen::Buttons::OK, store::title::notice);
  } else if (deleted >= 1) {
    store::ask(cx, text::cleanUpDone(deleted), screen::Buttons::OK, store::title::confirm);
  } else {
    store::ask(cx, text::cleanUpNothing, screen::Buttons::OK, store::title::confirm);
  }
}

void HistoryEntryScreen::Command73_Click() {
  Picture41.visible = false;
}

void HistoryEntryScreen::Command74_Click() {
  store::ask(context(), text::cleanUpExplanation(), screen::Buttons::OK, store::title::confirm);
}

}  // namespace history
