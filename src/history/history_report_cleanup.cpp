// The clean-up panel: deletes, over every record, the report workbooks no larger than the size
// kept in the shared settings (the small files a report closed without saving leaves behind).
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_registration_texts.h"
#include "history/history_texts.h"
#include "platform/files.h"
#include "store/file_errors.h"
#include "store/messages.h"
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
  long long deleted = 0;
  app_.screens().setMousePointer(screen::MousePointer::Busy);
  try {
    // The walk reads each record's number into a buffer of its own: the page is left untouched.
    deleted = store::deleteSmallReportWorkbooks(
        s, s.files.at(store::slot::history),
        store::reportSizeLimitBytes(s.sharedSettings[sh::unneededReportMaxKb]));
  } catch (const platform::FileError& e) {
    app_.screens().setMousePointer(screen::MousePointer::Default);
    s.fileErrorContext = s.filePath;
    store::handleFileError(cx, e);
    return;
  }
  app_.screens().setMousePointer(screen::MousePointer::Default);
  Text8.backColor = colour::recommended;
  if (deleted >= 1)
    store::ask(cx, text::cleanUpDone(deleted), screen::Buttons::OK, store::title::confirm);
  else
    store::ask(cx, text::cleanUpNothing, screen::Buttons::OK, store::title::confirm);
}

void HistoryEntryScreen::Command73_Click() {
  Picture41.visible = false;
}

void HistoryEntryScreen::Command74_Click() {
  store::ask(context(), text::cleanUpExplanation(), screen::Buttons::OK, store::title::confirm);
}

}  // namespace history
