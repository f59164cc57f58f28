// Two labels that act as small buttons: "保全履歴" rebuilds the simple-history cache on request
// (the remedy when the history lists show wrong contents), and the pick list's caption explains
// the item list it shows.
#include <optional>
#include <string>

#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "platform/datetime.h"
#include "platform/numbers.h"
#include "store/file_errors.h"
#include "store/messages.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/simple_history_cache.h"

namespace history {

namespace cl = store::client;

void HistoryEntryScreen::Label1_Click() {
  store::ProgramState& s = state();
  const store::Context cx = context();
  if (store::ask(cx, text::cacheRebuildQuestion, screen::Buttons::YesNo, store::title::confirm) != screen::vbYes)
    return;
  const platform::DateTime started = app_.clock().now();
  // Under the step's lock, so that another PC's hold, a read-only folder, a hold lost at the
  // write, a full disk, a read error or a file gone is told as that, not as a folder or a history
  // file to check.
  bool rebuilt = false;
  std::optional<store::StepRefusal> refused, met;
  if (!store::tellingOtherPcsHold(cx, store::msg::cacheRebuildStep, [&] {
        const auto lock = store::lockSharedFilesForStep(s);
        rebuilt = store::rebuildSimpleHistoryCache(cx, false, nullptr, &met);
        // A write that failed after the hold was lost is the lost hold's, not the disk's.
        if (!rebuilt && lock) refused = store::holdLostMeanwhile(s);
      }))
    return;
  if (!refused && !rebuilt) refused = met;
  if (refused) {
    store::tellRefusal(cx, store::msg::cacheRebuildStep, *refused);
    return;
  }
  if (s.clientSettings.isOn(cl::elapsedTimeDisplay)) {
    const long long seconds = platform::diffSeconds(started, app_.clock().now());
    Label58.caption = platform::numberText(static_cast<double>(seconds)) + "s";
  }
  if (!rebuilt) {
    store::ask(cx,
               std::string(text::cacheNotMadeHead) + s.dataFolder + std::string(text::cacheNotMadeTail),
               screen::Buttons::OK, store::title::confirm);
    return;
  }
  store::ask(cx, text::cacheMade, screen::Buttons::OK, store::title::confirm);
}

void HistoryEntryScreen::Label2_Click() {
  std::string_view hint;
  switch (state().currentListNo) {
    case 16:
      hint = " 作業項目ｷﾜｰﾄﾞ（文字）で点検カレンダーに実績●故障★その他作業◆を反映します。";
      break;
    case 17:
      hint = " 保全作業の確かさを表す指標です。　　　　";
      break;
    case 20:
      hint = " 設備が停止または異常が起こった最初の出来事事実を登録。　　　　";
      break;
    default:
      return;
  }
  store::ask(context(), hint, screen::Buttons::OK, store::title::historyCheck);
}

}  // namespace history
