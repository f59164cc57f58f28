// "保全履歴逆引き設備台帳": the ledger made anew from the equipment part of the history, after a
// warning. The old ledger stays whole until the new one is complete.
#include <optional>
#include <string>

#include "import/import_screen.h"
#include "import/import_texts.h"
#include "import/record_walks.h"
#include "platform/file_lock.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/ledger_index.h"
#include "store/messages.h"

namespace import {

namespace {
constexpr screen::Color kRebuilt = 0x0000FF;
}  // namespace

void ImportScreen::Command47_Click() {
  setubidaizen();
}

// Asks first, and leaves without touching anything unless the answer is yes. The rebuild itself
// reports through its result, the count and the backup name; the messages are held back until it
// has ended.
void ImportScreen::setubidaizen() {
  const store::Context cx = context();
  if (store::ask(cx, text::rebuildWarning(), screen::Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return;
  Label17.visible = true;
  long long built = 0;
  std::string backup;
  // Remains Failed if the call below is left by an exception.
  RebuildResult result = RebuildResult::Failed;
  std::optional<store::StepRefusal> refused;
  {
    // Lives in a block of its own, so that the busy pointer is gone before a message waits for the
    // user.
    screen::BusyPointer busy(app_.screens());
    try {
      result = rebuildLedgerFromHistory(cx, built, backup);
    } catch (const platform::FileError& e) {
      // A file error that refusalOf does not recognise is passed on to the caller instead of being
      // reported here.
      refused = store::refusalOf(state(), e);
      if (!refused) throw;
    }
  }
  Label17.caption = platform::numberText(static_cast<double>(state().historyCount));
  Label17.visible = false;
  // Tested before the result, which still says Failed after a refusal and would bring up the
  // general message instead of the specific one.
  if (refused) {
    store::tellRefusal(cx, text::rebuildStep, *refused);
    return;
  }
  switch (result) {
    case RebuildResult::Unreadable:
      return;  // the history's opening has told the user
    case RebuildResult::NoHistory:
      store::ask(cx, text::noHistoryData, screen::Buttons::OK, store::title::confirm);
      return;
    case RebuildResult::Failed:
      store::ask(cx, text::rebuildFailed(), screen::Buttons::OK, store::title::confirm);
      return;
    case RebuildResult::HistoryUnreadable:
      store::ask(cx, text::rebuildHistoryUnreadable(), screen::Buttons::OK, store::title::confirm);
      return;
    // The ledger stands in both cases; the second only adds a notice about the index after the
    // success message.
    case RebuildResult::Built:
    case RebuildResult::BuiltIndexNotSaved:
      break;
  }
  Label11.backColor = kRebuilt;
  store::ask(cx, text::rebuildDone(built, backup), screen::Buttons::OK, store::title::confirm);
  if (result == RebuildResult::BuiltIndexNotSaved) store::tellLedgerIndexNotStored(cx);
}

}  // namespace import
