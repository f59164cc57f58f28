// Where the keypad opens: for every window that opens it, as that window opens it, on the screens
// users have, it lies inside the screen and clear of the opener's shown buttons where the screen has
// room, else over as few of them as any place would.
#include "screen/placement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "calendar/calendar_results_screen.h"
#include "history/history_entry_screen.h"
#include "history/history_texts.h"
#include "keypad/keypad_window.h"
#include "ledger/ledger_screen.h"
#include "settings/initial_settings_screen.h"
#include "store/data_files.h"
#include "store/history_record.h"
#include "store/keypad_handover.h"
#include "store/ledger_record.h"
#include "store/messages.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "support/calendar_hand_over.h"
#include "support/program_fixture.h"

namespace keypad::testing {
namespace {

namespace hf = store::historyField;
namespace lf = store::ledgerField;
namespace sh = store::shared;

constexpr int kTwipsPerPixel = 15;

class KeypadPlacement : public testsupport::ProgramTest {
 protected:
  // One history record of a breakdown on machine M-1, whose ledger page plans row 1; the data
  // files of a set-up folder for the settings screen.
  void prepare() {
    writeShared({{sh::calendarStartYearMonth, "2020/04"}});
    addHistory({{hf::machineNo, "M-1"},
                {hf::subject, "油圧ユニット点検"},
                {hf::workItem, "故障修理"},
                {hf::occurrenceDate, "2020/11/05"},
                {hf::actualCost, "12000"}});
    store::LedgerRecord r;
    r.setField(lf::machineNo, "M-1");
    r.setField(lf::factoryName, "第一工場");
    r.setField(lf::processName, "プレス工程");
    r.setCalendarWorkItem(1, "定期点検");
    r.setCalendarBudget(1, "45000");
    r.setCalendarCycleMonths(1, "6");
    addLedgerRecord(r);
  }
  // A fresh program run on a screen of this size in pixels.
  void startOn(int widthPx, int heightPx) {
    start({{store::client::adminRights, "1"}});
    store::dataFolderFromSettings(state());
    store::createMissingDataFiles(app->context());
    app->screens().setScreenSize(widthPx * kTwipsPerPixel, heightPx * kTwipsPerPixel);
  }
  history::HistoryEntryScreen& history() {
    return openWindow<history::HistoryEntryScreen>(store::window::historyEntry, [](store::ProgramState& s) {
      s.callerMode = 81;
      s.requestedRecordNo = 1;
    });
  }
  ledger::LedgerScreen& ledger() {
    return openWindow<ledger::LedgerScreen>(store::window::ledger, [&](store::ProgramState& s) {
      store::loadSharedSettingsWithRetry(app->context());
      s.callerMode = 21;
      s.requestedRecordNo = 1;
    });
  }
  settings::InitialSettingsScreen& settings() {
    return openWindow<settings::InitialSettingsScreen>(store::window::initialSettings,
                                                       [](store::ProgramState&) {});
  }
  // Over the history screen, as its calendar reflection shows it for the record on its page.
  calendar::CalendarResultsScreen& calendarResults() {
    history();
    return openWindow<calendar::CalendarResultsScreen>(
        store::window::calendarResults,
        [](store::ProgramState& s) { testsupport::handOverCalendarReflection(s, "油圧ユニット点検"); });
  }
  KeypadWindow* keypad() {
    return dynamic_cast<KeypadWindow*>(app->screens().loadedWindow(store::window::keypad));
  }
};

// The opener's shown command buttons where they lie on the screen.
std::vector<screen::Rect> shownButtons(const screen::Form& f) {
  std::vector<screen::Rect> buttons;
  for (const screen::Control* c : f.controls())
    if (c->kind() == screen::ControlKind::CommandButton && c->isShown())
      buttons.push_back({f.left + c->windowLeft(), f.top + c->windowTop(), c->width, c->height});
  return buttons;
}

int covered(const screen::Rect& r, const std::vector<screen::Rect>& buttons) {
  return static_cast<int>(
      std::count_if(buttons.begin(), buttons.end(), [&](const auto& b) { return r.intersects(b); }));
}

// The fewest buttons a window of this size covers anywhere on the screen, tried every 4 pixels.
int fewestAnywhere(int width, int height, const screen::Rect& screen,
                   const std::vector<screen::Rect>& buttons) {
  int fewest = static_cast<int>(buttons.size());
  constexpr int kStep = 4 * kTwipsPerPixel;
  for (int x = 0; x + width <= screen.width; x += kStep)
    for (int y = 0; y + height <= screen.height; y += kStep)
      fewest = std::min(fewest, covered({x, y, width, height}, buttons));
  return fewest;
}

struct Opening {
  const char* what;
  int code;
  std::string_view opener;
  std::function<void()> open;  // what the user does, up to the keypad
};

TEST_F(KeypadPlacement, TheKeypadOpensClearOfItsOpenersButtonsWhereTheScreenHasRoom) {
  const Opening openings[] = {
      {"history: mouse keypad button", 51, store::window::historyEntry,
       [this] { history().Command17.click(); }},
      {"history: loss per hour", 52, store::window::historyEntry,
       [this] { history().SF5Grid2.click(14, 1); }},
      {"history: serial number", 520, store::window::historyEntry,
       [this] { history().SF5Grid2.click(9, 1); }},
      {"history: model", 521, store::window::historyEntry, [this] { history().SF5Grid2.click(8, 1); }},
      {"history: actual cost", 53, store::window::historyEntry, [this] { history().SF5Grid3.click(14, 1); }},
      {"history: loss amount", 22, store::window::historyEntry,
       [this] { history().MSFlexGrid2.click(1, 1); }},
      {"history: labour rate", 60, store::window::historyEntry, [this] { history().sf5Grid7.click(1, 1); }},
      {"history: labour cost", 61, store::window::historyEntry,
       [this] {
         auto& f = history();
         messages.expect(std::string(store::title::confirm),
                         std::string(history::text::changeLabourCostQuestion), screen::vbYes);
         f.sf5Grid7.click(3, 1);
       }},
      {"ledger: machine number", 14, store::window::ledger, [this] { ledger().f1Grid3.click(0, 0); }},
      {"ledger: typed item", 17, store::window::ledger, [this] { ledger().f1grid2.click(13, 1); }},
      {"ledger: serial number", 13, store::window::ledger, [this] { ledger().f1grid2.click(14, 1); }},
      {"ledger: loss rate", 18, store::window::ledger, [this] { ledger().f1grid4.click(0, 1); }},
      {"ledger: calendar budget", 101, store::window::ledger, [this] { ledger().f1Grid1.click(1, 3); }},
      {"ledger: search box keypad", 19, store::window::ledger,
       [this] {
         auto& f = ledger();
         f.Command10.click();
         f.Command31.click();
       }},
      {"settings: list code", 20, store::window::initialSettings,
       [this] {
         auto& w = settings();
         w.listButton(2).click();
         w.sf1Grid.click(1, 1);
       }},
      {"settings: labour rate", 302, store::window::initialSettings,
       [this] {
         auto& w = settings();
         w.Command39.click();
         w.Label85.click();
       }},
      {"calendar results: budget", 301, store::window::calendarResults,
       [this] { calendarResults().f3Grid1.click(1, 3); }},
  };
  // The screen, and the frame the front end tells: none without a window manager, a title bar and
  // borders with one.
  struct Screen {
    int width, height;
    bool roomy;  // room beside every opener's buttons
    screen::FrameMargins frame;
  };
  constexpr screen::FrameMargins kManaged{4 * kTwipsPerPixel, 24 * kTwipsPerPixel, 4 * kTwipsPerPixel,
                                          4 * kTwipsPerPixel};
  const Screen screens[] = {{1600, 1000, true, {}},
                            {1600, 1000, true, kManaged},
                            {1366, 768, false, {}},
                            {1366, 768, false, kManaged}};
  prepare();
  for (const Screen& size : screens) {
    for (const Opening& o : openings) {
      SCOPED_TRACE(std::string(o.what) + " on " + std::to_string(size.width) + "x" +
                   std::to_string(size.height) + (size.frame.top ? " with a frame" : ""));
      startOn(size.width, size.height);
      app->screens().setWindowFrame(size.frame);
      o.open();
      KeypadWindow* k = keypad();
      ASSERT_NE(k, nullptr);
      ASSERT_EQ(k->openedFor().code, o.code);
      ASSERT_EQ(k->openedFor().opener, o.opener);
      const screen::Form* opener = app->screens().loadedWindow(o.opener);
      ASSERT_NE(opener, nullptr);
      const screen::Rect screen{0, 0, app->screens().screenWidth(), app->screens().screenHeight()};
      // The keypad as shown: its client area with the frame around it.
      const screen::FrameMargins& m = size.frame;
      const screen::Rect place{k->left - m.left, k->top - m.top, k->width + m.left + m.right,
                               k->height + m.top + m.bottom};
      EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right() <= screen.width &&
                  place.bottom() <= screen.height)
          << "outside the screen at " << place.left << "," << place.top;
      const std::vector<screen::Rect> buttons = shownButtons(*opener);
      const int over = covered(place, buttons);
      EXPECT_LE(over, fewestAnywhere(place.width, place.height, screen, buttons))
          << "at " << place.left << "," << place.top;
      if (size.roomy) {
        EXPECT_EQ(over, 0) << "at " << place.left << "," << place.top;
      }
    }
  }
}

}  // namespace
}  // namespace keypad::testing
