// A working day by keys alone, on the real widgets: every stop of a list and its panels is reached
// by Tab and Shift+Tab and comes round, the list's filter is run by keys, a pick list takes the
// keys on its list and gives them back to the cell it was opened from, a window that closes gives
// them back to the control that opened it, the ledger screen starts at its machine number, the
// choices drawn as boxes take Space, Return in a date or time box decides, and Ctrl+Home and
// Ctrl+End page a list to its first and last row. Each case is driven by keys only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <string>
#include <vector>

#include "analysis/analysis_screen.h"
#include "calendar/schedule_screen.h"
#include "calendar/schedule_texts.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "lists/list_sort_texts.h"
#include "lists/list_texts.h"
#include "program_windows.h"
#include "screen/grid.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/settings_entries.h"
#include "store/settings_files.h"

namespace working_day {

using guitest::keysAt;
using guitest::Program;


// The window the keys are in.
QWidget* keysWindow() {
  return QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr;
}

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no widget has the keys";
  QTest::keyClick(w, key, mods);
  if (key == Qt::Key_Return) QTest::qWait(250);  // a button shows its press for a moment
  QApplication::processEvents();
}

void typeKeys(const char* text) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr);
  QTest::keyClicks(w, QString::fromLatin1(text));
  QApplication::processEvents();
}

// Tabs until the control has the keys; false when it is not reached within 60 stops.
bool tabTo(const std::string& control, Qt::Key key = Qt::Key_Tab) {
  for (int i = 0; i < 60 && keysAt() != control; ++i) {
    if (!QApplication::focusWidget()) return false;
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
  }
  return keysAt() == control;
}

// The stops Tab (or Shift+Tab) goes through from the control that has the keys, until it comes
// back there (itself first); what it reached when it does not within 40 stops.
std::vector<std::string> ring(Qt::Key key = Qt::Key_Tab) {
  std::vector<std::string> stops{keysAt()};
  for (int i = 0; i < 40; ++i) {
    QTest::keyClick(QApplication::focusWidget(), key);
    QApplication::processEvents();
    if (keysAt() == stops.front()) return stops;
    stops.push_back(keysAt());
  }
  stops.push_back("(no way back)");
  return stops;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
  return out;
}

QWidget* activated(QWidget* top) {
  if (top) top->activateWindow();
  QApplication::processEvents();
  return top;
}

// Presses a control reached by Tab with Return; the window it opens, activated, or null.
QWidget* openByKeys(Program& p, const char* button, const char* window) {
  if (!tabTo(button)) return nullptr;
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::qWait(250);
  QApplication::processEvents();
  return activated(p.widget(window));
}

QWidget* startedMenu(Program& p) {
  return activated(p.program.start());
}

QWidget* historyScreen(Program& p) {
  return startedMenu(p) ? openByKeys(p, "Command1", "form5") : nullptr;
}

QWidget* historyList(Program& p) {
  return historyScreen(p) ? openByKeys(p, "Command7", "Form8") : nullptr;
}

QWidget* ledgerScreen(Program& p) {
  return startedMenu(p) ? openByKeys(p, "Command7", "Form1") : nullptr;
}

QWidget* ledgerList(Program& p) {
  return ledgerScreen(p) ? openByKeys(p, "Command9", "Form8") : nullptr;
}

screen::Form& model(Program& p, const char* window) {
  return *p.screens().loadedWindow(window);
}

struct Ring {
  const char* what;
  QWidget* (*open)(Program&);  // the window with the grid given the keys
  const char* sortButton;      // opens the sort panel from the list's bar; "" for the list itself
  std::vector<std::string> stops;
};

// Once the keys leave the grid, Tab and Shift+Tab still reach it and every button, and come round;
// in a sort panel they stay in the panel and the arrows on a button leave the keys there.
TEST(WorkingDayKeysGui, TabGoesRoundAListAndItsSortPanelGridIncluded) {
  using namespace lists::text;
  const Ring cases[] = {
      {"history list", historyList, "",
       {"f8Grid1", "Command24", "Command1", "Command2", "Command3", "Command19", "Command5", "Command34", "Command8",
        "Command62", "Command6", "shrinkMark", "restoreMark"}},
      {"ledger list", ledgerList, "",
       {"f8Grid1", "Command24", "Command9", "Command10", "Command14", "Command20", "Command13", "Command33",
        "Command12", "Command11", "shrinkMark", "restoreMark"}},
      {"history sort panel", historyList, "Command8", {"f8Grid3", "Command29", "Command28", "Command27"}},
      {"ledger sort panel", ledgerList, "Command12", {"f8Grid2", "Command21", "Command22", "Command23"}},
  };
  for (const Ring& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.addRecords(12);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    if (*c.sortButton) {
      const bool history = std::string(c.sortButton) == "Command8";
      p.messages.expect("登録確認",
                        history ? upkeepWarning(historySortFirstLine, store::fileName::history)
                                : upkeepWarning(ledgerFirstLine, store::fileName::ledger),
                        screen::vbYes);
      ASSERT_TRUE(tabTo(c.sortButton));
      press(Qt::Key_Return);
    }
    ASSERT_EQ(keysAt(), c.stops.front()) << "the grid has the keys";
    EXPECT_EQ(joined(ring()), joined(c.stops)) << "Tab";
    std::vector<std::string> back(c.stops.rbegin(), c.stops.rend() - 1);
    back.insert(back.begin(), c.stops.front());
    EXPECT_EQ(joined(ring(Qt::Key_Backtab)), joined(back)) << "Shift+Tab";
    if (*c.sortButton) {
      ASSERT_TRUE(tabTo(c.stops[1]));
      press(Qt::Key_Down);
      EXPECT_EQ(keysAt(), c.stops[1]) << "Down on a button leaves the keys there";
      press(Qt::Key_Up);
      EXPECT_EQ(keysAt(), c.stops[1]);
    }
  }
}

// The filter panel is worked with the list: Tab reaches the list, the conditions and "絞込開始";
// Escape in the condition's editor closes the editor alone, the panel stays.
TEST(WorkingDayKeysGui, TheListsFilterIsRunByKeysAndEscapeInItsEditorClosesTheEditorAlone) {
  Program p;
  p.addRecords(12);
  QWidget* top = historyList(p);
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(tabTo("Command5"));
  press(Qt::Key_Return);
  QWidget* panel = top->findChild<QWidget*>("Picture18");
  ASSERT_TRUE(panel && panel->isVisible());
  const std::vector<std::string> stops = ring();
  for (const char* stop : {"f8Grid1", "MSFlexGrid1", "Command4", "Command51"})
    EXPECT_NE(std::find(stops.begin(), stops.end(), stop), stops.end()) << stop << " in " << joined(stops);

  ASSERT_TRUE(tabTo("MSFlexGrid1"));
  press(Qt::Key_Return);
  ASSERT_EQ(keysAt(), "Text1") << "the condition's editor";
  typeKeys("abc");
  press(Qt::Key_Escape);
  EXPECT_FALSE(top->findChild<QWidget*>("Text1")->isVisible()) << "the editor closed";
  EXPECT_TRUE(panel->isVisible()) << "the panel stays";
  EXPECT_EQ(keysAt(), "MSFlexGrid1");
  press(Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible()) << "a second Escape closes the panel";
}

// While the filter is set up, Return on a cell of the list takes it as a condition, as a click
// does, and the list stays: it opened the row's job or machine instead, the conditions lost. The
// filter run gives the keys to its hits.
TEST(WorkingDayKeysGui, ReturnOnAListCellWhileTheFilterIsSetUpTakesItAsACondition) {
  struct Case {
    const char* what;
    QWidget* (*open)(Program&);
    const char* filter;  // the bar's button that opens the conditions
    const char* start;   // "絞込開始"
    int col;
    const char* value;
  };
  const Case cases[] = {
      {"history list by subject", historyList, "Command5", "Command4", 2, "点検7"},
      {"ledger list by machine", ledgerList, "Command13", "Command15", 1, "M-07"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.addRecords(12);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(tabTo(c.filter));
    press(Qt::Key_Return);
    ASSERT_TRUE(top->findChild<QWidget*>("Picture18")->isVisible());
    ASSERT_TRUE(tabTo("f8Grid1"));
    auto& list = dynamic_cast<screen::Grid&>(*model(p, "Form8").findControl("f8Grid1"));
    auto& conditions = dynamic_cast<screen::Grid&>(*model(p, "Form8").findControl("MSFlexGrid1"));
    for (int i = 0; i < 20 && list.col() != c.col; ++i) press(list.col() < c.col ? Qt::Key_Right : Qt::Key_Left);
    for (int i = 0; i < 20 && list.textMatrix(list.row(), c.col) != c.value; ++i) press(Qt::Key_Down);
    ASSERT_EQ(list.textMatrix(list.row(), c.col), c.value);
    press(Qt::Key_Return);
    ASSERT_TRUE(p.widget("Form8") && p.widget("Form8")->isVisible()) << "the list stays";
    EXPECT_TRUE(top->findChild<QWidget*>("Picture18")->isVisible()) << "its conditions too";
    EXPECT_EQ(conditions.textMatrix(0, 2), c.value) << "the cell is the first condition";
    ASSERT_TRUE(tabTo(c.start));
    press(Qt::Key_Return);
    EXPECT_EQ(keysAt(), "f8Grid1") << "the keys on the hits, not on 絞込解除";
    EXPECT_EQ(list.textMatrix(list.fixedRows(), c.col), c.value) << "the job found";
    EXPECT_EQ(list.textMatrix(list.fixedRows() + 1, c.col), "") << "alone";
  }
}

// A pick list opens with the keys on its list; a pick by Return or a close by Escape gives them
// back to the work grid's cell it was opened from, at that row.
TEST(WorkingDayKeysGui, APickListTakesTheKeysOnItsListAndGivesThemBackToItsCell) {
  struct Step {
    const char* what;
    int row;
    bool pick;  // Return on the list's first line, else Escape
  };
  Program p(true);  // a first start, whose item lists hold their words
  QWidget* top = historyScreen(p);
  ASSERT_NE(top, nullptr);
  screen::Grid& work = p.history().SF5Grid3;
  ASSERT_TRUE(tabTo("SF5Grid3"));
  // The work item first: the other rows ask for one.
  for (const Step& c : {Step{"work item, Return", 1, true}, Step{"person in charge, Escape", 10, false},
                        Step{"phenomenon, Escape", 3, false}, Step{"person in charge, Return", 10, true}}) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 20 && work.row() != c.row; ++i) press(work.row() < c.row ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(work.row(), c.row);
    press(Qt::Key_Return);
    ASSERT_TRUE(top->findChild<QWidget*>("Picture1")->isVisible()) << "the pick list is open";
    EXPECT_EQ(keysAt(), "List1") << "on its list";
    if (c.pick) {
      press(Qt::Key_Down);
      press(Qt::Key_Return);
    } else {
      press(Qt::Key_Escape);
    }
    EXPECT_FALSE(top->findChild<QWidget*>("Picture1")->isVisible());
    EXPECT_EQ(keysAt(), "SF5Grid3") << "back on the cell it came from";
    EXPECT_EQ(work.row(), c.row) << "at its row";
  }
  EXPECT_FALSE(p.state().historyEntry[store::historyField::workItem].empty()) << "a work item was picked";
}

struct Return {
  const char* what;
  QWidget* (*open)(Program&);  // the window that opens the other, with the keys
  const char* opener;          // its button that opens the window
  const char* window;
  const char* close;           // the window's own close
};

// A window that closes gives the keys back to the control that opened it.
TEST(WorkingDayKeysGui, AWindowThatClosesGivesTheKeysBackToWhatOpenedIt) {
  const Return cases[] = {
      {"history screen from the menu", startedMenu, "Command1", "form5", "Command4"},
      {"schedule from the menu", startedMenu, "Command10", "Form4", "Command1"},
      {"history list from the history screen", historyScreen, "Command7", "Form8", "Command6"},
      {"analysis from the history screen", historyScreen, "Command30", "Form6", "Command50"},
      {"ledger list from the ledger screen", ledgerScreen, "Command9", "Form8", "Command11"},
  };
  for (const Return& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    QWidget* from = c.open(p);
    ASSERT_NE(from, nullptr);
    const std::string fromName = from->objectName().toStdString();
    ASSERT_NE(openByKeys(p, c.opener, c.window), nullptr);
    ASSERT_TRUE(tabTo(c.close));
    press(Qt::Key_Return);
    ASSERT_EQ(p.widget(c.window) && p.widget(c.window)->isVisible(), false) << "the window closed";
    QWidget* back = p.widget(fromName);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(keysWindow(), back);
    EXPECT_EQ(keysAt(), c.opener);
  }
}

// A window opened again from the menu starts where it started the first time, not on the end
// button that closed it: Return there closed it again at once.
TEST(WorkingDayKeysGui, AWindowOpenedAgainStartsWhereItStartedNotOnTheButtonThatClosedIt) {
  const Return cases[] = {
      {"history screen", startedMenu, "Command1", "form5", "Command4"},
      {"ledger screen", startedMenu, "Command7", "Form1", "Command4"},
      {"schedule", startedMenu, "Command10", "Form4", "Command1"},
  };
  for (const Return& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    ASSERT_NE(c.open(p), nullptr);
    ASSERT_NE(openByKeys(p, c.opener, c.window), nullptr);
    const std::string start = keysAt();
    ASSERT_NE(start, c.close);
    ASSERT_TRUE(tabTo(c.close));
    press(Qt::Key_Return);
    ASSERT_EQ(keysAt(), c.opener) << "back on the menu's button";
    press(Qt::Key_Return);
    QWidget* again = p.widget(c.window);
    ASSERT_TRUE(again && again->isVisible());
    EXPECT_EQ(keysWindow(), again);
    EXPECT_EQ(keysAt(), start);
  }
}

// The ledger screen opens with the keys on its machine number; a key typed does not go into the
// picture number.
TEST(WorkingDayKeysGui, TheLedgerScreenOpensOnItsMachineNumber) {
  Program p;
  QWidget* top = ledgerScreen(p);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(keysAt(), "f1Grid3");
  auto* picture = top->findChild<QComboBox*>("Combo6");
  ASSERT_NE(picture, nullptr);
  const QString shown = picture->currentText();
  typeKeys("7");
  EXPECT_EQ(picture->currentText(), shown);
}

// The choices drawn as boxes are Tab stops, and Space chooses.
TEST(WorkingDayKeysGui, TheChoicesDrawnAsBoxesAreReachedAndChosenByKeys) {
  {
    SCOPED_TRACE("schedule periods");
    Program p;
    ASSERT_NE(startedMenu(p), nullptr);
    QWidget* top = openByKeys(p, "Command10", "Form4");
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(tabTo("Command4"));
    press(Qt::Key_Return);
    ASSERT_TRUE(top->findChild<QWidget*>("Picture14")->isVisible());
    ASSERT_TRUE(tabTo("Label34"));
    press(Qt::Key_Space);
    auto& schedule = dynamic_cast<calendar::PlannedWorkScreen&>(model(p, "Form4"));
    EXPECT_EQ(p.state().sharedSettings[store::shared::schedulePeriod], "1") << "年間";
    EXPECT_EQ(schedule.Label34.backColor, calendar::colour::chosen);
    ASSERT_TRUE(tabTo("Label35", Qt::Key_Backtab));
    press(Qt::Key_Return);
    EXPECT_EQ(p.state().sharedSettings[store::shared::schedulePeriod], "2") << "5年間";
    EXPECT_TRUE(tabTo("levelMark")) << "the item-list switch";
  }
  {
    SCOPED_TRACE("analysis extractions");
    Program p;
    ASSERT_NE(historyScreen(p), nullptr);
    QWidget* top = openByKeys(p, "Command30", "Form6");
    ASSERT_NE(top, nullptr);
    auto& analysis = dynamic_cast<analysis::AnalysisScreen&>(model(p, "Form6"));
    for (const char* box : {"Label20", "Label21", "Label23", "Label24", "Label27", "Label28"}) {
      SCOPED_TRACE(box);
      ASSERT_TRUE(tabTo(box));
      press(Qt::Key_Space);
      EXPECT_EQ(dynamic_cast<screen::Label*>(analysis.findControl(box))->backColor, 0xC0C0FFu) << "chosen";
    }
  }
}

// The schedule of a year ("年間") over the whole ledger ("全体集計") output by keys; the column
// marks of a period longer than the default show with it.
QWidget* scheduleOutput(Program& p) {
  if (!startedMenu(p)) return nullptr;
  QWidget* top = openByKeys(p, "Command10", "Form4");
  for (const char* control : {"Command4", "Label34", "Command3", "Command9"}) {
    if (!top || !tabTo(control)) return nullptr;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(250);  // a button shows its press for a moment
    QApplication::processEvents();
  }
  return top;
}

// The marks drawn on picture buttons ("＜" and "＞" that narrow a column and give the widths
// back) are reached by Tab and pressed by Space, as a click on them: no key reached them.
TEST(WorkingDayKeysGui, TheMarksOnPictureButtonsAreReachedAndPressedByKeys) {
  struct Case {
    const char* what;
    QWidget* (*open)(Program&);
    const char* window;
    const char* grid;
    const char* narrow;  // the mark that narrows the current column
  };
  const Case cases[] = {
      {"history list", historyList, "Form8", "f8Grid1", "shrinkMark"},
      {"ledger screen", ledgerScreen, "Form1", "f1Grid1", "shrinkMark"},
      {"schedule output", scheduleOutput, "Form4", "f4Grid1", "narrowMark"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    ASSERT_NE(c.open(p), nullptr);
    const std::vector<std::string> stops = ring();
    for (const char* mark : {c.narrow, "restoreMark"})
      EXPECT_NE(std::find(stops.begin(), stops.end(), mark), stops.end()) << mark << " in " << joined(stops);
  }
  {
    SCOPED_TRACE("the list's column narrowed and given back");
    Program p;
    ASSERT_NE(historyList(p), nullptr);
    auto& list = dynamic_cast<screen::Grid&>(*model(p, "Form8").findControl("f8Grid1"));
    press(Qt::Key_Right);
    const int col = list.col(), width = list.colWidth(col);
    ASSERT_GT(width, 0);
    p.messages.expect(std::string(lists::text::shrinkHintTitle),
                      std::string(lists::text::shrinkHintHead) +
                          p.state().sharedSettings[store::shared::locationLevel1Caption] +
                          std::string(lists::text::shrinkHintTail),
                      screen::vbOK);
    ASSERT_TRUE(tabTo("shrinkMark"));
    press(Qt::Key_Space);
    EXPECT_EQ(list.colWidth(col), 0);
    ASSERT_TRUE(tabTo("restoreMark"));
    press(Qt::Key_Space);
    EXPECT_EQ(list.colWidth(col), width);
  }
  {
    // A click needs the heading row current, which no key reaches: by keys the mark narrows the
    // months up to the current cell's column, where it only showed its help.
    SCOPED_TRACE("the ledger calendar's months narrowed to the current column");
    Program p;
    ASSERT_NE(ledgerScreen(p), nullptr);
    auto& calendar = dynamic_cast<screen::Grid&>(*model(p, "Form1").findControl("f1Grid1"));
    ASSERT_TRUE(tabTo("f1Grid1"));
    const int firstMonth = 5, col = firstMonth + 2;
    for (int i = 0; i < 20 && calendar.col() != col; ++i)
      press(calendar.col() < col ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_EQ(calendar.col(), col);
    ASSERT_GT(calendar.row(), 0);
    const int next = calendar.colWidth(col + 1);
    ASSERT_TRUE(tabTo("shrinkMark"));
    press(Qt::Key_Space);
    for (int c = firstMonth; c <= col; ++c) EXPECT_EQ(calendar.colWidth(c), 0) << "month column " << c;
    EXPECT_EQ(calendar.colWidth(col + 1), next);
    ASSERT_TRUE(tabTo("restoreMark"));
    press(Qt::Key_Return);
    EXPECT_GT(calendar.colWidth(firstMonth), 0);
  }
}

// The settings screen of a first start, as the administrator, whose "初期設定" shows.
QWidget* settingsByKeys(Program& p) {
  if (!startedMenu(p)) return nullptr;
  p.state().clientSettings[store::client::adminRights] = "1";
  store::writeClientSettingsFile(p.state());
  return openByKeys(p, "Command2", "form2");
}

// The settings screen's squares and the labels a click acts on there, and the filter panel's two
// position squares, are reached by Tab and pressed by Space and Return, as a click on them: no key
// reached them. Each click is counted in place of what it does, which asks its own questions.
TEST(WorkingDayKeysGui, TheLabelsAClickActsOnAreReachedAndPressedByKeys) {
  struct Case {
    const char* opener;  // the settings button that shows the panel holding them
    std::vector<const char*> labels;
  };
  const Case cases[] = {
      {"Command39",
       {"Label35", "Label36", "Label74", "Label75", "Label43", "Label44", "Label27", "Label28", "Label46",
        "Label47", "Label40", "Label41", "Label83", "Label84", "Label12", "Label17", "Label33", "Label85",
        "Label58", "Label59", "Label65", "Label66", "Label22", "Label21", "Label18", "Label38"}},
      {"Command12", {"Label77"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    Program p(true);
    ASSERT_NE(settingsByKeys(p), nullptr);
    ASSERT_TRUE(tabTo(c.opener));
    press(Qt::Key_Return);
    screen::Form& settings = model(p, "form2");
    for (const char* label : c.labels) {
      SCOPED_TRACE(label);
      int clicks = 0;
      settings.findControl(label)->onClick = [&clicks] { ++clicks; };
      ASSERT_TRUE(tabTo(label));
      press(Qt::Key_Space);
      press(Qt::Key_Return);
      EXPECT_EQ(clicks, 2);
    }
  }
  {
    SCOPED_TRACE("the filter panel moved down and up");
    Program p;
    QWidget* top = historyList(p);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(tabTo("Command5"));
    press(Qt::Key_Return);
    const screen::Control& panel = *model(p, "Form8").findControl("Picture18");
    const int upper = panel.top;
    ASSERT_TRUE(tabTo("Picture23"));
    press(Qt::Key_Space);
    EXPECT_GT(panel.top, upper) << "the lower place";
    ASSERT_TRUE(tabTo("Picture19"));
    press(Qt::Key_Return);
    EXPECT_EQ(panel.top, upper);
  }
}

// The rings that gained those labels and squares, in the screen's order, from the control that
// opens the panel.
TEST(WorkingDayKeysGui, TabGoesRoundThePanelsWithTheLabelsAClickActsOn) {
  struct PanelRing {
    const char* what;
    const char* opener;
    std::vector<std::string> stops;  // from the first stop after the opener's press
  };
  const PanelRing cases[] = {
      {"settings initial panel",
       "Command39",
       {"Combo9",    "Label17",   "Label33",   "Label85", "Combo7",  "Combo8",  "Label58",   "Label59",
        "Label21",   "Label18",   "Drive2",    "Dir2",    "List1",   "Label38", "Command40", "Command60",
        "Command35", "Command34", "Command56", "Label22", "Label65", "Label66", "Label35",   "Label36",
        "Label43",   "Label44",   "Label74",   "Label75", "Label27", "Label28", "Label46",   "Label47",
        "Label40",   "Label41",   "Label83",   "Label84", "Label12"}},
      {"settings counts panel",
       "Command12",
       {"Combo10", "MS1Grid1", "MS2Grid2", "MS2Grid3", "Command43", "Command2", "Command6", "Label77"}},
      {"history list's filter panel",
       "Command5",
       {"MSFlexGrid1", "Picture19", "Picture23", "shrinkMark", "restoreMark", "f8Grid1",   "Command24",
        "Command32",   "Command48", "Command50", "Command55",  "Command51",   "Command41", "Command1",
        "Command2",    "Command3",  "Command19", "Command4",   "Command7",    "Command6"}},
  };
  for (const PanelRing& c : cases) {
    SCOPED_TRACE(c.what);
    const bool settings = std::string(c.opener) != "Command5";
    Program p(settings);
    ASSERT_NE(settings ? settingsByKeys(p) : historyList(p), nullptr);
    ASSERT_TRUE(tabTo(c.opener));
    press(Qt::Key_Return);
    EXPECT_EQ(joined(ring()), joined(c.stops)) << "Tab";
    std::vector<std::string> back(c.stops.rbegin(), c.stops.rend() - 1);
    back.insert(back.begin(), c.stops.front());
    EXPECT_EQ(joined(ring(Qt::Key_Backtab)), joined(back)) << "Shift+Tab";
  }
}

// Return in a box of the date or the time panel decides as its "決定" does.
TEST(WorkingDayKeysGui, ReturnInADateOrTimeBoxDecides) {
  struct Case {
    const char* what;
    int row;
    const char* panel;
    const char* typed;
    int field;
    const char* stored;
  };
  const Case cases[] = {
      {"occurrence date", 0, "Picture10", "2019", store::historyField::occurrenceDate, "2019/"},
      {"occurrence time", 1, "Picture9", "14", store::historyField::occurrenceTime, "14:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    QWidget* top = historyScreen(p);
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(tabTo("sf5grid4"));
    press(Qt::Key_Home);
    for (int i = 0; i < c.row; ++i) press(Qt::Key_Down);
    press(Qt::Key_Return);
    QWidget* panel = top->findChild<QWidget*>(c.panel);
    ASSERT_TRUE(panel && panel->isVisible());
    typeKeys(c.typed);
    press(Qt::Key_Return);
    EXPECT_FALSE(panel->isVisible()) << "decided";
    EXPECT_EQ(p.state().historyEntry[c.field].rfind(c.stored, 0), 0u) << p.state().historyEntry[c.field];
    EXPECT_EQ(keysAt(), "sf5grid4");
  }
}

// Ctrl+End and Ctrl+Home go to a list's last and first row, paging as "次項" and "前項" do.
TEST(WorkingDayKeysGui, CtrlEndAndCtrlHomePageAListToItsLastAndFirstRow) {
  struct Case {
    const char* what;
    QWidget* (*open)(Program&);
    int records;
    std::string last, first;  // the first column of the row reached
  };
  const Case cases[] = {
      {"history list over pages", historyList, 60, "60", "1"},
      {"history list of exactly two pages", historyList, 48, "48", "1"},
      {"ledger list over pages", ledgerList, 60, "M-60", "P-100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    p.addRecords(c.records);
    ASSERT_NE(c.open(p), nullptr);
    ASSERT_EQ(keysAt(), "f8Grid1");
    auto& grid = dynamic_cast<screen::Grid&>(*model(p, "Form8").findControl("f8Grid1"));
    const int col = std::string(c.what).starts_with("ledger") ? 1 : 0;
    const auto shown = [&] { return QString::fromStdString(grid.textMatrix(grid.row(), col)).trimmed(); };
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(shown().toStdString(), c.last);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.row(), grid.fixedRows());
    EXPECT_EQ(shown().toStdString(), c.first);
  }
}

}  // namespace working_day
