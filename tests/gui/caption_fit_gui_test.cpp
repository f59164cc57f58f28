// Each window as drawn on a first start: no caption, heading or cell is clipped or wrapped, and
// no control lies over another unless it is a panel shown in front.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "gui_support.h"
#include "layout_check.h"
#include "screen/messages.h"
#include "store/settings_entries.h"
#include "support/scripted_messages_check.h"

namespace {

std::string joined(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f;
  return out;
}

struct WindowCase {
  const char* menuButton;  // nullptr: the menu itself
  const char* window;
};

TEST(CaptionFitGui, EveryCaptionFitsAndNothingOverlapsOnEachWindow) {
  const WindowCase cases[] = {{nullptr, "ORVAmenu"}, {"Command1", "form5"}, {"Command7", "Form1"}};
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.window);
    guitest::qtApplication();
    screen::ScriptedMessages messages;
    testsupport::ScriptedMessagesCheck check(messages);
    guitest::ProgramOnScreen program(messages);
    guitest::prepareSettings(program.folder.path(), program.folder.path() + "data/",
                             {{store::shared::calendarStartYearMonth, "2020/04"}});
    QWidget* top = c.menuButton ? guitest::openFromMenu(program, c.menuButton, c.window) : program.start();
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    guitest::drawToPng(top, std::string("fit_") + c.window + ".png");
    const std::vector<std::string> faults = guitest::layoutFaults(top);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << joined(faults);
  }
}

}  // namespace
