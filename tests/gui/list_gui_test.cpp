// The list screen on Qt's offscreen platform: opened over the history screen in its history mode
// on a data folder with three records, drawn to a PNG, its widgets showing the model's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gui/front_end.h"
#include "gui_support.h"
#include "layout_check.h"
#include "lists/list_screen.h"
#include "lists/list_sort_texts.h"
#include "platform/files.h"
#include "platform/record_file.h"
#include "program_windows.h"
#include "screen/grid.h"
#include "store/history_record.h"
#include "store/ledger_record.h"
#include "store/paths.h"
#include "store/settings_entries.h"
#include "support/file_times.h"
#include "support/scripted_messages_check.h"

namespace {

TEST(ListGui, TheHistoryListOpensOverTheHistoryScreenAndShowsItsPage) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  guitest::prepareDataFolder(program.folder.path(), program.folder.path() + "data/",
                             {"ポンプ点検", "コンベア異音", "モーター過熱"});
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);

  guitest::openHistoryList(program);
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<lists::ListScreen>("Form8");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  const QImage image = top->grab().toImage();
  const std::string png = std::string(ORVA_TEST_BINARY_DIR) + "/list.png";
  ASSERT_TRUE(image.save(QString::fromStdString(png), "PNG"));
  EXPECT_GT(platform::fileSize(png), 1000);

  for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
    auto* label = top->findChild<QLabel*>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_EQ(label->text().toStdString(), dynamic_cast<screen::Label*>(model.findControl(name))->caption)
        << name;
  }
  EXPECT_EQ(top->findChild<QLabel*>("Label3")->text(), QStringLiteral("総数  3"));

  auto* grid = top->findChild<QTableView*>("f8Grid1");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->model()->data(grid->model()->index(2, 2)).toString(), QStringLiteral("モーター過熱"));
  EXPECT_EQ(grid->model()->data(grid->model()->index(0, 0)).toString(), QStringLiteral(" 1"));

  auto* next = top->findChild<QPushButton*>("Command1");
  ASSERT_NE(next, nullptr);
  QTest::mouseClick(next, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(top->findChild<QLabel*>("Label1")->text(), QStringLiteral(" P  1"));  // 3 records: one page
}

class ListSortBarGui : public guitest::ScriptedProgramTest {};

// Whether each heading and cell of the table's first rows is drawn whole in its column, measured
// as the table draws it (layout_check.h): the view cuts a text with "…" where it is wider than the
// room it draws it in, by its exact width in the font it draws it with.
void expectEveryTextWhole(QTableView* table, int rows) {
  ASSERT_NE(table, nullptr);
  QAbstractItemModel* m = table->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (table->isColumnHidden(c)) continue;
    const QString heading = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_TRUE(guitest::drawnWhole(
        guitest::drawnFont(m->headerData(c, Qt::Horizontal, Qt::FontRole), table->horizontalHeader()->font()),
        heading, guitest::headingTextRoom(table, c)))
        << "heading " << c << " " << heading.toStdString();
    for (int r = 0; r < std::min(rows, m->rowCount()); ++r) {
      const QModelIndex at = m->index(r, c);
      const QString text = m->data(at).toString();
      EXPECT_TRUE(guitest::drawnWhole(guitest::drawnFont(m->data(at, Qt::FontRole), table->font()), text,
                                      guitest::cellTextRoom(table, c)))
          << "row " << r << " column " << c << " " << text.toStdString();
    }
  }
}

// The history's sort bar on the real widgets: the panel opens over the list, a sort fills its
// table with the records as it read them (one another PC corrected after the panel opened
// included), and a register over a history another PC corrected meanwhile, its time put back, is
// refused with the box that says so; the panel stays in front and the correction stays.
TEST_F(ListSortBarGui, TheSortBarRefusesToRegisterOverAHistoryAnotherPcCorrected) {
  testsupport::NoChangeTimes share;  // a time put back leaves the stamp as it was
  guitest::prepareDataFolder(program.folder.path(), data, {"ポンプ点検", "コンベア異音", "モーター過熱"});
  const std::string history = data + std::string(store::fileName::history);
  testsupport::ageFile(history);
  const platform::FileStamp atOpen = platform::fileStamp(history);
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  guitest::openHistoryList(program);
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  const auto panelShows = [&] {
    auto* panel = top->findChild<QWidget*>("Picture12");
    return panel && panel->isVisible();
  };

  using namespace lists::text;
  const std::string_view file = store::fileName::history;
  messages.expect("登録確認", upkeepWarning(historySortFirstLine, file), screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(top, "Command8"));
  ASSERT_TRUE(panelShows());
  const auto correct = [&](long long n, std::string_view subjectStart) {
    platform::RecordFile other;
    other.open(history, store::HistoryRecord::kLength);
    std::string record;
    other.read(n, record);
    record.replace(store::HistoryRecord::text60Offset(1), subjectStart.size(), subjectStart);
    other.write(n, record);
  };
  correct(1, "FIXED     ");  // over the ten bytes of "ポンプ点検"
  messages.expect(std::string(upkeepTitle), unkeyedKept(noDateWhat, 3));
  ASSERT_TRUE(guitest::clickButton(top, "Command29"));
  auto* table = top->findChild<QTableView*>("f8Grid3");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->model()->data(table->model()->index(0, 2)).toString(), QStringLiteral("FIXED"));
  EXPECT_EQ(table->model()->data(table->model()->index(2, 2)).toString(), QStringLiteral("モーター過熱"));
  expectEveryTextWhole(table, 3);

  correct(2, "X");
  testsupport::setModifiedNs(history, atOpen.modifiedNs);
  ASSERT_EQ(platform::fileStamp(history), atOpen);
  const std::string corrected = platform::readWholeFile(history);
  messages.expect("登録確認", registerQuestion(file, 3), screen::vbYes);
  messages.expect("登録確認", fileChangedNotice(file));
  ASSERT_TRUE(guitest::clickButton(top, "Command28"));
  EXPECT_TRUE(panelShows());
  EXPECT_EQ(platform::readWholeFile(history), corrected);
  guitest::drawToPng(top, "list_register_refused.png");
}

// The sort panel opened over the list leaves the list's "説明" where a click reaches it.
TEST_F(ListSortBarGui, TheSortPanelLeavesTheExplanationButtonUncovered) {
  guitest::prepareDataFolder(program.folder.path(), data, {"ポンプ点検", "コンベア異音"});
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  guitest::openHistoryList(program);
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  using namespace lists::text;
  messages.expect("登録確認", upkeepWarning(historySortFirstLine, store::fileName::history), screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(top, "Command8"));
  ASSERT_TRUE(top->findChild<QWidget*>("Picture12")->isVisible());
  auto* help = top->findChild<QPushButton*>("Command24");
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->isVisible());
  EXPECT_EQ(top->childAt(help->mapTo(top, help->rect().center())), help);
  guitest::drawToPng(top, "list_sort_panel_help.png");
}

// The ledger's sort bar on the real widgets, opened from the ledger screen's list button: the
// table shows the machines sorted by number, with a machine name another PC corrected after the
// panel opened shown as corrected, and the ledger file stays as it was until a register.
TEST_F(ListSortBarGui, TheLedgerSortBarShowsTheMachinesSortedAsTheSortReadThem) {
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  long long n = 0;
  for (const char* machineNo : {"PRS-0003", "PRS-0001", "PRS-0002"})
    guitest::writeLedgerRecord(data, ++n, [&](store::LedgerRecord& r) {
      r.setField(store::ledgerField::machineNo, machineNo);
      r.setField(store::ledgerField::machineName, std::string("プレス") + machineNo);
    });
  QWidget* ledgerScreen = guitest::openFromMenu(program, "Command7", "Form1");
  ASSERT_NE(ledgerScreen, nullptr);
  ASSERT_TRUE(guitest::clickButton(ledgerScreen, "Command9"));
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  ASSERT_TRUE(top->isVisible());

  using namespace lists::text;
  const std::string ledger = data + std::string(store::fileName::ledger);
  messages.expect("登録確認", upkeepWarning(ledgerFirstLine, store::fileName::ledger), screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(top, "Command12"));
  auto* panel = top->findChild<QWidget*>("Picture13");
  ASSERT_TRUE(panel && panel->isVisible());
  {
    platform::RecordFile other;
    other.open(ledger, store::LedgerRecord::kLength);
    std::string record;
    other.read(2, record);
    record.replace(store::LedgerRecord::fieldOffset(store::ledgerField::machineName), 6, "FIXED ");
    other.write(2, record);
  }
  const std::string corrected = platform::readWholeFile(ledger);
  ASSERT_TRUE(guitest::clickButton(top, "Command21"));

  auto* table = top->findChild<QTableView*>("f8Grid2");
  ASSERT_NE(table, nullptr);
  const auto cell = [&](int r, int c) {
    return table->model()->data(table->model()->index(r, c)).toString();
  };
  EXPECT_EQ(cell(0, 1), QStringLiteral("PRS-0001"));
  EXPECT_EQ(cell(1, 1), QStringLiteral("PRS-0002"));
  EXPECT_EQ(cell(2, 1), QStringLiteral("PRS-0003"));
  EXPECT_EQ(cell(0, 5), QStringLiteral("FIXED PRS-0001"));
  EXPECT_EQ(cell(2, 5), QStringLiteral("プレスPRS-0003"));
  EXPECT_EQ(platform::readWholeFile(ledger), corrected) << "nothing registered yet";
  guitest::drawToPng(top, "list_ledger_sorted.png");
}

// The ledger's sort panel: every heading and every cell of the sorted machines shows whole,
// 職種's 「その他」 included.
TEST_F(ListSortBarGui, TheLedgerSortPanelShowsEveryHeadingAndCellWhole) {
  namespace lf = store::ledgerField;
  guitest::prepareSettings(program.folder.path(), data, {{store::shared::calendarStartYearMonth, "2020/04"}});
  const char* jobTypes[] = {"その他", "機械", "電気", "計装"};
  long long n = 0;
  for (const char* jobType : jobTypes)
    guitest::writeLedgerRecord(data, ++n, [&](store::LedgerRecord& r) {
      r.setField(lf::machineNo, "PRS-000" + std::to_string(n));
      r.setField(lf::factoryName, "第一工場");
      r.setField(lf::processName, "プレス工程");
      r.setField(lf::deviceName, "油圧装置");
      r.setField(lf::machineName, "プレス機");
      r.setField(lf::jobType, jobType);
    });
  QWidget* ledgerScreen = guitest::openFromMenu(program, "Command7", "Form1");
  ASSERT_NE(ledgerScreen, nullptr);
  ASSERT_TRUE(guitest::clickButton(ledgerScreen, "Command9"));
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  using namespace lists::text;
  messages.expect("登録確認", upkeepWarning(ledgerFirstLine, store::fileName::ledger), screen::vbYes);
  ASSERT_TRUE(guitest::clickButton(top, "Command12"));
  ASSERT_TRUE(guitest::clickButton(top, "Command21"));
  auto* table = top->findChild<QTableView*>("f8Grid2");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->model()->data(table->model()->index(0, 6)).toString(), QStringLiteral("その他"));
  expectEveryTextWhole(table, 4);
  guitest::drawToPng(top, "list_ledger_sort_captions.png");
}

// With 2,000 records the sort panel and the overview number their rows " 1" to " 2000": every
// number is drawn whole where the table draws it, four digits too (" 1999" of 33.4 px was cut to
// "19…" in a 40 px column, whose grid line leaves its text 33 px).
TEST_F(ListSortBarGui, TheSortPanelAndTheOverviewDrawEveryFourDigitNumberWhole) {
  constexpr int kRecords = 2000;
  guitest::prepareSettings(program.folder.path(), data);
  {
    namespace hf = store::historyField;
    platform::RecordFile history;
    history.open(data + std::string(store::fileName::history), store::HistoryRecord::kLength);
    for (int n = 1; n <= kRecords; ++n) {
      store::HistoryEntry e;
      e[hf::subject] = "点検" + std::to_string(n);
      e[hf::machineNo] = "P-100";
      e[hf::workItem] = "故障修理";
      e[hf::occurrenceDate] = "2020/11/05";
      store::HistoryRecord r;
      store::packHistoryRecord(e, "", r);
      history.write(n, r.bytes());
    }
  }
  struct Case {
    const char* what;
    std::vector<const char*> buttons;  // pressed in turn to fill the table
    const char* grid;
  };
  const Case cases[] = {
      {"sort panel", {"Command8", "Command29"}, "f8Grid3"},
      {"history overview", {"Command62"}, "f5Grid9"},
  };
  ASSERT_NE(guitest::openFromMenu(program, "Command1", "form5"), nullptr);
  guitest::openHistoryList(program);
  QWidget* top = program.frontEnd.windowWidget("Form8");
  ASSERT_NE(top, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.buttons.front()) == "Command8")
      messages.expect("登録確認",
                      lists::text::upkeepWarning(lists::text::historySortFirstLine, store::fileName::history),
                      screen::vbYes);
    for (const char* button : c.buttons) ASSERT_TRUE(guitest::clickButton(top, button));
    auto* table = top->findChild<QTableView*>(c.grid);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->isVisible());
    QAbstractItemModel* m = table->model();
    ASSERT_EQ(m->rowCount(), kRecords);
    int cut = 0;
    for (int r = 0; r < kRecords; ++r) {
      const QModelIndex number = m->index(r, 0);
      const QString text = m->data(number).toString();
      ASSERT_EQ(text.trimmed().toInt(), r + 1);
      if (!guitest::drawnWhole(guitest::drawnFont(m->data(number, Qt::FontRole), table->font()), text,
                               guitest::cellTextRoom(table, 0)))
        ++cut;
    }
    EXPECT_EQ(cut, 0) << "numbers cut of " << kRecords;
    expectEveryTextWhole(table, 30);
    table->scrollToBottom();  // the picture shows the last numbers
    guitest::drawToPng(top, std::string("list_four_digits_") + c.grid + ".png");
    if (std::string_view(c.grid) == "f8Grid3") {
      ASSERT_TRUE(guitest::clickButton(top, "Command27"));
    }
  }
}

// Each number column of the list screen shows the largest record number a file can hold whole, on
// the small screens as on large ones: the cell is given that number as the fillers write it.
TEST(ListNumberColumnsGui, EachNumberColumnShowsTheLargestRecordNumberWhole) {
  struct Case {
    const char* what;
    bool ledger;                   // opened from the ledger screen, else from the history screen
    const char* button;            // opens the panel, or "" for the list itself
    std::string_view warningLine;  // of the upkeep warning the button asks first, or none
    const char* grid;
  };
  using namespace lists::text;
  const Case cases[] = {
      {"history list", false, "", {}, "f8Grid1"},
      {"history sort table", false, "Command8", historySortFirstLine, "f8Grid3"},
      {"history overview", false, "Command62", {}, "f5Grid9"},
      {"ledger list", true, "", {}, "f8Grid1"},
      {"ledger sort table", true, "Command12", ledgerFirstLine, "f8Grid2"},
  };
  const std::string largest = lists::countText(store::ProgramState{}.recordCapacity - 1);
  ASSERT_EQ(largest.size(), 6u) << "a blank and five digits";
  for (const QSize screenSize : {QSize(1366, 768), QSize(1600, 1000)})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(screenSize.width()));
      guitest::Program p;
      p.screens().setScreenSize(screenSize.width() * 15, screenSize.height() * 15);
      ASSERT_NE(p.program.start(), nullptr);
      if (c.ledger) {
        QWidget* ledgerScreen = p.openFromMenu("Command7", "Form1");
        ASSERT_NE(ledgerScreen, nullptr);
        ASSERT_TRUE(guitest::clickButton(ledgerScreen, "Command9"));
      } else {
        ASSERT_NE(p.openFromMenu("Command1", "form5"), nullptr);
        guitest::openHistoryList(p.program);
      }
      QWidget* top = p.widget("Form8");
      ASSERT_NE(top, nullptr);
      if (!c.warningLine.empty())
        p.messages.expect(
            "登録確認",
            upkeepWarning(c.warningLine, c.ledger ? store::fileName::ledger : store::fileName::history),
            screen::vbYes);
      if (*c.button) {
        ASSERT_TRUE(guitest::clickButton(top, c.button));
      }
      p.screens().dispatch([&] {
        auto* grid = dynamic_cast<screen::Grid*>(p.screens().loadedWindow("Form8")->findControl(c.grid));
        ASSERT_NE(grid, nullptr);
        if (grid->rows() < 2) grid->setRows(2);
        grid->setTextMatrix(1, 0, largest);
      });
      QApplication::processEvents();
      auto* table = top->findChild<QTableView*>(c.grid);
      ASSERT_NE(table, nullptr);
      ASSERT_TRUE(table->isVisible());
      const QModelIndex number = table->model()->index(0, 0);
      ASSERT_EQ(table->model()->data(number).toString().toStdString(), largest);
      EXPECT_TRUE(
          guitest::drawnWhole(guitest::drawnFont(table->model()->data(number, Qt::FontRole), table->font()),
                              QString::fromStdString(largest), guitest::cellTextRoom(table, 0)));
    }
}

}  // namespace
