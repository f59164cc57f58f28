// The list screen on Qt's offscreen platform: opened over the history screen in its history mode
// on a data folder with three records, drawn to a PNG, its widgets showing the model's page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <string>

#include "gui/front_end.h"
#include "gui_support.h"
#include "lists/list_screen.h"
#include "platform/files.h"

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

}  // namespace
