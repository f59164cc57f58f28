// Each window as drawn on a first start: no caption, heading or cell is clipped or wrapped, and
// no control lies over another unless it is a panel shown in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

#include "gui_support.h"
#include "layout_check.h"
#include "screen/messages.h"
#include "store/settings_entries.h"
#include "support/scripted_messages_check.h"

namespace {

struct WindowCase {
  const char* menuButton;  // nullptr: the menu itself; "": shown by code
  const char* window;
};

TEST(CaptionFitGui, EveryCaptionFitsAndNothingOverlapsOnEachWindow) {
  const WindowCase cases[] = {
      {nullptr, "ORVAmenu"}, {"Command1", "form5"}, {"Command7", "Form1"}, {"", store::window::outputInfo.data()}};
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.window);
    guitest::qtApplication();
    screen::ScriptedMessages messages;
    testsupport::ScriptedMessagesCheck check(messages);
    guitest::ProgramOnScreen program(messages);
    guitest::prepareSettings(program.folder.path(), program.folder.path() + "data/",
                             {{store::shared::calendarStartYearMonth, "2020/04"}});
    QWidget* top = nullptr;
    if (!c.menuButton) {
      top = program.start();
    } else if (!*c.menuButton) {  // shown by the window that explains an output
      ASSERT_NE(program.start(), nullptr);
      program.app.screens().dispatch([&] { program.app.screens().show(c.window); });
      top = program.frontEnd.windowWidget(c.window);
    } else {
      top = guitest::openFromMenu(program, c.menuButton, c.window);
    }
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    guitest::drawToPng(top, std::string("fit_") + c.window + ".png");
    const std::vector<std::string> faults =
        guitest::faultsWithEachPanel(program.app.screens(), top, *program.app.screens().loadedWindow(c.window));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << guitest::joined(faults);
  }
}

}  // namespace

namespace {

// The history list over three records: its dates, numbers and headings fit their columns.
class HistoryListCaptionGui : public guitest::ScriptedProgramTest {};

TEST_F(HistoryListCaptionGui, TheHistoryListShowsWholeDatesNumbersAndHeadings) {
  guitest::prepareSettings(program.folder.path(), data);
  {
    // Twenty dated records: two-digit numbers and whole dates in the list.
    namespace hf = store::historyField;
    platform::RecordFile f;
    f.open(data + std::string(store::fileName::history), store::HistoryRecord::kLength);
    for (int n = 1; n <= 20; ++n) {
      store::HistoryEntry e;
      e[hf::subject] = "コンベア異音の点検と調整 " + std::to_string(n);
      e[hf::machineNo] = "PRS-0001";
      e[hf::workItem] = "故障修理";
      e[hf::occurrenceDate] = "2026/12/" + std::string(n < 10 ? "0" : "") + std::to_string(n);
      e[hf::occurrenceTime] = "08:30";
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      f.write(f.count() + 1, r.bytes());
    }
  }
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  guitest::openHistoryList(program);
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  guitest::drawToPng(top, "fit_Form8.png");
  const std::vector<std::string> faults =
      guitest::faultsWithEachPanel(program.app.screens(), top, *program.app.screens().loadedWindow("Form8"));
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << guitest::joined(faults);
}

}  // namespace
