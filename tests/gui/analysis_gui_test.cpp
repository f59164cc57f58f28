// The analysis conditions screen on Qt's offscreen platform: the history screen's "解　析" opens it
// on a data folder with three dated records, it is drawn to a PNG, its widgets show the model, a
// key button and an option box answer the mouse, and "閉じる" goes back to the history screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>

#include "analysis/analysis_screen.h"
#include "gui/front_end.h"
#include "gui_support.h"
#include "platform/record_file.h"
#include "store/history_record.h"

namespace {

namespace hf = store::historyField;

void addDatedHistory(const std::string& dataFolder) {
  platform::RecordFile f;
  f.open(dataFolder + std::string(store::fileName::history), store::HistoryRecord::kLength);
  const char* rows[][4] = {{"2019/06/03", "第一工場", "プレス", "田中"},
                           {"2020/01/15", "第一工場", "溶接", "佐藤"},
                           {"2021/09/30", "第二工場", "塗装", "田中"}};
  for (const auto& r : rows) {
    store::HistoryEntry e;
    e[hf::subject] = "点検";
    e[hf::occurrenceDate] = r[0];
    e[hf::factoryName] = r[1];
    e[hf::processName] = r[2];
    e[hf::personInCharge] = r[3];
    e[hf::workItem] = "故障修理";
    store::HistoryRecord rec;
    store::packHistoryRecord(e, "", rec);
    f.write(f.count() + 1, rec.bytes());
  }
}

TEST(AnalysisGui, TheHistoryScreensAnalysisButtonOpensTheScreenWhichAnswersTheMouse) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  const std::string data = program.folder.path() + "data/";
  guitest::prepareSettings(program.folder.path(), data);
  addDatedHistory(data);
  QWidget* history = guitest::openFromMenu(program, "Command1", "form5");
  ASSERT_NE(history, nullptr);
  QTest::mouseClick(history->findChild<QPushButton*>("Command30"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(program.frontEnd.windowWidget("form5"), nullptr);
  QWidget* top = program.frontEnd.windowWidget("Form6");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<analysis::AnalysisScreen>("Form6");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  guitest::drawToPng(top, "analysis.png");
  guitest::expectLabelsShowModel(top, model, {"Label1", "Label4", "Label10", "Label8", "Label5", "Label3"});
  EXPECT_EQ(top->findChild<QLabel*>("Label10")->text(), QStringLiteral(" 3"));
  EXPECT_EQ(top->findChild<QPushButton*>("Command7")->text(), QStringLiteral("作業項目"));
  EXPECT_FALSE(top->findChild<QWidget*>("Picture9")->isVisible());
  EXPECT_EQ(model.Combo1.list(0), "2019");

  // An item-① key shows in its display; the period grid opens the period panel.
  QTest::mouseClick(top->findChild<QPushButton*>("Command11"), Qt::LeftButton);
  QApplication::processEvents();
  auto* itemOne = top->findChild<QTableView*>("sf6grid2");
  ASSERT_NE(itemOne, nullptr);
  EXPECT_EQ(itemOne->model()->data(itemOne->model()->index(0, 1)).toString(), QStringLiteral("現象"));
  EXPECT_EQ(model.Label21.backColor, 0xC0C0FFu);

  // The box beside "未完了件名除き" is saved at once.
  QTest::mouseClick(top->findChild<QLabel*>("Label24"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(program.app.state().clientSettings[store::client::analysisExcludeUnfinished], "1");
  EXPECT_EQ(model.Label24.backColor, 0xC0C0FFu);

  QTest::mouseClick(top->findChild<QPushButton*>("Command50"), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(program.frontEnd.windowWidget("Form6"), nullptr);
  EXPECT_NE(program.frontEnd.windowWidget("form5"), nullptr);
}

}  // namespace
