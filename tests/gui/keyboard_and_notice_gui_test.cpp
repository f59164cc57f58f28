// The keyboard a user reaches for and the feedback a user looks for: the arrow keys and Return in
// a pick list, Tab through the fields before the buttons, the pick list's box back after "追加",
// and a confirmation shown for a moment after each registration.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRect>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "calendar/calendar_results_screen.h"
#include "gui/window.h"
#include "gui_support.h"
#include "ledger/ledger_screen.h"
#include "platform/cp932.h"
#include "platform/files.h"
#include "program_windows.h"
#include "settings/initial_settings_screen.h"
#include "store/item_lists.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"
#include "store/text_routines.h"

namespace {

using guitest::Program;

// A first start (its data folder with every list), whose list 3 (the second location level) then
// holds these words.
Program& startedWithLocationWords(std::unique_ptr<Program>& p, const std::vector<std::string>& words) {
  p = std::make_unique<Program>(true);
  if (!p->program.start()) return *p;
  store::ProgramState& s = p->state();
  std::string text;
  for (const std::string& w : words) text += ",\"" + w + "\"\r\n";
  text += ",\"\"\r\n";
  platform::writeWholeFile(s.dataFolder + store::itemListFileName(3), platform::toCp932(text));
  s.sharedSettings[store::shared::itemListCount(3)] = std::to_string(words.size() + 1);
  s.sharedSettings[store::shared::calendarStartYearMonth] = "2020/04";
  store::writeSharedSettingsFile(s);
  return *p;
}

// The ledger screen with its pick list of list 3 opened by a click on that row.
QWidget* openedLedgerPickList(Program& p) {
  QWidget* top = p.openFromMenu("Command7", "Form1");
  if (!top) return nullptr;
  top->activateWindow();
  p.screens().dispatch([&] { p.screens().window<ledger::LedgerScreen>("Form1").f1grid2.click(2, 1); });
  QApplication::processEvents();
  return top;
}

TEST(KeyboardGui, ArrowsChooseALineOfTheLedgerPickListAndReturnTakesIt) {
  std::unique_ptr<Program> program;
  Program& p = startedWithLocationWords(program, {"A棟", "B棟", "C棟"});
  QWidget* top = openedLedgerPickList(p);
  ASSERT_NE(top, nullptr);
  auto& ledger = p.screens().window<ledger::LedgerScreen>("Form1");
  ASSERT_TRUE(ledger.Picture1.visible);
  auto* box = top->findChild<QLineEdit*>("Text2");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), box) << "the box has the focus, as the user types there";
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(box, key);
  QApplication::processEvents();
  auto* list = top->findChild<QListWidget*>("List1");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->currentRow(), 1);
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(ledger.Picture1.visible);
  EXPECT_EQ(p.state().ledgerRecord.field(2), "B棟");
  EXPECT_EQ(ledger.f1grid2.textMatrix(2, 1), "B棟");

  // Typed after the arrows, the box's text is what Return takes.
  p.screens().dispatch([&] { ledger.f1grid2.click(2, 1); });
  QApplication::processEvents();
  box = top->findChild<QLineEdit*>("Text2");
  QTest::keyClick(box, Qt::Key_Down);
  box->selectAll();
  guitest::typeText(box, "D棟");
  QTest::keyClick(box, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_EQ(p.state().ledgerRecord.field(2), "D棟");
}

// The calendar's work-item list has no box to type in: the list itself takes the arrows and
// Return, as the calendar results' list does.
TEST(KeyboardGui, TheLedgerCalendarsWorkItemListTakesArrowsAndReturn) {
  std::unique_ptr<Program> program;
  Program& p = startedWithLocationWords(program, {"A棟"});
  QWidget* top = p.openFromMenu("Command7", "Form1");
  ASSERT_NE(top, nullptr);
  top->activateWindow();
  auto& ledger = p.screens().window<ledger::LedgerScreen>("Form1");
  p.screens().dispatch([&] { ledger.f1Grid1.click(1, 2); });
  QApplication::processEvents();
  ASSERT_TRUE(ledger.Picture1.visible);
  auto* list = top->findChild<QListWidget*>("List1");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(QApplication::focusWidget(), list);
  ASSERT_GE(list->count(), 2);
  QWidget* keys = QApplication::focusWidget();
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}) QTest::keyClick(keys, key);
  QApplication::processEvents();
  ASSERT_GE(list->currentRow(), 1);
  const auto wordAt = [&](int line) {
    return store::cutAtNulAndTrim(p.state().listText(16, static_cast<int>(ledger.List1.itemData(line))));
  };
  // Down past the jobs a calendar does not take (breakdowns, short stops) to one it does.
  while ((wordAt(list->currentRow()) == "故障修理" || wordAt(list->currentRow()) == "ちょこ停") &&
         list->currentRow() + 1 < list->count()) {
    QTest::keyClick(keys, Qt::Key_Down);
    QApplication::processEvents();
  }
  const std::string word = wordAt(list->currentRow());
  QTest::keyClick(keys, Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(ledger.Picture1.visible);
  EXPECT_EQ(store::cutAtNulAndTrim(p.state().ledgerRecord.calendarWorkItem(1)), word);
}

TEST(KeyboardGui, AfterAddingAWordThePickListsBoxIsBackWithTheFocus) {
  std::unique_ptr<Program> program;
  Program& p = startedWithLocationWords(program, {"A棟"});
  QWidget* top = openedLedgerPickList(p);
  ASSERT_NE(top, nullptr);
  auto* box = top->findChild<QLineEdit*>("Text2");
  ASSERT_NE(box, nullptr);
  guitest::typeText(box, "B棟");
  p.messages.expect(std::string(store::title::confirm),
                    "項目リストに B棟 "
                    "を追加しますか？\r※リスト最下部に追加され\r　登録確認は入力枠再クリックで確認できます。",
                    screen::vbYes);
  QTest::mouseClick(top->findChild<QPushButton*>("Command53"), Qt::LeftButton);
  QApplication::processEvents();
  auto& ledger = p.screens().window<ledger::LedgerScreen>("Form1");
  EXPECT_TRUE(ledger.Picture1.visible);
  EXPECT_EQ(p.state().listText(3, 2), "B棟");
  ASSERT_TRUE(box->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), box);
}

// A field Tab stopped at, where it lies in the window, and the panel it lies in, if any (the
// outermost), where that lies.
struct TabStop {
  std::string name;
  QRect at;
  QWidget* panel = nullptr;
  QRect panelAt;
};

// Tab by Tab from the window's first field until a button has the focus.
std::vector<TabStop> tabThroughFields(QWidget* top) {
  top->activateWindow();
  QApplication::processEvents();
  QWidget* first = top->nextInFocusChain();
  while (first != top && !(first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
    first = first->nextInFocusChain();
  std::vector<TabStop> stops;
  if (first == top) return stops;
  first->setFocus(Qt::TabFocusReason);
  for (int i = 0; i < 80; ++i) {
    QWidget* now = QApplication::focusWidget();
    if (!now || qobject_cast<QAbstractButton*>(now)) break;
    // A grid's focus is on its viewport.
    QWidget* field = now->objectName().isEmpty() ? now->parentWidget() : now;
    TabStop stop;
    stop.name = field->objectName().toStdString();
    stop.at = QRect(field->mapTo(top, QPoint(0, 0)), field->size());
    for (QWidget* p = field->parentWidget(); p && p != top; p = p->parentWidget()) stop.panel = p;
    if (stop.panel) stop.panelAt = QRect(stop.panel->mapTo(top, QPoint(0, 0)), stop.panel->size());
    stops.push_back(stop);
    QTest::keyClick(now, Qt::Key_Tab);
    QApplication::processEvents();
  }
  return stops;
}

std::vector<std::string> namesOf(const std::vector<TabStop>& stops) {
  std::vector<std::string> names;
  for (const TabStop& s : stops) names.push_back(s.name);
  return names;
}

// What is read as one: a field on the window, or a panel with its fields.
struct ReadUnit {
  QRect at;
  std::vector<std::size_t> stops;
};

// Reading order of the units as they stand: they part into bands where no unit's height crosses
// from one band to the next, read from the top; a band parts into columns alike, read from the
// left; a column into bands again. Units that part neither way are read by their tops. A panel's
// fields are read together, in the same way, when the panel's turn comes.
void readInOrder(const std::vector<TabStop>& stops, std::vector<ReadUnit> units, bool bands, bool turned,
                 std::vector<std::size_t>& out) {
  const auto span = [&](const ReadUnit& u) {
    return bands ? std::pair(u.at.top(), u.at.bottom()) : std::pair(u.at.left(), u.at.right());
  };
  const auto readWhole = [&](const ReadUnit& u) {
    if (u.stops.size() == 1) {
      out.push_back(u.stops[0]);
      return;
    }
    std::vector<ReadUnit> inside;
    for (std::size_t i : u.stops) inside.push_back({stops[i].at, {i}});
    readInOrder(stops, inside, true, false, out);
  };
  std::stable_sort(units.begin(), units.end(),
                   [&](const ReadUnit& a, const ReadUnit& b) { return span(a).first < span(b).first; });
  std::vector<std::vector<ReadUnit>> parts;
  int end = -1;
  for (const ReadUnit& u : units) {
    if (parts.empty() || span(u).first > end) parts.emplace_back();
    end = std::max(end, span(u).second);
    parts.back().push_back(u);
  }
  if (parts.size() > 1) {
    for (const auto& part : parts) readInOrder(stops, part, !bands, false, out);
  } else if (!turned) {
    readInOrder(stops, units, !bands, true, out);
  } else {
    std::stable_sort(units.begin(), units.end(), [&](const ReadUnit& a, const ReadUnit& b) {
      return std::pair(a.at.top(), a.at.left()) < std::pair(b.at.top(), b.at.left());
    });
    for (const ReadUnit& u : units) readWhole(u);
  }
}

void expectReadingOrder(const std::vector<TabStop>& stops) {
  std::vector<std::size_t> visited(stops.size());
  std::vector<ReadUnit> units;
  std::map<QWidget*, std::size_t> unitOfPanel;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    visited[i] = i;
    const TabStop& s = stops[i];
    if (!s.panel) {
      units.push_back({s.at, {i}});
      continue;
    }
    auto [it, added] = unitOfPanel.try_emplace(s.panel, units.size());
    if (added) units.push_back({s.panelAt, {}});
    units[it->second].stops.push_back(i);
  }
  std::vector<std::size_t> reading;
  readInOrder(stops, units, true, false, reading);
  std::string order, expected;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const TabStop& s = stops[i];
    order += s.name + "(" + std::to_string(s.at.x()) + "," + std::to_string(s.at.y()) + "-" +
             std::to_string(s.at.bottom()) + ") ";
    expected += stops[reading[i]].name + " ";
  }
  EXPECT_EQ(reading, visited) << "Tab: " << order << "\nreading order: " << expected;
}

// Tab visits the shown fields in reading order, before any button: fields whose heights overlap
// stand in one band, read from left to right, and the bands from top to bottom, however far their
// tops lie apart; a column within a band is read from its top, so a tall grid beside it does not
// send a combo at the column's head after the fields below it.
TEST(KeyboardGui, TabGoesThroughTheFieldsInReadingOrderBeforeAnyButton) {
  struct Case {
    const char* menuButton;
    const char* window;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {"Command1",
       "form5",
       {"sf5grid6", "MSFlexGrid3", "SF5grid1", "SF5Grid2", "sf5grid4", "MSFlexGrid1", "MSFlexGrid2",
        "SF5Grid3", "Combo7", "sf5Grid7", "sf5grid5", "sf5grid8"}},
      {"Command7", "Form1", {"f1Grid3", "f1grid2", "f1grid4", "f1grid5", "Combo6", "f1Grid1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = p.openFromMenu(c.menuButton, c.window);
    ASSERT_NE(top, nullptr);
    const std::vector<TabStop> stops = tabThroughFields(top);
    expectReadingOrder(stops);
    EXPECT_EQ(namesOf(stops), c.order);
  }
}

// A registration that succeeded says so on its window for a moment, without a box.
TEST(NoticeGui, ARegistrationShowsItsConfirmationForAMoment) {
  struct Case {
    const char* name;
    bool firstStart;
    const char* window;
    std::function<QWidget*(Program&)> registerOne;
  };
  const Case cases[] = {
      {"settings list", true, "form2",
       [](Program& p) -> QWidget* {
         if (!p.program.start()) return nullptr;
         QWidget* top = p.openFromMenu("Command2", "form2");
         if (!top) return nullptr;
         QTest::mouseClick(top->findChild<QPushButton*>("Command22"), Qt::LeftButton);
         QApplication::processEvents();
         guitest::typeText(top->findChild<QLineEdit*>("Text1"), "異音");
         QTest::keyClick(top->findChild<QLineEdit*>("Text1"), Qt::Key_Return);
         QTest::mouseClick(top->findChild<QPushButton*>("Command3"), Qt::LeftButton);
         return top;
       }},
      {"calendar results", false, "Form3",
       [](Program& p) -> QWidget* {
         QWidget* top = guitest::open(p, guitest::openings().at(4));
         if (!top) return nullptr;
         QTest::mouseClick(top->findChild<QPushButton*>("Command10"), Qt::LeftButton);
         return top;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Program p(c.firstStart);
    QWidget* top = c.registerOne(p);
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    auto* notice = top->findChild<QLabel*>("orvaNotice");
    ASSERT_NE(notice, nullptr) << "no confirmation shown";
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QString::fromUtf8(store::notice::registered.data()));
    EXPECT_TRUE(top->rect().contains(notice->geometry()));
    guitest::drawToPng(top, std::string("notice_") + c.window + ".png");
    // It goes by itself; how late a loaded machine lets its timer run is not what is tested.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !notice->isVisible(); }, gui::kNoticeMilliseconds + 30'000));
    EXPECT_NE(p.widget(c.window), nullptr);
  }
}

}  // namespace
