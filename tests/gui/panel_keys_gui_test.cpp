// Every panel worked by keys alone, on the real widgets: a panel that opens takes the focus on its
// first field (a box, a drop-down list, else its grid, else its first choice), Tab walks its own
// controls, Escape closes it and the focus goes back to what opened it; a grid with the focus moves
// its current row by the arrows and the page keys without a click and shows it, and Return on a
// row does what the panel's "決定" does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "gui/front_end.h"
#include "gui/grid_view.h"
#include "gui_support.h"
#include "history/history_entry_screen.h"
#include "lists/list_sort_texts.h"
#include "mail/search_window.h"
#include "store/settings_entries.h"
#include "program_windows.h"
#include "screen/grid.h"
#include "store/history_record.h"
#include "store/ledger_record.h"

namespace {

using guitest::keysAt;
using guitest::Program;


void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no widget has the keys";
  QTest::keyClick(w, key, mods);
  // Return presses a button as a click shown for a moment.
  if (key == Qt::Key_Return) QTest::qWait(250);
  QApplication::processEvents();
}

void pressKeys(const QString& text) {
  QWidget* w = QApplication::focusWidget();
  ASSERT_NE(w, nullptr) << "no widget has the keys";
  QTest::keyClicks(w, text);
  QApplication::processEvents();
}

QWidget* historyScreen(Program& p) {
  QWidget* top = p.openFromMenu("Command1", "form5");
  if (top) top->activateWindow();
  QApplication::processEvents();
  return top;
}

QWidget* historyList(Program& p) {
  if (!historyScreen(p)) return nullptr;
  guitest::openHistoryList(p.program);
  QWidget* top = p.widget("Form8");
  if (top) top->activateWindow();
  QApplication::processEvents();
  return top;
}

QWidget* ledgerList(Program& p) {
  QWidget* ledger = p.openFromMenu("Command7", "Form1");
  if (!ledger || !guitest::clickButton(ledger, "Command9")) return nullptr;
  QWidget* top = p.widget("Form8");
  if (top) top->activateWindow();
  QApplication::processEvents();
  return top;
}

QWidget* equipmentList(Program& p) {
  if (!historyScreen(p)) return nullptr;
  p.screens().dispatch([&] { p.history().Command79_Click(); });
  QApplication::processEvents();
  QWidget* top = p.widget("Form11");
  if (top) top->activateWindow();
  QApplication::processEvents();
  return top;
}

screen::Grid& gridModel(Program& p, const char* window, const char* grid) {
  return dynamic_cast<screen::Grid&>(*p.screens().loadedWindow(window)->findControl(grid));
}

// Whether the table's row (under its heading) lies within what the view shows.
bool rowInView(QTableView* table, int row) {
  const QRect r = table->visualRect(table->model()->index(row, 0));
  return r.height() > 0 && r.bottom() >= 0 && r.top() < table->viewport()->height();
}

struct KeyGrid {
  const char* what;
  const char* window;
  std::function<QWidget*(Program&)> open;  // the window with its grid shown and in front
  const char* grid;
};

const std::vector<KeyGrid>& keyGrids() {
  using namespace lists::text;
  static const std::vector<KeyGrid> cases = {
      {"history sort panel", "Form8",
       [](Program& p) -> QWidget* {
         QWidget* top = historyList(p);
         p.messages.expect("登録確認", upkeepWarning(historySortFirstLine, store::fileName::history),
                           screen::vbYes);
         return top && guitest::clickButton(top, "Command8") ? top : nullptr;
       },
       "f8Grid3"},
      {"ledger sort panel", "Form8",
       [](Program& p) -> QWidget* {
         QWidget* top = ledgerList(p);
         p.messages.expect("登録確認", upkeepWarning(ledgerFirstLine, store::fileName::ledger), screen::vbYes);
         return top && guitest::clickButton(top, "Command12") ? top : nullptr;
       },
       "f8Grid2"},
      {"equipment list over the history screen", "Form11", equipmentList, "f5Grid9"},
  };
  return cases;
}

// The program started on that many records of each file, and the window a case opens; null when
// either failed.
QWidget* startAndOpen(Program& p, int records, const std::function<QWidget*(Program&)>& open) {
  p.addRecords(records);
  return p.program.start() ? open(p) : nullptr;
}

// Down, PageDown, Up, End and Home move the current row, each to a row in view, without a click;
// the row shows in a frame of the highlight colour.
TEST(PanelKeysGui, AGridInAPanelMovesItsCurrentRowByKeysWithoutAClick) {
  for (const KeyGrid& c : keyGrids()) {
    SCOPED_TRACE(c.what);
    Program p;
    QWidget* top = startAndOpen(p, 60, c.open);
    ASSERT_NE(top, nullptr);
    auto* table = top->findChild<QTableView*>(c.grid);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    screen::Grid& grid = gridModel(p, c.window, c.grid);
    ASSERT_GT(grid.rows(), 40);
    EXPECT_EQ(keysAt(), c.grid) << "the grid has the keys";
    const int head = grid.fixedRows();
    const auto shownRow = [&] { return grid.row() - head; };

    const int before = grid.row();
    press(Qt::Key_Down);
    EXPECT_NE(grid.row(), before) << "Down moves the current row";
    EXPECT_TRUE(rowInView(table, shownRow())) << "to a row in view";
    const int down = grid.row();
    press(Qt::Key_PageDown);
    EXPECT_GT(grid.row(), down + 5) << "PageDown moves a page";
    EXPECT_TRUE(rowInView(table, shownRow()));
    const int paged = grid.row();
    press(Qt::Key_Up);
    EXPECT_EQ(grid.row(), paged - 1);
    press(Qt::Key_End);
    EXPECT_EQ(grid.row(), grid.rows() - 1) << "End: the last row";
    EXPECT_TRUE(rowInView(table, shownRow()));
    press(Qt::Key_Home);
    EXPECT_EQ(grid.row(), head) << "Home: the first row";
    EXPECT_TRUE(rowInView(table, shownRow()));
    press(Qt::Key_Down);
    EXPECT_EQ(grid.row(), head + 1);

    // The current row shows in a frame of the highlight colour along its whole width.
    const QImage image = table->viewport()->grab().toImage();
    const QRect first = table->visualRect(table->model()->index(shownRow(), 0));
    const QColor highlight = table->palette().color(QPalette::Active, QPalette::Highlight);
    const int y = first.top() + 1;
    int framed = 0;
    for (int x = 4; x < std::min(image.width(), table->viewport()->width()) - 4; x += 8)
      if (image.pixelColor(x, y) == highlight) ++framed;
    EXPECT_GT(framed, table->viewport()->width() / 8 / 2) << "the current row shows in a frame";
  }
}

struct ReturnOnRow {
  const char* what;
  const char* window;
  std::function<QWidget*(Program&)> open;  // the window with its grid shown, the grid with the keys
  const char* grid;
  // What the window's "決定" did for the row the keys chose, checked once Return was pressed there.
  std::function<void(Program&, const std::string& rowText)> decided;
};

// Return on a row of a grid does what the "決定" beside it does, without a click.
TEST(PanelKeysGui, ReturnOnARowDoesWhatTheDecideButtonDoes) {
  const auto openedTheJob = [](Program& p, const std::string& subject) {
    EXPECT_EQ(p.widget("Form8"), nullptr) << "the list has closed";
    ASSERT_NE(p.widget("form5"), nullptr) << "the history screen shows the job";
    EXPECT_EQ(p.state().historyEntry[store::historyField::subject], subject);
  };
  const ReturnOnRow cases[] = {
      {"history overview", "Form8",
       [](Program& p) -> QWidget* {
         QWidget* top = historyList(p);
         return top && guitest::clickButton(top, "Command62") ? top : nullptr;
       },
       "f5Grid9", openedTheJob},
      {"history list", "Form8", historyList, "f8Grid1", openedTheJob},
      {"equipment list over the history screen", "Form11", equipmentList, "f5Grid9",
       [](Program& p, const std::string& machineNo) {
         EXPECT_EQ(p.widget("Form11"), nullptr) << "the list has closed";
         EXPECT_EQ(p.history().SF5grid1.textMatrix(1, 1), machineNo) << "the machine is quoted";
       }},
  };
  for (const ReturnOnRow& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    QWidget* top = startAndOpen(p, 12, c.open);
    ASSERT_NE(top, nullptr);
    screen::Grid& grid = gridModel(p, c.window, c.grid);
    ASSERT_EQ(keysAt(), c.grid);
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    const int row = grid.row();
    ASSERT_EQ(row, grid.fixedRows() + 2);
    // The subject column of the overview and the list, the equipment list's machine number.
    const int col = std::string(c.window) == "Form8" ? 2 : 1;
    const std::string rowText = grid.textMatrix(row, col);
    ASSERT_FALSE(rowText.empty());
    press(Qt::Key_Return);
    c.decided(p, rowText);
  }
}

// A sort holds the event loop for seconds on a share: as the busy pointer comes on, the pointer is
// the wait cursor, until the sort is done.
TEST(PanelKeysGui, ASortShowsTheWaitCursorWhileItWorks) {
  using namespace lists::text;
  struct Case {
    const char* what;
    std::function<QWidget*(Program&)> open;
    const char* button;
    std::string_view firstLine, file;
  };
  const Case cases[] = {
      {"history sort", historyList, "Command8", historySortFirstLine, store::fileName::history},
      {"ledger sort", ledgerList, "Command12", ledgerFirstLine, store::fileName::ledger},
  };
  const auto waitCursor = [] {
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    auto& screens = p.screens();
    const auto shown = screens.onMousePointerChanged;
    int busyTimes = 0;
    bool waitWhileBusy = false;
    screens.onMousePointerChanged = [&](screen::MousePointer pointer) {
      shown(pointer);
      if (pointer == screen::MousePointer::Busy && !busyTimes++) waitWhileBusy = waitCursor();
    };
    p.messages.expect("登録確認", upkeepWarning(c.firstLine, c.file), screen::vbYes);
    ASSERT_TRUE(guitest::clickButton(top, c.button));
    screens.onMousePointerChanged = shown;
    EXPECT_GT(busyTimes, 0) << "the sort asks for the busy pointer";
    EXPECT_TRUE(waitWhileBusy) << "the wait cursor shows";
    EXPECT_FALSE(waitCursor()) << "and goes once the sort is done";
  }
}

// The plan's short notice after "計画出力開始" is as wide as its title with the title bar's icon
// and buttons beside it: a narrow box had its title cut to 「保全履…理確認」.
TEST(PanelKeysGui, AShortBoxIsAsWideAsItsTitle) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareDataFolder(program.folder.path(), data, {"ポンプ点検"});
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  guitest::writeLedgerRecord(data, 1, [](store::LedgerRecord& r) {
    r.setField(store::ledgerField::machineNo, "P-100");
    r.setField(store::ledgerField::factoryName, "第一工場");
  });
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  auto& entry = program.app.screens().window<history::HistoryEntryScreen>("form5");
  program.app.screens().dispatch([&] { entry.Command49_Click(); });
  QApplication::processEvents();
  auto& plan = program.app.screens().window<mail::SearchWindow>("Form11");
  plan.Command53.click();
  int boxes = 0;
  guitest::BoxAnswerer answerer([&](QMessageBox& box) {
    ++boxes;
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8("保全履歴管理確認"));
    QFont titleFont = box.font();
    titleFont.setBold(true);
    // The title in a title bar's bold font, with room for an icon and three buttons of 24 px.
    const int needed = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 4 * 24;
    EXPECT_GE(box.width(), needed) << box.text().toStdString();
  });
  plan.Command52.click();
  QApplication::processEvents();
  EXPECT_EQ(boxes, 1);
}

// The ink of a cell's text: its top and bottom rows of dark pixels in the image, -1 when none.
std::pair<int, int> inkRows(const QImage& image, const QRect& cell) {
  int top = -1, bottom = -1;
  for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
    for (int x = cell.left() + 2; x < cell.right() - 1; ++x)
      if (qGray(image.pixel(x, y)) < 110) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
  return {top, bottom};
}

// Numbers drawn in a smaller font to fit their column sit where the row's other texts sit, their
// ink's middle at the same height to half a pixel (the difference of their heights may leave no
// closer place); the smaller font's line stood higher, its digits a pixel over the others' middle.
TEST(PanelKeysGui, TextDrawnSmallerToFitSitsWhereTheRowsOtherTextsSit) {
  guitest::qtApplication();
  struct Case {
    const char* what;
    QString family;
    int rowHeight;  // twips
    int fittedWidth;
  };
  const QString windows = gui::japaneseFontFamily(), plain = QStringLiteral("Sans Serif");
  const Case cases[] = {{"a sort table's row", windows, 240, 600},  {"a tall row", windows, 450, 550},
                        {"down to 6 points", windows, 300, 330},    {"a plain font's row", plain, 240, 600},
                        {"a plain font's tall row", plain, 450, 550}, {"a plain font at 6 points", plain, 300, 330}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen::Form form("gridForm");
    screen::Grid grid(form, "grid");
    grid.setRows(3);
    grid.setCols(2);
    grid.setFixedRows(1);
    grid.setRowHeight(-1, c.rowHeight);
    grid.setColWidth(0, c.fittedWidth);
    grid.setColWidth(1, 2400);
    grid.setTextMatrix(0, 0, "No");
    grid.setTextMatrix(0, 1, "件数");
    for (int r = 1; r <= 2; ++r) {
      grid.setTextMatrix(r, 0, "20261231");
      grid.setTextMatrix(r, 1, "20261231");
    }
    gui::GridWidget view(grid, nullptr);
    QFont font(c.family);
    font.setPointSize(9);
    view.setFont(font);
    view.resize(220, 120);
    view.show();
    view.reread();
    QApplication::processEvents();
    auto* model = view.model();
    ASSERT_TRUE(model->data(model->index(0, 0), Qt::FontRole).isValid()) << "the narrow column is drawn smaller";
    ASSERT_FALSE(model->data(model->index(0, 1), Qt::FontRole).isValid());
    const QImage image = view.viewport()->grab().toImage();
    for (int row = 0; row < 2; ++row) {
      const auto fitted = inkRows(image, view.visualRect(model->index(row, 0)));
      const auto whole = inkRows(image, view.visualRect(model->index(row, 1)));
      ASSERT_GE(fitted.first, 0);
      ASSERT_GE(whole.first, 0);
      // Top and bottom added: twice the middle, so 1 is half a pixel.
      EXPECT_NEAR(fitted.first + fitted.second, whole.first + whole.second, 1)
          << "row " << row << ": ink " << fitted.first << "-" << fitted.second << " against " << whole.first << "-"
          << whole.second;
    }
  }
}

struct KeyPanel {
  const char* what;
  const char* window;
  std::function<QWidget*(Program&)> open;  // the window, before the panel opens
  std::function<void(QWidget*)> opening;   // what the user does to open the panel
  const char* panel;
  const char* first;                       // takes the keys as the panel opens
  std::vector<const char*> tabs;           // what Tab reaches from there, in turn
  const char* opener;                      // has the keys again once the panel closed
  const char* typed;                       // keys typed into the first field, replacing what it shows
  const char* behind;                      // a grid the keys typed must not move, or ""
};

std::function<void(QWidget*)> clickingCell(const char* grid, int row, int col) {
  return [=](QWidget* top) { guitest::clickCell(top->findChild<QTableView*>(grid), row, col); };
}

std::function<void(QWidget*)> clicking(const char* button) {
  return [=](QWidget* top) { ASSERT_TRUE(guitest::clickButton(top, button)); };
}

const std::vector<KeyPanel>& keyPanels() {
  static const std::vector<KeyPanel> cases = {
      {"analysis period",
       "Form6",
       [](Program& p) -> QWidget* {
         if (!historyScreen(p)) return nullptr;
         p.screens().dispatch([&] { p.history().Command30_Click(); });
         QApplication::processEvents();
         QWidget* top = p.widget("Form6");
         if (top) top->activateWindow();
         return top;
       },
       clickingCell("MSFlexGrid1", 0, 1),
       "Picture10",
       "Combo1",
       {"Combo2", "Command28", "Command29", "Command25"},
       "MSFlexGrid1",
       "2019",
       "MSFlexGrid1"},
      {"history occurrence date", "form5", historyScreen, clickingCell("sf5grid4", 0, 1), "Picture10", "Combo1",
       {"Combo2", "Combo3", "Command9", "Command8"}, "sf5grid4", "2019", "sf5grid4"},
      {"history completion date", "form5", historyScreen, clickingCell("sf5grid4", 2, 1), "Picture10", "Combo1",
       {"Combo2", "Combo3", "Command9", "Command8"}, "sf5grid4", "2019", "sf5grid4"},
      {"history machine number", "form5", historyScreen, clickingCell("SF5grid1", 1, 1), "Picture2", "Command16",
       {"Command79", "Command58"}, "SF5grid1", "", ""},
      {"schedule search conditions", "Form4",
       [](Program& p) -> QWidget* {
         QWidget* top = p.openFromMenu("Command10", "Form4");
         if (top) top->activateWindow();
         return top;
       },
       clicking("Command4"), "Picture14", "Combo1", {"Combo2", "levelMark", "MSFlexGrid1", "Label33", "Label34", "Label35"},
       "Command4", "2025", "f4Grid1"},
  };
  return cases;
}

// The panel takes the keys on its first field, what is typed goes there, Tab walks the panel's
// own controls and comes round, Escape closes it and the keys go back to what opened it.
TEST(PanelKeysGui, APanelTakesTheKeysTabWalksItAndEscapeGivesThemBack) {
  for (const KeyPanel& c : keyPanels()) {
    SCOPED_TRACE(c.what);
    Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = c.open(p);
    ASSERT_NE(top, nullptr);
    QApplication::processEvents();
    c.opening(top);
    QWidget* panel = top->findChild<QWidget*>(c.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(keysAt(), c.first) << "the panel's first field has the keys";

    if (*c.typed) {
      auto* combo = top->findChild<QComboBox*>(c.first);
      ASSERT_NE(combo, nullptr);
      const int behind = gridModel(p, c.window, c.behind).row();
      pressKeys(QString::fromLatin1(c.typed));
      EXPECT_EQ(combo->currentText().toStdString(), c.typed) << "typed into the drop-down list";
      press(Qt::Key_Down);
      EXPECT_EQ(gridModel(p, c.window, c.behind).row(), behind) << "the grid behind stays";
    }

    for (const char* next : c.tabs) {
      press(Qt::Key_Tab);
      EXPECT_EQ(keysAt(), next) << "Tab walks the panel";
    }
    std::string last = keysAt();
    for (int tabs = 0; tabs < 20 && keysAt() != c.first; ++tabs) {
      last = keysAt();
      press(Qt::Key_Tab);
      EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget())) << keysAt() << " lies outside the panel";
    }
    EXPECT_EQ(keysAt(), c.first) << "Tab comes round in the panel";
    press(Qt::Key_Backtab);
    EXPECT_EQ(keysAt(), last) << "Shift+Tab goes back";

    press(Qt::Key_Escape);
    ASSERT_EQ(p.widget(c.window), top) << "the window stays";
    EXPECT_FALSE(panel->isVisible()) << "Escape closes the panel";
    EXPECT_EQ(keysAt(), c.opener) << "what opened the panel has the keys again";
  }
}

// The history screen's date panel closed by its buttons, pressed by keys: the keys go back to the
// grid whose cell opened it, not to a "説明" button where Return opens a help box.
TEST(PanelKeysGui, TheHistoryDatePanelClosedByItsButtonsGivesTheKeysBackToItsGrid) {
  struct Case {
    const char* what;
    int row;
    const char* button;
  };
  for (const Case& c : {Case{"occurrence date, 決定", 0, "Command9"}, Case{"completion date, 決定", 2, "Command9"},
                        Case{"occurrence date, 閉じる", 0, "Command8"}, Case{"completion date, 閉じる", 2, "Command8"}}) {
    SCOPED_TRACE(c.what);
    Program p;
    ASSERT_NE(p.program.start(), nullptr);
    QWidget* top = historyScreen(p);
    ASSERT_NE(top, nullptr);
    guitest::clickCell(top->findChild<QTableView*>("sf5grid4"), c.row, 1);
    ASSERT_TRUE(top->findChild<QWidget*>("Picture10")->isVisible());
    for (int tabs = 0; tabs < 8 && keysAt() != c.button; ++tabs) press(Qt::Key_Tab);
    ASSERT_EQ(keysAt(), c.button);
    press(Qt::Key_Return);
    EXPECT_FALSE(top->findChild<QWidget*>("Picture10")->isVisible());
    EXPECT_EQ(keysAt(), "sf5grid4");
  }
}

}  // namespace
