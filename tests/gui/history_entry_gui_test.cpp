// The history screen on Qt's offscreen platform: the menu's history button opens it on a data
// folder with two records, it is drawn to a PNG, and its widgets show the model's texts and colours.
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
#include "history/history_entry_screen.h"
#include "platform/files.h"

namespace {

// The colour drawn at the centre of a grid cell (model row r, column c).
QColor cellColour(QWidget* top, const QImage& image, QTableView* grid, int r, int c) {
  const QRect cell = grid->visualRect(grid->model()->index(r, c));
  return image.pixelColor(grid->viewport()->mapTo(top, QPoint(cell.right() - 2, cell.bottom() - 2)));
}

TEST(HistoryEntryGui, TheMenusHistoryButtonOpensTheScreenWhichShowsTheModel) {
  guitest::qtApplication();
  gui::QtMessages messages;
  guitest::ProgramOnScreen program(messages);
  guitest::prepareDataFolder(program.folder.path(), program.folder.path() + "data/",
                             {"ポンプ点検", "コンベア異音"});
  QWidget* top = guitest::openFromMenu(program, "Command1", "form5");
  ASSERT_NE(top, nullptr);
  auto& model = program.app.screens().window<history::HistoryEntryScreen>("form5");
  EXPECT_TRUE(top->isVisible());
  EXPECT_EQ(top->windowTitle().toStdString(), model.caption);

  const QImage image = guitest::drawToPng(top, "history_entry.png");
  guitest::expectLabelsShowModel(top, model, {"Label6", "Label5", "Label4", "Label38"});
  EXPECT_EQ(top->findChild<QLabel*>("Label6")->text(), QStringLiteral("訂 正"));
  EXPECT_EQ(top->findChild<QLabel*>("Label5")->text(), QStringLiteral(" P-2"));

  auto* subject = top->findChild<QTableView*>("sf5grid6");
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->model()->data(subject->model()->index(0, 0)).toString(), QStringLiteral("コンベア異音"));
  auto* work = top->findChild<QTableView*>("SF5Grid3");
  ASSERT_NE(work, nullptr);
  // Row 1 of the work grid is model row 0 under its header row.
  EXPECT_EQ(work->model()->data(work->model()->index(0, 1)).toString(), QStringLiteral("故障修理"));
  EXPECT_EQ(cellColour(top, image, work, 0, 1), gui::toQColor(model.SF5Grid3.effectiveBackColor(1, 1)));
  EXPECT_EQ(cellColour(top, image, work, 4, 1), gui::toQColor(model.SF5Grid3.effectiveBackColor(5, 1)));
  EXPECT_EQ(gui::toQColor(model.SF5Grid3.effectiveBackColor(1, 1)), gui::toQColor(0xE1E4FF));

  auto* end = top->findChild<QPushButton*>("Command4");
  ASSERT_NE(end, nullptr);
  QTest::mouseClick(end, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(program.frontEnd.windowWidget("form5"), nullptr);
}

}  // namespace
